// The author's projects, kept in the browser's IndexedDB: each record holds a
// project's four files, its title, its game identifier and when it was last
// changed and exported.

const DatabaseName = 'mwk-studio';
const StoreName = 'projects';
export const ProjectFiles = ['verbs.dat', 'scenes.dat', 'mwk.cfg', 'walkthrough.txt'];

let opened = null;

function database() {
  if (!opened) {
    opened = new Promise((resolve, reject) => {
      const request = indexedDB.open(DatabaseName, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(StoreName, {keyPath: 'id'});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  return opened;
}

async function transact(mode, work) {
  const db = await database();
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(StoreName, mode);
    const request = work(transaction.objectStore(StoreName));
    transaction.oncomplete = () => resolve(request.result);
    transaction.onerror = () => reject(transaction.error);
  });
}

export const listProjects = () => transact('readonly', (store) => store.getAll());
export const loadProject = (id) => transact('readonly', (store) => store.get(id));
export const storeProject = (project) => transact('readwrite', (store) => store.put(project));
export const removeProject = (id) => transact('readwrite', (store) => store.delete(id));

// A new random identifier: 16 hexadecimal digits.
export function newIdentifier() {
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The game's title: scene 0's name, the text from the first "&" to its "/".
export function titleOf(files) {
  const match = /&\s*([^/]*)\//.exec(files['scenes.dat'] || '');
  const title = match ? match[1].replace(/\s+/g, ' ').replace(/\*/g, '').trim() : '';
  return title || 'Без названия';
}

// A project made of files; it gets an identifier of its own and one for the
// game it releases.
export function newProject(files, gameId = newIdentifier()) {
  const complete = {};
  for (const name of ProjectFiles) complete[name] = files[name] || '';
  const now = Date.now();
  return {id: newIdentifier(), gameId, title: titleOf(complete), files: complete,
          changed: now, exported: 0, created: now, commands: []};
}

// Asks the browser to keep the projects when it runs short of room; the
// answer: true (kept), false (may be cleared) or null (not asked: no API).
export async function askPersistence() {
  if (!navigator.storage || !navigator.storage.persist) return null;
  if (await navigator.storage.persisted()) return true;
  return navigator.storage.persist();
}

// A file's text: UTF-8 when it is valid UTF-8, otherwise CP866, as the
// program reads it.
export function decodeGameText(bytes) {
  try {
    return new TextDecoder('utf-8', {fatal: true}).decode(bytes).replace(/^\uFEFF/, '');
  } catch (error) {
    return new TextDecoder('ibm866').decode(bytes);
  }
}
