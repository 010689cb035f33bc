// The command line: keys of a Latin keyboard typed as Cyrillic letters and
// split into words while they are typed.
#pragma once

#include "interp/game_output.h"
#include "ui/terminal.h"

// The CP866 letter on the same key of the Russian layout, the digit itself, or
// 0 for every other key.
int mapKey(int key);

// Reads one command line on `row` of `window` until it is complete; returns 1.
int readInputLine(InputWords& input, int row, WindowName window);
