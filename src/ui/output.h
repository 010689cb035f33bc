// Laying text out on 80-column rows: word wrap, highlighting with "*",
// description variants ended by "@", and the row counter that scrolls. The
// curses screen and the plain line mode both lay their text out here, each on
// its own surface.
#pragma once

#include "interp/game_output.h"
#include "ui/terminal.h"

constexpr int RowWidth = 80;

// Where laid-out text lands: a window of the terminal door, or the line
// mode's page. The operations take the window so that the door's own
// functions serve as they are.
struct TextSurface {
    WindowName window;
    void (*writeByte)(WindowName window, int row, int column, unsigned char byte);
    void (*writeText)(WindowName window, int row, int column, const char* text);
    void (*setPair)(WindowName window, int pair);
    void (*scrollUp)(WindowName window);
};

// A surface and the row on which the next output starts; the row may not
// stay below lastRow.
struct TextArea {
    TextSurface surface;
    int row;
    int lastRow;
};

// The door's window as a surface.
TextSurface windowSurface(WindowName window);

// Moves the area's row to the next row, scrolling the surface while it lies
// below the last row.
void advanceRow(TextArea& area);

// Writes `text` at `column` of the area's row, breaking lines by the
// word-wrap setting and advancing (and scrolling) the row as it goes.
void writeWrapped(TextArea& area, const char* text, TextMarkup markup, int column);

// Writes `text` as it is at (row, column); a column of 80 or more continues on
// the rows below. Never scrolls, changes no row counter and no attribute.
void printAt(const TextSurface& surface, const char* text, int row, int column);

// Writes `text` at column 0 of the area's row and moves to the next row.
void printLine(TextArea& area, const char* text);

// Fills the output record's layout operations (usePair, printWrapped,
// printAt, newRow, spareRows, stepBack, endCommand) so that they lay the
// game's text out on `area`, which must outlive their use; the front end
// fills in the rest, the reading and the waiting.
void layOutOn(TextArea& area, GameOutput& record);
