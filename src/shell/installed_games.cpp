/*
 * Finds the games folder ../share/games/mwk beside the running program, whose own folder comes
 * from /proc/self/exe, and resolves it with realpath. Its sub-folders holding a readable scene
 * file are listed, sorted, and joined with commas, at most 50 names. Each step answers an empty
 * string on failure, so the caller gets nothing, the folder alone, or the folder with its games in
 * parentheses.
 */
#include "shell/installed_games.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "world/scene_file.h"

namespace {

constexpr const char* GamesBesideProgram = "/../share/games/mwk";
constexpr std::size_t MaxGamesNamed = 50;  // a longer list ends with "..."

// The folder the running program lies in; empty when the system does not say.
std::string programFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat entry {};
    return stat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

// The names of the folder's sub-folders that hold a world, sorted.
std::vector<std::string> gamesIn(const std::string& folder) {
    std::vector<std::string> games;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return games;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        // Skips ".", ".." and hidden entries alike.
        if (name[0] == '.') continue;
        std::string world = folder + "/" + name + "/" + SceneFileName;
        // A sub-folder without a readable scene file is left out.
        if (isFolder(folder + "/" + name) && access(world.c_str(), R_OK) == 0)
            games.push_back(name);
    }
    closedir(listing);
    std::sort(games.begin(), games.end());
    return games;
}

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t k = 0; k < names.size() && k < MaxGamesNamed; ++k)
        list += (k == 0 ? "" : ", ") + names[k];
    // With 53 games, the first 50 are named, then ", ...".
    if (names.size() > MaxGamesNamed) list += ", ...";
    return list;
}

}  // namespace

std::string describeInstalledGames() {
    std::string folder = programFolder();
    if (folder.empty()) return "";
    char resolved[PATH_MAX];
    // Resolving removes the "/.." so the answer names a plain path.
    if (realpath((folder + GamesBesideProgram).c_str(), resolved) == nullptr) return "";
    if (!isFolder(resolved)) return "";
    std::vector<std::string> games = gamesIn(resolved);
    return games.empty() ? std::string(resolved)
                         : std::string(resolved) + " (" + joined(games) + ")";
}
