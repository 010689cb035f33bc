// The command interpreter's replies as they appear in an off-screen window:
// built-in commands, the echo and fallback lines of the action engine, and the
// messages chosen from the results of its two lookups.
#include "interp/interpreter.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "support/curses_screen.h"
#include "support/fixtures.h"
#include "support/world_builder.h"
#include "ui/screen.h"
#include "world/config.h"
#include "world/verb_file.h"

namespace {

// The four replies this file looks for on screen; each is found by searching the window's rows for
// the whole text.
const std::string Unmet = "Похоже, что перед этим надо что-то сделать.";
const std::string NotNow = "В данный момент это сделать невозможно.";
const std::string NewGame = "Начать сначала? y/n";
const std::string Sure = "Вы уверены? y/n";
const std::string DefaultReply = "Ничего не произошло.";

// Every test starts from default settings and the three-scene world, with output beginning on row
// 5 of an off-screen window.
class Interpreter : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings are reset before the world is built because replyWith and several tests write
        // into them, and nothing else restores them between tests.
        settings = Settings{};
        buildWorld();
    }

    // Scene 1, the hall, leads east to scene 2, the garden; scene 1 holds a
    // coin, a guard and bread.
    void buildWorld() {
        beginWorld(3);
        // The row helpers below scan the same 25 rows that the output is told to use here.
        useScreenOutput(25);
        setText(game.scenes[0].name, SceneNameSize, "Игра");
        setText(game.scenes[1].name, SceneNameSize, "Зал");
        setText(game.scenes[1].description, SceneDescriptionSize, "Большой зал. ");
        // This is the hall's only exit, so the look-around test expects exactly "востоку" in its
        // exit list.
        game.scenes[1].exitEast = 2;
        setText(game.scenes[2].name, SceneNameSize, "Сад");
        setText(game.scenes[2].description, SceneDescriptionSize, "Тихий сад. ");
        addVerb("осмотреться", 0, 0, 0, {});
        addVerb("взять", 1, 3, 0, {"#"});
        addVerb("идти", 1, 3, 0, {"на", "#"});
        addVerb("дать", 2, 3, 2, {"#", "#"});
        // Each name holds four space-separated forms, and a command fits any of them: "монету"
        // here, and "стражнику" and "стражника" in the tests.
        addObject(1, "монета монетой монете монету", "Медная монета. ");
        addObject(1, "стражник стражником стражнику стражника", "Суровый стражник. ");
        addObject(1, "хлеб хлебом хлебу хлеб", "Свежий хлеб. ");
    }

    void replyWith(const std::string& text) {
        // Turning the reply on here means a later assignment to defaultReplyOn is needed to switch
        // it off again. The stored text ends in a space like the scene texts; the shown row is
        // compared without it.
        settings.defaultReplyOn = true;
        setText(settings.defaultReply, DefaultReplySize, text + " ");
    }

    // The interpreter starts writing at the fixture's row, and the row it stops on is kept so that
    // a following command writes below it. The result is 0 when the game should stop (leaving
    // confirmed, or a new game declined) and 1 otherwise.
    int command(const std::string& line) {
        InputWords input = typed(line);
        setOutputRow(row);
        int goOn = interpretCommand(input);
        row = currentOutputRow();
        return goOn;
    }

    std::string rowText(int r) const { return CursesScreen::rowText(window, r); }
    int pairAt(int r, int column) const { return CursesScreen::pairAt(window, r, column); }

    // The first row that contains the text; -1 when none does.
    int rowOf(const std::string& utf8) const {
        for (int r = 0; r < 25; ++r)
            if (rowText(r).find(utf8) != std::string::npos) return r;
        return -1;
    }

    // How many rows contain the text.
    int rowsWith(const std::string& utf8) const {
        int count = 0;
        // The bool from the comparison adds 1 for each row that holds the text.
        for (int r = 0; r < 25; ++r) count += rowText(r).find(utf8) != std::string::npos;
        return count;
    }

    // The rows from `first` to `last` joined: a line written over several
    // rows with word wrap off.
    std::string rowsJoined(int first, int last) const {
        std::string text;
        // All 80 cells of every row are read, blanks included, so a word split at a row's end
        // joins back whole.
        for (int r = first; r <= last; ++r) text += CursesScreen::cellsText(window, r, 0, 80);
        // If every cell is blank, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole
        // string is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // The first `length` cells from the start of row `first` on, as CP866.
    std::string written(int first, int length) const {
        // Rows are read until at least `length` bytes are gathered. Converting each row to CP866
        // counts one byte per Cyrillic letter, as the game's buffers do. For example, 256 bytes
        // take four 80-cell rows, cut to 256.
        std::string text;
        for (int r = first; static_cast<int>(text.size()) < length; ++r)
            text += toCp866(CursesScreen::cellsText(window, r, 0, 80));
        return text.substr(0, length);
    }

    CursesScreen screen;
    // This is initialised from `screen`, which is declared first, so the window exists before the
    // tests use it.
    WindowName window = screen.window();
    // Output starts on row 5; tests that clear the window set it back to 5.
    int row = 5;
};

