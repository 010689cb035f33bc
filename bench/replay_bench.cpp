// What an author runs over and over: replaying a walkthrough and checking the
// game, on the demo and on the maximal world. Each replay plays the game
// afresh, in process, as `mwk --replay` does; the demo's walkthrough
// should take well under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "author/game_check.h"
#include "author/replay.h"
#include "shell/shell.h"
#include "support/max_world.h"

namespace {

// A walk through the maximal world's first scene: the interpreter's own
// commands, each printing the longest texts there are.
const char* const MaxWorldWalkthrough =
    "> осмотреться\n"
    "> инвентарь\n"
    "> помощь\n"
    "Ваш счет: 0\n"
    "> идти на север\n"
    "> осмотреться\n"
    "> идти на юг\n"
    "> осмотреться\n"
    "> помощь\n"
    "Ваш счет: 0\n";

std::string demoDir;
std::string maxWorldDir;
Walkthrough demoWalkthrough;
Walkthrough maxWorldWalkthrough;
std::FILE* nowhere;

void replayIn(benchmark::State& state, const std::string& dir, const Walkthrough& walkthrough) {
    std::filesystem::current_path(dir);
    for (auto _ : state) {
        if (replayWalkthrough(walkthrough, playReplayedGame, nowhere) == 0) continue;
        state.SkipWithError("the walkthrough did not pass");
        break;
    }
}

void checkIn(benchmark::State& state, const std::string& dir) {
    std::filesystem::current_path(dir);
    for (auto _ : state) {
        if (checkGame("", nowhere) != CheckUnreadable) continue;
        state.SkipWithError("the game cannot be read");
        break;
    }
}

void BM_ReplayDemo(benchmark::State& state) {
    replayIn(state, demoDir, demoWalkthrough);
}

void BM_ReplayMaxWorld(benchmark::State& state) {
    replayIn(state, maxWorldDir, maxWorldWalkthrough);
}

void BM_CheckDemo(benchmark::State& state) {
    checkIn(state, demoDir);
}

void BM_CheckMaxWorld(benchmark::State& state) {
    checkIn(state, maxWorldDir);
}

BENCHMARK(BM_ReplayDemo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplayMaxWorld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckDemo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckMaxWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maximal world and its walkthrough in a fresh temporary folder.
bool makeMaxWorld() {
    maxWorldDir = writeWorldFolder(maximalWorld());
    if (maxWorldDir.empty()) return false;
    std::string walkthrough = maxWorldDir + "/walkthrough.txt";
    std::ofstream(walkthrough, std::ios::binary) << MaxWorldWalkthrough;
    return readWalkthrough(walkthrough.c_str(), maxWorldWalkthrough);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    nowhere = std::fopen("/dev/null", "w");
    demoDir = std::string(MWK_GAMES_DIR) + "/demo";
    std::string demoPath = demoDir + "/walkthrough.txt";
    if (nowhere == nullptr || !readWalkthrough(demoPath.c_str(), demoWalkthrough) ||
        !makeMaxWorld())
        return 1;
    std::filesystem::path previous = std::filesystem::current_path();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(maxWorldDir);
    return 0;
}
