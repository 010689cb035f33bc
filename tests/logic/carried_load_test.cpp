// Saving and loading what the player carries: things carried from the start,
// taken and lost in play, come back by a load with their names, descriptions
// and states, and a second load of the same file changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/world_builder.h"
#include "world/saved_game.h"
#include "world/world.h"

namespace {

// Takes object `id` of scene `home` as an action's item transfer does: its
// ItemCode goes to the end of the inventory, and a copy of the object, whose
// id is its inventory position, to the end of scene 0.
void take(int home, int id) {
    Inventory& inventory = game.inventory;
    Scene& carried = game.scenes[0];
    carried.objects[carried.objnum] =
        game.scenes[home].objects[lastObjectPosition(game.scenes[home], id)];
    inventory.items[inventory.count++] = home * 100 + id;
    carried.objects[carried.objnum].id = inventory.count;
    carried.objnum = inventory.count;
}

// Loses the last inventory entry holding `code` as an action's item transfer
// does: the later entries and their copies in scene 0 move down one place and
// the copies are renumbered.
void lose(ItemCode code) {
    Inventory& inventory = game.inventory;
    Scene& carried = game.scenes[0];
    int position = -1;
    for (int p = 0; p < inventory.count; ++p)
        if (inventory.items[p] == code) position = p;
    ASSERT_GE(position, 0) << code << " is not carried";
    for (int p = position; p + 1 < inventory.count; ++p) {
        inventory.items[p] = inventory.items[p + 1];
        carried.objects[p] = carried.objects[p + 1];
        carried.objects[p].id = p + 1;
    }
    inventory.items[--inventory.count] = 0;
    carried.objnum = inventory.count;
}

// The word at `index` of four name forms separated by spaces.
std::string formOf(const std::string& forms, int index) {
    std::size_t begin = 0;
    for (int k = 0; k < index; ++k) begin = forms.find(' ', begin) + 1;
    return forms.substr(begin, forms.find(' ', begin) - begin);
}

// As the scene file's text run gives it: every word followed by a space.
std::string descriptionOf(const std::string& forms) {
    return "Это " + formOf(forms, 0) + ". ";
}

std::vector<std::string> carriedNames() {
    std::vector<std::string> names;
    const Scene& carried = game.scenes[0];
    for (int o = 0; o < carried.objnum; ++o)
        names.push_back(toUtf8(carried.objects[o].nameForms[0]));
    return names;
}

// The description that examining a carried thing by its accusative shows:
// scene 0's first record with that word; empty when none has it.
std::string examinedCarried(const std::string& accusative) {
    const Scene& carried = game.scenes[0];
    std::string word = toCp866(accusative);
    for (int o = 0; o < carried.objnum; ++o)
        if (word == carried.objects[o].nameForms[3]) return toUtf8(carried.objects[o].description);
    return "";
}

// What a save keeps of the carried things, taken before the save.
struct CarriedBefore {
    Inventory inventory;
    int32_t objnum;
    SceneObject objects[MaxObjects];
};

CarriedBefore before;

void keepCarried() {
    before.inventory = game.inventory;
    before.objnum = game.scenes[0].objnum;
    std::memcpy(before.objects, game.scenes[0].objects, sizeof before.objects);
}

// The inventory and every carried record (description, name forms, id and
// state) as they were before the save.
void expectCarriedAsBefore() {
    EXPECT_EQ(0, std::memcmp(&before.inventory, &game.inventory, sizeof before.inventory));
    ASSERT_EQ(before.objnum, game.scenes[0].objnum);
    for (int o = 0; o < before.objnum; ++o) {
        const SceneObject& want = before.objects[o];
        const SceneObject& got = game.scenes[0].objects[o];
        SCOPED_TRACE("record " + std::to_string(o));
        EXPECT_STREQ(want.description, got.description);
        for (int f = 0; f < NameFormCount; ++f) EXPECT_STREQ(want.nameForms[f], got.nameForms[f]);
        EXPECT_EQ(want.id, got.id);
        EXPECT_EQ(want.state, got.state);
    }
}

// One step of play: object `id` of scene `home` taken, or, with `lost`, the
// item `home` * 100 + `id` lost.
struct Step {
    int home;
    int id;
    bool lost;
};

const char Apple[] = "яблоко яблоком яблоку яблоко";
const char Pear[] = "груша грушей груше грушу";
const char Plum[] = "слива сливой сливе сливу";
const char Lantern[] = "фонарь фонарём фонарю фонарь";
const char Knife[] = "нож ножом ножу нож";
const char Key[] = "ключ ключом ключу ключ";

struct Case {
    const char* name;
    std::vector<std::string> atStart;  // scene 0's objects
    std::vector<std::string> inRoom;   // scene 1's objects
    std::vector<Step> play;
    std::vector<std::string> carried;  // in inventory order
};

const Case cases[] = {
    {"the first of three carried from the start is lost",
     {Apple, Pear, Plum},
     {},
     {{0, 1, true}},
     {Pear, Plum}},
    {"the second of three carried from the start is lost",
     {Apple, Pear, Plum},
     {},
     {{0, 2, true}},
     {Apple, Plum}},
    {"one carried from the start is lost after a thing of the room was taken",
     {Lantern, Knife},
     {Key},
     {{1, 1, false}, {0, 1, true}},
     {Knife, Key}},
    {"things carried from the start are lost and one thing is taken twice",
     {Apple, Pear, Plum},
     {Key},
     {{1, 1, false}, {0, 2, true}, {1, 1, false}, {0, 1, true}},
     {Plum, Key, Key}},
};

// The case's world built in memory.
void buildWorld(const Case& c) {
    beginWorld(2);
    for (const std::string& forms : c.atStart) addObject(0, forms, descriptionOf(forms));
    for (const std::string& forms : c.inRoom) addObject(1, forms, descriptionOf(forms));
}

// One scene of a scene file: its objects, then only the closing action.
std::string sceneText(const std::string& heading, const std::vector<std::string>& objects) {
    std::string text = "& " + heading + " / -1 -1 -1 -1\n";
    for (std::size_t k = 0; k < objects.size(); ++k)
        text += std::to_string(k + 1) + " " + objects[k] + " " + descriptionOf(objects[k]) + "/\n";
    return text + "0 x x x x /\n0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";
}

// The case's world read from its scene file, as start-up and a restart read it.
void readWorld(const TempWorkDir& dir, const Case& c) {
    dir.write("scenes.dat", "Мир\n" + sceneText("Заглавие / Подзаголовок", c.atStart) +
                                sceneText("Комната / Комната .", c.inRoom));
    resetGameState();
    ASSERT_EQ(1, restartGame());
    ASSERT_EQ(2, game.sceneCount);
}

// Plays the case's steps and puts each carried thing in a state of its own.
void play(const Case& c) {
    for (const Step& step : c.play) {
        if (step.lost)
            lose(step.home * 100 + step.id);
        else
            take(step.home, step.id);
    }
    for (int o = 0; o < game.scenes[0].objnum; ++o) game.scenes[0].objects[o].state = 5 + o;
}

void expectCarried(const Case& c) {
    std::vector<std::string> names;
    for (const std::string& forms : c.carried) names.push_back(formOf(forms, 0));
    EXPECT_EQ(names, carriedNames());
    for (const std::string& forms : c.carried)
        EXPECT_EQ(descriptionOf(forms), examinedCarried(formOf(forms, 3))) << forms;
    expectCarriedAsBefore();
}

void expectTwoLoadsGiveBackTheCarried(const Case& c) {
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_EQ(1, loadGame());
        expectCarried(c);
    }
}

TEST(CarriedLoad, SaveThenLoadTwiceGivesBackWhatWasCarried) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        buildWorld(c);
        play(c);
        keepCarried();
        ASSERT_EQ(1, saveGame());
        expectTwoLoadsGiveBackTheCarried(c);
    }
}

// A restart puts scene 0's objects back as the scene file gives them; the
// loads that follow rebuild the carried things from there.
TEST(CarriedLoad, LoadsAfterARestartGiveBackWhatWasCarried) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        readWorld(dir, c);
        play(c);
        keepCarried();
        ASSERT_EQ(1, saveGame());
        ASSERT_EQ(1, restartGame());
        ASSERT_EQ(static_cast<int>(c.atStart.size()), game.scenes[0].objnum);
        expectTwoLoadsGiveBackTheCarried(c);
    }
}

}  // namespace
