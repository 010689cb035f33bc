// The program on the terminals players have: types with 8 or 256 colours,
// whose palette is left alone, locales without Cyrillic letters, windows too
// small, windows resized while playing, and a Russian keyboard layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/fixtures.h"
#include "support/terminal_session.h"

namespace {

using Milliseconds = TerminalSession::Milliseconds;

// Title "Маленький мир " (14 bytes) centres at column 33.

// Outside casual mode, with a default reply longer than a row.
const char* const PlainLongReply =
    R"(Цвета 1000 1000 1000 0 0 600 1000 300 300 0 0 600 300 1000 300 0 0 600
Перенос Off
Ответ Этот ответ нарочно длиннее одной строки экрана, чтобы было видно, где он переносится. /
Режим Обычный
)";

const std::string TitleText = "Маленький мир";
const std::string RoomText = "Вы в пустой комнате.";
const std::string Menu = "осмотреться взять";
const std::string Exit = "ds[jl";  // выход on a Latin keyboard
constexpr int InputRow = 22;
constexpr int MenuRow = 23;

struct World {
    explicit World(const char* config = nullptr) {
        dir.write("verbs.dat", EmptyRoomVerbs);
        dir.write("scenes.dat", EmptyRoomScenes);
        if (config != nullptr) dir.write("mwk.cfg", config);
    }
    TempWorkDir dir;
};

std::string indent(int columns, const std::string& text) {
    return std::string(columns, ' ') + text;
}

SessionSetup onTerminal(const std::string& term) {
    SessionSetup setup;
    setup.term = term;
    return setup;
}

// Where the text stands: it is readable when its cell's foreground differs
// from its background.
::testing::AssertionResult readableAt(const TerminalSession& session, const std::string& text,
                                      int offset = 0) {
    auto at = session.findText(text);
    if (!at) return ::testing::AssertionFailure() << "\"" << text << "\" is not on the screen";
    std::string foreground = session.foreground(at->row, at->column + offset);
    std::string background = session.background(at->row, at->column + offset);
    if (foreground != background && foreground != "default" && background != "default")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\" is " << foreground << " on " << background;
}

// The demo's colours on the nearest colours each terminal has: normal text,
// marked words and the heading each stay readable, on a blue background.
TEST(Colours, DemoStaysReadableOnTheColoursTheTerminalHas) {
    struct Case {
        const char* term;
        const char* background;
    };
    for (Case c : {Case{"xterm", "blue"}, Case{"linux", "blue"}, Case{"screen", "blue"},
                   Case{"screen-256color", "colour 17"}, Case{"tmux-256color", "colour 17"},
                   Case{"xterm-256color", "colour 17"}}) {
        SCOPED_TRACE(c.term);
        TempWorkDir dir;
        ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
        TerminalSession session(dir.path(), onTerminal(c.term));
        ASSERT_TRUE(session.waitForText("ваша лодка")) << session.screenText();
        // The menu comes last, once the first screen is out.
        ASSERT_TRUE(session.waitUntil([&] { return !session.rowText(MenuRow).empty(); }));
        EXPECT_TRUE(readableAt(session, "Огонь на Чаячьем"));
        EXPECT_TRUE(readableAt(session, "ваша лодка"));
        EXPECT_TRUE(readableAt(session, "ваша лодка", 5));  // the marked word
        auto title = session.findText("Огонь на Чаячьем");
        ASSERT_TRUE(title);
        EXPECT_EQ(session.background(title->row, 0), c.background);
        EXPECT_EQ(session.background(MenuRow, 79), c.background);
        EXPECT_NE(session.foreground(title->row, title->column),
                  session.foreground(session.findText("ваша")->row, 2));
    }
}

// A terminal whose colours could be redefined keeps the palette the player
// set: the game sends no colour definition, and nothing for curses to reset
// on leaving, which would throw away a theme's colours set at run time.
TEST(Colours, DemoLeavesThePaletteAsItWas) {
    struct Case {
        const char* term;
        const char* define;  // the terminal's sequences that set and reset colours
        const char* reset;
    };
    for (Case c :
         {Case{"xterm-256color", "\x1b]4;", "\x1b]104"}, Case{"linux", "\x1b]P", "\x1b]R"}}) {
        SCOPED_TRACE(c.term);
        TempWorkDir dir;
        ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
        TerminalSession session(dir.path(), onTerminal(c.term));
        ASSERT_TRUE(session.waitForText("ваша лодка")) << session.screenText();
        ASSERT_TRUE(session.enterCommand(Exit, "Вы уверены? y/n")) << session.screenText();
        session.type("y");
        ASSERT_TRUE(session.waitForText("Пока!")) << session.screenText();
        session.type("q");
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_EQ(session.output().find(c.define), std::string::npos);
        EXPECT_EQ(session.output().find(c.reset), std::string::npos);
    }
}