// --- replies to the two lookups ---------------------------------------------

// What one lookup finds for "трогать шар" in a scene.
enum class Finds { Nothing, Runs, Unmet, Done, Cannot, Ends };

// One table case: what each scene's lookup finds, and which of the four replies, if any, must
// appear.
struct Outcome {
    Finds inScene0;
    Finds inCurrent;
    // An empty string means none of the four replies may appear.
    std::string shown;  // "" when no reply follows
    bool replyOn = true;
};

void prepare(int scene, Finds finds) {
    // The steps build on each other. Cannot stops after adding the ball, so the verb fits an
    // object with no action. Runs keeps the plain action, and Done, Unmet and Ends change that
    // same action.
    if (finds == Finds::Nothing) return;
    int ball = addObject(scene, "шар шаром шару шар").id;
    if (finds == Finds::Cannot) return;
    Action& action = addAction(scene, "трогать", 1, ball, scene, 1, "Шар тронут.");
    if (finds == Finds::Done) action.state = Done;
    // The added condition is one this world leaves unmet, so the action is refused.
    if (finds == Finds::Unmet) addCondition(action, 1, scene, 7);
    if (finds == Finds::Ends) addEffect(action, -1, 0, -1);
}

TEST_F(Interpreter, TheResultsOfBothLookupsChooseTheReply) {
    using F = Finds;
    // Each case pairs scene 0's and the current scene's findings with one reply. For example,
    // {Done, Nothing} shows NotNow, while {Cannot, Done} shows NotNow and no "Не получается" line.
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
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(::testing::Message() << "scene 0 " << static_cast<int>(o.inScene0)
                                          << ", current scene " << static_cast<int>(o.inCurrent));
        // The world is rebuilt for each case because prepare adds objects and actions that would
        // otherwise pile up.
        buildWorld();
        eraseWindow(window);
        row = 5;
        // The verb is added after buildWorld because buildWorld replaces the verb table.
        addVerb("трогать", 1, 3, 0, {"#"});
        prepare(0, o.inScene0);
        prepare(1, o.inCurrent);
        if (o.replyOn) replyWith(DefaultReply);
        // Settings survive buildWorld, so a case with the reply off must switch it off explicitly.
        // Otherwise the previous case's replyWith would leave it on.
        settings.defaultReplyOn = o.replyOn;
        // The new-game question waits for a key; "n" declines, which makes the command return 0.
        if (o.shown == NewGame) CursesScreen::feedText("n");
        int result = command("трогать шар");
        EXPECT_EQ(result, o.shown == NewGame ? 0 : 1);
        // Each reply must be absent unless it is the one expected. The expected reply must appear
        // in the system colour.
        for (const std::string& reply : {Unmet, NotNow, NewGame, DefaultReply}) {
            int at = rowOf(reply);
            if (reply != o.shown) {
                EXPECT_EQ(at, -1) << reply;
                continue;
            }
            ASSERT_GE(at, 0) << reply;
            EXPECT_EQ(pairAt(at, 0), SystemPair);
        }
        // A lookup that ran an action, found unmet conditions or ended the
        // game settles the command: the current scene is not consulted.
        bool consulted =
            o.inScene0 == F::Nothing || o.inScene0 == F::Done || o.inScene0 == F::Cannot;
        // A current-scene action that runs has its state set to 1. A state still at 0 shows that
        // the first lookup settled the command, as in {Ends, Runs}.
        if (o.inCurrent == F::Runs) {
            EXPECT_EQ(game.scenes[1].actions[0].state, consulted ? 1 : 0);
        }
    }
}

