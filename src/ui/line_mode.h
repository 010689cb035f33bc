// The plain line mode: no screen, no terminal needed. The game's texts are
// lines on an output stream in the locale's character set, and commands are
// read one a line from an input stream. It serves screen readers, pipes and
// scripts.
#pragma once

#include <cstdio>

#include "interp/game_output.h"

// Fills the game's output record with the line mode's operations, reading
// from `in` and writing to `out`. The end of `in` ends the program with
// status 0, after what was printed is written out; in a replay, only the game.
void useLineOutput(std::FILE* in, std::FILE* out);

// Where a laid-out row goes: `length` CP866 bytes, trailing blanks kept.
using RowSink = void (*)(const char* bytes, int length);

// Lays one line of the game out as the line mode prints it (rows of at most
// 80 columns broken at spaces, descriptions and action texts indented, marks
// left out), for a transcript kept elsewhere.
void layOutLine(const GameLine& line, RowSink sink);

// Writes what was printed and not yet written out.
void flushLineOutput();

// Starts a line of the output that marks where the game read a line: the
// byte, then the score as a decimal number, then a line break.
constexpr char ReadMarker = '\x1E';

// For a replay: the output becomes UTF-8 whatever the locale, and a marker
// line is written out each time a line is read, so the reply to each input
// line can be told apart. The end of the input then ends the game without
// ending the program: see lineInputEnded.
void markLineReads();

// True once a replay's input has ended: questions were answered "no" and
// commands read as empty lines since, and nothing was written out. The
// game's loop stops there.
bool lineInputEnded();
