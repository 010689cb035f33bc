/*
 * Tests saving, loading and restarting against the global game state. Each test builds a small
 * world in `game`, acts on it, and compares the result with a byte copy taken by keepGame or with
 * exact file text. The save file is whitespace-separated numbers: the current scene and score,
 * then the inventory count and codes, then for each scene its four exits, state, action states and
 * object states; scene 0 instead lists one "state id" pair per carried record. Loading is checked
 * as all-or-nothing: a refused file returns 0 and gameUnchanged must still hold. Every test runs
 * inside its own TempWorkDir, where save.dat and scenes.dat are written and read.
 */
#include "world/saved_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "world/world.h"

namespace {

// A copy of the whole game, for before-and-after comparisons.
GameState kept;

// Copies the whole GameState byte for byte, padding included, so gameUnchanged catches any write,
// even to fields a save does not keep; kept is a single global, so each call replaces the previous
// snapshot.
void keepGame() {
    std::memcpy(&kept, &game, sizeof game);
}

bool gameUnchanged() {
    return std::memcmp(&kept, &game, sizeof game) == 0;
}

void setExits(Scene& scene, int32_t east, int32_t west, int32_t north, int32_t south) {
    scene.exitEast = east;
    scene.exitWest = west;
    scene.exitNorth = north;
    scene.exitSouth = south;
}

// Appends an object named `name` (UTF-8) to the scene.
SceneObject& addObject(Scene& scene, int32_t id, const std::string& name, int32_t state = 0) {
    SceneObject& object = scene.objects[scene.objnum++];
    // Every name form and the description get the same CP866 text, the description followed by " .
    // ", the shape the scene reader stores (see RebuildsCarriedRecordsFromTheirHomeScenes).
    std::string cp = toCp866(name);
    // snprintf cuts the text at the array size and always terminates it.
    for (char(&form)[NameFormSize] : object.nameForms)
        std::snprintf(form, sizeof form, "%s", cp.c_str());
    std::snprintf(object.description, sizeof object.description, "%s . ", cp.c_str());
    object.id = id;
    object.state = state;
    return object;
}

// Puts the object of scene `home` with `id` into the inventory, as taking it does.
void carry(int32_t home, int32_t id) {
    Scene& carried = game.scenes[0];
    const Scene& scene = game.scenes[home];
    // If several objects of the home scene share the id, the last one wins; if none does, the slot
    // keeps whatever it held and only its id below is set.
    for (int32_t k = 0; k < scene.objnum; ++k)
        if (scene.objects[k].id == id) carried.objects[carried.objnum] = scene.objects[k];
    // A carried record's id is its 1-based position in scene 0, which is also its inventory
    // position: with the lamp already carried, the next record gets id 2.
    carried.objects[carried.objnum].id = carried.objnum + 1;
    ++carried.objnum;
    // Inventory codes are home scene times 100 plus object id, so the knife of scene 2 with id 1
    // adds 201.
    game.inventory.items[game.inventory.count++] = home * 100 + id;
}

std::string nameOf(const SceneObject& object) {
    return toUtf8(object.nameForms[0]);
}

// The folder's entries, sorted.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The world of the worked example: two scenes, one carried object of scene 0.
void buildExampleWorld() {
    resetGameState();
    game.sceneCount = 2;
    for (int32_t i = 0; i < 2; ++i) {
        game.scenes[i].index = i;
        setExits(game.scenes[i], -1, -1, -1, -1);
    }
    addObject(game.scenes[0], 1, "лампа");
    // Code 1 is scene 0, id 1: the lamp, which scene 0 already holds as its first carried record.
    game.inventory.items[0] = 1;
    game.inventory.count = 1;
    // Called once scene 0 holds its starting objects and before scene 1 is filled, in the same
    // order as buildWorld.
    keepStartingObjects();
    // Action counts decide how many action states each scene writes: one for scene 0 and two for
    // scene 1, giving "0 " and "1 0 " in ExampleSave.
    game.scenes[0].actionCount = 1;
    Scene& hall = game.scenes[1];
    hall.actionCount = 2;
    hall.actions[0].state = Done;
    addObject(hall, 1, "нож");
    addObject(hall, 2, "верёвка", 2);
    game.currentScene = 1;
    game.score = 15;
}

// Traced through buildExampleWorld: "1 15" is current scene and score; "1 1 " is the inventory
// count and its code; scene 0 writes its exits, state 0, one action state, "1" carried record, the
// pair "0 1" (state 0, id 1) and an empty object line; scene 1 writes its exits, state 0, action
// states "1 0 " with Done as 1, and object states "0 2 " for the knife and the rope.
const char ExampleSave[] = "1 15\n1 1 \n-1 -1 -1 -1\n0\n0 \n1\n0 1\n\n-1 -1 -1 -1\n0\n1 0 \n0 2 \n";

// Four scenes; the player carries the lamp of scene 0 and the knife of scene 2.
void buildWorld() {
    resetGameState();
    game.sceneCount = 4;
    for (int32_t i = 0; i < 4; ++i) {
        Scene& scene = game.scenes[i];
        scene.index = i;
        // East leads to the next scene except from the last, west to the previous (-1 from scene
        // 0), north nowhere and south to scene 0, so the saved exits differ between scenes.
        setExits(scene, i + 1 < 4 ? i + 1 : -1, i - 1, -1, 0);
        // Gives 1, 2, 3 and 1 actions, so the scenes write action-state lines of different
        // lengths.
        scene.actionCount = 1 + i % 3;
    }
    addObject(game.scenes[0], 1, "лампа");
    game.inventory.items[game.inventory.count++] = 1;
    keepStartingObjects();
    addObject(game.scenes[1], 1, "стол");
    addObject(game.scenes[2], 1, "нож");
    addObject(game.scenes[2], 2, "верёвка");
    addObject(game.scenes[3], 1, "камень");
    addObject(game.scenes[3], 2, "ключ");
    // Scene 0 now holds the lamp and the knife (ids 1 and 2), and the inventory is {1, 201}.
    carry(2, 1);
    game.currentScene = 2;
    game.score = 40;
}

// Changes every part of the game that a save keeps.
void playOn() {
    game.currentScene = 3;
    game.score += 7;
    for (int32_t i = 0; i < game.sceneCount; ++i) {
        Scene& scene = game.scenes[i];
        setExits(scene, 3, 2, 1, -1);
        scene.state += 2;
        // Flipping bit 0 changes every action state, whatever its value.
        for (int32_t k = 0; k < scene.actionCount; ++k) scene.actions[k].state ^= 1;
        for (int32_t k = 0; k < scene.objnum; ++k) scene.objects[k].state += 3;
    }
    // Also grows the inventory and scene 0 by the key of scene 3, so a load must shrink both
    // again.
    carry(3, 2);
}

// Expects the part of the game that a save keeps to be the same in both.
void expectSameProgress(const GameState& want, const GameState& got) {
    EXPECT_EQ(want.currentScene, got.currentScene);
    EXPECT_EQ(want.score, got.score);
    // Compares every inventory entry, not just the first count, so a leftover code past the count
    // also fails.
    EXPECT_EQ(0, std::memcmp(&want.inventory, &got.inventory, sizeof want.inventory));
    ASSERT_EQ(want.sceneCount, got.sceneCount);
    for (int32_t i = 0; i < want.sceneCount; ++i) {
        const Scene& w = want.scenes[i];
        const Scene& g = got.scenes[i];
        SCOPED_TRACE("scene " + std::to_string(i));
        EXPECT_EQ(w.exitEast, g.exitEast);
        EXPECT_EQ(w.exitWest, g.exitWest);
        EXPECT_EQ(w.exitNorth, g.exitNorth);
        EXPECT_EQ(w.exitSouth, g.exitSouth);
        EXPECT_EQ(w.state, g.state);
        for (int32_t k = 0; k < w.actionCount; ++k)
            EXPECT_EQ(w.actions[k].state, g.actions[k].state) << "action " << k;
        ASSERT_EQ(w.objnum, g.objnum);
        // Whole records are compared, so the names and descriptions of carried objects must come
        // back too, not just their states.
        EXPECT_EQ(0, std::memcmp(w.objects, g.objects, sizeof(SceneObject) * w.objnum));
    }
}

TEST(SaveGame, WritesTheWorkedExampleByteForByte) {
    TempWorkDir dir;
    buildExampleWorld();
    // saveGame reports success as 1 and failure as 0.
    EXPECT_EQ(1, saveGame());
    EXPECT_EQ(ExampleSave, dir.read("save.dat"));
}

TEST(SaveGame, RightAfterStartWritesAnEmptyInventory) {
    TempWorkDir dir;
    resetGameState();
    game.sceneCount = 2;
    game.scenes[0].actionCount = 1;
    setExits(game.scenes[0], -1, -1, -1, -1);
    Scene& hall = game.scenes[1];
    hall.actionCount = 1;
    hall.state = -3;
    setExits(hall, 0, -1, 12, -1);
    EXPECT_EQ(1, saveGame());
    // The leading 1 is the current scene as resetGameState leaves it. Scene 0 has no carried
    // records and scene 1 no objects, so both object lines are empty; the negative state and the
    // exits are written as they stand.
    EXPECT_EQ("1 0\n0 \n-1 -1 -1 -1\n0\n0 \n0\n\n0 -1 12 -1\n-3\n0 \n\n", dir.read("save.dat"));
}

TEST(SaveGame, ReplacesTheEarlierSaveAndLeavesNothingElse) {
    TempWorkDir dir;
    dir.writeBytes("save.dat", "an older save that is longer than the new one\n");
    buildExampleWorld();
    EXPECT_EQ(1, saveGame());
    EXPECT_EQ(ExampleSave, dir.read("save.dat"));
    // The older, longer file must be replaced whole, with no tail of it left, and no other file
    // may remain in the directory.
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, entries(dir.path()));
}

