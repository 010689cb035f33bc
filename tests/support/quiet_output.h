// For logic tests that do not read what the game prints: the line mode's
// front end, writing to /dev/null and reading from it.
#pragma once

// Makes the line mode, on /dev/null, the game's front end.
void useQuietOutput();
