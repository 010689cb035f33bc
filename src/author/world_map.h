// The world as a Graphviz graph, for authors: one node per scene, one edge per
// exit labelled with its direction; exits that actions open or close dashed
// and labelled with the action's verb and object; scenes that no exit or
// action ever leads to from the start marked, and exits to scenes that do not
// exist drawn to a marked node of their own.
#pragma once

#include <cstdio>

enum MapResult : int {
    MapWritten = 0,
    MapIncomplete = 1,  // reading stopped or went astray: no map is written
    MapUnreadable = 2,  // scenes.dat cannot be read, or holds no scene
};

// Loads the game in the working directory into the global tables as start-up
// does and writes its map to `out` in the dot language, in UTF-8. Where
// reading stops or goes astray is written to `errors` as the checker says it,
// paths starting with `displayDir`.
MapResult printMap(std::FILE* out, std::FILE* errors = stderr, const char* displayDir = "");
