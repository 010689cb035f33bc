#include "ui/page_view.h"

#include "interp/game_output.h"
#include "ui/line_mode.h"
#include "ui/line_writer.h"
#include "world/glyphs.h"
#include "world/world.h"

// What the page provides (web/door.js). Texts are arrays of code points.
extern "C" {
// The game's title and subtitle, marks removed.
void mwk_page_heading(const char32_t* title, int titleLength, const char32_t* subtitle,
                      int subtitleLength);
// One line: its kind's name, whether it repeats the player's command (the
// echo), its text, the highlighted ranges as pairs of code point offsets
// (start, end exclusive), and its rows as the transcript keeps them, each
// ended by a line feed.
void mwk_page_line(const char* kind, bool repeatsCommand, const char32_t* text, int length,
                   const int* highlights, int highlightCount, const char32_t* rows, int rowsLength);
// The command line as the game read it (or the answer to a question).
void mwk_page_command(const char32_t* text, int length);
// What the game now waits for ("command", "answer", "last-key", or "reply"
// while it answers) and the score.
void mwk_page_waits(const char* what, int score);
}

namespace {

// Class names of the kinds, in LineKind's order.
constexpr const char* KindNames[] = {
    "scene",   "exits", "object",    "echo", "cannot",     "action", "score",
    "message", "reply", "inventory", "help", "help-score", "move",
};
static_assert(sizeof KindNames / sizeof KindNames[0] == LineKindCount);

// A line's text is at most MaxLineSize bytes; its rows add a line feed and
// an indent to each row of 78 or more.
constexpr int RowsLimit = MaxLineSize * 2;

struct PageView {
    // An echo is held back until the next line shows it was not taken back.
    PlainLine heldEcho;
    bool echoHeld;
    char32_t text[MaxLineSize];
    int highlights[MaxHighlights * 2];
    char32_t rows[RowsLimit];
    int rowsLength;
};

PageView page;

int toCodePoints(const char* bytes, int length, char32_t* out) {
    for (int i = 0; i < length; ++i) out[i] = cp866Glyphs[static_cast<unsigned char>(bytes[i])];
    return length;
}

// A transcript row, trailing blanks left out as the line mode leaves them.
void keepRow(const char* bytes, int length) {
    while (length > 0 && bytes[length - 1] == ' ') --length;
    if (page.rowsLength + length + 1 > RowsLimit) return;
    page.rowsLength += toCodePoints(bytes, length, page.rows + page.rowsLength);
    page.rows[page.rowsLength++] = U'\n';
}

// Hands the plain line to the page with the rows the transcript keeps.
void showPlain(const char* kind, bool repeatsCommand, const PlainLine& plain,
               const GameLine& marked) {
    int length = toCodePoints(plain.text, plain.length, page.text);
    for (int k = 0; k < plain.highlightCount; ++k) {
        page.highlights[2 * k] = plain.highlights[k].start;
        page.highlights[2 * k + 1] = plain.highlights[k].end;
    }
    page.rowsLength = 0;
    layOutLine(marked, keepRow);
    mwk_page_line(kind, repeatsCommand, page.text, length, page.highlights, plain.highlightCount,
                  page.rows, page.rowsLength);
}

void showHeldEcho() {
    if (!page.echoHeld) return;
    page.echoHeld = false;
    showPlain(KindNames[static_cast<int>(LineKind::Echo)], true, page.heldEcho,
              GameLine{LineKind::Echo, page.heldEcho.text, nullptr, 0});
}

// A text of the page's own kind (a question, the farewell), laid out in the
// transcript as a message.
void showOwnLine(const char* kind, const char* text) {
    static PlainLine plain;
    GameLine line{LineKind::Message, text, nullptr, 0};
    plainTextOf(line, plain);
    showPlain(kind, false, plain, line);
}

// ---- What the page hears ----

void heardHeading(const char* title, const char* subtitle) {
    static PlainLine plainTitle, plainSubtitle;
    plainTextOf(GameLine{LineKind::SceneText, title, nullptr, 0}, plainTitle);
    plainTextOf(GameLine{LineKind::SceneText, subtitle, nullptr, 0}, plainSubtitle);
    static char32_t titleText[MaxLineSize];
    int titleLength = toCodePoints(plainTitle.text, plainTitle.length, titleText);
    int subtitleLength = toCodePoints(plainSubtitle.text, plainSubtitle.length, page.text);
    mwk_page_heading(titleText, titleLength, page.text, subtitleLength);
}

void heardLine(const GameLine& line) {
    showHeldEcho();
    if (line.kind == LineKind::Echo) {
        plainTextOf(line, page.heldEcho);
        page.echoHeld = true;
        return;
    }
    static PlainLine plain;
    plainTextOf(line, plain);
    showPlain(KindNames[static_cast<int>(line.kind)], false, plain, line);
}

void heardEchoTakenBack() {
    page.echoHeld = false;
}

void heardQuestion(const char* question) {
    showHeldEcho();
    showOwnLine("question", question);
    mwk_page_waits("answer", game.score);
}

void heardAnswer(bool yes) {
    const char32_t answer = yes ? U'y' : U'n';
    mwk_page_command(&answer, 1);
    mwk_page_waits("reply", game.score);
}

// The words of the command as the transcript writes them.
void heardCommand(const InputWords& input) {
    char typed[MaxLineSize];
    joinCommandWords(input, typed, MaxLineSize);
    int length = 0;
    for (const char* byte = typed; *byte != '\0'; ++byte)
        page.text[length++] = cp866Glyphs[static_cast<unsigned char>(*byte)];
    mwk_page_command(page.text, length);
    mwk_page_waits("reply", game.score);
}

void heardGoodbye(const char* farewell) {
    showHeldEcho();
    showOwnLine("farewell", farewell);
    mwk_page_waits("last-key", game.score);
}

// The page learns that a command is awaited before the screen reads it.
void heardCommandAwaited() {
    showHeldEcho();
    mwk_page_waits("command", game.score);
}

constexpr GameListener PageListener = {heardHeading,  heardLine,          heardEchoTakenBack,
                                       heardQuestion, heardAnswer,        heardCommand,
                                       heardGoodbye,  heardCommandAwaited};

}  // namespace

void followGameInPage() {
    page = PageView{};
    listenToGame(&PageListener);
}
