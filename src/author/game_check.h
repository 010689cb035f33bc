// The author's checker: reads a game's files from the working directory as the
// interpreter does and reports, one line each, what reading stops at or
// skips, references that point nowhere, what is cut or dropped for capacity,
// characters CP866 lacks, and what players will trip on.
//
// Lines have the form editors jump to, "PATH:LINE:COLUMN: error: ..." or
// "...: warning: ...", then a summary line; everything is written in UTF-8,
// control bytes as their glyphs.
#pragma once

#include <cstdio>

enum CheckResult : int {
    CheckClean = 0,       // no error (warnings allowed)
    CheckErrors = 1,      // at least one error
    CheckUnreadable = 2,  // scenes.dat cannot be read
};

// Checks the game in the working directory; `displayDir` is the folder as the
// user named it, put before each file name ("" for none). Loads the game into
// the global tables as start-up does.
CheckResult checkGame(const char* displayDir, std::FILE* out);