TEST_F(Interpreter, AfterAlreadyDoneTheNextLineReplacesTheEcho) {
    addVerb("трогать", 1, 3, 0, {"#"});
    prepare(0, Finds::Done);
    // Scene 0's action is already done, so its echo is taken back and NotNow takes row 5.
    command("трогать шар");
    EXPECT_EQ(rowText(5), NotNow);
    EXPECT_EQ(row, 6);

    eraseWindow(window);
    row = 5;
    // Scene 0 still answers "done", but now scene 1 runs an action. The first lookup's echo is
    // replaced, so only one echo and the text remain.
    prepare(1, Finds::Runs);
    command("трогать шар");
    EXPECT_EQ(rowText(5), "трогать шар");  // the second lookup's echo
    EXPECT_EQ(rowText(6), "  Шар тронут.");
    EXPECT_EQ(rowText(7), "");
}

TEST_F(Interpreter, TheGameOverQuestionRestartsOnYes) {
    TempWorkDir dir;
    // The file is the world that answering yes loads again; "Снова зал." on screen shows that the
    // reload happened.
    dir.write("scenes.dat",
              "& Игра / Проба / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 / "
              "& Зал / Снова зал. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /");
    addVerb("трогать", 1, 3, 0, {"#"});
    prepare(1, Finds::Ends);
    // A nonzero score makes the action print a "счет +3" line before the question.
    game.scenes[1].actions[0].score = 3;
    CursesScreen::feedText(
        "xYn"
        "y");                       // only a lower-case y or n answers
    CursesScreen::feedText("xYy");  // only a lower-case y or n answers
    // Answering yes restarts instead of stopping, so the command returns 1. The reloaded file
    // holds two scenes.
    EXPECT_EQ(command("трогать шар"), 1);
    EXPECT_EQ(rowText(5), "трогать шар");
    EXPECT_EQ(rowText(6), "  Шар тронут.");
    EXPECT_EQ(rowText(7), "счет +3");
    EXPECT_EQ(rowText(8), NewGame);
    EXPECT_EQ(rowText(9), "  Снова зал.");
    EXPECT_EQ(game.score, 3);
    EXPECT_EQ(game.sceneCount, 2);
}

// --- the action engine's own lines -------------------------------------------

TEST_F(Interpreter, TheEchoShowsTheFullCommandInTheUnswappedOrder) {
    Action& give = addAction(1, "дать", 2, 1, 1001, 1, "Стражник берёт монету.");
    give.what2 = 2;
    // The verb and object are abbreviated and given in swapped order. The echo spells out the full
    // forms in the verb's own order.
    command("дат стражнику мон");
    EXPECT_EQ(rowText(5), "дать монету стражнику");
    EXPECT_EQ(pairAt(5, 0), HighlightPair);
    EXPECT_EQ(rowText(6), "  Стражник берёт монету.");
    EXPECT_EQ(row, 7);
}

TEST_F(Interpreter, TheEchoIsPrintedOncePerLookup) {
    // Three actions fit the same command: one unmet, one already done, and one that runs. Only the
    // one that runs gets a line, and a single echo heads it.
    Action& unmet = addAction(1, "взять", 1, 1, 1, 1, "Не выйдет.");
    addCondition(unmet, 5, 1, 9);
    addAction(1, "взять", 1, 1, 1, 2, "Первая.").state = Done;
    addAction(1, "взять", 1, 1, 1, 3, "Монета взята.");
    command("взять монету");
    EXPECT_EQ(rowText(5), "взять монету");
    EXPECT_EQ(rowText(6), "  Монета взята.");
    EXPECT_EQ(rowText(7), "");
}

