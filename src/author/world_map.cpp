#include "author/world_map.h"

#include <cstring>

#include "world/glyphs.h"
#include "world/scene_file.h"
#include "world/verb_file.h"

namespace {

constexpr int DirectionCount = 4;
// In the order of the exit numbers effects use: east, west, north, south.
constexpr const char* DirectionNames[DirectionCount] = {"восток", "запад", "север", "юг"};
constexpr int StartScene = 1;

int32_t exitOf(const Scene& scene, int direction) {
    const int32_t exits[DirectionCount] = {scene.exitEast, scene.exitWest, scene.exitNorth,
                                           scene.exitSouth};
    return exits[direction];
}

bool isPlace(int32_t scene) {
    return scene >= 1 && scene < inUse(game.sceneCount, MaxScenes);
}

// Calls `visit(scene, action, effect)` for every effect that sets an exit.
template <typename Visit>
void forEachExitEffect(Visit visit) {
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        for (int p = 0; p + 1 < inUse(scene.actionCount, MaxActions); ++p)
            for (const Effect& effect : scene.actions[p].effects) {
                if (effect.kind == 0) break;
                if (effect.kind >= 1000) visit(s, scene.actions[p], effect);
            }
    }
}

// True when some effect changes that exit of that scene.
bool changedByEffects(int scene, int direction) {
    bool changed = false;
    forEachExitEffect([&](int, const Action&, const Effect& effect) {
        changed = changed || (effect.kind - 1000 == scene && effect.b == direction);
    });
    return changed;
}

// Marks the scenes reachable from the start through exits and the exits that
// effects open.
void markReachable(bool (&reached)[MaxScenes]) {
    reached[StartScene] = isPlace(StartScene);
    for (bool grew = true; grew;) {
        grew = false;
        auto reach = [&](int32_t from, int32_t to) {
            if (isPlace(from) && reached[from] && isPlace(to) && !reached[to])
                reached[to] = grew = true;
        };
        for (int s = 1; s < inUse(game.sceneCount, MaxScenes); ++s)
            for (int d = 0; d < DirectionCount; ++d) reach(s, exitOf(game.scenes[s], d));
        forEachExitEffect(
            [&](int, const Action&, const Effect& effect) { reach(effect.kind - 1000, effect.a); });
    }
}

// Writes CP866 text as a dot string's content: UTF-8, quotes and backslashes
// escaped, the trailing space of a stored text dropped.
void writeQuoted(const char* text, std::FILE* out) {
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    for (size_t k = 0; k < length; ++k) {
        if (text[k] == '"' || text[k] == '\\') std::fputc('\\', out);
        char bytes[4];
        int n = encodeUtf8(cp866Glyphs[static_cast<unsigned char>(text[k])], bytes);
        std::fwrite(bytes, 1, n, out);
    }
}

// The object an action names first, or null.
const SceneObject* firstObjectOf(const Action& action) {
    const Verb* verb = nullptr;
    for (int v = 0; v + 1 < inUse(game.verbCount, MaxVerbs); ++v)
        if (std::strcmp(game.verbs[v].name, action.verbName) == 0) verb = &game.verbs[v];
    if (verb == nullptr || verb->objectCount < 1) return nullptr;
    int32_t scene = verb->objectCount == 2 ? action.where / 1000 : action.where;
    if (!isPlace(scene)) return nullptr;
    int position = lastObjectPosition(game.scenes[scene], action.what);
    return position < 0 ? nullptr : &game.scenes[scene].objects[position];
}

// "verb object" of an action, as the player types it.
void writeActionName(const Action& action, std::FILE* out) {
    writeQuoted(action.verbName, out);
    const SceneObject* object = firstObjectOf(action);
    if (object == nullptr) return;
    std::fputc(' ', out);
    writeQuoted(object->nameForms[NameFormCount - 1], out);
}

void writeScenes(std::FILE* out) {
    bool reached[MaxScenes] = {};
    markReachable(reached);
    for (int s = 1; s < inUse(game.sceneCount, MaxScenes); ++s) {
        std::fprintf(out, "  s%d [label=\"%d: ", s, s);
        writeQuoted(game.scenes[s].name, out);
        if (reached[s])
            std::fputs("\"];\n", out);
        else
            std::fputs("\\n(недостижима)\", style=\"dashed,bold\", color=red];\n", out);
    }
}

void writeExits(std::FILE* out) {
    for (int s = 1; s < inUse(game.sceneCount, MaxScenes); ++s)
        for (int d = 0; d < DirectionCount; ++d) {
            int32_t to = exitOf(game.scenes[s], d);
            if (!isPlace(to)) continue;
            std::fprintf(out, "  s%d -> s%d [label=\"%s\"%s];\n", s, to, DirectionNames[d],
                         changedByEffects(s, d) ? ", style=dashed" : "");
        }
}

// One dashed edge per exit an action opens; one dotted edge back to the
// scene itself for an exit an action closes.
void writeExitEffects(std::FILE* out) {
    forEachExitEffect([&](int, const Action& action, const Effect& effect) {
        int32_t from = effect.kind - 1000;
        if (!isPlace(from) || effect.b < 0 || effect.b >= DirectionCount) return;
        bool opens = isPlace(effect.a);
        if (!opens && effect.a != -1) return;
        std::fprintf(out, "  s%d -> s%d [style=dashed, label=\"%s%s: ", from,
                     opens ? effect.a : from, DirectionNames[effect.b], opens ? "" : " закрывает");
        writeActionName(action, out);
        std::fputs("\"];\n", out);
    });
}

}  // namespace

MapResult printMap(std::FILE* out) {
    resetGameState();
    loadVerbs();
    if (loadScenes() == SceneFileMissing) return MapUnreadable;
    std::fputs("digraph world {\n  node [shape=box];\n", out);
    writeScenes(out);
    writeExits(out);
    writeExitEffects(out);
    std::fputs("}\n", out);
    return MapWritten;
}
