// The command line: mwk [OPTION]... [GAME-DIR]
#pragma once

// What the program is asked to do.
enum class Task {
    Play,         // the game on the screen (or in line mode with `plain`)
    Check,        // the author's checker on the game
    Map,          // the game's map as a Graphviz graph
    Replay,       // a walkthrough played through the line mode and checked
    Solve,        // every state of the game explored: the full score, dead ends
    ShowHelp,     // usage on standard output
    ShowVersion,  // the version on standard output
    UsageError,   // a bad command line: one line on standard error
};

struct Options {
    Task task;
    bool plain;               // the plain-text line mode instead of the screen
    bool json;                // JSON lines for a program instead of the screen
    bool russianLayout;       // letters typed on a Russian layout are taken as typed
    const char* gameDir;      // the game's folder; null: the working directory
    const char* walkthrough;  // the walkthrough to replay, as given
    const char* solution;     // the walkthrough --solve writes, as given; null for none
    long maxStates;           // the states --solve may keep
    bool verbose;             // a move is followed by the new place's description
    bool resume;              // play on from autosave.dat
    const char* transcript;   // the file a transcript is appended to; null: none
};

// Reads the arguments; an unknown option, more than one folder or an option
// of play given to a tool is a usage error, reported on standard error.
Options parseCommandLine(int argc, char** argv);

// The usage text, for --help.
void printUsage();

// "mwk" and the version on the first line, then the copyright and the licence.
void printVersion();