TEST_F(Interpreter, TheFallbackNamesEachFittingObject) {
    addObject(1, "хлебец хлебцем хлебцу хлебец");
    // "хле" fits both breads, and no action fits, so there is one fallback line per object. "Не
    // получается взя хлеб" is 22 characters long, which puts the closing space in column 22.
    command("взя хле");
    EXPECT_EQ(rowText(5), "Не получается взя хлеб");
    EXPECT_EQ(rowText(6), "Не получается взя хлебец");
    EXPECT_EQ(pairAt(5, 0), HighlightPair);
    EXPECT_EQ(CursesScreen::cellsText(window, 5, 22, 1), " ");  // the closing space
    EXPECT_EQ(row, 7);

    eraseWindow(window);
    row = 5;
    replyWith(DefaultReply);
    // The trailing space leaves an empty last word, which fits no object, so the default reply is
    // shown.
    command("взять монету ");  // the empty last word names nothing
    EXPECT_EQ(rowText(5), DefaultReply);
    EXPECT_EQ(row, 6);
}

TEST_F(Interpreter, LongEchoAndFallbackLinesAreCutAtTheirBuffers) {
    // In CP866 this verb is 8 + 240 = 248 bytes. Adding " монету" makes 255, the most the echo
    // holds, so " и" no longer fits.
    std::string verb = "взятьвсё" + std::string(240, 'a');
    addVerb(verb, 1, 3, 0, {"#", "и", "всё"});
    addAction(1, "взятьвсё", 3, 1, 1, 1);  // no text: the echo's rows stay as written
    command("взятьвсё монету и всё");
    EXPECT_EQ(written(5, 256), toCp866(verb + " монету") + " ");  // 255 bytes, cut before " и"
    // 255 bytes fill rows 5 to 8 (255 / 80 rounds up to 4), the empty text takes row 9, and the
    // counter ends on 10.
    EXPECT_EQ(row, 10);  // four rows of the echo, one of the empty text

    eraseWindow(window);
    row = 5;
    std::string word(79, 'b');
    addVerb(word, 1, 3, 0, {"#"});
    std::string line = word;
    // Nine 79-letter words joined by spaces make 719 bytes, far past the fallback line's limit,
    // which keeps 254 bytes followed by a blank.
    for (int w = 1; w < 9; ++w) line += " " + word;
    command(line + " монету");
    std::string expected = toCp866("Не получается " + line + " монету ").substr(0, 254);
    EXPECT_EQ(written(5, 255), expected + " ");
}

// --- built-in commands -------------------------------------------------------

TEST_F(Interpreter, LeavingAsksFirst) {
    // Only the final lower-case "y" answers the question. The keys before it are ignored, and
    // confirming makes the command return 0.
    CursesScreen::feedKeys({'Y', 0xE0, 'q', 'y'});
    EXPECT_EQ(command("вых"), 0);
    EXPECT_EQ(rowText(5), Sure);
    EXPECT_EQ(pairAt(5, 0), SystemPair);
    EXPECT_EQ(row, 6);
    CursesScreen::feedText("n");
    EXPECT_EQ(command("выход"), 1);
    EXPECT_EQ(rowText(6), Sure);

    replyWith(DefaultReply);
    // Neither a shorter prefix, a longer word, nor a trailing space counts as the leave command,
    // so each gets the default reply.
    for (const char* notLeave : {"вы", "выходы", "выход "}) {
        eraseWindow(window);
        row = 5;
        EXPECT_EQ(command(notLeave), 1);
        EXPECT_EQ(rowText(5), DefaultReply) << notLeave;
    }
}

TEST_F(Interpreter, StartingAgainAsksFirst) {
    // Declining must leave scene state untouched. Only the question is printed, and the counter
    // stops on row 6.
    game.scenes[1].state = 1;
    CursesScreen::feedText("n");
    EXPECT_EQ(command("снач"), 1);
    EXPECT_EQ(rowText(5), Sure);
    EXPECT_EQ(rowText(6), "");
    EXPECT_EQ(row, 6);
    EXPECT_EQ(game.scenes[1].state, 1);
}

