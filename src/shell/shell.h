// Start-up, the main loop and shutdown.
#pragma once

// Runs the whole program with its command line and returns its exit status.
int runProgram(int argc, char** argv);

// The SIGINT handler: the program ends at the next key read, with status 0.
void onInterrupt(int signal);
