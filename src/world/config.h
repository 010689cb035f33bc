// The player's or author's choices from mwk.cfg, fixed for the whole run.
#pragma once

#include <cstdint>

constexpr const char* ConfigFileName = "mwk.cfg";
constexpr int DefaultReplySize = 200;

// The three colour pairs of the game.
enum ColourPair : int {
    NormalPair = 1,     // ordinary text, the output and menu background
    HighlightPair = 2,  // marked words, object names, the command echo
    SystemPair = 3,     // the typed line, messages and questions, the heading
};
constexpr int PairCount = 3;

// A pair's colours as mwk.cfg gives them: red, green and blue (0 to 1000) of
// the foreground, then of the background.
struct PairColours {
    int32_t foreground[3];
    int32_t background[3];
};

// The groups of mwk.cfg after the colours, as its reader numbers them for a
// listener (the colour groups are pairs 1 to 3).
enum ConfigGroup : int32_t {
    WrapGroup = 4,
    ReplyGroup = 5,
    ModeGroup = 6,
};

struct Settings {
    bool wordWrap;
    bool defaultReplyOn;
    char defaultReply[DefaultReplySize];  // CP866 words, each followed by one space
    bool casualMode;
    // Pairs 1 to pairsGiven take their colours from the file; the others keep
    // the built-in white, red and green on blue.
    int pairsGiven;
    PairColours pairColours[PairCount];
    bool russianLayout;     // letters typed on a Russian layout go into the line
    bool describeArrivals;  // a move is followed by the new place's description
};

extern Settings settings;

// Reads mwk.cfg from the working directory into the settings. Without the
// file: casual mode and the built-in colours. Never fails.
void readConfiguration();
