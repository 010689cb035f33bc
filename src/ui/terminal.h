// The one door to the terminal.
//
// Every call that makes or places a window, writes a game byte, sets a colour
// pair, scrolls, refreshes or reads a key goes through here; nothing else in
// the program knows which screen library draws the game. This is also the
// only place where CP866 bytes become what the terminal shows.
#pragma once

#include <cstdint>

#include "world/world.h"

// The game area: the least a terminal must have.
constexpr int AreaRows = 25;
constexpr int AreaColumns = ScreenWidth;

// The windows of the game area. Outside casual mode the output window is the
// outer window itself (see shareWindow).
enum WindowName : int {
    OuterWindow,
    OutputWindow,
    InputWindow,
    MenuWindow,
    WindowCount,
};

// The colours a pair can be built on without redefining any.
enum BasicColour : int {
    Black,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

// Starts the terminal: the locale's character set (or a Unicode one where the
// locale cannot show Cyrillic), colours with the terminal's defaults, cbreak,
// no echo, no cursor. False when no terminal can be started.
bool startTerminal();

// Gives the terminal back (full-screen mode ends). Safe to call twice.
void stopTerminal();

// The terminal's size in rows and columns.
int terminalRows();
int terminalColumns();

// How many colours the screen has, and whether the game may change their
// values. A terminal's palette is the player's own, perhaps set by a theme
// at run time: curses cannot put back values it changed, only reset every
// colour on leaving, so a terminal's answer is no, whatever it could do.
int terminalColours();
bool mayRedefineColours();

// Defines colour `colour` from red, green and blue (0 to 1000), and colour
// pair `pair` from two colours. Refusals by the terminal go unnoticed.
void defineColour(int colour, int red, int green, int blue);
void definePair(int pair, int foreground, int background);

// Creates the window with rows x columns cells at (top, left) of the
// terminal, or moves and resizes it there when it exists. False when curses
// refuses it (then the window does not exist).
bool openWindow(WindowName window, int rows, int columns, int top, int left);

// Puts the front end's windows in their places for the terminal's current
// size through openWindow; false when they do not fit.
using PlaceWindows = bool (*)();

// Has key reads follow changes of the terminal's size: every window goes back
// to where `place` puts it, with the contents it had; while they do not fit,
// the CP866 line `sizeNeeded` stands alone in the middle of a blank terminal.
void followResizes(PlaceWindows place, const char* sizeNeeded);

// Makes `alias` another name of `target`: every call on either reaches the
// same window.
void shareWindow(WindowName alias, WindowName target);

// Removes every window.
void closeWindows();

// Blanks the window in its background; `clearWindow` also has the next
// refresh repaint it from scratch.
void eraseWindow(WindowName window);
void clearWindow(WindowName window);

// Shows what was drawn into the window.
void refreshWindow(WindowName window);

// Replaces the window's whole drawing attribute with colour pair `pair`
// (0: the normal attribute).
void setPair(WindowName window, int pair);

// Gives the window's background colour pair `pair`.
void setBackgroundPair(WindowName window, int pair);

// Has the window scroll when text runs past its last row.
void enableScrolling(WindowName window);

// Writes a CP866 text with one string write at (row, column); a long text
// continues on the following rows as the window places it. A control byte
// shows as its glyph, one cell, and never reaches the terminal as it is.
void writeText(WindowName window, int row, int column, const char* text);

// Writes one CP866 byte into the cell (row, column).
void writeByte(WindowName window, int row, int column, unsigned char byte);

// Scrolls the window up by one line.
void scrollUp(WindowName window);

// One cell as it stands in the window: its character (a Unicode code point,
// space for a blank) and its colour pair.
struct Cell {
    char32_t character;
    int pair;
};
Cell cellAt(WindowName window, int row, int column);

// Key codes after normalisation: what today's terminals send for Backspace
// (127, a keypad code) arrives as 8, the keypad Enter as 10.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 10;
constexpr int KeyReturn = 13;
constexpr int KeyNone = -1;  // the read timed out
constexpr int KeyStop = -2;  // no key will come: a stop was requested (see stop_request.h)
constexpr int KeyEscape = 27;
constexpr int KeyKillLine = 21;  // Ctrl-U
constexpr int KeyDown = 258;
constexpr int KeyUp = 259;
constexpr int KeyLeft = 260;
constexpr int KeyRight = 261;
constexpr int KeyResize = 410;  // the terminal changed its size; never a key press
// A character key beyond ASCII (a letter of a Russian layout): this plus its
// Unicode code point.
constexpr int KeyUnicode = 0x1000000;

// How long a key read waits before it gives up: it paces the spinner and
// every wait.
constexpr int KeyWaitMilliseconds = 200;

// How long after an Escape a key read waits for the rest of a key's escape
// sequence before it takes the Escape as a key of its own.
constexpr int EscapeWaitMilliseconds = 50;

// Key reads on the window time out after `milliseconds` and deliver arrow
// keys as single codes.
void enableKeyReads(WindowName window, int milliseconds = KeyWaitMilliseconds);

// Reads one key from the window (its time-out applies); KeyNone when none
// came, KeyResize once the windows are back after a change of size, KeyStop
// once a stop has been requested. An interrupt requested meanwhile ends the
// program here, with status 0 and the terminal restored.
int readKey(WindowName window);

// Asks the next key read to end the program. Safe inside a signal handler.
void requestInterrupt();

// True once an interrupt has been asked for: a front end that reads no keys
// ends the program at its next read.
bool interruptPending();
