// Releases a game folder as one HTML file from the console:
//   node release.cjs SITE-FOLDER GAME-DIR OUT.html
// The game's identifier is kept in GAME-DIR/game.id, made on the first
// release, so that the game's saves stay its own across releases.
import {randomBytes} from 'node:crypto';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {decodeGameText, titleOf} from './projects.js';
import {releasePage, scriptsOf} from './release.js';

const GameFiles = ['verbs.dat', 'scenes.dat', 'mwk.cfg'];

function gameIdOf(folder) {
  const path = join(folder, 'game.id');
  if (existsSync(path)) {
    const id = readFileSync(path, 'utf8').trim();
    if (/^[0-9a-f]{16}$/.test(id)) return id;
    throw new Error(path + ': not a game identifier (16 hexadecimal digits)');
  }
  const id = randomBytes(8).toString('hex');
  writeFileSync(path, id + '\n');
  console.log('release: made the game identifier ' + id + ' in ' + path);
  return id;
}

function main([site, folder, out]) {
  if (!site || !folder || !out) {
    console.error('usage: scripts/web.sh --release GAME-DIR OUT.html');
    return 2;
  }
  const files = {};
  for (const name of GameFiles)
    if (existsSync(join(folder, name))) files[name] = readFileSync(join(folder, name));
  if (!files['scenes.dat']) {
    console.error('release: ' + folder + ': no scenes.dat in this folder');
    return 2;
  }
  const text = {};
  for (const [name, bytes] of Object.entries(files)) text[name] = decodeGameText(bytes);
  const indexHtml = readFileSync(join(site, 'index.html'), 'utf8');
  const scripts = {};
  for (const name of scriptsOf(indexHtml)) scripts[name] = readFileSync(join(site, name), 'utf8');
  const engineWasm = readFileSync(join(site, 'mwk.wasm'));
  const page = releasePage({indexHtml, scripts, engineWasm},
                           {id: gameIdOf(folder), title: titleOf(text), files});
  writeFileSync(out, page);
  console.log('release: wrote ' + out + ' (' + Buffer.byteLength(page) + ' bytes)');
  return 0;
}

try {
  process.exitCode = main(process.argv.slice(2));
} catch (error) {
  console.error('release: ' + error.message);
  process.exitCode = 1;
}
