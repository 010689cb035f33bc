// The command line: keys of a Latin keyboard typed as Cyrillic letters and
// split into words while they are typed.
#pragma once

#include "interp/game_output.h"
#include "ui/russian_layout.h"
#include "ui/terminal.h"

// Reads one command line on `row` of `window` until it is complete; returns 1.
int readInputLine(InputWords& input, int row, WindowName window);
