// A front end for logic tests: it keeps what the game says, as UTF-8, with
// no screen at all, and answers y/n questions from a queue.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "interp/game_output.h"

// One line the game said: its kind, its text as stored (marks kept) and the
// highlights the game set itself, in bytes.
struct RecordedLine {
    LineKind kind;
    std::string text;
    std::vector<std::pair<int, int>> highlights;

    bool operator==(const RecordedLine& other) const {
        return kind == other.kind && text == other.text;
    }
};

// How a failing test shows a line.
void PrintTo(const RecordedLine& line, std::ostream* out);

// Makes itself the game's front end for its lifetime. Only one exists at a
// time.
class RecordingOutput {
public:
    RecordingOutput();
    ~RecordingOutput();
    RecordingOutput(const RecordingOutput&) = delete;
    RecordingOutput& operator=(const RecordingOutput&) = delete;

    // Forgets what was said and asked.
    void clear();
    // Queues the answers to the next questions; a question with none left
    // fails the test and is answered no.
    void answer(const std::string& answers);

    // The lines said, an echo taken back left out.
    std::vector<RecordedLine> lines;
    // The questions asked, and how many echoes were taken back.
    std::vector<std::string> questions;
    int echoesTakenBack = 0;
    // The heading as said.
    std::string title, subtitle;
    // The texts of the lines, in order.
    std::vector<std::string> texts() const;

    std::deque<char> answers;
    std::vector<InputWords> commands;  // read by readCommand, from the front
};
