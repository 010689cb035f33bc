// A set of byte strings kept back to back in one arena and found again by
// their hash: the states the solver has seen, each numbered from 0 in the
// order it was first added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct StateStore {
    std::vector<uint8_t> arena;    // every state's bytes, back to back
    std::vector<uint32_t> starts;  // state n's bytes begin at starts[n], end at starts[n + 1]
    std::vector<uint32_t> slots;   // open addressing: state number + 1, 0 for an empty slot
    std::vector<uint32_t> hashes;  // each slot's state's hash
};

// Empties the store.
void clearStore(StateStore& store);

// The number of the state with these bytes, added as the next number when it
// is new (`added` then true). UINT32_MAX when the arena would pass 4 GB.
uint32_t internState(StateStore& store, const uint8_t* bytes, size_t length, bool& added);

// How many states the store holds.
inline uint32_t stateCount(const StateStore& store) {
    return store.starts.empty() ? 0 : static_cast<uint32_t>(store.starts.size() - 1);
}

inline const uint8_t* stateBytes(const StateStore& store, uint32_t state) {
    return store.arena.data() + store.starts[state];
}

inline const uint8_t* stateEnd(const StateStore& store, uint32_t state) {
    return store.arena.data() + store.starts[state + 1];
}

// The bytes the store has taken from the heap.
size_t storeMemory(const StateStore& store);
