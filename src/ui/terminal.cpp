#include "ui/terminal.h"

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"
#include "ui/cp866.h"

namespace {

bool unicodeTerminal = true;
volatile std::sig_atomic_t interruptRequested = 0;

constexpr int WideChunk = 256;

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

// The game area, and a window's place in it.
constexpr int AreaRows = 25;
constexpr int AreaColumns = 80;
constexpr int MaxPlacedWindows = 4;

// A window of the game area with its place there, and a copy of its contents
// that survives the library cutting the window down to a smaller terminal.
struct PlacedWindow {
    WINDOW* window;
    int rows;
    int columns;
    int top;
    int left;
    WINDOW* copy;
};

PlacedWindow placedWindows[MaxPlacedWindows];
int placedCount = 0;
bool copiesHeld = false;  // the terminal changed its size since the copies were taken

// Copies every window's contents, unless a resize is being dealt with and the
// copies are the last good ones.
void keepCopies() {
    if (copiesHeld) return;
    for (int i = 0; i < placedCount; ++i) {
        PlacedWindow& placed = placedWindows[i];
        if (placed.copy == nullptr) placed.copy = newpad(placed.rows, placed.columns);
        if (placed.copy != nullptr)
            copywin(placed.window, placed.copy, 0, 0, 0, 0, placed.rows - 1, placed.columns - 1,
                    FALSE);
    }
}

bool areaFits() {
    return LINES >= AreaRows && COLS >= AreaColumns;
}

// Puts a window back at its full size and place in the area centred anew, with
// the contents it had before the resize. Moved to the corner first, where any
// size up to the area's fits.
void putBack(PlacedWindow& placed) {
    mvwin(placed.window, 0, 0);
    wresize(placed.window, placed.rows, placed.columns);
    mvwin(placed.window, (LINES - AreaRows) / 2 + placed.top,
          (COLS - AreaColumns) / 2 + placed.left);
    if (placed.copy != nullptr)
        copywin(placed.copy, placed.window, 0, 0, 0, 0, placed.rows - 1, placed.columns - 1, FALSE);
}

// Redraws the whole terminal: blank around the area, every window in place.
void redrawArea() {
    for (int i = 0; i < placedCount; ++i) putBack(placedWindows[i]);
    copiesHeld = false;
    werase(stdscr);
    clearok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    for (int i = 0; i < placedCount; ++i) {
        touchwin(placedWindows[i].window);
        wnoutrefresh(placedWindows[i].window);
    }
    doupdate();
}

// One line in the middle of a blank terminal saying how big it must be.
void showSizeNeeded() {
    const char* line = "Нужно окно не меньше 80 на 25"_cp;
    int column = (COLS - static_cast<int>(std::strlen(line))) / 2;
    werase(stdscr);
    writeText(stdscr, LINES / 2, column < 0 ? 0 : column, line);
    wrefresh(stdscr);
}

// Waits, whatever keys come, until the terminal changes its size again or an
// interrupt is requested.
void waitForResize() {
    int key;
    do key = wgetch(stdscr);
    while (key != KEY_RESIZE && !interruptRequested);
}

// After the terminal changed its size: the area redrawn where it fits, else
// the size it needs shown until it fits again.
void followResize() {
    copiesHeld = true;
    while (!areaFits() && !interruptRequested) {
        showSizeNeeded();
        waitForResize();
    }
    if (!interruptRequested) redrawArea();
}

}  // namespace

void keepWindowPlace(WINDOW* window, int rows, int columns, int top, int left) {
    if (placedCount < MaxPlacedWindows)
        placedWindows[placedCount++] = {window, rows, columns, top, left, nullptr};
}

void chooseTerminalCharset() {
    unicodeTerminal = localeShowsCyrillic();
}

void startTerminal() {
    unicodeTerminal = chooseCharset() != ByteCharset;
    initscr();
    start_color();
    use_default_colors();
    cbreak();
    noecho();
    curs_set(0);
}

void stopTerminal() {
    endwin();
}

void writeText(WINDOW* window, int row, int column, const char* text) {
    if (unicodeTerminal)
        writeWide(window, row, column, text, std::strlen(text));
    else
        mvwaddstr(window, row, column, text);
}

void writeByte(WINDOW* window, int row, int column, unsigned char byte) {
    if (unicodeTerminal) {
        wchar_t wide[2] = {static_cast<wchar_t>(cp866Unicode[byte]), L'\0'};
        mvwaddnwstr(window, row, column, wide, 1);
    } else {
        mvwaddch(window, row, column, byte);
    }
}

void setPair(WINDOW* window, int pair) {
    wattrset(window, COLOR_PAIR(pair));
}

void setBackgroundPair(WINDOW* window, int pair) {
    wbkgd(window, COLOR_PAIR(pair));
}

void scrollUp(WINDOW* window) {
    scroll(window);
}

void defineColour(int colour, int red, int green, int blue) {
    init_color(static_cast<short>(colour), static_cast<short>(red), static_cast<short>(green),
               static_cast<short>(blue));
}

void definePair(int pair, int foreground, int background) {
    init_pair(static_cast<short>(pair), static_cast<short>(foreground),
              static_cast<short>(background));
}

// A key, with a character beyond ASCII decoded from the locale's bytes into
// KeyUnicode plus its code point; bytes that make no character give KeyNone.
int wideKey(WINDOW* window) {
    int key = wgetch(window);
    if (key == ERR) return KeyNone;
    std::mbstate_t state{};
    for (int bytes = 1; key >= 0x80 && key <= 0xFF && bytes <= MB_LEN_MAX; ++bytes) {
        char byte = static_cast<char>(key);
        wchar_t character = 0;
        std::size_t result = std::mbrtowc(&character, &byte, 1, &state);
        if (result == static_cast<std::size_t>(-1)) return KeyNone;
        if (result != static_cast<std::size_t>(-2)) return KeyUnicode + static_cast<int>(character);
        key = wgetch(window);
    }
    return key >= 0x80 && key <= 0xFF ? KeyNone : key;
}

int readKey(WINDOW* window) {
    keepCopies();
    int key = wideKey(window);
    if (key == KEY_RESIZE) {
        followResize();
        key = KeyNone;  // a resize is no key press
    }
    if (interruptRequested) {
        endwin();
        std::exit(0);
    }
    switch (key) {
        case 127:
        case KEY_BACKSPACE:
            return KeyBackspace;
        case KEY_ENTER:
            return KeyEnter;
        default:
            return key;
    }
}

int terminalColours() {
    return COLORS;
}

bool canRedefineColours() {
    return can_change_color();
}

void requestInterrupt() {
    interruptRequested = 1;
}
