// The page around the game: it fetches a game's files into the program's
// file system, keeps the saved game in the browser's storage, shows the
// screen the program draws and passes the keyboard's keys on.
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
  const SaveFile = 'save.dat';
  const OwnGame = 'own';

  const screen = document.getElementById('screen');
  const pairStyle = document.getElementById('pairs');
  const keys = [];
  let waiter = null;  // the program's pending key read: {wakeUp, timer}
  const rowElements = [];
  const shownRows = [];
  let shownStyle = '';
  let saveStamp = null;  // of save.dat when last stored
  let storing = false;
  const state = {savesStored: 0, started: false, ended: false};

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

  function showScreen(characters, pairs, colours) {
    const style = pairRules(colours);
    if (style !== shownStyle) pairStyle.textContent = shownStyle = style;
    if (!rowElements.length) makeRows();
    for (let row = 0; row < Rows; ++row) {
      const html = rowHtml(characters, pairs, row);
      if (html !== shownRows[row]) rowElements[row].innerHTML = shownRows[row] = html;
    }
  }

  // --- keys

  // The program's code for a key press, or null for a key it does not take.
  function keyCode(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    switch (event.key) {
      case 'Enter': return KeyEnter;
      case 'Backspace': return KeyBackspace;
      case 'ArrowLeft': return KeyLeft;
      case 'ArrowRight': return KeyRight;
    }
    const characters = Array.from(event.key);
    if (characters.length !== 1) return null;
    const code = characters[0].codePointAt(0);
    if (code >= 0x20 && code < 0x7f) return code;
    return code >= 0xa0 ? KeyUnicode + code : null;
  }

  function pressKey(code) {
    if (waiter) {
      const {wakeUp, timer} = waiter;
      waiter = null;
      if (timer !== null) clearTimeout(timer);
      wakeUp(code);
    } else if (keys.length < KeyQueueLimit) {
      keys.push(code);
    }
  }

  function onKeyDown(event) {
    if (!state.started || state.ended) return;
    if (event.target.closest && event.target.closest('input, button, a')) return;
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    tellStudio(code);
    pressKey(code);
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

  function gameName() {
    const name = new URLSearchParams(location.search).get('game') || 'demo';
    return /^[a-z0-9_-]+$/.test(name) ? name : 'demo';
  }

  // Copies the bundled game's files over the folder's; a file the game does
  // not have is removed.
  async function fetchGame(name, folder) {
    for (const file of GameFiles) {
      const response = await fetch('games/' + name + '/' + file);
      const path = folder + '/' + file;
      if (response.ok) FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
      else if (FS.analyzePath(path).exists) FS.unlink(path);
    }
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
  const studioFrame = /^studio-[0-9a-f]+$/.test(gameName()) && window.parent !== window;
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
    const folder = await openGameFolder(name);
    if (embeddedGame) await writeEmbeddedGame(folder);
    else if (studioFrame) await writeStudioGame(folder);
    else if (name !== OwnGame) await fetchGame(name, folder);
    FS.chdir(folder);
    saveStamp = stampOf(SaveFile);
    state.started = true;
    // A page's keyboard may have any layout: letters come as typed.
    callMain(['--russian-layout', folder]);
  }

  // The player's own files replace the own game's folder, which then plays.
  async function openOwnGame(files) {
    const chosen = Array.from(files).filter((f) => GameFiles.includes(f.name.toLowerCase()));
    if (!chosen.length) return;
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
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }

  document.addEventListener('keydown', onKeyDown);
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.getElementById('files').addEventListener('change', (event) =>
    openOwnGame(event.target.files).catch((error) => console.error('own game:', error)));

  if (embeddedGame) document.title = embeddedGame.title;
  if (embeddedGame || studioFrame) document.getElementById('open').hidden = true;

  return {Rows, Columns, showScreen, takeKey, waitKey, ended, start, state, unpack, embeddedWasm};
})();

var Module = {
  noInitialRun: true,
  onRuntimeInitialized: () => mwkPage.start().catch((error) => console.error('start:', error)),
};
if (mwkPage.embeddedWasm) {
  Module.instantiateWasm = (imports, done) => {
    mwkPage.unpack(mwkPage.embeddedWasm)
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => done(made.instance, made.module));
    return {};
  };
}
