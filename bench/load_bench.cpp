// Loading the maximal world, against one plain pass that only splits the same
// files into tokens, and against one pass of `LC_ALL=C wc -w` over its
// scenes.dat: loading a CP866 world costs at most that pass, CPU time. And
// the author's check of a maximal world whose references hold, which reads
// the world once through the same readers: at most 1.5 times its load.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "author/game_check.h"
#include "support/max_world.h"
#include "world/scene_file.h"
#include "world/tokens.h"
#include "world/verb_file.h"

namespace {

const char* const LoadName = "BM_LoadWorld";
const char* const PlainName = "BM_PlainTokenPass";
const char* const WordCountName = "BM_WordCountScenes";
const char* const LoadCleanName = "BM_LoadCleanWorld";
const char* const CheckCleanName = "BM_CheckCleanWorld";

int64_t worldBytes = 0;
std::filesystem::path fullWorld;   // the maximal world
std::filesystem::path cleanWorld;  // the maximal world whose references hold

void writeFile(const std::filesystem::path& folder, const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    if (folder == fullWorld) worldBytes += static_cast<int64_t>(bytes.size());
}

double childSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One `wc -w` pass over the world's scenes.dat in the C locale; its time is
// the CPU time of the child processes.
void BM_WordCountScenes(benchmark::State& state) {
    std::filesystem::current_path(fullWorld);
    for (auto _ : state) {
        double before = childSeconds();
        if (std::system("LC_ALL=C wc -w scenes.dat >/dev/null") != 0)
            state.SkipWithError("wc failed");
        state.SetIterationTime(childSeconds() - before);
    }
}

// Start-up's loading of the clean world, as the check's yardstick.
void BM_LoadCleanWorld(benchmark::State& state) {
    std::filesystem::current_path(cleanWorld);
    for (auto _ : state) {
        resetGameState();
        loadVerbs();
        benchmark::DoNotOptimize(loadScenes());
    }
}

void BM_CheckCleanWorld(benchmark::State& state) {
    std::filesystem::current_path(cleanWorld);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) benchmark::DoNotOptimize(checkGame("", out));
    std::fclose(out);
}

// Start-up's loading: the verb table, then every scene.
void BM_LoadWorld(benchmark::State& state) {
    std::filesystem::current_path(fullWorld);
    for (auto _ : state) {
        clearInventory();
        loadVerbs();
        benchmark::DoNotOptimize(loadScenes());
    }
    if (game.sceneCount != MaxScenes) state.SkipWithError("the world did not load whole");
    state.SetBytesProcessed(state.iterations() * worldBytes);
}

// A restart: every scene again.
void BM_RestartScenes(benchmark::State& state) {
    std::filesystem::current_path(fullWorld);
    for (auto _ : state) {
        clearInventory();
        benchmark::DoNotOptimize(loadScenes());
    }
}

void BM_PlainTokenPass(benchmark::State& state) {
    std::filesystem::current_path(fullWorld);
    for (auto _ : state) {
        int64_t tokens = 0;
        for (const char* name : {"verbs.dat", "scenes.dat"}) {
            TokenReader reader;
            if (!openTokens(reader, name)) state.SkipWithError("no file");
            char token[TokenSize];
            while (readToken(reader, token, TokenSize)) ++tokens;
            closeTokens(reader);
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * worldBytes);
}

BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestartScenes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTokenPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WordCountScenes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadCleanWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCleanWorld)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's time per iteration (the median
// when there are repetitions) for the ratios printed at the end: real time,
// and CPU time (for wc, its children's, which it reports as its time).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;
    std::map<std::string, double> cpuMilliseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            double unitsPerMs = benchmark::GetTimeUnitMultiplier(run.time_unit) / 1e3;
            const std::string& name = run.run_name.function_name;
            milliseconds[name] = run.GetAdjustedRealTime() / unitsPerMs;
            cpuMilliseconds[name] =
                (name == WordCountName ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                unitsPerMs;
        }
    }

    // Prints "what a ms, what b ms, ratio r (goal: at most g)" of CPU times.
    void printRatio(const char* what, const char* a, const char* b, double goal) {
        auto first = cpuMilliseconds.find(a);
        auto second = cpuMilliseconds.find(b);
        if (first == cpuMilliseconds.end() || second == cpuMilliseconds.end()) return;
        std::printf("%s: %s %.2f ms, %s %.2f ms CPU, ratio %.2f (goal: at most %.1f)\n", what, a,
                    first->second, b, second->second, first->second / second->second, goal);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::string directory = (std::filesystem::temp_directory_path() / "mwk-bench-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr) return 1;
    std::filesystem::path previous = std::filesystem::current_path();
    fullWorld = std::filesystem::path(directory) / "full";
    cleanWorld = std::filesystem::path(directory) / "clean";
    std::filesystem::create_directories(fullWorld);
    std::filesystem::create_directories(cleanWorld);
    WorldFiles world = maximalWorld();
    writeFile(fullWorld, "verbs.dat", world.verbs);
    writeFile(fullWorld, "scenes.dat", world.scenes);
    WorldFiles clean = cleanMaximalWorld();
    writeFile(cleanWorld, "verbs.dat", clean.verbs);
    writeFile(cleanWorld, "scenes.dat", clean.scenes);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);

    std::printf("world files: %lld bytes (verbs.dat %zu, scenes.dat %zu)\n",
                static_cast<long long>(worldBytes), world.verbs.size(), world.scenes.size());
    auto load = reporter.milliseconds.find(LoadName);
    auto plain = reporter.milliseconds.find(PlainName);
    if (load != reporter.milliseconds.end() && plain != reporter.milliseconds.end())
        std::printf("load %.2f ms, plain token pass %.2f ms, ratio %.2f (goal: at most 2)\n",
                    load->second, plain->second, load->second / plain->second);
    reporter.printRatio("load against wc -w", LoadName, WordCountName, 1);
    reporter.printRatio("check against load", CheckCleanName, LoadCleanName, 1.5);
    return 0;
}
