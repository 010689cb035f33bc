// The small games the end-to-end tests play, as UTF-8 file texts, kept in
// one place so that the checker's tests can hold every one of them to
// checking without an error.
#pragma once

#include <string>

// The saved-game keyboard tests: a room with a stone, a garden east of it.
extern const char* const KeyboardGameVerbs;
extern const char* const KeyboardGameScenes;

// Played to its end: a cell with a key, and a door that ends the game.
extern const char* const EscapeGameVerbs;
extern const char* const EscapeGameScenes;

// The screen tests: a corridor with a long description, a study beside it.
extern const char* const CorridorGameVerbs;
extern const char* const CorridorGameScenes;

// The replay tests: a room with a stone to take and throw, which ends the game.
extern const std::string StoneGameVerbs;
extern const std::string StoneGameScenes;
extern const std::string StoneGameConfig;
