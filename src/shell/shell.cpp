#include "shell/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "author/game_check.h"
#include "author/replay.h"
#include "author/solver.h"
#include "author/world_map.h"
#include "interp/game_output.h"
#include "interp/interpreter.h"
#include "shell/command_line.h"
#include "shell/installed_games.h"
#include "ui/json_mode.h"
#include "ui/line_mode.h"
#ifdef __EMSCRIPTEN__
#include "ui/page_view.h"
#endif
#include "ui/screen.h"
#include "ui/terminal.h"
#include "ui/verb_menu.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/scene_file.h"
#include "world/verb_file.h"
#include "world/world.h"

namespace {

enum ExitStatus : int {
    NormalExit = 0,
    NoWindow = 1,
    BadUsage = 2,
};

void setStartValues() {
    settings = Settings{};
    game.currentScene = 1;
    game.score = 0;
    selectedVerb = 0;
}

// No SA_RESTART: a key read blocked in the terminal returns at once, and the
// interrupt is acted on right there.
void installInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

void resetPlayState() {
    clearInventory();
    game.currentScene = 1;
}

// Reads the verb table and the world; false when scenes.dat cannot be opened.
bool loadGameFiles() {
    resetPlayState();
    loadVerbs();
    return loadScenes() != SceneFileMissing;
}

// The opening, then one cycle per command line until the game ends, then
// the farewell. A replay's game ends, without a farewell, where its lines do.
void playGame() {
    showOpening();
    while (playCommand() && !lineInputEnded()) {
    }
    if (!lineInputEnded()) sayGoodbye("Пока!"_cp);
}

int endScreen(ExitStatus status) {
    stopTerminal();
    return status;
}

// Ends on a terminal too small for the game area and says why, once the
// terminal is back to normal.
int endTooSmall() {
    int rows = terminalRows();
    int columns = terminalColumns();
    stopTerminal();
    std::fprintf(stderr, "mwk: the terminal is %d×%d; the game needs at least %d×%d\n", columns,
                 rows, AreaColumns, AreaRows);
    return NoWindow;
}

// Says why scenes.dat gave no world, naming the folder looked in: the file
// is not there (then where the installed games are, if they are anywhere),
// cannot be read, or holds no scene.
void reportNoWorld() {
    char folder[PATH_MAX];
    const char* here = getcwd(folder, sizeof folder) != nullptr ? folder : ".";
    struct stat file {};
    if (stat(SceneFileName, &file) != 0 && errno == ENOENT) {
        std::string games = describeInstalledGames();
        std::fprintf(stderr, "mwk: no %s in %s%s%s\n", SceneFileName, here,
                     games.empty() ? "" : "; the installed games are in ", games.c_str());
        return;
    }
    std::FILE* world = S_ISDIR(file.st_mode) ? nullptr : std::fopen(SceneFileName, "r");
    if (world == nullptr) {
        int error = S_ISDIR(file.st_mode) ? EISDIR : errno;
        std::fprintf(stderr, "mwk: %s/%s: cannot be read: %s\n", here, SceneFileName,
                     std::strerror(error));
        return;
    }
    std::fclose(world);
    std::fprintf(stderr, "mwk: %s/%s: no '&': the file holds no scene\n", here, SceneFileName);
}

int endWithoutScenes() {
    stopTerminal();
    reportNoWorld();
    return NormalExit;
}

int playOnScreen(const Options& options) {
    if (!startTerminal()) return NoWindow;
    installInterruptHandler();
    readConfiguration();
    settings.russianLayout = options.russianLayout;
    defineGamePairs();
    if (!openGameWindows()) return endTooSmall();
#ifdef __EMSCRIPTEN__
    followGameInPage();  // the page's reader view and transcript
#endif
    if (!loadGameFiles()) return endWithoutScenes();
    playGame();
    return endScreen(NormalExit);
}

int playInLines(std::FILE* in, std::FILE* out, bool russianLayout, bool markReads) {
    readConfiguration();
    settings.russianLayout = russianLayout;
    useLineOutput(in, out);
    if (markReads) markLineReads();
    if (!loadGameFiles()) return endWithoutScenes();
    playGame();
    return NormalExit;
}

// Line mode for a player: an interrupt ends it as it ends the screen, with
// status 0 (a replay keeps the default, so that an interrupt stops it at once).
int playPlain(const Options& options) {
    installInterruptHandler();
    return playInLines(stdin, stdout, options.russianLayout, false);
}

// A program drives the game through JSON lines on standard input and output;
// an interrupt ends it with status 0, as it ends the other front ends.
int playInJson() {
#ifdef __EMSCRIPTEN__
    // The page lays the game out itself; no program drives it through JSON.
    return BadUsage;
#else
    installInterruptHandler();
    readConfiguration();
    useJsonOutput(stdin, stdout);
    if (!loadGameFiles()) return endWithoutScenes();
    playGame();
    return NormalExit;
#endif
}

// The author's tools: they read the game's files and write UTF-8 on standard
// output; a folder that cannot be read is a usage error.
int runTool(const Options& options) {
    const char* shownDir = options.gameDir == nullptr ? "" : options.gameDir;
    if (options.task == Task::Map) return printMap(stdout, stderr, shownDir);
    return checkGame(shownDir, stdout);
}

// Enters the game folder named on the command line; false, with one line on
// standard error, when it is no folder holding scenes.dat.
bool enterGameDir(const char* gameDir) {
    struct stat folder {};
    if (stat(gameDir, &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        std::fprintf(stderr, "mwk: %s: no such game folder\n", gameDir);
        return false;
    }
    if (chdir(gameDir) != 0 || access(SceneFileName, R_OK) != 0) {
        std::fprintf(stderr, "mwk: %s: no %s in this folder\n", gameDir, SceneFileName);
        return false;
    }
    return true;
}

// The walkthrough is read before the game folder is entered: its path is
// the caller's.
int replayGame(const Options& options) {
    Walkthrough walkthrough;
    if (!readWalkthrough(options.walkthrough, walkthrough)) return BadUsage;
    if (options.gameDir != nullptr && !enterGameDir(options.gameDir)) return BadUsage;
    if (access(SceneFileName, R_OK) != 0) {
        std::fprintf(stderr, "mwk: no %s in the working directory\n", SceneFileName);
        return BadUsage;
    }
    return replayWalkthrough(walkthrough, playReplayedGame, stdout);
}

// The path as seen from the working directory the program started in, which
// stays right after the game folder is entered.
std::string fromStartFolder(const char* path) {
    char folder[PATH_MAX];
    if (path[0] == '/' || getcwd(folder, sizeof folder) == nullptr) return path;
    return std::string(folder) + "/" + path;
}

int solveTheGame(const Options& options) {
    std::string walkthrough = options.solution == nullptr ? "" : fromStartFolder(options.solution);
    if (options.gameDir != nullptr && !enterGameDir(options.gameDir)) return BadUsage;
    SolveOptions solve{options.maxStates,
                       options.solution == nullptr ? nullptr : walkthrough.c_str(),
                       options.gameDir == nullptr ? "" : options.gameDir};
    return solveGame(solve, stdout);
}

}  // namespace

int runProgram(int argc, char** argv) {
    setStartValues();
    Options options = parseCommandLine(argc, argv);
    switch (options.task) {
        case Task::ShowHelp:
            printUsage();
            return NormalExit;
        case Task::ShowVersion:
            printVersion();
            return NormalExit;
        case Task::UsageError:
            return BadUsage;
        case Task::Replay:
            return replayGame(options);
        case Task::Solve:
            return solveTheGame(options);
        case Task::Play:
        case Task::Check:
        case Task::Map:
            break;
    }
    if (options.gameDir != nullptr && !enterGameDir(options.gameDir)) return BadUsage;
    if (options.task != Task::Play) return runTool(options);
    if (options.json) return playInJson();
    if (options.plain) return playPlain(options);
    return playOnScreen(options);
}

int playReplayedGame(std::FILE* in, std::FILE* out) {
    resetGameState();  // the tables as at start, whatever an earlier replay left
    setStartValues();
    return playInLines(in, out, false, true);
}

void onInterrupt(int signal) {
    if (signal == SIGINT) requestInterrupt();
}
