// The Walkthrough pane: the project's walkthrough replayed by the program's
// --replay, each command shown passed, failed (with the reply) or not
// reached; and the solver, where the program has one.
import {ToolWorker} from './tools.js';

const WalkthroughPath = '/game/walkthrough.txt';
const SolutionPath = '/tool/solution.txt';
// What the solver's exit status says.
const SolverVerdicts = {
  0: 'Полный счет достижим: прохождение найдено.',
  1: 'Полный счет недостижим: смотрите отчет.',
  2: 'Игру не удалось прочитать: смотрите ошибки.',
  3: 'Не доказано: решатель исчерпал свой запас состояний.',
};

// The walkthrough's input lines ("> ", "! ") with their line numbers, each
// with the lines up to the next input (what its reply must show).
export function stepsOf(text) {
  const steps = [];
  text.split('\n').forEach((line, index) => {
    if (/^[>!] /.test(line)) steps.push({text: line, first: index + 1, last: index + 1});
    else if (steps.length) steps[steps.length - 1].last = index + 1;
  });
  return steps;
}

// The replay's verdict: {passed: true, summary} or {failedLine, message,
// reply}; null when the replay's output is neither.
export function parseReplay(output) {
  const lines = output.split('\n');
  const pass = lines.find((line) => line.startsWith('PASS:'));
  if (pass) return {passed: true, summary: pass};
  const failure = /^[^:\n]*walkthrough\.txt:(\d+): (.*)$/m.exec(output);
  if (!failure) return null;
  const after = output.slice(output.indexOf(failure[0]) + failure[0].length + 1);
  return {passed: false, failedLine: Number(failure[1]), message: failure[2], reply: after.trim()};
}

export class WalkthroughPane {
  constructor(elements, tools, goTo) {
    this.elements = elements;
    this.tools = tools;
    this.goTo = goTo;
    this.solverKnown = null;
    this.runs = 0;
  }

  say(text) {
    this.elements.status.textContent = text;
  }

  // Replays the walkthrough on the files and lists its steps.
  async replay(files, walkthrough) {
    const steps = stepsOf(walkthrough);
    if (!steps.length) {
      this.say('В прохождении нет ни одной команды («> команда»).');
      this.elements.steps.replaceChildren();
      return null;
    }
    this.say('Проверяю…');
    const run = ++this.runs;
    const answer = await this.tools.run({files, args: ['--replay', WalkthroughPath]});
    if (run !== this.runs) return null;  // a later replay is under way
    const verdict = answer.error ? null : parseReplay(answer.output || '');
    if (!verdict) {
      this.say('Прохождение не удалось проверить: ' + (answer.error || answer.output || ''));
      this.showSteps(steps, null);
      return null;
    }
    this.say(verdict.passed ? 'Пройдено: ' + verdict.summary.replace('PASS: ', '') :
      'Ошибка в строке ' + verdict.failedLine + ': ' + verdict.message);
    this.showSteps(steps, verdict);
    return verdict;
  }

  showSteps(steps, verdict) {
    const items = steps.map((step) => {
      const item = document.createElement('li');
      const mark = item.appendChild(document.createElement('span'));
      mark.className = 'mark';
      let state = 'не проверено';
      if (verdict && verdict.passed) state = 'пройдено';
      else if (verdict && verdict.failedLine > step.last) state = 'пройдено';
      else if (verdict && verdict.failedLine >= step.first) state = 'ошибка';
      else if (verdict) state = 'не дошли';
      mark.textContent = state;
      item.className = state === 'пройдено' ? 'passed' : state === 'ошибка' ? 'failed' : '';
      const link = item.appendChild(document.createElement('button'));
      link.type = 'button';
      const line = state === 'ошибка' ? verdict.failedLine : step.first;
      link.textContent = 'строка ' + line + ': ' + step.text;
      link.addEventListener('click', () => this.goTo('walkthrough.txt', line, 1));
      if (state === 'ошибка') {
        const reason = item.appendChild(document.createElement('pre'));
        reason.textContent = verdict.message + '\n' + verdict.reply;
      }
      return item;
    });
    this.elements.steps.replaceChildren(...items);
  }

  // True when the program has the solver (its usage names --solve).
  async solverAvailable() {
    if (this.solverKnown === null) {
      const answer = await this.tools.run({files: {}, args: ['--help']});
      this.solverKnown = !answer.error && /--solve/.test(answer.output || '');
    }
    return this.solverKnown;
  }

  async showSolverAvailability() {
    const available = await this.solverAvailable();
    this.elements.solve.disabled = !available;
    this.elements.solve.title = available ? '' : 'Решатель ещё не встроен в эту сборку';
    if (!available) this.elements.solve.textContent = 'Решить (недоступно)';
  }

  // The solver's report, line by line; a line that names a place in a file
  // leads there.
  showReport(output) {
    const lines = output.split('\n').map((text) => {
      const line = document.createElement('div');
      const place = /^(?:.*\/)?([\w.]+):(\d+):(\d+): /.exec(text);
      if (!place) {
        line.textContent = text;
        return line;
      }
      const link = line.appendChild(document.createElement('button'));
      link.type = 'button';
      link.textContent = text;
      link.addEventListener('click', () => this.goTo(place[1], Number(place[2]), Number(place[3])));
      return line;
    });
    this.elements.report.replaceChildren(...lines);
  }

  // Runs the solver in a worker of its own, which «Остановить» ends; its
  // report is shown, its walkthrough offered.
  async solve(files) {
    if (this.solving) {
      this.solving.restart();
      return null;
    }
    if (!(await this.solverAvailable())) {
      this.say('Решатель в этой сборке недоступен.');
      return null;
    }
    const button = this.elements.solve;
    this.solving = new ToolWorker(this.tools.script);
    button.textContent = 'Остановить';
    this.say('Решаю…');
    const answer = await this.solving.run({files, wanted: [SolutionPath],
                                           args: ['--solve', '--walkthrough', SolutionPath]});
    this.solving.worker.terminate();
    this.solving = null;
    button.textContent = 'Решить';
    if (answer.error) {
      this.say('Решатель остановлен.');
      return null;
    }
    this.elements.solution.hidden = false;
    this.showReport(answer.output || '');
    this.solution = answer.written[SolutionPath];
    this.elements.useSolution.disabled = !this.solution;
    this.say(SolverVerdicts[answer.status] || 'Решатель закончил с кодом ' + answer.status + '.');
    return answer;
  }
}
