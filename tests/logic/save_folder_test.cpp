// Where saves go and how a new save replaces the old one: the player's own
// folder for a game folder the player cannot write, a temporary file that is
// always new, and the leftovers of interrupted saves.
#include "world/save_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "world/saved_game.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// A two-scene world; its score tells saves apart.
void buildWorld(int32_t score) {
    resetGameState();
    game.sceneCount = 2;
    for (int32_t i = 0; i < 2; ++i) {
        Scene& scene = game.scenes[i];
        scene.index = i;
        scene.exitEast = scene.exitWest = scene.exitNorth = scene.exitSouth = -1;
        scene.actionCount = 1;
    }
    game.currentScene = 1;
    game.score = score;
}

// save.dat of that world.
std::string saveOf(int32_t score) {
    return "1 " + std::to_string(score) + "\n0 \n-1 -1 -1 -1\n0\n0 \n0\n\n-1 -1 -1 -1\n0\n0 \n\n";
}

int saveWorld(int32_t score) {
    buildWorld(score);
    return saveGame();
}

// The score of the save that loading finds; 0 when it finds none.
int loadedScore() {
    buildWorld(0);
    return loadGame() == 1 ? game.score : 0;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An installed game: the game folder "lighthouse", which the player cannot
// write (unless `writable`), and the player's home, both in a folder every
// user can enter. The player is nobody when the tests run as root.
struct InstalledGame {
    explicit InstalledGame(bool writable = false)
        : game(root.path() + "/lighthouse"), home(root.path() + "/home") {
        chmod(root.path().c_str(), 0755);
        fs::create_directory(game);
        writeFile(game + "/scenes.dat", "the world\n");
        fs::create_directory(home);
        giveToPlayer(home);
        if (writable)
            giveToPlayer(game);
        else
            lockGameFolder();
    }
    // The test runner must be able to remove it.
    ~InstalledGame() { chmod(game.c_str(), 0755); }

    static void giveToPlayer(const std::string& path) {
        if (geteuid() == 0) {
            EXPECT_EQ(0, chown(path.c_str(), playerUid(), playerGid()));
        }
    }
    void lockGameFolder() const { chmod(game.c_str(), 0555); }
    // Puts a file into the locked game folder, as the installation does.
    void ship(const std::string& name, const std::string& bytes) const {
        chmod(game.c_str(), 0755);
        writeFile(game + "/" + name, bytes);
        lockGameFolder();
    }

    // Runs `body` as the player in the game folder, with HOME set and
    // XDG_DATA_HOME unset; returns its result (see runInChild).
    int play(const std::function<int()>& body) const {
        return runInChild([&] {
            if (chdir(game.c_str()) != 0 || !becomePlayer()) return 99;
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            return body();
        });
    }

    std::string playerFolder() const { return home + "/.local/share/mwk/lighthouse"; }

    TempWorkDir root;
    std::string game;
    std::string home;
};

TEST(PlayersFolder, TakesTheSavesOfAGameFolderThePlayerCannotWrite) {
    InstalledGame installed;
    std::vector<std::string> shipped = folderEntries(installed.game);
    ASSERT_EQ(1, installed.play([] { return saveWorld(7); }));
    EXPECT_EQ(saveOf(7), readFile(installed.playerFolder() + "/save.dat"));
    EXPECT_EQ(7, installed.play(loadedScore));  // as the program started again finds it

    ASSERT_EQ(1, installed.play([] { return saveWorld(9); }));
    EXPECT_EQ(9, installed.play(loadedScore));
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, folderEntries(installed.playerFolder()));
    EXPECT_EQ(shipped, folderEntries(installed.game));
    EXPECT_EQ("the world\n", readFile(installed.game + "/scenes.dat"));
    // Every folder the first save made is the player's own.
    for (const char* made :
         {"/.local", "/.local/share", "/.local/share/mwk", "/.local/share/mwk/lighthouse"}) {
        SCOPED_TRACE(made);
        struct stat status;
        ASSERT_EQ(0, stat((installed.home + made).c_str(), &status));
        EXPECT_EQ(0700u, status.st_mode & 07777);
        EXPECT_EQ(playerUid(), status.st_uid);
    }
}

