#include "ui/line_mode.h"

#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"
#include "ui/input_line.h"
#include "ui/russian_layout.h"
#include "ui/terminal.h"
#include "world/cp866.h"
#include "world/glyphs.h"
#include "world/world.h"

namespace {

constexpr int LineSize = 1024;          // a typed line; the rest of a longer one is dropped
constexpr int LineWidth = ScreenWidth;  // a printed line breaks at a space before this column
constexpr int TextColumn = 2;           // descriptions and action texts start indented

// The line mode's state.
struct LineMode {
    std::FILE* input;
    std::FILE* output;
    bool encodeAsUtf8;  // lines are UTF-8 whatever the locale: none shows Cyrillic, or a replay
    bool markingReads;  // a replay is splitting the output at each line read
    bool inputEnded;    // a replay's lines ran out: the game says nothing more
    // An echo is held back until the next line shows it was not taken back.
    char heldEcho[MaxLineSize];
    bool echoHeld;
};

LineMode lines;

// ---- Writing out ----

// Every byte written out passes here.
void writeOut(const char* bytes, std::size_t length) {
    if (!lines.inputEnded) std::fwrite(bytes, 1, length, lines.output);
}

void writeOut(char byte) {
    writeOut(&byte, 1);
}

void putUtf8(char32_t code) {
    char bytes[4];
    int length = encodeUtf8(code, bytes);
    writeOut(bytes, static_cast<std::size_t>(length));
}

// Writes one CP866 byte in the output's character set, a control byte as its
// glyph; a character the locale cannot show becomes "?".
void putByte(unsigned char byte) {
    char32_t code = cp866Glyphs[byte];
    if (lines.encodeAsUtf8) {
        putUtf8(code);
        return;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
    if (length == static_cast<std::size_t>(-1))
        writeOut('?');
    else
        writeOut(bytes, length);
}

// Writes `length` CP866 bytes, trailing blanks left out, and a line break.
void putRow(const char* bytes, int length) {
    while (length > 0 && bytes[length - 1] == ' ') --length;
    for (int i = 0; i < length; ++i) putByte(static_cast<unsigned char>(bytes[i]));
    writeOut('\n');
}

// Descriptions and action texts start indented.
int firstColumnOf(LineKind kind) {
    return hasStarMarks(kind) ? TextColumn : 0;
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
void wrapRows(const char* text, int column, bool marks, RowSink sink) {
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
void writeWrapped(const char* text, int column, bool marks) {
    wrapRows(text, column, marks, putRow);
}

void writeHeldEcho() {
    if (!lines.echoHeld) return;
    lines.echoHeld = false;
    writeWrapped(lines.heldEcho, 0, false);
}

// A text stored with marks, without them.
void writeUnmarked(const char* text) {
    static PlainLine plain;
    plainTextOf(text, true, plain);
    putRow(plain.text, plain.length);
}

// A player typing at a terminal is shown where the command goes; a script or
// a pipe gets no prompt in its output.
void promptForCommand() {
    if (!isatty(fileno(lines.input))) return;
    writeOut("> ", 2);
    std::fflush(lines.output);
}

// ---- Reading ----

// Reads one line into `line`, its line break removed; false at the end of
// the input, or once an interrupt came (a read it cut short fails too).
bool readLine(char* line) {
    if (lines.inputEnded || interruptPending()) return false;
    if (lines.markingReads) {
        char marker[16];
        int length = std::snprintf(marker, sizeof marker, "%c%d\n", ReadMarker, game.score);
        writeOut(marker, static_cast<std::size_t>(length));
    }
    if (std::fgets(line, LineSize, lines.input) == nullptr) return false;
    std::size_t length = std::strlen(line);
    bool whole = length > 0 && line[length - 1] == '\n';
    if (whole) line[--length] = '\0';
    if (!whole)
        for (int c; (c = std::fgetc(lines.input)) != EOF && c != '\n';) {
        }
    return true;
}

// The next character of the line, decoded; 0 at its end. Bytes that are no
// character are skipped.
char32_t nextCharacter(const char*& line) {
    while (*line != '\0') {
        if (lines.encodeAsUtf8) {
            auto lead = static_cast<unsigned char>(*line);
            int length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                                                 : 4;
            char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
            int k = 1;
            for (; k < length && (line[k] & 0xC0) == 0x80; ++k)
                code = (code << 6) | (line[k] & 0x3F);
            line += k;
            if (k == length) return code;
            continue;
        }
        wchar_t wide;
        std::mbstate_t state{};
        std::size_t length = std::mbrtowc(&wide, line, MB_CUR_MAX, &state);
        if (length == 0 || length > MB_CUR_MAX) {
            ++line;
            continue;
        }
        line += length;
        return static_cast<char32_t>(wide);
    }
    return 0;
}

// Splits one typed line into command words, by the typing rules.
void splitCommandLine(const char* line, InputWords& input) {
    static char32_t characters[LineSize];
    int count = 0;
    for (char32_t code; count < LineSize - 1 && (code = nextCharacter(line)) != 0;)
        characters[count++] = code;
    characters[count] = 0;
    splitTypedLine(characters, input);
}

// The end of the input ends the game as leaving it does. A replay plays the
// game in process: there the game is told its input has ended, answers "no"
// and reads empty lines from then on, and nothing more is written out.
void endOfInput() {
    flushLineOutput();
    if (!lines.markingReads) std::exit(0);
    lines.inputEnded = true;
}

// ---- The output record ----

void showLine(const GameLine& line) {
    writeHeldEcho();
    if (line.kind == LineKind::Echo) {
        std::snprintf(lines.heldEcho, sizeof lines.heldEcho, "%s", line.text);
        lines.echoHeld = true;
        return;
    }
    writeWrapped(line.text, firstColumnOf(line.kind), hasStarMarks(line.kind));
}

void dropEcho() {
    lines.echoHeld = false;
}

bool askInLines(const char* question) {
    writeHeldEcho();
    writeWrapped(question, 0, false);
    flushLineOutput();
    char line[LineSize];
    for (;;) {
        if (!readLine(line)) {
            endOfInput();
            return false;
        }
        if (line[0] == 'y') return true;
        if (line[0] == 'n') return false;
    }
}

void readCommandInLines(InputWords& input) {
    flushLineOutput();
    promptForCommand();
    char line[LineSize];
    if (!readLine(line)) {
        endOfInput();
        line[0] = '\0';
    }
    splitCommandLine(line, input);
}

// The title and subtitle without their marks, then a blank line.
void showHeadingInLines(const char* title, const char* subtitle) {
    if (title[0] == '\0' && subtitle[0] == '\0') return;
    writeUnmarked(title);
    writeUnmarked(subtitle);
    writeOut('\n');
}

void sayGoodbyeInLines(const char* farewell) {
    writeHeldEcho();
    writeWrapped(farewell, 0, false);
    flushLineOutput();
    char line[LineSize];
    readLine(line);
}

}  // namespace

void flushLineOutput() {
    writeHeldEcho();
    std::fflush(lines.output);
}

void useLineOutput(std::FILE* in, std::FILE* out) {
    lines = LineMode{};
    lines.input = in;
    lines.output = out;
    // The locale's character set where it shows Cyrillic (C.UTF-8 where the
    // environment's does not); UTF-8 by hand where no locale does.
    lines.encodeAsUtf8 = chooseCharset() == ByteCharset;
    gameOutput = {showLine,           dropEcho,           askInLines,
                  readCommandInLines, showHeadingInLines, sayGoodbyeInLines};
}

void layOutLine(const GameLine& line, RowSink sink) {
    wrapRows(line.text, firstColumnOf(line.kind), hasStarMarks(line.kind), sink);
}

void markLineReads() {
    lines.encodeAsUtf8 = true;
    lines.markingReads = true;
}

bool lineInputEnded() {
    return lines.inputEnded;
}
