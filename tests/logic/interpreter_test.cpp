// The command interpreter's replies as the game says them: built-in
// commands, the echo and fallback lines of the action engine, and the
// messages chosen from the results of its two lookups. Read through a
// recording front end; how the screen lays the lines out is the screen
// tests' business.
#include "interp/interpreter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/recording_output.h"
#include "support/world_builder.h"
#include "world/config.h"
#include "world/verb_file.h"

namespace {

const std::string Unmet = "Похоже, что перед этим надо что-то сделать.";
const std::string NotNow = "В данный момент это сделать невозможно.";
const std::string NewGame = "Начать сначала? y/n";
const std::string Sure = "Вы уверены? y/n";
const std::string DefaultReply = "Ничего не произошло.";

using Lines = std::vector<RecordedLine>;
using K = LineKind;

// Each test starts from default settings and the three-scene world, and reads everything the front
// end received (lines with their kinds, questions asked, echoes taken back) from `said`.
class Interpreter : public ::testing::Test {
protected:
    // Settings are reset before the world is built, so one test's reply switch or arrival
    // descriptions never carry into the next.
    void SetUp() override {
        settings = Settings{};
        buildWorld();
    }

    // Scene 1, the hall, leads east to scene 2, the garden; scene 1 holds a
    // coin, a guard and bread.
    void buildWorld() {
        // Scene 0 is the game's own record: its name is the heading the opening shows, and objects
        // added to it are the carried ones that examining and the inventory find.
        beginWorld(3);
        setText(game.scenes[0].name, SceneNameSize, "Игра");
        setText(game.scenes[1].name, SceneNameSize, "Зал");
        setText(game.scenes[1].description, SceneDescriptionSize, "Большой зал. ");
        game.scenes[1].exitEast = 2;
        setText(game.scenes[2].name, SceneNameSize, "Сад");
        setText(game.scenes[2].description, SceneDescriptionSize, "Тихий сад. ");
        // In a verb's pattern "#" marks an object slot and other entries are literal words, so
        // "идти" wants "на" before its slot and "идти в восток" does not fit.
        addVerb("осмотреться", 0, 0, 0, {});
        addVerb("взять", 1, 3, 0, {"#"});
        addVerb("идти", 1, 3, 0, {"на", "#"});
        addVerb("дать", 2, 3, 2, {"#", "#"});
        // An object's name lists its four forms separated by spaces; typed words fit a form by
        // prefix, so "мон" fits "монету".
        addObject(1, "монета монетой монете монету", "Медная монета. ");
        addObject(1, "стражник стражником стражнику стражника", "Суровый стражник. ");
        addObject(1, "хлеб хлебом хлебу хлеб", "Свежий хлеб. ");
    }

    // The reply is stored with a trailing space, so a recorded default reply reads DefaultReply +
    // " ".
    void replyWith(const std::string& text) {
        settings.defaultReplyOn = true;
        setText(settings.defaultReply, DefaultReplySize, text + " ");
    }

    // Carries the command out, after forgetting what was said before.
    int command(const std::string& line) {
        // Clearing first leaves `said` with this command's output only, which the whole-list
        // comparisons rely on.
        said.clear();
        InputWords input = typed(line);
        // Returns the interpreter's result: 1 to keep playing, 0 when the player leaves, or the
        // game ends and the player declines to start again.
        return interpretCommand(input);
    }

    // How many lines contain the text.
    int linesWith(const std::string& utf8) const {
        // Counts lines, not occurrences, so a text repeated inside one line still counts once.
        int count = 0;
        for (const RecordedLine& line : said.lines)
            count += line.text.find(utf8) != std::string::npos;
        return count;
    }

