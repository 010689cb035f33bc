/*
 * Saves and restores, as a compact byte string, the part of a running game that play can change.
 * buildPlayModel scans every action's effects once and lists, as pointers into the global tables,
 * each exit, scene, action and object state some action could alter, plus the scoring actions.
 * encodePlay and restorePlay walk that same list in the same order, so both must use a model built
 * from the same loaded game. Carried things in scene 0 are saved as the record they copy, plus id
 * and state, and the model caches those sources between calls.
 */
#include "author/play_state.h"

#include <cstring>

#include "interp/effects.h"
#include "interp/tables.h"
#include "world/directions.h"
#include "world/effect_kind.h"

namespace {

// Scene 0's records are copies of a scene's object (scene * MaxObjects +
// position) or of a thing carried from the start (StartSources + position).
constexpr uint16_t StartSources = MaxScenes * MaxObjects;
// One past the last start source; marks a carried record whose original is not known, and callers
// test for it before asking sourceRecord.
constexpr uint16_t UnknownSource = StartSources + MaxObjects;

int loadedScenes() {
    return inUse(game.sceneCount, MaxScenes);
}

// Which exits and states some effect or run can change.
struct Changeable {
    bool exits[MaxScenes][DirectionCount];
    bool sceneState[MaxScenes];
    bool actionState[MaxScenes][MaxActions];
    bool objectState[MaxScenes][MaxObjects];
};

// Marks what the effect can change.
void noteEffect(const Effect& effect, Changeable& changeable) {
    switch (classifyEffect(effect)) {
        case EffectKind::SetExit: {
            // Exit effects give their scene through exitEffectScene and their direction in b,
            // which is checked against DirectionCount.
            int32_t scene = exitEffectScene(effect);
            if (loadedScene(scene) != nullptr && effect.b >= 0 && effect.b < DirectionCount)
                changeable.exits[scene][effect.b] = true;
            break;
        }
        case EffectKind::SetActionState:
            if (loadedScene(effect.a) != nullptr)
                changeable.actionState[effect.a][findActionByNum(effect.a, effect.kind)] = true;
            break;
        case EffectKind::SetSceneState:
            if (loadedScene(effect.a) != nullptr) changeable.sceneState[effect.a] = true;
            break;
        case EffectKind::SetObjectState: {
            // Object effects name the position negatively: kind -1 is position 0, kind -3 is
            // position 2.
            int64_t position = -static_cast<int64_t>(effect.kind) - 1;
            if (loadedScene(effect.a) != nullptr && position < MaxObjects)
                changeable.objectState[effect.a][position] = true;
            break;
        }
        case EffectKind::EndOfList:
        case EffectKind::EndGame:
            break;
    }
}

// Marks what running the actions can change: their own state when it steps
// (0 to 1, 2 to 3), and whatever their effects name.
void findChangeable(Changeable& changeable) {
    for (int s = 0; s < loadedScenes(); ++s) {
        const Scene& scene = game.scenes[s];
        // All but the last in-use action are scanned; a scene with no actions gives a bound of -1
        // and no iterations.
        for (int a = 0; a < inUse(scene.actionCount, MaxActions) - 1; ++a) {
            const Action& action = scene.actions[a];
            if (action.state == Pending || action.state == RepeatablePending)
                changeable.actionState[s][a] = true;
            for (const Effect& effect : action.effects) {
                // A zero kind ends the effect list, so later slots are not read.
                if (effect.kind == 0) break;
                noteEffect(effect, changeable);
            }
        }
    }
}

// The order here (scene by scene: exits by direction, scene state, action states, object states)
// is the byte layout of encoded play. It must be the same when encoding and restoring, and the
// pointers hold only while game.scenes stays in place.
void listFields(PlayModel& model, const Changeable& changeable) {
    model.fields.clear();
    for (int s = 0; s < loadedScenes(); ++s) {
        Scene& scene = game.scenes[s];
        for (int d = 0; d < DirectionCount; ++d)
            if (changeable.exits[s][d]) model.fields.push_back(exitField(scene, d));
        if (changeable.sceneState[s]) model.fields.push_back(&scene.state);
        for (int a = 0; a < inUse(scene.actionCount, MaxActions); ++a)
            if (changeable.actionState[s][a]) model.fields.push_back(&scene.actions[a].state);
        if (s == 0) continue;  // carried things are kept whole
        for (int o = 0; o < inUse(scene.objnum, MaxObjects); ++o)
            if (changeable.objectState[s][o]) model.fields.push_back(&scene.objects[o].state);
    }
}

void listScoring(PlayModel& model) {
    model.scoring.clear();
    // Filling with 0xFF bytes makes each int16 entry -1, meaning the action does not score; the
    // others hold its index in model.scoring.
    std::memset(model.scoringIndex, 0xFF, sizeof model.scoringIndex);
    for (int s = 0; s < loadedScenes(); ++s) {
        const Scene& scene = game.scenes[s];
        for (int a = 0; a < inUse(scene.actionCount, MaxActions) - 1; ++a) {
            if (scene.actions[a].score <= 0) continue;
            model.scoringIndex[s][a] = static_cast<int16_t>(model.scoring.size());
            model.scoring.push_back(&scene.actions[a]);
        }
    }
}

// ---- Carried things ----

const SceneObject* sourceRecord(uint16_t source) {
    // Below StartSources the number splits into scene and position: scene 3, position 5 is 3 *
    // MaxObjects + 5.
    if (source >= StartSources) return &startingObjects.objects[source - StartSources];
    return &game.scenes[source / MaxObjects].objects[source % MaxObjects];
}

// Only the text is compared, because id and state are saved separately, so a copy whose state
// changed still matches.
bool isCopyOf(const SceneObject& copy, uint16_t source) {
    if (source >= UnknownSource) return false;
    const SceneObject& record = *sourceRecord(source);
    return std::memcmp(copy.nameForms, record.nameForms, sizeof copy.nameForms) == 0 &&
           std::memcmp(copy.description, record.description, sizeof copy.description) == 0;
}

// The record that taking the item `code` copies, as the item transfer finds it.
uint16_t takenFrom(ItemCode code) {
    // Item codes hold the home scene in the hundreds: 1204 is object id 4 of scene 12, and 7 is id
    // 7 among the starting objects.
    int home = code / 100;
    int id = code % 100;
    if (home == 0) {
        int position = lastPositionWithId(startingObjects.objects, startingObjects.objnum, id);
        // A missing id falls back to starting position 0, which isCopyOf then tests like any other
        // source.
        return static_cast<uint16_t>(StartSources + (position < 0 ? 0 : position));
    }
    if (loadedScene(home) == nullptr) return UnknownSource;
    return static_cast<uint16_t>(home * MaxObjects + findObjectById(home, id));
}

// Any record the copy matches; UnknownSource when none does.
uint16_t searchSource(const SceneObject& copy) {
    // Scene 0 is skipped because it holds the copies themselves; every slot up to MaxObjects is
    // tried, and the lowest scene and position win when several match.
    for (int s = 1; s < loadedScenes(); ++s)
        for (int o = 0; o < MaxObjects; ++o)
            if (isCopyOf(copy, static_cast<uint16_t>(s * MaxObjects + o)))
                return static_cast<uint16_t>(s * MaxObjects + o);
    for (int o = 0; o < MaxObjects; ++o)
        if (isCopyOf(copy, static_cast<uint16_t>(StartSources + o)))
            return static_cast<uint16_t>(StartSources + o);
    return UnknownSource;
}

// What scene 0's record at `position` is a copy of: as before, as its
// inventory entry says, or found by its contents.
uint16_t sourceOfCarried(PlayModel& model, int position) {
    const SceneObject& copy = game.scenes[0].objects[position];
    uint16_t known = model.carriedSource[position];
    // The cached source is tried first, so a record keeps the same source across saves while its
    // text still matches.
    if (isCopyOf(copy, known)) return known;
    // Inventory entry k is taken to describe scene 0's record k.
    if (position < inUse(game.inventory.count, MaxItems)) {
        uint16_t taken = takenFrom(game.inventory.items[position]);
        if (isCopyOf(copy, taken)) return taken;
    }
    return searchSource(copy);
}

// ---- Numbers as bytes ----

void putNumber(std::vector<uint8_t>& out, int32_t value) {
    // Zigzag, then seven bits per byte, low bits first, with the high bit meaning more follows: 1
    // becomes 0x02, -1 becomes 0x01, and 300 becomes 600, written as 0xD8 0x04.
    uint32_t bits = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    for (; bits >= 0x80; bits >>= 7) out.push_back(static_cast<uint8_t>(bits | 0x80));
    out.push_back(static_cast<uint8_t>(bits));
}

int32_t takeNumber(const uint8_t*& bytes, const uint8_t* end) {
    uint32_t bits = 0;
    // At most five bytes are read, and running out of input ends the number early, so a truncated
    // string decodes to zeros.
    for (int shift = 0; bytes < end && shift < 35; shift += 7) {
        uint8_t byte = *bytes++;
        bits |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    // Undoes the zigzag: bits 600 give 300, bits 1 give -1.
    return static_cast<int32_t>(bits >> 1) ^ -static_cast<int32_t>(bits & 1);
}

}  // namespace

void buildPlayModel(PlayModel& model) {
    // Static keeps the large table off the stack; the next line clears what the previous build
    // marked.
    static Changeable changeable;
    changeable = Changeable{};
    findChangeable(changeable);
    listFields(model, changeable);
    listScoring(model);
    // Cached sources belong to the previous build, so they are reset.
    forgetCarriedSources(model);
}

// Layout: current scene, one ended byte, each listed field, inventory count and items, carried
// count, then source, id and state per record, and finally the scored bytes raw with no length,
// which restorePlay takes as everything left.
void encodePlay(PlayModel& model, const PlayProgress& progress, std::vector<uint8_t>& out) {
    out.clear();
    putNumber(out, game.currentScene);
    out.push_back(progress.ended ? 1 : 0);
    for (const int32_t* field : model.fields) putNumber(out, *field);
    const Inventory& inventory = game.inventory;
    // The raw count is written while the loops clamp it with inUse; restorePlay clamps the same
    // way.
    putNumber(out, inventory.count);
    for (int k = 0; k < inUse(inventory.count, MaxItems); ++k) putNumber(out, inventory.items[k]);
    const Scene& carried = game.scenes[0];
    putNumber(out, carried.objnum);
    int objects = inUse(carried.objnum, MaxObjects);
    for (int p = 0; p < objects; ++p) {
        // Refreshes the cache as a side effect, so a later restorePlay can skip copying text that
        // is already in place.
        model.carriedSource[p] = sourceOfCarried(model, p);
        putNumber(out, model.carriedSource[p]);
        putNumber(out, carried.objects[p].id);
        putNumber(out, carried.objects[p].state);
    }
    for (int p = objects; p < MaxObjects; ++p) model.carriedSource[p] = UnknownSource;
    out.insert(out.end(), progress.scored.begin(), progress.scored.end());
}

void restorePlay(PlayModel& model, const uint8_t* bytes, const uint8_t* end,
                 PlayProgress& progress) {
    game.currentScene = takeNumber(bytes, end);
    progress.ended = bytes < end && *bytes++ != 0;
    for (int32_t* field : model.fields) *field = takeNumber(bytes, end);
    Inventory& inventory = game.inventory;
    inventory.count = takeNumber(bytes, end);
    int items = inUse(inventory.count, MaxItems);
    for (int k = 0; k < items; ++k) inventory.items[k] = takeNumber(bytes, end);
    // Slots past the count are zeroed so earlier items do not linger.
    for (int k = items; k < MaxItems; ++k) inventory.items[k] = 0;
    Scene& carried = game.scenes[0];
    carried.objnum = takeNumber(bytes, end);
    for (int p = 0; p < inUse(carried.objnum, MaxObjects); ++p) {
        auto source = static_cast<uint16_t>(takeNumber(bytes, end));
        SceneObject& copy = carried.objects[p];
        // Text is copied only when the saved source differs from the one in place; an unknown
        // source leaves the record's text as it is.
        if (source != model.carriedSource[p] && source < UnknownSource) {
            const SceneObject& record = *sourceRecord(source);
            std::memcpy(copy.nameForms, record.nameForms, sizeof copy.nameForms);
            std::memcpy(copy.description, record.description, sizeof copy.description);
            model.carriedSource[p] = source;
        }
        copy.id = takeNumber(bytes, end);
        copy.state = takeNumber(bytes, end);
    }
    progress.scored.assign(bytes, end);
}

void forgetCarriedSources(PlayModel& model) {
    for (uint16_t& source : model.carriedSource) source = UnknownSource;
}

// Reads the ended flag without decoding the rest; it expects bytes written by encodePlay, where
// the flag byte directly follows the first number.
bool hasEnded(const uint8_t* bytes) {
    while ((*bytes & 0x80) != 0) ++bytes;  // the current scene
    // The loop stops on the last byte of the scene number, so the flag is one past it.
    return bytes[1] != 0;
}
