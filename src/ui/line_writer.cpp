#include "ui/line_writer.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "world/glyphs.h"
#include "world/world.h"

namespace {

constexpr int LineWidth = ScreenWidth;  // a line breaks at a space before this column
constexpr int TextColumn = 2;           // descriptions and action texts start indented
constexpr int TypedLineSize = MaxWords * WordSize;

// Every byte written out passes here.
void writeOut(LineWriter& writer, const char* bytes, std::size_t length) {
    if (!writer.silent) std::fwrite(bytes, 1, length, writer.out);
}

void writeOut(LineWriter& writer, char byte) {
    writeOut(writer, &byte, 1);
}

void putUtf8(LineWriter& writer, char32_t code) {
    char bytes[4];
    int length = encodeUtf8(code, bytes);
    writeOut(writer, bytes, static_cast<std::size_t>(length));
}

// Writes one CP866 byte in the writer's character set, a control byte as its
// glyph; a character the locale cannot show becomes "?".
void putByte(LineWriter& writer, unsigned char byte) {
    char32_t code = cp866Glyphs[byte];
    if (writer.utf8) {
        putUtf8(writer, code);
        return;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
    if (length == static_cast<std::size_t>(-1))
        writeOut(writer, '?');
    else
        writeOut(writer, bytes, length);
}

// Writes `length` CP866 bytes, trailing blanks left out, and a line break.
void putRow(LineWriter& writer, const char* bytes, int length) {
    while (length > 0 && bytes[length - 1] == ' ') --length;
    for (int i = 0; i < length; ++i) putByte(writer, static_cast<unsigned char>(bytes[i]));
    writeOut(writer, '\n');
}

// Bytes from `from` to the next space of the text, or -1 when none follows.
// Marks count like any other byte, as on the screen.
int distanceToNextSpace(const char* text, int from) {
    const char* space = std::strchr(text + from + 1, ' ');
    return space == nullptr ? -1 : static_cast<int>(space - text) - from;
}

// Lays the text out as rows of at most LineWidth columns from `column`, each
// handed to `sink`: a word that would reach past the last column starts the
// next row, a word longer than a row is cut at its end. Marks are left out
// when `marks`.
template <typename Sink>
void wrapRows(const char* text, int column, bool marks, Sink sink) {
    char row[LineWidth];
    std::memset(row, ' ', sizeof row);
    int used = column;
    bool wrote = false;
    for (int i = 0; text[i] != '\0'; ++i) {
        char byte = text[i];
        if (marks && byte == '*') continue;
        bool full = used == LineWidth;
        bool breaks = byte == ' ' && !full && used + distanceToNextSpace(text, i) > LineWidth - 1;
        if (full || breaks) {
            sink(row, used);
            std::memset(row, ' ', sizeof row);
            wrote = true;
            used = 0;
        }
        if (!breaks) row[used++] = byte;
    }
    if (used > 0 || !wrote) sink(row, used);
}

// Writes the text out as those rows.
void writeWrapped(LineWriter& writer, const char* text, int column, bool marks) {
    wrapRows(text, column, marks,
             [&writer](const char* row, int length) { putRow(writer, row, length); });
}

// A text stored with marks, without them.
void writeUnmarked(LineWriter& writer, const char* text) {
    static PlainLine plain;
    plainTextOf(text, true, plain);
    putRow(writer, plain.text, plain.length);
}

int firstColumnOf(LineKind kind) {
    return hasStarMarks(kind) ? TextColumn : 0;
}

}  // namespace

void startLineWriter(LineWriter& writer, std::FILE* out, bool utf8) {
    writer.out = out;
    writer.utf8 = utf8;
    writer.silent = false;
    writer.heldEcho[0] = '\0';
    writer.echoHeld = false;
}

void writeGameLine(LineWriter& writer, const GameLine& line) {
    writeHeldEcho(writer);
    if (line.kind == LineKind::Echo) {
        std::snprintf(writer.heldEcho, sizeof writer.heldEcho, "%s", line.text);
        writer.echoHeld = true;
        return;
    }
    writeWrapped(writer, line.text, firstColumnOf(line.kind), hasStarMarks(line.kind));
}

void dropHeldEcho(LineWriter& writer) {
    writer.echoHeld = false;
}

void writeHeldEcho(LineWriter& writer) {
    if (!writer.echoHeld) return;
    writer.echoHeld = false;
    writeWrapped(writer, writer.heldEcho, 0, false);
}

void writeShownText(LineWriter& writer, const char* text) {
    writeHeldEcho(writer);
    writeWrapped(writer, text, 0, false);
}

void writeHeading(LineWriter& writer, const char* title, const char* subtitle) {
    if (title[0] == '\0' && subtitle[0] == '\0') return;
    writeUnmarked(writer, title);
    writeUnmarked(writer, subtitle);
    writeOut(writer, '\n');
}

void writeTypedLine(LineWriter& writer, const char* typed) {
    writeHeldEcho(writer);
    writeOut(writer, "> ", 2);
    putRow(writer, typed, static_cast<int>(std::strlen(typed)));
}

// The words that hold something, one space between each two.
void joinCommandWords(const InputWords& input, char* typed, int size) {
    typed[0] = '\0';
    int last = input.closedWords < MaxWords ? input.closedWords : MaxWords - 1;
    for (int w = 0; w <= last; ++w) {
        if (input.words[w][0] == '\0') continue;
        if (typed[0] != '\0') std::strncat(typed, " ", size - std::strlen(typed) - 1);
        std::strncat(typed, input.words[w], size - std::strlen(typed) - 1);
    }
}

void writeCommand(LineWriter& writer, const InputWords& input) {
    char typed[TypedLineSize];
    joinCommandWords(input, typed, TypedLineSize);
    writeTypedLine(writer, typed);
}

void flushLineWriter(LineWriter& writer) {
    writeHeldEcho(writer);
    std::fflush(writer.out);
}

void layOutLine(const GameLine& line, RowSink sink) {
    wrapRows(line.text, firstColumnOf(line.kind), hasStarMarks(line.kind), sink);
}
