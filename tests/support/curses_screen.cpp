/*
 * Drives a real ncurses screen of a forced size whose terminal output and input both go to
 * /dev/null. Tests open the door's windows on it, read cells back as UTF-8 and push keys into the
 * input queue. The constructor must run before any window is opened, and the destructor closes the
 * windows before ending and deleting the screen. widthOf is shared per window name between
 * window() and the text readers, which clip to it.
 */
#include "support/curses_screen.h"

#include <clocale>
#include <cstdlib>
#include <stdexcept>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

struct CursesScreen::Screen {
    SCREEN* screen;
    FILE* output;
    FILE* input;
};

namespace {

// Encodes one code point as UTF-8 in one to three bytes. For example, U+0416 gives 0xC0|0x10 =
// 0xD0, then 0x80|0x16 = 0x96.
std::string utf8Of(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The width of each window as the tests opened it.
int widthOf[WindowCount];

}  // namespace

CursesScreen::CursesScreen(int rows, int columns) : screen_(new Screen{}) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // newterm takes the screen size from LINES and COLUMNS, so they must be set before it runs.
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    screen_->output = std::fopen("/dev/null", "w");
    screen_->input = std::fopen("/dev/null", "r");
    // Output goes to /dev/null, so nothing reaches the real terminal. The terminal description
    // supplies colours and key codes.
    screen_->screen = newterm("xterm-256color", screen_->output, screen_->input);
    if (screen_->screen == nullptr) throw std::runtime_error("newterm failed");
    set_term(screen_->screen);
    start_color();
    use_default_colors();
    definePair(NormalPair, White, Blue);
    definePair(HighlightPair, Red, Blue);
    definePair(SystemPair, Green, Blue);
}

CursesScreen::~CursesScreen() {
    closeWindows();
    endwin();
    delscreen(screen_->screen);
    std::fclose(screen_->output);
    std::fclose(screen_->input);
    delete screen_;
}

WindowName CursesScreen::window(int rows, int columns, int top, int left, WindowName name,
                                bool scrolls) {
    if (!openWindow(name, rows, columns, top, left)) throw std::runtime_error("newwin failed");
    if (scrolls) enableScrolling(name);
    enableKeyReads(name, 0);
    // Kept per window name for cellsText and rowText, which stop at this width.
    widthOf[name] = columns;
    return name;
}

std::string CursesScreen::cellsText(WindowName window, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length && c < widthOf[window]; ++c)
        text += utf8Of(cellAt(window, row, c).character);
    return text;
}

std::string CursesScreen::rowText(WindowName window, int row) {
    std::string text = cellsText(window, row, 0, widthOf[window]);
    // On an all-blank row, find_last_not_of gives npos and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string CursesScreen::refreshedCell(int row, int column) {
    cchar_t cell;
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attributes;
    short pair = 0;
    // curscr holds what the last refresh sent to the terminal, not a window's pending contents.
    mvwin_wch(curscr, row, column, &cell);
    getcchar(&cell, wide, &attributes, &pair, nullptr);
    // An empty cell has no character and reads as a space.
    return utf8Of(wide[0] == L'\0' ? U' ' : static_cast<char32_t>(wide[0]));
}

int CursesScreen::pairAt(WindowName window, int row, int column) {
    return cellAt(window, row, column).pair;
}

void CursesScreen::feedKeys(const std::vector<int>& keys) {
    // ungetch pushes onto a stack: the last pushed is read first.
    // A full queue would lose keys and leave a line reader waiting forever.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (ungetch(*key) == ERR) throw std::runtime_error("curses key queue full");
}

void CursesScreen::feedText(const std::string& keys) {
    std::vector<int> codes;
    // Each byte is queued as its own key code from 0 to 255, so a multibyte UTF-8 letter would
    // arrive as several keys.
    for (unsigned char c : keys) codes.push_back(c);
    feedKeys(codes);
}

int CursesScreen::keyBackspace() {
    return KEY_BACKSPACE;
}

int CursesScreen::keyEnter() {
    return KEY_ENTER;
}
