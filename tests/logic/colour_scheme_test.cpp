/*
 * Checks how filePairColourNumbers turns a file's pair, given on a 0 to 1000 scale, into colours
 * the terminal has. With 8 colours it takes the nearest basic colour, with 16 the bright ones, and
 * with 256 the colour cube or the grey ramp. A terminal that can redefine at least 16 colours gets
 * fixed slots instead. When both sides meet on one colour, the foreground becomes a readable white
 * or black.
 */
#include "ui/colour_scheme.h"

#include <gtest/gtest.h>

namespace {

constexpr TerminalColours Eight = {8, false};
constexpr TerminalColours Sixteen = {16, false};
constexpr TerminalColours Palette = {256, false};
constexpr TerminalColours Redefinable = {256, true};
// Redefinable but with fewer than 16 colours, so it maps like Eight.
constexpr TerminalColours RedefinableEight = {8, true};  // a console with 8 colours

// The demo's colours: warm white, amber and pale green, each on a dark blue.
constexpr Rgb DemoBlue = {60, 90, 240};
// Each channel is on a 0 to 1000 scale.
constexpr Rgb DemoText = {900, 880, 780};
constexpr Rgb DemoAmber = {1000, 780, 200};
constexpr Rgb DemoGreen = {550, 1000, 600};

// On a 16-colour terminal the bright form of basic colour n is n + 8.
constexpr int BrightOf(int basic) {
    return basic + 8;
}

struct Case {
    const char* name;
    // Only a terminal that redefines colours uses the number: pair n gets slots 8 + 2n and 9 + 2n,
    // so pair 3 gets 14 and 15.
    int pair;
    Rgb foreground;
    Rgb background;
    TerminalColours terminal;
    PairColourNumbers expected;
};

// On the grey ramp, colour 232 + k has level 8 + 10k. Grey 500 is about 128 of 255, so k = 12
// gives colour 244. Where the sides meet, a dark colour takes white text and a light one black.
const Case Cases[] = {
    {"demo text, 8 colours", 1, DemoText, DemoBlue, Eight, {White, Blue}},
    {"demo amber, 8 colours", 2, DemoAmber, DemoBlue, Eight, {Yellow, Blue}},
    {"demo green, 8 colours", 3, DemoGreen, DemoBlue, Eight, {Green, Blue}},
    {"demo text, 16 colours", 1, DemoText, DemoBlue, Sixteen, {BrightOf(White), Blue}},
    {"demo amber, 16 colours", 2, DemoAmber, DemoBlue, Sixteen, {BrightOf(Yellow), Blue}},
    {"demo green, 16 colours", 3, DemoGreen, DemoBlue, Sixteen, {BrightOf(Green), Blue}},
    // Cube colours: 16 + 36 r + 6 g + b with levels 0, 95, 135, 175, 215, 255;
    // the blue background is (0, 0, 95), not the darker grey nearer in value.
    {"demo text, 256 colours", 1, DemoText, DemoBlue, Palette, {187, 17}},
    {"demo amber, 256 colours", 2, DemoAmber, DemoBlue, Palette, {221, 17}},
    {"demo green, 256 colours", 3, DemoGreen, DemoBlue, Palette, {120, 17}},
    {"grey on the grey ramp", 1, {500, 500, 500}, {40, 40, 40}, Palette, {244, 232}},
    {"redefinable, pair 1", 1, DemoText, DemoBlue, Redefinable, {10, 11}},
    {"redefinable, pair 3", 3, DemoText, DemoBlue, Redefinable, {14, 15}},
    {"redefinable but only 8 colours", 1, DemoText, DemoBlue, RedefinableEight, {White, Blue}},
    // Two colours that meet on one terminal colour: readable text instead.
    {"blue on blue", 1, {0, 0, 600}, {0, 0, 700}, Eight, {White, Blue}},
    {"white on white", 1, {1000, 1000, 1000}, {900, 900, 900}, Eight, {Black, White}},
    {"black on black", 1, {0, 0, 0}, {50, 0, 0}, Eight, {White, Black}},
    {"yellow on yellow", 2, {1000, 1000, 0}, {900, 900, 100}, Eight, {Black, Yellow}},
    {"dark grey on dark grey", 1, {100, 100, 100}, {110, 110, 110}, Palette, {White, 234}},
    {"light grey on light grey", 1, {800, 800, 800}, {810, 810, 810}, Palette, {Black, 252}},
    // Hues by the nearest sixth of the circle; red wraps around from magenta.
    {"hues", 1, {1000, 0, 1000}, {0, 900, 900}, Eight, {Magenta, Cyan}},
    {"a red leaning to magenta", 1, {1000, 0, 100}, {0, 0, 0}, Eight, {Red, Black}},
    {"values outside 0 to 1000", 1, {-50, 2000, -1}, {0, 0, 0}, Sixteen, {BrightOf(Green), Black}},
};

TEST(ColourScheme, FilePairsTakeColoursTheTerminalHas) {
    for (const Case& c : Cases) {
        PairColourNumbers got =
            filePairColourNumbers(c.pair, c.foreground, c.background, c.terminal);
        EXPECT_EQ(got.foreground, c.expected.foreground) << c.name;
        EXPECT_EQ(got.background, c.expected.background) << c.name;
        // Redefined slots are fixed numbers, so the distinctness and range checks apply only to
        // nearest-colour results.
        if (!redefinesFileColours(c.terminal)) {
            EXPECT_NE(got.foreground, got.background) << c.name;
            EXPECT_LT(got.foreground, c.terminal.count) << c.name;
            EXPECT_LT(got.background, c.terminal.count) << c.name;
        }
    }
}

// Both conditions are needed: {15, true} has too few colours, and Palette cannot change them.
TEST(ColourScheme, FileColoursAreRedefinedOnlyWithSixteenChangeableColours) {
    EXPECT_TRUE(redefinesFileColours({16, true}));
    EXPECT_TRUE(redefinesFileColours(Redefinable));
    EXPECT_FALSE(redefinesFileColours({15, true}));
    EXPECT_FALSE(redefinesFileColours(Palette));
}

TEST(ColourScheme, BuiltInPairsAreWhiteRedAndGreenOnBlue) {
    // Indexed by pair - 1, as pairs run from 1 to 3.
    const PairColourNumbers expected[] = {{White, Blue}, {Red, Blue}, {Green, Blue}};
    for (int pair = 1; pair <= 3; ++pair) {
        EXPECT_EQ(builtInPairColourNumbers(pair).foreground, expected[pair - 1].foreground) << pair;
        EXPECT_EQ(builtInPairColourNumbers(pair).background, expected[pair - 1].background) << pair;
    }
}

}  // namespace