    RecordingOutput said;
};

// --- replies to the two lookups ---------------------------------------------

// What one lookup finds for "трогать шар" in a scene.
enum class Finds { Nothing, Runs, Unmet, Done, Cannot, Ends };

// `shown` is the stock reply expected as the last line; "" means none of Unmet, NotNow and
// DefaultReply is said, though a Cannot line may be. `replyOn` false turns the default reply off.
struct Outcome {
    Finds inScene0;
    Finds inCurrent;
    std::string shown;  // "" when no reply follows
    bool replyOn = true;
};

// Builds in `scene` what one lookup will find: Nothing adds nothing; Cannot adds only the ball, so
// the words fit but no action does; every other case adds an action on the ball, marked done,
// given a condition the world does not meet, or given an effect that, as the NewGame rows show,
// ends the game.
void prepare(int scene, Finds finds) {
    if (finds == Finds::Nothing) return;
    // In scene 0 the ball is a carried object; its id ties the action to it.
    int ball = addObject(scene, "шар шаром шару шар").id;
    if (finds == Finds::Cannot) return;
    Action& action = addAction(scene, "трогать", 1, ball, scene, 1, "Шар тронут.");
    if (finds == Finds::Done) action.state = Done;
    if (finds == Finds::Unmet) addCondition(action, 1, scene, 7);
    if (finds == Finds::Ends) addEffect(action, -1, 0, -1);
}

TEST_F(Interpreter, TheResultsOfBothLookupsChooseTheReply) {
    using F = Finds;
    const Outcome outcomes[] = {
        {F::Ends, F::Runs, NewGame},
        {F::Nothing, F::Ends, NewGame},
        {F::Done, F::Ends, NewGame},
        {F::Cannot, F::Ends, NewGame},
        {F::Nothing, F::Nothing, DefaultReply},
        {F::Nothing, F::Nothing, "", false},
        {F::Nothing, F::Runs, ""},
        {F::Nothing, F::Cannot, ""},
        {F::Nothing, F::Unmet, Unmet},
        {F::Nothing, F::Done, NotNow},
        {F::Runs, F::Runs, ""},
        {F::Unmet, F::Runs, Unmet},
        {F::Done, F::Nothing, NotNow},
        {F::Done, F::Unmet, Unmet},
        {F::Done, F::Runs, ""},
        {F::Done, F::Done, ""},
        {F::Done, F::Cannot, ""},
        {F::Cannot, F::Unmet, Unmet},
        {F::Cannot, F::Nothing, ""},
        {F::Cannot, F::Runs, ""},
        {F::Cannot, F::Done, NotNow},  // scene 0's fallback is not said: the current scene fitted
        {F::Cannot, F::Cannot, ""},
    };
    // Each row rebuilds the world so objects and actions from earlier rows are gone; the verb is
    // added again because rebuilding drops it.
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(::testing::Message() << "scene 0 " << static_cast<int>(o.inScene0)
                                          << ", current scene " << static_cast<int>(o.inCurrent));
        buildWorld();
        addVerb("трогать", 1, 3, 0, {"#"});
        prepare(0, o.inScene0);
        prepare(1, o.inCurrent);
        if (o.replyOn) replyWith(DefaultReply);
        // replyWith always turns the reply on, so the row's switch is applied after it.
        settings.defaultReplyOn = o.replyOn;
        // Only rows that end the game queue an answer; "n" declines starting again, which makes
        // the command return 0.
        if (o.shown == NewGame) said.answer("n");
        int result = command("трогать шар");
        EXPECT_EQ(result, o.shown == NewGame ? 0 : 1);
        EXPECT_EQ(said.questions, o.shown == NewGame ? std::vector<std::string>{NewGame}
                                                     : std::vector<std::string>{});
        // For each stock reply: it must be the last line, be of kind Reply and begin with that
        // text, and appear in exactly one line, all exactly when the row expects it, and appear in
        // no line otherwise.
        for (const std::string& reply : {Unmet, NotNow, DefaultReply}) {
            bool replied = !said.lines.empty() && said.lines.back().kind == K::Reply &&
                           said.lines.back().text.find(reply) == 0;
            EXPECT_EQ(replied, reply == o.shown) << reply;
            EXPECT_EQ(linesWith(reply), reply == o.shown ? 1 : 0) << reply;
        }
        // A lookup that ran an action, found unmet conditions or ended the
        // game settles the command: the current scene is not consulted.
        bool consulted =
            o.inScene0 == F::Nothing || o.inScene0 == F::Done || o.inScene0 == F::Cannot;
        // Only a running action in the current scene shows whether that scene was consulted:
        // running it sets its state to 1, otherwise it stays 0.
        if (o.inCurrent == F::Runs) {
            EXPECT_EQ(game.scenes[1].actions[0].state, consulted ? 1 : 0);
        }
    }
}

