// The four directions a scene's exits lead, in the order of their exit
// numbers (0 east, 1 west, 2 north, 3 south), with every word the game and
// its tools say for them.
#pragma once

#include <cstdint>

#include "world/cp866.h"
#include "world/world.h"

constexpr int DirectionCount = 4;

struct DirectionWords {
    const char* name;      // CP866: what «идти на …» takes, "восток"
    const char* towards;   // CP866: the exits line's word, "востоку"
    const char* nameUtf8;  // the map's label, "восток"
    const char* english;   // the checker's reports, "east"
};

inline constexpr DirectionWords Directions[DirectionCount] = {
    {"восток"_cp, "востоку"_cp, "восток", "east"},
    {"запад"_cp, "западу"_cp, "запад", "west"},
    {"север"_cp, "северу"_cp, "север", "north"},
    {"юг"_cp, "югу"_cp, "юг", "south"},
};

// The exit field of the scene for direction 0 to 3; null for any other number.
int32_t* exitField(Scene& scene, int direction);

// Where the scene's exit in direction 0 to 3 leads; -1 (no exit) for any
// other number.
int32_t exitOf(const Scene& scene, int direction);