TEST(PlayersFolder, LiesUnderXdgDataHomeWhenThatIsAnAbsolutePath) {
    struct Case {
        const char* name;
        std::function<std::string(const InstalledGame&)> dataHome;  // nullptr: unset
        std::function<std::string(const InstalledGame&)> folder;
    };
    const Case cases[] = {
        {"absolute", [](const InstalledGame& g) { return g.root.path() + "/data"; },
         [](const InstalledGame& g) { return g.root.path() + "/data/mwk/lighthouse"; }},
        {"relative", [](const InstalledGame&) { return std::string("data"); },
         [](const InstalledGame& g) { return g.playerFolder(); }},
        {"empty", [](const InstalledGame&) { return std::string(); },
         [](const InstalledGame& g) { return g.playerFolder(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledGame installed;
        fs::create_directory(installed.root.path() + "/data");
        InstalledGame::giveToPlayer(installed.root.path() + "/data");
        std::string dataHome = c.dataHome(installed);
        auto withDataHome = [&](int (*step)()) {
            return installed.play([&] {
                setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
                return step();
            });
        };
        EXPECT_EQ(1, withDataHome([] { return saveWorld(4); }));
        EXPECT_EQ(saveOf(4), readFile(c.folder(installed) + "/save.dat"));
        EXPECT_EQ(4, withDataHome(loadedScore));
    }
}

TEST(PlayersFolder, WithoutAHomeTheSaveFailsAndNothingIsWritten) {
    InstalledGame installed;
    int saved = installed.play([] {
        unsetenv("HOME");
        return saveWorld(7);
    });
    EXPECT_EQ(0, saved);
    EXPECT_EQ(std::vector<std::string>{"scenes.dat"}, folderEntries(installed.game));
    EXPECT_TRUE(folderEntries(installed.home).empty());
}

TEST(PlayersFolder, LoadingReadsThePlayersSaveWhenThereIsOneElseTheGameFolders) {
    InstalledGame installed;
    installed.ship("save.dat", saveOf(3));
    EXPECT_EQ(3, installed.play(loadedScore));
    ASSERT_EQ(1, installed.play([] { return saveWorld(8); }));
    EXPECT_EQ(8, installed.play(loadedScore));
    EXPECT_EQ(saveOf(3), readFile(installed.game + "/save.dat"));
}

// A game folder of the player's own keeps its save, whatever the player's
// folder for a game of the same name holds.
TEST(PlayersFolder, IsNotUsedForAGameFolderThePlayerCanWrite) {
    InstalledGame installed(true);
    fs::create_directories(installed.playerFolder());
    writeFile(installed.playerFolder() + "/save.dat", saveOf(5));
    ASSERT_EQ(1, installed.play([] { return saveWorld(6); }));
    EXPECT_EQ(saveOf(6), readFile(installed.game + "/save.dat"));
    EXPECT_EQ(6, installed.play(loadedScore));
    EXPECT_EQ(saveOf(5), readFile(installed.playerFolder() + "/save.dat"));
}

// autosave.dat goes where save.dat goes, by the same safe path; the one that
// loading reads is the one that is found, and the one removed, while the
// player's save.dat stays as it was.
TEST(PlayersFolder, KeepsTheAutosaveBesideTheSaveAndRemovesItFromThere) {
    InstalledGame installed;
    ASSERT_EQ(1, installed.play([] { return saveWorld(7); }));
    ASSERT_EQ(1, installed.play([] {
        buildWorld(9);
        return saveGameTo(AutosaveFileName);
    }));
    EXPECT_EQ(saveOf(9), readFile(installed.playerFolder() + "/autosave.dat"));
    EXPECT_EQ(1, installed.play([] { return savedGameExists(AutosaveFileName) ? 1 : 0; }));
    EXPECT_EQ(9, installed.play([] {
        buildWorld(0);
        return loadGameFrom(AutosaveFileName) == 1 ? game.score : 0;
    }));
    EXPECT_EQ(7, installed.play(loadedScore));

    EXPECT_EQ(1, installed.play([] { return removeSavedGame(AutosaveFileName) ? 1 : 0; }));
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, folderEntries(installed.playerFolder()));
    EXPECT_EQ(0, installed.play([] { return savedGameExists(AutosaveFileName) ? 1 : 0; }));
    EXPECT_EQ(1, installed.play([] { return removeSavedGame(AutosaveFileName) ? 1 : 0; }))
        << "none left is what removing asks for";
    EXPECT_EQ(7, installed.play(loadedScore));
}

bool isLinkTo(const std::string& path, const std::string& target) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path)) && fs::read_symlink(path, error) == target;
}

