// What the page's tools worker calls besides the program's command line: the
// game in line mode on a list of commands, each reply marked, and beside it
// the kinds of the lines each reply said, so that the studio can tell which
// typed commands the edited game still takes.
#include <cstdio>
#include <initializer_list>

#include "interp/game_output.h"
#include "shell/shell.h"

namespace {

// One line of the kinds file per line read (a command or an answer), after
// the opening's: a letter per line the game said, 'a' + its kind, and '-'
// where the last echo was taken back.
std::FILE* kinds = nullptr;

void heardLine(const GameLine& line) {
    std::fputc('a' + static_cast<int>(line.kind), kinds);
}

void heardEchoTakenBack() {
    std::fputc('-', kinds);
}

void heardAnswer(bool) {
    std::fputc('\n', kinds);
}

void heardCommand(const InputWords&) {
    std::fputc('\n', kinds);
}

const GameListener kindsListener = {
    nullptr, heardLine, heardEchoTakenBack, nullptr, heardAnswer, heardCommand, nullptr, nullptr};

}  // namespace

// Plays the game in the working directory on the lines of `commandsPath`,
// writing the replies, each read marked, in UTF-8 to `outputPath` and their
// lines' kinds to `kindsPath`; returns the exit status, or -1 when a file
// cannot be opened.
extern "C" int mwk_play_marked(const char* commandsPath, const char* outputPath,
                               const char* kindsPath) {
    std::FILE* in = std::fopen(commandsPath, "rb");
    std::FILE* out = std::fopen(outputPath, "wb");
    kinds = std::fopen(kindsPath, "wb");
    int status = -1;
    if (in != nullptr && out != nullptr && kinds != nullptr) {
        listenToGame(&kindsListener);
        status = playReplayedGame(in, out);
        listenToGame(nullptr);
    }
    for (std::FILE* file : {in, out, kinds})
        if (file != nullptr) std::fclose(file);
    return status;
}
