// The author's checker and the map on any game folder: the input holds
// verbs.dat, a NUL byte, scenes.dat, a NUL byte and mwk.cfg.
#include <cstdio>

#include "author/game_check.h"
#include "author/world_map.h"
#include "fuzz_checks.h"
#include "fuzz_inputs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    leaveScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    SplitInput verbsAndRest = splitAtFirstNul(data, size);
    SplitInput scenesAndConfig = splitAtFirstNul(verbsAndRest.after.data, verbsAndRest.after.size);
    writeFuzzFile("verbs.dat", verbsAndRest.before.data, verbsAndRest.before.size);
    writeFuzzFile("scenes.dat", scenesAndConfig.before.data, scenesAndConfig.before.size);
    writeFuzzFile("mwk.cfg", scenesAndConfig.after.data, scenesAndConfig.after.size);
    CheckResult checked = checkGame("", discardedOutput());
    require(checked == CheckClean || checked == CheckErrors || checked == CheckUnreadable,
            "check result");
    checkVerbs();
    printMap(discardedOutput(), discardedOutput());
    checkScenes();
    return 0;
}
