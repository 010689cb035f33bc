// Saving, loading and starting again as the player does them at the keyboard.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixture_games.h"
#include "support/fixtures.h"
#include "support/terminal_session.h"

namespace {

namespace fs = std::filesystem;

const char* const Verbs = KeyboardGameVerbs;

// A room with a stone that can be taken for 5 points, and a garden to the east.
const char* const Scenes = KeyboardGameScenes;

// Commands as typed on a Latin keyboard.
const std::string Save = "cj[hfybnmcz";        // сохраниться
const std::string Load = "pfuhepbnmcz";        // загрузиться
const std::string Restart = "cyfxfkf";         // сначала
const std::string TakeStone = "dpznm rfvtym";  // взять камень
const std::string GoEast = "blnb yf djcnjr";   // идти на восток
const std::string Inventory = "bydtynfhm";     // инвентарь
const std::string Help = "gjvjom";             // помощь

const std::string RoomText = "Вы в комнате.";

struct Game {
    Game() {
        dir.write("verbs.dat", Verbs);
        dir.write("scenes.dat", Scenes);
    }
    TempWorkDir dir;
};

// True when `text` shows on a row below the first row holding `marker`.
bool shownBelow(const TerminalSession& session, const std::string& marker,
                const std::string& text) {
    auto at = session.findText(marker);
    if (!at) return false;
    for (int row = at->row + 1; row < session.rows(); ++row)
        if (session.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

TEST(SavedGameAtTheKeyboard, LoadBringsBackTheSavedSceneScoreAndInventory) {
    Game game;
    TerminalSession session(game.dir.path());
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(Save, "Игра сохранена")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(TakeStone, "Вы подняли камень.")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(GoEast, "Вы успешно перешли на локацию"))
        << session.screenText();

    ASSERT_TRUE(session.enterCommand(Load, "Загрузка прошла успешно")) << session.screenText();
    EXPECT_TRUE(session.waitUntil([&] { return shownBelow(session, "Загрузка", RoomText); }))
        << session.screenText();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: пусто.")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Help, "Ваш счет: 0")) << session.screenText();
    // The stone lies in the room again and can be taken again.
    session.type(TakeStone);
    session.pressEnter();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: камень.")) << session.screenText();
}

TEST(SavedGameAtTheKeyboard, ASaveOutlivesStartingAgain) {
    Game game;
    TerminalSession session(game.dir.path());
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(TakeStone, "Вы подняли камень.")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(Save, "Игра сохранена")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(Restart, "Вы уверены? y/n")) << session.screenText();
    session.type("y");
    ASSERT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: пусто.")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Help, "Ваш счет: 5")) << session.screenText();  // kept

    ASSERT_TRUE(session.enterCommand(Load, "Загрузка прошла успешно")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: камень.")) << session.screenText();
}

TEST(SavedGameAtTheKeyboard, ADamagedSaveIsRefusedAndTheGameGoesOn) {
    Game game;
    TerminalSession session(game.dir.path());
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(TakeStone, "Вы подняли камень.")) << session.screenText();
    game.dir.writeBytes("save.dat", "2 40\n0 \n-1 -1");  // cut short
    ASSERT_TRUE(session.enterCommand(Load, "Ошибка при загрузке игры")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: камень.")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Help, "Ваш счет: 5")) << session.screenText();
}

TEST(SavedGameAtTheKeyboard, ASaveThatCannotBeWrittenIsReportedAndKeepsTheOldOne) {
    Game game;
    const std::string old = "1 0\n0 \n";
    game.dir.writeBytes("save.dat", old);
    // No file may grow: a full disk, without the signal that would end the program.
    ProgramLaunch full{"", {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\""}, {}};
    TerminalSession session(game.dir.path(), 25, 80, full);
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Save, "Ошибка при сохранении игры")) << session.screenText();
    EXPECT_FALSE(session.findText("Игра сохранена")) << session.screenText();
    EXPECT_EQ(old, game.dir.read("save.dat"));
    EXPECT_EQ((std::vector<std::string>{"save.dat", "scenes.dat", "verbs.dat"}),
              folderEntries(game.dir.path()));
}

// An installed game: a copy of the program and a game folder "lighthouse" the
// player cannot write, in a folder every user can enter, and the player's
// home. The player is nobody when the tests run as root.
struct InstalledGame {
    InstalledGame() {
        chmod(root.path().c_str(), 0755);
        fs::create_directory(game);
        root.write("lighthouse/verbs.dat", Verbs);
        root.write("lighthouse/scenes.dat", Scenes);
        chmod(game.c_str(), 0555);
        fs::copy_file(MWK_PROGRAM, program);
        chmod(program.c_str(), 0755);
        fs::create_directory(home);
        chmod(home.c_str(), 0700);
        if (geteuid() == 0) {
            EXPECT_EQ(0, chown(home.c_str(), playerUid(), playerGid()));
        }
    }
    ~InstalledGame() { chmod(game.c_str(), 0755); }  // so that it can be removed

    // The program as the player starts it: XDG_DATA_HOME unset.
    ProgramLaunch launch() const {
        ProgramLaunch how{program, {}, {"HOME=" + home}};
        if (geteuid() == 0)
            how.wrapper = {"/usr/bin/setpriv", "--reuid=" + std::to_string(playerUid()),
                           "--regid=" + std::to_string(playerGid()), "--clear-groups"};
        return how;
    }

    TempWorkDir root;
    std::string game = root.path() + "/lighthouse";
    std::string program = root.path() + "/mwk";
    std::string home = root.path() + "/home";
};

TEST(SavedGameAtTheKeyboard, AnInstalledGameSavesInThePlayersFolderAndLoadsFromThere) {
    InstalledGame installed;
    std::string verbs = installed.root.read("lighthouse/verbs.dat");
    std::string scenes = installed.root.read("lighthouse/scenes.dat");
    {
        TerminalSession session(installed.game, 25, 80, installed.launch());
        ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
        ASSERT_TRUE(session.enterCommand(TakeStone, "Вы подняли камень.")) << session.screenText();
        ASSERT_TRUE(session.enterCommand(Save, "Игра сохранена")) << session.screenText();
        session.interrupt();
        ASSERT_EQ(0, session.waitForExit());
    }
    EXPECT_TRUE(fs::is_regular_file(installed.home + "/.local/share/mwk/lighthouse/save.dat"));

    TerminalSession session(installed.game, 25, 80, installed.launch());
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    ASSERT_TRUE(session.enterCommand(Load, "Загрузка прошла успешно")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Inventory, "Ваш инвентарь: камень.")) << session.screenText();
    EXPECT_TRUE(session.enterCommand(Help, "Ваш счет: 5")) << session.screenText();
    EXPECT_EQ((std::vector<std::string>{"scenes.dat", "verbs.dat"}), folderEntries(installed.game));
    EXPECT_EQ(verbs, installed.root.read("lighthouse/verbs.dat"));
    EXPECT_EQ(scenes, installed.root.read("lighthouse/scenes.dat"));
}

}  // namespace