// Makes the world larger than one output buffer, so a save writes more than once.
void growWorld() {
    // MaxScenes scenes of MaxActions actions each make the saved text long.
    game.sceneCount = MaxScenes;
    for (Scene& scene : game.scenes) scene.actionCount = MaxActions;
}

// A disk that fills up at some point of the save, before it starts, within its
// first write or after several.
TEST(SaveGame, AFailedWriteReportsZeroAndKeepsTheEarlierSaveByteForByte) {
    // A limit of 0 fails before any byte is written, 100 fails inside the first write, and 5000
    // fails after several writes.
    const unsigned long limits[] = {0, 100, 5000};
    const std::string old = "3 9\n0 \n";
    for (unsigned long limit : limits) {
        SCOPED_TRACE("files of at most " + std::to_string(limit) + " bytes");
        TempWorkDir dir;
        dir.writeBytes("save.dat", old);
        buildExampleWorld();
        growWorld();
        // The limit is set inside the lambda given to runInChild, and the lambda's return value,
        // saveGame's result, comes back as `saved`.
        int saved = runInChild([limit] {
            limitFileSize(limit);
            return saveGame();
        });
        EXPECT_EQ(0, saved);
        EXPECT_EQ(old, dir.read("save.dat"));
        EXPECT_EQ(std::vector<std::string>{"save.dat"}, entries(dir.path()));  // no temporary file
    }
}

