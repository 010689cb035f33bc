#include "ui/terminal.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"
#include "ui/stop_request.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "world/glyphs.h"

namespace {

constexpr int WideChunk = 256;

static_assert(KeyLeft == KEY_LEFT && KeyRight == KEY_RIGHT && KeyResize == KEY_RESIZE);
static_assert(KeyUp == KEY_UP && KeyDown == KEY_DOWN);

// The curses window behind each name; two names may share one.
WINDOW* windows[WindowCount];
// A copy of each window's contents taken before every key read: pads are
// left alone when the library cuts windows down to a smaller terminal.
WINDOW* copies[WindowCount];
PlaceWindows placeWindows = nullptr;
const char* sizeNeededLine = "";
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
                static_cast<wchar_t>(cp866Glyphs[static_cast<unsigned char>(text[done + n])]);
        chunk[n] = L'\0';
        if (first)
            mvwaddnwstr(window, row, column, chunk, static_cast<int>(n));
        else
            waddnwstr(window, chunk, static_cast<int>(n));
        first = false;
        done += n;
    }
}

// The byte sent where the terminal takes bytes as they are: a control byte
// would move the cursor or show as two cells, so it goes as a question mark.
char plainByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
}

void writeBytes(WINDOW* window, int row, int column, const char* text) {
    wmove(window, row, column);
    for (; *text != '\0'; ++text) waddch(window, static_cast<unsigned char>(plainByte(*text)));
}

void writeTextOn(WINDOW* window, int row, int column, const char* text) {
    if (unicodeTerminal)
        writeWide(window, row, column, text, std::strlen(text));
    else
        writeBytes(window, row, column, text);
}

// A character key beyond ASCII whose first byte was `key`, decoded in the
// locale's character set: KeyUnicode plus its code point. Bytes that make no
// character give KeyNone; a key that breaks the sequence is put back.
int readCharacter(WINDOW* window, int key) {
    std::mbstate_t state{};
    for (int bytes = 1; bytes <= MB_LEN_MAX; ++bytes) {
        char byte = static_cast<char>(key);
        wchar_t character = 0;
        std::size_t result = std::mbrtowc(&character, &byte, 1, &state);
        if (result == static_cast<std::size_t>(-1)) return KeyNone;
        if (result != static_cast<std::size_t>(-2)) return KeyUnicode + static_cast<int>(character);
        key = wgetch(window);
        if (key < 0x80 || key > 0xFF) {
            if (key != ERR) ungetch(key);
            return KeyNone;
        }
    }
    return KeyNone;
}

void forgetWindow(WINDOW* window) {
    for (WINDOW*& named : windows)
        if (named == window) named = nullptr;
}

// True for the first name of each window, so that a shared one is copied once.
bool firstNameOf(int name) {
    if (windows[name] == nullptr) return false;
    for (int other = 0; other < name; ++other)
        if (windows[other] == windows[name]) return false;
    return true;
}

// Copies the cells of one window into the other, as many as both hold.
void copyCells(WINDOW* from, WINDOW* to) {
    int rows = std::min(getmaxy(from), getmaxy(to));
    int columns = std::min(getmaxx(from), getmaxx(to));
    copywin(from, to, 0, 0, 0, 0, rows - 1, columns - 1, FALSE);
}

void keepCopies() {
    for (int name = 0; name < WindowCount; ++name) {
        if (!firstNameOf(name)) continue;
        WINDOW*& copy = copies[name];
        if (copy == nullptr) copy = newpad(getmaxy(windows[name]), getmaxx(windows[name]));
        if (copy != nullptr) copyCells(windows[name], copy);
    }
}

void forgetCopies() {
    for (WINDOW*& copy : copies) {
        if (copy != nullptr) delwin(copy);
        copy = nullptr;
    }
}

