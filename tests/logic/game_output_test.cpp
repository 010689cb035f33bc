// The output record's own parts: a line's text as it reads, with its
// highlights, and the listener that hears the game beside the front end.
#include "interp/game_output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interp/interpreter.h"
#include "support/fixtures.h"
#include "support/recording_output.h"
#include "support/world_builder.h"
#include "world/config.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Holds the result of plainOf in comparable form: the text converted back to UTF-8, and each
// highlight as a start/end pair so EXPECT_EQ can check it against a literal table.
struct Plain {
    std::string text;  // UTF-8
    Ranges highlights;
};

// Runs a UTF-8 line through plainTextOf. The line is converted to CP866 first, and the result is
// converted back, so all ranges count CP866 bytes, which is one per letter.
Plain plainOf(LineKind kind, const std::string& utf8, const std::vector<TextRange>& given = {}) {
    std::string text = toCp866(utf8);
    // Reused across calls. That is fine only because the text and ranges are copied out into
    // result before plainOf returns.
    static PlainLine plain;
    plainTextOf(GameLine{kind, text.c_str(), given.data(), static_cast<int>(given.size())}, plain);
    // Built from the pointer plus plain.length rather than relying on a terminator after the text.
    Plain result{toUtf8(std::string(plain.text, static_cast<std::size_t>(plain.length))), {}};
    for (int k = 0; k < plain.highlightCount; ++k)
        result.highlights.emplace_back(plain.highlights[k].start, plain.highlights[k].end);
    return result;
}

// Ranges are half-open and index the text with its marks removed. For example, "дома" follows "Вы
// у ", which is 5 letters, so its range is {5, 9}. An unpaired mark runs to the end, giving {6,
// 14} in the 14-letter "конец без пары".
TEST(PlainText, MarksBecomeRangesOfTheTextWithoutThem) {
    struct Case {
        LineKind kind;
        const char* text;
        const char* plain;
        Ranges highlights;
    } cases[] = {
        {LineKind::SceneText, "Вы у *дома* и *сада*.", "Вы у дома и сада.", {{5, 9}, {12, 16}}},
        {LineKind::ActionText, "*Всё* сразу", "Всё сразу", {{0, 3}}},
        {LineKind::ObjectText, "конец *без пары", "конец без пары", {{6, 14}}},  // to the end
        {LineKind::SceneText, "a ** b", "a  b", {}},         // adjacent marks highlight nothing
        {LineKind::Echo, "взять *нож*", "взять *нож*", {}},  // no marks in an echo
        {LineKind::Message, "", "", {}},
    };
    // Each failure message names the input line, so a broken case can be found in the table.
    for (const Case& c : cases) {
        Plain plain = plainOf(c.kind, c.text);
        EXPECT_EQ(plain.text, c.plain) << c.text;
        EXPECT_EQ(plain.highlights, c.highlights) << c.text;
    }
}

// The text is 19 letters long. {15, 18} is kept. {-1, 3} starts before the text and {17, 40} ends
// past it. The empty {5, 5} is also absent from the expected result.
TEST(PlainText, TheGamesOwnHighlightsAreKeptWithinTheText) {
    Plain plain =
        plainOf(LineKind::Inventory, "Ваш инвентарь: нож.", {{15, 18}, {-1, 3}, {17, 40}, {5, 5}});
    EXPECT_EQ(plain.text, "Ваш инвентарь: нож.");
    EXPECT_EQ(plain.highlights, (Ranges{{15, 18}})) << "ranges outside the text are left out";
}

// Everything the game says reaches the listener, in order, after the front
// end; the front end alone answers.
struct Heard {
    // Filled in arrival order, so the expected lists check ordering as well as content.
    std::vector<std::string> events;
};
// Kept global because the callbacks are plain functions with no context argument. Each test clears
// it before listening.
Heard heard;

