// The configuration reader on any mwk.cfg.
#include <cstring>

#include "fuzz_checks.h"
#include "fuzz_support.h"
#include "world/config.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    leaveScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    writeFuzzFile("mwk.cfg", data, size);
    readConfiguration();
    // Whatever bytes the file holds, the default reply must keep a NUL inside its fixed-size
    // array, or the run aborts as a crash.
    require(terminated(settings.defaultReply), "default reply");
    return 0;
}