TEST_F(Interpreter, LookingAroundDescribesTheCurrentScene) {
    // The full verb, the examine verb with no object, and the abbreviation all describe the
    // current scene.
    for (const char* line : {"осмотреться", "осмотреть", "осм"}) {
        eraseWindow(window);
        row = 5;
        EXPECT_EQ(command(line), 1);
        EXPECT_EQ(rowText(5), "  Большой зал.") << line;
        EXPECT_EQ(rowText(6), "Вы видите выходы к: востоку.") << line;
        EXPECT_EQ(row, 7);
    }
}

TEST_F(Interpreter, ExaminingLooksInTheCurrentSceneThenInTheInventory) {
    // Scene 0 holds a staler bread and the letter. Scene 1's bread is found first, and the letter
    // is reached through the prefix "пис".
    addObject(0, "хлеб хлебом хлебу хлеб", "Чёрствый хлеб. ");
    addObject(0, "письмо письмом письму письмо", "Письмо без подписи. ");
    struct Case {
        const char* line;
        const char* shown;
    } cases[] = {
        {"осмотреть хлеб", "  Свежий хлеб."},
        {"осм стражника", "  Суровый стражник."},
        {"осмотреть пис", "  Письмо без подписи."},
        {"осмотреть лампу", "Ничего не произошло."},
        {"осмотреться хлеб", "Не получается осмотреться хлеб"},  // not the examine command
        {"осмотреть ", "Ничего не произошло."},
    };
    replyWith(DefaultReply);
    for (const Case& c : cases) {
        eraseWindow(window);
        row = 5;
        EXPECT_EQ(command(c.line), 1);
        EXPECT_EQ(rowText(5), c.shown) << c.line;
    }
}

TEST_F(Interpreter, GoingMovesThroughAnOpenExit) {
    game.scenes[2].exitWest = 1;
    game.scenes[2].exitNorth = 0;
    // Scene 7 does not exist, so this exit counts as closed.
    game.scenes[2].exitSouth = 7;  // no such scene: no exit
    struct Case {
        const char* line;
        int sceneAfter;
        std::string shown;
    } cases[] = {
        {"идти на восток", 2, "Вы успешно перешли на локацию Сад"},
        {"идти на юг", 2, "Туда пройти нельзя."},
        {"идт на зап", 1, "Вы успешно перешли на локацию Зал"},
        {"идти на запад", 1, "Туда пройти нельзя."},
        {"идти на вверх", 1, "Туда пройти нельзя."},
        {"идти на в", 1, "Туда пройти нельзя."},
        {"идти на вос", 2, "Вы успешно перешли на локацию Сад"},
        {"идти на север", 0, "Вы успешно перешли на локацию Игра"},
        {"идти в восток", 0, DefaultReply},
        {"идти восток", 0, DefaultReply},
    };
    replyWith(DefaultReply);
    // The cases run in order and the current scene carries over. Going east leaves the player in
    // 2, so the next case tries south from there.
    for (const Case& c : cases) {
        eraseWindow(window);
        row = 5;
        // North from the garden leads to scene 0, so this case first puts the player back in the
        // garden.
        if (c.line == std::string("идти на север")) game.currentScene = 2;
        EXPECT_EQ(command(c.line), 1);
        EXPECT_EQ(game.currentScene, c.sceneAfter) << c.line;
        EXPECT_EQ(rowText(5), c.shown) << c.line;
        EXPECT_EQ(pairAt(5, 0), SystemPair) << c.line;
        EXPECT_EQ(row, 6);
    }
    // The closed south exit must leave the player where they stand, even when it is the last
    // command.
    game.currentScene = 2;
    command("идти на юг");
    EXPECT_EQ(game.currentScene, 2);
}