// Links planted at save.dat, at the name older versions wrote first and at
// names of temporary files point into "elsewhere": a save neither writes
// through them nor removes them, whether it succeeds or fails.
TEST(SaveGame, LinksPlantedAtItsNamesLeaveTheirTargetsAlone) {
    struct Case {
        const char* name;
        unsigned long fileSizeLimit;
        int result;
    };
    const Case cases[] = {{"a save that succeeds", 1UL << 20, 1}, {"a save that fails", 0, 0}};
    const char* const planted[] = {"save.dat.pending", "save.dat.tmp.AAAAAA",
                                   "save.dat.tmp.zzzzzz"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        fs::create_directory("elsewhere");
        dir.writeBytes("elsewhere/precious", "precious\n");
        dir.writeBytes("elsewhere/old save", "old save\n");
        fs::create_symlink("elsewhere/old save", "save.dat");
        for (const char* name : planted) fs::create_symlink("elsewhere/precious", name);
        fs::create_symlink("elsewhere/created", "save.dat.tmp.Dangle");
        unsigned long limit = c.fileSizeLimit;
        EXPECT_EQ(c.result, runInChild([limit] {
                      limitFileSize(limit);
                      return saveWorld(5);
                  }));
        EXPECT_EQ("precious\n", dir.read("elsewhere/precious"));
        EXPECT_EQ("old save\n", dir.read("elsewhere/old save"));
        EXPECT_FALSE(fs::exists(fs::symlink_status("elsewhere/created")));
        for (const char* name : planted) EXPECT_TRUE(isLinkTo(name, "elsewhere/precious")) << name;
        EXPECT_TRUE(isLinkTo("save.dat.tmp.Dangle", "elsewhere/created"));
        if (c.result == 1) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("save.dat")));
            EXPECT_EQ(saveOf(5), dir.read("save.dat"));
        } else {
            EXPECT_TRUE(isLinkTo("save.dat", "elsewhere/old save"));
        }
        const std::vector<std::string> left = {"elsewhere",           "save.dat",
                                               "save.dat.pending",    "save.dat.tmp.AAAAAA",
                                               "save.dat.tmp.Dangle", "save.dat.tmp.zzzzzz"};
        EXPECT_EQ(left, folderEntries(dir.path()));  // no temporary file of its own is left
    }
}

// A temporary file is never read; the next save removes the regular files an
// interrupted save left, and nothing else.
TEST(SaveGame, RemovesTheTemporaryFilesOfInterruptedSavesAndNothingElse) {
    TempWorkDir dir;
    dir.writeBytes("save.dat.tmp.Ab12Cd", saveOf(3));
    EXPECT_EQ(0, loadedScore());
    const char* const keptFiles[] = {"save.dat.backup", "save.dat.tmp.Ab12C",
                                     "save.dat.tmp.Ab12Cde", "save.dat.tmp.Ab-2Cd",
                                     "save.dat.tmp.InUse0"};
    for (const char* name : keptFiles) dir.writeBytes(name, "kept\n");
    fs::create_symlink("save.dat.tmp.Ab12Cd", "save.dat.tmp.Link00");
    fs::create_directory("save.dat.tmp.Subdir");
    // Another save is writing this one: it holds its lock.
    int inUse = open("save.dat.tmp.InUse0", O_RDONLY);
    ASSERT_EQ(0, flock(inUse, LOCK_EX));

    EXPECT_EQ(1, saveWorld(6));
    close(inUse);
    EXPECT_FALSE(fs::exists(fs::symlink_status("save.dat.tmp.Ab12Cd")));
    for (const char* name : keptFiles) EXPECT_EQ("kept\n", dir.read(name)) << name;
    EXPECT_TRUE(isLinkTo("save.dat.tmp.Link00", "save.dat.tmp.Ab12Cd"));
    EXPECT_TRUE(fs::is_directory("save.dat.tmp.Subdir"));
    EXPECT_EQ(saveOf(6), dir.read("save.dat"));
    EXPECT_EQ(std::size(keptFiles) + 3, folderEntries(dir.path()).size());
}

TEST(SaveGame, TheNewSaveIsReadableByAllButForTheUmask) {
    const mode_t cases[][2] = {{022, 0644}, {077, 0600}, {0, 0644}, {027, 0640}};
    for (const auto& [mask, mode] : cases) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        TempWorkDir dir;
        mode_t previous = umask(mask);
        EXPECT_EQ(1, saveWorld(2));
        umask(previous);
        struct stat status;
        ASSERT_EQ(0, stat("save.dat", &status));
        EXPECT_EQ(mode, status.st_mode & 07777);
    }
}

}  // namespace
