/*
 * Tests drive the game's output printers into a 22-row curses window and check the text, colour
 * pairs and output row they leave behind. Before each test, SetUp resets the game state and
 * settings. Scene 1's text fields are filled through store, which converts UTF-8 to CP866 first.
 * atRow sets the screen's output row before a print and reads it back afterwards, so a test can
 * chain prints and see where the next one would start. The cases cover variant choice by "@", word
 * wrap, star highlighting, scrolling past the last output row, the exits line and the score line
 * of actions.
 */
#include "ui/output.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interp/effects.h"
#include "interp/printers.h"
#include "support/curses_screen.h"
#include "support/fixtures.h"
#include "ui/screen.h"
#include "world/config.h"
#include "world/world.h"

namespace {

// The output window of casual mode: 22 rows, the last one spare.
constexpr int OutputRows = 22;
// A print may leave the output row on row 20 at most. A further advance scrolls the window, as
// AdvanceRowScrollsOnlyPastTheLastOutputRow checks, so row 21 stays spare.
constexpr int LastRow = 20;

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Copies a UTF-8 text as CP866 into a record's text field.
template <std::size_t N>
void store(char (&field)[N], const std::string& utf8) {
    std::string bytes = toCp866(utf8);
    // The bound is strict so the terminating zero also fits, because the copy below takes size() +
    // 1 bytes. If the bound fails, the assertion returns from this helper only and leaves the
    // field untouched.
    ASSERT_LT(bytes.size(), N);
    std::memcpy(field, bytes.c_str(), bytes.size() + 1);
}

class Output : public ::testing::Test {
protected:
    // Settings and selectedVerb-style globals are reset for every test, so a wordWrap or score set
    // in one test cannot leak into the next. After that, the window is made and output is pointed
    // at its 22 rows.
    void SetUp() override {
        resetGameState();
        settings = Settings{};
        window = screen.window(OutputRows, 80);
        useScreenOutput(OutputRows);
    }

    std::string row(int r) const { return CursesScreen::rowText(window, r); }
    int pair(int r, int c) const { return CursesScreen::pairAt(window, r, c); }

    // The pair the window writes in now, seen through a probe byte on `r`.
    int pairInForce(int r) {
        // The probe goes through printAt, which leaves the attribute alone, so the cell shows the
        // pair already in force. It overwrites column 0 of row r, so callers pick a row that no
        // other check reads.
        printAt(windowSurface(window), "#", r, 0);
        return pair(r, 0);
    }

    // Runs `print` with the screen's output row at `outputRow`, which then
    // follows the row the print left it on.
    template <typename Print>
    static void atRow(int& outputRow, Print print) {
        setOutputRow(outputRow);
        print();
        // Reading the row back lets the next atRow call continue where this print stopped, as
        // EveryCallStartsWithTheHighlightOff does.
        outputRow = currentOutputRow();
    }

    SceneObject& object() { return game.scenes[1].objects[0]; }
    Scene& scene() { return game.scenes[1]; }
    Action& action() { return game.scenes[1].actions[0]; }