TEST_F(Interpreter, HelpListsTheVerbsThenTheScore) {
    addVerb("положить", 2, 3, 2, {"#", "в", "#"});
    addVerb("странный", 1, 7, 0, {"#"});
    setText(game.verbs[game.verbCount - 1].name, VerbNameSize, "лишний");  // never listed
    game.score = 42;
    EXPECT_EQ(command("помощь"), 1);
    EXPECT_EQ(rowsJoined(5, 6),
              "Доступные команды интерпретатора: осмотреться, взять объект, "
              "идти на <север/юг/запад/восток>, дать объект объекту, положить объект в объекту, "
              "странный ???.");
    EXPECT_EQ(pairAt(5, 0), SystemPair);
    EXPECT_EQ(rowText(7), "Ваш счет: 42");
    EXPECT_EQ(row, 8);

    eraseWindow(window);
    row = 5;
    // With an empty verb table the list is just the full stop, and the score line still follows.
    beginWorld(3);
    command("пом");
    EXPECT_EQ(rowText(5), "Доступные команды интерпретатора: .");
    EXPECT_EQ(rowText(6), "Ваш счет: 0");
}

TEST_F(Interpreter, AHelpLineTooLongForItsBufferIsCut) {
    beginWorld(3);
    // There are MaxVerbs - 1 verbs of 100 letters each, far more than the help buffer takes. The
    // line is cut at 1023 bytes, which fill rows 0 to 12, so the score lands on row 13.
    for (int v = 0; v < MaxVerbs - 1; ++v) addVerb(std::string(100, 'a' + v % 26), 0, 0, 0, {});
    row = 0;
    command("помощь");
    std::string shown = rowsJoined(0, 12);
    EXPECT_EQ(toCp866(shown).size(), 1023u);
    EXPECT_EQ(rowText(13), "Ваш счет: 0");
}

TEST_F(Interpreter, TheInventoryListsTheCarriedObjects) {
    command("инвентарь");
    EXPECT_EQ(rowText(5), "Ваш инвентарь: пусто.");
    EXPECT_EQ(row, 6);

    addObject(0, "письмо письмом письму письмо");
    game.inventory.items[game.inventory.count++] = 102;  // the guard, taken from scene 1
    game.inventory.items[game.inventory.count++] = 109;  // no such object
    command("инв");
    EXPECT_EQ(rowText(6), "Ваш инвентарь: письмо, стражник, ???.");
    // "письмо" spans columns 15 to 20 in the highlight colour. Column 21 holds the comma in the
    // normal colour.
    EXPECT_EQ(pairAt(6, 15), HighlightPair);
    EXPECT_EQ(pairAt(6, 21), NormalPair);
    EXPECT_EQ(row, 7);
}

TEST_F(Interpreter, ThingsCarriedFromTheStartAreListedAfterAnEarlierOneIsGone) {
    addVerb("бросить", 1, 3, 0, {"#"});
    addObject(0, "письмо письмом письму письмо");
    addObject(0, "ключ ключом ключу ключ");
    addObject(0, "свеча свечой свече свечу");
    Action& drop = addAction(0, "бросить", 1, 1, 0, 1, "Письмо улетело.");
    // The drop removes the first carried item. The two items after it must still be listed.
    addItemChange(drop, 1, 0);
    command("бросить письмо");
    ASSERT_EQ(game.inventory.count, 2);
    command("инвентарь");
    EXPECT_NE(rowOf("Ваш инвентарь: ключ, свеча."), -1) << rowsJoined(0, 23);
}

TEST_F(Interpreter, ALongInventoryRunsOverSeveralRows) {
    std::string name(20, 'a');
    for (int i = 0; i < 3; ++i) addObject(0, name + " x x x");
    // The list is 15 + 20 + 2 + 20 + 2 + 20 = 79 characters, so the full stop lands in column 79
    // and the counter moves two rows.
    command("инвентарь");  // 15 + 20 + 2 + 20 + 2 + 20: the full stop in column 79
    EXPECT_EQ(rowText(5), "Ваш инвентарь: " + name + ", " + name + ", " + name + ".");
    EXPECT_EQ(row, 7);

    row = 10;
    for (int i = 0; i < 3; ++i) addObject(0, name + " x x x");
    command("инвентарь");
    std::string list = "Ваш инвентарь: " + name;
    for (int i = 1; i < 6; ++i) list += ", " + name;
    EXPECT_EQ(rowsJoined(10, 11), list + ".");
    EXPECT_EQ(row, 12);
}

