#include "interp/printers.h"

#include <cstdio>
#include <cstring>

#include "interp/game_output.h"
#include "interp/tables.h"
#include "world/cp866.h"

namespace {

constexpr int DescriptionColumn = 2;
constexpr int ExitsLineSize = 80;

// "Вы видите выходы к: ", the open directions and a full stop.
void composeExitsLine(const Scene& scene, char* line) {
    const int32_t exits[] = {scene.exitEast, scene.exitWest, scene.exitNorth, scene.exitSouth};
    const char* names[] = {"востоку"_cp, "западу"_cp, "северу"_cp, "югу"_cp};
    line[0] = '\0';
    appendCut(line, ExitsLineSize, "Вы видите выходы к: "_cp);
    bool first = true;
    for (int k = 0; k < 4; ++k) {
        if (exits[k] == -1) continue;
        if (!first) appendCut(line, ExitsLineSize, ", ");
        appendCut(line, ExitsLineSize, names[k]);
        first = false;
    }
    appendCut(line, ExitsLineSize, ".");
}

}  // namespace

void printMessage(const char* text) {
    gameOutput.usePair(SystemPair);
    gameOutput.printAt(text, 0);
    gameOutput.newRow();
}

void printHighlighted(const char* text) {
    gameOutput.usePair(HighlightPair);
    gameOutput.printAt(text, 0);
    gameOutput.newRow();
    gameOutput.usePair(NormalPair);
}

void printSceneDescription(const Scene& scene) {
    gameOutput.usePair(NormalPair);
    int start = selectVariant(scene.description, scene.state);
    gameOutput.printWrapped(scene.description + start, TextMarkup::Variants, DescriptionColumn);
    gameOutput.spareRows(1);  // no scrolling yet: the exits line may use the spare row
    char exitsLine[ExitsLineSize];
    composeExitsLine(scene, exitsLine);
    gameOutput.printAt(exitsLine, 0);
    gameOutput.newRow();
}

void printObjectDescription(const SceneObject& object) {
    int start = selectVariant(object.description, object.state);
    gameOutput.printWrapped(object.description + start, TextMarkup::Variants, DescriptionColumn);
    gameOutput.newRow();
}

void printActionText(const Action& action) {
    gameOutput.printWrapped(action.text, TextMarkup::Stars, DescriptionColumn);
}

void printScoreLine(int32_t points) {
    gameOutput.usePair(SystemPair);
    gameOutput.newRow();
    char line[ScoreTextSize];
    std::snprintf(line, sizeof line, "%s%d", "счет +"_cp, static_cast<int>(points));
    gameOutput.printAt(line, 0);
}
