// The action engine's choice of action and its result codes, on small worlds
// built in memory. What it says is checked by the interpreter's tests.
#include "interp/engine.h"

#include <gtest/gtest.h>

#include <string>

#include "interp/interpreter.h"
#include "support/fixtures.h"
#include "support/recording_output.h"
#include "support/world_builder.h"

namespace {

// A typed word fits a word that equals it, or one it begins when it has at least three letters:
// "взя" fits "взять", "вз" does not, while a two-letter word such as "на" must be typed whole. A
// typed word longer than the word never fits.
TEST(Abbreviation, ThreeLettersOrMoreArePrefixesShorterWordsMustBeWhole) {
    struct Case {
        const char* typed;
        const char* word;
        bool matches;
    } cases[] = {
        {"взять", "взять", true}, {"взя", "взять", true},     {"вз", "взять", false},
        {"в", "взять", false},    {"взятьь", "взять", false}, {"взт", "взять", false},
        {"на", "на", true},       {"н", "на", false},         {"нап", "на", false},
        {"", "", true},           {"", "взять", false},       {"взять", "", false},
        {"ем", "ем", true},       {"ем", "ель", false},
    };
    for (const Case& c : cases) {
        // Words are compared in the game's CP866 bytes, where each Cyrillic letter is one byte, so
        // three letters are three bytes.
        std::string typed = toCp866(c.typed);
        std::string word = toCp866(c.word);
        EXPECT_EQ(isAbbreviationOf(typed.c_str(), word.c_str()), c.matches)
            << '"' << c.typed << "\" for \"" << c.word << '"';
    }
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override { buildWorld(); }

    // Three scenes; scene 1 holds a coin, a guard and bread.
    void buildWorld() {
        beginWorld(3);
        addVerb("осмотреться", 0, 0, 0, {});
        addVerb("взять", 1, 3, 0, {"#"});
        addVerb("дать", 2, 3, 2, {"#", "#"});
        addVerb("ем", 1, 3, 0, {"#"});
        addObject(1, "монета монетой монете монету");
        addObject(1, "стражник стражником стражнику стражника");
        addObject(1, "хлеб хлебом хлебу хлеб");
    }

    ActionResult tryIn(int scene, const std::string& line) {
        InputWords input = typed(line);
        // Static, so the same FallbackLines serves each call; printFallback sends what it holds to
        // said after each try.
        static FallbackLines fallback;
        ActionResult result = tryActions(game.scenes[scene], input, fallback);
        printFallback(fallback);
        return result;
    }

    RecordingOutput said;
};

TEST_F(Engine, TheFirstWordMustNameAVerb) {
    addAction(1, "взять", 1, 1, 1, 1);
    // Without a verb nothing is tried, not even the fallback that answers an unknown action.
    EXPECT_EQ(tryIn(1, "пнуть монету"), NoMatch);  // no fallback without a verb
    // "вз" has two letters and so abbreviates no verb.
    EXPECT_EQ(tryIn(1, "вз монету"), NoMatch);
    EXPECT_EQ(tryIn(1, "взять монету"), Performed);
}

TEST_F(Engine, WordsAreMatchedByTheAbbreviationRule) {
    struct Case {
        const char* line;
        ActionResult result;
    } cases[] = {
        {"ем хлеб", Performed}, {"е хлеб", NoMatch},   {"ем хле", Performed},
        {"ем хл", NoMatch},     {"ем хлебб", NoMatch}, {"взят монету", Performed},
    };
    // The world is rebuilt for each case so an earlier case's run does not change the next one's
    // actions; state 5 keeps them runnable.
    for (const Case& c : cases) {
        buildWorld();
        addAction(1, "ем", 1, 3, 1, 1).state = 5;
        addAction(1, "взять", 1, 1, 1, 2).state = 5;
        EXPECT_EQ(tryIn(1, c.line), c.result) << c.line;
    }
}

TEST_F(Engine, TheCommandVerbIsTheLastOneTheWordAbbreviates) {
    addVerb("открыть", 1, 3, 0, {"#"});
    addVerb("открывать", 1, 3, 0, {"#", "ключом"});
    addObject(1, "дверь дверью двери дверь");
    addAction(1, "открыть", 2, 4, 1, 1);
    // The template comes from "открывать", the last verb "откр" abbreviates.
    EXPECT_EQ(tryIn(1, "откр дверь"), CannotDo);
    // With "ключом" in place the line fits the template and the action runs.
    EXPECT_EQ(tryIn(1, "откр дверь ключом"), Performed);
}

TEST_F(Engine, PatternLengthCountsTheComparedWords) {
    struct Case {
        int patternLength;
        const char* line;
        ActionResult result;
    } cases[] = {
        {1, "взять", NoMatch},                  // a missing word fits no object
        {1, "взять монету быстро", Performed},  // words past the pattern are ignored
        {0, "взять", Performed},
        {-3, "взять что-нибудь", Performed},
        {2, "взять монету", Performed},  // slot 2 is empty: fits only a missing word
        {2, "взять монету быстро", NoMatch},
        {12, "взять монету", Performed},  // held to the nine words a line has
    };
    // Each case starts from a fresh world so only its own action is in scene 1.
    for (const Case& c : cases) {
        buildWorld();
        addAction(1, "взять", c.patternLength, 1, 1, 1);
        EXPECT_EQ(tryIn(1, c.line), c.result) << c.patternLength << ": " << c.line;
    }
}

TEST_F(Engine, TwoObjectsFitInEitherOrderEachInItsOwnForm) {
    struct Case {
        const char* line;
        ActionResult result;
    } cases[] = {
        {"дать монету стражнику", Performed},
        {"дать стражнику монету", Performed},
        {"дать стражника монете", NoMatch},  // the forms follow the objects, not the places
        {"дать монету", CannotDo},           // the second word is missing,
    };
    for (const Case& c : cases) {
        buildWorld();
        // Where 1001 places the first object in scene 1 and, through its thousands, the second
        // object in scene 1 as well.
        Action& give = addAction(1, "дать", 2, 1, 1001, 1);
        give.what2 = 2;
        // The second word must be in the second object's form and the first in the first's; the
        // order in the line does not matter.
        EXPECT_EQ(tryIn(1, c.line), c.result) << c.line;
    }
}

TEST_F(Engine, ActionsWhoseObjectsAreNotWhereTheySayAreSkipped) {
    struct Case {
        const char* verb;
        int what, what2, where;
    } cases[] = {
        {"взять", 1, 0, 0},  // not carried
        {"взять", 9, 0, 1},  // no such id
        {"взять", 1, 0, 3},  // scene 3 is not loaded
        {"взять", 1, 0, -1},      {"взять", 1, 0, 1000000},
        {"дать", 1, 2, 1005},  // second object in no scene
        {"дать", 1, 2, 51001},    {"дать", 1, 7, 1001},
        {"осмотреться", 1, 0, 1},  // a verb that names no object never fits
        {"прыгнуть", 1, 0, 1},     // no verb of that name
    };
    // Each case expects NoMatch and an untouched state: a skipped action does not reach the
    // fallback either.
    for (const Case& c : cases) {
        buildWorld();
        Action& action = addAction(1, c.verb, 0, c.what, c.where, 1);
        action.what2 = c.what2;
        // The line always names the coin and the guard, so only the action's own fields decide the
        // skip.
        EXPECT_EQ(tryIn(1, std::string(c.verb) + " монету стражнику"), NoMatch)
            << c.verb << " " << c.what << " " << c.what2 << " " << c.where;
        EXPECT_EQ(action.state, Pending);
    }
}

TEST_F(Engine, TheFirstFittingActionWhoseConditionsHoldRuns) {
    // The unmet action and the done one come first; the engine must pass both and run the third.
    Action& unmet = addAction(1, "взять", 1, 1, 1, 1);
    addCondition(unmet, 9, 1, 5);
    Action& done = addAction(1, "взять", 1, 1, 1, 2);
    done.state = Done;
    Action& runs = addAction(1, "взять", 1, 1, 1, 3);
    Action& later = addAction(1, "взять", 1, 1, 1, 4);
    EXPECT_EQ(tryIn(1, "взять монету"), Performed);
    EXPECT_EQ(runs.state, Done);
    // After one action runs, none after it is tried.
    EXPECT_EQ(later.state, Pending);
    EXPECT_EQ(unmet.state, Pending);
}

TEST_F(Engine, WhenNothingRunsTheLastFittingActionGivesTheResult) {
    Action& unmet = addAction(1, "взять", 1, 1, 1, 1);
    addCondition(unmet, 9, 1, 5);
    addAction(1, "взять", 1, 1, 1, 2).state = Done;
    // The last fitting action is the done one, so the result is AlreadyDone although the first
    // failed its conditions.
    EXPECT_EQ(tryIn(1, "взять монету"), AlreadyDone);

    Action& unmetLast = addAction(1, "взять", 1, 1, 1, 3);
    addCondition(unmetLast, 9, 1, 5);
    // With an unmet action now last, the same line gives ConditionsUnmet.
    EXPECT_EQ(tryIn(1, "взять монету"), ConditionsUnmet);
}

TEST_F(Engine, TheClosingRecordIsNeverExamined) {
    addAction(1, "взять", 1, 1, 1, 1);
    // With actionCount 1 the one action is the closing record and is not examined; 0 and -4 leave
    // no action at all.
    game.scenes[1].actionCount = 1;  // the action is now the closing record
    // CannotDo here is the fallback's answer: the last word still names the coin in scene 1.
    EXPECT_EQ(tryIn(1, "взять монету"), CannotDo);
    game.scenes[1].actionCount = 0;
    EXPECT_EQ(tryIn(1, "взять монету"), CannotDo);
    game.scenes[1].actionCount = -4;
    EXPECT_EQ(tryIn(1, "взять монету"), CannotDo);
}

TEST_F(Engine, TheFallbackNeedsAnObjectOfThePassedSceneForTheLastWord) {
    EXPECT_EQ(tryIn(1, "взять монету"), CannotDo);
    EXPECT_EQ(tryIn(1, "взять мон"), CannotDo);
    // The trailing space makes an empty last word, which names no object.
    EXPECT_EQ(tryIn(1, "взять монету "), NoMatch);  // the empty last word names nothing
    EXPECT_EQ(tryIn(1, "взять лампу"), NoMatch);
    // Scene 0 holds no coin; the fallback looks only at the scene it is given.
    EXPECT_EQ(tryIn(0, "взять монету"), NoMatch);  // only the scene passed in counts
    // The new object's last name form is "хлеб", so the fallback finds a match through it too.
    addObject(1, "ключ ключом ключу хлеб");
    EXPECT_EQ(tryIn(1, "взять хлеб"), CannotDo);
}

TEST_F(Engine, CarriedObjectsBindThroughSceneZero) {
    addObject(0, "письмо письмом письму письмо");
    // Where 0 means carried: the object is looked up among scene 0's copies.
    Action& read = addAction(0, "взять", 1, 1, 0, 1);
    EXPECT_EQ(tryIn(0, "взять письмо"), Performed);
    EXPECT_EQ(read.state, Done);
    // The second try finds the action done and runs nothing.
    EXPECT_EQ(tryIn(0, "взять письмо"), AlreadyDone);
}

}  // namespace
