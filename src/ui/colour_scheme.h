// Which colour numbers the three colour pairs are built on, so that every pair
// stays readable whatever the terminal can show.
//
// A screen whose colours the game may redefine, with at least 16 of them (the
// page), gets the file's own colours (colours 10 to 15). A terminal gets, for
// each of the file's colours, the nearest one it has, its palette left as the
// player set it: of the 256-colour palette's cube and grey ramp where it has
// 256, else of its 8 or 16 basic colours. A pair whose two colours come
// out the same gets white or black text instead, whichever reads on the
// background.
#pragma once

#include "ui/terminal.h"

// A colour as the configuration gives it: red, green and blue, 0 to 1000.
struct Rgb {
    int red;
    int green;
    int blue;
};

// What the terminal can do with colours.
struct TerminalColours {
    int count;         // how many colours it has
    bool mayRedefine;  // whether the game may change their values
};

// A pair's two colour numbers.
struct PairColourNumbers {
    int foreground;
    int background;
};

// The first of the six colours the file's values are given to: pair n is
// built on colours 8 + 2n and 9 + 2n.
constexpr int FirstFileColour = 10;

// True when the file's colours can be shown as they are: the screen lets
// them be redefined and has the colours 10 to 15.
bool redefinesFileColours(TerminalColours terminal);

// The colours of pair `pair` (1 to 3) built from the file's two colours.
PairColourNumbers filePairColourNumbers(int pair, Rgb foreground, Rgb background,
                                        TerminalColours terminal);

// The colours of pair `pair` (1 to 3) without a file: white, red and green on
// blue.
PairColourNumbers builtInPairColourNumbers(int pair);

// The colour of the terminal's palette nearest to `colour`: of the cube and
// the grey ramp (16 to 255) with 256 colours or more, else of the basic
// colours (0 to 15 with 16 colours, 0 to 7 with fewer).
int nearestColour(Rgb colour, int terminalColourCount);
