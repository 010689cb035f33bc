// How the game speaks and listens.
//
// The game says whole lines, each of a kind in its own terms (a scene's
// description, the echo of a command, an action's text, the score line...),
// asks y/n questions, reads command lines, shows its heading and says
// goodbye. It never knows where its words go: rows, columns, colours, the
// width of a row and wrapping belong to the front end that lays the lines out
// (the full screen, the plain line mode, a program reading JSON, a web page).
//
// Two parties hear the game:
//   - the front end, one `GameOutput` record filled in at start-up; it alone
//     lays lines out, answers questions and reads commands;
//   - at most one listener, a `GameListener` set beside it (a transcript, the
//     page's reader view). It hears the heading, every line, echo taken
//     back, command read and answer given right after the front end has had
//     them, and a question or the farewell just before the front end starts
//     waiting on it. It answers nothing and may not call back into the game.
//     An echo may be taken back after it was said: a transcript holds the
//     last echo until the next line, as the line mode does.
// The game speaks through the free functions at the end of this header,
// which reach both; neither party knows of the other, and the game knows of
// neither. A listener sees each line with its kind and its text as stored;
// plainTextOf gives the text as it reads, with its highlighted stretches.
#pragma once

#include <cstdint>

constexpr int MaxWords = 10;
constexpr int WordSize = 80;  // at most 79 bytes and the NUL

// One command line.
struct InputWords {
    char words[MaxWords][WordSize];
    int32_t closedWords;  // words closed by a space: the index of the word the line ended in
};

// Zeroes every word and closedWords.
inline void clearInputWords(InputWords& input) {
    input = InputWords{};
}

// What a line of the game is, in the order the screen's layout table keeps.
enum class LineKind : int {
    SceneText,   // a scene's description: the variant its state chooses, "*" marks
    Exits,       // "Вы видите выходы к: ..." under a scene's description
    ObjectText,  // an object's description: the variant its state chooses, "*" marks
    Echo,        // the command as the game understood it
    Cannot,      // "Не получается ..." for an object the command seems to mean
    ActionText,  // the text of an action that ran, "*" marks
    Score,       // "счет +N" under an action's text
    Message,     // a message of the interpreter: saved, loaded, no way there
    Reply,       // the answer to a command no action ran for, the default reply among them
    Inventory,   // "Ваш инвентарь: ..." with the carried things' names highlighted
    Help,        // the verbs and their command patterns
    HelpScore,   // "Ваш счет: N" under the verbs
    Move,  // "Вы успешно перешли на локацию ..." and the new scene's name
};
constexpr int LineKindCount = static_cast<int>(LineKind::Move) + 1;

// True for the kinds whose text is stored by the game's author with "*"
// switching the highlight on and off; every other text is shown byte for byte.
bool hasStarMarks(LineKind kind);

// A stretch of a text, from byte `start` up to, not including, byte `end`.
struct TextRange {
    int start;
    int end;
};

// One line of the game, CP866. A text with star marks keeps them; the
// highlights the game sets itself (the inventory's names) are ranges of the
// text.
struct GameLine {
    LineKind kind;
    const char* text;
    const TextRange* highlights;
    int highlightCount;
};

// The longest line the game says (a scene's description) and the most
// highlighted stretches one line can hold.
constexpr int MaxLineSize = 2048;
constexpr int MaxHighlights = MaxLineSize / 2;

// A line as it reads: the text without its star marks, and the highlighted
// stretches in it, in bytes, which are characters since CP866 has one byte a
// character.
struct PlainLine {
    char text[MaxLineSize];
    int length;
    TextRange highlights[MaxHighlights];
    int highlightCount;
};

// Fills `plain` from the line: marks removed, highlights as ranges in order.
void plainTextOf(const GameLine& line, PlainLine& plain);

// The same for a text stored with "*" marks when `marked` (the heading's
// title and subtitle), or shown byte for byte.
void plainTextOf(const char* text, bool marked, PlainLine& plain);

// The front end.
struct GameOutput {
    // Shows the line below what was shown before.
    void (*sayLine)(const GameLine& line);
    // The last echo said is taken back: the next line takes its place.
    void (*takeBackEcho)();
    // Asks the question and waits for y or n; true for y. No when the player
    // is gone (see readCommand).
    bool (*askYesNo)(const char* question);
    // Reads one command line into the words; the game's reply follows. False
    // when no line will come: the player is gone (the terminal hung up) or the
    // program was told to stop, and the game is to be put away as it stands.
    bool (*readCommand)(InputWords& input);
    // The game's title and subtitle as stored, shown above the first scene.
    void (*showHeading)(const char* title, const char* subtitle);
    // Says goodbye and waits for a last key or line (not once the player is gone).
    void (*sayGoodbye)(const char* farewell);
};

// The front end in use, filled in before the game starts.
extern GameOutput gameOutput;

// A second party that hears the game: what it heard, in the game's terms.
// Any operation may be null.
struct GameListener {
    void (*heardHeading)(const char* title, const char* subtitle);
    void (*heardLine)(const GameLine& line);
    void (*heardEchoTakenBack)();
    void (*heardQuestion)(const char* question);
    void (*heardAnswer)(bool yes);
    void (*heardCommand)(const InputWords& input);
    void (*heardGoodbye)(const char* farewell);
    // The game is about to read a command, before the front end reads it.
    void (*heardCommandAwaited)();
};

// Sets the listener; null for none (the start value).
void listenToGame(const GameListener* listener);

// ---- What the game calls: each reaches the front end and the listener ----

void sayLine(LineKind kind, const char* text);
void sayLine(const GameLine& line);
void takeBackEcho();
bool askYesNo(const char* question);
bool readCommand(InputWords& input);
void showHeading(const char* title, const char* subtitle);
void sayGoodbye(const char* farewell);
