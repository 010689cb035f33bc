// The door to the screen of a web page: an 80 x 25 grid of cells that the
// page shows as text, and keys from the page's keyboard events.
//
// Each window is a rectangle of that grid with its own cells, cursor, drawing
// pair and background, placed and refreshed as a terminal does: a write lands
// in the window, and the page shows it when the window is refreshed (or when
// a key is read from it). The page side lives in web/door.js and web/page.js.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/terminal.h"
#include "world/cp866.h"
#include "world/glyphs.h"

// What the page provides (web/door.js).
extern "C" {
// Shows the grid: code points and pairs, row by row, and the pairs' colours
// as six numbers each (foreground and background red, green, blue, 0 to
// 1000; -1 for the page's own colour).
void mwk_show_screen(const char32_t* characters, const std::uint8_t* pairs, const int* pairColours,
                     int pairCount);
// A key already waiting, or KeyNone.
int mwk_take_key();
// Waits for a key up to `milliseconds` (forever when negative); KeyNone when
// none came. The program sleeps meanwhile.
int mwk_wait_key(int milliseconds);
// Tells the page that the game has ended.
void mwk_terminal_ended();
}

namespace {

constexpr int ScreenRows = AreaRows;
constexpr int ScreenColumns = AreaColumns;
constexpr int ColourCount = 256;
constexpr int PairCount = 16;
constexpr char32_t Blank = U' ';

struct Window {
    bool open;
    int rows, columns, top, left;
    int row, column;  // where the next write goes
    int pair;         // the drawing pair; 0 takes the background's
    int background;
    bool scrolls;
    int keyWait;  // milliseconds a key read waits; negative: until a key comes
    // The columns of each row written since the last refresh: a refresh
    // copies only those onto the grid, as a terminal's does.
    int firstChanged[ScreenRows];
    int lastChanged[ScreenRows];
    Cell cells[ScreenRows][ScreenColumns];
};

struct Rgb {
    int red, green, blue;
};

struct PairColours {
    int foreground, background;  // colour numbers; -1 for the page's own
};

Window windows[WindowCount];
WindowName targets[WindowCount];  // what each name reaches (see shareWindow)
Cell screen[ScreenRows][ScreenColumns];
Rgb colours[ColourCount];
PairColours pairColours[PairCount];
bool started = false;
volatile bool interruptRequested = false;

// The shown grid as the page takes it.
char32_t shownCharacters[ScreenRows * ScreenColumns];
std::uint8_t shownPairs[ScreenRows * ScreenColumns];
int shownColours[PairCount * 6];

// The common sixteen terminal colours, 0 to 1000.
constexpr Rgb StandardColours[16] = {
    {0, 0, 0},        {804, 0, 0},     {0, 804, 0},     {804, 804, 0},
    {0, 0, 933},      {804, 0, 804},   {0, 804, 804},   {898, 898, 898},
    {498, 498, 498},  {1000, 0, 0},    {0, 1000, 0},    {1000, 1000, 0},
    {361, 361, 1000}, {1000, 0, 1000}, {0, 1000, 1000}, {1000, 1000, 1000}};

// The character a cell shows; NUL, never written by the game, is a blank.
char32_t glyphOf(unsigned char byte) {
    return byte == 0 ? U' ' : cp866Glyphs[byte];
}

Window& windowOf(WindowName name) {
    return windows[targets[name]];
}

bool validName(WindowName name) {
    return name >= 0 && name < WindowCount;
}

// The pair a cell shows: its own, or the window's background for none.
int shownPair(const Window& window, const Cell& cell) {
    return cell.pair != 0 ? cell.pair : window.background;
}

void markChanged(Window& window, int row, int first, int last) {
    if (first < window.firstChanged[row]) window.firstChanged[row] = first;
    if (last > window.lastChanged[row]) window.lastChanged[row] = last;
}

void markAllChanged(Window& window) {
    for (int row = 0; row < window.rows; ++row) markChanged(window, row, 0, window.columns - 1);
}

void markUnchanged(Window& window) {
    for (int row = 0; row < ScreenRows; ++row) {
        window.firstChanged[row] = ScreenColumns;
        window.lastChanged[row] = -1;
    }
}

bool changed(const Window& window) {
    for (int row = 0; row < window.rows; ++row)
        if (window.firstChanged[row] <= window.lastChanged[row]) return true;
    return false;
}

void blankRow(Window& window, int row) {
    for (int column = 0; column < window.columns; ++column) window.cells[row][column] = {Blank, 0};
}

void blankWindow(Window& window) {
    for (int row = 0; row < window.rows; ++row) blankRow(window, row);
    window.row = window.column = 0;
    markAllChanged(window);
}

void scrollWindow(Window& window) {
    for (int row = 1; row < window.rows; ++row)
        std::memcpy(window.cells[row - 1], window.cells[row], sizeof window.cells[row]);
    blankRow(window, window.rows - 1);
    markAllChanged(window);
}

// Places the cursor; false when (row, column) lies outside the window.
bool moveTo(Window& window, int row, int column) {
    if (!window.open || row < 0 || row >= window.rows || column < 0 || column >= window.columns)
        return false;
    window.row = row;
    window.column = column;
    return true;
}

// Writes one byte at the cursor and advances it: past the last column to the
// next row, past the last row a scrolling window scrolls. False when the
// window is full and does not scroll (the rest of a text is then dropped).
bool put(Window& window, unsigned char byte) {
    window.cells[window.row][window.column] = {glyphOf(byte), window.pair};
    markChanged(window, window.row, window.column, window.column);
    if (++window.column < window.columns) return true;
    if (window.row < window.rows - 1) {
        ++window.row;
        window.column = 0;
        return true;
    }
    if (!window.scrolls) {
        window.column = window.columns - 1;
        return false;
    }
    scrollWindow(window);
    window.column = 0;
    return true;
}

int colourPart(int colour, int Rgb::*part) {
    return colour >= 0 && colour < ColourCount ? colours[colour].*part : -1;
}

void showScreen() {
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            shownCharacters[row * ScreenColumns + column] = screen[row][column].character;
            shownPairs[row * ScreenColumns + column] =
                static_cast<std::uint8_t>(screen[row][column].pair);
        }
    for (int pair = 0; pair < PairCount; ++pair) {
        int* out = shownColours + pair * 6;
        for (int side = 0; side < 2; ++side) {
            int colour = side == 0 ? pairColours[pair].foreground : pairColours[pair].background;
            out[side * 3] = colourPart(colour, &Rgb::red);
            out[side * 3 + 1] = colourPart(colour, &Rgb::green);
            out[side * 3 + 2] = colourPart(colour, &Rgb::blue);
        }
    }
    mwk_show_screen(shownCharacters, shownPairs, shownColours, PairCount);
}