// Without a Unicode locale the heading and the typed letters still show as
// Cyrillic letters on a UTF-8 terminal.
TEST(Locale, CyrillicShowsUnderLocalesWithoutIt) {
    struct Case {
        const char* name;
        std::optional<std::string> lang;
    };
    for (const Case& c : {Case{"LANG unset", std::nullopt}, Case{"LANG=C", "C"},
                          Case{"LANG=ru_RU.UTF-8, not installed", "ru_RU.UTF-8"}}) {
        SCOPED_TRACE(c.name);
        World world;
        SessionSetup setup;
        setup.lang = c.lang;
        setup.lcAll = std::nullopt;
        TerminalSession session(world.dir.path(), setup);
        EXPECT_TRUE(session.rowReads(0, indent(33, TitleText)));
        EXPECT_TRUE(session.rowReads(MenuRow, Menu));
        session.type("ooo");  // щщщ
        ASSERT_TRUE(session.waitForText("щщщ")) << session.screenText();
        EXPECT_EQ(session.findText("щщщ")->row, InputRow);
        EXPECT_EQ(session.findText("щщщ")->column, 1);
    }
}

TEST(Stopping, TooSmallATerminalIsNamedWithTheSizeNeeded) {
    struct Case {
        int rows;
        int columns;
        const char* line;
    };
    for (Case c : {Case{24, 80, "mwk: the terminal is 80×24; the game needs at least 80×25"},
                   Case{25, 79, "mwk: the terminal is 79×25; the game needs at least 80×25"}}) {
        SCOPED_TRACE(c.line);
        World world;
        SessionSetup setup;
        setup.rows = c.rows;
        setup.columns = c.columns;
        TerminalSession session(world.dir.path(), setup);
        EXPECT_EQ(session.waitForExit(), 1);
        EXPECT_TRUE(session.terminalRestored());
        EXPECT_TRUE(session.findText(c.line)) << session.screenText();
    }
}

// A terminal type curses does not know ends the program with status 1 and a
// line saying what to do, where curses alone would leave with its own words.
TEST(Stopping, AnUnknownTerminalTypeIsNamedWithWhatToDo) {
    World world;
    SessionSetup setup;
    setup.term = "no-such-terminal";
    TerminalSession session(world.dir.path(), setup);
    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(session.findText("mwk: the terminal type 'no-such-terminal' is unknown"))
        << session.screenText();
    EXPECT_TRUE(session.findText("play with --plain")) << session.screenText();
}

TEST(Resize, ShrinkingBelowTheAreaAndBackRestoresEveryBand) {
    World world;
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.rowReads(MenuRow, Menu));
    session.type("ooo");
    ASSERT_TRUE(session.waitForText("щщщ")) << session.screenText();

    session.resize(22, 80);
    ASSERT_TRUE(session.waitForText("Нужно окно не меньше 80 на 25")) << session.screenText();
    EXPECT_FALSE(session.findText(TitleText)) << session.screenText();
    EXPECT_TRUE(session.running());

    session.resize(25, 80);
    EXPECT_TRUE(session.rowReads(MenuRow, Menu));
    EXPECT_TRUE(session.rowReads(0, indent(33, TitleText)));
    EXPECT_TRUE(session.rowReads(3, indent(2, RoomText)));
    EXPECT_EQ(session.background(24, 79), "blue");
    EXPECT_FALSE(session.findText("80 на 25")) << session.screenText();
    ASSERT_TRUE(session.waitForText("щщщ")) << session.screenText();
    EXPECT_EQ(session.findText("щщщ")->row, InputRow);

    session.type("pp");  // the line goes on where it was
    ASSERT_TRUE(session.waitForText("щщщзз")) << session.screenText();
    EXPECT_EQ(session.findText("щщщзз")->row, InputRow);
    EXPECT_EQ(session.findText("щщщзз")->column, 1);
}

