// The curses front end: the game area's windows, and the output record's
// operations drawn on them; how each line is laid out is ui/output's table.
#pragma once

#include "ui/output.h"

// Defines colour pairs 1 to 3 from the settings: the file's colours for the
// pairs it gives, white, red and green on blue for the others.
void defineGamePairs();

// Creates the windows of the game area, centred on the terminal, in the
// layout of the mode (casual: output, command line and menu; otherwise one
// window); false when they do not fit.
bool openGameWindows();

// Fills the game's output record with the screen's operations on the output
// window of `outputRows` rows; the first output starts on row 3.
void useScreenOutput(int outputRows);

// The row of the output window where the next output starts, and a move of
// it (a new game's first screen, a test's starting row).
int currentOutputRow();
void setOutputRow(int row);
