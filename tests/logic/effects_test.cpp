// Conditions, effects and item transfers of an action, on small worlds built
// in memory. The action's text goes to a recording front end.
#include "interp/effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/fixtures.h"
#include "support/recording_output.h"
#include "support/world_builder.h"

namespace {

// Each test starts from beginWorld(4); the tests below treat scene 4 as not loaded and scenes 0 to
// 3 as the loaded ones.
class ActionRun : public ::testing::Test {
protected:
    void SetUp() override { beginWorld(4); }

    ActionResult run(Action& action) { return performAction(action); }

    // Scene 0 mirrors the inventory: copy p has id p + 1 and the name of the
    // object its item code names.
    void expectScene0InStep() {
        // Carried objects are copies kept in scene 0, in the order of the inventory's item codes.
        const Scene& carried = game.scenes[0];
        ASSERT_EQ(carried.objnum, game.inventory.count);
        for (int p = 0; p < game.inventory.count; ++p) {
            ItemCode code = game.inventory.items[p];
            // An item code is scene * 100 + object id: code 201 is the object with id 1 in scene
            // 2, found by its position through findObjectById.
            const Scene& home = game.scenes[code / 100];
            EXPECT_EQ(carried.objects[p].id, p + 1);
            EXPECT_STREQ(carried.objects[p].nameForms[0],
                         home.objects[findObjectById(code / 100, code % 100)].nameForms[0]);
        }
        // Slots past the count must be zero, so a loss that shifts entries down has to clear the
        // freed slot.
        for (int p = game.inventory.count; p < MaxItems; ++p) EXPECT_EQ(game.inventory.items[p], 0);
    }

    std::string carriedName(int position) {
        return toUtf8(game.scenes[0].objects[position].nameForms[0]);
    }

