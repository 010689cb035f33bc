// How the game speaks and listens: one record of named operations that the
// front end (the full screen, the plain line mode) fills in at start-up.
// The game never knows where its words go; rows, windows and overwrites are
// the front end's business.
#pragma once

#include <cstdint>

#include "world/config.h"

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

// What a stored text's markup means when it is printed.
enum class TextMarkup {
    None,      // every byte is shown
    Stars,     // "*" switches the highlight on and off
    Variants,  // "*" as above, and "@" ends the text (the next variant begins)
};

// Every text is CP866. "The current row" is where the next output starts.
struct GameOutput {
    // Writes what follows in colour pair `pair`.
    void (*usePair)(ColourPair pair);
    // Writes the text from `column` of the current row, breaking lines by the
    // word-wrap setting and moving down as it goes; the row it ends on becomes
    // the current row.
    void (*printWrapped)(const char* text, TextMarkup markup, int column);
    // Writes the text as it is from `column` of the current row; a text
    // reaching past the row's end goes on below. The current row stays.
    void (*printAt)(const char* text, int column);
    // Moves to the next row.
    void (*newRow)();
    // Moves `rows` rows down without making room yet: the room below the last
    // row is made when the command is done.
    void (*spareRows)(int rows);
    // Moves one row back up: the next line replaces the last one.
    void (*stepBack)();
    // The command is done: the rows moved past are caught up with.
    void (*endCommand)();
    // Asks the question (shown as a message) and waits for y or n; true for y.
    bool (*askYesNo)(const char* question);
    // Reads one command line into the words.
    void (*readCommand)(InputWords& input);
    // The game's title and subtitle, shown above the first scene.
    void (*showHeading)(const char* title, const char* subtitle);
    // Says goodbye and waits for a last key or line.
    void (*sayGoodbye)(const char* farewell);
};

// The front end in use, filled in before the game starts.
extern GameOutput gameOutput;
