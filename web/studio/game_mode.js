// Highlighting for the game's files: records start at "&", numbers, texts
// run up to their "/", "*" switches a highlight, "@" starts a variant, "#"
// stands for an object in a verb's words; what comes before the first "&" is
// a comment. The settings file has its labels and values; the walkthrough its
// line kinds.
import {HighlightStyle, StreamLanguage, syntaxHighlighting} from '@codemirror/language';
import {tags} from '@lezer/highlight';

const NumberToken = /^-?\d+(?=\s|$|\/)/;

// The game format's one-character signs: their style, and the highlight after
// them (a record, a text's end and a variant switch it off).
const off = () => false;
const Signs = {
  '&': {style: 'keyword', highlight: off},
  '/': {style: 'punctuation', highlight: off},
  '@': {style: 'meta', highlight: off},
  '*': {style: 'meta', highlight: (on) => !on},
  '#': {style: 'operator', highlight: (on) => on},
};

const gameFile = {
  name: 'mwk-game',
  startState: () => ({inRecords: false, highlighted: false}),
  copyState: (state) => ({...state}),
  token(stream, state) {
    if (!state.inRecords && stream.peek() !== '&') {
      if (!stream.skipTo('&')) stream.skipToEnd();
      return 'comment';
    }
    state.inRecords = true;
    if (stream.eatSpace()) return null;
    const sign = Signs[stream.peek()];
    if (sign) {
      stream.next();
      state.highlighted = sign.highlight(state.highlighted);
      return sign.style;
    }
    if (stream.match(NumberToken)) return 'number';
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
    if (stream.match(NumberToken)) return 'number';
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
