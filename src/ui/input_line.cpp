#include "ui/input_line.h"

#include <cstring>

#include "ui/russian_layout.h"
#include "ui/verb_menu.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/world.h"

namespace {

constexpr int KeySpace = 32;
constexpr int WordCapacity = WordSize - 1;

constexpr char SpinnerSteps[] = "/-\\|";
constexpr int SpinnerStepCount = 4;

enum LineMark { LineStart, InWord, AfterSpace };

// Where one line stands while it is typed.
struct LineState {
    InputWords& input;
    int row;
    WindowName window;
    int position;     // in the current word
    int startColumn;  // of the current word; its first byte is drawn one further
    int spinnerStep;
    LineMark mark;
    bool done;
    int recalled;  // how far back Up has gone in the history; 0: a line of its own
};

// The lines sent in this session, the oldest first.
struct CommandHistory {
    InputWords lines[HistorySize];
    int count;
};

CommandHistory history;

int cursorColumn(const LineState& line) {
    return line.startColumn + line.position + 1;
}

void drawAtCursor(const LineState& line, unsigned char byte) {
    writeByte(line.window, line.row, cursorColumn(line), byte);
}

char* currentWord(LineState& line) {
    return line.input.words[line.input.closedWords];
}

// Stores a typed byte at the cursor unless the word is full.
void storeByte(LineState& line, unsigned char byte) {
    if (line.position >= WordCapacity) return;
    currentWord(line)[line.position] = static_cast<char>(byte);
    drawAtCursor(line, byte);
    ++line.position;
    line.mark = InWord;
}

void showNextSpinnerStep(LineState& line) {
    line.spinnerStep = (line.spinnerStep + 1) % SpinnerStepCount;
    drawAtCursor(line, SpinnerSteps[line.spinnerStep]);
    refreshWindow(line.window);
}

// Removes the last byte of the current word; never reaches a closed word.
void eraseByte(LineState& line) {
    if (line.position == 0) return;
    currentWord(line)[line.position - 1] = '\0';
    drawAtCursor(line, ' ');
    --line.position;
}

// The closing space becomes the blank column before the next word.
void closeWord(LineState& line) {
    drawAtCursor(line, ' ');
    line.startColumn = cursorColumn(line);
    ++line.input.closedWords;
    line.position = 0;
    line.mark = AfterSpace;
    if (line.input.closedWords >= MaxWords) line.done = true;
}

void endLine(LineState& line) {
    drawAtCursor(line, ' ');
    line.done = true;
}

// A space opening the line types the selected verb; a verb that takes nothing
// more is a whole command by itself.
void insertSelectedVerb(LineState& line) {
    if (selectedVerb < 0 || selectedVerb >= MaxVerbs) return;
    const Verb& verb = game.verbs[selectedVerb];
    for (int i = 0; i < VerbNameSize && verb.name[i] != '\0'; ++i)
        storeByte(line, static_cast<unsigned char>(verb.name[i]));
    line.mark = InWord;
    if (verb.slotCount == 0)
        endLine(line);
    else
        closeWord(line);
}

void handleSpace(LineState& line) {
    switch (line.mark) {
        case LineStart:
            insertSelectedVerb(line);
            break;
        case InWord:
            closeWord(line);
            break;
        case AfterSpace:
            break;  // runs of spaces make no empty words
    }
}

// Moves the menu selection within the selectable verbs and redraws the menu.
void moveSelection(int key) {
    if (key == KeyLeft && selectedVerb > 0) {
        --selectedVerb;
        drawVerbMenu(MenuWindow);
    } else if (key == KeyRight && selectedVerb < LastSelectableVerb) {
        ++selectedVerb;
        drawVerbMenu(MenuWindow);
    }
}

// The letter a key gives: by the Latin key's place, or, with the Russian
// layout chosen, the Cyrillic letter typed.
int typedLetter(int key) {
    if (settings.russianLayout && key >= KeyUnicode)
        return mapRussianLetter(static_cast<char32_t>(key - KeyUnicode));
    return mapKey(key);
}

// ---- Clearing and recalling ----

// Blanks the cells the line has drawn, the cursor cell included, and empties
// it: the next key starts a line of its own, and Up recalls from the newest.
void clearLine(LineState& line) {
    int last = cursorColumn(line) < AreaColumns ? cursorColumn(line) : AreaColumns - 1;
    for (int column = 1; column <= last; ++column) writeByte(line.window, line.row, column, ' ');
    clearInputWords(line.input);
    line.position = 0;
    line.startColumn = 0;
    line.mark = LineStart;
    line.recalled = 0;
}

// Types the words of a sent line again, word for word and space for space. A
// line that ended by itself at its tenth word comes back with that word still
// open, so that recalling never sends it.
void retypeLine(LineState& line, const InputWords& sent) {
    int closed = sent.closedWords < MaxWords ? sent.closedWords : MaxWords - 1;
    for (int w = 0; w <= closed; ++w) {
        for (const char* byte = sent.words[w]; *byte != '\0'; ++byte)
            storeByte(line, static_cast<unsigned char>(*byte));
        if (w < closed) closeWord(line);
    }
}

// Up shows the line sent before the one shown, Down the one after it, and
// past the last one sent, an empty line.
void recallLine(LineState& line, int key) {
    int wanted = line.recalled + (key == KeyUp ? 1 : -1);
    if (wanted < 0 || wanted > history.count) return;
    clearLine(line);
    line.recalled = wanted;
    if (wanted > 0) retypeLine(line, history.lines[history.count - wanted]);
}

bool sameLine(const InputWords& a, const InputWords& b) {
    if (a.closedWords != b.closedWords) return false;
    for (int w = 0; w < MaxWords && w <= a.closedWords; ++w)
        if (std::strcmp(a.words[w], b.words[w]) != 0) return false;
    return true;
}

bool emptyLine(const InputWords& input) {
    return input.closedWords == 0 && input.words[0][0] == '\0';
}

// Keeps a sent line for Up: neither an empty one nor the one just before again.
void rememberLine(const InputWords& input) {
    if (emptyLine(input)) return;
    if (history.count > 0 && sameLine(history.lines[history.count - 1], input)) return;
    if (history.count == HistorySize) {
        std::memmove(&history.lines[0], &history.lines[1], sizeof(InputWords) * (HistorySize - 1));
        --history.count;
    }
    history.lines[history.count++] = input;
}

void handleKey(LineState& line, int key) {
    int letter = typedLetter(key);
    if (letter != 0) storeByte(line, static_cast<unsigned char>(letter));
    if (key == KeyBackspace)
        eraseByte(line);
    else if (key == KeySpace)
        handleSpace(line);
    else if (key == KeyEnter || key == KeyReturn)
        endLine(line);
    else if (key == KeyUp || key == KeyDown)
        recallLine(line, key);
    else if (key == KeyKillLine || key == KeyEscape)
        clearLine(line);
    if (settings.casualMode) moveSelection(key);
}

}  // namespace

int readInputLine(InputWords& input, int row, WindowName window) {
    input.closedWords = 0;
    LineState line{input, row, window, 0, 0, 0, LineStart, false, 0};
    if (settings.casualMode) drawVerbMenu(MenuWindow);
    setPair(window, SystemPair);
    while (!line.done) {
        int key = readKey(window);
        if (key == KeyStop) break;
        if (key == KeyNone)
            showNextSpinnerStep(line);
        else
            handleKey(line, key);
    }
    setPair(window, NormalPair);
    if (!line.done) return 0;
    rememberLine(input);
    return 1;
}

void forgetCommandHistory() {
    history.count = 0;
}