// With only an already-done action in scene 0, its echo is taken back and NotNow alone remains;
// once the current scene runs an action, the only echo left is that lookup's and NotNow is not
// said.
TEST_F(Interpreter, AfterAlreadyDoneTheNextLineReplacesTheEcho) {
    addVerb("трогать", 1, 3, 0, {"#"});
    prepare(0, Finds::Done);
    command("трогать шар");
    EXPECT_EQ(said.lines, (Lines{{K::Reply, NotNow, {}}}));
    EXPECT_EQ(said.echoesTakenBack, 1);

    prepare(1, Finds::Runs);
    command("трогать шар");
    EXPECT_EQ(said.lines, (Lines{{K::Echo, "трогать шар", {}},  // the second lookup's echo
                                 {K::ActionText, "Шар тронут.", {}}}));
    EXPECT_EQ(said.echoesTakenBack, 1);
}

// Answering "y" restarts from the scenes.dat written here, so the hall shows "Снова зал. " with no
// exits and sceneCount becomes 2, while the 3 points the ending action gave are kept and the
// command returns 1.
TEST_F(Interpreter, TheGameOverQuestionRestartsOnYes) {
    TempWorkDir dir;
    dir.write("scenes.dat",
              "& Игра / Проба / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 / "
              "& Зал / Снова зал. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /");
    addVerb("трогать", 1, 3, 0, {"#"});
    prepare(1, Finds::Ends);
    game.scenes[1].actions[0].score = 3;
    said.answer("y");
    EXPECT_EQ(command("трогать шар"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Echo, "трогать шар", {}},
                                 {K::ActionText, "Шар тронут.", {}},
                                 {K::Score, "счет +3", {}},
                                 {K::SceneText, "Снова зал. ", {}},
                                 {K::Exits, "Вы видите выходы к: .", {}}}));
    EXPECT_EQ(said.questions, std::vector<std::string>{NewGame});
    EXPECT_EQ(game.score, 3);
    EXPECT_EQ(game.sceneCount, 2);
}

// --- the action engine's own lines -------------------------------------------

TEST_F(Interpreter, TheEchoShowsTheFullCommandInTheUnswappedOrder) {
    // The player types the guard first and both words as prefixes, yet the echo spells the verb
    // and both objects in full with the coin first.
    Action& give = addAction(1, "дать", 2, 1, 1001, 1, "Стражник берёт монету.");
    give.what2 = 2;
    command("дат стражнику мон");
    EXPECT_EQ(said.lines, (Lines{{K::Echo, "дать монету стражнику", {}},
                                 {K::ActionText, "Стражник берёт монету.", {}}}));
}

// Three actions fit the same words: one with unmet conditions, one already done, one that runs;
// only the running one's text follows, after a single echo.
TEST_F(Interpreter, TheEchoIsPrintedOncePerLookup) {
    Action& unmet = addAction(1, "взять", 1, 1, 1, 1, "Не выйдет.");
    addCondition(unmet, 5, 1, 9);
    addAction(1, "взять", 1, 1, 1, 2, "Первая.").state = Done;
    addAction(1, "взять", 1, 1, 1, 3, "Монета взята.");
    command("взять монету");
    EXPECT_EQ(said.lines,
              (Lines{{K::Echo, "взять монету", {}}, {K::ActionText, "Монета взята.", {}}}));
}

// Both objects' names begin with "хле", so one Cannot line is said per fitting object, each with
// the verb as typed, the object's first name form and a closing space.
TEST_F(Interpreter, TheFallbackNamesEachFittingObject) {
    addObject(1, "хлебец хлебцем хлебцу хлебец");
    command("взя хле");
    EXPECT_EQ(said.lines, (Lines{{K::Cannot, "Не получается взя хлеб ", {}},  // the closing space
                                 {K::Cannot, "Не получается взя хлебец ", {}}}));

    replyWith(DefaultReply);
    command("взять монету ");  // the empty last word names nothing
    EXPECT_EQ(said.lines, (Lines{{K::Reply, DefaultReply + " ", {}}}));
}

