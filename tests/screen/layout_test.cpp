// How the screen lays the game's lines out: the layout table kind by kind,
// and whole commands played at the bottom of a full window, where the row
// counter meets the spare row and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/interpreter.h"
#include "support/curses_screen.h"
#include "support/fixtures.h"
#include "support/world_builder.h"
#include "ui/output.h"
#include "ui/screen.h"
#include "world/config.h"

namespace {

constexpr int Rows = 25;     // the window outside casual mode
constexpr int LastRow = 23;  // the spare row, 24, below it

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// The Latin keys that type a Cyrillic command, as on a Russian keyboard.
std::string keysFor(const std::string& utf8) {
    std::string cp866 = toCp866(utf8);
    std::string keys;
    for (unsigned char letter : cp866) {
        if (letter == ' ') {
            keys += ' ';
            continue;
        }
        for (int key = 33; key < 127; ++key)
            if (mapKey(key) == letter && !(key >= 'A' && key <= 'Z')) {
                keys += static_cast<char>(key);
                break;
            }
    }
    return keys;
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        settings = Settings{};
        beginWorld(2);
        window = screen.window(Rows, 80);
        useScreenOutput(Rows);
    }

    void say(LineKind kind, const std::string& utf8,
             const std::vector<TextRange>& highlights = {}) {
        std::string text = toCp866(utf8);
        sayLine(
            GameLine{kind, text.c_str(), highlights.data(), static_cast<int>(highlights.size())});
    }

    // Fills every row of the window with a numbered line; the row counter
    // then stands on the last row.
    void fillWindow() {
        setOutputRow(0);
        for (int i = 0; i < Rows + 5; ++i) say(LineKind::Message, "строка " + std::to_string(i));
        ASSERT_EQ(currentOutputRow(), LastRow);
    }

    // Types the command and Enter, and plays it as the main loop does.
    void play(const std::string& command) {
        CursesScreen::feedText(keysFor(command) + "\n");
        playCommand();
    }

    std::string row(int r) const { return CursesScreen::rowText(window, r); }
    int pair(int r, int c) const { return CursesScreen::pairAt(window, r, c); }

    // The rows from `first` to `last` joined without their ends' blanks.
    std::string joined(int first, int last) const {
        std::string text;
        for (int r = first; r <= last; ++r) text += row(r);
        return text;
    }

    // The first row holding the text; -1 when none does.
    int rowOf(const std::string& utf8) const {
        for (int r = 0; r < Rows; ++r)
            if (row(r).find(utf8) != std::string::npos) return r;
        return -1;
    }

    CursesScreen screen;
    WindowName window = OutputWindow;
};

// --- the table, kind by kind --------------------------------------------------

TEST_F(Layout, EachKindHasItsColumnPairAndRowMove) {
    struct Case {
        LineKind kind;
        int column;
        int pair;       // of the first byte; 0: as the window stood (SystemPair here)
        int rowAfter;   // the counter after a one-row line said on row 23
        int pairAfter;  // in force after the line
    };
    const Case cases[] = {
        {LineKind::SceneText, 2, NormalPair, 24, NormalPair},
        {LineKind::Exits, 0, 0, 23, SystemPair},
        {LineKind::ObjectText, 2, 0, 23, SystemPair},
        {LineKind::Echo, 0, HighlightPair, 23, NormalPair},
        {LineKind::Cannot, 0, HighlightPair, 23, NormalPair},
        {LineKind::ActionText, 2, 0, 23, SystemPair},
        {LineKind::Score, 0, SystemPair, 23, SystemPair},
        {LineKind::Message, 0, SystemPair, 23, SystemPair},
        {LineKind::Reply, 0, SystemPair, 24, SystemPair},
        {LineKind::Inventory, 0, NormalPair, 24, NormalPair},
        {LineKind::Help, 0, SystemPair, 24, SystemPair},
        {LineKind::HelpScore, 0, SystemPair, 23, SystemPair},
        {LineKind::Move, 0, SystemPair, 23, SystemPair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        eraseWindow(window);
        setPair(window, SystemPair);
        setOutputRow(LastRow);
        say(c.kind, "ab");
        int written = currentOutputRow() == LastRow + 1 ? LastRow : LastRow - 1;
        EXPECT_EQ(currentOutputRow(), c.rowAfter);
        EXPECT_EQ(CursesScreen::cellsText(window, written, c.column, 2), "ab");
        EXPECT_EQ(pair(written, c.column), c.pair == 0 ? SystemPair : c.pair);
        printAt(windowSurface(window), "#", 0, 0);
        EXPECT_EQ(pair(0, 0), c.pairAfter) << "the pair in force after the line";
    }
}

TEST_F(Layout, MarksHighlightOnlyTheKindsStoredWithThem) {
    setOutputRow(0);
    say(LineKind::ActionText, "a *bc* d");
    say(LineKind::Message, "a *bc* d");
    EXPECT_EQ(row(0), "  a bc d");
    EXPECT_EQ(pair(0, 4), HighlightPair);
    EXPECT_EQ(pair(0, 6), NormalPair);
    EXPECT_EQ(row(1), "a *bc* d");
    EXPECT_EQ(pair(1, 3), SystemPair);
}

TEST_F(Layout, TheGamesOwnHighlightsColourTheirBytes) {
    setOutputRow(0);
    say(LineKind::Inventory, "Ваш инвентарь: нож, *ключ*.", {{15, 18}, {20, 26}});
    EXPECT_EQ(row(0), "Ваш инвентарь: нож, *ключ*.");  // a star in a name is a letter
    EXPECT_EQ(pair(0, 14), NormalPair);
    EXPECT_EQ(pair(0, 15), HighlightPair);
    EXPECT_EQ(pair(0, 18), NormalPair);
    EXPECT_EQ(pair(0, 20), HighlightPair);
    EXPECT_EQ(pair(0, 25), HighlightPair);
    EXPECT_EQ(pair(0, 26), NormalPair);
}

// The inventory runs on at the row's end whatever the word-wrap setting: a
// list whose full stop lands in column 79 moves the counter two rows.
TEST_F(Layout, ALongInventoryRunsOverSeveralRows) {
    std::string name(20, 'a');
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        eraseWindow(window);
        settings.wordWrap = wrap;
        setOutputRow(5);
        say(LineKind::Inventory, "Ваш инвентарь: " + name + ", " + name + ", " + name + ".");
        EXPECT_EQ(row(5), "Ваш инвентарь: " + name + ", " + name + ", " + name + ".");
        EXPECT_EQ(currentOutputRow(), 7);

        setOutputRow(10);
        std::string list = "Ваш инвентарь: " + name;
        for (int i = 1; i < 6; ++i) list += ", " + name;
        say(LineKind::Inventory, list + ".");
        EXPECT_EQ(joined(10, 11), list + ".");
        EXPECT_EQ(currentOutputRow(), 12);
    }
}

