/*
 * Connects the game's output hooks to the one live RecordingOutput through a file-scope pointer
 * that the constructor sets and the destructor clears, so every hook must run while a recorder
 * exists. Each hook converts the game's text with toUtf8 and appends it to the recorder's public
 * vectors. Questions and commands are answered from queues the test fills beforehand. An empty
 * queue marks the test failed with ADD_FAILURE but lets it run on.
 */
#include "support/recording_output.h"

#include <gtest/gtest.h>

#include <iterator>

#include "support/fixtures.h"

namespace {

RecordingOutput* recording = nullptr;

void recordLine(const GameLine& line) {
    RecordedLine recorded{line.kind, toUtf8(line.text), {}};
    for (int k = 0; k < line.highlightCount; ++k)
        recorded.highlights.emplace_back(line.highlights[k].start, line.highlights[k].end);
    recording->lines.push_back(recorded);
}

void recordTakeBack() {
    ++recording->echoesTakenBack;
    auto& lines = recording->lines;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->kind == LineKind::Echo) {
            // std::next(line).base() is the forward iterator to the very element the reverse
            // iterator points at, so the latest echo is erased and not the line after it.
            lines.erase(std::next(line).base());
            return;
        }
    ADD_FAILURE() << "an echo was taken back, but none was said";
}

bool recordQuestion(const char* question) {
    recording->questions.push_back(toUtf8(question));
    if (recording->answers.empty()) {
        ADD_FAILURE() << "no answer queued for " << recording->questions.back();
        return false;
    }
    // Any queued key other than 'y' counts as no.
    char answer = recording->answers.front();
    recording->answers.pop_front();
    return answer == 'y';
}

bool recordCommand(InputWords& input) {
    if (recording->commands.empty()) {
        ADD_FAILURE() << "no command queued";
        // Even with nothing queued it still returns true with blank words, so the caller always
        // receives a command.
        input = InputWords{};
        return true;
    }
    input = recording->commands.front();
    recording->commands.erase(recording->commands.begin());
    return true;
}

void recordHeading(const char* title, const char* subtitle) {
    recording->title = toUtf8(title);
    recording->subtitle = toUtf8(subtitle);
}

void recordGoodbye(const char*) {}

}  // namespace

void PrintTo(const RecordedLine& line, std::ostream* out) {
    *out << "kind " << static_cast<int>(line.kind) << " \"" << line.text << '"';
}

RecordingOutput::RecordingOutput() {
    recording = this;
    gameOutput = {recordLine,    recordTakeBack, recordQuestion,
                  recordCommand, recordHeading,  recordGoodbye};
}

RecordingOutput::~RecordingOutput() {
    recording = nullptr;
}

void RecordingOutput::clear() {
    lines.clear();
    questions.clear();
    echoesTakenBack = 0;
}

void RecordingOutput::answer(const std::string& keys) {
    for (char key : keys) answers.push_back(key);
}

std::vector<std::string> RecordingOutput::texts() const {
    std::vector<std::string> said;
    for (const RecordedLine& line : lines) said.push_back(line.text);
    return said;
}