TEST(SaveGame, ADirectoryNamedSaveDatFailsTheSaveAndLeavesNothingBehind) {
    TempWorkDir dir;
    // A non-empty directory sits where the save must go, so the save has to fail.
    ASSERT_EQ(0, mkdir("save.dat", 0700));
    ASSERT_EQ(0, mkdir("save.dat/inside", 0700));
    buildExampleWorld();
    growWorld();
    keepGame();
    EXPECT_EQ(0, saveGame());
    // A failed save must leave the game untouched byte for byte.
    EXPECT_TRUE(gameUnchanged());
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, entries(dir.path()));
    EXPECT_EQ(std::vector<std::string>{"inside"}, entries(dir.path() + "/save.dat"));
}

TEST(LoadGame, RestoresWhatWasSaved) {
    TempWorkDir dir;
    buildWorld();
    // Object 1 of scene 0 is the knife that buildWorld carried; a state other than 0 shows that
    // the carried pairs restore it.
    game.scenes[0].objects[1].state = 5;  // the carried knife
    game.scenes[2].actions[1].state = RepeatableDone;
    ASSERT_EQ(1, saveGame());
    keepGame();
    // Changes every saved field, so a load that skips any part shows up in expectSameProgress.
    playOn();
    EXPECT_EQ(1, loadGame());
    expectSameProgress(kept, game);
    // The knife's name is not in the save; it comes back from scene 2's record through inventory
    // code 201.
    EXPECT_EQ("нож", nameOf(game.scenes[0].objects[1]));
    EXPECT_EQ(5, game.scenes[0].objects[1].state);
}

