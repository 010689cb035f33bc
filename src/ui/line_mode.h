// The plain line mode: no screen, no terminal needed. The game's texts are
// lines on an output stream in the locale's character set, and commands are
// read one a line from an input stream. It serves screen readers, pipes and
// scripts.
#pragma once

#include <cstdio>

#include "interp/game_output.h"
#include "ui/line_writer.h"  // layOutLine: a line as the line mode prints it

// Fills the game's output record with the line mode's operations, reading
// from `in` and writing to `out`. The end of `in` ends the program with
// status 0, after what was printed is written out (in a replay, only the
// game); once a stop has been requested, a read ends with no line instead
// (see GameOutput::readCommand).
void useLineOutput(std::FILE* in, std::FILE* out);

// For a player: where both streams are terminals, the lines typed are edited
// and Up recalls the commands sent before (see line_editor.h).
void editTypedLines();

// Writes what was printed and not yet written out.
void flushLineOutput();

// Writes what was printed and gives the terminal back from line editing.
void stopLineOutput();

// Starts a line of the output that marks where the game read a line: the
// byte, then the score as a decimal number, then a line break.
constexpr char ReadMarker = '\x1E';

// For a replay: the output becomes UTF-8 whatever the locale, and a marker
// line is written out each time a line is read, so the reply to each input
// line can be told apart. The end of the input then ends the game without
// ending the program: see lineInputEnded.
void markLineReads();

// True once a replay's input has ended: questions were answered "no" and
// commands found none to read since, and nothing was written out. The
// game's loop stops there.
bool lineInputEnded();
