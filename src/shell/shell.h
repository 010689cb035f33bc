// Start-up, the main loop and shutdown.
#pragma once

#include <cstdio>

// Runs the whole program with its command line and returns its exit status.
int runProgram(int argc, char** argv);

// The game in line mode for a replay: from the start values, reading from
// `in` and writing UTF-8 to `out` with every read marked; returns the exit
// status.
int playReplayedGame(std::FILE* in, std::FILE* out);

// The SIGINT handler: the program ends at the next key or line read, with
// status 0.
void onInterrupt(int signal);
