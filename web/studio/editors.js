// One editor per file of the project, each with its own history; the shown
// one is chosen by the file tabs. Problems appear in the gutters.
import {defaultKeymap, history, historyKeymap, indentWithTab} from '@codemirror/commands';
import {EditorState} from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, keymap, lineNumbers,
} from '@codemirror/view';
import {lintGutter, setDiagnostics} from '@codemirror/lint';
import {highlightSelectionMatches, searchKeymap} from '@codemirror/search';

import {highlightingFor} from './game_mode.js';
import {ProjectFiles} from './projects.js';
import {diagnosticsFor, offsetOf} from './problems.js';

const theme = EditorView.theme({
  '&': {color: '#e6e6e6', fontSize: '14px'},
  '.cm-content': {fontFamily: '"DejaVu Sans Mono", "Liberation Mono", monospace',
                  caretColor: '#ffd166'},
  '.cm-cursor': {borderLeftColor: '#ffd166'},
  '.cm-activeLine': {backgroundColor: '#1f242b'},
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground': {backgroundColor: '#3a4a66'},
}, {dark: true});

export class Editors {
  // `onChange(file, text)` is told of every edit.
  constructor(container, tabs, onChange) {
    this.container = container;
    this.tabs = tabs;
    this.views = {};
    this.extensionSets = {};
    this.holders = {};
    this.tabButtons = {};
    this.shown = null;
    this.quiet = false;
    for (const file of ProjectFiles) this.make(file, onChange);
    this.show('scenes.dat');
  }

  make(file, onChange) {
    const listener = EditorView.updateListener.of((update) => {
      if (update.docChanged && !this.quiet) onChange(file, update.state.doc.toString());
    });
    this.extensionSets[file] = this.extensions(file, listener);
    const holder = this.container.appendChild(document.createElement('div'));
    holder.className = 'editor';
    holder.hidden = true;
    const view = new EditorView({
      parent: holder,
      state: EditorState.create({doc: '', extensions: this.extensionSets[file]}),
    });
    this.holders[file] = holder;
    this.views[file] = view;
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'tab');
    button.id = 'file-' + file.replace('.', '-');
    button.append(file);
    const count = button.appendChild(document.createElement('span'));
    count.className = 'count';
    button.addEventListener('click', () => this.show(file));
    this.tabs.append(button);
    this.tabButtons[file] = button;
  }

  extensions(file, listener) {
    return [
      lineNumbers(), highlightActiveLineGutter(), history(), drawSelection(),
      highlightActiveLine(), highlightSelectionMatches(), lintGutter(),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, indentWithTab]),
      highlightingFor(file), theme, EditorView.lineWrapping, listener,
      EditorView.contentAttributes.of({'aria-label': file, 'lang': 'ru', 'tabindex': '0'}),
    ];
  }

  show(file) {
    this.shown = file;
    for (const [name, view] of Object.entries(this.views)) {
      this.holders[name].hidden = name !== file;
      this.tabButtons[name].setAttribute('aria-selected', String(name === file));
    }
    this.views[file].requestMeasure();
  }

  // Replaces every file's text, as a new history, without telling onChange.
  load(files) {
    this.quiet = true;
    for (const file of ProjectFiles) {
      const state = EditorState.create({doc: files[file] || '', extensions: this.extensionSets[file]});
      this.views[file].setState(state);
    }
    this.quiet = false;
  }

  text(file) {
    return this.views[file].state.doc.toString();
  }

  // Shows each file's problems in its gutter and counts them on its tab.
  showProblems(problems) {
    for (const file of ProjectFiles) {
      const view = this.views[file];
      const diagnostics = diagnosticsFor(problems, file, view.state.doc);
      view.dispatch(setDiagnostics(view.state, diagnostics));
      const count = this.tabButtons[file].querySelector('.count');
      count.textContent = diagnostics.length ? String(diagnostics.length) : '';
    }
  }

  // Shows the file with the cursor at the line and column (both from 1).
  goTo(file, line, column) {
    this.show(file);
    const view = this.views[file];
    const at = offsetOf(view.state.doc, line, column);
    view.dispatch({selection: {anchor: at}, scrollIntoView: true});
    view.focus();
  }
}