// Blank around the area, every window back with its contents, all repainted.
void redrawWindows() {
    werase(stdscr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    for (int name = 0; name < WindowCount; ++name) {
        if (!firstNameOf(name)) continue;
        if (copies[name] != nullptr) copyCells(copies[name], windows[name]);
        touchwin(windows[name]);
        wnoutrefresh(windows[name]);
    }
    doupdate();
}

void showSizeNeeded() {
    int column = (COLS - static_cast<int>(std::strlen(sizeNeededLine))) / 2;
    werase(stdscr);
    writeTextOn(stdscr, LINES / 2, std::max(column, 0), sizeNeededLine);
    wrefresh(stdscr);
}

// True once the waits must end: an interrupt or a stop has been requested.
bool waitsEnd() {
    return interruptRequested || stopRequested();
}

// Waits, whatever keys come, for the next change of size, an interrupt or a
// stop.
void waitForResize() {
    wtimeout(stdscr, KeyWaitMilliseconds);
    int key;
    do key = wgetch(stdscr);
    while (key != KEY_RESIZE && !waitsEnd());
}

// After a change of size: the windows back where they fit, else the size
// needed shown until they do.
void followResize() {
    while (!placeWindows() && !waitsEnd()) {
        showSizeNeeded();
        waitForResize();
    }
    if (!waitsEnd()) redrawWindows();
}

}  // namespace

bool startTerminal() {
    unicodeTerminal = chooseCharset() != ByteCharset;
    // Unlike initscr, newterm gives back a terminal type it does not know
    // instead of leaving the program, so the player hears what to do.
    if (newterm(nullptr, stdout, stdin) == nullptr) return false;
    started = true;
    start_color();
    use_default_colors();
    cbreak();
    noecho();
    set_escdelay(EscapeWaitMilliseconds);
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

bool mayRedefineColours() {
    return false;
}

void defineColour(int colour, int red, int green, int blue) {
    init_color(static_cast<short>(colour), static_cast<short>(red), static_cast<short>(green),
               static_cast<short>(blue));
}

void definePair(int pair, int foreground, int background) {
    init_pair(static_cast<short>(pair), cursesColour(foreground), cursesColour(background));
}

// A window that exists goes to the corner first, where any size that fits
// the terminal can be given to it, and then to its place.
bool openWindow(WindowName name, int rows, int columns, int top, int left) {
    WINDOW*& window = windows[name];
    if (window == nullptr) {
        window = newwin(rows, columns, top, left);
        return window != nullptr;
    }
    return mvwin(window, 0, 0) != ERR && wresize(window, rows, columns) != ERR &&
           mvwin(window, top, left) != ERR;
}

void followResizes(PlaceWindows place, const char* sizeNeeded) {
    placeWindows = place;
    sizeNeededLine = sizeNeeded;
}

void shareWindow(WindowName alias, WindowName target) {
    windows[alias] = windows[target];
}

void closeWindows() {
    forgetCopies();
    placeWindows = nullptr;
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

void setPair(WindowName window, int pair) {
    wattrset(windows[window], COLOR_PAIR(pair));
}

void setBackgroundPair(WindowName window, int pair) {
    wbkgd(windows[window], COLOR_PAIR(pair));
}

void enableScrolling(WindowName window) {
    scrollok(windows[window], TRUE);
}

void writeText(WindowName window, int row, int column, const char* text) {
    writeTextOn(windows[window], row, column, text);
}

void writeByte(WindowName name, int row, int column, unsigned char byte) {
    WINDOW* window = windows[name];
    if (unicodeTerminal) {
        wchar_t wide[2] = {static_cast<wchar_t>(cp866Glyphs[byte]), L'\0'};
        mvwaddnwstr(window, row, column, wide, 1);
    } else {
        mvwaddch(window, row, column, static_cast<unsigned char>(plainByte(byte)));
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
    if (placeWindows != nullptr) keepCopies();
    int key = wgetch(window);
    if (key == KEY_RESIZE && placeWindows != nullptr) followResize();
    if (interruptRequested) {
        stopTerminal();
        std::exit(0);
    }
    if (stopRequested()) return KeyStop;
    switch (key) {
        case 127:
        case KEY_BACKSPACE:
            return KeyBackspace;
        case KEY_ENTER:
            return KeyEnter;
        case ERR:
            return KeyNone;
        default:
            return unicodeTerminal && key >= 0x80 && key <= 0xFF ? readCharacter(window, key) : key;
    }
}

void requestInterrupt() {
    interruptRequested = 1;
}

bool interruptPending() {
    return interruptRequested != 0;
}