TEST(LoadGame, LoadingTwiceEqualsLoadingOnce) {
    TempWorkDir dir;
    buildWorld();
    ASSERT_EQ(1, saveGame());
    playOn();
    // The first load sets the state; the second, from the same file, must leave every byte as it
    // was, including fields the save does not cover.
    ASSERT_EQ(1, loadGame());
    keepGame();
    EXPECT_EQ(1, loadGame());
    EXPECT_TRUE(gameUnchanged());
}

TEST(LoadGame, FewerCarriedObjectsLeaveZerosBehind) {
    TempWorkDir dir;
    buildWorld();
    ASSERT_EQ(1, saveGame());
    carry(3, 1);
    carry(1, 1);
    // Lamp, knife, the stone of scene 3 and the table of scene 1: codes 1, 201, 301 and 101.
    ASSERT_EQ(4, game.inventory.count);
    ASSERT_EQ(1, loadGame());
    // The saved count of 2 replaces 4, and the entries past it are zeroed, not left at 301 and
    // 101.
    EXPECT_EQ(2, game.inventory.count);
    EXPECT_EQ(2, game.scenes[0].objnum);
    for (int32_t k = 2; k < MaxItems; ++k) EXPECT_EQ(0, game.inventory.items[k]) << "entry " << k;
}

// The saved ids say which inventory entry each record of scene 0 is rebuilt
// from; the record comes from the entry's home scene.
TEST(LoadGame, RebuildsCarriedRecordsFromTheirHomeScenes) {
    TempWorkDir dir;
    buildWorld();
    // Scene 3 now has two objects with id 1, and code 301 must resolve to this later one.
    addObject(game.scenes[3], 1, "второй камень");  // the last record with id 1 counts
    // Inventory codes 301, 201, 309, with pairs "7 2", "8 1", "9 3" (state, id). Record 0 has id
    // 2: entry 2, code 201, the knife of scene 2. Record 1 has id 1: code 301, the second stone.
    // Record 2 has id 3: code 309; scene 3 has no id 9, so its first record, the stone, is used.
    // Action and object lines follow buildWorld's counts.
    dir.writeBytes("save.dat",
                   "1 0\n3 301 201 309 \n"
                   "-1 -1 -1 -1\n0\n0 \n3\n7 2\n8 1\n9 3\n\n"
                   "2 0 -1 0\n0\n0 0 \n0 \n"
                   "3 1 -1 0\n0\n0 0 0 \n0 0 \n"
                   "-1 2 -1 0\n0\n0 \n0 0 0 \n");
    ASSERT_EQ(1, loadGame());
    const Scene& carried = game.scenes[0];
    ASSERT_EQ(3, carried.objnum);
    const char* names[] = {"нож", "второй камень", "камень"};  // 309: no id 9, record 0
    const int32_t states[] = {7, 8, 9};
    const int32_t ids[] = {2, 1, 3};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(names[k], nameOf(carried.objects[k])) << "record " << k;
        EXPECT_EQ(toCp866(std::string(names[k]) + " . "), carried.objects[k].description);
        EXPECT_EQ(states[k], carried.objects[k].state);
        EXPECT_EQ(ids[k], carried.objects[k].id);
    }
}

// Files that still hold every number this world needs, in the order it needs them.
TEST(LoadGame, AcceptsEveryCompleteFile) {
    // Each case must restore the same progress as ExampleSave itself, after playOn has changed
    // everything.
    const std::string text = ExampleSave;
    // The last case puts a plus sign before the current scene and ends lines with CR LF; both are
    // accepted.
    const std::string cases[] = {
        text + "5 6 7\n",     // numbers of a larger world are ignored
        text + "whatever\n",  // so is anything else after the last needed number
        "1 15 1 1 -1 -1 -1 -1 0 0 1 0 1 -1 -1 -1 -1 0 1 0 0 2",  // line breaks mean nothing
        "+1 15\r\n1 1 \r\n-1 -1 -1 -1\r\n0\r\n0 \r\n1\r\n0 1\r\n\r\n-1 -1 -1 -1\r\n0\r\n1 0 "
        "\r\n0 2 \r\n",
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        TempWorkDir dir;
        dir.writeBytes("save.dat", file);
        buildExampleWorld();
        keepGame();
        playOn();
        EXPECT_EQ(1, loadGame());
        expectSameProgress(kept, game);
    }
}

