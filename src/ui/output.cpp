#include "ui/output.h"

#include <cstring>

#include "world/config.h"

namespace {

constexpr int LastColumn = AreaColumns - 1;

// In the order of LineKind.
constexpr LineLayout Layouts[LineKindCount] = {
    // pair        column  row break          after            normal after
    {NormalPair, 2, RowBreak::Flowing, RowAfter::Spare, false},    // SceneText
    {KeepPair, 0, RowBreak::Placed, RowAfter::Scroll, false},      // Exits
    {KeepPair, 2, RowBreak::Flowing, RowAfter::Scroll, false},     // ObjectText
    {HighlightPair, 0, RowBreak::Placed, RowAfter::Scroll, true},  // Echo
    {HighlightPair, 0, RowBreak::Placed, RowAfter::Scroll, true},  // Cannot
    {KeepPair, 2, RowBreak::Flowing, RowAfter::Scroll, false},     // ActionText
    {SystemPair, 0, RowBreak::Placed, RowAfter::Scroll, false},    // Score
    {SystemPair, 0, RowBreak::Placed, RowAfter::Scroll, false},    // Message
    {SystemPair, 0, RowBreak::Placed, RowAfter::Spare, false},     // Reply
    {NormalPair, 0, RowBreak::Cut, RowAfter::Spare, true},         // Inventory
    {SystemPair, 0, RowBreak::Flowing, RowAfter::Spare, false},    // Help
    {SystemPair, 0, RowBreak::Placed, RowAfter::Scroll, false},    // HelpScore
    {SystemPair, 0, RowBreak::Placed, RowAfter::Scroll, false},    // Move
};

int lengthOf(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// Bytes from `from` to the next space of text[0, length), or -1 when none
// follows. Marks count like any other byte.
int distanceToNextSpace(const char* text, int from, int length) {
    for (int j = from + 1; j < length; ++j)
        if (text[j] == ' ') return j - from;
    return -1;
}

// True when the word after the space at `i`, written from running column
// `column`, would reach past the row's last column.
bool wordOverflows(const char* text, int i, int length, int column) {
    int distance = distanceToNextSpace(text, i, length);
    return column % AreaColumns + distance > LastColumn;
}

// The running column of the last cell of the row `column` lies on.
int lastColumnOfRow(int column) {
    return column / AreaColumns * AreaColumns + LastColumn;
}

// Scrolls the window once; the last echo moves up with it.
void scrollOnce(TextArea& area) {
    area.surface.scrollUp(area.surface.window);
    --area.row;
    if (area.echoRow >= 0) --area.echoRow;
}

// Makes room for a write on the area's row: nothing is ever written on the
// spare row or below it.
void makeRoom(TextArea& area) {
    while (area.row > area.lastRow) scrollOnce(area);
}

void writeCell(TextArea& area, int column, unsigned char byte) {
    makeRoom(area);
    area.surface.writeByte(area.surface.window, area.row, column, byte);
}

void usePair(const TextArea& area, int pair) {
    area.surface.setPair(area.surface.window, pair);
}

// Where one line's text is while it is laid out.
struct Cursor {
    int column;            // 0 to 79 on the current row
    bool rowPending;       // a placed row is full: the next byte starts a new row
    bool highlight;        // switched by the marks
    int pairOfHighlights;  // the pair in force for the game's own highlights, 0 unset
};

void nextRow(TextArea& area, Cursor& cursor) {
    ++area.row;
    cursor.column = 0;
    cursor.rowPending = false;
}

bool inHighlight(const GameLine& line, int index) {
    for (int k = 0; k < line.highlightCount; ++k)
        if (index >= line.highlights[k].start && index < line.highlights[k].end) return true;
    return false;
}

// Sets the pair for byte `index` of a line whose highlights the game set.
void followHighlights(TextArea& area, const GameLine& line, int base, int index, Cursor& cursor) {
    if (line.highlightCount == 0) return;
    int pair = inHighlight(line, index) ? HighlightPair : base;
    if (pair == cursor.pairOfHighlights) return;
    usePair(area, pair);
    cursor.pairOfHighlights = pair;
}

// Writes one byte that is no mark and no breaking space at the cursor.
void putByte(TextArea& area, const LineLayout& layout, Cursor& cursor, unsigned char byte) {
    if (cursor.rowPending) nextRow(area, cursor);
    writeCell(area, cursor.column, byte);
    if (++cursor.column < AreaColumns) return;
    if (layout.rowBreak == RowBreak::Placed)
        cursor.rowPending = true;
    else
        nextRow(area, cursor);
}

// Ends the row at the space before a word that would not fit.
void breakAtSpace(TextArea& area, const LineLayout& layout, Cursor& cursor) {
    if (cursor.rowPending) nextRow(area, cursor);
    if (layout.rowBreak == RowBreak::Placed) writeCell(area, LastColumn, ' ');
    nextRow(area, cursor);
}

void layOutText(TextArea& area, const GameLine& line, const LineLayout& layout) {
    const char* text = line.text;
    int length = lengthOf(text);
    bool marks = hasStarMarks(line.kind);
    bool breaksAtSpaces = settings.wordWrap && layout.rowBreak != RowBreak::Cut;
    Cursor cursor{layout.column, false, false, 0};
    for (int i = 0; i < length; ++i) {
        char byte = text[i];
        if (marks && byte == '*') {
            cursor.highlight = !cursor.highlight;
            usePair(area, cursor.highlight ? HighlightPair : NormalPair);
            continue;
        }
        if (byte == ' ' && breaksAtSpaces && wordOverflows(text, i, length, cursor.column)) {
            breakAtSpace(area, layout, cursor);
            continue;
        }
        followHighlights(area, line, layout.pair == KeepPair ? NormalPair : layout.pair, i, cursor);
        putByte(area, layout, cursor, static_cast<unsigned char>(byte));
    }
}

}  // namespace

const LineLayout& layoutOf(LineKind kind) {
    return Layouts[static_cast<int>(kind)];
}

TextSurface windowSurface(WindowName window) {
    return {window, writeByte, writeText, setPair, scrollUp};
}

void layOutLine(TextArea& area, const GameLine& line) {
    const LineLayout& layout = layoutOf(line.kind);
    if (layout.pair != KeepPair) usePair(area, layout.pair);
    if (line.kind == LineKind::Echo) {
        makeRoom(area);
        area.echoRow = area.row;
    }
    layOutText(area, line, layout);
    ++area.row;
    if (layout.rowAfter == RowAfter::Scroll) makeRoom(area);
    if (layout.normalAfter) usePair(area, NormalPair);
}

void takeBackEcho(TextArea& area) {
    if (area.echoRow >= 0) area.row = area.echoRow;
    area.echoRow = -1;
}

void catchUp(TextArea& area) {
    makeRoom(area);
}

void printAt(const TextSurface& surface, const char* text, int row, int column) {
    if (!settings.wordWrap) {
        surface.writeText(surface.window, row + column / AreaColumns, column % AreaColumns, text);
        return;
    }
    int length = lengthOf(text);
    for (int i = 0; i < length; ++i, ++column) {
        if (text[i] == ' ' && wordOverflows(text, i, length, column))
            column = lastColumnOfRow(column);
        surface.writeByte(surface.window, row + column / AreaColumns, column % AreaColumns,
                          static_cast<unsigned char>(text[i]));
    }
}
