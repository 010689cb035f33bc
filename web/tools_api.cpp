// What the page's tools worker calls besides the program's command line: the
// game in line mode on a list of commands, each reply marked, so that the
// studio can tell which typed commands the edited game still takes.
#include <cstdio>

#include "shell/shell.h"

// Plays the game in the working directory on the lines of `commandsPath` and
// writes the replies, each read marked, in UTF-8 to `outputPath`; returns the
// exit status, or -1 when a file cannot be opened. The end of the commands
// ends the program (exit) once the output is written out.
extern "C" int mwk_play_marked(const char* commandsPath, const char* outputPath) {
    std::FILE* in = std::fopen(commandsPath, "rb");
    std::FILE* out = std::fopen(outputPath, "wb");
    if (in == nullptr || out == nullptr) return -1;
    int status = playReplayedGame(in, out);
    std::fclose(out);
    std::fclose(in);
    return status;
}
