/*
 * Passes each speech and input call of the game to the front end record and then to the optional
 * listener, in the order the header promises: the listener hears lines, echo take-backs, answers,
 * commands and the heading after the front end, but hears questions, the farewell and an awaited
 * command before it. It also turns a stored text into its plain form, replacing "*" marks with
 * highlight ranges and adding any ranges the game set itself.
 */
#include "interp/game_output.h"

#include <cstring>

GameOutput gameOutput;

namespace {

const GameListener* listener = nullptr;

// The highlight switched on or off at `position` of the plain text.
void toggleAt(PlainLine& plain, bool& highlight, int position) {
    // Opening a stretch records it as empty at `position`; closing sets the end of the last
    // stretch, which the caller guarantees exists.
    highlight = !highlight;
    if (highlight && plain.highlightCount < MaxHighlights)
        plain.highlights[plain.highlightCount++] = {position, position};
    else if (!highlight)
        plain.highlights[plain.highlightCount - 1].end = position;
}

// Drops the stretches a pair of adjacent marks left empty.
void dropEmptyRanges(PlainLine& plain) {
    int kept = 0;
    for (int k = 0; k < plain.highlightCount; ++k)
        if (plain.highlights[k].end > plain.highlights[k].start)
            plain.highlights[kept++] = plain.highlights[k];
    plain.highlightCount = kept;
}

}  // namespace

bool hasStarMarks(LineKind kind) {
    return kind == LineKind::SceneText || kind == LineKind::ObjectText ||
           kind == LineKind::ActionText;
}

void plainTextOf(const char* text, bool marked, PlainLine& plain) {
    plain.length = 0;
    plain.highlightCount = 0;
    bool highlight = false;
    // Copying stops at MaxLineSize - 1 bytes so the NUL always fits; longer text is cut.
    for (const char* byte = text; *byte != '\0' && plain.length < MaxLineSize - 1; ++byte) {
        if (marked && *byte == '*') {
            // A closing mark is always honoured so that the open stretch gets its end; an opening
            // mark is skipped once the table is full, and highlighting stays off.
            if (highlight || plain.highlightCount < MaxHighlights)
                toggleAt(plain, highlight, plain.length);
            continue;
        }
        plain.text[plain.length++] = *byte;
    }
    plain.text[plain.length] = '\0';
    // A mark left open runs to the end: "a*bc" reads "abc" with the stretch {1, 3}.
    if (highlight) plain.highlights[plain.highlightCount - 1].end = plain.length;
    // Adjacent marks, as in "a**b", leave the empty stretch {1, 1}, which is dropped here.
    dropEmptyRanges(plain);
}

void plainTextOf(const GameLine& line, PlainLine& plain) {
    plainTextOf(line.text, hasStarMarks(line.kind), plain);
    for (int k = 0; k < line.highlightCount && plain.highlightCount < MaxHighlights; ++k) {
        TextRange range = line.highlights[k];
        // Ranges the game set that reach past the plain text or are empty are skipped.
        if (range.start < 0 || range.end > plain.length || range.start >= range.end) continue;
        plain.highlights[plain.highlightCount++] = range;
    }
}

void listenToGame(const GameListener* heard) {
    listener = heard;
}

void sayLine(LineKind kind, const char* text) {
    sayLine(GameLine{kind, text, nullptr, 0});
}

void sayLine(const GameLine& line) {
    gameOutput.sayLine(line);
    if (listener != nullptr && listener->heardLine != nullptr) listener->heardLine(line);
}

void takeBackEcho() {
    gameOutput.takeBackEcho();
    if (listener != nullptr && listener->heardEchoTakenBack != nullptr)
        listener->heardEchoTakenBack();
}

bool askYesNo(const char* question) {
    // The listener hears the question before the front end starts waiting for the answer.
    if (listener != nullptr && listener->heardQuestion != nullptr)
        listener->heardQuestion(question);
    bool yes = gameOutput.askYesNo(question);
    if (listener != nullptr && listener->heardAnswer != nullptr) listener->heardAnswer(yes);
    return yes;
}

bool readCommand(InputWords& input) {
    if (listener != nullptr && listener->heardCommandAwaited != nullptr)
        listener->heardCommandAwaited();
    if (!gameOutput.readCommand(input)) return false;
    if (listener != nullptr && listener->heardCommand != nullptr) listener->heardCommand(input);
    return true;
}

void showHeading(const char* title, const char* subtitle) {
    gameOutput.showHeading(title, subtitle);
    if (listener != nullptr && listener->heardHeading != nullptr)
        listener->heardHeading(title, subtitle);
}

void sayGoodbye(const char* farewell) {
    // The farewell reaches the listener first, because the front end may then wait for a last key.
    if (listener != nullptr && listener->heardGoodbye != nullptr) listener->heardGoodbye(farewell);
    gameOutput.sayGoodbye(farewell);
}
