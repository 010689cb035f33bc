// The walkthrough reader of mwk --replay on any file.
#include <cstdio>

#include "author/replay.h"
#include "fuzz_checks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    leaveScratchDirectory();
    // The reader says on standard error why a file is refused; that is no finding.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    writeFuzzFile("walkthrough.txt", data, size);
    Walkthrough walkthrough;
    if (!readWalkthrough("walkthrough.txt", walkthrough)) return 0;
    int previous = 0;
    for (const WalkthroughLine& line : walkthrough.lines) {
        require(line.number > previous, "lines in file order");
        require(line.reply >= 0, "reply index");
        previous = line.number;
    }
    return 0;
}
