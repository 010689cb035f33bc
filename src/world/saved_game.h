// The one saved game, save.dat, and the restart from scenes.dat.
#pragma once

// Writes the changeable part of the game to save.dat, in the folder that
// save_folder.h describes; 1 when it was written completely, 0 when not (an
// earlier save.dat is then left as it was).
int saveGame();

// Reads save.dat back (the one save_folder.h says loading reads); 1 when it
// was loaded, 0 when it is missing or does not fit the world in memory (then
// nothing changes).
int loadGame();

// The same for a save of another name (autosave.dat) kept beside save.dat.
int saveGameTo(const char* name);
int loadGameFrom(const char* name);

// True when the save called `name` that loading would read exists.
bool savedGameExists(const char* name);

// Removes the save called `name` that loading would read; true when there is
// none left there.
bool removeSavedGame(const char* name);

// Empties the inventory, goes back to scene 1 and reads every scene again; the
// score stays. 1 when the scenes were read, 0 when scenes.dat cannot be opened.
int restartGame();
