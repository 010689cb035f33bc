// The world as a Graphviz graph, for authors: one node per scene, one edge per
// exit labelled with its direction; exits that actions open or close dashed
// and labelled with the action's verb and object; scenes that no exit or
// action ever leads to from the start marked.
#pragma once

#include <cstdio>

enum MapResult : int {
    MapWritten = 0,
    MapUnreadable = 2,  // scenes.dat cannot be read
};

// Loads the game in the working directory into the global tables as start-up
// does and writes its map to `out` in the dot language, in UTF-8.
MapResult printMap(std::FILE* out);