// Copies the window's changed cells onto the grid, as a terminal's refresh
// does.
void copyToScreen(Window& window) {
    for (int row = 0; row < window.rows; ++row)
        for (int column = window.firstChanged[row]; column <= window.lastChanged[row]; ++column) {
            const Cell& cell = window.cells[row][column];
            screen[window.top + row][window.left + column] = {cell.character,
                                                              shownPair(window, cell)};
        }
    markUnchanged(window);
}

void resetScreen() {
    for (Window& window : windows) window = Window{};
    for (int name = 0; name < WindowCount; ++name) targets[name] = static_cast<WindowName>(name);
    for (auto& row : screen)
        for (Cell& cell : row) cell = {Blank, 0};
    for (int colour = 0; colour < ColourCount; ++colour)
        colours[colour] = colour < 16 ? StandardColours[colour] : Rgb{0, 0, 0};
    for (PairColours& pair : pairColours) pair = {-1, -1};
}

}  // namespace

bool startTerminal() {
    resetScreen();
    interruptRequested = false;
    started = true;
    showScreen();
    return true;
}

void stopTerminal() {
    if (!started) return;
    started = false;
    mwk_terminal_ended();
}

int terminalRows() {
    return ScreenRows;
}

int terminalColumns() {
    return ScreenColumns;
}

