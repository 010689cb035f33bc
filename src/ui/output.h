// How the screen lays the game's lines out on the output window: one table,
// in the order of the line kinds, of each kind's colour pair, first column,
// wrapping and what follows it; the row counter with its spare row, the echo
// that the next line may replace, and the 80 columns.
#pragma once

#include "interp/game_output.h"
#include "ui/terminal.h"

// The colour pair a kind is written in; KeepPair: the pair left in force by
// what was written before (a scene's exits line keeps the pair its
// description's marks left).
constexpr int KeepPair = -1;

// How a text runs over more than one row, with the word-wrap setting on.
enum class RowBreak {
    Flowing,  // at a space before a word that would pass column 79, the row
              // ends and the space is left out; a full row moves on at once
    Placed,   // the same, but the space stays in column 79 of the row it ends
    Cut,      // never at a space: the text runs on from column 79 to column 0
};

// What the row counter does after a line.
enum class RowAfter {
    Scroll,  // moves to the next row, scrolling the window when it passes the last row
    Spare,   // moves to the next row without scrolling: the spare row below the
             // last one may hold it until the next line, or the command, is done
};

struct LineLayout {
    int pair;
    int column;
    RowBreak rowBreak;
    RowAfter rowAfter;
    bool normalAfter;  // the normal pair is in force after the line
};

// The layout of each kind of line.
const LineLayout& layoutOf(LineKind kind);

// Where laid-out text lands: a window of the terminal door. The operations
// take the window so that the door's own functions serve as they are.
struct TextSurface {
    WindowName window;
    void (*writeByte)(WindowName window, int row, int column, unsigned char byte);
    void (*writeText)(WindowName window, int row, int column, const char* text);
    void (*setPair)(WindowName window, int pair);
    void (*scrollUp)(WindowName window);
};

// The output window and its row counter: the row on which the next line
// starts, which passes lastRow only onto the spare row below it, or when a
// line ends on the last row, until the next line or the command's end makes
// room. echoRow is the row of the last echo, -1 when there is none to take
// back.
struct TextArea {
    TextSurface surface;
    int row;
    int lastRow;
    int echoRow;
};

// The door's window as a surface.
TextSurface windowSurface(WindowName window);

// Lays the line out from the area's row by its kind's layout, scrolling the
// window as rows are needed, and moves the row counter past it.
void layOutLine(TextArea& area, const GameLine& line);

// The next line takes the place of the last echo.
void takeBackEcho(TextArea& area);

// Scrolls the window until the row counter is back on the last row or above.
void catchUp(TextArea& area);

// Writes `text` as it is at (row, column); a column of 80 or more continues on
// the rows below. Never scrolls, changes no row counter and no attribute.
void printAt(const TextSurface& surface, const char* text, int row, int column);
