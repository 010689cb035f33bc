// The console as the player sees it: the first screen with word wrap,
// highlighting and the exits line, typing with Backspace, the spinner, and the
// verb menu driven by the arrow keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fixture_games.h"
#include "support/fixtures.h"
#include "support/terminal_session.h"

namespace {

const char* const Verbs = CorridorGameVerbs;

// Scene 1's first variant wraps after "а" with word wrap on, and after "впер"
// without it; "дубовая" is highlighted. Exits east and north.
const char* const Scenes = CorridorGameScenes;

const char* const Colours =
    "Цвета 1000 1000 1000 0 0 600 1000 300 300 0 0 600 300 1000 300 0 0 600\n";
// Those colours as the terminal's 256-colour palette has them nearest.
const std::string NormalColour = "colour 231";     // white
const std::string HighlightColour = "colour 203";  // light red
const std::string SystemColour = "colour 83";      // light green
const std::string CasualWrapConfig = std::string(Colours) + R"(Перенос On
Ответ Off /
Режим Casual
)";
const std::string PlainConfig = std::string(Colours) + R"(Перенос Off
Ответ Off /
Режим Обычный
)";

const std::string Lead =
    "  Вы стоите в длинном коридоре старого дома. Под ногами скрипят половицы, а";
const std::string Exits = "Вы видите выходы к: востоку, северу.";
const std::string Look = "jcvjnhtnmcz";  // осмотреться on a Latin keyboard

struct World {
    explicit World(const std::string& config) {
        dir.write("verbs.dat", Verbs);
        dir.write("scenes.dat", Scenes);
        dir.write("mwk.cfg", config);
    }
    TempWorkDir dir;
};

bool waitForRow(TerminalSession& session, int row, const std::string& text) {
    return session.waitUntil([&] { return session.rowText(row) == text; });
}

// Polls until `row` begins with `prefix`; what follows may be the spinner.
bool waitForRowStart(TerminalSession& session, int row, const std::string& prefix) {
    return session.waitUntil([&] { return session.rowText(row).rfind(prefix, 0) == 0; });
}

bool showsSpinner(const TerminalSession& session, int row, int column) {
    uint32_t c = session.cell(row, column).chars[0];
    return c == '/' || c == '-' || c == '\\' || c == '|';
}

TEST(FirstScreen, WrappedSceneUnderTheHeadingInCasualMode) {
    World world(CasualWrapConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText("осмотреться взять")) << session.screenText();

    EXPECT_EQ(session.rowText(0), std::string(33, ' ') + "Маленький мир");
    EXPECT_EQ(session.rowText(1), std::string(37, ' ') + "Проба");
    EXPECT_EQ(session.foreground(0, 33), SystemColour);
    EXPECT_EQ(session.rowText(2), "");
    EXPECT_EQ(session.rowText(3), Lead);
    EXPECT_EQ(session.rowText(4), "впереди видна дубовая дверь.");
    EXPECT_EQ(session.rowText(5), Exits);
    EXPECT_EQ(session.rowText(6), "");
    EXPECT_EQ(session.foreground(3, 2), NormalColour);
    EXPECT_EQ(session.foreground(4, 14), HighlightColour) << "the starred word";
    EXPECT_EQ(session.foreground(4, 22), NormalColour);
    EXPECT_EQ(session.foreground(23, 0), SystemColour) << "the selected verb";
    EXPECT_EQ(session.foreground(23, 12), NormalColour);
}

TEST(FirstScreen, HardBreakAtTheEdgeWithoutWordWrap) {
    World world(PlainConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText(Exits)) << session.screenText();
    EXPECT_EQ(session.rowText(0), std::string(33, ' ') + "Маленький мир");
    EXPECT_EQ(session.rowText(1), std::string(37, ' ') + "Проба");
    EXPECT_EQ(session.rowText(3), Lead + " впер");
    EXPECT_EQ(session.rowText(4), "еди видна дубовая дверь.");
    EXPECT_EQ(session.rowText(5), Exits);
    EXPECT_EQ(session.foreground(4, 10), HighlightColour);
    EXPECT_EQ(session.rowText(23), "") << "no menu outside casual mode";
}

// Backspace arrives as 127; the corrected word is a command that describes the
// scene again below the typed line.
TEST(Typing, BackspaceCorrectsTheLineInTheTranscript) {
    World world(PlainConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText(Exits)) << session.screenText();
    session.type(Look.substr(0, Look.size() - 1) + "x");  // ends in ч
    ASSERT_TRUE(waitForRowStart(session, 6, " осмотретьсч")) << session.screenText();
    session.pressBackspace();
    session.type("z");
    ASSERT_TRUE(waitForRowStart(session, 6, " осмотреться")) << session.screenText();
    EXPECT_EQ(session.foreground(6, 1), SystemColour);
    session.pressEnter();
    ASSERT_TRUE(waitForRow(session, 9, Exits)) << session.screenText();
    EXPECT_EQ(session.rowText(6), " осмотреться");
    EXPECT_EQ(session.rowText(7), Lead + " впер");
}

