// A program playing the demo through the JSON front end, in process: the
// demo's walkthrough as JSON lines read from memory, every object written to
// /dev/null. Reports commands per second of CPU; the goal is 100,000 or more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "interp/game_output.h"
#include "interp/interpreter.h"
#include "ui/json_mode.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/scene_file.h"
#include "world/verb_file.h"
#include "world/world.h"

namespace {

std::string walkthroughLines;  // the JSON lines a program sends
int commands = 0;              // how many of them are commands
std::FILE* nowhere;

// Turns a walkthrough's "> command" and "! key" lines into JSON lines: a key
// after the farewell is the last key, any other an answer.
bool readWalkthrough(const std::string& path) {
    std::ifstream file(path);
    bool farewell = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("> ", 0) == 0) {
            walkthroughLines += "{\"type\":\"command\",\"text\":\"" + line.substr(2) + "\"}\n";
            ++commands;
        } else if (line.rfind("! ", 0) == 0) {
            walkthroughLines += farewell
                                    ? std::string("{\"type\":\"key\"}\n")
                                    : "{\"type\":\"answer\",\"yes\":" +
                                          std::string(line[2] == 'y' ? "true" : "false") + "}\n";
        }
        if (line == "Пока!") farewell = true;
    }
    return commands > 0;
}

void loadDemo() {
    resetGameState();
    readConfiguration();
    loadVerbs();
    loadScenes();
}

void BM_JsonWalkthrough(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        loadDemo();
        std::FILE* in = fmemopen(walkthroughLines.data(), walkthroughLines.size(), "r");
        state.ResumeTiming();
        useJsonOutput(in, nowhere);
        showOpening();
        while (playCommand() == Cycle::GoOn) {
        }
        sayGoodbye("Пока!"_cp);
        state.PauseTiming();
        std::fclose(in);
        state.ResumeTiming();
        if (game.score != 100) {
            state.SkipWithError("the walkthrough did not reach 100 points");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * commands);
}

BENCHMARK(BM_JsonWalkthrough)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    nowhere = std::fopen("/dev/null", "w");
    std::string walkthrough = std::string(MWK_GAMES_DIR) + "/demo/walkthrough.txt";
    if (nowhere == nullptr || !readWalkthrough(walkthrough)) return 1;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::string(MWK_GAMES_DIR) + "/demo");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(previous);
    return 0;
}
