#include "ui/colour_scheme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int FullScale = 1000;
constexpr int BrightOffset = 8;  // basic colour n's bright variant
constexpr int CubeStart = 16;    // the 6 x 6 x 6 colour cube of a 256-colour palette
constexpr int CubeSide = 6;
constexpr int GreyStart = 232;  // the 24-step grey ramp after the cube
constexpr int PaletteSize = 256;
constexpr int BuiltInPairs = 3;

// The cube's channel levels and the grey ramp's first level and step, on the
// 0 to 255 scale of the usual 256-colour palette.
constexpr int CubeLevels[CubeSide] = {0, 95, 135, 175, 215, 255};
constexpr int GreyFirst = 8;
constexpr int GreyStep = 10;

// What the basic colours look like on most terminals, 0 to 255 scale; used
// only to tell a dark background from a light one.
constexpr int BasicLevels[16][3] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

constexpr BasicColour BuiltInForeground[BuiltInPairs] = {White, Red, Green};
constexpr BasicColour BuiltInBackground = Blue;

// The hues of the basic colours, every 60 degrees from red.
constexpr BasicColour HueColours[] = {Red, Yellow, Green, Cyan, Blue, Magenta};

// Below this brightness any colour is black; above it, on 16 colours, a
// saturated colour takes its bright variant. Below this saturation a colour
// counts as a grey.
constexpr double DarkLimit = 0.15;
constexpr double BrightLimit = 0.85;
constexpr double GreyLimit = 0.3;

Rgb clamped(Rgb colour) {
    auto clamp = [](int value) { return std::clamp(value, 0, FullScale); };
    return {clamp(colour.red), clamp(colour.green), clamp(colour.blue)};
}

Rgb fromByteScale(int red, int green, int blue) {
    return {red * FullScale / 255, green * FullScale / 255, blue * FullScale / 255};
}

// A colour in the CIE L*a*b* space, where distance follows what the eye sees.
struct Lab {
    double lightness;
    double a;
    double b;
};

double linearChannel(int value) {
    double c = value / static_cast<double>(FullScale);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

Lab toLab(Rgb colour) {
    double r = linearChannel(colour.red);
    double g = linearChannel(colour.green);
    double b = linearChannel(colour.blue);
    double x = labCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    double y = labCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
    double z = labCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double distance(Lab one, Lab other) {
    double dl = one.lightness - other.lightness;
    double da = one.a - other.a;
    double db = one.b - other.b;
    return dl * dl + da * da + db * db;
}

// The value of a palette colour, cube and grey ramp by formula, the basic
// colours as most terminals show them.
Rgb paletteColour(int index) {
    if (index < CubeStart) {
        const int* level = BasicLevels[index];
        return fromByteScale(level[0], level[1], level[2]);
    }
    if (index >= GreyStart) {
        int grey = GreyFirst + GreyStep * (index - GreyStart);
        return fromByteScale(grey, grey, grey);
    }
    int cube = index - CubeStart;
    return fromByteScale(CubeLevels[cube / (CubeSide * CubeSide)],
                         CubeLevels[cube / CubeSide % CubeSide], CubeLevels[cube % CubeSide]);
}

// How far the colour is from a grey: 0 for a grey, 1 for a pure hue.
double saturation(Rgb colour) {
    int high = std::max({colour.red, colour.green, colour.blue});
    int low = std::min({colour.red, colour.green, colour.blue});
    return high == 0 ? 0.0 : (high - low) / static_cast<double>(high);
}

// The cube level nearest to a channel of 0 to 1000.
int nearestCubeLevel(int channel) {
    int best = 0;
    for (int level = 1; level < CubeSide; ++level)
        if (std::abs(channel * 255 - CubeLevels[level] * FullScale) <
            std::abs(channel * 255 - CubeLevels[best] * FullScale))
            best = level;
    return best;
}

// A colour with a hue goes to the cube colour of the nearest level in each
// channel, which keeps its hue (a dark blue lies nearer a dark grey or black
// by any distance, and must stay blue). A grey goes to the grey of the cube or
// the ramp that looks nearest.
int nearestPaletteColour(Rgb colour) {
    if (saturation(colour) >= GreyLimit)
        return CubeStart + CubeSide * CubeSide * nearestCubeLevel(colour.red) +
               CubeSide * nearestCubeLevel(colour.green) + nearestCubeLevel(colour.blue);
    Lab wanted = toLab(colour);
    int best = CubeStart;
    double bestDistance = distance(wanted, toLab(paletteColour(best)));
    for (int index = CubeStart + 1; index < PaletteSize; ++index) {
        double d = distance(wanted, toLab(paletteColour(index)));
        if (d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

// A grey on the basic colours: black, white, and on 16 colours also dark grey
// and bright white.
int basicGrey(double brightness, bool sixteen) {
    if (!sixteen) return brightness < 0.5 ? Black : White;
    if (brightness < 0.3) return Black;
    if (brightness < 0.6) return Black + BrightOffset;
    return brightness < BrightLimit ? White : White + BrightOffset;
}

// The colour's hue in sixths of the circle from red, 0 to 6.
double hueSixths(Rgb colour) {
    int high = std::max({colour.red, colour.green, colour.blue});
    double span = high - std::min({colour.red, colour.green, colour.blue});
    if (high == colour.red)
        return (colour.green - colour.blue) / span + (colour.green < colour.blue ? 6.0 : 0.0);
    if (high == colour.green) return 2.0 + (colour.blue - colour.red) / span;
    return 4.0 + (colour.red - colour.green) / span;
}

// The basic colour of the same hue; the values a terminal gives its basic
// colours differ too much for a nearest-value match to mean anything.
int nearestBasicColour(Rgb colour, bool sixteen) {
    double brightness = std::max({colour.red, colour.green, colour.blue}) / double{FullScale};
    if (brightness < DarkLimit) return Black;
    if (saturation(colour) < GreyLimit) return basicGrey(brightness, sixteen);
    int basic = HueColours[std::lround(hueSixths(colour)) % 6];
    return sixteen && brightness > BrightLimit ? basic + BrightOffset : basic;
}

// White text on a dark background, black on a light one.
int readableForeground(int background) {
    constexpr double MiddleLightness = 50.0;
    return toLab(paletteColour(background)).lightness < MiddleLightness ? White : Black;
}

}  // namespace

bool redefinesFileColours(TerminalColours terminal) {
    return terminal.mayRedefine && terminal.count >= FirstFileColour + 2 * BuiltInPairs;
}

int nearestColour(Rgb colour, int terminalColourCount) {
    Rgb inRange = clamped(colour);
    if (terminalColourCount >= PaletteSize) return nearestPaletteColour(inRange);
    return nearestBasicColour(inRange, terminalColourCount >= 16);
}

PairColourNumbers filePairColourNumbers(int pair, Rgb foreground, Rgb background,
                                        TerminalColours terminal) {
    if (redefinesFileColours(terminal)) {
        int first = FirstFileColour + 2 * (pair - 1);
        return {first, first + 1};
    }
    PairColourNumbers colours = {nearestColour(foreground, terminal.count),
                                 nearestColour(background, terminal.count)};
    if (colours.foreground == colours.background)
        colours.foreground = readableForeground(colours.background);
    return colours;
}

PairColourNumbers builtInPairColourNumbers(int pair) {
    return {BuiltInForeground[pair - 1], BuiltInBackground};
}