// In CP866 each letter of "взятьвсё" is one byte, so the verb is 8 + 240 = 248 bytes and " монету"
// brings the echo to 255; " и всё" no longer fits.
TEST_F(Interpreter, LongEchoAndFallbackLinesAreCutAtTheirBuffers) {
    std::string verb = "взятьвсё" + std::string(240, 'a');
    addVerb(verb, 1, 3, 0, {"#", "и", "всё"});
    addAction(1, "взятьвсё", 3, 1, 1, 1);
    command("взятьвсё монету и всё");
    ASSERT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(toCp866(said.lines[0].text),
              toCp866(verb + " монету"));  // 255 bytes, cut before " и"
    EXPECT_EQ(said.lines[1], (RecordedLine{K::ActionText, "", {}}));

    // Nine 79-byte words joined by single spaces make 9 × 79 + 8 = 719 bytes, so the fallback line
    // is cut to its first 254 bytes.
    std::string word(79, 'b');
    addVerb(word, 1, 3, 0, {"#"});
    std::string line = word;
    for (int w = 1; w < 9; ++w) line += " " + word;
    command(line + " монету");
    std::string expected = toCp866("Не получается " + line + " монету ").substr(0, 254);
    ASSERT_EQ(said.lines.size(), 1u);
    EXPECT_EQ(toCp866(said.lines[0].text), expected);
}

// --- built-in commands -------------------------------------------------------

TEST_F(Interpreter, LeavingAsksFirst) {
    // A prefix of the leave command asks Sure; "y" makes the command return 0, "n" keeps playing,
    // and no line is said either way.
    said.answer("y");
    EXPECT_EQ(command("вых"), 0);
    EXPECT_EQ(said.questions, std::vector<std::string>{Sure});
    EXPECT_TRUE(said.lines.empty());
    said.answer("n");
    EXPECT_EQ(command("выход"), 1);
    EXPECT_EQ(said.questions, std::vector<std::string>{Sure});

    replyWith(DefaultReply);
    // Too short, too long, or ending in an empty word: none of these is the leave command, so each
    // gets the default reply and no question.
    for (const char* notLeave : {"вы", "выходы", "выход "}) {
        EXPECT_EQ(command(notLeave), 1);
        EXPECT_EQ(said.texts(), std::vector<std::string>{DefaultReply + " "}) << notLeave;
        EXPECT_TRUE(said.questions.empty());
    }
}

// Declining leaves the world untouched, shown by scene 1 keeping state 1.
TEST_F(Interpreter, StartingAgainAsksFirst) {
    game.scenes[1].state = 1;
    said.answer("n");
    EXPECT_EQ(command("снач"), 1);
    EXPECT_EQ(said.questions, std::vector<std::string>{Sure});
    EXPECT_TRUE(said.lines.empty());
    EXPECT_EQ(game.scenes[1].state, 1);
}

TEST_F(Interpreter, LookingAroundDescribesTheCurrentScene) {
    // The full verb, the examining verb and a short prefix all describe the current scene when no
    // object follows.
    for (const char* line : {"осмотреться", "осмотреть", "осм"}) {
        EXPECT_EQ(command(line), 1);
        EXPECT_EQ(said.lines, (Lines{{K::SceneText, "Большой зал. ", {}},
                                     {K::Exits, "Вы видите выходы к: востоку.", {}}}))
            << line;
    }
}

// Both scene 1 and scene 0 hold a "хлеб"; the current scene's is shown. The letter exists only
// among the carried objects and is found by prefix.
TEST_F(Interpreter, ExaminingLooksInTheCurrentSceneThenInTheInventory) {
    addObject(0, "хлеб хлебом хлебу хлеб", "Чёрствый хлеб. ");
    addObject(0, "письмо письмом письму письмо", "Письмо без подписи. ");
    struct Case {
        const char* line;
        RecordedLine shown;
    } cases[] = {
        {"осмотреть хлеб", {K::ObjectText, "Свежий хлеб. ", {}}},
        {"осм стражника", {K::ObjectText, "Суровый стражник. ", {}}},
        {"осмотреть пис", {K::ObjectText, "Письмо без подписи. ", {}}},
        {"осмотреть лампу", {K::Reply, "Ничего не произошло. ", {}}},
        {"осмотреться хлеб", {K::Cannot, "Не получается осмотреться хлеб ", {}}},  // not examining
        {"осмотреть ", {K::Reply, "Ничего не произошло. ", {}}},
    };
    replyWith(DefaultReply);
    for (const Case& c : cases) {
        EXPECT_EQ(command(c.line), 1);
        ASSERT_FALSE(said.lines.empty()) << c.line;
        EXPECT_EQ(said.lines.front(), c.shown) << c.line;
    }
}

