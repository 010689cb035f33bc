// Where save.dat is kept, and how a new one replaces it. autosave.dat, the
// game put away when the player's terminal went, is kept beside it in the
// same way.
//
// A game folder the player can write keeps its save.dat. Otherwise (an
// installed game) the save goes to the player's own folder for that game,
// $XDG_DATA_HOME/mwk/<game folder's name>/, by default under
// $HOME/.local/share, made on the first save. The game folder is always the
// working directory.
//
// A new save is written to a fresh temporary file beside save.dat and renamed
// over it, so a failed or interrupted save never harms the old one; the file
// is created new (never through a link someone planted) and the temporary
// files a crash left behind are removed by the next save.
#pragma once

#include <climits>
#include <cstdio>

// The player's one saved game, and the game put away without the player.
constexpr const char* SaveFileName = "save.dat";
constexpr const char* AutosaveFileName = "autosave.dat";

// "save.dat.tmp." and six letters or digits: the temporary name of any save.
constexpr int SaveTempNameSize = 20;
constexpr int SavePathSize = PATH_MAX;

// A save being written.
struct PendingSave {
    int folder;        // the folder that receives the save, open
    std::FILE* file;   // the temporary file there, open for writing
    const char* name;  // the save's own name: save.dat or autosave.dat
    char tempName[SaveTempNameSize];
};

// Creates the temporary file of a new save called `name` in the working
// directory or, when that cannot be written, in the player's folder for this
// game. True when the file is open in `save`; nothing is left open otherwise.
bool beginSave(PendingSave& save, const char* name = SaveFileName);

// With `written` true, puts the temporary file's bytes on the disk and renames
// it to the save's name; otherwise, or when that fails, removes it and leaves
// the earlier save as it was. Closes everything; true when the new save is in
// place.
bool finishSave(PendingSave& save, bool written);

// The save called `name` that loading reads: the player's folder's when the
// working directory cannot be written and the player has saved there;
// otherwise the working directory's. Returns `buffer` or `name`.
const char* saveToLoad(char (&buffer)[SavePathSize], const char* name = SaveFileName);
