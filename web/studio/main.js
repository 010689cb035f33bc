// The studio: a game's four files edited side by side with the checker's
// problems, the map, the walkthrough and the running game; projects kept in
// the browser and released as one HTML file.
import {strFromU8, strToU8, unzipSync, zipSync} from 'fflate';

import {Editors} from './editors.js';
import {drawMap, recordPosition} from './map.js';
import {PlayPane} from './play.js';
import {parseCheck} from './problems.js';
import {
  ProjectFiles, askPersistence, decodeGameText, listProjects, loadProject, newIdentifier,
  newProject, removeProject, storeProject, titleOf,
} from './projects.js';
import {releaseFileName, releasePage, scriptsOf} from './release.js';
import {LatestOnly, ToolWorker, gameFiles} from './tools.js';
import {WalkthroughPane} from './walkthrough.js';

const CheckDelay = 10;  // ms after the last key: a check runs while the next waits
const SaveDelay = 300;
const ReplayDelay = 600;
const GameIdFile = 'game.id';
const $ = (id) => document.getElementById(id);

// Checks have a worker of their own, so that nothing delays them.
const longTools = new ToolWorker('tools_worker.js');
const checks = new LatestOnly(new ToolWorker('tools_worker.js'));
const maps = new LatestOnly(new ToolWorker('tools_worker.js'));

const studio = {
  project: null,
  checkTimer: null,
  saveTimer: null,
  checkedClean: null,  // the files as last checked without error
  playedFiles: null,   // the files the game last started on
  lastCheck: {problems: [], summary: []},
  checkStarted: 0,
  checksDone: 0,
  checkMilliseconds: 0,
  mapScenes: 0,
};
window.mwkStudio = studio;

function showError(text) {
  const element = $('studio-error');
  element.textContent = text;
  element.hidden = !text;
}

// --- projects

function scheduleSave() {
  clearTimeout(studio.saveTimer);
  studio.saveTimer = setTimeout(saveNow, SaveDelay);
}

async function saveNow() {
  clearTimeout(studio.saveTimer);
  studio.saveTimer = null;
  if (!studio.project) return;
  try {
    await storeProject(studio.project);
    studio.saved = Date.now();
  } catch (error) {
    showError('Проект не сохранился в браузере: ' + error);
  }
  showExportReminder();
}

function showExportReminder() {
  const project = studio.project;
  const element = $('export-reminder');
  element.hidden = !project || project.exported >= project.changed;
  element.textContent = project && project.exported ?
    'Проект изменился после последнего экспорта: сохраните его копию кнопкой «Экспорт .zip».' :
    'Проект ещё ни разу не экспортирован: сохраните его копию кнопкой «Экспорт .zip».';
}

async function fillProjectList() {
  const projects = (await listProjects()).sort((a, b) => b.changed - a.changed);
  const select = $('project');
  select.replaceChildren(...projects.map((project) => {
    const option = document.createElement('option');
    option.value = project.id;
    option.textContent = project.title;
    option.selected = studio.project && project.id === studio.project.id;
    return option;
  }));
  return projects;
}

async function openProject(project) {
  if (studio.saveTimer) await saveNow();
  studio.project = project;
  editors.load(project.files);
  document.title = project.title + ' — студия mwk';
  await storeProject(project);
  await fillProjectList();
  showExportReminder();
  studio.checkedClean = null;
  studio.playedFiles = null;
  checkNow();
  scheduleReplay();
}

async function bundledFiles(name) {
  const files = {};
  for (const file of ProjectFiles) {
    const response = await fetch('games/' + name + '/' + file);
    files[file] = response.ok ? decodeGameText(new Uint8Array(await response.arrayBuffer())) : '';
  }
  return files;
}

// A bundled game as a project: the one made of it before, or a new one.
async function projectOfBundled(name) {
  const projects = await listProjects();
  const made = projects.find((project) => project.bundled === name);
  if (made) return made;
  const project = newProject(await bundledFiles(name));
  project.bundled = name;
  return project;
}

// Files chosen by the author: the game's files by their names, and a game
// identifier file if there is one.
async function projectOfFiles(chosen) {
  const files = {};
  let gameId;
  for (const file of chosen) {
    const name = file.name.toLowerCase();
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (ProjectFiles.includes(name)) files[name] = decodeGameText(bytes);
    if (name === GameIdFile) gameId = validGameId(strFromU8(bytes));
  }
  if (!files['scenes.dat']) throw new Error('среди файлов нет scenes.dat');
  return newProject(files, gameId);
}

function validGameId(text) {
  const id = text.trim();
  return /^[0-9a-f]{16}$/.test(id) ? id : undefined;
}

