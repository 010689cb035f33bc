// mwk --verbose: a move is followed by the new place as looking around
// describes it, in play and in a replay; without the option, by its name
// alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

const std::string DemoDir = std::string(MWK_GAMES_DIR) + "/demo";
const std::string Arrived = "Вы успешно перешли на локацию Развилка";
const std::string ForkText = "Тропа разбегается в три стороны";
const std::string ForkExits = "Вы видите выходы к: востоку, северу, югу.";

// On the screen the description and the exits come right under the move's
// line; a way that is closed describes nothing.
TEST(Verbose, TheScreenDescribesThePlaceAfterAMoveOnlyWithTheOption) {
    for (bool verbose : {true, false}) {
        SCOPED_TRACE(verbose ? "--verbose" : "without --verbose");
        TempWorkDir dir;
        ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
        SessionSetup setup;
        if (verbose) setup.arguments = {"--verbose"};
        TerminalSession session(dir.path(), setup);
        ASSERT_TRUE(session.waitForText("Вы видите выходы к: северу.")) << session.screenText();
        ASSERT_TRUE(session.enterCommand("blnb yf ye", "Туда пройти нельзя."));  // идти на юг
        ASSERT_TRUE(session.enterCommand("blnb yf ctdth", Arrived)) << session.screenText();
        // The next command's reply shows that the move's reply is complete.
        ASSERT_TRUE(session.enterCommand("bydtynfhm", "Ваш инвентарь")) << session.screenText();
        std::optional<CellPosition> move = session.findText(Arrived);
        std::optional<CellPosition> text = session.findText(ForkText);
        std::optional<CellPosition> exits = session.findText(ForkExits);
        EXPECT_EQ(text.has_value(), verbose) << session.screenText();
        EXPECT_EQ(exits.has_value(), verbose) << session.screenText();
        if (!verbose || !text || !exits) continue;
        EXPECT_EQ(text->row, move->row + 1) << session.screenText();
        EXPECT_GT(exits->row, text->row);
        EXPECT_EQ(session.rowText(move->row - 1), "Туда пройти нельзя.") << session.screenText();
    }
}

// A replay plays as the option says: a walkthrough that expects the
// description after a move passes with --verbose and fails without it.
TEST(Verbose, AReplayDescribesThePlaceAfterAMoveOnlyWithTheOption) {
    TempWorkDir dir;
    dir.writeBytes("w.txt", "> идти на север\n" + Arrived + "\n" + ForkText + "\n" + ForkExits +
                                "\n> идти на юг\n" + "Вы стоите на скрипучих мостках\n");
    std::string walkthrough = dir.path() + "/w.txt";
    PipedResult verbose =
        runPiped({{"--replay", walkthrough, "--verbose", DemoDir}, "", "", {}, ""});
    EXPECT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_EQ(verbose.output, "PASS: 2 commands, score 0\n");
    PipedResult plain = runPiped({{"--replay", walkthrough, DemoDir}, "", "", {}, ""});
    EXPECT_EQ(plain.status, 1) << plain.output;
    EXPECT_EQ(plain.output.rfind(walkthrough + ":3: expected \"" + ForkText + "\"", 0), 0u)
        << plain.output;
}

}  // namespace
