#include "world/config.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "world/tokens.h"

Settings settings;

namespace {

// Reads the six numbers of pair `pair`; false, with the pair left to the
// built-in colours, when the file ends or a number is malformed.
bool readPairColours(TokenReader& reader, int pair) {
    PairColours& colours = settings.pairColours[pair - NormalPair];
    reader.item = pair;
    reader.entry = 0;
    for (int32_t* part : {colours.foreground, colours.background})
        for (int k = 0; k < 3; ++k, ++reader.entry)
            if (!readNumberField(reader, ReadField::Colour, part[k])) return false;
    settings.pairsGiven = pair;
    return true;
}

// Reads a label and the word after it; false when the file ends first.
bool readLabelledWord(TokenReader& reader, char* word) {
    return skipField(reader, ReadField::Label) &&
           readTokenField(reader, ReadField::Switch, word, TokenSize);
}

// Reads the reply after its label up to the lone "/"; false when the file ends
// first. Words beyond the reply's capacity are cut off.
bool readDefaultReply(TokenReader& reader) {
    char reply[DefaultReplySize];
    if (!skipField(reader, ReadField::Label) ||
        !readTextField(reader, ReadField::Reply, reply, DefaultReplySize))
        return false;
    std::memcpy(settings.defaultReply, reply, sizeof reply);
    settings.defaultReplyOn = std::strcmp(reply, "Off ") != 0;
    return true;
}

// Reads everything after the colours. A group the file does not complete
// leaves its settings, and the ones after it, at their values without a file.
void readSwitches(TokenReader& reader) {
    char word[TokenSize];
    reader.item = WrapGroup;
    if (!readLabelledWord(reader, word)) return;
    settings.wordWrap = std::strcmp(word, "On") == 0;
    reader.item = ReplyGroup;
    if (!readDefaultReply(reader)) return;
    reader.item = ModeGroup;
    if (!readLabelledWord(reader, word)) return;
    settings.casualMode = std::strcmp(word, "Casual") == 0;
}

// Reads the open file from its first token on.
void readSettingsFile(TokenReader& reader) {
    reader.item = 0;
    skipField(reader, ReadField::Label);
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
    if (!openTokens(reader, ConfigFileName)) return;
    readSettingsFile(reader);
    closeTokens(reader);
}
