// The JSON front end: arbitrary input lines played on the demo game, in
// process, as `mwk --json` reads them. Each input starts from the world as
// loaded. A fixed tail ends the game from any state it may be left in, so
// that the end of the input never ends the process.
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "interp/game_output.h"
#include "interp/interpreter.h"
#include "ui/json_mode.h"
#include "world/cp866.h"

namespace {

// Leaving, confirmed, then the last key; twice, since the first command may
// come while the game waits for an answer that starts the game again.
constexpr const char* EndingTail =
    "\n{\"type\":\"command\",\"text\":\"выход\"}\n{\"type\":\"answer\",\"yes\":true}\n"
    "{\"type\":\"key\"}\n{\"type\":\"command\",\"text\":\"выход\"}\n"
    "{\"type\":\"answer\",\"yes\":true}\n{\"type\":\"key\"}\n";

std::FILE* nowhere;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    nowhere = std::fopen("/dev/null", "w");
    loadDemoGame();
    leaveScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    startFromDemoGame();
    std::string input(reinterpret_cast<const char*>(data), size);
    input += EndingTail;
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    if (in == nullptr) return 0;
    useJsonOutput(in, nowhere);
    showOpening();
    while (playCommand() == Cycle::GoOn) {
    }
    sayGoodbye("Пока!"_cp);
    std::fclose(in);
    return 0;
}
