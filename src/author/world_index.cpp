/*
 * Indexes the loaded scenes so that actions and objects can be looked up by number, and records
 * the states each action may be in. Numbers below IndexedNumbers go in fixed per-scene arrays, and
 * others go in hash maps keyed by scene and number. States below IndexedStates are bits of a
 * 64-bit mask, and others go in a set. indexWorld clears everything and must run once the game is
 * loaded, before lookups and before addReachableState adds states.
 */
#include "author/world_index.h"

#include <cstring>

namespace {

// The second number goes through uint32_t so a negative one does not sign-extend over the first.
// For example, (3, -1) becomes 0x00000003FFFFFFFF.
int64_t pairKey(int64_t first, int32_t second) {
    return static_cast<int64_t>(static_cast<uint64_t>(first) << 32 | static_cast<uint32_t>(second));
}

bool isIndexed(int32_t number) {
    return number >= 0 && number < IndexedNumbers;
}

bool isLoaded(int64_t scene) {
    return scene >= 0 && scene < inUse(game.sceneCount, MaxScenes);
}

void noteAt(int16_t (&table)[IndexedNumbers], std::unordered_map<int64_t, int>& others, int scene,
            int32_t number, int position) {
    // The array stores position + 1, so the zeroed entries mean absent and findAt turns them into
    // -1. When two entries share a number, the later position overwrites the earlier.
    if (isIndexed(number))
        table[number] = static_cast<int16_t>(position + 1);
    else
        others[pairKey(scene, number)] = position;
}

int findAt(const int16_t (&table)[IndexedNumbers], const std::unordered_map<int64_t, int>& others,
           int64_t scene, int32_t number) {
    if (isIndexed(number)) return table[number] - 1;
    auto found = others.find(pairKey(scene, number));
    return found == others.end() ? -1 : found->second;
}

void addState(WorldIndex& index, int scene, int position, int32_t state) {
    // A state that fits is a bit in the action's mask. Any other state is keyed by the action's
    // global index, scene * MaxActions + position.
    if (state >= 0 && state < IndexedStates)
        index.states[scene][position] |= uint64_t{1} << state;
    else
        index.otherStates.insert(pairKey(scene * MaxActions + position, state));
}

}  // namespace

int32_t stateAfterRun(int32_t state) {
    // A pending state maps to its done counterpart, and every other state is returned as it is.
    if (state == Pending) return Done;
    if (state == RepeatablePending) return RepeatableDone;
    return state;
}

void indexWorld(WorldIndex& index) {
    std::memset(index.actions, 0, sizeof index.actions);
    std::memset(index.objects, 0, sizeof index.objects);
    std::memset(index.states, 0, sizeof index.states);
    index.otherActions.clear();
    index.otherObjects.clear();
    index.otherStates.clear();
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        for (int p = 0; p < inUse(scene.actionCount, MaxActions); ++p)
            noteAt(index.actions[s], index.otherActions, s, scene.actions[p].num, p);
        for (int p = 0; p < inUse(scene.objnum, MaxObjects); ++p)
            noteAt(index.objects[s], index.otherObjects, s, scene.objects[p].id, p);
    }
}

int indexedAction(const WorldIndex& index, int64_t scene, int32_t num) {
    // A scene outside the loaded range always gives -1, before any array is indexed.
    if (!isLoaded(scene)) return -1;
    return findAt(index.actions[scene], index.otherActions, scene, num);
}

bool indexedObject(const WorldIndex& index, int64_t scene, int32_t id) {
    return isLoaded(scene) && findAt(index.objects[scene], index.otherObjects, scene, id) >= 0;
}

void addReachableState(WorldIndex& index, int32_t scene, int32_t num, int32_t state) {
    int position = indexedAction(index, scene, num);
    // Numbers that no loaded action has are ignored.
    if (position < 0) return;
    addState(index, scene, position, state);
    // The state after the action runs is recorded too, so a pending action's done state also
    // counts as one it can be in.
    addState(index, scene, position, stateAfterRun(state));
}

bool canBeInState(const WorldIndex& index, int32_t scene, int position, int32_t state) {
    if (state >= 0 && state < IndexedStates)
        return (index.states[scene][position] >> state & 1) != 0;
    return index.otherStates.count(pairKey(scene * MaxActions + position, state)) != 0;
}
