#include "ui/verb_menu.h"

#include <cstring>

#include "ui/output.h"
#include "world/config.h"
#include "world/world.h"

int selectedVerb = 0;

namespace {

constexpr int MenuRows = 2;

// Writes the name at running cell `cell`, cut at the window's right edge so
// that an overlong name never spills onto the rows below.
void drawName(WindowName menu, const char* name, int length, int cell) {
    int room = AreaColumns - cell % AreaColumns;
    char shown[AreaColumns + 1];
    int shownLength = length < room ? length : room;
    std::memcpy(shown, name, static_cast<std::size_t>(shownLength));
    shown[shownLength] = '\0';
    printAt(windowSurface(menu), shown, cell / AreaColumns, cell % AreaColumns);
}

}  // namespace

void drawVerbMenu(WindowName menu) {
    setPair(menu, NormalPair);
    int verbCount = inUse(game.verbCount, MaxVerbs);
    int cell = 0;
    for (int i = 0; i < verbCount; ++i) {
        if (i == selectedVerb) setPair(menu, SystemPair);
        if (i == selectedVerb + 1) setPair(menu, NormalPair);
        const char* name = game.verbs[i].name;
        int length = static_cast<int>(strnlen(name, VerbNameSize));
        int room = AreaColumns - cell % AreaColumns;
        if (room < length) cell += room;  // a name that does not fit starts the next row
        if (cell / AreaColumns < MenuRows) drawName(menu, name, length, cell);
        cell += length + 1;
    }
    refreshWindow(menu);
}
