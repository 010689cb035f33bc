// The page around the game: it fetches a game's files into the program's
// file system, keeps the saved game in the browser's storage, shows the
// screen the program draws, passes the keyboard's keys on and switches
// between the classic screen and the reader view (reader.js).
'use strict';

var mwkPage = (function () {
  const Rows = 25;
  const Columns = 80;
  // Key codes as the program takes them (src/ui/terminal.h).
  const KeyNone = -1;
  const KeyBackspace = 8;
  const KeyEnter = 10;
  const KeyLeft = 260;
  const KeyRight = 261;
  const KeyUnicode = 0x1000000;
  const KeyQueueLimit = 256;
  const GameFiles = ['verbs.dat', 'scenes.dat', 'mwk.cfg'];
  const SceneFile = 'scenes.dat';
  const SaveFile = 'save.dat';
  const OwnGame = 'own';
  const ViewKey = 'mwk-view';
  // Below this width a screen cell would be under about 7 CSS pixels.
  const NarrowWindow = 600;

  const screen = document.getElementById('screen');
  const screenKeys = document.getElementById('screen-keys');
  const pairStyle = document.getElementById('pairs');
  const viewButton = document.getElementById('view');
  const keys = [];
  let waiter = null;  // the program's pending key read: {wakeUp, timer}
  const rowElements = [];
  const shownRows = [];
  let shownStyle = '';
  let saveStamp = null;  // of save.dat when last stored
  let storing = false;
  const state = {savesStored: 0, started: false, ended: false, view: 'classic', problem: ''};

  // --- the screen

  function escaped(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  function rgb(values) {
    return 'rgb(' + Array.from(values, (v) => v / 10 + '%').join(' ') + ')';
  }

  // One rule per colour pair; a pair's colour of -1 is the page's own.
  function pairRules(colours) {
    let rules = '';
    for (let pair = 0; pair * 6 < colours.length; ++pair) {
      const c = colours.subarray(pair * 6, pair * 6 + 6);
      let rule = '';
      if (c[0] >= 0) rule += 'color:' + rgb(c.subarray(0, 3)) + ';';
      if (c[3] >= 0) rule += 'background-color:' + rgb(c.subarray(3, 6)) + ';';
      if (rule) rules += '#screen .p' + pair + '{' + rule + '}\n';
    }
    return rules;
  }

  // A row as runs of cells of one pair, each run in its own span.
  function rowHtml(characters, pairs, row) {
    let html = '';
    let run = '';
    let runPair = -1;
    for (let column = 0; column < Columns; ++column) {
      const cell = row * Columns + column;
      if (pairs[cell] !== runPair && run) {
        html += '<span class="p' + runPair + '">' + escaped(run) + '</span>';
        run = '';
      }
      runPair = pairs[cell];
      run += String.fromCodePoint(characters[cell]);
    }
    return html + '<span class="p' + runPair + '">' + escaped(run) + '</span>';
  }

  // The screen's text is its 25 rows joined by line breaks; each row is an
  // element of its own, so that a changed row (the spinner's) is all that the
  // page redraws.
  function makeRows() {
    for (let row = 0; row < Rows; ++row) {
      if (row > 0) screen.append('\n');
      rowElements.push(screen.appendChild(document.createElement('span')));
      shownRows.push('');
    }
  }

  // While the reader view is shown the screen is drawn only when it comes
  // back into view.
  let hiddenScreen = null;

  function showScreen(characters, pairs, colours) {
    if (state.view !== 'classic') {
      hiddenScreen = [characters.slice(), pairs.slice(), colours.slice()];
      return;
    }
    hiddenScreen = null;
    const style = pairRules(colours);
    if (style !== shownStyle) pairStyle.textContent = shownStyle = style;
    if (!rowElements.length) makeRows();
    for (let row = 0; row < Rows; ++row) {
      const html = rowHtml(characters, pairs, row);
      if (html !== shownRows[row]) rowElements[row].innerHTML = shownRows[row] = html;
    }
  }

  // --- keys

  // The program's code for one typed character, or null for one it never
  // takes (control characters).
  function characterCode(character) {
    const code = character.codePointAt(0);
    if (code >= 0x20 && code < 0x7f) return code;
    return code >= 0xa0 ? KeyUnicode + code : null;
  }

  // The program's code for a key press, or null for a key it does not take
  // (a phone keyboard's "Unidentified" key among them: its text comes as an
  // input event).
  function keyCode(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    switch (event.key) {
      case 'Enter': return KeyEnter;
      case 'Backspace': return KeyBackspace;
      case 'ArrowLeft': return KeyLeft;
      case 'ArrowRight': return KeyRight;
    }
    const characters = Array.from(event.key);
    return characters.length === 1 ? characterCode(characters[0]) : null;
  }

  // Every key the player gives the game, from any view, comes here.
  function pressKey(code) {
    tellStudio(code);
    if (waiter) {
      const {wakeUp, timer} = waiter;
      waiter = null;
      if (timer !== null) clearTimeout(timer);
      wakeUp(code);
    } else if (keys.length < KeyQueueLimit) {
      keys.push(code);
    }
  }

  // Passes each character of `text` on as the key that typed it; the game
  // itself turns Latin keys into Russian letters.
  function typeText(text) {
    for (const character of text) {
      const code = characterCode(character);
      if (code !== null) pressKey(code);
    }
  }

  function typeLine(text) {
    typeText(text);
    pressKey(KeyEnter);
  }

  // Keys reach the game unless the player is in another control; the reader
  // view's keys go to its command input.
  function onKeyDown(event) {
    if (!state.started || state.ended) return;
    const target = event.target;
    if (target !== screenKeys && target.closest &&
        target.closest('input, button, a, select, textarea, label, summary')) return;
    if (state.view === 'reader') {
      if (keyCode(event) !== null) mwkReader.focusInput();
      return;
    }
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    pressKey(code);
  }

  // A phone keyboard types into the classic view's input: what it added goes
  // to the game, what it took back as Backspaces. A word being composed stays
  // in the input until it is done.
  let sentToGame = '';
  function onScreenInput(event) {
    const value = screenKeys.value;
    let common = 0;
    while (common < sentToGame.length && common < value.length &&
           sentToGame[common] === value[common]) ++common;
    for (let i = Array.from(sentToGame.slice(common)).length; i > 0; --i) pressKey(KeyBackspace);
    typeText(value.slice(common));
    sentToGame = value;
    if (!event.isComposing) screenKeys.value = sentToGame = '';
  }

  function takeKey() {
    storeSaveWhenChanged();
    if (replayKeys.length) return replayKeys.shift();
    return keys.length ? keys.shift() : KeyNone;
  }

  // Wakes the program with the next key, or with KeyNone after `milliseconds`
  // (never when negative): no timer runs between a key read's time-outs.
  function waitKey(milliseconds, wakeUp) {
    const timer = milliseconds < 0 ? null : setTimeout(() => {
      waiter = null;
      wakeUp(KeyNone);
    }, milliseconds);
    waiter = {wakeUp, timer};
  }

  // --- the two views

  function chosenView() {
    let stored = null;
    try {
      stored = localStorage.getItem(ViewKey);
    } catch (error) {
      // Storage may be off; the window's width decides.
    }
    if (stored === 'classic' || stored === 'reader') return stored;
    return window.innerWidth < NarrowWindow ? 'reader' : 'classic';
  }

  // The restart button once the game is over for the view, else the view's
  // own input.
  function focusView() {
    // In the studio the game takes the focus only while the author is in it.
    if (studioFrame && !document.hasFocus()) return;
    const over = !document.getElementById('ended').hidden;
    if (over && (state.ended || state.view === 'reader')) document.getElementById('again').focus();
    else if (state.view === 'reader') mwkReader.focusInput();
    else screenKeys.focus({preventScroll: true});
  }

  function showView(view) {
    state.view = view;
    document.getElementById('classic').hidden = view !== 'classic';
    document.getElementById('reader').hidden = view !== 'reader';
    viewButton.setAttribute('aria-pressed', String(view === 'classic'));
    if (view === 'classic' && hiddenScreen) showScreen(...hiddenScreen);
    if (state.started) focusView();
  }

  function switchView() {
    const view = state.view === 'classic' ? 'reader' : 'classic';
    try {
      localStorage.setItem(ViewKey, view);
    } catch (error) {
      // Not remembered, but switched all the same.
    }
    showView(view);
  }

  // --- problems

  // Says on the page what went wrong and what to do; the bundled games and
  // the file chooser stay below it, and a game already playing stays too.
  function showProblem(what, todo) {
    const box = document.getElementById('problem');
    box.replaceChildren();
    for (const text of [what, todo]) {
      const paragraph = document.createElement('p');
      paragraph.textContent = text;
      box.append(paragraph);
    }
    box.hidden = false;
    state.problem = what;
    document.getElementById('loading').hidden = true;
    if (state.started) return;
    document.querySelector('header .tools').hidden = true;
    document.getElementById('classic').hidden = true;
    document.getElementById('reader').hidden = true;
  }

  const ChooseAGame = 'Откройте демо или пример по ссылкам ниже либо выберите файлы своей игры.';

  // --- files and the saved game

  function syncFiles(populate) {
    return new Promise((resolve, reject) =>
      FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  function stampOf(path) {
    try {
      const stat = FS.stat(path);
      return stat.mtime.getTime() + ':' + stat.size;
    } catch (error) {
      return null;
    }
  }

  // The game writes save.dat in its folder; a changed one goes to storage.
  function storeSaveWhenChanged() {
    const stamp = stampOf(SaveFile);
    if (storing || stamp === saveStamp) return;
    storing = true;
    saveStamp = stamp;
    syncFiles(false)
      .then(() => ++state.savesStored, (error) => console.error('saving:', error))
      .finally(() => {
        storing = false;
        storeSaveWhenChanged();
      });
  }

  // Each game has its own folder, kept in the browser's storage.
  async function openGameFolder(name) {
    const folder = '/play/' + name;
    if (!FS.analyzePath(folder).exists) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      await syncFiles(true);
    }
    return folder;
  }

  // The game the address names: demo when it names none, null (after saying
  // why) when it names no game this page can have.
  function gameName() {
    const name = new URLSearchParams(location.search).get('game');
    if (name === null || name === '') return 'demo';
    if (/^[a-z0-9_-]+$/.test(name)) return name;
    showProblem('В адресе страницы указана игра «' + name + '», но такой игры здесь нет.', ChooseAGame);
    return null;
  }

  // Copies the bundled game's files over the folder's; a file the game does
  // not have is removed. False when there is no such bundled game.
  async function fetchGame(name, folder) {
    for (const file of GameFiles) {
      const response = await fetch('games/' + name + '/' + file);
      const path = folder + '/' + file;
      if (response.ok) FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
      else if (file === SceneFile) return false;
      else if (FS.analyzePath(path).exists) FS.unlink(path);
    }
    return true;
  }

  // --- a game inside the page (a released game) or handed over by the studio

  // The bytes of an embedded file: {plain: base64} or {gzip: base64}.
  async function unpack(entry) {
    const bytes = Uint8Array.from(atob(entry.gzip || entry.plain), (c) => c.charCodeAt(0));
    if (!entry.gzip) return bytes;
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  function embedded(id) {
    const element = document.getElementById(id);
    return element ? JSON.parse(element.textContent) : null;
  }

  // A released page: its game plays and keeps its saves under its own name.
  const embeddedGame = embedded('mwk-game');
  const embeddedWasm = embedded('mwk-wasm');

  async function writeEmbeddedGame(folder) {
    for (const [file, entry] of Object.entries(embeddedGame.files))
      if (GameFiles.includes(file)) FS.writeFile(folder + '/' + file, await unpack(entry));
  }

  // The studio's Play pane: the page in a frame asks the studio for the
  // project's files and the keys to replay, and tells it each key pressed.
  const studioFrame = window.parent !== window &&
    /^studio-[0-9a-f]+$/.test(new URLSearchParams(location.search).get('game') || '');
  const replayKeys = [];

  function fromStudio() {
    return new Promise((resolve) => {
      window.addEventListener('message', function answer(event) {
        if (event.source !== window.parent || event.origin !== location.origin) return;
        if (!event.data || event.data.type !== 'mwk-studio-game') return;
        window.removeEventListener('message', answer);
        resolve(event.data);
      });
      window.parent.postMessage({type: 'mwk-studio-ready'}, location.origin);
    });
  }

  async function writeStudioGame(folder) {
    const {files, keys} = await fromStudio();
    for (const file of GameFiles) {
      const path = folder + '/' + file;
      if (files[file]) FS.writeFile(path, files[file]);
      else if (FS.analyzePath(path).exists) FS.unlink(path);
    }
    replayKeys.push(...keys);
  }

  function tellStudio(code) {
    if (studioFrame) window.parent.postMessage({type: 'mwk-studio-key', code}, location.origin);
  }

  async function start() {
    const name = embeddedGame ? 'game-' + embeddedGame.id : gameName();
    if (name === null) return;
    const folder = await openGameFolder(name);
    if (embeddedGame) await writeEmbeddedGame(folder);
    else if (studioFrame) await writeStudioGame(folder);
    else if (name !== OwnGame && !(await fetchGame(name, folder))) {
      showProblem('Игры «' + name + '» здесь нет.', ChooseAGame);
      return;
    }
    if (!FS.analyzePath(folder + '/' + SceneFile).exists) {
      showProblem('Своей игры в этом браузере пока нет.',
                  'Выберите файлы своей игры кнопкой «Открыть свою игру…» или откройте демо.');
      return;
    }
    FS.chdir(folder);
    saveStamp = stampOf(SaveFile);
    document.getElementById('loading').hidden = true;
    state.started = true;
    showView(chosenView());
    // A page's keyboard may have any layout: letters come as typed.
    callMain(['--russian-layout', folder]);
  }

  // Why the chosen files cannot be played, or null when they can.
  function ownGameProblem(files, chosen) {
    const names = Array.from(files, (file) => '«' + file.name + '»').join(', ');
    if (!chosen.length)
      return 'Среди выбранных файлов (' + names + ') нет файлов игры.';
    if (!chosen.some((file) => file.name.toLowerCase() === SceneFile))
      return 'Без scenes.dat игру не начать: выбраны только ' + names + '.';
    return null;
  }

  // A file with NUL bytes is no text, so no file of a game.
  async function binaryFile(files) {
    for (const file of files)
      if (new Uint8Array(await file.arrayBuffer()).includes(0)) return file.name;
    return null;
  }

  // The player's own files replace the own game's folder, which then plays.
  async function openOwnGame(files) {
    const chosen = Array.from(files).filter((f) => GameFiles.includes(f.name.toLowerCase()));
    const problem = ownGameProblem(files, chosen);
    const todo = 'Выберите сразу scenes.dat и verbs.dat своей игры (и mwk.cfg, если он есть).';
    if (problem) return showProblem(problem, todo);
    const binary = await binaryFile(chosen);
    if (binary !== null)
      return showProblem('Файл «' + binary + '» не похож на файл игры: в нем не текст.', todo);
    const folder = await openGameFolder(OwnGame);
    for (const file of FS.readdir(folder))
      if (file !== '.' && file !== '..') FS.unlink(folder + '/' + file);
    for (const file of chosen)
      FS.writeFile(folder + '/' + file.name.toLowerCase(), new Uint8Array(await file.arrayBuffer()));
    await syncFiles(false);
    location.search = '?game=' + OwnGame;
  }

  function ended() {
    state.ended = true;
    storeSaveWhenChanged();
    mwkReader.gameEnded();
    if (!mwkReader.state.waitingFor) return endedUnplayed();
    showEnded();
  }

  // The program stopped before the game asked for anything: scenes.dat
  // gave it no world to play.
  function endedUnplayed() {
    state.started = false;
    showProblem('Эти файлы не удалось прочитать как игру: в scenes.dat не нашлось ни одной сцены.',
                'Проверьте файлы своей игры (mwk --check покажет ошибки) или откройте демо.');
  }

  // The restart button, focused once the game has ended or where the
  // reader view has no input left; the classic screen still takes the last
  // key after the farewell.
  function showEnded() {
    document.getElementById('ended').hidden = false;
    if (state.ended || state.view === 'reader') document.getElementById('again').focus();
  }

  document.addEventListener('keydown', onKeyDown);
  screenKeys.addEventListener('input', onScreenInput);
  viewButton.addEventListener('click', switchView);
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.getElementById('files').addEventListener('change', (event) =>
    openOwnGame(event.target.files).catch((error) =>
      showProblem('Файлы не удалось прочитать: ' + error, ChooseAGame)));

  if (embeddedGame) document.title = embeddedGame.title;
  if (embeddedGame || studioFrame) document.getElementById('open').hidden = true;

  return {Rows, Columns, showScreen, takeKey, waitKey, ended, showEnded, start, state, typeLine,
          typeText, focusView, showProblem, unpack, embeddedWasm};
})();

var Module = {
  noInitialRun: true,
  onRuntimeInitialized: () => mwkPage.start().catch((error) =>
    mwkPage.showProblem('Игру не удалось запустить: ' + error,
                        'Обновите страницу или откройте другую игру по ссылкам ниже.')),
  printErr: (text) => console.error(text),
  onAbort: (reason) => mwkPage.showProblem('Игра остановилась из-за ошибки: ' + reason,
                                           'Обновите страницу или откройте другую игру по ссылкам ниже.'),
};
if (mwkPage.embeddedWasm) {
  Module.instantiateWasm = (imports, done) => {
    mwkPage.unpack(mwkPage.embeddedWasm)
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => done(made.instance, made.module));
    return {};
  };
}