int terminalColours() {
    return ColourCount;
}

// The page's palette is the game's alone.
bool mayRedefineColours() {
    return true;
}

void defineColour(int colour, int red, int green, int blue) {
    if (colour < 0 || colour >= ColourCount) return;
    colours[colour] = {red, green, blue};
}

void definePair(int pair, int foreground, int background) {
    if (pair <= 0 || pair >= PairCount) return;
    pairColours[pair] = {foreground, background};
}

bool openWindow(WindowName name, int rows, int columns, int top, int left) {
    if (!validName(name)) return false;
    Window& window = windows[name];
    targets[name] = name;
    if (rows < 1 || columns < 1 || top < 0 || left < 0 || top + rows > ScreenRows ||
        left + columns > ScreenColumns) {
        window.open = false;
        return false;
    }
    if (!window.open) {
        window = Window{};
        window.open = true;
        window.keyWait = -1;
        window.rows = rows;
        window.columns = columns;
        markUnchanged(window);
        blankWindow(window);
    }
    window.rows = rows;
    window.columns = columns;
    window.top = top;
    window.left = left;
    if (window.row >= rows) window.row = rows - 1;
    if (window.column >= columns) window.column = columns - 1;
    markAllChanged(window);
    return true;
}

// The browser's grid never changes its size.
void followResizes(PlaceWindows, const char*) {}

void shareWindow(WindowName alias, WindowName target) {
    if (validName(alias) && validName(target)) targets[alias] = targets[target];
}

void closeWindows() {
    for (int name = 0; name < WindowCount; ++name) {
        windows[name].open = false;
        targets[name] = static_cast<WindowName>(name);
    }
}

void eraseWindow(WindowName name) {
    blankWindow(windowOf(name));
}

void clearWindow(WindowName name) {
    blankWindow(windowOf(name));
}

void refreshWindow(WindowName name) {
    Window& window = windowOf(name);
    if (!window.open) return;
    copyToScreen(window);
    showScreen();
}

void setPair(WindowName name, int pair) {
    windowOf(name).pair = pair;
}

void setBackgroundPair(WindowName name, int pair) {
    Window& window = windowOf(name);
    window.background = pair;
    markAllChanged(window);
}

void enableScrolling(WindowName name) {
    windowOf(name).scrolls = true;
}

void writeText(WindowName name, int row, int column, const char* text) {
    Window& window = windowOf(name);
    if (!moveTo(window, row, column)) return;
    for (const char* byte = text; *byte != '\0'; ++byte)
        if (!put(window, static_cast<unsigned char>(*byte))) return;
}

void writeByte(WindowName name, int row, int column, unsigned char byte) {
    Window& window = windowOf(name);
    if (moveTo(window, row, column)) put(window, byte);
}

void scrollUp(WindowName name) {
    Window& window = windowOf(name);
    if (window.open && window.scrolls) scrollWindow(window);
}

Cell cellAt(WindowName name, int row, int column) {
    const Window& window = windowOf(name);
    if (!window.open || row < 0 || row >= window.rows || column < 0 || column >= window.columns)
        return {Blank, 0};
    const Cell& cell = window.cells[row][column];
    return {cell.character, shownPair(window, cell)};
}

void enableKeyReads(WindowName name, int milliseconds) {
    windowOf(name).keyWait = milliseconds;
}

// Like a terminal's key read, it first shows what was written to the window.
int readKey(WindowName name) {
    Window& window = windowOf(name);
    if (window.open && changed(window)) refreshWindow(name);
    int key = mwk_take_key();
    if (key == KeyNone) key = mwk_wait_key(window.keyWait);
    if (interruptRequested) {
        stopTerminal();
        std::exit(0);
    }
    return key;
}

void requestInterrupt() {
    interruptRequested = true;
}

bool interruptPending() {
    return interruptRequested;
}