    // Collects, in order, each text the engine sends to the front end; said.texts() returns them.
    RecordingOutput said;
};

// --- conditions ------------------------------------------------------------

TEST_F(ActionRun, EmptyConditionListHolds) {
    // No condition is added, so the first triple is already the closing one.
    Action& action = addAction(1, "взять", 0, 0, 1, 1);
    EXPECT_TRUE(conditionsHold(action));
}

TEST_F(ActionRun, ConditionsTestTheStateOfTheNamedAction) {
    // Being added first, this record sits at position 0, the place every failed number lookup in
    // scene 2 falls back to.
    addAction(2, "взять", 0, 0, 2, 5).state = 0;  // position 0: stands in for absent numbers
    addAction(2, "взять", 0, 0, 2, 4).state = 1;
    // Action 4 now has two records in states 1 and 3; only the later one is tested, so {4, 2, 1}
    // fails although an earlier record is in state 1.
    addAction(2, "взять", 0, 0, 2, 4).state = 3;  // the last of equal numbers counts
    struct Case {
        int num, scene, state;
        bool holds;
    } cases[] =
        {
            {4, 2, 3, true},   {4, 2, 1, false}, {5, 2, 0, true},   {99, 2, 0, true},
            {99, 2, 3, false}, {4, 4, 3, false}, {4, 50, 3, false}, {4, -1, 3, false},
            {4, 1, 0, true},  // scene 1's only action is its closing record at position 0
        };
    // Number 99 is absent, so its lookup gives position 0, action 5 in state 0: state 0 holds and
    // state 3 does not. Scenes 4, 50 and -1 are not loaded or out of range, and such a condition
    // fails.
    for (const Case& c : cases) {
        // A fresh action per case keeps conditions from earlier cases out of this one's list.
        Action& tested = addAction(3, "взять", 0, 0, 3, 1);
        addCondition(tested, c.num, c.scene, c.state);
        EXPECT_EQ(conditionsHold(tested), c.holds)
            << "action " << c.num << " of scene " << c.scene << " in state " << c.state;
    }
}

TEST_F(ActionRun, EveryConditionMustHoldUpToTheClosingOne) {
    addAction(2, "взять", 0, 0, 2, 4).state = 3;
    Action& both = addAction(1, "взять", 0, 0, 1, 1);
    // Action 4 cannot be in states 3 and 0 at once, so the pair fails: one unmet condition is
    // enough.
    addCondition(both, 4, 2, 3);
    addCondition(both, 4, 2, 0);
    EXPECT_FALSE(conditionsHold(both));

    Action& closed = addAction(1, "взять", 0, 0, 1, 2);
    addCondition(closed, 4, 2, 3);
    // addCondition filled slot 0; slot 2 lies past the closing triple after it, so its demand for
    // state 0 (the action is in 3) is never read.
    closed.conditions[2] = {4, 2, 0};  // after the closing triple: means nothing
    EXPECT_TRUE(conditionsHold(closed));
}

TEST_F(ActionRun, LookupsTakeTheLastMatchAndPositionZeroForNone) {
    addAction(1, "взять", 0, 0, 1, 7);
    addAction(1, "взять", 0, 0, 1, 8);
    addAction(1, "взять", 0, 0, 1, 7);
    // Numbers 7, 8, 7 sit at positions 0, 1, 2; the later 7 wins, giving 2.
    EXPECT_EQ(findActionByNum(1, 7), 2);
    EXPECT_EQ(findActionByNum(1, 8), 1);
    // A missing number and an unloaded scene both give 0, the same as a real match at position 0.
    EXPECT_EQ(findActionByNum(1, 9), 0);
    EXPECT_EQ(findActionByNum(60, 7), 0);
    addObject(1, "а а а а").id = 3;
    addObject(1, "б б б б").id = 3;
    // Both objects have id 3; the second, at position 1, is the one found.
    EXPECT_EQ(findObjectById(1, 3), 1);
    EXPECT_EQ(findObjectById(1, 4), 0);
}

// --- state step and score --------------------------------------------------

TEST_F(ActionRun, StateStepDecidesTheScore) {
    struct Case {
        int state, runs, stateAfter, scoreAfter;
    } cases[] = {
        {Pending, 1, Done, 10},
        {RepeatablePending, 2, RepeatableDone, 0},
        {RepeatableDone, 1, RepeatableDone, 0},
        {5, 3, 5, 30},
    };
    // From the cases: Pending steps to Done and scores once (10); RepeatablePending reaches
    // RepeatableDone and scores nothing over two runs; state 5 is left as it is and scores on each
    // of its three runs (30).
    for (const Case& c : cases) {
        // Score and action are set up anew per case, so each case's totals stand alone.
        game.score = 0;
        Action& action = addAction(1, "взять", 0, 0, 1, 1, "Готово.");
        action.state = c.state;
        action.score = 10;
        for (int r = 0; r < c.runs; ++r) EXPECT_EQ(run(action), Performed);
        EXPECT_EQ(action.state, c.stateAfter) << "from state " << c.state;
        EXPECT_EQ(game.score, c.scoreAfter) << "from state " << c.state;
    }
}

TEST_F(ActionRun, AnEffectThatResetsItsOwnActionLetsItRunAndScoreAgain) {
    Action& action = addAction(1, "взять", 0, 0, 1, 7, "Снова.");
    action.score = 4;
    // The effect sets action 7 of scene 1, the running action itself, back to Pending.
    addEffect(action, 7, 1, Pending);
    run(action);
    // The effect is applied after the state step, otherwise the step would leave Done here and the
    // second run would score nothing.
    EXPECT_EQ(action.state, Pending);
    run(action);
    // Two runs of 4 points each: 8.
    EXPECT_EQ(game.score, 8);
}

// --- effects ---------------------------------------------------------------

TEST_F(ActionRun, SetExitOpensAndClosesExitsOfLoadedScenesOnly) {
    // Exit effects are numbered 1000 + scene; the third value picks the exit (1 west, 2 north
    // here, 0 east in the end-game test) and the second gives the target, -1 closing it.
    game.scenes[2].exitNorth = 1;
    Action& action = addAction(1, "взять", 0, 0, 1, 1);
    addEffect(action, 1002, 3, 1);   // west of scene 2 leads to 3
    addEffect(action, 1002, -1, 2);  // north of scene 2 closed
    // Exit numbers 4 and -1 pick no exit, so both effects are ignored.
    addEffect(action, 1002, 0, 4);   // no exit number 4
    addEffect(action, 1002, 0, -1);  // nor -1
    addEffect(action, 1004, 0, 0);   // scene 4 is not loaded
    addEffect(action, 1050, 0, 0);   // beyond the scene table
    // INT_MAX reads as a scene far past the table and is ignored; the value must not wrap into a
    // valid scene.
    addEffect(action, INT_MAX, 0, 0);
    run(action);
    EXPECT_EQ(game.scenes[2].exitWest, 3);
    EXPECT_EQ(game.scenes[2].exitNorth, -1);
    // East and south keep the -1 they started with, which shows the rejected effects wrote
    // nothing.
    EXPECT_EQ(game.scenes[2].exitEast, -1);
    EXPECT_EQ(game.scenes[2].exitSouth, -1);
    // Scene 4 lies beyond sceneCount, so its record keeps the zero it was built with.
    EXPECT_EQ(game.scenes[4].exitEast, 0);  // untouched record beyond sceneCount
}

TEST_F(ActionRun, SetActionStateFindsTheActionByNumber) {
    Action& first = addAction(2, "взять", 0, 0, 2, 11);
    Action& target = addAction(2, "взять", 0, 0, 2, 12);
    Action& action = addAction(1, "взять", 0, 0, 1, 1);
    // Effect number 12 names action 12 of scene 2, found by number as a condition's lookup is.
    addEffect(action, 12, 2, 5);
    addEffect(action, 13, 2, 2);  // absent number: the scene's first action
    addEffect(action, 12, 9, 7);  // scene not loaded: nothing
    addEffect(action, 12, -3, 7);
    run(action);
    EXPECT_EQ(target.state, 5);
    // Number 13 fell back to position 0, so the first action got 2; the two later effects named no
    // loaded scene and left target at 5.
    EXPECT_EQ(first.state, 2);
}

TEST_F(ActionRun, SceneAndObjectStatesAreSetByPosition) {
    addObject(2, "а а а а").id = 40;
    addObject(2, "б б б б").id = 3;
    addObject(2, "в в в в").id = 2;
    Action& action = addAction(1, "взять", 0, 0, 1, 1);
    // -1000 names the scene's own state; -p names the object at position p (counted from 1),
    // whatever its id.
    addEffect(action, -1000, 2, 4);    // scene state
    addEffect(action, -2, 2, 6);       // second object, whatever its id
    // -1 is also the end-game code, but only with -1 as the third value; with 9 it sets the first
    // object.
    addEffect(action, -1, 2, 9);       // -1 without b -1: the first object
    addEffect(action, -4, 2, 1);       // no fourth object
    addEffect(action, INT_MIN, 2, 1);  // nor any such position
    addEffect(action, -3, 7, 1);       // scene not loaded
    addEffect(action, -1000, -5, 1);
    run(action);
    EXPECT_EQ(game.scenes[2].state, 4);
    EXPECT_EQ(game.scenes[2].objects[0].state, 9);
    EXPECT_EQ(game.scenes[2].objects[1].state, 6);
    // Positions 3 and 4 (-3 and -4) were never set: -3 named unloaded scene 7, and there is no
    // fourth object.
    EXPECT_EQ(game.scenes[2].objects[2].state, 0);
    EXPECT_EQ(game.scenes[2].objects[3].state, 0);
}

TEST_F(ActionRun, EndGameStopsTheLaterEffectsAndTheItemPairs) {
    addObject(2, "ключ ключом ключу ключ");
    Action& action = addAction(1, "взять", 0, 0, 1, 1, "Конец игры.");
    action.score = 5;
    // Effects run in order: this exit change happens, the end of the game comes next, and the
    // scene-state effect and the item pair after it are not applied.
    addEffect(action, 1001, 2, 0);
    addEffect(action, -1, 0, -1);
    addEffect(action, -1000, 1, 3);
    addItemChange(action, 1, 2);
    EXPECT_EQ(run(action), GameOver);
    EXPECT_EQ(game.scenes[1].exitEast, 2);
    EXPECT_EQ(game.scenes[1].state, 0);
    EXPECT_EQ(game.inventory.count, 0);
    // The state step and the score still follow an ending action: Done, 5 points, and the score
    // line after the action's text.
    EXPECT_EQ(action.state, Done);
    EXPECT_EQ(game.score, 5);
    EXPECT_EQ(said.texts(), (std::vector<std::string>{"Конец игры.", "счет +5"}));
}

// --- item transfers ---------------------------------------------------------

TEST_F(ActionRun, TakingTheSameObjectTwiceCarriesTwoCopies) {
    // The scene-2 object has id 1, so taking it records item code 201.
    SceneObject& stone = addObject(2, "камень камнем камню камень", "Серый.");
    stone.state = 1;
    Action& action = addAction(2, "взять", 0, 0, 2, 1);
    // State 5 is never stepped, so the same action can run twice.
    action.state = 5;
    addItemChange(action, 1, 2);
    run(action);
    run(action);
    EXPECT_EQ(game.inventory.count, 2);
    EXPECT_EQ(game.inventory.items[0], 201);
    EXPECT_EQ(game.inventory.items[1], 201);
    expectScene0InStep();
    // The second copy carries the object's state and description, not just its name.
    EXPECT_EQ(game.scenes[0].objects[1].state, 1);
    EXPECT_EQ(toUtf8(game.scenes[0].objects[1].description), "Серый.");
    EXPECT_EQ(game.scenes[2].objnum, 1);  // the object itself stays where it was
}

TEST_F(ActionRun, TakingAnAbsentIdCopiesTheScenesFirstObject) {
    addObject(3, "лампа лампой лампе лампу");
    Action& action = addAction(3, "взять", 0, 0, 3, 1);
    // Id 7 is absent in scene 3: the code 307 is recorded as given, but the copy is made from the
    // object at position 0.
    addItemChange(action, 7, 3);
    run(action);
    EXPECT_EQ(game.inventory.items[0], 307);
    EXPECT_EQ(carriedName(0), "лампа");
    // Copies are numbered by position plus 1, not by the id of the original.
    EXPECT_EQ(game.scenes[0].objects[0].id, 1);
}

TEST_F(ActionRun, LosingTheFirstOfThreeMovesTheOthersDown) {
    // The object added to scene 0 is carried from the start, with item code 0 * 100 + 1 = 1, ahead
    // of what the action takes.
    addObject(0, "письмо письмом письму письмо");
    addObject(1, "нож ножом ножу нож");
    addObject(2, "лук луком луку лук");
    Action& take = addAction(1, "взять", 0, 0, 1, 1);
    // Inventory after this run: 1, 101, 201.
    addItemChange(take, 1, 1);
    addItemChange(take, 1, 2);
    run(take);
    Action& lose = addAction(1, "бросить", 0, 0, 1, 2);
    // A scene value of 0 loses a start object; a negative one, as below, loses object id of scene
    // -value.
    addItemChange(lose, 1, 0);  // value 0: item code 1, the letter carried from the start
    run(lose);
    EXPECT_EQ(game.inventory.count, 2);
    EXPECT_EQ(game.inventory.items[0], 101);
    EXPECT_EQ(game.inventory.items[1], 201);
    EXPECT_EQ(carriedName(0), "нож");
    EXPECT_EQ(carriedName(1), "лук");
    expectScene0InStep();
}

// Knife 101, bow 201 and knife 101 again are carried; losing code 101 drops the later knife only.
TEST_F(ActionRun, LosingRemovesTheLastEntryWithThatCode) {
    addObject(1, "нож ножом ножу нож");
    addObject(2, "лук луком луку лук");
    Action& take = addAction(1, "взять", 0, 0, 1, 1);
    addItemChange(take, 1, 1);
    addItemChange(take, 1, 2);
    addItemChange(take, 1, 1);
    run(take);
    // Only the copy at position 0 gets state 4; if the first knife were dropped, position 0 would
    // hold the other copy with state 0.
    game.scenes[0].objects[0].state = 4;  // tells the two knives apart
    Action& lose = addAction(1, "бросить", 0, 0, 1, 2);
    // Scene -1 with id 1 names code 101.
    addItemChange(lose, 1, -1);
    run(lose);
    EXPECT_EQ(game.inventory.count, 2);
    EXPECT_EQ(game.inventory.items[0], 101);
    EXPECT_EQ(game.inventory.items[1], 201);
    EXPECT_EQ(game.scenes[0].objects[0].state, 4);
    expectScene0InStep();
}

TEST_F(ActionRun, LosingAnItemThatIsNotCarriedChangesNothing) {
    addObject(1, "нож ножом ножу нож");
    Action& lose = addAction(1, "бросить", 0, 0, 1, 1);
    addItemChange(lose, 1, -1);
    // With an empty inventory the loss finds nothing; scene 0 must not lose a copy either.
    run(lose);  // empty inventory
    EXPECT_EQ(game.inventory.count, 0);
    EXPECT_EQ(game.scenes[0].objnum, 0);

    addObject(0, "письмо письмом письму письмо");
    Action& other = addAction(1, "бросить", 0, 0, 1, 2);
    addItemChange(other, 1, -1);
    run(other);
    EXPECT_EQ(game.inventory.count, 1);
    // The letter, code 1, is not the knife the action names, so it stays.
    EXPECT_EQ(game.inventory.items[0], 1);
    expectScene0InStep();
}

TEST_F(ActionRun, TakingWithAFullInventoryOrFromNoSceneDoesNothing) {
    addObject(2, "нож ножом ножу нож");
    Action& take = addAction(2, "взять", 0, 0, 2, 1);
    take.state = 5;
    addItemChange(take, 1, 2);
    // State 5 keeps the action runnable, so MaxItems runs fill every slot with code 201.
    for (int i = 0; i < MaxItems; ++i) run(take);
    EXPECT_EQ(game.inventory.count, MaxItems);
    run(take);
    EXPECT_EQ(game.inventory.count, MaxItems);
    expectScene0InStep();

    Action& elsewhere = addAction(2, "взять", 0, 0, 2, 2);
    addItemChange(elsewhere, 1, 4);  // scene 4 is not loaded
    addItemChange(elsewhere, 1, INT_MAX);
    // Inventory and scene 0 are cut back by hand in step, leaving one free slot for the takes
    // below.
    game.inventory.items[MaxItems - 1] = 0;
    game.inventory.count = MaxItems - 1;
    game.scenes[0].objnum = MaxItems - 1;
    run(elsewhere);
    // Neither take fills the free slot: scene 4 is not loaded and INT_MAX names no scene.
    EXPECT_EQ(game.inventory.count, MaxItems - 1);
}

TEST_F(ActionRun, ItemPairsEndAtTheFirstZeroKey) {
    addObject(2, "нож ножом ножу нож");
    addObject(2, "лук луком луку лук");
    Action& take = addAction(2, "взять", 0, 0, 2, 1);
    addItemChange(take, 1, 2);
    // Slot 1 keeps its zero key, so the pair in slot 2 is never read and the bow is not taken.
    take.itemIds[2] = 2;  // after the closing pair
    take.itemScenes[2] = 2;
    run(take);
    EXPECT_EQ(game.inventory.count, 1);
    expectScene0InStep();
}

}  // namespace
