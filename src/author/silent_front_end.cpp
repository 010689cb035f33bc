#include "author/silent_front_end.h"

namespace {

InputWords nextCommand;
std::vector<std::string>* recorded;
std::string openLine;  // text put on the current row and not yet ended

void endLine() {
    if (recorded != nullptr && !openLine.empty()) recorded->push_back(openLine);
    openLine.clear();
}

void ignorePair(ColourPair) {}

// A stored text as it is shown: "*" switches the highlight, "@" ends a variant.
void recordWrapped(const char* text, TextMarkup markup, int) {
    if (recorded == nullptr) return;
    endLine();
    for (; *text != '\0'; ++text) {
        if (markup == TextMarkup::Variants && *text == '@') break;
        if (markup != TextMarkup::None && *text == '*') continue;
        openLine += *text;
    }
    endLine();
}

void recordText(const char* text, int column) {
    if (recorded == nullptr) return;
    if (column > 0 && !openLine.empty()) openLine += ' ';
    openLine += text;
}

void endRow() {
    endLine();
}

void endRows(int) {
    endLine();
}

// The next line takes the place of the last one.
void takeBack() {
    if (openLine.empty() && recorded != nullptr && !recorded->empty()) recorded->pop_back();
    openLine.clear();
}

void ignoreHeading(const char*, const char*) {}
void ignoreFarewell(const char*) {}

// "No" keeps the game where it is: leaving is called off, and an ended game
// is not started again.
bool answerNo(const char* question) {
    recordText(question, 0);
    endLine();
    return false;
}

void giveCommand(InputWords& input) {
    input = nextCommand;
}

}  // namespace

void useSilentFrontEnd() {
    gameOutput =
        GameOutput{ignorePair, recordWrapped, recordText,  endRow,        endRows,       takeBack,
                   endRow,     answerNo,      giveCommand, ignoreHeading, ignoreFarewell};
}

void setNextCommand(const InputWords& input) {
    nextCommand = input;
}

void recordLines(std::vector<std::string>* lines) {
    endLine();
    recorded = lines;
    openLine.clear();
}
