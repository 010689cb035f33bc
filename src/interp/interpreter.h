// The command interpreter: built-in commands first, then the action engine.
#pragma once

#include "interp/game_output.h"

// Carries out one command line; returns 0 when the game must end, 1 otherwise.
int interpretCommand(InputWords& input);

// The game's title and subtitle, then the current scene as looking around
// describes it.
void showOpening();

// One cycle of play: reads a command line through the front end, carries it
// out and lets the front end catch up. False when the game must end.
bool playCommand();
