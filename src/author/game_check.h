// The author's checker: reads a game's files from the working directory as the
// interpreter does and reports, one line each, what reading stops at or
// skips, references that point nowhere, what is cut or dropped for capacity,
// characters CP866 lacks, and what players will trip on.
//
// Lines have the form editors jump to, "PATH:LINE:COLUMN: error: ..." or
// "...: warning: ...", then a summary line; everything is written in UTF-8,
// control bytes as their glyphs.
#pragma once

#include <cstdint>
#include <cstdio>

struct GamePlaces;

enum CheckResult : int {
    CheckClean = 0,       // no error (warnings allowed)
    CheckErrors = 1,      // at least one error
    CheckUnreadable = 2,  // scenes.dat cannot be read
};

enum LoadResult : int {
    LoadedWhole,    // every file was read to its end as it should be
    LoadedInPart,   // reading stopped or went astray somewhere
    LoadedNothing,  // scenes.dat cannot be read or holds no scene
};

// Loads the game in the working directory into the global tables as start-up
// does, for the author's other tools: writes to `errors`, as the checker
// does, only the places where reading stops or goes astray. With `places`,
// points it at where each record and field was read, kept until the next load.
LoadResult loadForTool(const char* displayDir, std::FILE* errors,
                       const GamePlaces** places = nullptr);

// The total score of the game in the tables, as the checker counts it: every
// scoring action's points, an action that one scored before sets to done
// being its alternative, whose points are not counted again.
int64_t totalScore();

// Checks the game in the working directory; `displayDir` is the folder as the
// user named it, put before each file name ("" for none). Loads the game into
// the global tables as start-up does.
CheckResult checkGame(const char* displayDir, std::FILE* out);
