// Where the games installed with the program are: ../share/games/mwk from
// the program's own folder, which holds for bin/ and for games/ alike.
#pragma once

#include <string>

// The installed games' folder and the games in it, "FOLDER (demo, starter)";
// empty when the program's location is unknown or no such folder exists.
std::string describeInstalledGames();
