// The solver on small games written to a temporary folder, and on the demo:
// the full score, the dead ends with their shortest way in, what no play
// reaches, the budget, and the walkthrough it writes, replayed.
#include "author/solver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "author/replay.h"
#include "shell/shell.h"
#include "support/fixtures.h"
#include "support/max_world.h"

namespace {

const std::string Verbs =
    "Глаголы\n"
    "& идти 2 1 3 3 - на #\n"
    "& взять 1 1 3 3 - #\n"
    "& открыть 1 1 3 3 - #\n"
    "& бросить 3 1 3 3 - # в море\n";

const std::string ClosingAction = "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";

// A key on the shore opens the door, unless it was thrown into the sea
// first: the door asks that the throw never ran, since a carried thing is
// known only by its place in the inventory.
const std::string KeyAndSea =
    "Мир\n"
    "& Ключ и море / Проба. /\n"
    "-1 -1 -1 -1\n"
    "0 x x x x /\n"
    "3 3 1 0 - 0 0 0 - 0 0 0 - 1 -1 0 0 0 0 1\n"
    "Ключ тонет. /\n" +
    ClosingAction +
    "& Берег / Берег. /\n"
    "-1 -1 -1 -1\n"
    "1 ключ ключом ключу ключ\n"
    "Ключ. /\n"
    "2 дверь дверью двери дверь\n"
    "Дверь. /\n"
    "0 x x x x /\n"
    "1 1 1 1 - 0 0 0 - 0 0 0 - 1 1 0 0 0 5 1\n"
    "Вы взяли ключ. /\n"
    "2 1 2 1 - 1 1 1 1 0 0 0 0 0 - -1 0 -1 0 0 0 - 0 0 0 10 2\n"
    "Дверь открыта. /\n" +
    ClosingAction;

// A room whose scoring actions, opening the chest and taking the coin, have
// the conditions given (the chest also the effects given).
std::string room(const std::string& chest, const std::string& coin,
                 const std::string& chestEffects = "") {
    return "Мир\n"
           "& Сундук / Проба. /\n"
           "-1 -1 -1 -1\n"
           "0 x x x x /\n" +
           ClosingAction +
           "& Комната / Комната. /\n"
           "-1 -1 -1 -1\n"
           "1 монета монетой монете монету\n"
           "Монета. /\n"
           "2 сундук сундуком сундуку сундук\n"
           "Сундук. /\n"
           "0 x x x x /\n"
           "2 1 2 1 - " +
           chest + " 0 0 0 - " + chestEffects + " 0 0 0 - 0 0 0 5 1\nСундук открыт. /\n1 1 1 1 - " +
           coin + " 0 0 0 - 0 0 0 - 0 0 0 10 2\nВы взяли монету. /\n" + ClosingAction;
}

struct Solved {
    std::vector<std::string> lines;
    SolveResult result;
};

Solved solve(long maxStates = DefaultMaxStates, const char* walkthrough = nullptr) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    Solved solved;
    solved.result = solveGame({maxStates, walkthrough, ""}, out);
    std::fclose(out);
    std::string all(text, size);
    std::free(text);
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        solved.lines.push_back(all.substr(start, end - start));
    return solved;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The report without its last line, the figures, which vary.
std::string withoutFigures(const Solved& solved) {
    std::vector<std::string> lines = solved.lines;
    if (!lines.empty()) lines.pop_back();
    return joined(lines);
}

class Solver : public ::testing::Test {
protected:
    void writeGame(const std::string& scenes) {
        dir.writeBytes("verbs.dat", Verbs);
        dir.writeBytes("scenes.dat", scenes);
    }
    TempWorkDir dir;
};

// The demo can be won to its full score in every play: lighting the lamp
// before the boat is tied is answered, not taken as the end.
TEST_F(Solver, TheDemoReachesItsHundredPointsWithNoDeadEndAndItsWalkthroughReplays) {
    copyDemoGame(dir);
    std::string path = dir.path() + "/walkthrough.txt";
    Solved solved = solve(DefaultMaxStates, path.c_str());
    EXPECT_EQ(solved.result, FullScoreReachable) << joined(solved.lines);
    ASSERT_EQ(solved.lines.size(), 3u) << joined(solved.lines);
    EXPECT_EQ(solved.lines[0], "full score 100, the total score: reached in 28 commands");
    EXPECT_EQ(solved.lines[1], "dead ends: none");
    EXPECT_EQ(solved.lines[2].rfind("33664 states, ", 0), 0u) << solved.lines[2];

    Walkthrough walkthrough;
    ASSERT_TRUE(readWalkthrough(path.c_str(), walkthrough));
    char* text = nullptr;
    size_t size = 0;
    std::FILE* report = open_memstream(&text, &size);
    int status = replayWalkthrough(walkthrough, playReplayedGame, report);
    std::fclose(report);
    std::string replayed(text, size);
    std::free(text);
    EXPECT_EQ(status, 0) << replayed;
    EXPECT_EQ(replayed, "PASS: 28 commands, score 100\n");
}

TEST_F(Solver, AThrowThatLosesTheKeyIsADeadEndWithItsShortestWayIn) {
    writeGame(KeyAndSea);
    Solved solved = solve();
    EXPECT_EQ(solved.result, FullScoreReachable);
    EXPECT_EQ(withoutFigures(solved),
              "scenes.dat:5:1: warning: dead end: «бросить ключ в море» loses the full score (in 1 "
              "state); the shortest way: взять ключ; бросить ключ в море\n"
              "full score 15, the total score: reached in 2 commands\n"
              "dead ends: 1 state, after 1 command\n");
}

TEST_F(Solver, AFullScoreBelowTheTotalNamesWhatNeverScores) {
    struct Case {
        const char* why;
        std::string scenes;
        std::string report;
    } cases[] = {
        {"the coin asks for a state the chest never takes", room("", "1 1 7"),
         "scenes.dat:15:1: error: action 2 of scene 1 «Комната» («взять монету») never runs: its "
         "10 "
         "points are never scored\n"
         "full score 5, below the total score 15: no play scores every action\n"
         "dead ends: none\n"},
        {"the coin and the chest each ask that the other never ran", room("2 1 0", "1 1 0"),
         "scenes.dat:13:1: error: these scoring actions exclude one another, no play scores them "
         "all: action 1 of scene 1 «Комната» («открыть сундук») (5 points); action 2 of scene 1 "
         "«Комната» («взять монету») (10 points)\n"
         "scenes.dat:13:1: warning: dead end: «открыть сундук» loses the full score (in 1 state); "
         "the shortest way: открыть сундук\n"
         "full score 10, below the total score 15: no play scores every action\n"
         "dead ends: 1 state, after 1 command\n"},
    };
    for (const Case& c : cases) {
        writeGame(c.scenes);
        Solved solved = solve();
        EXPECT_EQ(solved.result, FullScoreUnreachable) << c.why;
        EXPECT_EQ(withoutFigures(solved), c.report) << c.why;
    }
}

// A bell whose ringing sets itself back to not done: it scores at every
// ring, and the full score counts it once.
TEST_F(Solver, AnActionReArmedByItsOwnEffectCountsOnceAndIsNoted) {
    writeGame(room("", "", "1 1 0"));
    Solved solved = solve();
    EXPECT_EQ(solved.result, FullScoreReachable);
    EXPECT_EQ(
        withoutFigures(solved),
        "scenes.dat:13:1: note: action 1 of scene 1 «Комната» («открыть сундук») scores again "
        "after an effect re-arms it; the full score counts it once, so a play's score can "
        "exceed it\n"
        "full score 15, the total score: reached in 2 commands\n"
        "dead ends: none\n");
}

// A garden no exit leads to, with an action of its own.
TEST_F(Solver, ASceneNoPlayReachesIsNamedAtItsLineWithItsActions) {
    writeGame(room("", "") +
              "& Сад / Сад. /\n"
              "-1 -1 -1 -1\n"
              "1 яблоко яблоком яблоку яблоко\n"
              "Яблоко. /\n"
              "0 x x x x /\n"
              "1 1 1 2 - 0 0 0 - 0 0 0 - 0 0 0 0 1\n"
              "Вы сорвали яблоко. /\n" +
              ClosingAction);
    Solved solved = solve();
    EXPECT_EQ(solved.result, FullScoreReachable);
    EXPECT_EQ(withoutFigures(solved),
              "scenes.dat:23:1: warning: action 1 of scene 2 «Сад» («взять яблоко») never runs\n"
              "scenes.dat:18:3: warning: scene 2 «Сад» is never reached\n"
              "full score 15, the total score: reached in 2 commands\n"
              "dead ends: none\n");
}

// A game the readers stop in is not solved: the solver would play a world
// other than the author's.
TEST_F(Solver, AGameReadOnlyInPartIsNotSolved) {
    writeGame(room("", "") + "& Сад / Сад. /\n-1 -1 x -1\n");
    Solved solved = solve();
    EXPECT_EQ(solved.result, GameUnreadable);
    ASSERT_FALSE(solved.lines.empty());
    EXPECT_EQ(solved.lines.back(),
              "not solved: the game is read only in part; mend the errors above");
    EXPECT_NE(solved.lines.front().find("scenes.dat:19:"), std::string::npos)
        << joined(solved.lines);
}

TEST_F(Solver, AGameLargerThanTheBudgetIsNotProven) {
    WorldFiles balls = looseBalls(16);
    dir.writeBytes("verbs.dat", balls.verbs);
    dir.writeBytes("scenes.dat", balls.scenes);
    Solved solved = solve(1000);
    EXPECT_EQ(solved.result, NotProven);
    ASSERT_EQ(solved.lines.size(), 2u) << joined(solved.lines);
    EXPECT_EQ(
        solved.lines[0].rfind("not proven: 1000 states explored; the best score found is ", 0), 0u)
        << solved.lines[0];
    EXPECT_EQ(solved.lines[1].rfind("1000 states, ", 0), 0u) << solved.lines[1];
}

TEST_F(Solver, AFolderWithoutScenesCannotBeRead) {
    dir.writeBytes("verbs.dat", Verbs);
    Solved solved = solve();
    EXPECT_EQ(solved.result, GameUnreadable);
    EXPECT_EQ(joined(solved.lines), "scenes.dat: error: cannot be read\n");
}

}  // namespace
