// Line editing for a player typing the line mode's commands at a terminal:
// the cursor moves within the line, Ctrl-U clears it, and Up and Down recall
// the command lines sent before in this session. Scripts and pipes never get
// it: their lines are read as they come.
#pragma once

#include <cstdio>

// Starts editing the lines typed on `in` and shown on `out`, both terminals;
// false when no editor can be had there (the lines are then read as they
// come). The editor handles no signal itself.
bool startLineEditor(std::FILE* in, std::FILE* out);

// Reads one line after the prompt into `line`, `size` bytes at most with the
// NUL, its line break removed; a longer line is cut. False when none came:
// the end of the input, or a read cut short by a signal.
bool readEditedLine(const char* prompt, char* line, int size);

// Keeps the line for Up to recall: the last 50, an empty line or the one just
// kept again left out.
void rememberEditedLine(const char* line);

// Gives the terminal back as it was before editing. Safe to call twice.
void stopLineEditor();
