// Walkthroughs replayed in this very process, as the page must: the game's
// tables start afresh for every replay, and the end of a walkthrough ends
// the game, never the process that replays it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "author/replay.h"
#include "shell/shell.h"
#include "support/fixtures.h"

namespace {

// A replay that ended the process would take this test with it, with status
// 0 as if it had passed; the guard turns that into a failure.
bool replaying = false;

void failIfReplaying() {
    if (!replaying) return;
    std::fputs("the replay ended the process\n", stderr);
    std::_Exit(1);
}

// The report of replaying `text` on the demo in `dir`.
std::string replay(const TempWorkDir& dir, const std::string& text, int& status) {
    dir.writeBytes("walkthrough.txt", text);
    Walkthrough walkthrough;
    if (!readWalkthrough("walkthrough.txt", walkthrough)) return "unreadable";
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* report = open_memstream(&bytes, &size);
    static const bool guarded = std::atexit(failIfReplaying) == 0;
    EXPECT_TRUE(guarded);
    replaying = true;
    status = replayWalkthrough(walkthrough, playReplayedGame, report);
    replaying = false;
    std::fclose(report);
    std::string written(bytes, size);
    std::free(bytes);
    return written;
}

TEST(InProcessReplay, EachReplayStartsFromTheOpening) {
    TempWorkDir dir;
    copyDemoGame(dir);
    const std::string tieTheBoat = "> привязать лодку\nсчет +5\n";
    for (int run = 1; run <= 2; ++run) {
        int status = -1;
        EXPECT_EQ(replay(dir, tieTheBoat, status), "PASS: 1 commands, score 5\n") << run;
        EXPECT_EQ(status, 0) << run;
    }
}

TEST(InProcessReplay, TheEndOfTheLinesEndsTheGameWhereverItWaits) {
    struct Case {
        const char* where;
        std::string walkthrough;
        std::string report;
    } cases[] = {
        {"at a command", "> привязать лодку\n= 0\n", "PASS: 1 commands, score 5\n"},
        {"at the question of leaving", "> выход\nВы уверены? y/n\n~ Пока!\n= 0\n",
         "PASS: 1 commands, score 0\n"},
        {"at the question of starting again", "> сначала\nВы уверены? y/n\n= 0\n",
         "PASS: 1 commands, score 0\n"},
        {"after the farewell", "> выход\n! y\nПока!\n= 0\n", "PASS: 1 commands, score 0\n"},
    };
    TempWorkDir dir;
    copyDemoGame(dir);
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(replay(dir, c.walkthrough, status), c.report) << c.where;
        EXPECT_EQ(status, 0) << c.where;
    }
}

}  // namespace
