// mwk --replay: the built program plays small walkthroughs of a small game
// and reports a pass, or the first line whose expectation failed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "support/fixture_games.h"
#include "support/fixtures.h"

namespace {

// One room with a stone: taking it scores 5, throwing it once taken scores 5
// and ends the game. The first text is longer than a row, so it wraps.
const std::string& Verbs = StoneGameVerbs;
const std::string& Scenes = StoneGameScenes;
const std::string& Config = StoneGameConfig;

struct Finished {
    int status;          // the program's exit status; -1 when it did not exit
    std::string output;  // standard output and standard error
};

// Runs the built program with `arguments` in the working directory.
Finished runMwk(const std::string& arguments) {
    std::string command = std::string(MWK_PROGRAM) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    Finished run{-1, ""};
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

void writeGame(const TempWorkDir& dir, const std::string& folder) {
    if (!folder.empty()) mkdir((dir.path() + "/" + folder).c_str(), 0755);
    std::string prefix = folder.empty() ? "" : folder + "/";
    dir.write(prefix + "verbs.dat", Verbs);
    dir.write(prefix + "scenes.dat", Scenes);
    dir.write(prefix + "mwk.cfg", Config);
}

// The whole game, from the opening to the farewell.
const std::string Passing =
    "# the whole game\n"                               // 1
    "Проба\n"                                          // 2
    "На полу лежит камень.\n"                          // 3
    "\n"                                               // 4
    "> взять камень\n"                                 // 5
    "кажется: внутри, должно быть, спрятано что-то\n"  // 6: wrapped in the reply
    "счет +5\n"                                        // 7
    "~ Не понимаю\n"                                   // 8
    "> прыгать\n"                                      // 9
    "Не понимаю.\n"                                    // 10
    "> бросить камень\n"                               // 11
    "Вы бросили камень.\n"                             // 12
    "Начать сначала? y/n\n"                            // 13
    "! n\n"                                            // 14
    "Пока!\n"                                          // 15
    "! q\n"                                            // 16
    "= 0\n";                                           // 17

struct ReplayCase {
    const char* name;
    std::string walkthrough;
    int status;
    std::string firstLine;  // the first line of the report
    std::string shown;      // also in the report: the reply printed with a failure
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replay, ReportsThePassOrTheFirstFailedLine) {
    const ReplayCase& c = GetParam();
    TempWorkDir dir;
    writeGame(dir, "");
    dir.writeBytes("w.txt", c.walkthrough);
    Finished run = runMwk("--replay w.txt");
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine) << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
}

// `text` with the first `from` replaced by `to`.
std::string edit(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Walkthroughs, Replay,
    ::testing::Values(
        ReplayCase{"Passing", Passing, 0, "PASS: 3 commands, score 10", ""},
        ReplayCase{"MissingInTheOpening", edit(Passing, "Проба\n", "Пробка\n"), 1,
                   "w.txt:2: expected \"Пробка\"", "На полу лежит камень."},
        ReplayCase{"MissingInAReply", edit(Passing, "счет +5\n", "счет +50\n"), 1,
                   "w.txt:7: expected \"счет +50\"", "Вы подняли камень."},
        // The opening's text is no answer for a later command.
        ReplayCase{"FromAnEarlierReply", edit(Passing, "Не понимаю.\n", "лежит камень\n"), 1,
                   "w.txt:10: expected \"лежит камень\"", "Не понимаю."},
        ReplayCase{"MustNotShow", edit(Passing, "~ Не понимаю\n", "~ металлическое\n"), 1,
                   "w.txt:8: must not show \"металлическое\"", "Вы подняли камень."},
        ReplayCase{"WrongStatus", edit(Passing, "= 0\n", "= 1\n"), 1,
                   "w.txt:17: expected status 1, the game ended with status 0", ""},
        ReplayCase{"AfterTheEnd", edit(Passing, "= 0\n", "> взять камень\nВы подняли камень.\n"), 1,
                   "w.txt:18: expected \"Вы подняли камень.\"", "(no reply: the game had ended)"},
        ReplayCase{"ACommandAfterTheStatus", Passing + "> взять камень\n", 2,
                   "mwk: w.txt:18: a line to type after the game has ended (its status is at "
                   "line 17); put the status last",
                   ""},
        // A command typed where the game asks a question is taken as no answer.
        ReplayCase{"AQuestionLeftUnanswered", edit(Passing, "! n\n", "> осмотреться\n"), 1,
                   "w.txt:15: expected \"Пока!\"",
                   "(no reply: the game is asking «Начать сначала? y/n»; answer it with a line "
                   "'! y' or '! n')"},
        ReplayCase{"MarksWithoutTheirSpace",
                   edit(edit(Passing, "> прыгать\n", ">прыгать\n"), "! n\n", "!n\n"), 0,
                   "PASS: 3 commands, score 10", ""},
        ReplayCase{"CrLfAndByteOrderMark", "\xEF\xBB\xBFПроба\r\n> взять камень\r\nсчет +5\r\n", 0,
                   "PASS: 1 commands, score 5", ""},
        ReplayCase{"StatusNotANumber", edit(Passing, "= 0\n", "= ноль\n"), 2,
                   "mwk: w.txt:17: the status must be a number from 0 to 255", ""},
        ReplayCase{"StatusOutOfRange", edit(Passing, "= 0\n", "= 256\n"), 2,
                   "mwk: w.txt:17: the status must be a number from 0 to 255", ""}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// The walkthrough's path is taken from where the program started, before it
// enters the game folder.
TEST(ReplayPaths, WalkthroughBesideTheGameFolder) {
    TempWorkDir dir;
    writeGame(dir, "game");
    dir.writeBytes("w.txt", Passing);
    Finished run = runMwk("--replay w.txt game");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "PASS: 3 commands, score 10\n");
}

TEST(ReplayPaths, UnreadableWalkthroughOrGameIsStatusTwo) {
    TempWorkDir dir;
    writeGame(dir, "game");
    dir.writeBytes("w.txt", Passing);
    dir.writeBytes("huge.txt", std::string((1 << 20) + 1, '#'));
    mkdir((dir.path() + "/empty").c_str(), 0755);
    for (const char* arguments :
         {"--replay missing.txt game", "--replay game game", "--replay huge.txt game",
          "--replay w.txt missing", "--replay w.txt empty", "--replay w.txt game/missing"}) {
        Finished run = runMwk(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find("PASS"), std::string::npos) << arguments;
    }
    // Without a game folder, the working directory must hold the game.
    std::string here = dir.path();
    TempWorkDir elsewhere;
    EXPECT_EQ(runMwk("--replay " + here + "/w.txt").status, 2);
}

TEST(ReplayPaths, TheOptionNeedsItsWalkthrough) {
    TempWorkDir dir;
    EXPECT_EQ(runMwk("--replay").status, 2);
}

}  // namespace
