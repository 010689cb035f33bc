#include "shell/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
#include "ui/stop_request.h"
#include "ui/terminal.h"
#include "ui/transcript.h"
#include "ui/verb_menu.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/save_folder.h"
#include "world/saved_game.h"
#include "world/scene_file.h"
#include "world/verb_file.h"
#include "world/world.h"

namespace {

enum ExitStatus : int {
    NormalExit = 0,
    NoWindow = 1,
    NotPutAway = 1,  // the game could not be saved when the player went
    BadUsage = 2,
};

// What the command line asked for; the replay's game reads it too.
Options chosen;

void setStartValues() {
    settings = Settings{};
    game.currentScene = 1;
    game.score = 0;
    selectedVerb = 0;
}

// ---- Signals ----

// No SA_RESTART: a key read blocked in the terminal returns at once, and the
// interrupt is acted on right there.
void installInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

void onStop(int) {
    requestStop();
}

// A hang-up and SIGTERM have the game put away; as for the interrupt, a read
// blocked for the player returns at once. A signal ignored from the start
// (under nohup) stays ignored.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGHUP, SIGTERM}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

// The game put away in autosave.dat once the front end has let go of the
// terminal: NormalExit, or NotPutAway with a line on standard error. Whoever
// read the output may be gone too: a write to a closed pipe fails quietly.
int putGameAway() {
    signal(SIGPIPE, SIG_IGN);
    if (saveGameTo(AutosaveFileName) == 1) return NormalExit;
    std::fprintf(stderr, "mwk: the game could not be saved to %s\n", AutosaveFileName);
    return NotPutAway;
}

// ---- Playing ----

// mwk.cfg, then what the command line sets over it.
void readSettings(bool russianLayout) {
    readConfiguration();
    settings.russianLayout = russianLayout;
    settings.describeArrivals = chosen.verbose;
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

// One cycle per command line until the player leaves the game (true) or is
// gone (false).
bool playUntilLeft() {
    Cycle end;
    do end = playCommand();
    while (end == Cycle::GoOn);
    return end == Cycle::GameLeft;
}

// What the opening says of a game put away before: that it goes on, that it
// could not be read, that there is none to go on with, or (without
// --resume) that there is one; null when there is nothing to say.
const char* autosaveNote(bool autosaved, bool resumed) {
    if (resumed) return "Игра продолжается с автосохранения."_cp;
    if (chosen.resume && autosaved)
        return "Автосохранение не подходит к этой игре: игра начата сначала."_cp;
    if (chosen.resume) return "Автосохранения нет: игра начата сначала."_cp;
    if (autosaved) return "Есть автосохранение прерванной игры: mwk --resume продолжит ее."_cp;
    return nullptr;
}

// The opening, from autosave.dat when resuming, and its note under it; then
// play until the player leaves (true: autosave.dat is removed, its game
// over, and the farewell said) or is gone (false).
bool playForPlayer() {
    bool autosaved = savedGameExists(AutosaveFileName);
    bool resumed = chosen.resume && autosaved && loadGameFrom(AutosaveFileName) == 1;
    showOpening();
    if (const char* note = autosaveNote(autosaved, resumed)) sayLine(LineKind::Message, note);
    if (!playUntilLeft()) return false;
    if (!stopRequested()) removeSavedGame(AutosaveFileName);  // not left on the player's word
    sayGoodbye("Пока!"_cp);
    return true;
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

// Ends where the terminal's type is unknown to curses and says what to do.
int endWithoutScreen() {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr,
                 "mwk: the terminal type '%s' is unknown, so the screen cannot be drawn; "
                 "set TERM to your terminal's type, or play with --plain\n",
                 type == nullptr ? "" : type);
    return NoWindow;
}

int playOnScreen() {
    if (!startTerminal()) return endWithoutScreen();
    installInterruptHandler();
    installStopHandlers();
    readSettings(chosen.russianLayout);
    defineGamePairs();
    if (!openGameWindows()) return endTooSmall();
#ifdef __EMSCRIPTEN__
    followGameInPage();  // the page's reader view and transcript
#endif
    if (!loadGameFiles()) return endWithoutScenes();
    bool left = playForPlayer();
    stopTerminal();
    return left ? NormalExit : putGameAway();
}

// The line mode for a player: standard input and output, lines edited at a
// terminal. An interrupt ends it as it ends the screen, with status 0 (a
// replay keeps the default, so that an interrupt stops it at once).
int playPlain() {
    installInterruptHandler();
    installStopHandlers();
    readSettings(chosen.russianLayout);
    useLineOutput(stdin, stdout);
    editTypedLines();
    bool loaded = loadGameFiles();
    bool left = loaded && playForPlayer();
    stopLineOutput();
    if (!loaded) return endWithoutScenes();
    return left ? NormalExit : putGameAway();
}

// The line mode for a replay: the walkthrough's lines, every read marked.
int playInLines(std::FILE* in, std::FILE* out) {
    readSettings(false);
    useLineOutput(in, out);
    markLineReads();
    if (!loadGameFiles()) return endWithoutScenes();
    showOpening();
    playUntilLeft();
    if (!lineInputEnded()) sayGoodbye("Пока!"_cp);  // a game ends where its lines do
    return NormalExit;
}

// A program drives the game through JSON lines on standard input and output;
// an interrupt ends it with status 0, as it ends the other front ends.
int playInJson() {
#ifdef __EMSCRIPTEN__
    // The page lays the game out itself; no program drives it through JSON.
    return BadUsage;
#else
    installInterruptHandler();
    installStopHandlers();
    readSettings(false);
    useJsonOutput(stdin, stdout);
    if (!loadGameFiles()) return endWithoutScenes();
    if (playForPlayer()) return NormalExit;
    int status = putGameAway();
    endJsonOutput(status);
    return status;
#endif
}

// Opens the transcript the command line names, at a path of the caller's:
// before the game folder is entered. False, with one line on standard error,
// when it cannot be opened.
bool openTranscript() {
    if (chosen.transcript == nullptr || startTranscript(chosen.transcript)) return true;
    if (errno == ELOOP)
        std::fprintf(stderr,
                     "mwk: %s: a symbolic link; the transcript is not written through one\n",
                     chosen.transcript);
    else
        std::fprintf(stderr, "mwk: %s: cannot open the transcript: %s\n", chosen.transcript,
                     std::strerror(errno));
    return false;
}

// Closes the transcript, saying on standard error when part of it was lost.
int closeTranscript(int status) {
    if (!stopTranscript())
        std::fprintf(stderr, "mwk: %s: the transcript could not be written in full\n",
                     chosen.transcript);
    return status;
}

// The game for a player, on the front end the command line chose.
int play() {
    if (chosen.json) return playInJson();
    if (chosen.plain) return playPlain();
    return playOnScreen();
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
    chosen = options;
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
    if (options.task == Task::Play && !openTranscript()) return BadUsage;
    if (options.gameDir != nullptr && !enterGameDir(options.gameDir))
        return closeTranscript(BadUsage);
    if (options.task != Task::Play) return runTool(options);
    return closeTranscript(play());
}

int playReplayedGame(std::FILE* in, std::FILE* out) {
    resetGameState();  // the tables as at start, whatever an earlier replay left
    setStartValues();
    return playInLines(in, out);
}

void onInterrupt(int signal) {
    if (signal == SIGINT) requestInterrupt();
}
