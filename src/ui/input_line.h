// The command line: keys of a Latin keyboard typed as Cyrillic letters and
// split into words while they are typed. Up and Down recall the lines sent
// before in this session; Ctrl-U and Escape clear the line.
#pragma once

#include "interp/game_output.h"
#include "ui/russian_layout.h"
#include "ui/terminal.h"

// Reads one command line on `row` of `window` until it is complete; returns
// 1, or 0 when a stop was requested before it was (the words then hold what
// was typed so far).
int readInputLine(InputWords& input, int row, WindowName window);

// How many sent lines Up can recall, the oldest forgotten first.
constexpr int HistorySize = 50;

// Forgets every line sent (a new session).
void forgetCommandHistory();
