#include "ui/transcript.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "interp/game_output.h"
#include "ui/line_writer.h"
#include "ui/stop_request.h"

namespace {

// The file and how its lines are written.
struct Transcript {
    LineWriter writer;
    bool open;
    bool failed;  // a write or a flush failed
};

Transcript transcript;

void writeOut() {
    if (std::fflush(transcript.writer.out) != 0) transcript.failed = true;
}

void heardHeading(const char* title, const char* subtitle) {
    writeHeading(transcript.writer, title, subtitle);
    writeOut();
}

// An echo stays held back until the next line; everything else is written
// out at once.
void heardLine(const GameLine& line) {
    writeGameLine(transcript.writer, line);
    writeOut();
}

void heardEchoTakenBack() {
    dropHeldEcho(transcript.writer);
}

void heardQuestion(const char* question) {
    writeShownText(transcript.writer, question);
    writeOut();
}

// A question cut short by a stop has no answer of the player's.
void heardAnswer(bool yes) {
    if (stopRequested()) return;
    writeTypedLine(transcript.writer, yes ? "y" : "n");
    writeOut();
}

void heardCommand(const InputWords& input) {
    writeCommand(transcript.writer, input);
    writeOut();
}

void heardGoodbye(const char* farewell) {
    writeShownText(transcript.writer, farewell);
    writeOut();
}

const GameListener TranscriptListener = {heardHeading,  heardLine,   heardEchoTakenBack,
                                         heardQuestion, heardAnswer, heardCommand,
                                         heardGoodbye,  nullptr};

}  // namespace

bool startTranscript(const char* path) {
    int file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (file < 0) return false;
    std::FILE* stream = fdopen(file, "a");
    if (stream == nullptr) {
        close(file);
        return false;
    }
    transcript = Transcript{};
    startLineWriter(transcript.writer, stream, true);
    transcript.open = true;
    listenToGame(&TranscriptListener);
    return true;
}

bool stopTranscript() {
    if (!transcript.open) return true;
    listenToGame(nullptr);
    transcript.open = false;
    flushLineWriter(transcript.writer);
    bool failed = transcript.failed || std::ferror(transcript.writer.out) != 0;
    return std::fclose(transcript.writer.out) == 0 && !failed;
}
