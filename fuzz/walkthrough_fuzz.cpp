// The walkthrough reader of mwk --replay on any file.
#include <cstdio>

#include "author/replay.h"
#include "fuzz_checks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Entering and leaving at once still makes the scratch directory and hands libFuzzer its
    // arguments; this reader needs no world loaded.
    enterScratchDirectory(argc, argv);
    leaveScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    writeFuzzFile("walkthrough.txt", data, size);
    Walkthrough walkthrough;
    if (!readWalkthrough("walkthrough.txt", walkthrough, discardedOutput())) return 0;
    int previous = 0;
    for (const WalkthroughLine& line : walkthrough.lines) {
        // previous starts at 0, so the first line number must be at least 1 and each later one
        // must be strictly greater.
        require(line.number > previous, "lines in file order");
        require(line.reply >= 0, "reply index");
        previous = line.number;
    }
    return 0;
}
