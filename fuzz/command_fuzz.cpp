// The command path: typed command lines played through the interpreter on the
// demo game, through the line mode. Each input starts from the world
// as loaded and without a saved game.
#include <cstdio>

#include "fuzz_inputs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    useFuzzFrontEnd();
    loadDemoGame();
    leaveScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    startFromDemoGame();
    playCommands(data, size);
    return 0;
}
