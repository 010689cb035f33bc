// The Play pane: the player page in a frame, started on the project's files
// and handed the keys pressed so far, so that a restart puts the author back
// where they were. The keys are kept as lines (each ends at Enter); before a
// restart the tools play those lines on the edited game, and the first line
// that the game now refuses, though it was taken when typed, is shown and
// the replay stops before it.

const KeyEnter = 10;
const KeyBackspace = 8;
const KeyUnicode = 0x1000000;
// The game's questions end so, and are answered by one of these keys.
const Question = /y\/n\s*$/;
const Answers = [0x79, 0x6e];  // y, n

// The text a line of key codes types.
export function lineText(keys) {
  let text = '';
  for (const code of keys) {
    if (code === KeyBackspace) text = Array.from(text).slice(0, -1).join('');
    else if (code >= KeyUnicode) text += String.fromCodePoint(code - KeyUnicode);
    else if (code >= 0x20 && code < 0x7f) text += String.fromCharCode(code);
  }
  return text;
}

// The key codes that type a text and send it.
export function keysOf(text) {
  const keys = [];
  for (const c of text) {
    const code = c.codePointAt(0);
    keys.push(code < 0x7f ? code : KeyUnicode + code);
  }
  keys.push(KeyEnter);
  return keys;
}

// The replies of a marked play: the read markers split them; reply 0 is the
// opening.
export function splitReplies(played) {
  return played.split(/\u001e-?\d*\n?/);
}

// The kinds of line the game says in the order it numbers them, each a
// letter from "a" on in the tools' kinds file.
const LineKinds = ['SceneText', 'Exits', 'ObjectText', 'Echo', 'Cannot', 'ActionText', 'Score',
                   'Message', 'Reply', 'Inventory', 'Help', 'HelpScore', 'Move'];
// The lines that show a command did nothing: the default reply and its like,
// "Не получается ...", and the interpreter's messages ("Туда пройти нельзя.").
const RefusalKinds = ['Cannot', 'Message', 'Reply'];

// True when the game took the command for none of its deeds: the reply said
// nothing but refusals (an echo taken back, "-", is no deed either).
export function refused(kinds) {
  const said = [];
  for (const letter of kinds) {
    if (letter === '-') said.splice(said.lastIndexOf('Echo'), 1);
    else said.push(LineKinds[letter.charCodeAt(0) - 97]);
  }
  return said.every((kind) => RefusalKinds.includes(kind));
}

export class PlayPane {
  // `tools` runs plays; `project()` gives the current project; `saved()` is
  // called when the project's play lines change.
  constructor(frame, status, tools, project, saved) {
    this.frame = frame;
    this.status = status;
    this.tools = tools;
    this.project = project;
    this.saved = saved;
    this.typing = [];  // keys of the line being typed
    this.files = null;
    this.replay = [];
    this.asking = false;  // whether the game's last reply asked y/n
    window.addEventListener('message', (event) => this.onMessage(event));
  }

  lines() {
    const project = this.project();
    if (!project.playLines) project.playLines = [];
    return project.playLines;
  }

  onMessage(event) {
    if (event.source !== this.frame.contentWindow || event.origin !== location.origin) return;
    const message = event.data || {};
    if (message.type === 'mwk-studio-ready') {
      this.frame.contentWindow.postMessage({type: 'mwk-studio-game', files: this.files,
                                            keys: this.replay}, location.origin);
    } else if (message.type === 'mwk-studio-key' && Number.isInteger(message.code)) {
      this.typing.push(message.code);
      // An answer to a question is one key, with no Enter after it.
      const answers = this.asking && this.typing.length === 1 && Answers.includes(message.code);
      if (message.code === KeyEnter || answers) this.lineTyped();
    }
  }

  // A line sent: it is kept with whether the game took it.
  async lineTyped() {
    const line = {keys: this.typing, text: lineText(this.typing)};
    this.typing = [];
    const lines = this.lines();
    lines.push(line);
    this.saved();
    this.asking = false;
    const verdicts = await this.verdicts(this.files, lines);
    if (verdicts && lines[lines.length - 1] === line) {
      const verdict = verdicts[lines.length - 1];
      line.refused = verdict.refused;
      this.asking = Question.test(verdict.reply);
      this.saved();
    }
  }

  // For each line: its reply now and whether the game refuses it; null when
  // the game could not be played.
  async verdicts(files, lines) {
    const answer = await this.tools.run({files, play: lines.map((l) => l.text)});
    if (answer.error || answer.played === null) return null;
    const replies = splitReplies(answer.played.replies);
    const kinds = answer.played.kinds.split('\n');
    return lines.map((line, n) => ({
      reply: replies[n + 1] === undefined ? '' : replies[n + 1],
      refused: refused(kinds[n + 1] === undefined ? '' : kinds[n + 1]),
    }));
  }

  // Starts the game afresh on the files, replaying the lines that still fit
  // (all of them unless `fresh`).
  async restart(files, fresh = false) {
    this.files = files;
    const lines = this.lines();
    if (fresh) lines.splice(0);
    let stopped = null;
    let verdicts = null;
    if (lines.length) {
      verdicts = await this.verdicts(files, lines);
      const stop = verdicts ? verdicts.findIndex((v, n) => v.refused && !lines[n].refused) : -1;
      if (stop >= 0) {
        stopped = {line: lines[stop], reply: verdicts[stop].reply};
        lines.splice(stop);
        this.saved();
      }
    }
    this.asking = Boolean(verdicts && lines.length && Question.test(verdicts[lines.length - 1].reply));
    this.replay = lines.flatMap((line) => line.keys);
    this.typing = [];
    this.status.textContent = stopped ?
      'Повтор остановлен: команда «' + stopped.line.text + '» больше не подходит (ответ: ' +
        stopped.reply.replace(/\s+/g, ' ').trim() + ')' :
      (lines.length ? 'Повторено команд: ' + lines.length : 'Игра началась');
    this.frame.src = 'index.html?game=studio-' + this.project().gameId + '&run=' + Date.now();
    return stopped;
  }
}
