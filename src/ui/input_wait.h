// Waiting for the player's input without missing a signal: the handlers
// only note an interrupt or a stop, and a read that blocked just after the
// note would never see it. So every wait is cut into the key reads' slices,
// and the notes are looked at between them.
#pragma once

#include <cstdio>

// Waits until the file has a byte to read, its end, or an error; false,
// without waiting further, once an interrupt or a stop has been requested.
bool waitForBytes(int file);

// The same for a stream: true at once when it holds bytes read ahead, or
// when it is no file (a stream in memory).
bool waitForInput(std::FILE* in);
