// The studio's readers of the program's output and the released page's
// embedding, on small fixtures (node --test).
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {refused, splitReplies} from './play.js';
import {parseCheck} from './problems.js';
import {embeddableJson, releasePage, scriptsOf} from './release.js';
import {parseReplay, stepsOf} from './walkthrough.js';

test('checker lines become problems at their file, line and column', () => {
  const output = [
    '/game/scenes.dat:56:6: error: the exit north leads to scene 77, which is no place',
    'verbs.dat:3:1: warning: a: colon: in the message',
    'mwk.cfg: warning: there is no mwk.cfg',
    '11 scenes, 13 verbs: 1 errors, 2 warnings',
    '',
  ].join('\n');
  assert.deepEqual(parseCheck(output), {
    problems: [
      {file: 'scenes.dat', line: 56, column: 6, severity: 'error',
       message: 'the exit north leads to scene 77, which is no place'},
      {file: 'verbs.dat', line: 3, column: 1, severity: 'warning',
       message: 'a: colon: in the message'},
      {file: 'mwk.cfg', line: 1, column: 1, severity: 'warning', message: 'there is no mwk.cfg'},
    ],
    summary: ['11 scenes, 13 verbs: 1 errors, 2 warnings'],
  });
});

test('a replay passes, fails at a line with its reply, or says neither', () => {
  const cases = [
    ['PASS: 40 commands, score 100\n', {passed: true, summary: 'PASS: 40 commands, score 100'}],
    ['/game/walkthrough.txt:17: expected "Сменщику"\nНе понимаю.\n',
     {passed: false, failedLine: 17, message: 'expected "Сменщику"', reply: 'Не понимаю.'}],
    ['mwk: the game cannot be run\n', null],
  ];
  for (const [output, verdict] of cases) assert.deepEqual(parseReplay(output), verdict, output);
});

test('a walkthrough\'s steps run from each input line to the next', () => {
  const text = 'Заголовок\n> взять нож\nВы взяли нож.\n# заметка\n! y\n= 0\n';
  assert.deepEqual(stepsOf(text), [
    {text: '> взять нож', first: 2, last: 4},
    {text: '! y', first: 5, last: 7},
  ]);
});

test('marked replies split at each read, and refusals are told by their kinds', () => {
  const played = 'Начало\n\u001e0\nНе понимаю.\n\u001e0\nВы взяли нож.\nсчет +5\n\u001e5\n';
  const replies = splitReplies(played);
  assert.deepEqual(replies.slice(0, 3), ['Начало\n', 'Не понимаю.\n', 'Вы взяли нож.\nсчет +5\n']);
  // a SceneText, d Echo, e Cannot, f ActionText, g Score, h Message, i Reply, m Move
  const table = [
    ['', true], ['i', true], ['ei', true], ['h', true], ['d-i', true],
    ['dfg', false], ['ma', false], ['j', false], ['a', false],
  ];
  for (const [kinds, expected] of table) assert.equal(refused(kinds), expected, kinds);
});

test('no text of the game can end the released page\'s script', () => {
  const hostile = '</script><img src=x onerror=alert(1)><!-- \u2028 &amp;';
  const json = embeddableJson({title: hostile});
  assert.doesNotMatch(json, /[<>&\u2028]/);
  assert.deepEqual(JSON.parse(json), {title: hostile});
  const indexHtml = '<title>x</title><script src="page.js"></script><script src="mwk.js"></script>';
  assert.deepEqual(scriptsOf(indexHtml), ['page.js', 'mwk.js']);
  const html = releasePage({indexHtml, scripts: {'page.js': 'var a = "$&";', 'mwk.js': 'var b;'},
                            engineWasm: new Uint8Array(100)},
                           {id: '0123456789abcdef', title: hostile,
                            files: {'scenes.dat': new TextEncoder().encode(hostile)}});
  // The game, the engine's WebAssembly, page.js, the engine's script and its loader.
  assert.equal((html.match(/<\/script>/g) || []).length, 5);
  assert.ok(html.includes('<title>&lt;/script&gt;&lt;img'));
  assert.ok(html.includes('var a = "$&";'));
  assert.throws(() => releasePage({indexHtml, scripts: {'page.js': '"</script>"', 'mwk.js': ''},
                                   engineWasm: new Uint8Array(1)}, {id: 'a', title: '', files: {}}));
});
