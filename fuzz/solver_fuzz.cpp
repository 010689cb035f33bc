// The solver on any small game: the input holds verbs.dat, a NUL byte and
// scenes.dat. Each game is solved with a budget of 10,000 states, which the
// store must keep to.
#include <cstdio>

#include "author/solver.h"
#include "fuzz_checks.h"
#include "fuzz_inputs.h"
#include "fuzz_support.h"

namespace {

constexpr long Budget = 10000;
std::FILE* discarded = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    leaveScratchDirectory();
    discarded = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InScratchDirectory here;
    SplitInput files = splitAtFirstNul(data, size);
    writeFuzzFile("verbs.dat", files.before.data, files.before.size);
    writeFuzzFile("scenes.dat", files.after.data, files.after.size);
    SolveResult result = solveGame({Budget, nullptr, ""}, discarded);
    require(result >= FullScoreReachable && result <= NotProven, "solve result");
    SolveFigures figures = lastSolveFigures();
    require(figures.states <= Budget, "states kept within the budget");
    require(result != NotProven || figures.states == Budget, "the budget reached when not proven");
    checkVerbs();
    checkScenes();
    return 0;
}