TEST(Typing, CommandLineRowInCasualModeWithSpinner) {
    World world(CasualWrapConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText("осмотреться взять")) << session.screenText();
    session.type("jcv");
    ASSERT_TRUE(waitForRowStart(session, 22, " осм")) << session.screenText();
    // Waiting, the cursor cell after the last letter turns.
    ASSERT_TRUE(session.waitUntil([&] { return showsSpinner(session, 22, 4); }))
        << session.screenText();
    session.pressBackspace();
    session.pressBackspace();
    session.pressBackspace();
    session.pressBackspace();  // one too many: nothing before the line
    session.type(Look);
    session.pressEnter();
    // The line vanishes from the command row; the scene is described again.
    ASSERT_TRUE(waitForRow(session, 8, Exits)) << session.screenText();
    EXPECT_EQ(session.rowText(6), Lead);
    EXPECT_EQ(session.rowText(22).find("осм"), std::string::npos) << session.screenText();
}

// Up brings back the lines sent before, newest first, in place of what is
// typed; Down goes forward again and past the newest to an empty line. A
// recalled line is edited as a typed one: Backspace within its last word.
TEST(Typing, UpAndDownRecallTheLinesSentBefore) {
    World world(CasualWrapConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText("осмотреться взять")) << session.screenText();
    // Neither of the first two is answered: the world has no stone, no board
    // and no default reply.
    for (const std::string& keys :
         {std::string("dpznm rfvtym"), std::string("dpznm ljcre"), Look}) {
        session.type(keys);  // взять камень, взять доску, осмотреться
        session.pressEnter();
    }
    ASSERT_TRUE(waitForRow(session, 8, Exits)) << session.screenText();

    session.type("jc");  // a line of its own, replaced by the recalled one
    session.pressUp();
    ASSERT_TRUE(waitForRowStart(session, 22, " осмотреться")) << session.screenText();
    EXPECT_EQ(session.rowText(22).find("осмотреться ос"), std::string::npos);
    session.pressUp();
    ASSERT_TRUE(waitForRowStart(session, 22, " взять доску")) << session.screenText();
    EXPECT_EQ(session.rowText(22).find("доску "), std::string::npos) << "no trace of a longer line";
    session.pressUp();
    ASSERT_TRUE(waitForRowStart(session, 22, " взять камень")) << session.screenText();
    session.pressUp();  // nothing older: the oldest stays
    session.pressDown();
    ASSERT_TRUE(waitForRowStart(session, 22, " взять доску")) << session.screenText();
    session.pressDown();
    session.pressDown();
    ASSERT_TRUE(session.waitUntil([&] { return session.rowText(22).size() <= 2; }))
        << "past the newest line the line is empty:\n"
        << session.screenText();

    // Recalled and edited: the last word loses its letters, the first stays.
    session.pressUp();
    session.pressUp();
    ASSERT_TRUE(waitForRowStart(session, 22, " взять доску")) << session.screenText();
    for (int i = 0; i < 6; ++i) session.pressBackspace();  // one more than the word holds
    session.type(Look.substr(0, 3));                       // осм
    ASSERT_TRUE(waitForRowStart(session, 22, " взять осм")) << session.screenText();
    session.pressEnter();
    session.pressUp();
    ASSERT_TRUE(waitForRowStart(session, 22, " взять осм")) << "the edited line is the newest";
}

// Ctrl-U and Escape take back the whole line being typed, whatever words it
// has, so that a mistyped command is typed afresh.
TEST(Typing, CtrlUAndEscapeClearTheLine) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Ctrl-U");
        World world(PlainConfig);
        TerminalSession session(world.dir.path());
        ASSERT_TRUE(session.waitForText(Exits)) << session.screenText();
        session.type("blnb yf");  // идти на
        ASSERT_TRUE(waitForRowStart(session, 6, " идти на")) << session.screenText();
        if (escape)
            session.pressEscape();
        else
            session.pressCtrlU();
        ASSERT_TRUE(session.waitUntil([&] { return session.rowText(6).size() <= 2; }))
            << session.screenText();
        session.type(Look);
        session.pressEnter();
        ASSERT_TRUE(waitForRow(session, 9, Exits)) << session.screenText();
        EXPECT_EQ(session.rowText(6), " осмотреться");
    }
}

TEST(VerbMenu, ArrowSelectsAVerbAndALeadingSpaceTypesIt) {
    World world(CasualWrapConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText("осмотреться взять")) << session.screenText();
    session.pressRight();
    ASSERT_TRUE(session.waitUntil([&] { return session.foreground(23, 12) == SystemColour; }))
        << session.screenText();
    EXPECT_EQ(session.foreground(23, 0), NormalColour);
    session.type(" ");
    ASSERT_TRUE(waitForRowStart(session, 22, " взять")) << session.screenText();
    session.pressBackspace();  // the inserted verb is a closed word
    session.type("yj;");
    ASSERT_TRUE(waitForRowStart(session, 22, " взять нож")) << session.screenText();

    session.pressLeft();
    ASSERT_TRUE(session.waitUntil([&] { return session.foreground(23, 0) == SystemColour; }))
        << session.screenText();
    EXPECT_EQ(session.foreground(23, 12), NormalColour);
}

TEST(VerbMenu, LeadingSpaceWithAVerbWithoutObjectsRunsIt) {
    World world(CasualWrapConfig);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText("осмотреться взять")) << session.screenText();
    session.type(" ");  // осмотреться, selected at start, needs nothing more
    ASSERT_TRUE(waitForRow(session, 8, Exits)) << session.screenText();
    EXPECT_EQ(session.rowText(6), Lead);
}

}  // namespace
