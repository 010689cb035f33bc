// The page's side of the tools worker: runs of the program's command line on
// a project's files, each answered by a promise.

const GameFileNames = ['verbs.dat', 'scenes.dat', 'mwk.cfg'];

// The files the program reads, as UTF-8 bytes; a walkthrough goes along when
// a run names it.
export function gameFiles(files, withWalkthrough = false) {
  const encoder = new TextEncoder();
  const bytes = {};
  for (const name of GameFileNames)
    if (typeof files[name] === 'string' && (name !== 'mwk.cfg' || files[name] !== ''))
      bytes[name] = encoder.encode(files[name]);
  if (withWalkthrough) bytes['walkthrough.txt'] = encoder.encode(files['walkthrough.txt'] || '');
  return bytes;
}

// One worker; its runs are answered in the order they were sent.
export class ToolWorker {
  constructor(script) {
    this.script = script;
    this.pending = new Map();
    this.nextId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker(this.script);
    this.worker.onmessage = (event) => {
      const answer = this.pending.get(event.data.id);
      this.pending.delete(event.data.id);
      if (answer) answer(event.data);
    };
    this.worker.onerror = (event) => this.failAll(event.message || 'the tools failed to start');
  }

  failAll(message) {
    for (const answer of this.pending.values()) answer({error: message});
    this.pending.clear();
  }

  // Stops whatever runs (a long solve) and starts afresh.
  restart() {
    this.worker.terminate();
    this.failAll('stopped');
    this.start();
  }

  run(message) {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.pending.set(id, resolve);
      this.worker.postMessage({...message, id});
    });
  }
}

// Runs one at a time and only the latest asked for: while a run is going,
// a newer request replaces any waiting one.
export class LatestOnly {
  constructor(worker) {
    this.worker = worker;
    this.running = false;
    this.waiting = null;
  }

  run(message, onAnswer) {
    this.waiting = {message, onAnswer};
    if (!this.running) this.next();
  }

  async next() {
    if (!this.waiting) return;
    const {message, onAnswer} = this.waiting;
    this.waiting = null;
    this.running = true;
    const answer = await this.worker.run(message);
    this.running = false;
    if (!this.waiting) onAnswer(answer);
    this.next();
  }
}
