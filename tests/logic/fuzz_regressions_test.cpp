// Inputs on which a fuzz target once found a fault, and the targets' seeds,
// replayed through the same readers and decoded the same way as the target
// did: each must be taken without a sanitizer report (these tests run under
// ASan and UBSan too). tests/fixtures/fuzz/<target>/ holds the raw bytes each
// target reported; fuzz/corpus/<target>/ holds its seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/fuzz_checks.h"
#include "../../fuzz/fuzz_inputs.h"
#include "author/game_check.h"
#include "author/replay.h"
#include "author/world_map.h"
#include "support/fixtures.h"
#include "world/config.h"
#include "world/saved_game.h"
#include "world/scene_file.h"
#include "world/verb_file.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// Found from this source file's path: its parent's parent is tests/, and the seeds lie beside it
// in fuzz/corpus.
const fs::path TestsRoot = fs::path(__FILE__).parent_path().parent_path();
const fs::path FindingsRoot = TestsRoot / "fixtures" / "fuzz";
const fs::path SeedsRoot = TestsRoot.parent_path() / "fuzz" / "corpus";

// The target's findings, then its seeds, each in name order.
std::vector<fs::path> fixturesOf(const char* target) {
    std::vector<fs::path> all;
    // Findings come before seeds, each sorted by name so the replay order is the same on each run;
    // a missing folder adds nothing.
    for (const fs::path& root : {FindingsRoot, SeedsRoot}) {
        std::vector<fs::path> found;
        fs::path folder = root / target;
        if (fs::is_directory(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file()) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string bytesOf(ByteSpan span) {
    return std::string(reinterpret_cast<const char*>(span.data), span.size);
}

const uint8_t* dataOf(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// Copies a file of the demo game, as the build installed it, into `dir`.
void useDemoFile(const TempWorkDir& dir, const char* name) {
    // MWK_GAMES_DIR is given by the build; an empty read means the demo file is missing or empty.
    std::string bytes = bytesOf(fs::path(MWK_GAMES_DIR) / "demo" / name);
    ASSERT_FALSE(bytes.empty()) << name;
    dir.writeBytes(name, bytes);
}

// Counts that their users rely on: within their tables.
void expectTablesInBounds() {
    // A count outside its table would let later loops read or write past it.
    EXPECT_GE(game.verbCount, 0);
    EXPECT_LE(game.verbCount, MaxVerbs);
    EXPECT_GE(game.sceneCount, 0);
    EXPECT_LE(game.sceneCount, MaxScenes);
    EXPECT_GE(game.inventory.count, 0);
    EXPECT_LE(game.inventory.count, MaxItems);
}

// Runs `replay` on each fixture of the target in a fresh working directory
// and a freshly reset game.
template <typename Replay>
void replayFixtures(const char* target, Replay replay) {
    std::vector<fs::path> fixtures = fixturesOf(target);
    // Without any fixture the test would pass having replayed nothing.
    ASSERT_FALSE(fixtures.empty()) << "no findings or seeds of " << target;
    for (const fs::path& fixture : fixtures) {
        // Names the fixture in any failure reported inside the loop.
        SCOPED_TRACE(fixture.filename().string());
        // A fresh working directory and game per fixture, so no input's files or state reach the
        // next.
        TempWorkDir dir;
        resetGameState();
        replay(dir, bytesOf(fixture));
        expectTablesInBounds();
    }
}

TEST(FuzzRegressions, VerbFiles) {
    replayFixtures("verb_file_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        dir.writeBytes("verbs.dat", bytes);
        loadVerbs();
    });
}

TEST(FuzzRegressions, SceneFilesWithTheDemoVerbs) {
    replayFixtures("scene_file_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        useDemoFile(dir, "verbs.dat");
        loadVerbs();
        dir.writeBytes("scenes.dat", bytes);
        loadScenes();
    });
}

TEST(FuzzRegressions, VerbAndSceneFiles) {
    replayFixtures("scene_verb_files_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        // The target's input holds both files, split at the first NUL byte: verbs before it,
        // scenes after.
        SplitInput files = splitAtFirstNul(dataOf(bytes), bytes.size());
        dir.writeBytes("verbs.dat", bytesOf(files.before));
        dir.writeBytes("scenes.dat", bytesOf(files.after));
        loadVerbs();
        loadScenes();
    });
}

TEST(FuzzRegressions, CheckedAndMappedGames) {
    replayFixtures("check_map_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        // Two NUL bytes split the input into verbs, scenes and configuration, in that order.
        SplitInput verbs = splitAtFirstNul(dataOf(bytes), bytes.size());
        SplitInput scenes = splitAtFirstNul(verbs.after.data, verbs.after.size);
        dir.writeBytes("verbs.dat", bytesOf(verbs.before));
        dir.writeBytes("scenes.dat", bytesOf(scenes.before));
        dir.writeBytes("mwk.cfg", bytesOf(scenes.after));
        // The check and map reports go to a temporary file that is discarded; only a sanitizer
        // report or an out-of-range count fails the test.
        std::FILE* out = std::tmpfile();
        checkGame("", out);
        printMap(out, out);
        std::fclose(out);
    });
}

