// The front end for programs that drive the game: one JSON object a line in
// each direction, UTF-8. What goes out, and what may come in, is described in
// docs/protocol.md.
#pragma once

#include <cstdio>

// The longest input line taken, in bytes without its line break; a longer
// one is answered with an error and skipped.
constexpr int MaxJsonLine = 8192;

// It keeps one line read and one object written at a time, each within a few
// kilobytes (MaxJsonLine, MaxLineSize).

// Fills the game's output record with the JSON front end's operations,
// reading objects from `in` and writing them to `out`. The end of `in` ends
// the program with status 0, after an end object.
void useJsonOutput(std::FILE* in, std::FILE* out);

// Says that the game has ended with `status`: the end object, written out.
void endJsonOutput(int status);

// Answers one input line (`length` bytes, no line break) as the JSON front
// end does while the game waits for what `awaited` names: true when the line
// brings it, false when it was answered with an error object.
enum class JsonWait { Command, Answer, Key };
bool takeJsonLine(const char* line, int length, JsonWait awaited);