    CursesScreen screen;
    WindowName window = OutputWindow;
};

// --- selectVariant ---------------------------------------------------------

struct VariantCase {
    const char* text;
    int state;
    int start;
};

// selectVariant returns the byte offset where the chosen variant starts. For example, "ab@cd" with
// state 1 starts at 3, just past the "@". A state with no matching variant gives 0, which is the
// first variant. That includes negative states and a trailing "@". With "ab@@cd", the empty
// variant at state 1 starts at 3, on its closing "@", and state 2 starts at 4.
TEST_F(Output, SelectVariantFallsBackToTheFirstVariant) {
    const VariantCase cases[] = {
        {"", 0, 0},        // empty text
        {"abc", 0, 0},     // no variants at all
        {"abc", 2, 0},     // no "@": every state prints the whole text
        {"ab@cd", 1, 3},   // second variant
        {"ab@cd", 2, 0},   // beyond the last variant
        {"ab@cd", -1, 0},  // negative state
        {"ab@", 1, 0},     // a trailing "@" names no variant
        {"ab@@cd", 1, 3},  // an empty variant starts on its closing "@"
        {"ab@@cd", 2, 4},
    };
    for (const VariantCase& c : cases)
        EXPECT_EQ(selectVariant(c.text, c.state), c.start) << c.text << " state " << c.state;
}

// --- writeWrapped through the description printers -------------------------

struct WrapCase {
    const char* name;
    bool wordWrap;
    std::string text;  // UTF-8, printed from column 2 as an object description
    std::vector<std::string> rows;
    int endRow;  // outputRow afterwards, started at 0
};

TEST_F(Output, DescriptionsBreakLinesByTheWrapSetting) {
    const std::string a68 = repeat('a', 68);  // columns 2 to 69, a space then lands in column 70
    // In the wrap-off case, the first row takes 78 bytes after the two-column indent and each
    // later row takes 80. So the 80 "c" bytes fill row 1 on their own, and " дом" opens row 2 with
    // its space.
    const WrapCase cases[] = {
        // next space 10 bytes on: 70 + 10 > 79, the nine-letter word moves down
        {"word ending in column 79 moves",
         true,
         a68 + " bbbbbbbbb c",
         {"  " + a68, "bbbbbbbbb c"},
         2},
        // next space 9 bytes on: the eight-letter word ends in column 78 and stays
        {"word ending in column 78 stays",
         true,
         a68 + " bbbbbbbb c",
         {"  " + a68 + " bbbbbbbb", "c"},
         2},
        // the last word is never moved, it is split at the edge
        {"last word is split",
         true,
         repeat('a', 70) + " " + repeat('b', 15),
         {"  " + repeat('a', 70) + " " + repeat('b', 7), repeat('b', 8)},
         2},
        // both stars count in the look-ahead though they take no column
        {"starred word moves two columns earlier",
         true,
         a68 + " *bbbbbbb* c",
         {"  " + a68, "bbbbbbb c"},
         2},
        {"same word unstarred stays", true, a68 + " bbbbbbb c", {"  " + a68 + " bbbbbbb c"}, 2},
        // the variant ends at "@": its last word stays on the row it fits
        {"look-ahead ends with the variant",
         true,
         a68 + " bbbb@ccccc d",
         {"  " + a68 + " bbbb"},
         1},
        {"wrap off: 78 bytes, then 80 a row",
         false,
         repeat('a', 70) + " bb dddd" + repeat('c', 80) + " дом",
         {"  " + repeat('a', 70) + " bb dddd", repeat('c', 80), " дом"},
         3},
        {"wrap on keeps Cyrillic bytes", true, "Тёмный *коридор*.", {"  Тёмный коридор."}, 1},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first erases the window and sets SystemPair, so cells from the previous case
        // cannot show up in the rows or pairs checked. The empty row after the last expected one
        // confirms that nothing spilled further.
        eraseWindow(window);
        settings.wordWrap = c.wordWrap;
        setPair(window, SystemPair);
        store(object().description, c.text);
        int outputRow = 0;
        atRow(outputRow, [&] { printObjectDescription(object()); });
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(row(static_cast<int>(r)), c.rows[r]) << "row " << r;
        EXPECT_EQ(row(static_cast<int>(c.rows.size())), "");
        EXPECT_EQ(outputRow, c.endRow);
    }
}

// Here 68 "a" bytes end at column 69. The starred word plus its stars is 11 bytes from column 71,
// so the look-ahead moves it. Pair 0 at (0,70) and (0,79) shows the breaking space and padding
// were never written. Pair 0 at (1,79) shows no highlighted cell trails the new row.
TEST_F(Output, BreakLeavesTheSpaceOut) {
    settings.wordWrap = true;
    setPair(window, SystemPair);
    store(object().description, repeat('a', 68) + " *bbbbbbbbb* c");
    int outputRow = 0;
    atRow(outputRow, [&] { printObjectDescription(object()); });
    EXPECT_EQ(pair(0, 70), 0) << "column 70 of the old row stays unwritten";
    EXPECT_EQ(pair(0, 79), 0);
    EXPECT_EQ(pair(1, 79), 0) << "no highlighted cell at the end of the new row";
    EXPECT_EQ(row(1), "bbbbbbbbb c");
}

// Stars take no cell and switch between HighlightPair and NormalPair. Column 2 stays pair 0
// because nothing in this test set a pair before the first star.
TEST_F(Output, StarsSwitchTheHighlightWithinOneCall) {
    store(object().description, "a *bc* d");
    int outputRow = 0;
    atRow(outputRow, [&] { printObjectDescription(object()); });
    EXPECT_EQ(row(0), "  a bc d");
    EXPECT_EQ(pair(0, 2), 0) << "no attribute is set before an object's text";
    EXPECT_EQ(pair(0, 4), HighlightPair);
    EXPECT_EQ(pair(0, 5), HighlightPair);
    EXPECT_EQ(pair(0, 6), NormalPair);
    EXPECT_EQ(pair(0, 7), NormalPair);
}

// The pair chosen last stays in force after the call. One star leaves HighlightPair, "**" ends on
// NormalPair, and text with no star leaves the SystemPair set before the call.
TEST_F(Output, HighlightIsNotRestoredAfterTheText) {
    struct {
        const char* text;
        int pairAfter;
    } cases[] = {{"a *b", HighlightPair}, {"**", NormalPair}, {"a", SystemPair}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setPair(window, SystemPair);
        store(object().description, c.text);
        int outputRow = 0;
        atRow(outputRow, [&] { printObjectDescription(object()); });
        EXPECT_EQ(pairInForce(5), c.pairAfter);
    }
}

TEST_F(Output, EveryCallStartsWithTheHighlightOff) {
    store(object().description, "*a");
    int outputRow = 0;
    atRow(outputRow, [&] { printObjectDescription(object()); });
    // The second print lands on row 1. If the highlight were carried over as a toggle, its first
    // star would switch it off, and column 2 would not be HighlightPair.
    atRow(outputRow, [&] { printObjectDescription(object()); });
    EXPECT_EQ(pair(1, 2), HighlightPair) << "the second text's first star turns it on again";
}

// In "первый@второй@@", states 0 and 1 name real variants and state 2 names an empty one. State 3
// has none and falls back to the first. Even for the empty variant the output row advances from 4
// to 5, leaving row 4 blank.
TEST_F(Output, TheStateChoosesTheVariantAndTheRowAlwaysAdvances) {
    struct {
        int state;
        const char* shown;
    } cases[] = {{0, "  первый"}, {1, "  второй"}, {2, ""}, {3, "  первый"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        eraseWindow(window);
        store(object().description, "первый@второй@@");
        object().state = c.state;
        int outputRow = 4;
        atRow(outputRow, [&] { printObjectDescription(object()); });
        EXPECT_EQ(row(4), c.shown);
        EXPECT_EQ(outputRow, 5);
    }
}

// --- scrolling --------------------------------------------------------------

TEST_F(Output, AdvanceRowScrollsOnlyPastTheLastOutputRow) {
    // From row 19, one empty message reaches LastRow without scrolling, so "top" stays. From
    // LastRow, the next message scrolls one row: "top" leaves row 0 and the output row stays at
    // LastRow.
    printAt(windowSurface(window), "top", 0, 0);
    int outputRow = LastRow - 1;
    atRow(outputRow, [] { sayLine(LineKind::Message, ""); });
    EXPECT_EQ(outputRow, LastRow);
    EXPECT_EQ(row(0), "top");
    atRow(outputRow, [] { sayLine(LineKind::Message, ""); });
    EXPECT_EQ(outputRow, LastRow);
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(LastRow), "");
}

// Started on LastRow, the description and the exits line each need one advance, so the window
// scrolls twice. The description ends on LastRow - 2 and the exits on LastRow - 1, which leaves
// LastRow and spare row 21 blank.
TEST_F(Output, ExitsLineOnTheSpareRowScrollsTwice) {
    store(scene().description, "Поляна.");
    scene().exitEast = scene().exitWest = scene().exitNorth = -1;
    scene().exitSouth = 2;
    int outputRow = LastRow;
    atRow(outputRow, [&] { printSceneDescription(scene()); });
    EXPECT_EQ(outputRow, LastRow);
    EXPECT_EQ(row(LastRow - 2), "  Поляна.");
    EXPECT_EQ(row(LastRow - 1), "Вы видите выходы к: югу.");
    EXPECT_EQ(row(LastRow), "");
    EXPECT_EQ(row(LastRow + 1), "");
}

// The action text spans three rows: 78 bytes after the indent, then 80, then "z". Started on
// LastRow, each new row scrolls once, so "z" ends on LastRow - 1 and the output row returns to
// LastRow.
TEST_F(Output, LongTextScrollsAsItGoes) {
    store(action().text, repeat('x', 78) + repeat('y', 80) + "z");
    int outputRow = LastRow;
    atRow(outputRow, [&] { performAction(action()); });
    EXPECT_EQ(outputRow, LastRow);
    EXPECT_EQ(row(LastRow - 3), "  " + repeat('x', 78));
    EXPECT_EQ(row(LastRow - 2), repeat('y', 80));
    EXPECT_EQ(row(LastRow - 1), "z");
}

// --- the exits line ---------------------------------------------------------

TEST_F(Output, ExitsLineNamesTheOpenDirectionsInFixedOrder) {
    // A negative exit counts as closed, and any other value, including 0, as open. Open directions
    // always appear in east, west, north, south order, separated by commas. With no exit at all,
    // the line still keeps its colon and full stop.
    struct {
        int east, west, north, south;
        const char* line;
    } cases[] = {
        {-1, -1, -1, -1, "Вы видите выходы к: ."},
        {-1, -1, -1, 3, "Вы видите выходы к: югу."},
        {0, -1, -1, -1, "Вы видите выходы к: востоку."},
        {-1, 4, 5, -1, "Вы видите выходы к: западу, северу."},
        {2, 3, 4, 5, "Вы видите выходы к: востоку, западу, северу, югу."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        eraseWindow(window);
        scene().exitEast = c.east, scene().exitWest = c.west;
        scene().exitNorth = c.north, scene().exitSouth = c.south;
        scene().description[0] = '\0';
        int outputRow = 3;
        atRow(outputRow, [&] { printSceneDescription(scene()); });
        EXPECT_EQ(row(3), "") << "an empty description leaves its row blank";
        EXPECT_EQ(row(4), c.line);
        EXPECT_EQ(outputRow, 5);
    }
}

// Scene text starts in NormalPair even though SystemPair was set before, unlike object text. The
// unclosed star leaves HighlightPair, which the exits line on row 1 then inherits.
TEST_F(Output, SceneTextStartsInNormalColourAndTheExitsKeepTheLastPair) {
    setPair(window, SystemPair);
    store(scene().description, "Зал с *колонной");
    scene().exitEast = scene().exitWest = scene().exitNorth = scene().exitSouth = -1;
    int outputRow = 0;
    atRow(outputRow, [&] { printSceneDescription(scene()); });
    EXPECT_EQ(pair(0, 2), NormalPair);
    EXPECT_EQ(pair(0, 8), HighlightPair);
    EXPECT_EQ(pair(1, 0), HighlightPair) << "the exits line uses the pair the text left";
}

// The test draws the heading itself after the scene. It centres each string on column 40 by half
// its CP866 byte count: "Игра" has 4 bytes, giving column 38, and "Пролог" has 6, giving column
// 37. Row 2 stays blank between the heading and the scene text.
TEST_F(Output, FirstScreenHeadingAboveTheFirstScene) {
    store(scene().description, "Вы стоите у *дома*.");
    scene().exitEast = 2, scene().exitWest = scene().exitNorth = scene().exitSouth = -1;
    const std::string title = toCp866("Игра"), subtitle = toCp866("Пролог");
    int outputRow = 3;
    atRow(outputRow, [&] { printSceneDescription(scene()); });
    setPair(window, SystemPair);
    printAt(windowSurface(window), title.c_str(), 0, 40 - static_cast<int>(title.size()) / 2);
    printAt(windowSurface(window), subtitle.c_str(), 1, 40 - static_cast<int>(subtitle.size()) / 2);
    EXPECT_EQ(CursesScreen::cellsText(window, 0, 38, 4), "Игра");
    EXPECT_EQ(CursesScreen::cellsText(window, 1, 37, 6), "Пролог");
    EXPECT_EQ(pair(0, 38), SystemPair);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "  Вы стоите у дома.");
    EXPECT_EQ(row(4), "Вы видите выходы к: востоку.");
    EXPECT_EQ(outputRow, 5);
}

// --- printAt ----------------------------------------------------------------

struct PrintAtCase {
    const char* name;
    bool wordWrap;
    std::string text;
    int row, column;
    std::vector<std::string> rows;  // from `row` on
};

// printAt treats stars and "@" as plain bytes. A column past 80 carries onto later rows: 165 is 2
// × 80 + 5, so text started on row 2 lands on row 4 at column 5. From column 10, 70 bytes fill row
// 0 and the remaining 30 continue on row 1.
TEST_F(Output, PrintAtPlacesTextInBothModes) {
    const std::string a68 = repeat('a', 68);
    const PrintAtCase cases[] = {
        {"column past 80, wrap off", false, "abc", 2, 165, {"", "", "     abc"}},
        {"column past 80, wrap on", true, "abc", 2, 165, {"", "", "     abc"}},
        {"long text continues below, wrap off",
         false,
         repeat('a', 100),
         0,
         10,
         {repeat(' ', 10) + repeat('a', 70), repeat('a', 30)}},
        {"break keeps the space on its row, wrap on",
         true,
         a68 + " bbbbbbbbb c",
         0,
         2,
         {"  " + a68, "bbbbbbbbb c"}},
        {"markup bytes are ordinary", true, "a*b@c", 0, 0, {"a*b@c"}},
        {"markup bytes are ordinary, wrap off", false, "a*b@c", 0, 0, {"a*b@c"}},
    };
    for (const PrintAtCase& c : cases) {
        SCOPED_TRACE(c.name);
        eraseWindow(window);
        settings.wordWrap = c.wordWrap;
        setPair(window, SystemPair);
        std::string bytes = toCp866(c.text);
        printAt(windowSurface(window), bytes.c_str(), c.row, c.column);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(row(c.row + static_cast<int>(r)), c.rows[r]) << "row " << r;
    }
}

// Column 70 stays unwritten while column 79 carries SystemPair, so the break writes its space at
// the end of the old row. Compare BreakLeavesTheSpaceOut, where the description printer leaves
// column 79 at pair 0.
TEST_F(Output, PrintAtWithWrapPutsTheBreakingSpaceOnTheSameRow) {
    settings.wordWrap = true;
    setPair(window, SystemPair);
    std::string text = repeat('a', 68) + " bbbbbbbbb c";
    printAt(windowSurface(window), text.c_str(), 0, 2);
    EXPECT_EQ(pair(0, 70), 0);
    EXPECT_EQ(pair(0, 79), SystemPair);
    EXPECT_EQ(pair(1, 79), 0);
    EXPECT_EQ(pairInForce(5), SystemPair) << "printAt leaves the attribute alone";
}

// --- printActionText ----------------------------------------------------------

struct ScoreCase {
    const char* name;
    int32_t score;
    int32_t state;
    int32_t gameScoreBefore;
    const char* scoreLine;  // nullptr: no score line
    int32_t gameScoreAfter;
};

// A score line follows only when the score is positive and the state is not RepeatableDone. The
// Pending case gets one too. The line is written in SystemPair, which stays in force, and it moves
// the output row one further. The game total stops at INT32_MAX: 2000000000 + 2000000000 would
// overflow, so the expected total is INT32_MAX.
TEST_F(Output, ActionTextEndsWithTheScoreLineWhenItEarnsPoints) {
    const ScoreCase cases[] = {
        {"points", 5, Done, 10, "счет +5", 15},
        {"no points", 0, Done, 10, nullptr, 10},
        {"negative points", -3, Done, 10, nullptr, 10},
        {"repeatable and done", 5, RepeatableDone, 10, nullptr, 10},
        {"six digits", 123456, Done, 0, "счет +123456", 123456},
        {"largest score", INT32_MAX, Done, 0, "счет +2147483647", INT32_MAX},
        {"total stops at the largest score", 2000000000, Pending, 2000000000, "счет +2000000000",
         INT32_MAX},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        eraseWindow(window);
        setPair(window, NormalPair);
        store(action().text, "Вы *взяли* нож.");
        action().score = c.score;
        action().state = c.state;
        game.score = c.gameScoreBefore;
        int outputRow = 6;
        atRow(outputRow, [&] { performAction(action()); });
        EXPECT_EQ(row(6), "  Вы взяли нож.");
        EXPECT_EQ(pair(6, 5), HighlightPair);
        if (c.scoreLine != nullptr) {
            EXPECT_EQ(row(7), c.scoreLine);
            EXPECT_EQ(pair(7, 0), SystemPair);
            EXPECT_EQ(pairInForce(12), SystemPair);
            EXPECT_EQ(outputRow, 8);
        } else {
            EXPECT_EQ(row(7), "");
            EXPECT_EQ(outputRow, 7);
        }
        EXPECT_EQ(game.score, c.gameScoreAfter);
    }
}

}  // namespace