TEST(FuzzRegressions, Walkthroughs) {
    replayFixtures("walkthrough_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        dir.writeBytes("walkthrough.txt", bytes);
        Walkthrough walkthrough;
        readWalkthrough("walkthrough.txt", walkthrough);
    });
}

TEST(FuzzRegressions, Configurations) {
    replayFixtures("config_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        dir.writeBytes("mwk.cfg", bytes);
        readConfiguration();
        // The reply must keep a terminating NUL within its buffer, or code that prints it would
        // read past it.
        EXPECT_LT(strnlen(settings.defaultReply, DefaultReplySize), DefaultReplySize);
    });
}

// The demo game as the command and saved-game targets load it.
void loadDemoGame(const TempWorkDir& dir) {
    useDemoFile(dir, "mwk.cfg");
    useDemoFile(dir, "verbs.dat");
    useDemoFile(dir, "scenes.dat");
    readConfiguration();
    loadVerbs();
    ASSERT_NE(loadScenes(), SceneFileMissing);
}

TEST(FuzzRegressions, SavedGamesOnTheDemo) {
    useFuzzFrontEnd();
    replayFixtures("saved_game_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        loadDemoGame(dir);
        // The configuration is read for the demo files, then replaced by default Settings before
        // the save is loaded.
        settings = Settings{};
        dir.writeBytes("save.dat", bytes);
        // loadGame returns 0 for a rejected save; only an accepted one goes on to the round trip.
        if (loadGame() == 0) return;
        showLoadedGame();
        // A copy of the state just loaded, to compare with what saving and loading it again give
        // back.
        auto loaded = std::make_unique<GameState>(game);
        EXPECT_EQ(saveGame(), 1);
        // Saving what was loaded and loading it again must succeed and give the same carried
        // names, scene, score, inventory and scenes.
        EXPECT_EQ(loadGame(), 1);
        EXPECT_TRUE(sameCarriedNames(loaded->scenes[0]));
        EXPECT_TRUE(
            sameLoadedGame(loaded->currentScene, loaded->score, loaded->inventory, loaded->scenes));
    });
}

TEST(FuzzRegressions, CommandsOnTheDemo) {
    useFuzzFrontEnd();
    replayFixtures("command_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        loadDemoGame(dir);
        playCommands(dataOf(bytes), bytes.size());
    });
}

// Verbs and configuration come from the demo; the scenes and the commands come from the input,
// split at its first NUL byte.
TEST(FuzzRegressions, CommandsOnAnyWorld) {
    useFuzzFrontEnd();
    replayFixtures("world_command_fuzz", [](const TempWorkDir& dir, const std::string& bytes) {
        useDemoFile(dir, "mwk.cfg");
        useDemoFile(dir, "verbs.dat");
        readConfiguration();
        loadVerbs();
        SplitInput parts = splitAtFirstNul(dataOf(bytes), bytes.size());
        dir.writeBytes("scenes.dat", bytesOf(parts.before));
        // Starts play from the scenes just written before the commands run.
        restartGame();
        playCommands(parts.after.data, parts.after.size);
    });
}

}  // namespace
