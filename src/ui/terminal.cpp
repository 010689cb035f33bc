#include "ui/terminal.h"

#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "world/cp866.h"

namespace {

constexpr int WideChunk = 256;

static_assert(KeyLeft == KEY_LEFT && KeyRight == KEY_RIGHT && KeyResize == KEY_RESIZE);

// The curses window behind each name; two names may share one.
WINDOW* windows[WindowCount];
bool unicodeTerminal = true;
bool started = false;
volatile std::sig_atomic_t interruptRequested = 0;

// The curses colour of each basic colour, by name.
constexpr short CursesColour[] = {COLOR_BLACK, COLOR_RED,     COLOR_GREEN, COLOR_YELLOW,
                                  COLOR_BLUE,  COLOR_MAGENTA, COLOR_CYAN,  COLOR_WHITE};

short cursesColour(int colour) {
    return colour >= Black && colour <= White ? CursesColour[colour] : static_cast<short>(colour);
}

// Writes `length` CP866 bytes as wide characters, in chunks; the first chunk
// goes to (row, column), the rest follows where curses left the cursor.
void writeWide(WINDOW* window, int row, int column, const char* text, std::size_t length) {
    wchar_t chunk[WideChunk + 1];
    bool first = true;
    for (std::size_t done = 0; done < length;) {
        std::size_t n = 0;
        for (; n < WideChunk && done + n < length; ++n)
            chunk[n] =
                static_cast<wchar_t>(cp866Unicode[static_cast<unsigned char>(text[done + n])]);
        chunk[n] = L'\0';
        if (first)
            mvwaddnwstr(window, row, column, chunk, static_cast<int>(n));
        else
            waddnwstr(window, chunk, static_cast<int>(n));
        first = false;
        done += n;
    }
}

// Chooses the output character set from the current locale.
void chooseTerminalCharset() {
    const char* codeset = nl_langinfo(CODESET);
    unicodeTerminal = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A byte that starts a character of two to four bytes in UTF-8.
bool isUtf8Lead(int key) {
    return key >= 0xC2 && key <= 0xF4;
}

// The character key whose first UTF-8 byte was `lead`: KeyUnicode plus its
// code point. A key that breaks the sequence is put back and the broken
// character is dropped.
int readCharacterRest(WINDOW* window, int lead) {
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    int code = lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) {
        int next = wgetch(window);
        if (next < 0x80 || next > 0xBF) {
            if (next != ERR) ungetch(next);
            return KeyNone;
        }
        code = (code << 6) | (next & 0x3F);
    }
    return KeyUnicode + code;
}

void forgetWindow(WINDOW* window) {
    for (WINDOW*& named : windows)
        if (named == window) named = nullptr;
}

}  // namespace

bool startTerminal() {
    chooseCharset();
    chooseTerminalCharset();
    if (initscr() == nullptr) return false;
    started = true;
    start_color();
    use_default_colors();
    cbreak();
    noecho();
    curs_set(0);
    refresh();
    return true;
}

void stopTerminal() {
    if (!started) return;
    started = false;
    endwin();
}

int terminalRows() {
    return LINES;
}

int terminalColumns() {
    return COLS;
}

int terminalColours() {
    return COLORS;
}

bool canRedefineColours() {
    return can_change_color();
}

void defineColour(int colour, int red, int green, int blue) {
    init_color(static_cast<short>(colour), static_cast<short>(red), static_cast<short>(green),
               static_cast<short>(blue));
}

void definePair(int pair, int foreground, int background) {
    init_pair(static_cast<short>(pair), cursesColour(foreground), cursesColour(background));
}

bool openWindow(WindowName name, int rows, int columns, int top, int left) {
    WINDOW*& window = windows[name];
    if (window == nullptr) {
        window = newwin(rows, columns, top, left);
        return window != nullptr;
    }
    if (wresize(window, rows, columns) == ERR || mvwin(window, top, left) == ERR) return false;
    return true;
}

void shareWindow(WindowName alias, WindowName target) {
    windows[alias] = windows[target];
}

void closeWindows() {
    for (WINDOW* window : windows) {
        if (window == nullptr) continue;
        forgetWindow(window);
        delwin(window);
    }
}

void eraseWindow(WindowName window) {
    werase(windows[window]);
}

void clearWindow(WindowName window) {
    wclear(windows[window]);
}

void refreshWindow(WindowName window) {
    wrefresh(windows[window]);
}

void repaintTerminal() {
    clearok(curscr, TRUE);
    for (WINDOW* window : windows)
        if (window != nullptr) touchwin(window), wnoutrefresh(window);
    doupdate();
}

void setPair(WindowName window, int pair) {
    wattrset(windows[window], COLOR_PAIR(pair));
}

void setBackgroundPair(WindowName window, int pair) {
    wbkgd(windows[window], COLOR_PAIR(pair));
}

void enableScrolling(WindowName window) {
    scrollok(windows[window], TRUE);
}

void writeText(WindowName name, int row, int column, const char* text) {
    WINDOW* window = windows[name];
    if (unicodeTerminal)
        writeWide(window, row, column, text, std::strlen(text));
    else
        mvwaddstr(window, row, column, text);
}

void writeByte(WindowName name, int row, int column, unsigned char byte) {
    WINDOW* window = windows[name];
    if (unicodeTerminal) {
        wchar_t wide[2] = {static_cast<wchar_t>(cp866Unicode[byte]), L'\0'};
        mvwaddnwstr(window, row, column, wide, 1);
    } else {
        mvwaddch(window, row, column, byte);
    }
}

void scrollUp(WindowName window) {
    scroll(windows[window]);
}

Cell cellAt(WindowName window, int row, int column) {
    cchar_t cell;
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attributes;
    short pair = 0;
    if (mvwin_wch(windows[window], row, column, &cell) == ERR) return {U' ', 0};
    getcchar(&cell, wide, &attributes, &pair, nullptr);
    return {wide[0] == L'\0' ? U' ' : static_cast<char32_t>(wide[0]), pair};
}

void enableKeyReads(WindowName window, int milliseconds) {
    wtimeout(windows[window], milliseconds);
    keypad(windows[window], TRUE);
}

int readKey(WindowName name) {
    WINDOW* window = windows[name];
    int key = wgetch(window);
    if (interruptRequested) {
        stopTerminal();
        std::exit(0);
    }
    switch (key) {
        case 127:
        case KEY_BACKSPACE:
            return KeyBackspace;
        case KEY_ENTER:
            return KeyEnter;
        case ERR:
            return KeyNone;
        default:
            return unicodeTerminal && isUtf8Lead(key) ? readCharacterRest(window, key) : key;
    }
}

void requestInterrupt() {
    interruptRequested = 1;
}
