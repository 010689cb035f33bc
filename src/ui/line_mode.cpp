#include "ui/line_mode.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ui/charset.h"
#include "ui/input_wait.h"
#include "ui/line_writer.h"
#include "ui/russian_layout.h"
#include "ui/stop_request.h"
#include "ui/terminal.h"
#include "world/cp866.h"
#include "world/world.h"
#ifndef __EMSCRIPTEN__
#include "ui/line_editor.h"
#endif

namespace {

constexpr int LineSize = 1024;  // a typed line; the rest of a longer one is dropped
constexpr const char* CommandPrompt = "> ";

// The line mode's state.
struct LineMode {
    std::FILE* input;
    LineWriter writer;
    bool markingReads;  // a replay is splitting the output at each line read
    bool inputEnded;    // a replay's lines ran out: the game says nothing more
    bool editing;       // a player at a terminal edits the lines typed
};

LineMode lines;

// ---- Reading ----

// A player typing at a terminal without line editing is shown where the
// command goes; a script or a pipe gets no prompt in its output.
void showPrompt(const char* prompt) {
    if (prompt[0] == '\0' || !isatty(fileno(lines.input))) return;
    std::fputs(prompt, lines.writer.out);
    std::fflush(lines.writer.out);
}

// Reads one line as it comes into `line`, its line break removed; false at
// the end of the input or when the read failed.
bool readPlainLine(const char* prompt, char* line) {
    showPrompt(prompt);
    if (!waitForInput(lines.input)) return false;
    if (std::fgets(line, LineSize, lines.input) == nullptr) return false;
    std::size_t length = std::strlen(line);
    bool whole = length > 0 && line[length - 1] == '\n';
    if (whole) line[--length] = '\0';
    if (!whole)
        for (int c; (c = std::fgetc(lines.input)) != EOF && c != '\n';) {
        }
    return true;
}

// Reads one line into `line`, after the prompt where a player types; false
// at the end of the input, when the read failed, or once an interrupt or a
// stop has been requested (a read either cuts short fails too).
bool readLine(const char* prompt, char* line) {
    if (lines.inputEnded || interruptPending() || stopRequested()) return false;
    if (lines.markingReads) std::fprintf(lines.writer.out, "%c%d\n", ReadMarker, game.score);
#ifndef __EMSCRIPTEN__
    if (lines.editing) return readEditedLine(prompt, line, LineSize);
#endif
    return readPlainLine(prompt, line);
}

void keepForRecall([[maybe_unused]] const char* line) {
#ifndef __EMSCRIPTEN__
    if (lines.editing) rememberEditedLine(line);
#endif
}

// The next character of the line, decoded; 0 at its end. Bytes that are no
// character are skipped.
char32_t nextCharacter(const char*& line) {
    while (*line != '\0') {
        if (lines.writer.utf8) {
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
// and reads no more lines from then on, and nothing more is written out.
void endOfInput() {
    stopLineOutput();
    if (!lines.markingReads) std::exit(0);
    lines.inputEnded = true;
    lines.writer.silent = true;
}

// A read that found no line: once a stop has been requested, the player is
// gone; otherwise the input has ended.
void noLineRead() {
    if (!stopRequested()) endOfInput();
}

// ---- The output record ----

void showLine(const GameLine& line) {
    writeGameLine(lines.writer, line);
}

void dropEcho() {
    dropHeldEcho(lines.writer);
}

bool askInLines(const char* question) {
    writeShownText(lines.writer, question);
    flushLineOutput();
    char line[LineSize];
    for (;;) {
        if (!readLine("", line)) {
            noLineRead();
            return false;
        }
        if (line[0] == 'y') return true;
        if (line[0] == 'n') return false;
    }
}

bool readCommandInLines(InputWords& input) {
    flushLineOutput();
    char line[LineSize];
    if (!readLine(CommandPrompt, line)) {
        noLineRead();
        return false;
    }
    keepForRecall(line);
    splitCommandLine(line, input);
    return true;
}

void showHeadingInLines(const char* title, const char* subtitle) {
    writeHeading(lines.writer, title, subtitle);
}

void sayGoodbyeInLines(const char* farewell) {
    writeShownText(lines.writer, farewell);
    flushLineOutput();
    char line[LineSize];
    readLine("", line);
}

}  // namespace

void flushLineOutput() {
    flushLineWriter(lines.writer);
}

void stopLineOutput() {
    flushLineOutput();
#ifndef __EMSCRIPTEN__
    if (lines.editing) stopLineEditor();
#endif
    lines.editing = false;
}

void useLineOutput(std::FILE* in, std::FILE* out) {
    lines = LineMode{};
    lines.input = in;
    // The locale's character set where it shows Cyrillic (C.UTF-8 where the
    // environment's does not); UTF-8 by hand where no locale does, and then
    // no line editing either, which works in the locale's characters.
    bool utf8 = chooseCharset() == ByteCharset;
    startLineWriter(lines.writer, out, utf8);
    gameOutput = {showLine,           dropEcho,           askInLines,
                  readCommandInLines, showHeadingInLines, sayGoodbyeInLines};
}

void editTypedLines() {
#ifndef __EMSCRIPTEN__
    lines.editing = !lines.writer.utf8 && startLineEditor(lines.input, lines.writer.out);
#endif
}

void markLineReads() {
    lines.writer.utf8 = true;
    lines.markingReads = true;
}

bool lineInputEnded() {
    return lines.inputEnded;
}
