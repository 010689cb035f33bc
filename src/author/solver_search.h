// The solver's search and what it found, shared by the search and the report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "author/check_places.h"
#include "author/play_state.h"
#include "author/state_store.h"
#include "interp/game_output.h"
#include "world/world.h"

// A command the solver types: the action it asks for (scene * MaxActions +
// position) or a move (MoveBase + direction: east, west, north, south).
using CommandRef = uint16_t;
constexpr CommandRef MoveBase = MaxScenes * MaxActions;
constexpr uint32_t NoState = UINT32_MAX;

struct Command {
    CommandRef ref;
    std::string typed;  // as a player types it, CP866
    InputWords words;   // as the line mode splits it
};

struct Search {
    PlayModel model;
    StateStore store;
    std::vector<uint32_t> parent;     // the state each was first reached from
    std::vector<CommandRef> via;      // by which command
    std::vector<int32_t> points;      // the points of the distinct actions scored on the way
    std::vector<uint32_t> edgeStart;  // each explored state's commands that changed something
    std::vector<uint32_t> edgeTo;
    std::vector<CommandRef> edgeVia;
    bool ran[MaxScenes][MaxActions];          // the action ran in some play
    bool reached[MaxScenes];                  // the scene was the current one in some state
    bool scoredAgain[MaxScenes][MaxActions];  // it scored once more after an effect re-armed it
    long commands;                            // commands tried
    bool budgetRanOut;
    double cpuStart;    // when the solve began, in seconds of CPU
    double cpuSeconds;  // what the search and its analysis took
};

// The process's CPU time so far, in seconds.
inline double cpuNow() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// What the finished search shows.
struct Findings {
    int64_t fullScore;
    int64_t totalScore;           // as the checker counts it
    uint32_t winning;             // the state the walkthrough leads to
    std::vector<uint8_t> canWin;  // the full score can still be reached from the state
    uint32_t deadEnds;            // states from which it cannot
};

// The commands that can make a difference in the state now in the tables.
void listCommands(std::vector<Command>& commands);

// The command `ref` as typed in the state now in the tables; false when the
// action cannot be asked for.
bool commandText(CommandRef ref, std::string& text);

// Puts state `state` of the search back into the tables.
void restoreState(Search& search, uint32_t state, PlayProgress& progress);

// Runs one command from the state in the tables; false when the game ended.
// `ran` is the action that ran (null for none), `earned` whether it scored.
bool runCommand(const InputWords& words, const Action*& ran, bool& earned);

// The scene and position of an action of the tables.
void locateAction(const Action* action, int& scene, int& position);

// The commands that lead from the opening to `state`, oldest first.
std::vector<CommandRef> pathTo(const Search& search, uint32_t state,
                               std::vector<uint32_t>* states = nullptr);

// The CP866 text in UTF-8, control bytes as their glyphs.
std::string utf8Of(const char* cp866);

// The bytes the search has taken from the heap for its states and moves.
size_t searchMemory(const Search& search);

// Where the report's lines point: the game folder as the user named it, and
// where each record of scenes.dat was read.
struct ReportPlaces {
    const char* displayDir;
    const GamePlaces* places;
};

// Writes the report and, when asked, the walkthrough; returns the status.
int reportSolution(Search& search, const Findings& findings, const ReportPlaces& at,
                   const char* walkthroughPath, std::FILE* out);