async function importZip(file) {
  const entries = unzipSync(new Uint8Array(await file.arrayBuffer()), {
    filter: (entry) => entry.originalSize < (16 << 20),
  });
  const chosen = Object.entries(entries).map(([path, bytes]) => ({
    name: path.slice(path.lastIndexOf('/') + 1),
    arrayBuffer: async () => bytes,
  }));
  return projectOfFiles(chosen);
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type}));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The project's files and its game identifier as a zip.
export function projectZip(project) {
  const entries = {};
  for (const file of ProjectFiles) entries[file] = strToU8(project.files[file] || '');
  entries[GameIdFile] = strToU8(project.gameId + '\n');
  return zipSync(entries, {level: 9, mtime: new Date(project.changed)});
}

async function exportZip() {
  const project = studio.project;
  download(releaseFileName(project.title).replace(/\.html$/, '.zip'), projectZip(project),
           'application/zip');
  project.exported = Date.now();
  if (project.exported < project.changed) project.exported = project.changed;
  await saveNow();
}

// --- releasing

async function siteParts() {
  const indexHtml = await (await fetch('index.html')).text();
  const scripts = {};
  for (const name of scriptsOf(indexHtml)) scripts[name] = await (await fetch(name)).text();
  const engineWasm = new Uint8Array(await (await fetch('mwk.wasm')).arrayBuffer());
  return {indexHtml, scripts, engineWasm};
}

async function publish() {
  const project = studio.project;
  const html = releasePage(await siteParts(), {
    id: project.gameId, title: project.title, files: gameFiles(project.files),
  });
  studio.released = html;
  download(releaseFileName(project.title), html, 'text/html');
}

// --- checking

function onEdit(file, text) {
  const project = studio.project;
  project.files[file] = text;
  project.changed = Date.now();
  if (file === 'scenes.dat' && titleOf(project.files) !== project.title) {
    project.title = titleOf(project.files);
    const option = $('project').selectedOptions[0];
    if (option) option.textContent = project.title;
  }
  scheduleSave();
  if (file === 'walkthrough.txt') {
    scheduleReplay();
  } else {
    clearTimeout(studio.checkTimer);
    studio.checkTimer = setTimeout(checkNow, CheckDelay);
  }
}

function checkNow() {
  const files = {...studio.project.files};
  const started = performance.now();
  studio.checkStarted = started;
  checks.run({files: gameFiles(files), args: ['--check']}, (answer) => {
    showCheck(answer, files);
    studio.checkMilliseconds = performance.now() - started;
    ++studio.checksDone;
  });
}

function showCheck(answer, files) {
  if (answer.error) {
    $('check-summary').textContent = 'Проверка не запустилась: ' + answer.error;
    return;
  }
  const check = parseCheck(answer.output || '');
  studio.lastCheck = check;
  editors.showProblems(check.problems);
  showProblemList(check);
  if (answer.status === 0) checkedClean(files);
  // The map helps most while there are mistakes to find.
  if (answer.status !== 2) redrawMap(files);
}

function showProblemList(check) {
  studio.problemsShownAt = performance.now();
  $('check-summary').textContent = check.summary.join(' ') || 'Проверено.';
  const items = check.problems.map((problem) => {
    const item = document.createElement('li');
    const button = item.appendChild(document.createElement('button'));
    button.type = 'button';
    const mark = button.appendChild(document.createElement('span'));
    mark.className = problem.severity + '-mark';
    mark.textContent = problem.severity === 'error' ? 'ошибка' : 'предупреждение';
    button.append(' ' + problem.file + ':' + problem.line + ':' + problem.column + ' — ' +
                  problem.message);
    button.addEventListener('click', () => editors.goTo(problem.file, problem.line, problem.column));
    return item;
  });
  $('problems').replaceChildren(...items);
}

function sameGame(a, b) {
  return a && b && ['verbs.dat', 'scenes.dat', 'mwk.cfg'].every((file) => a[file] === b[file]);
}

// A clean check restarts the game on the new files and redraws the map.
function checkedClean(files) {
  studio.checkedClean = files;
  if (!sameGame(files, studio.playedFiles)) restartPlay(false);
  scheduleReplay();
}

// --- the panes

async function restartPlay(fresh) {
  const files = studio.checkedClean || studio.project.files;
  studio.playedFiles = files;
  await play.restart(gameFiles(files), fresh);
}

