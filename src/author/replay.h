// Walkthroughs: a game played from a file of commands, each reply checked
// against the texts it must show and must not show.
//
//   > command   one input line, typed as a player would
//   ! keys      one input line read by a question or by the wait after the farewell
//   = status    the game ends with this exit status
//   ~ text      the reply before it must not show the text
//   # comment   and blank lines: nothing
//   any other line: a text the reply before it must show; lines before the
//   first command are looked for in the opening.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct WalkthroughLine {
    enum Kind { Command, Keys, Status, Shows, Lacks } kind;
    int number;        // in the file, from 1
    int reply;         // the reply it is about: 0 the opening, n the n-th input line's
    std::string text;  // the input line, the status, or the text looked for
};

struct Walkthrough {
    std::string path;  // as the command line gave it, for the reports
    std::vector<WalkthroughLine> lines;
};

// Reads the walkthrough at `path`; false, with one line on `errors`, when it
// cannot be read, is too long, holds a status that is no number, or a line to
// type after its status.
bool readWalkthrough(const char* path, Walkthrough& walkthrough, std::FILE* errors = stderr);

// Plays the game in line mode, reading from `in`, writing to `out` with its
// reads marked; returns the exit status.
using LinePlayer = int (*)(std::FILE* in, std::FILE* out);

// Plays the walkthrough's input lines through `play`, in this process, and
// checks every expectation in file order. Writes "PASS: N commands, score S",
// or the first failure with the reply it was about, to `report` in UTF-8.
// Returns 0 on a pass, 1 on a failure, 2 when the game could not be run.
int replayWalkthrough(const Walkthrough& walkthrough, LinePlayer play, std::FILE* report);
