#include "author/silent_front_end.h"

namespace {

InputWords nextCommand;
std::vector<std::string>* recorded;
bool echoLast;  // the line recorded last is an echo

void recordLine(const GameLine& line) {
    if (recorded == nullptr) return;
    static PlainLine plain;
    plainTextOf(line, plain);
    recorded->emplace_back(plain.text, static_cast<size_t>(plain.length));
    echoLast = line.kind == LineKind::Echo;
}

// The next line takes the place of the echo.
void takeBack() {
    if (recorded != nullptr && echoLast && !recorded->empty()) recorded->pop_back();
    echoLast = false;
}

// "No" keeps the game where it is: leaving is called off, and an ended game
// is not started again.
bool answerNo(const char* question) {
    if (recorded != nullptr) recorded->emplace_back(question);
    echoLast = false;
    return false;
}

bool giveCommand(InputWords& input) {
    input = nextCommand;
    return true;
}

void ignoreHeading(const char*, const char*) {}
void ignoreFarewell(const char*) {}

}  // namespace

void useSilentFrontEnd() {
    gameOutput =
        GameOutput{recordLine, takeBack, answerNo, giveCommand, ignoreHeading, ignoreFarewell};
}

void setNextCommand(const InputWords& input) {
    nextCommand = input;
}

void recordLines(std::vector<std::string>* lines) {
    recorded = lines;
    echoLast = false;
}
