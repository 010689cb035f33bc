// The solver on the demo, which it must settle completely in well under half
// a second of CPU, and on a room of loose balls that can be taken in any
// order (2 to the power of their number of states), where the rate of
// commands and the memory per state show. The goal: at least 300,000
// commands per second of CPU, the dead-end analysis included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "author/solver.h"
#include "support/max_world.h"

namespace {

constexpr int Balls = 16;

std::string demoDir;
std::string ballsDir;
std::FILE* nowhere;

void solveIn(benchmark::State& state, const std::string& dir) {
    std::filesystem::current_path(dir);
    SolveFigures total{};
    for (auto _ : state) {
        SolveResult result = solveGame({DefaultMaxStates, nullptr, ""}, nowhere);
        if (result != FullScoreReachable) {
            state.SkipWithError("the game was not solved");
            break;
        }
        SolveFigures figures = lastSolveFigures();
        total.commands += figures.commands;
        total.cpuSeconds += figures.cpuSeconds;
        total.states = figures.states;
        total.memoryBytes = figures.memoryBytes;
    }
    state.counters["states"] = static_cast<double>(total.states);
    state.counters["commands_per_cpu_s"] =
        total.cpuSeconds > 0 ? static_cast<double>(total.commands) / total.cpuSeconds : 0;
    state.counters["bytes_per_state"] =
        total.states > 0 ? static_cast<double>(total.memoryBytes) / total.states : 0;
}

void BM_SolveDemo(benchmark::State& state) {
    solveIn(state, demoDir);
}

void BM_SolveBalls(benchmark::State& state) {
    solveIn(state, ballsDir);
}

BENCHMARK(BM_SolveDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SolveBalls)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

bool makeBalls() {
    ballsDir = writeWorldFolder(looseBalls(Balls));
    return !ballsDir.empty();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    nowhere = std::fopen("/dev/null", "w");
    demoDir = std::string(MWK_GAMES_DIR) + "/demo";
    if (nowhere == nullptr || !makeBalls()) return 1;
    std::filesystem::path previous = std::filesystem::current_path();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(ballsDir);
    return 0;
}
