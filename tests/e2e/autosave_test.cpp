// Nothing lost when the window closes: a hang-up or SIGTERM puts the game
// away in autosave.dat before the program ends, --resume brings it back, and
// leaving through the game removes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

// Commands of the demo on a Latin keyboard.
const std::string TieBoat = "ghbdzpfnm kjlre";      // привязать лодку, +5
const std::string GoNorth = "blnb yf ctdth";        // идти на север
const std::string MoveStone = "jnjldbyenm rfvtym";  // отодвинуть камень, +5
const std::string GoWest = "blnb yf pfgfl";         // идти на запад: the shed
const std::string TakeSpade = "dpz kjg";            // взять лопату, +5
const std::string Inventory = "bydtynfhm";          // инвентарь
const std::string Help = "gjvjom";                  // помощь
const std::string Leave = "ds[jl";                  // выход

const std::string FirstScene = "Вы видите выходы к: северу.";
const std::string Resumed = "Игра продолжается с автосохранения.";
const std::string AutosaveThere = "Есть автосохранение прерванной игры: mwk --resume продолжит ее.";

bool exists(const TempWorkDir& dir, const std::string& name) {
    struct stat entry {};
    return stat((dir.path() + "/" + name).c_str(), &entry) == 0;
}

SessionSetup withArguments(std::vector<std::string> arguments) {
    SessionSetup setup;
    setup.arguments = std::move(arguments);
    return setup;
}

// Plays the demo into the shed with the spade in hand and 15 points.
void playIntoTheShed(TerminalSession& session) {
    ASSERT_TRUE(session.waitForText(FirstScene)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(TieBoat, "счет +5")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(GoNorth, "локацию Развилка")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(MoveStone, "Вы упираетесь плечом")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(GoWest, "локацию Сарай")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(TakeSpade, "Вы берете лопату")) << session.screenText();
}

// The terminal is closed in the middle of the game; the next start with
// --resume is in the same place, with the same things and the same score.
TEST(Autosave, AHangUpPutsTheGameAwayAndResumeBringsItBack) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    {
        TerminalSession session(dir.path());
        ASSERT_NO_FATAL_FAILURE(playIntoTheShed(session));
        session.hangUp();
        EXPECT_EQ(session.waitForExit(), 0);
    }
    EXPECT_TRUE(exists(dir, "autosave.dat"));
    EXPECT_FALSE(exists(dir, "save.dat")) << "the player's own save is not touched";

    TerminalSession session(dir.path(), withArguments({"--resume"}));
    ASSERT_TRUE(session.waitForText(Resumed)) << session.screenText();
    // The shed as it is once the spade is gone, under the heading.
    EXPECT_TRUE(session.waitForText("угол, где")) << session.screenText();
    EXPECT_FALSE(session.findText(FirstScene)) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: письмо, спички, лопата."))
        << session.screenText();
    EXPECT_TRUE(session.enterCommand(Help, "Ваш счет: 15")) << session.screenText();
}

// Every front end a player plays through puts the game away on a hang-up and
// on SIGTERM, and gives the terminal back when there still is one; Ctrl-C
// leaves without saving, as it always has.
TEST(Autosave, EveryFrontEndPutsTheGameAwayOnAHangUpOrSigterm) {
    enum Stop { HangUp, Terminate, Interrupt };
    struct Case {
        std::vector<std::string> arguments;
        std::string ready;  // shown once the game waits for a command
        Stop stop;
    };
    const Case cases[] = {
        {{}, FirstScene, HangUp},
        {{}, FirstScene, Terminate},
        {{}, FirstScene, Interrupt},
        {{"--plain"}, "> ", HangUp},
        {{"--plain"}, "> ", Terminate},
        {{"--plain"}, "> ", Interrupt},
        {{"--json"}, "\"for\":\"command\"", HangUp},
        {{"--json"}, "\"for\":\"command\"", Terminate},
    };
    for (const Case& test : cases) {
        std::string shown = test.arguments.empty() ? "screen" : test.arguments[0];
        SCOPED_TRACE(shown + (test.stop == HangUp      ? " hung up"
                              : test.stop == Terminate ? " SIGTERM"
                                                       : " SIGINT"));
        TempWorkDir dir;
        ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
        TerminalSession session(dir.path(), withArguments(test.arguments));
        ASSERT_TRUE(session.waitUntil([&] {
            return session.output().find(test.ready) != std::string::npos;
        })) << session.screenText();
        if (test.stop == HangUp)
            session.hangUp();
        else
            session.sendSignal(test.stop == Terminate ? SIGTERM : SIGINT);
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_EQ(exists(dir, "autosave.dat"), test.stop != Interrupt);
        if (test.stop == HangUp) continue;
        if (test.arguments.empty())
            EXPECT_TRUE(session.terminalRestored());
        else
            EXPECT_TRUE(session.lineDisciplineRestored());
        if (test.arguments == std::vector<std::string>{"--json"}) {
            EXPECT_NE(session.output().find("{\"type\":\"end\",\"turn\":0,\"status\":0}"),
                      std::string::npos)
                << session.output();
        }
    }
}

