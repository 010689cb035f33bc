// A request to put the game away: the player's terminal has gone (a hang-up)
// or the program was told to stop. A signal handler notes it; every wait for
// the player ends once it is noted, and the main loop saves the game and
// leaves.
#pragma once

// Notes the request. Safe inside a signal handler.
void requestStop();

// True once a stop has been requested.
bool stopRequested();