void heardHeading(const char* title, const char*) {
    heard.events.push_back("heading " + toUtf8(title));
}
void heardLine(const GameLine& line) {
    heard.events.push_back("line " + std::to_string(static_cast<int>(line.kind)) + " " +
                           toUtf8(line.text));
}
void heardEchoTakenBack() {
    heard.events.push_back("echo taken back");
}
void heardQuestion(const char* question) {
    heard.events.push_back("question " + toUtf8(question));
}
void heardAnswer(bool yes) {
    heard.events.push_back(yes ? "yes" : "no");
}
// Records only the first word, which is enough to tell commands apart.
void heardCommand(const InputWords& input) {
    heard.events.push_back("command " + toUtf8(input.words[0]));
}
void heardGoodbye(const char* farewell) {
    heard.events.push_back("goodbye " + toUtf8(farewell));
}

TEST(Listener, HearsWhatTheGameSaysBesideTheFrontEnd) {
    settings = Settings{};
    RecordingOutput said;
    beginWorld(2);
    setText(game.scenes[0].name, SceneNameSize, "Игра");
    setText(game.scenes[1].description, SceneDescriptionSize, "Зал. ");
    addVerb("трогать", 1, 3, 0, {"#"});
    int ball = addObject(0, "шар шаром шару шар").id;
    addAction(0, "трогать", 1, ball, 0, 1).state = Done;
    said.commands = {typed("трогать шар"), typed("выход")};
    said.answer("n");

    // Entries are positional and must follow the field order of GameListener.
    const GameListener listener = {heardHeading, heardLine,    heardEchoTakenBack, heardQuestion,
                                   heardAnswer,  heardCommand, heardGoodbye,       nullptr};
    heard.events.clear();
    listenToGame(&listener);
    showOpening();
    playCommand();
    playCommand();
    sayGoodbye(toCp866("Пока!").c_str());
    listenToGame(nullptr);
    // With the listener detached, this line still reaches the front end; it is the trailing "" in
    // said.texts(). It does not reach heard.
    sayLine(LineKind::Message, "");  // no listener: nothing more is heard

    // The listener hears more than the front end shows: the heading, the command read, the echo
    // and its retraction, the question, the answer and the farewell. The answer "n" fed to said
    // comes back as "no".
    EXPECT_EQ(heard.events, (std::vector<std::string>{
                                "heading Игра",
                                "line 0 Зал. ",
                                "line 1 Вы видите выходы к: .",
                                "command трогать",
                                "line 3 трогать шар",
                                "echo taken back",
                                "line 8 В данный момент это сделать невозможно.",
                                "command выход",
                                "question Вы уверены? y/n",
                                "no",
                                "goodbye Пока!",
                            }));
    // The front end's texts hold only the scene lines, the refusal and the empty message; none of
    // the listener-only events appear here.
    EXPECT_EQ(said.texts(),
              (std::vector<std::string>{"Зал. ", "Вы видите выходы к: .",
                                        "В данный момент это сделать невозможно.", ""}));
}

// «взять нож» crosses to the front end four times: the command read, the
// echo, the action's text and its score line.
TEST(Listener, OneCommandIsAFewWholeLines) {
    settings = Settings{};
    RecordingOutput said;
    beginWorld(2);
    addVerb("взять", 1, 3, 0, {"#"});
    int knife = addObject(1, "нож ножом ножу нож").id;
    Action& take = addAction(1, "взять", 1, knife, 1, 1, "Вы взяли *нож*.");
    take.score = 5;
    addItemChange(take, knife, 1);
    said.commands = {typed("взять нож")};
    // Only the line and command slots are set, and the other callbacks are null. The expected list
    // contains only those two kinds of event.
    const GameListener listener = {nullptr, heardLine,    nullptr, nullptr,
                                   nullptr, heardCommand, nullptr, nullptr};
    heard.events.clear();
    listenToGame(&listener);
    playCommand();
    listenToGame(nullptr);
    // The listener gets the action's text with its marks still in place, as in "*нож*". Turning
    // marks into ranges is left to plainTextOf.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"command взять", "line 3 взять нож",
                                                      "line 5 Вы взяли *нож*.", "line 6 счет +5"}));
}

}  // namespace