// An exit to scene 0 is an open exit, while 7 lies past the three scenes and counts as none.
TEST_F(Interpreter, GoingMovesThroughAnOpenExit) {
    game.scenes[2].exitWest = 1;
    game.scenes[2].exitNorth = 0;
    game.scenes[2].exitSouth = 7;  // no such scene: no exit
    const std::string NoWay = "Туда пройти нельзя.";
    struct Case {
        const char* line;
        int sceneAfter;
        RecordedLine shown;
    } cases[] = {
        {"идти на восток", 2, {K::Move, "Вы успешно перешли на локацию Сад", {}}},
        {"идти на юг", 2, {K::Message, NoWay, {}}},
        {"идт на зап", 1, {K::Move, "Вы успешно перешли на локацию Зал", {}}},
        {"идти на запад", 1, {K::Message, NoWay, {}}},
        {"идти на вверх", 1, {K::Message, NoWay, {}}},
        {"идти на в", 1, {K::Message, NoWay, {}}},
        {"идти на вос", 2, {K::Move, "Вы успешно перешли на локацию Сад", {}}},
        {"идти на север", 0, {K::Move, "Вы успешно перешли на локацию Игра", {}}},
        {"идти в восток", 0, {K::Reply, DefaultReply + " ", {}}},
        {"идти восток", 0, {K::Reply, DefaultReply + " ", {}}},
    };
    replyWith(DefaultReply);
    // Rows run in order and each starts in the scene the previous row left, except the row going
    // north, which starts from scene 2.
    for (const Case& c : cases) {
        if (c.line == std::string("идти на север")) game.currentScene = 2;
        EXPECT_EQ(command(c.line), 1);
        EXPECT_EQ(game.currentScene, c.sceneAfter) << c.line;
        EXPECT_EQ(said.lines, Lines{c.shown}) << c.line;
    }
    game.currentScene = 2;
    command("идти на юг");
    EXPECT_EQ(game.currentScene, 2);
}

// With places described on arrival, a move is followed by the new place as
// looking around describes it; a way that is closed describes nothing.
TEST_F(Interpreter, AMoveDescribesTheNewPlaceWhenArrivalsAreDescribed) {
    // The garden's west exit is opened so its exits line names "западу".
    settings.describeArrivals = true;
    game.scenes[2].exitWest = 1;
    EXPECT_EQ(command("идти на юг"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Message, "Туда пройти нельзя.", {}}}));
    EXPECT_EQ(command("идти на восток"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Move, "Вы успешно перешли на локацию Сад", {}},
                                 {K::SceneText, "Тихий сад. ", {}},
                                 {K::Exits, "Вы видите выходы к: западу.", {}}}));
}

// A cycle whose front end brings no command (the player is gone) carries
// nothing out, says nothing, and tells the main loop so.
TEST_F(Interpreter, ACycleWithoutACommandCarriesNothingOut) {
    replyWith(DefaultReply);
    // The queued command is read by this cycle and moves to the garden; then a reader that brings
    // nothing yields PlayerGone with no move and no line.
    said.commands.push_back(typed("идти на восток"));
    EXPECT_EQ(playCommand(), Cycle::GoOn);
    EXPECT_EQ(game.currentScene, 2);
    said.clear();
    gameOutput.readCommand = [](InputWords&) { return false; };
    EXPECT_EQ(playCommand(), Cycle::PlayerGone);
    EXPECT_TRUE(said.lines.empty());
    EXPECT_EQ(game.currentScene, 2);
}

TEST_F(Interpreter, HelpListsTheVerbsThenTheScore) {
    addVerb("положить", 2, 3, 2, {"#", "в", "#"});
    addVerb("странный", 1, 7, 0, {"#"});
    setText(game.verbs[game.verbCount - 1].name, VerbNameSize, "лишний");  // never listed
    game.score = 42;
    EXPECT_EQ(command("помощь"), 1);
    EXPECT_EQ(said.lines,
              (Lines{{K::Help,
                      "Доступные команды интерпретатора: осмотреться, взять объект, "
                      "идти на <север/юг/запад/восток>, дать объект объекту, положить объект в "
                      "объекту, странный ???.",
                      {}},
                     {K::HelpScore, "Ваш счет: 42", {}}}));

    // With no verbs the list is empty, yet the line and the score line are both still said.
    beginWorld(3);
    command("пом");
    EXPECT_EQ(said.texts(),
              (std::vector<std::string>{"Доступные команды интерпретатора: .", "Ваш счет: 0"}));
}