function redrawMap(files) {
  maps.run({files: gameFiles(files), args: ['--map']}, async (answer) => {
    if (answer.error || answer.status !== 0) {
      $('map-status').textContent = 'Карта не построилась: ' + (answer.error || answer.output);
      $('map').replaceChildren();
      studio.mapScenes = 0;
      return;
    }
    try {
      const drawing = performance.now();
      studio.mapScenes = await drawMap($('map'), answer.output, goToScene);
      studio.mapMilliseconds = performance.now() - drawing;
      $('map-status').textContent = 'Мест на карте: ' + studio.mapScenes +
        '. Нажмите на место, чтобы перейти к его записи.';
    } catch (error) {
      $('map-status').textContent = 'Карта не нарисовалась: ' + error;
    }
  });
}

function goToScene(scene) {
  const position = recordPosition(editors.text('scenes.dat'), scene);
  if (position) editors.goTo('scenes.dat', position.line, position.column);
}

// The walkthrough is replayed a moment after the last edit of any file.
function scheduleReplay() {
  clearTimeout(studio.replayTimer);
  studio.replayTimer = setTimeout(replayWalkthrough, ReplayDelay);
}

function replayWalkthrough() {
  clearTimeout(studio.replayTimer);
  return walkthrough.replay(gameFiles(studio.project.files, true),
                            studio.project.files['walkthrough.txt']);
}

function showPane(id) {
  for (const tab of document.querySelectorAll('.pane-tabs [role=tab]')) {
    const selected = tab.getAttribute('aria-controls') === id;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    $(tab.getAttribute('aria-controls')).classList.toggle('shown', selected);
  }
}

// --- start

const editors = new Editors($('editors'), document.querySelector('.file-tabs'), onEdit);
studio.editors = editors;
const play = new PlayPane($('play'), $('play-status'), longTools, () => studio.project,
                          scheduleSave);
const walkthrough = new WalkthroughPane({
  status: $('walkthrough-status'), steps: $('steps'), solve: $('solve'), solution: $('solution'),
  report: $('solution-report'), useSolution: $('use-solution'),
}, longTools, (file, line, column) => editors.goTo(file, line, column));

function on(id, event, handler) {
  $(id).addEventListener(event, (e) => Promise.resolve(handler(e)).catch((error) =>
    showError(String(error && error.message ? error.message : error))));
}

async function showStorage() {
  const granted = await askPersistence();
  $('storage').textContent = granted === true ?
    'Браузер обещал хранить проекты постоянно.' :
    granted === false ?
      'Браузер не обещал хранить проекты постоянно: при нехватке места он может их удалить.' :
      'Этот браузер не умеет обещать постоянное хранение.';
  studio.persisted = granted;
}

async function start() {
  showPane('pane-editor');
  for (const tab of document.querySelectorAll('.pane-tabs [role=tab]'))
    tab.addEventListener('click', () => showPane(tab.getAttribute('aria-controls')));
  on('project', 'change', async (e) => openProject(await loadProject(e.target.value)));
  on('new', 'click', async () => openProject(newProject(await bundledFiles('starter'))));
  on('open-files', 'change', async (e) => {
    if (e.target.files.length) await openProject(await projectOfFiles(e.target.files));
    e.target.value = '';
  });
  on('import-zip', 'change', async (e) => {
    if (e.target.files.length) await openProject(await importZip(e.target.files[0]));
    e.target.value = '';
  });
  on('export-zip', 'click', exportZip);
  on('publish', 'click', publish);
  on('delete', 'click', async () => {
    if (!confirm('Удалить проект «' + studio.project.title + '» из браузера?')) return;
    await removeProject(studio.project.id);
    const left = await listProjects();
    await openProject(left.length ? left[0] : newProject(await bundledFiles('starter')));
  });
  on('restart', 'click', () => restartPlay(false));
  on('restart-fresh', 'click', () => restartPlay(true));
  on('replay', 'click', replayWalkthrough);
  on('solve', 'click', () => walkthrough.solve(gameFiles(studio.project.files)));
  on('use-solution', 'click', () => {
    const view = editors.views['walkthrough.txt'];
    view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: walkthrough.solution}});
    editors.show('walkthrough.txt');
  });
  document.addEventListener('keydown', () => (studio.lastKeyAt = performance.now()), true);
  window.addEventListener('pagehide', () => studio.saveTimer && saveNow());
  document.addEventListener('visibilitychange', () => studio.saveTimer && saveNow());

  showStorage();
  walkthrough.showSolverAvailability();
  const asked = new URLSearchParams(location.search).get('game');
  const projects = await listProjects();
  let project;
  if (asked && /^[a-z0-9_-]+$/.test(asked)) project = await projectOfBundled(asked);
  else if (projects.length) project = projects.sort((a, b) => b.changed - a.changed)[0];
  else project = newProject(await bundledFiles('starter'));
  await openProject(project);
  studio.ready = true;
}

studio.newIdentifier = newIdentifier;
start().catch((error) => showError('Студия не запустилась: ' + error));
