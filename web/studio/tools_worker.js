// The author's tools in a worker: each run is a fresh instance of the program
// (mwktools.js), started on the game's files in its in-memory file system.
// The compiled module is kept; only its instance is new each time.
/* global mwkTools */
'use strict';

importScripts('mwktools.js');

const GameFolder = '/game';
const ToolFolder = '/tool';
let compiled = null;

function compiledModule() {
  if (!compiled) compiled = WebAssembly.compileStreaming(fetch('mwktools.wasm'));
  return compiled;
}

// A new instance with its output collected line by line.
async function newInstance(lines) {
  const module = await compiledModule();
  const result = {status: null};
  const instance = await mwkTools({
    noInitialRun: true,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((made) => done(made, module));
      return {};
    },
    print: (line) => lines.push(line),
    printErr: (line) => lines.push(line),
    onExit: (status) => (result.status = status),
  });
  return {instance, result};
}

function writeFiles(FS, files) {
  FS.mkdirTree(GameFolder);
  FS.mkdirTree(ToolFolder);
  for (const [name, bytes] of Object.entries(files)) FS.writeFile(GameFolder + '/' + name, bytes);
  FS.chdir(GameFolder);
}

// Runs the program's command line; the program's exit ends its instance.
function runCommandLine(instance, result, args) {
  try {
    const status = instance.callMain(args);
    if (result.status === null) result.status = status;
  } catch (error) {
    if (!(error && error.name === 'ExitStatus')) throw error;
    result.status = error.status;
  }
}

function readIfThere(FS, path) {
  return FS.analyzePath(path).exists ? FS.readFile(path, {encoding: 'utf8'}) : null;
}

// The game in line mode on the commands: {replies, kinds}, the replies each
// after a read marker, the kinds a line of letters for each line read.
function playMarked(instance, result, commands) {
  const [input, output, kinds] = ['commands.txt', 'out.txt', 'kinds.txt'].map(
    (name) => ToolFolder + '/' + name);
  instance.FS.writeFile(input, commands.map((c) => c + '\n').join(''));
  try {
    result.status = instance.ccall('mwk_play_marked', 'number', ['string', 'string', 'string'],
                                   [input, output, kinds]);
  } catch (error) {
    if (!(error && error.name === 'ExitStatus')) throw error;
    result.status = error.status;
  }
  const replies = readIfThere(instance.FS, output);
  return replies === null ? null : {replies, kinds: readIfThere(instance.FS, kinds) || ''};
}

// {id, files, args} runs the command line; {id, files, play: [commands]}
// plays them. Answers {id, status, output, written, played} or {id, error}.
self.onmessage = async (event) => {
  const {id, files, args, play, wanted} = event.data;
  const lines = [];
  try {
    const {instance, result} = await newInstance(lines);
    writeFiles(instance.FS, files);
    let played = null;
    if (play) played = playMarked(instance, result, play);
    else runCommandLine(instance, result, args);
    const written = {};
    for (const path of wanted || []) written[path] = readIfThere(instance.FS, path);
    self.postMessage({id, status: result.status, output: lines.join('\n'), written, played});
  } catch (error) {
    self.postMessage({id, error: String(error && error.message ? error.message : error),
                      output: lines.join('\n')});
  }
};
