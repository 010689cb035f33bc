/*
 * Turns argv into an Options record with getopt_long and then checks how the options combine. Each
 * long-only option returns a LongOnly code that takeOption maps to a field, and the first option
 * it rejects ends parsing with Task::UsageError. After the loop the checks run in order: --plain
 * with --json in play, --walkthrough without --solve, then an option of play given to a tool. The
 * first check that fails is reported on standard error and returned. At most one game folder may
 * follow, although help and version ignore any extra ones.
 */
#include "shell/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "author/solver.h"
#include "shell/installed_games.h"

namespace {

// The codes start at 1000, so they never clash with the short options 'h' and 'V' or with the '?'
// that getopt_long returns for an unknown option.
enum LongOnly : int {
    PlainOption = 1000,
    JsonOption,
    RussianLayoutOption,
    CheckOption,
    MapOption,
    ReplayOption,
    SolveOption,
    MaxStatesOption,
    WalkthroughOption,
    VerboseOption,
    ResumeOption,
    TranscriptOption,
};

// Every flag pointer is null, so getopt_long returns the val column, and the all-null row ends the
// table as getopt_long requires.
const option LongOptions[] = {
    {"plain", no_argument, nullptr, PlainOption},
    {"json", no_argument, nullptr, JsonOption},
    {"russian-layout", no_argument, nullptr, RussianLayoutOption},
    {"check", no_argument, nullptr, CheckOption},
    {"map", no_argument, nullptr, MapOption},
    {"replay", required_argument, nullptr, ReplayOption},
    {"solve", no_argument, nullptr, SolveOption},
    {"max-states", required_argument, nullptr, MaxStatesOption},
    {"walkthrough", required_argument, nullptr, WalkthroughOption},
    {"verbose", no_argument, nullptr, VerboseOption},
    {"resume", no_argument, nullptr, ResumeOption},
    {"transcript", required_argument, nullptr, TranscriptOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

constexpr const char* UsageLine = "usage: mwk [OPTION]... [GAME-DIR]\n";

// With a null `what`, only the usage line is printed, under the message getopt has already
// written.
void reportUsageError(const char* what) {
    if (what != nullptr) std::fprintf(stderr, "mwk: %s\n", what);
    std::fputs(UsageLine, stderr);
}

// The number of states for --max-states: a whole number from 1 to the most
// the solver keeps; false, with a line on standard error, for anything else.
bool readMaxStates(const char* text, long& maxStates) {
    char* end = nullptr;
    // strtol sets errno only on overflow, so errno is cleared first. The checks then reject empty
    // text (end == text), trailing characters and values out of range: "12x" stops `end` at 'x'
    // and fails, and "0" parses but is below 1.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno == 0 && end != text && *end == '\0' && value >= 1 && value <= MostMaxStates) {
        maxStates = value;
        return true;
    }
    std::fprintf(stderr, "mwk: --max-states takes a number from 1 to %ld, not '%s'\n",
                 MostMaxStates, text);
    return false;
}

// Applies one option; false for one that is not ours.
bool takeOption(int option, Options& options) {
    // Each task option overwrites options.task, so the last one given wins: "--check --map" ends
    // as Task::Map.
    switch (option) {
        case PlainOption:
            options.plain = true;
            return true;
        case JsonOption:
            options.json = true;
            return true;
        case RussianLayoutOption:
            options.russianLayout = true;
            return true;
        case CheckOption:
            options.task = Task::Check;
            return true;
        case MapOption:
            options.task = Task::Map;
            return true;
        // --replay sets both the task and the walkthrough path.
        case ReplayOption:
            options.task = Task::Replay;
            options.walkthrough = optarg;
            return true;
        case SolveOption:
            options.task = Task::Solve;
            return true;
        case MaxStatesOption:
            // This is the only option that can fail on its argument; the default branch below
            // catches the '?' that getopt_long returns for an unknown option or a missing
            // argument.
            return readMaxStates(optarg, options.maxStates);
        case WalkthroughOption:
            options.solution = optarg;
            return true;
        case VerboseOption:
            options.verbose = true;
            return true;
        case ResumeOption:
            options.resume = true;
            return true;
        case TranscriptOption:
            options.transcript = optarg;
            return true;
        case 'h':
            options.task = Task::ShowHelp;
            return true;
        case 'V':
            options.task = Task::ShowVersion;
            return true;
        default:
            return false;
    }
}

// The option of play that the task cannot take, or null: --resume and
// --transcript belong to play alone, --verbose to play and --replay.
const char* misplacedPlayOption(const Options& options) {
    // Check, Map and Solve count as tools. --replay may take --verbose but not --resume or
    // --transcript, and --verbose is reported first when several are misplaced.
    bool tool =
        options.task == Task::Check || options.task == Task::Map || options.task == Task::Solve;
    if (tool && options.verbose) return "--verbose";
    if ((tool || options.task == Task::Replay) && options.resume) return "--resume";
    if ((tool || options.task == Task::Replay) && options.transcript != nullptr)
        return "--transcript";
    return nullptr;
}

// This is called only after misplacedPlayOption has found something, which requires a tool or
// Replay, so the default branch stands for --replay.
const char* taskOption(Task task) {
    switch (task) {
        case Task::Check:
            return "--check";
        case Task::Map:
            return "--map";
        case Task::Solve:
            return "--solve";
        default:
            return "--replay";
    }
}

}  // namespace

Options parseCommandLine(int argc, char** argv) {
    // Value-initialised, so every flag starts false and every path starts null before the defaults
    // are set.
    Options options{};
    options.task = Task::Play;
    options.maxStates = DefaultMaxStates;
    // Scanning restarts at argv[1] rather than going on from wherever an earlier parse stopped.
    optind = 1;
    opterr = 1;  // getopt names the unknown option on standard error
    for (int option; (option = getopt_long(argc, argv, "hV", LongOptions, nullptr)) != -1;) {
        if (takeOption(option, options)) continue;
        reportUsageError(nullptr);
        options.task = Task::UsageError;
        return options;
    }
    // Only play rejects the pair: "--plain --json --check" is accepted.
    if (options.plain && options.json && options.task == Task::Play) {
        reportUsageError("--plain and --json cannot be used together");
        options.task = Task::UsageError;
        return options;
    }
    // --walkthrough without --solve is refused even when the task is --replay.
    if (options.solution != nullptr && options.task != Task::Solve) {
        reportUsageError("--walkthrough goes with --solve");
        options.task = Task::UsageError;
        return options;
    }
    if (const char* misplaced = misplacedPlayOption(options)) {
        // 64 bytes holds the longest message, "--transcript cannot be used with --replay", which
        // is 41 characters.
        char what[64];
        std::snprintf(what, sizeof what, "%s cannot be used with %s", misplaced,
                      taskOption(options.task));
        reportUsageError(what);
        options.task = Task::UsageError;
        return options;
    }
    // GNU getopt_long moves operands after the options, so argv[optind] is the first non-option
    // word, taken here as the game folder.
    if (optind < argc) options.gameDir = argv[optind++];
    // With help or version a second folder is not an error, since neither task uses it.
    if (optind < argc && options.task != Task::ShowHelp && options.task != Task::ShowVersion) {
        reportUsageError("more than one game folder given");
        options.task = Task::UsageError;
    }
    return options;
}

void printUsage() {
    std::fputs(UsageLine, stdout);
    std::fputs(
        "Plays a Russian text adventure: the game in GAME-DIR, or in the working\n"
        "directory (verbs.dat, scenes.dat and, if present, mwk.cfg).\n"
        "\n"
        "  --plain           plain text: lines on standard output, commands read\n"
        "                    one a line from standard input (no full screen)\n"
        "  --json            for programs: one JSON object a line each way, UTF-8;\n"
        "                    the game's lines with their kinds, questions, what it\n"
        "                    waits for; commands, answers and the last key read\n"
        "                    (see docs/protocol.md)\n"
        "  --russian-layout  also take letters typed with a Russian keyboard layout\n"
        "  --verbose         after a move, describe the new place and its exits as\n"
        "                    looking around does (in play and with --replay)\n"
        "  --transcript FILE append everything read and typed to FILE, as UTF-8 text\n"
        "                    the way --plain prints it, commands after \"> \"\n"
        "  --resume          play on from autosave.dat, the game put away when the\n"
        "                    terminal was closed (SIGHUP) or the program was\n"
        "                    stopped (SIGTERM)\n"
        "  --check           check the game's files and report every mistake found,\n"
        "                    as FILE:LINE:COLUMN: error|warning: ...\n"
        "  --map             write the game's map as a Graphviz graph (dot)\n"
        "  --replay WALKTHROUGH\n"
        "                    play the walkthrough's commands in plain text and check\n"
        "                    each reply against it; PASS, or the first line that failed\n"
        "  --solve           play every command in every state the game can reach:\n"
        "                    whether the full score can be reached, where a player\n"
        "                    gets stuck, and what no play ever reaches\n"
        "  --max-states N    with --solve, give up after N states (default 1000000)\n"
        "  --walkthrough FILE\n"
        "                    with --solve, write the shortest play to the full score\n"
        "                    to FILE, ready for --replay\n"
        "  -h, --help        show this help and exit\n"
        "  -V, --version     show the version and exit\n"
        "\n"
        "Keep the Latin keyboard layout: each key types the Russian letter on the\n"
        "same key. Up and Down recall the commands sent before, Ctrl-U and Escape\n"
        "clear the line. A closed terminal (SIGHUP) or SIGTERM saves the game to\n"
        "autosave.dat first; Ctrl-C leaves at once, saving nothing.\n"
        "\n"
        "Exit status: 0 after a normal end, 1 when the terminal is too small or\n"
        "autosave.dat could not be written, 2 for a bad command line, game folder\n"
        "or transcript; with --check, 1 when the game has errors; with --replay, 1\n"
        "when the walkthrough fails and 2 when it cannot be read; with --solve, 1\n"
        "when the full score cannot be reached, 2 when the game cannot be read and\n"
        "3 when N states did not settle it.\n",
        stdout);
    // The installed games are mentioned only when describeInstalledGames returns a non-empty text.
    std::string games = describeInstalledGames();
    if (!games.empty()) std::printf("\nThe installed games are in %s.\n", games.c_str());
}

void printVersion() {
    // MWK_VERSION has to expand to a string literal, because it is joined to the neighbouring
    // literals at compile time.
    std::fputs("mwk " MWK_VERSION
               "\n"
               "Copyright (c) 2026 the mwk authors.\n"
               "Free software under the MIT licence: you may use, copy, change and share\n"
               "it, keeping the copyright notice; there is NO WARRANTY.\n",
               stdout);
}