TEST_F(Interpreter, SavingAndLoadingReportTheirOutcome) {
    TempWorkDir dir;
    game.score = 7;
    // Saving and loading happen in the temporary directory. Loading restores the saved score and
    // scene, then describes the scene, so the counter ends on row 9.
    EXPECT_EQ(command("сохр"), 1);
    EXPECT_EQ(rowText(5), "Игра сохранена");
    EXPECT_EQ(pairAt(5, 0), SystemPair);
    game.score = 0;
    game.currentScene = 2;
    EXPECT_EQ(command("загрузиться"), 1);
    EXPECT_EQ(rowText(6), "Загрузка прошла успешно");
    EXPECT_EQ(rowText(7), "  Большой зал.");
    EXPECT_EQ(game.score, 7);
    EXPECT_EQ(row, 9);
}

TEST_F(Interpreter, FailedSavesAndLoadsSaySo) {
    TempWorkDir dir;
    // With no save file, loading reports an error yet still describes the current scene.
    command("загр");
    EXPECT_EQ(rowText(5), "Ошибка при загрузке игры");
    EXPECT_EQ(rowText(6), "  Большой зал.");
    // A directory in the save file's place makes the save fail.
    ASSERT_EQ(mkdir((dir.path() + "/save.dat").c_str(), 0700), 0);
    command("сохраниться");
    EXPECT_EQ(rowText(8), "Ошибка при сохранении игры");
    EXPECT_EQ(row, 9);
}

// --- what the review of the replies found ----------------------------------

// A thing carried from another scene is given away where an action wants it:
// scene 0's "cannot" line is not said before the action runs.
TEST_F(Interpreter, ACarriedThingUsedByTheCurrentSceneGetsNoCannotLine) {
    addVerb("отдать", 1, 3, 0, {"#"});
    addVerb("трогать", 1, 3, 0, {"#"});
    int combs = addObject(0, "соты сотами сотам соты").id;
    // The combs are carried in scene 0, and scene 1's action takes them. The action runs with its
    // score and no fallback line is said.
    addAction(1, "отдать", 1, combs, 0, 1, "Бабушка берет соты.").score = 5;
    EXPECT_EQ(command("отдать соты"), 1);
    EXPECT_EQ(rowText(5), "отдать соты");
    EXPECT_EQ(rowText(6), "  Бабушка берет соты.");
    EXPECT_EQ(rowText(7), "счет +5");
    EXPECT_EQ(rowsWith("Не получается"), 0);
    EXPECT_EQ(game.score, 5);

    // With no action anywhere, the carried thing's line is said once.
    eraseWindow(window);
    row = 5;
    // No action fits this verb in either scene, so exactly one fallback line names the carried
    // object.
    command("трогать соты");
    EXPECT_EQ(rowText(5), "Не получается трогать соты");
    EXPECT_EQ(rowsWith("Не получается"), 1);
}

// Appends the verb of a verbs.dat record to the table as the verb file's
// reader leaves it.
void addVerbAsRead(const std::string& record) {
    TempWorkDir dir;
    // The record is followed by a closing "&", and the reader is moved past the first "&" before
    // reading.
    dir.write("verbs.dat", record + "\n&\n");
    // A blank verb is appended first so that the reader fills the table's new last slot.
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
    // This record, read as the file reader leaves it, is the one whose object form falls outside
    // the four.
    addVerbAsRead("& хватать 1 1 7 3 - #");
    addAction(1, "хватать", 1, 1, 1, 1, "Схвачено.");
    command("хватать монету");
    EXPECT_EQ(rowText(5), "Не получается хватать монету");
    eraseWindow(window);
    row = 5;
    command("хватать ???");
    EXPECT_EQ(rowText(5), "хватать ???");
    EXPECT_EQ(rowText(6), "  Схвачено.");
}

TEST_F(Interpreter, TheHelpLineHasRoomForEveryScore) {
    // INT32_MIN needs 11 characters; each extreme must print whole on the score line.
    for (int32_t score : {2000000000, INT32_MAX, INT32_MIN}) {
        eraseWindow(window);
        row = 5;
        beginWorld(3);
        game.score = score;
        command("помощь");
        EXPECT_EQ(rowText(6), "Ваш счет: " + std::to_string(score));
    }
}

}  // namespace
