// A world at every capacity of the world model, for load tests and benchmarks:
// 29 verbs of 10 slot words, 50 scenes of 99 objects and 99 actions (each list
// with its closing entry), every text at its longest and every list at its
// fullest.
#pragma once

#include <string>

struct WorldFiles {
    std::string verbs;   // verbs.dat, CP866 bytes
    std::string scenes;  // scenes.dat, CP866 bytes
};

// The same bytes on every call.
WorldFiles maximalWorld();

// A world as full, whose every reference holds, so that the checker finds
// next to nothing in it: its time is the time of reading.
WorldFiles cleanMaximalWorld();
// A room of `count` balls, each taken by an action of its own for a point,
// in any order: 2 to the power `count` states for the solver. UTF-8 texts.
WorldFiles looseBalls(int count);

// Writes the world's verbs.dat and scenes.dat into a new temporary folder and
// returns its path; "" when the folder cannot be made. The caller removes it.
std::string writeWorldFolder(const WorldFiles& world);
