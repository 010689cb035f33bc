// The command interpreter: built-in commands first, then the action engine.
#pragma once

#include "interp/game_output.h"

// True when the line is one of the interpreter's own commands of a single
// word (leave, look, restart, save, load, help, inventory), which no action
// of the game ever answers.
bool isSingleWordCommand(const InputWords& input);

// Carries out one command line; returns 0 when the game must end, 1 otherwise.
int interpretCommand(InputWords& input);

// The game's title and subtitle, then the current scene as looking around
// describes it.
void showOpening();

// How a cycle of play ended.
enum class Cycle {
    GoOn,        // the game waits for the next command
    GameLeft,    // the player left: confirmed leaving, or declined a new game after its end
    PlayerGone,  // no command came (see GameOutput::readCommand); nothing was carried out
};

// One cycle of play: reads a command line through the front end and carries
// it out.
Cycle playCommand();
