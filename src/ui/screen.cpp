#include "ui/screen.h"

#include <cstring>

#include "ui/colour_scheme.h"
#include "ui/input_line.h"
#include "ui/output.h"
#include "ui/terminal.h"
#include "world/config.h"
#include "world/cp866.h"

namespace {

// The game area's bands in casual mode.
constexpr int CasualOutputRows = 22;
constexpr int InputTop = 22;
constexpr int InputRows = 1;
constexpr int MenuTop = 23;
constexpr int MenuRows = 2;

constexpr int FirstSceneRow = 3;  // rows 0 and 1 hold the heading, row 2 stays empty
constexpr int HeadingCentre = 40;

// The output window and the row where its next output starts. Its last row
// is spare: the row counter may stand there only until the command is done.
TextArea output;

// ---- Layout ----

// The top-left corner of the game area, centred on the terminal.
int areaTop() {
    return (terminalRows() - AreaRows) / 2;
}
int areaLeft() {
    return (terminalColumns() - AreaColumns) / 2;
}

// Creates a window as wide as the game area, `top` rows below the area's top;
// false when it would not fit on the terminal or curses refuses it.
bool placeWindow(WindowName window, int rows, int top) {
    int screenTop = areaTop() + top;
    bool fits = screenTop >= 0 && screenTop + rows <= terminalRows() && areaLeft() >= 0 &&
                areaLeft() + AreaColumns <= terminalColumns();
    return fits && openWindow(window, rows, AreaColumns, screenTop, areaLeft());
}

// Places the windows of the mode's layout, centred on the terminal: the
// frame and, in casual mode, the output, menu and command-line bands inside
// it (outside casual mode the output window is the frame). False when they
// do not fit.
bool placeGameWindows() {
    if (!placeWindow(OuterWindow, AreaRows, 0)) return false;
    return !settings.casualMode || (placeWindow(OutputWindow, CasualOutputRows, 0) &&
                                    placeWindow(MenuWindow, MenuRows, MenuTop) &&
                                    placeWindow(InputWindow, InputRows, InputTop));
}

bool openCasualWindows() {
    if (!placeGameWindows()) return false;
    clearWindow(OuterWindow);
    clearWindow(MenuWindow);
    clearWindow(InputWindow);
    setBackgroundPair(MenuWindow, NormalPair);
    setBackgroundPair(InputWindow, SystemPair);
    refreshWindow(OuterWindow);
    refreshWindow(MenuWindow);
    refreshWindow(InputWindow);
    return true;
}

// Outside casual mode one window is both the frame and the output window.
bool openSingleWindow() {
    if (!placeGameWindows()) return false;
    shareWindow(OutputWindow, OuterWindow);
    return true;
}

void prepareOutputWindow() {
    setBackgroundPair(OutputWindow, NormalPair);
    eraseWindow(OutputWindow);
    refreshWindow(OutputWindow);
    setPair(OutputWindow, 0);
    enableKeyReads(OutputWindow);
    if (settings.casualMode) enableKeyReads(InputWindow);
    enableScrolling(OutputWindow);
}

// ---- The output record ----

void showLine(const GameLine& line) {
    layOutLine(output, line);
}

void replaceEcho() {
    takeBackEcho(output);
}

// Waits for a lower-case Latin y or n; true for y. No, once a stop is
// requested: the game goes on to be put away as it stands.
bool waitYesNo() {
    for (;;) {
        int key = readKey(OutputWindow);
        if (key == 'y') return true;
        if (key == 'n' || key == KeyStop) return false;
    }
}

bool askOnScreen(const char* question) {
    layOutLine(output, GameLine{LineKind::Message, question, nullptr, 0});
    return waitYesNo();
}

// The last command's output is caught up with first. Outside casual mode the
// command is typed into the output and stays there as part of the
// transcript; the reply starts on the row below it, in the normal pair.
// False when a stop cut the line short.
bool readCommandOnScreen(InputWords& input) {
    catchUp(output);
    refreshWindow(OutputWindow);
    output.echoRow = -1;
    int complete;
    if (!settings.casualMode) {
        complete = readInputLine(input, output.row, OutputWindow);
        ++output.row;
    } else {
        complete = readInputLine(input, 0, InputWindow);
        refreshWindow(OutputWindow);
        eraseWindow(InputWindow);
        refreshWindow(InputWindow);
    }
    setPair(OutputWindow, NormalPair);
    return complete != 0;
}

// Writes a heading line centred on the 80 columns; one too long to centre
// starts at column 0.
void printCentred(const char* text, int row) {
    int column = HeadingCentre - static_cast<int>(std::strlen(text)) / 2;
    printAt(output.surface, text, row, column < 0 ? 0 : column);
}

void showHeadingOnScreen(const char* title, const char* subtitle) {
    setPair(OutputWindow, SystemPair);
    printCentred(title, 0);
    printCentred(subtitle, 1);
}

// Says goodbye and waits for a key; neither a read that timed out nor a
// change of the terminal's size is one. A stop ends the wait too.
void sayGoodbyeOnScreen(const char* farewell) {
    catchUp(output);
    setPair(OutputWindow, SystemPair);
    printAt(output.surface, farewell, output.row, 0);
    refreshWindow(OutputWindow);
    int key;
    do key = readKey(OutputWindow);
    while (key == KeyNone || key == KeyResize);
}

}  // namespace

// Pairs the file gives are built on its colours where the screen lets them
// be redefined, else on the nearest colours it has; the others keep the
// built-in ones.
void defineGamePairs() {
    TerminalColours terminal = {terminalColours(), mayRedefineColours()};
    for (int pair = NormalPair; pair <= SystemPair; ++pair) {
        PairColourNumbers numbers = builtInPairColourNumbers(pair);
        if (pair <= settings.pairsGiven) {
            const PairColours& file = settings.pairColours[pair - NormalPair];
            Rgb foreground = {file.foreground[0], file.foreground[1], file.foreground[2]};
            Rgb background = {file.background[0], file.background[1], file.background[2]};
            numbers = filePairColourNumbers(pair, foreground, background, terminal);
            if (redefinesFileColours(terminal)) {
                defineColour(numbers.foreground, foreground.red, foreground.green, foreground.blue);
                defineColour(numbers.background, background.red, background.green, background.blue);
            }
        }
        definePair(pair, numbers.foreground, numbers.background);
    }
}

bool openGameWindows() {
    bool opened = settings.casualMode ? openCasualWindows() : openSingleWindow();
    if (!opened) return false;
    prepareOutputWindow();
    followResizes(placeGameWindows, "Нужно окно не меньше 80 на 25"_cp);
    useScreenOutput(settings.casualMode ? CasualOutputRows : AreaRows);
    return true;
}

void useScreenOutput(int outputRows) {
    output = {windowSurface(OutputWindow), FirstSceneRow, outputRows - 2, -1};
    gameOutput = {
        showLine,          replaceEcho, askOnScreen, readCommandOnScreen, showHeadingOnScreen,
        sayGoodbyeOnScreen};
}

int currentOutputRow() {
    return output.row;
}

void setOutputRow(int row) {
    output.row = row;
}