TEST(Resize, ALargerTerminalShrunkToTheAreaRecentresIt) {
    World world;
    TerminalSession session(world.dir.path(), 40, 120);
    ASSERT_TRUE(session.rowReads(7 + MenuRow, indent(20, Menu)));
    session.resize(25, 80);
    EXPECT_TRUE(session.rowReads(MenuRow, Menu));
    EXPECT_TRUE(session.rowReads(0, indent(33, TitleText)));
    EXPECT_TRUE(session.rowReads(3, indent(2, RoomText)));
    EXPECT_EQ(session.background(0, 0), "blue");
}

// Outside casual mode the output window stays 80 columns wide on a terminal
// grown wider: a long reply still breaks at column 80.
TEST(Resize, OutputStaysEightyColumnsWideOnAWiderTerminal) {
    World world(PlainLongReply);
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.waitForText(RoomText)) << session.screenText();
    session.resize(25, 100);
    ASSERT_TRUE(session.rowReads(0, indent(10 + 33, TitleText)));
    ASSERT_TRUE(session.enterCommand("qqq", "Этот ответ")) << session.screenText();
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(session.background(row, 9), "default") << row;
        EXPECT_EQ(session.background(row, 90), "default") << row;
    }
    for (int row = 0; row < 25; ++row)
        for (int column = 90; column < 100; ++column)
            EXPECT_EQ(session.cell(row, column).chars[0], 0u) << row << "," << column;
    auto reply = session.findText("Этот ответ");
    EXPECT_NE(session.cell(reply->row, 89).chars[0], 0u) << session.screenText();
}

TEST(Resize, IsNoKeyPressForTheFarewell) {
    World world;
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.rowReads(MenuRow, Menu));
    session.type(Exit);
    session.pressEnter();
    ASSERT_TRUE(session.waitForText("Вы уверены? y/n")) << session.screenText();
    session.type("y");
    ASSERT_TRUE(session.waitForText("Пока!")) << session.screenText();
    session.resize(30, 100);
    EXPECT_TRUE(session.waitForText("Пока!")) << session.screenText();
    EXPECT_EQ(session.waitForExit(Milliseconds{600}), -1);
    session.type("q");
    EXPECT_EQ(session.waitForExit(), 0);
}

SessionSetup russianLayout() {
    SessionSetup setup;
    setup.arguments = {"--russian-layout"};
    return setup;
}

TEST(RussianLayout, CyrillicLettersAreTypedWithTheOption) {
    World world;
    TerminalSession session(world.dir.path(), russianLayout());
    ASSERT_TRUE(session.rowReads(MenuRow, Menu));
    session.type("щЩёЁ");
    ASSERT_TRUE(session.waitForText("щщее")) << session.screenText();
    EXPECT_EQ(session.findText("щщее")->row, InputRow);
    EXPECT_EQ(session.findText("щщее")->column, 1);
    session.type("o");  // the Latin keys still work
    EXPECT_TRUE(session.waitForText("щщеещ")) << session.screenText();
}

TEST(RussianLayout, CyrillicLettersGiveNothingWithoutTheOption) {
    World world;
    TerminalSession session(world.dir.path());
    ASSERT_TRUE(session.rowReads(MenuRow, Menu));
    session.type("щщщ");
    session.type("ppp");  // the Latin keys' letters come straight after
    ASSERT_TRUE(session.waitForText("ззз")) << session.screenText();
    EXPECT_EQ(session.findText("ззз")->row, InputRow);
    EXPECT_EQ(session.findText("ззз")->column, 1);
}

TEST(RussianLayout, QuestionsStillTakeOnlyLatinYes) {
    World world;
    TerminalSession session(world.dir.path(), russianLayout());
    ASSERT_TRUE(session.rowReads(MenuRow, Menu));
    session.type("выход");
    session.pressEnter();
    ASSERT_TRUE(session.waitForText("Вы уверены? y/n")) << session.screenText();
    session.type("н");  // the y key of the Russian layout
    EXPECT_FALSE(session.waitForText("Пока!", Milliseconds{600})) << session.screenText();
    session.type("y");
    EXPECT_TRUE(session.waitForText("Пока!")) << session.screenText();
}

}  // namespace
