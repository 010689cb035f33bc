// The checker's lines as diagnostics: "PATH:LINE:COLUMN: error: message",
// "PATH:LINE:COLUMN: warning: message", or without a position
// "PATH: error: message".

const Positioned = /^(.+?):(\d+):(\d+): (error|warning): (.*)$/;
const FileWide = /^([^:]+): (error|warning): (.*)$/;

function fileName(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// {problems: [{file, line, column, severity, message}], summary: [lines]}.
export function parseCheck(output) {
  const problems = [];
  const summary = [];
  for (const text of output.split('\n')) {
    let match = Positioned.exec(text);
    if (match) {
      problems.push({file: fileName(match[1]), line: Number(match[2]), column: Number(match[3]),
                     severity: match[4], message: match[5]});
      continue;
    }
    match = FileWide.exec(text);
    if (match) {
      problems.push({file: fileName(match[1]), line: 1, column: 1, severity: match[2],
                     message: match[3]});
      continue;
    }
    if (text.trim()) summary.push(text);
  }
  return {problems, summary};
}

// The document offset of a line and column (both from 1), kept inside it.
export function offsetOf(doc, line, column) {
  const lineInfo = doc.line(Math.min(Math.max(line, 1), doc.lines));
  return lineInfo.from + Math.min(Math.max(column - 1, 0), lineInfo.length);
}

// The problems of one file as the editor's diagnostics: each marks its word.
export function diagnosticsFor(problems, file, doc) {
  return problems.filter((p) => p.file === file).map((p) => {
    const from = offsetOf(doc, p.line, p.column);
    const lineEnd = doc.lineAt(from).to;
    const word = /^\S*/.exec(doc.sliceString(from, lineEnd))[0].length;
    return {from, to: Math.min(lineEnd, from + Math.max(word, 1)), severity: p.severity,
            message: p.message};
  });
}
