#include "ui/page_view.h"

#include <cstring>

#include "interp/game_output.h"
#include "world/glyphs.h"
#include "world/world.h"

// What the page provides (web/door.js). Texts are arrays of code points.
extern "C" {
// The game's title and subtitle.
void mwk_page_heading(const char32_t* title, int titleLength, const char32_t* subtitle,
                      int subtitleLength);
// One line the game says: its kind's name, its text and the highlighted
// ranges as pairs of code point offsets (start, end exclusive).
void mwk_page_line(const char* kind, const char32_t* text, int length, const int* highlights,
                   int highlightCount);
// The command line as the game read it.
void mwk_page_command(const char32_t* text, int length);
// What the game now waits for ("command", "answer", "last-key") and the score.
void mwk_page_waits(const char* what, int score);
}

namespace {

// The longest text the page is handed at once; a stored text is at most
// 2000 bytes, so none is cut.
constexpr int TextLimit = 4096;

struct PageText {
    char32_t characters[TextLimit];
    int length;
};

// The screen's own operations, which still play the game.
GameOutput screen;

// The CP866 text as the page shows it: control bytes as their glyphs.
void toPageText(const char* text, PageText& out) {
    out.length = 0;
    for (const char* byte = text; *byte != '\0' && out.length < TextLimit; ++byte)
        out.characters[out.length++] = cp866Glyphs[static_cast<unsigned char>(*byte)];
}

void sayLine(const char* kind, const char* text) {
    static PageText line;
    toPageText(text, line);
    mwk_page_line(kind, line.characters, line.length, nullptr, 0);
}

// The words of the command joined by single spaces.
void sayCommand(const InputWords& input) {
    static PageText line;
    line.length = 0;
    int last = input.closedWords < MaxWords ? input.closedWords : MaxWords - 1;
    for (int word = 0; word <= last; ++word) {
        if (input.words[word][0] == '\0') continue;
        if (line.length > 0) line.characters[line.length++] = U' ';
        for (const char* byte = input.words[word]; *byte != '\0'; ++byte)
            line.characters[line.length++] = cp866Glyphs[static_cast<unsigned char>(*byte)];
    }
    mwk_page_command(line.characters, line.length);
}

bool askYesNo(const char* question) {
    sayLine("question", question);
    mwk_page_waits("answer", game.score);
    return screen.askYesNo(question);
}

void readCommand(InputWords& input) {
    mwk_page_waits("command", game.score);
    screen.readCommand(input);
    sayCommand(input);
}

void showHeading(const char* title, const char* subtitle) {
    static PageText shownTitle, shownSubtitle;
    toPageText(title, shownTitle);
    toPageText(subtitle, shownSubtitle);
    mwk_page_heading(shownTitle.characters, shownTitle.length, shownSubtitle.characters,
                     shownSubtitle.length);
    screen.showHeading(title, subtitle);
}

void sayGoodbye(const char* farewell) {
    sayLine("farewell", farewell);
    mwk_page_waits("last-key", game.score);
    screen.sayGoodbye(farewell);
}

}  // namespace

void followGameInPage() {
    screen = gameOutput;
    gameOutput.askYesNo = askYesNo;
    gameOutput.readCommand = readCommand;
    gameOutput.showHeading = showHeading;
    gameOutput.sayGoodbye = sayGoodbye;
}