TEST_F(Interpreter, AHelpLineTooLongForItsBufferIsCut) {
    beginWorld(3);
    // MaxVerbs - 1 verbs of 100 letters each far overrun the help buffer, so the line stops at
    // 1023 bytes and the score line still follows.
    for (int v = 0; v < MaxVerbs - 1; ++v) addVerb(std::string(100, 'a' + v % 26), 0, 0, 0, {});
    command("помощь");
    ASSERT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(toCp866(said.lines[0].text).size(), 1023u);
    EXPECT_EQ(said.lines[1].text, "Ваш счет: 0");
}

TEST_F(Interpreter, TheInventoryListsTheCarriedObjects) {
    // An empty inventory reads "пусто" and highlights nothing.
    command("инвентарь");
    EXPECT_EQ(said.lines, (Lines{{K::Inventory, "Ваш инвентарь: пусто.", {}}}));
    EXPECT_TRUE(said.lines[0].highlights.empty());

    addObject(0, "письмо письмом письму письмо");
    game.inventory.items[game.inventory.count++] = 102;  // the guard, taken from scene 1
    game.inventory.items[game.inventory.count++] = 109;  // no such object
    command("инв");
    EXPECT_EQ(said.lines, (Lines{{K::Inventory, "Ваш инвентарь: письмо, стражник, ???.", {}}}));
    // In bytes: each name, without the separators.
    using Range = std::pair<int, int>;
    EXPECT_EQ(said.lines[0].highlights, (std::vector<Range>{{15, 21}, {23, 31}, {33, 36}}));
}

TEST_F(Interpreter, ThingsCarriedFromTheStartAreListedAfterAnEarlierOneIsGone) {
    addVerb("бросить", 1, 3, 0, {"#"});
    addObject(0, "письмо письмом письму письмо");
    addObject(0, "ключ ключом ключу ключ");
    addObject(0, "свеча свечой свече свечу");
    // Dropping the first carried object leaves two, and both stay listed in their order.
    Action& drop = addAction(0, "бросить", 1, 1, 0, 1, "Письмо улетело.");
    addItemChange(drop, 1, 0);
    command("бросить письмо");
    ASSERT_EQ(game.inventory.count, 2);
    command("инвентарь");
    EXPECT_EQ(said.texts(), std::vector<std::string>{"Ваш инвентарь: ключ, свеча."});
}

TEST_F(Interpreter, SavingAndLoadingReportTheirOutcome) {
    // The temporary folder gives save.dat a fresh place; loading brings back score 7 and scene 1,
    // described as looking around describes it.
    TempWorkDir dir;
    game.score = 7;
    EXPECT_EQ(command("сохр"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Message, "Игра сохранена", {}}}));
    game.score = 0;
    game.currentScene = 2;
    EXPECT_EQ(command("загрузиться"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Message, "Загрузка прошла успешно", {}},
                                 {K::SceneText, "Большой зал. ", {}},
                                 {K::Exits, "Вы видите выходы к: востоку.", {}}}));
    EXPECT_EQ(game.score, 7);
}

TEST_F(Interpreter, FailedSavesAndLoadsSaySo) {
    TempWorkDir dir;
    command("загр");
    EXPECT_EQ(said.lines, (Lines{{K::Message, "Ошибка при загрузке игры", {}},
                                 {K::SceneText, "Большой зал. ", {}},
                                 {K::Exits, "Вы видите выходы к: востоку.", {}}}));
    // A folder at save.dat's path makes saving fail.
    ASSERT_EQ(mkdir((dir.path() + "/save.dat").c_str(), 0700), 0);
    command("сохраниться");
    EXPECT_EQ(said.lines, (Lines{{K::Message, "Ошибка при сохранении игры", {}}}));
}

// --- what the review of the replies found ----------------------------------

