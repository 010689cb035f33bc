// The game's lines as plain text: wrapped at spaces within the 80 columns,
// marks left out, an echo held back until it is sure it stays. The line mode
// prints them so, and a transcript keeps them so.
#pragma once

#include <cstdio>

#include "interp/game_output.h"

// Lines going to one stream.
struct LineWriter {
    std::FILE* out;
    bool utf8;    // UTF-8 whatever the locale; otherwise the locale's character set
    bool silent;  // nothing more is written out
    // An echo is held back until the next line shows it was not taken back.
    char heldEcho[MaxLineSize];
    bool echoHeld;
};

// Starts writing to `out`, in UTF-8 or in the locale's character set.
void startLineWriter(LineWriter& writer, std::FILE* out, bool utf8);

// Writes the line by its kind: descriptions and action texts from column 2,
// everything else from column 0. An echo is held until the next line.
void writeGameLine(LineWriter& writer, const GameLine& line);

// Forgets the echo held back: it was taken back.
void dropHeldEcho(LineWriter& writer);

// Writes the echo held back, if any.
void writeHeldEcho(LineWriter& writer);

// Writes a CP866 text shown as it is (a question, the farewell), wrapped.
void writeShownText(LineWriter& writer, const char* text);

// Writes the title and the subtitle without their marks, then a blank line;
// nothing when both are empty.
void writeHeading(LineWriter& writer, const char* title, const char* subtitle);

// Writes what the player typed, a CP866 text, after "> " on a line of its own.
void writeTypedLine(LineWriter& writer, const char* typed);

// The command's words as the player typed them, joined by single spaces:
// CP866, NUL-ended, cut to fit `size` bytes.
void joinCommandWords(const InputWords& input, char* typed, int size);

// Writes a command's words as the player typed them, after "> ".
void writeCommand(LineWriter& writer, const InputWords& input);

// Writes the echo held back and hands everything to the system.
void flushLineWriter(LineWriter& writer);

// Where a laid-out row goes: `length` CP866 bytes, trailing blanks kept.
using RowSink = void (*)(const char* bytes, int length);

// Lays one line of the game out as it is written (rows of at most 80 columns
// broken at spaces, descriptions and action texts indented, marks left out),
// for a transcript kept elsewhere.
void layOutLine(const GameLine& line, RowSink sink);
