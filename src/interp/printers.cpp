/*
 * Turns scene and object records, action texts, score changes and interpreter messages into lines
 * passed to sayLine, each tagged with its LineKind. A description is stored as variants separated
 * by "@", and sayVariant copies out the one that the record's state selects. A scene's description
 * is followed by an exits line listing its open directions, built in an 80-byte buffer where
 * appendCut cuts off what does not fit.
 */
#include "interp/printers.h"

#include <cstdio>
#include <cstring>

#include "interp/tables.h"
#include "world/cp866.h"
#include "world/directions.h"

namespace {

constexpr int ExitsLineSize = 80;

// "Вы видите выходы к: ", the open directions and a full stop.
void composeExitsLine(const Scene& scene, char* line) {
    line[0] = '\0';
    appendCut(line, ExitsLineSize, "Вы видите выходы к: "_cp);
    bool first = true;
    for (int d = 0; d < DirectionCount; ++d) {
        // exitOf gives -1 for a closed direction, so only open ones are listed, with ", " before
        // every one but the first.
        if (exitOf(scene, d) == -1) continue;
        if (!first) appendCut(line, ExitsLineSize, ", ");
        appendCut(line, ExitsLineSize, Directions[d].towards);
        first = false;
    }
    appendCut(line, ExitsLineSize, ".");
}

// Says the description variant that `state` chooses: the text from the
// variant's start up to the next "@".
void sayVariant(LineKind kind, const char* description, int size, int state) {
    char variant[SceneDescriptionSize];
    const char* start = description + selectVariant(description, state);
    // The variant runs to the next "@" or to the end of the text, with the scan bounded by `size`.
    // For example, if selectVariant points `start` at "b@c", memchr finds "@" at offset 1, so
    // length is 1 and the line said is "b".
    int length = static_cast<int>(strnlen(start, static_cast<std::size_t>(size)));
    const char* end = static_cast<const char*>(std::memchr(start, '@', length));
    if (end != nullptr) length = static_cast<int>(end - start);
    std::memcpy(variant, start, static_cast<std::size_t>(length));
    variant[length] = '\0';
    sayLine(kind, variant);
}

}  // namespace

void printMessage(const char* text) {
    sayLine(LineKind::Message, text);
}

void printSceneDescription(const Scene& scene) {
    sayVariant(LineKind::SceneText, scene.description, SceneDescriptionSize, scene.state);
    char exitsLine[ExitsLineSize];
    composeExitsLine(scene, exitsLine);
    sayLine(LineKind::Exits, exitsLine);
}

void printObjectDescription(const SceneObject& object) {
    sayVariant(LineKind::ObjectText, object.description, ObjectDescriptionSize, object.state);
}

void printActionText(const Action& action) {
    sayLine(LineKind::ActionText, action.text);
}

void printScoreLine(int32_t points) {
    char line[ScoreTextSize];
    std::snprintf(line, sizeof line, "%s%d", "счет +"_cp, static_cast<int>(points));
    sayLine(LineKind::Score, line);
}
