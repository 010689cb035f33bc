#include "shell/config.h"

#include <cstdint>
#include <cstring>

#include "ui/colour_scheme.h"
#include "ui/terminal.h"
#include "world/tokens.h"

Settings settings;

namespace {

constexpr const char* ConfigPath = "mwk.cfg";

// The built-in colours of pairs 1 to 3, used without the file and for every
// pair the file stops short of.
void defineBuiltInPairs(int firstPair) {
    for (int pair = firstPair; pair <= SystemPair; ++pair) {
        PairColours colours = builtInPairColours(pair);
        definePair(pair, colours.foreground, colours.background);
    }
}

// Defines pair `pair` from the file's two colours: redefined where the
// terminal can, else the nearest colours it has.
void defineFilePair(int pair, Rgb foreground, Rgb background) {
    TerminalColours terminal = {terminalColours(), canRedefineColours()};
    PairColours colours = filePairColours(pair, foreground, background, terminal);
    if (redefinesFileColours(terminal)) {
        defineColour(colours.foreground, foreground.red, foreground.green, foreground.blue);
        defineColour(colours.background, background.red, background.green, background.blue);
    }
    definePair(pair, colours.foreground, colours.background);
}

// Reads the six numbers of pair `pair` and defines the pair. False, with
// nothing defined, when the file ends or a number is malformed.
bool readPairColours(TokenReader& reader, int pair) {
    int32_t rgb[6];
    for (int32_t& value : rgb)
        if (!readNumber(reader, value)) return false;
    defineFilePair(pair, Rgb{rgb[0], rgb[1], rgb[2]}, Rgb{rgb[3], rgb[4], rgb[5]});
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
        if (!readPairColours(reader, pair)) {
            defineBuiltInPairs(pair);
            return;
        }
    }
    readSwitches(reader);
}

}  // namespace

void readConfiguration() {
    bool russianLayout = settings.russianLayout;  // from the command line
    settings = Settings{};
    settings.casualMode = true;
    settings.russianLayout = russianLayout;
    TokenReader reader;
    if (!openTokens(reader, ConfigPath)) {
        defineBuiltInPairs(NormalPair);
        return;
    }
    readSettingsFile(reader);
    closeTokens(reader);
}
