#include "ui/output.h"

#include <cstring>

#include "world/config.h"

namespace {

constexpr int LastColumn = RowWidth - 1;

int lengthOf(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// Bytes from `from` to the next space of text[0, length), or -1 when none
// follows. Markup bytes count like any other.
int distanceToNextSpace(const char* text, int from, int length) {
    for (int j = from + 1; j < length; ++j)
        if (text[j] == ' ') return j - from;
    return -1;
}

// True when the word after the space at `i`, written from running column
// `column`, would reach past the row's last column.
bool wordOverflows(const char* text, int i, int length, int column) {
    int distance = distanceToNextSpace(text, i, length);
    return column % RowWidth + distance > LastColumn;
}

// The running column of the last cell of the row `column` lies on.
int lastColumnOfRow(int column) {
    return column / RowWidth * RowWidth + LastColumn;
}

// The area the output record lays the game's text out on.
TextArea* laidOut = nullptr;

void usePair(ColourPair pair) {
    laidOut->surface.setPair(laidOut->surface.window, pair);
}

void printWrapped(const char* text, TextMarkup markup, int column) {
    writeWrapped(*laidOut, text, markup, column);
}

void printOnRow(const char* text, int column) {
    printAt(laidOut->surface, text, laidOut->row, column);
}

void newRow() {
    advanceRow(*laidOut);
}

void spareRows(int rows) {
    laidOut->row += rows;
}

void stepBack() {
    --laidOut->row;
}

// Brings the row counter back onto the last row, scrolling the surface by as
// many lines as the output overshot.
void endCommand() {
    const TextSurface& surface = laidOut->surface;
    for (; laidOut->row > laidOut->lastRow; --laidOut->row) surface.scrollUp(surface.window);
}

// Switches the highlight and the surface's pair with it.
void toggleHighlight(bool& highlight, const TextSurface& surface) {
    highlight = !highlight;
    surface.setPair(surface.window, highlight ? HighlightPair : NormalPair);
}

}  // namespace

TextSurface windowSurface(WindowName window) {
    return {window, writeByte, writeText, setPair, scrollUp};
}

void advanceRow(TextArea& area) {
    ++area.row;
    while (area.row > area.lastRow) {
        area.surface.scrollUp(area.surface.window);
        --area.row;
    }
}

void writeWrapped(TextArea& area, const char* text, TextMarkup markup, int column) {
    const TextSurface& surface = area.surface;
    int length = lengthOf(text);
    bool highlight = false;
    for (int i = 0; i < length; ++i) {
        char byte = text[i];
        if (markup == TextMarkup::Variants && byte == '@') return;
        if (markup != TextMarkup::None && byte == '*') {
            toggleHighlight(highlight, surface);
            continue;
        }
        bool broke = byte == ' ' && settings.wordWrap && wordOverflows(text, i, length, column);
        if (broke) {
            advanceRow(area);
            column = lastColumnOfRow(column);
        }
        surface.writeByte(surface.window, area.row, column % RowWidth,
                          static_cast<unsigned char>(byte));
        ++column;
        if (column % RowWidth == 0 && !broke) advanceRow(area);
    }
}

void printAt(const TextSurface& surface, const char* text, int row, int column) {
    if (!settings.wordWrap) {
        surface.writeText(surface.window, row + column / RowWidth, column % RowWidth, text);
        return;
    }
    int length = lengthOf(text);
    for (int i = 0; i < length; ++i, ++column) {
        if (text[i] == ' ' && wordOverflows(text, i, length, column))
            column = lastColumnOfRow(column);
        surface.writeByte(surface.window, row + column / RowWidth, column % RowWidth,
                          static_cast<unsigned char>(text[i]));
    }
}

void printLine(TextArea& area, const char* text) {
    printAt(area.surface, text, area.row, 0);
    advanceRow(area);
}

void layOutOn(TextArea& area, GameOutput& record) {
    laidOut = &area;
    record.usePair = usePair;
    record.printWrapped = printWrapped;
    record.printAt = printOnRow;
    record.newRow = newRow;
    record.spareRows = spareRows;
    record.stepBack = stepBack;
    record.endCommand = endCommand;
}
