// A front end that shows nothing and is never asked anything it cannot
// answer: the tools that play a game by themselves (the solver) hand it each
// command line, and every question gets "no".
#pragma once

#include <string>
#include <vector>

#include "interp/game_output.h"

// Makes the silent front end the game's output record.
void useSilentFrontEnd();

// The line the next read of a command receives.
void setNextCommand(const InputWords& input);

// While `lines` is set, what the game says is kept there, CP866, one entry a
// line as the line mode would show it (markup taken out, an echo taken back
// when the game takes it back); null stops it.
void recordLines(std::vector<std::string>* lines);