// A thing carried from another scene is given away where an action wants it:
// scene 0's "cannot" line is not said before the action runs.
TEST_F(Interpreter, ACarriedThingUsedByTheCurrentSceneGetsNoCannotLine) {
    addVerb("отдать", 1, 3, 0, {"#"});
    addVerb("трогать", 1, 3, 0, {"#"});
    int combs = addObject(0, "соты сотами сотам соты").id;
    // The score it gives shows as the "счет +5" line.
    addAction(1, "отдать", 1, combs, 0, 1, "Бабушка берет соты.").score = 5;
    EXPECT_EQ(command("отдать соты"), 1);
    EXPECT_EQ(said.lines, (Lines{{K::Echo, "отдать соты", {}},
                                 {K::ActionText, "Бабушка берет соты.", {}},
                                 {K::Score, "счет +5", {}}}));
    EXPECT_EQ(game.score, 5);

    // With no action anywhere, the carried thing's line is said once.
    command("трогать соты");
    EXPECT_EQ(said.lines, (Lines{{K::Cannot, "Не получается трогать соты ", {}}}));
}

// Appends the verb of a verbs.dat record to the table as the verb file's
// reader leaves it.
void addVerbAsRead(const std::string& record) {
    // One record plus a closing "&" is read by the verb file's reader into an appended empty verb,
    // so the verb holds exactly what that reader stores.
    TempWorkDir dir;
    dir.write("verbs.dat", record + "\n&\n");
    Verb& verb = addVerb("", 0, 0, 0, {});
    TokenReader reader;
    ASSERT_TRUE(openTokens(reader, "verbs.dat"));
    ASSERT_TRUE(skipToAmpersand(reader, 1));
    readVerbFrom(reader, verb);
    closeTokens(reader);
}

// A name form past the four a name has, as the verb file gives it, keeps its
// "???": the command fits only when it says "???" itself.
TEST_F(Interpreter, ANameFormOutsideTheFourFitsOnlyQuestionMarks) {
    addVerbAsRead("& хватать 1 1 7 3 - #");
    addAction(1, "хватать", 1, 1, 1, 1, "Схвачено.");
    command("хватать монету");
    EXPECT_EQ(said.texts(), std::vector<std::string>{"Не получается хватать монету "});
    command("хватать ???");
    EXPECT_EQ(said.texts(), (std::vector<std::string>{"хватать ???", "Схвачено."}));
}

TEST_F(Interpreter, TheHelpLineHasRoomForEveryScore) {
    // INT32_MIN, with its minus sign, is the longest score a 32-bit int can print.
    for (int32_t score : {2000000000, INT32_MAX, INT32_MIN}) {
        beginWorld(3);
        game.score = score;
        command("помощь");
        ASSERT_EQ(said.lines.size(), 2u);
        EXPECT_EQ(said.lines[1].text, "Ваш счет: " + std::to_string(score));
    }
}

// --- the opening ------------------------------------------------------------

// The opening shows the heading and the current scene as looking around
// does: from the scene as loaded, in the variant its state chooses.
TEST_F(Interpreter, TheOpeningShowsTheSceneAsLookingAroundDoes) {
    setText(game.scenes[0].description, SceneDescriptionSize, "Проба *игры* ");
    // "@" separates the description's variants; state 1 picks the second, "Зал полон. ".
    setText(game.scenes[1].description, SceneDescriptionSize, "Зал пуст. @Зал полон. ");
    game.scenes[1].state = 1;
    showOpening();
    EXPECT_EQ(said.title, "Игра");
    EXPECT_EQ(said.subtitle, "Проба *игры* ");  // as stored: each front end shows it its way
    Lines opening = said.lines;
    EXPECT_EQ(opening, (Lines{{K::SceneText, "Зал полон. ", {}},
                              {K::Exits, "Вы видите выходы к: востоку.", {}}}));
    command("осмотреться");
    EXPECT_EQ(said.lines, opening);
}

// A world with scene 0 alone has no place to show: no description and no
// exits line that names exits nowhere.
TEST_F(Interpreter, AWorldWithoutPlacesOpensWithTheHeadingAlone) {
    beginWorld(1);
    setText(game.scenes[0].name, SceneNameSize, "Игра");
    // Exits of 0 would be open, so this record beyond the one-scene world must be ignored.
    game.scenes[1].exitEast = game.scenes[1].exitWest = 0;  // an untouched record beyond the world
    showOpening();
    EXPECT_EQ(said.title, "Игра");
    EXPECT_TRUE(said.lines.empty()) << said.lines.front().text;
    command("осмотреться");
    EXPECT_TRUE(said.lines.empty());
}

}  // namespace
