// The built program run with pipes instead of a terminal: standard input
// given as bytes, standard output and standard error read back whole. For the
// command line's answers and the plain line mode.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct PipedRun {
    std::vector<std::string> arguments;  // after the program's own name
    std::string input;                   // fed to standard input, then closed
    std::string workDir;                 // empty: the test's working directory
    // NAME=value, replacing the same name in the usual environment: a UTF-8
    // locale (LANG, LC_ALL), HOME and the sanitizers' options.
    std::vector<std::string> environment;
    std::string program;  // empty: MWK_PROGRAM
    // When not empty: SIGINT is sent once standard output holds this text,
    // and standard input stays open after the input, as a terminal's would.
    std::string interruptOn{};
};

struct PipedResult {
    int status;  // the exit status; 128 + the signal number; -1 when killed for its time
    std::string output;
    std::string errors;
};

// Runs the program to its end, killing it when it outlasts `timeout`.
PipedResult runPiped(const PipedRun& run,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds{20000});
