#include "author/world_map.h"

#include <cstring>

#include "author/game_check.h"
#include "world/directions.h"
#include "world/effect_kind.h"
#include "world/glyphs.h"
#include "world/scene_file.h"
#include "world/verb_file.h"

namespace {

constexpr int StartScene = 1;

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
                if (classifyEffect(effect) == EffectKind::EndOfList) break;
                if (classifyEffect(effect) == EffectKind::SetExit)
                    visit(s, scene.actions[p], effect);
            }
    }
}

// True when some effect changes that exit of that scene.
bool changedByEffects(int scene, int direction) {
    bool changed = false;
    forEachExitEffect([&](int, const Action&, const Effect& effect) {
        changed = changed || (exitEffectScene(effect) == scene && effect.b == direction);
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
        forEachExitEffect([&](int, const Action&, const Effect& effect) {
            reach(exitEffectScene(effect), effect.a);
        });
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

// The node an exit leads to: a scene's, or for a scene that is no place
// of the game, a marked node of its own, declared the first time.
void writeTarget(int32_t to, std::FILE* out) {
    if (isPlace(to)) {
        std::fprintf(out, "s%d", to);
        return;
    }
    std::fprintf(out, "missing%u", static_cast<uint32_t>(to));
}

template <typename Visit>
void forEachExit(Visit visit) {
    for (int s = 1; s < inUse(game.sceneCount, MaxScenes); ++s)
        for (int d = 0; d < DirectionCount; ++d) {
            int32_t to = exitOf(game.scenes[s], d);
            if (to != -1) visit(s, d, to);
        }
}

// The marked nodes of the scenes that exits lead to and that are no place,
// each once.
void writeMissingScenes(std::FILE* out) {
    int32_t written[MaxScenes * DirectionCount + MaxScenes * MaxActions];
    int count = 0;
    auto declare = [&](int32_t to) {
        if (to == -1 || isPlace(to)) return;
        for (int k = 0; k < count; ++k)
            if (written[k] == to) return;
        if (count < static_cast<int>(sizeof written / sizeof written[0])) written[count++] = to;
        std::fputs("  ", out);
        writeTarget(to, out);
        std::fprintf(out, " [label=\"%d: нет такого места\", style=\"dashed,bold\", color=red];\n",
                     to);
    };
    forEachExit([&](int, int, int32_t to) { declare(to); });
    forEachExitEffect([&](int, const Action&, const Effect& effect) { declare(effect.a); });
}

void writeExits(std::FILE* out) {
    forEachExit([&](int s, int d, int32_t to) {
        std::fprintf(out, "  s%d -> ", s);
        writeTarget(to, out);
        std::fprintf(out, " [label=\"%s\"%s];\n", Directions[d].nameUtf8,
                     changedByEffects(s, d) ? ", style=dashed" : "");
    });
}

// One dashed edge per exit an action opens; one dotted edge back to the
// scene itself for an exit an action closes.
void writeExitEffects(std::FILE* out) {
    forEachExitEffect([&](int, const Action& action, const Effect& effect) {
        int32_t from = exitEffectScene(effect);
        if (!isPlace(from) || effect.b < 0 || effect.b >= DirectionCount) return;
        bool opens = effect.a != -1;
        std::fprintf(out, "  s%d -> ", from);
        writeTarget(opens ? effect.a : from, out);
        std::fprintf(out, " [style=dashed, label=\"%s%s: ", Directions[effect.b].nameUtf8,
                     opens ? "" : " закрывает");
        writeActionName(action, out);
        std::fputs("\"];\n", out);
    });
}

}  // namespace

MapResult printMap(std::FILE* out, std::FILE* errors, const char* displayDir) {
    LoadResult loaded = loadForTool(displayDir, errors);
    if (loaded == LoadedNothing) return MapUnreadable;
    if (loaded == LoadedInPart) return MapIncomplete;
    std::fputs("digraph world {\n  node [shape=box];\n", out);
    writeScenes(out);
    writeMissingScenes(out);
    writeExits(out);
    writeExitEffects(out);
    std::fputs("}\n", out);
    return MapWritten;
}
