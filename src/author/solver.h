// The solver: plays every command that can make a difference from every state
// the game can reach, breadth first, with the interpreter itself, and reports
// whether the full score can be reached, the shortest play that reaches it,
// where a player can get stuck, and what no play ever reaches.
#pragma once

#include <cstdio>

// The states kept at most unless the command line says otherwise; a million
// states take some 100 to 200 MB.
constexpr long DefaultMaxStates = 1000000;
constexpr long MostMaxStates = 50000000;

struct SolveOptions {
    long maxStates;           // the search stops, unproven, past this many states
    const char* walkthrough;  // where the shortest winning play is written; null for nowhere
    const char* displayDir;   // the game folder as the user named it ("" for none)
};

enum SolveResult : int {
    FullScoreReachable = 0,
    FullScoreUnreachable = 1,  // the full score is below the total score
    GameUnreadable = 2,        // scenes.dat cannot be read, or the walkthrough written
    NotProven = 3,             // the budget ran out first
};

// What the last solve took.
struct SolveFigures {
    long states;    // kept
    long commands;  // tried
    double cpuSeconds;
    long memoryBytes;  // of the states and the moves between them
};

// Solves the game in the working directory, loading it into the global
// tables, and writes the report to `out` in UTF-8.
SolveResult solveGame(const SolveOptions& options, std::FILE* out);

// The figures of the last solve.
SolveFigures lastSolveFigures();
