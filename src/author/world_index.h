// Quick lookups on the loaded world for the checker, which asks them of every
// condition, effect and item change: the action of a scene with a number, the
// object of a scene with an id, and the states each action can be in.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "world/world.h"

// Numbers and ids below this are looked up in tables, others in hash maps.
constexpr int32_t IndexedNumbers = 1024;
// States below this are kept as bits, others in a hash set.
constexpr int32_t IndexedStates = 64;

struct WorldIndex {
    int16_t actions[MaxScenes][IndexedNumbers];  // position + 1 of the last action with num
    int16_t objects[MaxScenes][IndexedNumbers];  // position + 1 of the last object with id
    std::unordered_map<int64_t, int> otherActions;
    std::unordered_map<int64_t, int> otherObjects;
    uint64_t states[MaxScenes][MaxActions];   // bit s: the action can be in state s
    std::unordered_set<int64_t> otherStates;  // (scene, position, state) keys
};

// Indexes the actions and objects of the loaded scenes; no states yet.
void indexWorld(WorldIndex& index);

// The position of the last action of `scene` numbered `num`, as the engine
// finds it; -1 when none.
int indexedAction(const WorldIndex& index, int64_t scene, int32_t num);

// True when `scene` is loaded and has an object with `id`.
bool indexedObject(const WorldIndex& index, int64_t scene, int32_t id);

// Notes that the action numbered `num` of `scene` can be in `state`, and in
// what running it makes of it; nothing when there is no such action.
void addReachableState(WorldIndex& index, int32_t scene, int32_t num, int32_t state);

bool canBeInState(const WorldIndex& index, int32_t scene, int position, int32_t state);

// The state a run leaves an action in: 0 becomes 1, 2 becomes 3.
int32_t stateAfterRun(int32_t state);
