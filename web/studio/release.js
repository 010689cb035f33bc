// A game released as one HTML file: the player page with its script, the
// engine (its WebAssembly compressed) and the game's files inside, so that it
// plays from any static host and from a file opened in the browser, with no
// server. Used by the studio and, through release_cli.js, by the console.
import {gzipSync} from 'fflate';

// Where a released page keeps the engine and the game; page.js reads both.
const WasmElement = 'mwk-wasm';
const GameElement = 'mwk-game';

export function toBase64(bytes) {
  let text = '';
  const Chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += Chunk)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + Chunk));
  return btoa(text);
}

// The bytes, gzipped when that makes them smaller: {gzip|plain: base64}.
export function packed(bytes) {
  const zipped = gzipSync(bytes, {level: 9, mtime: 0});
  return zipped.length < bytes.length ? {gzip: toBase64(zipped)} : {plain: toBase64(bytes)};
}

// JSON that no text can end the element it stands in: "<", ">" and "&" are
// written as escapes, and so are the line separators JavaScript once refused.
export function embeddableJson(value) {
  return JSON.stringify(value).replace(/[<>&\u2028\u2029]/g,
    (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

export function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

// A script's text inlined into the page must not hold what ends a script.
function inlineScript(source, name) {
  if (/<\/script|<!--/i.test(source)) throw new Error(name + ' cannot be inlined');
  return '<script>' + source + '</script>';
}

// The scripts the player page loads, in its order.
export function scriptsOf(indexHtml) {
  return Array.from(indexHtml.matchAll(ScriptElement), (match) => match[1]);
}

const ScriptElement = /<script src="([\w.-]+)"><\/script>/g;

// The released page's HTML. `site` holds the player page as built:
// {indexHtml, scripts: {name: text} for each of scriptsOf(indexHtml),
// engineWasm: bytes}; `game` is {id, title, files: {name: bytes}}.
export function releasePage(site, game) {
  const files = {};
  for (const [name, bytes] of Object.entries(game.files)) files[name] = packed(bytes);
  const embedded = {id: game.id, title: game.title, files};
  const data =
    '<script type="application/json" id="' + GameElement + '">' + embeddableJson(embedded) +
      '</script>\n' +
    '<script type="application/json" id="' + WasmElement + '">' +
      embeddableJson(packed(site.engineWasm)) + '</script>\n';
  const names = scriptsOf(site.indexHtml);
  if (!names.length) throw new Error('index.html: the page\'s scripts were not found');
  let first = true;
  // Functions as replacements: "$" in a script stays as it is.
  const html = site.indexHtml
    .replace(/<title>[^<]*<\/title>/, () => '<title>' + escapeHtml(game.title) + '</title>')
    .replace(ScriptElement, (element, name) => {
      if (typeof site.scripts[name] !== 'string') throw new Error(name + ' is missing');
      const script = name === EngineScript ? packedScript(site.scripts[name]) :
        inlineScript(site.scripts[name], name);
      const inlined = (first ? data : '') + script;
      first = false;
      return inlined;
    });
  return html;
}

// The engine's script, the page's last and largest: compressed, unpacked by
// page.js and run from a blob once the page's own scripts have run.
const EngineScript = 'mwk.js';
const EngineElement = 'mwk-engine';

function packedScript(source) {
  const bytes = new TextEncoder().encode(source);
  return '<script type="application/json" id="' + EngineElement + '">' +
    embeddableJson(packed(bytes)) + '</script>\n' +
    inlineScript('mwkPage.unpack(JSON.parse(document.getElementById("' + EngineElement +
      '").textContent)).then(function (bytes) {' +
      'var script = document.createElement("script");' +
      'script.src = URL.createObjectURL(new Blob([bytes], {type: "text/javascript"}));' +
      'document.body.append(script);});', 'the engine\'s loader');
}

// A file name for the released game made of its title.
export function releaseFileName(title) {
  const name = title.replace(/[\\/:*?"<>|\u0000-\u001f]+/g, ' ').replace(/\s+/g, ' ').trim();
  return (name || 'game').slice(0, 80) + '.html';
}