// A save that cannot be written is said on standard error, once the terminal
// is back, and the status is 1.
TEST(Autosave, ASaveThatCannotBeWrittenEndsWithOne) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    SessionSetup setup;
    // No file may grow: a full disk, without the signal that would end the program.
    setup.launch = {"", {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\""}, {}};
    TerminalSession session(dir.path(), setup);
    ASSERT_TRUE(session.waitForText(FirstScene)) << session.screenText();
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(session.terminalRestored());
    EXPECT_NE(session.output().find("mwk: the game could not be saved to autosave.dat"),
              std::string::npos);
    EXPECT_FALSE(exists(dir, "autosave.dat"));
}

// Once the game has ended there is nothing to put away; leaving through the
// game removes the autosave it had, which a normal start points to.
TEST(Autosave, LeavingThroughTheGameRemovesItAndAnEndedGameIsNotSaved) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    {
        TerminalSession session(dir.path());
        ASSERT_TRUE(session.enterCommand(TieBoat, "счет +5")) << session.screenText();
        session.sendSignal(SIGTERM);
        ASSERT_EQ(session.waitForExit(), 0);
    }
    ASSERT_TRUE(exists(dir, "autosave.dat"));

    TerminalSession session(dir.path());
    ASSERT_TRUE(session.waitForText(AutosaveThere)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(Leave, "Вы уверены? y/n")) << session.screenText();
    session.type("y");
    ASSERT_TRUE(session.waitForText("Пока!")) << session.screenText();
    session.sendSignal(SIGTERM);  // while the farewell waits for its key
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(session.terminalRestored());
    EXPECT_FALSE(exists(dir, "autosave.dat"));
}

// Without an autosave, or with one that does not fit the game, --resume
// starts the game from its beginning and says why; the unfitting one stays.
TEST(Autosave, ResumeWithoutAFittingAutosaveStartsAfreshAndSaysSo) {
    struct Case {
        const char* autosave;  // null: none
        const char* said;
    };
    const Case cases[] = {
        {nullptr, "Автосохранения нет: игра начата сначала."},
        {"2 40\n0 \n-1 -1", "Автосохранение не подходит к этой игре: игра начата сначала."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.said);
        TempWorkDir dir;
        ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
        if (test.autosave != nullptr) dir.writeBytes("autosave.dat", test.autosave);
        PipedResult result = runPiped({{"--plain", "--resume"}, "инвентарь\n", dir.path(), {}, ""});
        EXPECT_EQ(result.status, 0);
        size_t opening = result.output.find(FirstScene);
        size_t said = result.output.find(test.said);
        ASSERT_NE(opening, std::string::npos) << result.output;
        EXPECT_NE(said, std::string::npos) << result.output;
        EXPECT_LT(opening, said) << "the note comes under the opening";
        EXPECT_NE(result.output.find("Ваш инвентарь: письмо, спички."), std::string::npos);
        EXPECT_EQ(dir.read("autosave.dat"), test.autosave == nullptr ? "" : test.autosave);
    }
}

}  // namespace
