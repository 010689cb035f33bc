#include "world/config.h"

#include <cstdint>
#include <cstring>

#include "world/tokens.h"

Settings settings;

namespace {

constexpr const char* ConfigPath = "mwk.cfg";

// Reads the six numbers of pair `pair`; false, with the pair left to the
// built-in colours, when the file ends or a number is malformed.
bool readPairColours(TokenReader& reader, int pair) {
    PairColours& colours = settings.pairColours[pair - NormalPair];
    for (int32_t& value : colours.foreground)
        if (!readNumber(reader, value)) return false;
    for (int32_t& value : colours.background)
        if (!readNumber(reader, value)) return false;
    settings.pairsGiven = pair;
    return true;
}

// Reads a label and the word after it; false when the file ends first.
bool readLabelledWord(TokenReader& reader, char* word) {
    return skipToken(reader) && readToken(reader, word, TokenSize);
}

// Reads the reply after its label up to the lone "/"; false when the file ends
// first. Words beyond the reply's capacity are cut off.
bool readDefaultReply(TokenReader& reader) {
    char reply[DefaultReplySize];
    if (!skipToken(reader) || !readTextRun(reader, reply, DefaultReplySize)) return false;
    std::memcpy(settings.defaultReply, reply, sizeof reply);
    settings.defaultReplyOn = std::strcmp(reply, "Off ") != 0;
    return true;
}

// Reads everything after the colours. A group the file does not complete
// leaves its settings, and the ones after it, at their values without a file.
void readSwitches(TokenReader& reader) {
    char word[TokenSize];
    if (!readLabelledWord(reader, word)) return;
    settings.wordWrap = std::strcmp(word, "On") == 0;
    if (!readDefaultReply(reader)) return;
    if (!readLabelledWord(reader, word)) return;
    settings.casualMode = std::strcmp(word, "Casual") == 0;
}

// Reads the open file from its first token on.
void readSettingsFile(TokenReader& reader) {
    skipToken(reader);
    for (int pair = NormalPair; pair <= SystemPair; ++pair) {
        if (!readPairColours(reader, pair)) return;
    }
    readSwitches(reader);
}

}  // namespace

void readConfiguration() {
    settings = Settings{};
    settings.casualMode = true;
    TokenReader reader;
    if (!openTokens(reader, ConfigPath)) return;
    readSettingsFile(reader);
    closeTokens(reader);
}
