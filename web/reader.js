// The reader view: the game as a transcript that scrolls, each line the game
// says a paragraph styled by its kind, and one input line for commands. Its
// lines come from the program's page view (src/ui/page_view.cpp) through
// door.js; the keys it sends are the ones typed, which the game maps itself.
//
// Every text of the game is untrusted and goes into text nodes only.
'use strict';

var mwkReader = (function () {
  const HistoryLimit = 200;

  const log = document.getElementById('log');
  const form = document.getElementById('prompt');
  const input = document.getElementById('command');
  const question = document.getElementById('question');
  const gameTitle = document.getElementById('game-title');
  const score = document.getElementById('score');
  const inputArea = document.getElementById('reader-input');

  // What «Сохранить запись» saves: each command after "> " on a line of its
  // own, and the game's lines as the line mode prints them.
  const transcript = [];
  const history = [];
  let historyPlace = 0;  // history.length while the player types a new line
  let draft = '';
  const state = {waitingFor: '', lines: 0, title: ''};
  let replyStart = null;  // the paragraph the current reply began with

  // A paragraph of `text` whose highlighted ranges (start and end code
  // points, end exclusive) are spans of their own.
  function paragraph(text, highlights, kind) {
    const element = document.createElement('p');
    element.className = kind;
    const characters = Array.from(text);
    let at = 0;
    for (let i = 0; i + 1 < highlights.length; i += 2) {
      const start = Math.max(at, highlights[i]);
      const end = Math.min(characters.length, highlights[i + 1]);
      if (end <= start) continue;
      if (start > at) element.append(characters.slice(at, start).join(''));
      const span = document.createElement('span');
      span.className = 'hl';
      span.textContent = characters.slice(start, end).join('');
      element.append(span);
      at = end;
    }
    if (at < characters.length) element.append(characters.slice(at).join(''));
    return element;
  }

  // Adds one paragraph to the log.
  function addToLog(element) {
    log.append(element);
    ++state.lines;
    if (!document.getElementById('reader').hidden) keepInSight(element);
  }

  // Scrolls the new paragraph into sight above the input, but never the
  // start of the reply out of sight: a long reply is read from its top.
  function keepInSight(element) {
    const overflow = element.getBoundingClientRect().bottom - inputArea.getBoundingClientRect().top;
    if (overflow <= 0) return;
    const startTop = replyStart && replyStart.isConnected ? replyStart.getBoundingClientRect().top : overflow;
    window.scrollBy(0, Math.min(overflow, Math.max(0, startTop)));
  }

  // --- what the game says (called by door.js)

  function heading(title, subtitle) {
    state.title = title.trim();
    gameTitle.textContent = state.title;
    if (state.title) document.title = state.title;
    addToLog(paragraph(title, [], 'heading'));
    addToLog(paragraph(subtitle, [], 'subtitle'));
    if (title.trim() || subtitle.trim()) transcript.push(title.trimEnd(), subtitle.trimEnd(), '');
  }

  // Lines the player's own typing repeats are hidden from screen readers:
  // they have just heard them typed.
  function line(kind, text, highlights, repeatsCommand, transcriptLines) {
    const element = paragraph(text, highlights, kind);
    if (repeatsCommand) element.setAttribute('aria-hidden', 'true');
    addToLog(element);
    transcript.push(...transcriptLines);
  }

  // The command as the game read it.
  function command(text) {
    const element = paragraph(text, [], 'command');
    element.setAttribute('aria-hidden', 'true');
    replyStart = element;
    addToLog(element);
    transcript.push('> ' + text);
  }

  // The game waits for a command, a y/n answer or, after the farewell, the
  // last key; `points` is the score so far.
  function waits(what, points) {
    state.waitingFor = what;
    score.textContent = 'Счет: ' + points;
    question.hidden = what !== 'answer';
    if (what === 'last-key') farewell();
    // The buttons that came or went move the input's top.
    if (log.lastElementChild && !document.getElementById('reader').hidden)
      keepInSight(log.lastElementChild);
  }

  function farewell() {
    form.hidden = true;
    question.hidden = true;
    mwkPage.showEnded();
  }

  function gameEnded() {
    form.hidden = true;
    question.hidden = true;
  }

  // --- the input line

  function focusInput() {
    if (!form.hidden) input.focus({preventScroll: true});
  }

  function remember(text) {
    if (text && history[history.length - 1] !== text) history.push(text);
    if (history.length > HistoryLimit) history.shift();
    historyPlace = history.length;
    draft = '';
  }

  // A question takes one key: the first one typed answers it.
  function onSubmit(event) {
    event.preventDefault();
    const text = input.value;
    input.value = '';
    if (state.waitingFor === 'answer') {
      const answer = text.trim();
      if (answer) mwkPage.typeText(Array.from(answer)[0]);
      return;
    }
    remember(text.trim());
    mwkPage.typeLine(text.trim());
  }

  // Up and Down walk through the commands typed before.
  function onInputKey(event) {
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    event.preventDefault();
    if (historyPlace === history.length) draft = input.value;
    historyPlace += event.key === 'ArrowUp' ? -1 : 1;
    historyPlace = Math.max(0, Math.min(history.length, historyPlace));
    input.value = historyPlace === history.length ? draft : history[historyPlace];
    input.setSelectionRange(input.value.length, input.value.length);
  }

  function answer(key) {
    mwkPage.typeText(key);
    focusInput();
  }

  // The session so far as a UTF-8 text file.
  function saveTranscript() {
    const text = transcript.join('\n') + '\n';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
    link.download = 'запись.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    mwkPage.focusView();
  }

  form.addEventListener('submit', onSubmit);
  input.addEventListener('keydown', onInputKey);
  document.getElementById('yes').addEventListener('click', () => answer('y'));
  document.getElementById('no').addEventListener('click', () => answer('n'));
  document.getElementById('save-transcript').addEventListener('click', saveTranscript);

  return {heading, line, command, waits, gameEnded, focusInput, state,
          transcriptText: () => transcript.join('\n') + '\n'};
})();
