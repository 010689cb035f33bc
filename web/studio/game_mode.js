// Highlighting for the game's files: records start at "&", numbers, texts
// run up to their "/", "*" switches a highlight, "@" starts a variant, "#"
// stands for an object in a verb's words; what comes before the first "&" is
// a comment. The settings file has its labels and values; the walkthrough its
// line kinds.
import {HighlightStyle, StreamLanguage, syntaxHighlighting} from '@codemirror/language';
import {tags} from '@lezer/highlight';

const Number = /^-?\d+(?=\s|$|\/)/;

const gameFile = {
  name: 'mwk-game',
  startState: () => ({inRecords: false, highlighted: false}),
  copyState: (state) => ({...state}),
  token(stream, state) {
    if (!state.inRecords) {
      if (stream.skipTo('&')) {
        state.inRecords = true;
      } else stream.skipToEnd();
      return 'comment';
    }
    if (stream.eatSpace()) return null;
    const c = stream.peek();
    if (c === '&') {
      stream.next();
      state.highlighted = false;
      return 'keyword';
    }
    if (c === '/') {
      stream.next();
      state.highlighted = false;
      return 'punctuation';
    }
    if (c === '*') {
      stream.next();
      state.highlighted = !state.highlighted;
      return 'meta';
    }
    if (c === '@') {
      stream.next();
      state.highlighted = false;
      return 'meta';
    }
    if (c === '#') {
      stream.next();
      return 'operator';
    }
    if (stream.match(Number)) return 'number';
    stream.eatWhile(/[^\s&/*@#]/);
    return state.highlighted ? 'strong' : 'string';
  },
};

const ConfigLabels = /^(Цвета|Перенос|Ответ|Режим)(?=\s|$)/;
const ConfigValues = /^(On|Off|Casual)(?=\s|$)/;

const configFile = {
  name: 'mwk-config',
  token(stream) {
    if (stream.eatSpace()) return null;
    if (stream.match(ConfigLabels)) return 'keyword';
    if (stream.match(ConfigValues)) return 'atom';
    if (stream.match(Number)) return 'number';
    if (stream.eat('/')) return 'punctuation';
    stream.eatWhile(/[^\s/]/);
    return 'string';
  },
};

const walkthroughFile = {
  name: 'mwk-walkthrough',
  token(stream) {
    if (stream.sol()) {
      const c = stream.peek();
      if (c === '#') return stream.skipToEnd(), 'comment';
      if (stream.match(/^[>!=] /)) return stream.skipToEnd(), 'keyword';
      if (stream.match(/^~ /)) return stream.skipToEnd(), 'deleted';
    }
    stream.skipToEnd();
    return 'string';
  },
};

const style = HighlightStyle.define([
  {tag: tags.comment, color: '#8a8f98', fontStyle: 'italic'},
  {tag: tags.keyword, color: '#f0a030', fontWeight: 'bold'},
  {tag: tags.number, color: '#7fc8f8'},
  {tag: tags.string, color: '#e6e6e6'},
  {tag: tags.strong, color: '#ffe27a', fontWeight: 'bold'},
  {tag: tags.meta, color: '#ff9ad5'},
  {tag: tags.operator, color: '#ff9ad5'},
  {tag: tags.punctuation, color: '#9fe0a0', fontWeight: 'bold'},
  {tag: tags.atom, color: '#9fe0a0'},
  {tag: tags.deleted, color: '#ff9a8a'},
]);

const languages = {
  'verbs.dat': StreamLanguage.define(gameFile),
  'scenes.dat': StreamLanguage.define(gameFile),
  'mwk.cfg': StreamLanguage.define(configFile),
  'walkthrough.txt': StreamLanguage.define(walkthroughFile),
};

// The highlighting for one of the project's files.
export function highlightingFor(file) {
  return [languages[file], syntaxHighlighting(style)];
}