// The worked example's file with line `line` (from 0) replaced.
std::string exampleWith(std::vector<std::pair<int, std::string>> changes) {
    // Lines by index: 0 is scene and score, 1 the inventory, 2 to 7 scene 0 (exits, state,
    // actions, carried count, pair, empty object line), and 8 to 11 scene 1.
    std::vector<std::string> lines = {"1 15", "1 1 ", "-1 -1 -1 -1", "0", "0 ",   "1",
                                      "0 1",  "",     "-1 -1 -1 -1", "0", "1 0 ", "0 2 "};
    // A later change to the same line wins.
    for (const auto& [line, text] : changes) lines[line] = text;
    std::string file;
    for (const std::string& line : lines) file += line + "\n";
    return file;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += piece;
    return out;
}

TEST(LoadGame, RefusesDamagedOrForeignFilesAndChangesNothing) {
    const std::string full = ExampleSave;
    struct Case {
        const char* name;
        std::string file;
    };
    // Refused cases cover files cut before the last needed number, tokens that are not whole
    // numbers, a count of 101 or below zero, carried records that disagree with the inventory
    // count, ids outside 1 to the count, item codes of a scene that does not exist or of 0 or
    // below, and a current scene of 60, 2 or -1 in this two-scene world.
    const Case cases[] = {
        {"empty", ""},
        {"cut after the score", full.substr(0, 5)},
        {"cut inside the inventory", "1 15\n2 1 "},
        {"cut before scene 0's objects", full.substr(0, full.find("\n1\n") + 1)},
        {"cut inside a carried pair", full.substr(0, full.find("0 1\n") + 2)},
        {"cut before the last object state", full.substr(0, full.size() - 3)},
        {"only white space", " \n\n\t"},
        {"a letter for an exit", exampleWith({{2, "-1 -1 x -1"}})},
        {"a letter inside a number", exampleWith({{8, "-1 -1 -1 -1x"}})},
        {"12abc for the score", exampleWith({{0, "1 12abc"}})},
        {"two numbers run together", exampleWith({{2, "-1-1 -1 -1"}})},
        {"letters after the last number", exampleWith({{11, "0 2abc "}})},
        {"a lone minus", exampleWith({{3, "-"}})},
        {"a cyrillic word", exampleWith({{9, toCp866("ноль")}})},
        {"count over 100",
         exampleWith({{1, "101 " + repeated("1 ", 101)}, {5, "101"}, {6, repeated("0 1\n", 101)}})},
        {"negative count", exampleWith({{1, "-1 "}, {5, "-1"}, {6, ""}})},
        {"more carried records than entries", exampleWith({{5, "2"}, {6, "0 1\n0 1"}})},
        {"fewer carried records than entries", exampleWith({{1, "2 1 1 "}})},
        {"carried id 0", exampleWith({{6, "0 0"}})},
        {"carried id beyond the count", exampleWith({{6, "0 2"}})},
        {"item of scene 77", exampleWith({{1, "1 7701 "}})},
        {"item code 0", exampleWith({{1, "1 0 "}})},
        {"negative item code", exampleWith({{1, "1 -101 "}})},
        {"current scene 60", exampleWith({{0, "60 15"}})},
        {"current scene 2 of two", exampleWith({{0, "2 15"}})},
        {"negative current scene", exampleWith({{0, "-1 15"}})},
        {"a scene with fewer actions", exampleWith({{10, "1 "}, {11, ""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        dir.writeBytes("save.dat", c.file);
        buildExampleWorld();
        // playOn runs before keepGame, so the snapshot differs from anything the file holds and
        // any partial load would show.
        playOn();
        keepGame();
        EXPECT_EQ(0, loadGame());
        EXPECT_TRUE(gameUnchanged());
    }
}

TEST(LoadGame, WithoutASaveChangesNothing) {
    TempWorkDir dir;
    buildWorld();
    keepGame();
    // The fresh directory holds no save.dat.
    EXPECT_EQ(0, loadGame());
    EXPECT_TRUE(gameUnchanged());
}

// Scene 0 gives the player a lamp and a map; the room's knife can be taken.
const char* const SceneFile = R"(Мир
& Заглавие / Подзаголовок / -1 -1 -1 -1
1 лампа лампой лампе лампу Старая лампа . /
2 карта картой карте карту Карта . /
0 x x x x /
0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /
& Комната / Комната . / 2 -1 -1 -1
1 нож ножом ножу нож Нож . /
0 x x x x /
1 1 1 1 - 0 0 0 - 0 0 0 - 1 1 0 0 0 5 1 Вы взяли нож . /
0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /
& Сад / Сад . / -1 1 -1 -1
0 x x x x /
0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /
)";

// The world as start-up leaves it: verbs in memory, every scene read.
void startWorld(const TempWorkDir& dir) {
    // The scene file must be on disk before restartGame reads it.
    dir.write("scenes.dat", SceneFile);
    resetGameState();
    // Scene reading takes verb names and what2 rules from the verb table, so verb 1 is set up to
    // name one object; verbCount 2 counts it and verb 0 as resetGameState leaves it.
    game.verbCount = 2;
    game.verbs[1].index = 1;
    std::snprintf(game.verbs[1].name, VerbNameSize, "%s", toCp866("взять").c_str());
    game.verbs[1].slotCount = 1;
    game.verbs[1].objectCount = 1;
    game.verbs[1].firstForm = 3;
    std::snprintf(game.verbs[1].slotWords[0], SlotWordSize, "#");
    // The file holds three "&" records.
    ASSERT_EQ(1, restartGame());
    ASSERT_EQ(3, game.sceneCount);
}

TEST(RestartGame, ReadsTheWorldAgainAndKeepsTheScore) {
    TempWorkDir dir;
    startWorld(dir);
    keepGame();
    playOn();
    game.scenes[1].actions[0].state = Done;
    carry(1, 1);
    game.score = 25;
    // A wrong scene count must not survive the restart, which sets it from the file.
    game.sceneCount = 7;
    EXPECT_EQ(1, restartGame());
    EXPECT_EQ(25, game.score);
    EXPECT_EQ(3, game.sceneCount);
    // The restart puts the player back in scene 1.
    EXPECT_EQ(1, game.currentScene);
    // The inventory is seeded from scene 0's lamp and map, codes 1 and 2, with zeros after them.
    const ItemCode seeded[MaxItems] = {1, 2};
    EXPECT_EQ(2, game.inventory.count);
    EXPECT_EQ(0, std::memcmp(seeded, game.inventory.items, sizeof seeded));
    // The score is the one value the restart keeps, so the snapshot is brought up to date before
    // comparing.
    kept.score = 25;
    expectSameProgress(kept, game);
    EXPECT_EQ(0, std::memcmp(kept.verbs, game.verbs, sizeof game.verbs));
    EXPECT_EQ(kept.verbCount, game.verbCount);
}

// Saving, starting again and loading brings back what the player carried,
// rebuilt from the scene file's records.
TEST(RestartGame, ASaveOutlivesARestart) {
    TempWorkDir dir;
    startWorld(dir);
    game.scenes[1].actions[0].state = Done;
    carry(1, 1);
    // Scene 0 now holds the lamp, the map and the knife; the knife is record 2, with state 4.
    game.scenes[0].objects[2].state = 4;
    game.currentScene = 2;
    game.score = 5;
    ASSERT_EQ(1, saveGame());
    keepGame();
    // The restart drops the knife and leaves the two seeded items; the load must rebuild it from
    // scene 1 of the newly read scenes.
    ASSERT_EQ(1, restartGame());
    ASSERT_EQ(2, game.inventory.count);
    EXPECT_EQ(1, loadGame());
    expectSameProgress(kept, game);
    EXPECT_EQ("нож", nameOf(game.scenes[0].objects[2]));
}

TEST(RestartGame, WithoutTheSceneFileEmptiesTheInventoryAndKeepsTheScenes) {
    TempWorkDir dir;
    buildWorld();
    playOn();
    keepGame();
    // Without scenes.dat the restart fails, yet it still empties the inventory and resets the
    // current scene and the scene count.
    EXPECT_EQ(0, restartGame());
    EXPECT_EQ(0, game.inventory.count);
    for (int32_t k = 0; k < MaxItems; ++k) EXPECT_EQ(0, game.inventory.items[k]);
    EXPECT_EQ(1, game.currentScene);
    EXPECT_EQ(1, game.sceneCount);
    EXPECT_EQ(kept.score, game.score);
    // The scene records stay byte for byte as they were, although the count now says 1.
    EXPECT_EQ(0, std::memcmp(kept.scenes, game.scenes, sizeof game.scenes));
    EXPECT_EQ(0, std::memcmp(kept.verbs, game.verbs, sizeof game.verbs));
}

}  // namespace