TEST_F(Layout, TheNextLineTakesThePlaceOfAnEchoTakenBack) {
    setOutputRow(5);
    say(LineKind::Echo, "трогать шар");
    takeBackEcho();
    say(LineKind::Reply, "В данный момент это сделать невозможно.");
    EXPECT_EQ(row(5), "В данный момент это сделать невозможно.");
    EXPECT_EQ(currentOutputRow(), 6);

    fillWindow();  // the echo on the last row scrolls up as the counter moves on
    say(LineKind::Echo, "трогать шар");
    takeBackEcho();
    say(LineKind::Echo, "трогать шар");
    say(LineKind::ActionText, "Шар тронут.");
    EXPECT_EQ(row(LastRow - 2), "трогать шар");
    EXPECT_EQ(row(LastRow - 1), "  Шар тронут.");
    EXPECT_EQ(row(LastRow - 3), "строка 29");
}

// --- commands at the bottom of a full window ---------------------------------

// Twenty carried things fill three rows; the list starts on the spare row,
// below the command typed on the last row.
TEST_F(Layout, AnInventoryOfSeveralRowsIsShownWhole) {
    for (int i = 1; i <= 20; ++i) {
        std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        addObject(0, "предмет" + number + "ыыы x x x");
    }
    fillWindow();
    play("инвентарь");
    std::string shown = joined(0, Rows - 1);
    for (int i = 1; i <= 20; ++i) {
        std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        EXPECT_NE(shown.find("предмет" + number + "ыыы"), std::string::npos) << number;
    }
    EXPECT_EQ(row(Rows - 1), "") << "nothing is left on the spare row";
    EXPECT_LE(currentOutputRow(), LastRow + 1);
}

// A description whose first row fills column 79 of the bottom row: its rows
// follow each other without a blank row, with and without word wrap.
TEST_F(Layout, ATextFillingTheBottomRowLeavesNoBlankRow) {
    std::string words;
    for (int i = 1; i <= 20; ++i)
        words += "слово" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " ";
    addObject(1, "камень камнем камню камень", words);
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        settings.wordWrap = wrap;
        fillWindow();
        play("осмотреть камень");
        int first = rowOf("  слово01");
        ASSERT_GE(first, 0);
        EXPECT_NE(row(first + 1), "") << "no blank row inside the text";
        EXPECT_NE(joined(first, first + 2).find("слово20"), std::string::npos);
        EXPECT_EQ(row(first - 1), " осмотреть камень") << "the command typed above it";
    }
}

// The default reply may take more than one row; the next command's output
// goes below all of it.
TEST_F(Layout, ALongDefaultReplyIsNotOverwritten) {
    std::string reply = repeat("Ничего ", 20) + "конец. ";
    settings.defaultReplyOn = true;
    setText(settings.defaultReply, DefaultReplySize, reply);
    setText(game.scenes[1].description, SceneDescriptionSize, "Зал. ");
    settings.wordWrap = true;
    fillWindow();
    play("прыгать");
    play("осмотреться");
    int last = rowOf("конец.");
    ASSERT_GE(last, 1);
    EXPECT_EQ(row(last).rfind("Ничего", 0), 0u) << "the reply's second row is whole";
    EXPECT_EQ(row(last + 1), " осмотреться");
    EXPECT_EQ(row(last + 2), "  Зал.");
}

// A row break inside a highlighted stretch leaves no highlighted cell at the
// end of the new row.
TEST_F(Layout, ABreakInsideAHighlightLeavesNoStrayCell) {
    settings.wordWrap = true;
    setText(game.scenes[1].description, SceneDescriptionSize,
            repeat("a", 60) + " *один два три четыре пять шесть* конец. ");
    fillWindow();
    play("осмотреться");
    int second = rowOf("четыре");
    ASSERT_GE(second, 0);
    EXPECT_EQ(row(second).rfind("четыре пять шесть конец.", 0), 0u) << row(second);
    EXPECT_NE(pair(second, 79), HighlightPair);
    EXPECT_NE(pair(second - 1, 79), HighlightPair);
}

// A description variant ends at "@": no blank row follows it, wherever the
// next variant's first word would have reached.
TEST_F(Layout, ADescriptionEndingAtAVariantLeavesNoBlankRow) {
    settings.wordWrap = true;
    setText(game.scenes[1].description, SceneDescriptionSize,
            repeat("a", 68) + " @" + repeat("b", 20) + " c ");
    fillWindow();
    play("осмотреться");
    int text = rowOf("  aaaa");
    ASSERT_GE(text, 0);
    EXPECT_EQ(row(text + 1), "Вы видите выходы к: .");
}

}  // namespace
