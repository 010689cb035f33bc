#include "ui/terminal.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include "support/curses_screen.h"
#include "world/cp866.h"

namespace {

TEST(TerminalDoor, Cp866TextReachesTheScreenAsCyrillic) {
    CursesScreen screen;
    WindowName w = screen.window();
    setPair(w, HighlightPair);
    writeText(w, 2, 5, "Пока! ёЁ"_cp);
    writeByte(w, 3, 0, 0xA0);  // а
    EXPECT_EQ(CursesScreen::rowText(w, 2), "     Пока! ёЁ");
    EXPECT_EQ(CursesScreen::rowText(w, 3), "а");
    EXPECT_EQ(CursesScreen::pairAt(w, 2, 5), HighlightPair);
}

// Control bytes in a game's text take one cell each, as the code page's
// glyphs, whether written as a text or byte by byte: nothing moves the cursor
// or widens into ^X.
TEST(TerminalDoor, ControlBytesShowAsOneCellGlyphs) {
    CursesScreen screen;
    WindowName w = screen.window();
    writeText(w, 0, 0, "\x01\x09\x0A\x0D\x1B\x7F|");
    unsigned char bytes[] = {0x01, 0x08, 0x0A, 0x1F, 0x7F, '|'};
    for (int column = 0; column < 6; ++column) writeByte(w, 1, column * 2, bytes[column]);
    EXPECT_EQ(CursesScreen::rowText(w, 0), "☺○◙♪←⌂|");
    EXPECT_EQ(CursesScreen::rowText(w, 1), "☺ ◘ ◙ ▼ ⌂ |");
    EXPECT_EQ(CursesScreen::rowText(w, 2), "");
}

TEST(TerminalDoor, ModernKeysArriveAsTheClassicCodes) {
    CursesScreen screen;
    WindowName w = screen.window();
    CursesScreen::feedKeys(
        {127, CursesScreen::keyBackspace(), CursesScreen::keyEnter(), 'x', KEY_LEFT});
    EXPECT_EQ(readKey(w), KeyBackspace);
    EXPECT_EQ(readKey(w), KeyBackspace);
    EXPECT_EQ(readKey(w), KeyEnter);
    EXPECT_EQ(readKey(w), 'x');
    EXPECT_EQ(readKey(w), KeyLeft);
    EXPECT_EQ(readKey(w), KeyNone);
}

}  // namespace
