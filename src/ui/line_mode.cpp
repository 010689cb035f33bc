#include "ui/line_mode.h"

#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"
#include "ui/input_line.h"
#include "ui/output.h"
#include "ui/russian_layout.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/glyphs.h"
#include "world/world.h"

namespace {

// The page: printed rows waiting to be written out. It is written out
// whenever the game waits for the player, and a row scrolled off its top is
// written out at once, so it never fills.
constexpr int PageRows = 64;
constexpr int LineSize = 1024;  // a typed line; the rest of a longer one is dropped

unsigned char page[PageRows][RowWidth];
int rowsUsed;  // rows 0 to rowsUsed - 1 hold something
TextArea area;
std::FILE* input;
std::FILE* output;
bool encodeAsUtf8;  // lines are UTF-8 whatever the locale: none shows Cyrillic, or a replay
bool markingReads;  // a replay is splitting the output at each line read
char heading[2][RowWidth * 2 + 1];

// ---- Writing out ----

void putUtf8(char32_t code) {
    char bytes[4];
    int length = encodeUtf8(code, bytes);
    std::fwrite(bytes, 1, static_cast<std::size_t>(length), output);
}

// Writes one CP866 byte in the output's character set, a control byte as its
// glyph; a character the locale cannot show becomes "?".
void putByte(unsigned char byte) {
    char32_t code = cp866Glyphs[byte];
    if (encodeAsUtf8) {
        putUtf8(code);
        return;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
    if (length == static_cast<std::size_t>(-1))
        std::fputc('?', output);
    else
        std::fwrite(bytes, 1, length, output);
}

// Writes the CP866 bytes, trailing blanks left out, and a line break.
void putLine(const unsigned char* bytes, int length) {
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0')) --length;
    for (int i = 0; i < length; ++i) putByte(bytes[i] == '\0' ? ' ' : bytes[i]);
    std::fputc('\n', output);
}

void clearRow(int row) {
    std::memset(page[row], ' ', RowWidth);
}

// Writes out the page's first row and moves the others up.
void writeOutTopRow() {
    putLine(page[0], RowWidth);
    std::memmove(page[0], page[1], sizeof page[0] * (PageRows - 1));
    clearRow(PageRows - 1);
    if (rowsUsed > 0) --rowsUsed;
}

// The title and subtitle, then a blank line, as the screen leaves row 2 blank.
void writeOutHeading() {
    if (heading[0][0] == '\0' && heading[1][0] == '\0') return;
    for (char* line : heading) {
        putLine(reinterpret_cast<const unsigned char*>(line), static_cast<int>(std::strlen(line)));
        line[0] = '\0';
    }
    std::fputc('\n', output);
}

// A player typing at a terminal is shown where the command goes; a script or
// a pipe gets no prompt in its output.
void promptForCommand() {
    if (!isatty(fileno(input))) return;
    std::fputs("> ", output);
    std::fflush(output);
}

// ---- The page as a surface ----

void noteRow(int row) {
    if (row + 1 > rowsUsed) rowsUsed = row + 1;
}

void pageByte(WindowName, int row, int column, unsigned char byte) {
    if (row < 0 || row >= PageRows || column < 0 || column >= RowWidth) return;
    page[row][column] = byte;
    noteRow(row);
}

// A text reaching past the row's end goes on below, as on the screen.
void pageText(WindowName window, int row, int column, const char* text) {
    for (int i = 0; text[i] != '\0'; ++i, ++column)
        pageByte(window, row + column / RowWidth, column % RowWidth,
                 static_cast<unsigned char>(text[i]));
}

void pagePair(WindowName, int) {}

void pageScroll(WindowName) {
    writeOutTopRow();
}

// ---- Reading ----

// Reads one line into `line`, its line break removed; false at the end of
// the input.
bool readLine(char* line) {
    if (markingReads) std::fprintf(output, "%c%d\n", ReadMarker, game.score);
    if (std::fgets(line, LineSize, input) == nullptr) return false;
    std::size_t length = std::strlen(line);
    bool whole = length > 0 && line[length - 1] == '\n';
    if (whole) line[--length] = '\0';
    if (!whole)
        for (int c; (c = std::fgetc(input)) != EOF && c != '\n';) {
        }
    return true;
}

// The next character of the line, decoded from UTF-8 or from the locale's
// character set; 0 at its end. Bytes that are no character are skipped.
char32_t nextCharacter(const char*& line, bool utf8) {
    while (*line != '\0') {
        if (utf8) {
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

// The CP866 lower-case letter of a Cyrillic letter (ё as е), the letter on
// the same key for a Latin key, a digit as it is; 0 for anything else.
unsigned char commandByte(char32_t code) {
    int byte = code < 0x80 ? mapKey(static_cast<int>(code)) : mapRussianLetter(code);
    return static_cast<unsigned char>(byte);
}

bool isBlank(char32_t code) {
    return code == U' ' || code == U'\t' || code == U'\r';
}

}  // namespace

void splitCommandLine(const char* line, bool utf8, InputWords& input) {
    clearInputWords(input);
    int word = 0;
    int position = 0;
    bool inWord = false;
    for (char32_t code; (code = nextCharacter(line, utf8)) != 0;) {
        if (isBlank(code)) {
            if (inWord && ++word == MaxWords) break;
            inWord = false;
            position = 0;
            continue;
        }
        unsigned char byte = commandByte(code);
        if (byte == 0) continue;
        inWord = true;
        if (position < WordSize - 1) input.words[word][position++] = static_cast<char>(byte);
    }
    if (word == MaxWords) {
        input.closedWords = MaxWords;
        return;
    }
    input.closedWords = inWord || word == 0 ? word : word - 1;
}

namespace {

// The end of the input ends the game as leaving it does.
[[noreturn]] void endOfInput() {
    flushLineOutput();
    std::exit(0);
}

// ---- The output record ----

bool askYesNo(const char* question) {
    printLine(area, question);
    flushLineOutput();
    char line[LineSize];
    for (;;) {
        if (!readLine(line)) endOfInput();
        if (line[0] == 'y') return true;
        if (line[0] == 'n') return false;
    }
}

void readCommand(InputWords& input) {
    flushLineOutput();
    promptForCommand();
    char line[LineSize];
    if (!readLine(line)) endOfInput();
    splitCommandLine(line, encodeAsUtf8, input);
}

void showHeading(const char* title, const char* subtitle) {
    std::snprintf(heading[0], sizeof heading[0], "%s", title);
    std::snprintf(heading[1], sizeof heading[1], "%s", subtitle);
}

void sayGoodbye(const char* farewell) {
    printLine(area, farewell);
    flushLineOutput();
    char line[LineSize];
    readLine(line);
}

}  // namespace

void flushLineOutput() {
    writeOutHeading();
    int rows = area.row > rowsUsed ? area.row : rowsUsed;
    for (int r = 0; r < rows && r < PageRows; ++r) putLine(page[r], RowWidth);
    for (int r = 0; r < PageRows; ++r) clearRow(r);
    rowsUsed = 0;
    area.row = 0;
    std::fflush(output);
}

void useLineOutput(std::FILE* in, std::FILE* out) {
    input = in;
    output = out;
    // The locale's character set where it shows Cyrillic (C.UTF-8 where the
    // environment's does not); UTF-8 by hand where no locale does.
    encodeAsUtf8 = chooseCharset() == ByteCharset;
    settings.wordWrap = true;  // lines break at spaces, never inside a word
    for (int r = 0; r < PageRows; ++r) clearRow(r);
    rowsUsed = 0;
    area = {{OutputWindow, pageByte, pageText, pagePair, pageScroll}, 0, PageRows - 2};
    layOutOn(area, gameOutput);
    gameOutput.askYesNo = askYesNo;
    gameOutput.readCommand = readCommand;
    gameOutput.showHeading = showHeading;
    gameOutput.sayGoodbye = sayGoodbye;
}

void markLineReads() {
    encodeAsUtf8 = true;
    markingReads = true;
}
