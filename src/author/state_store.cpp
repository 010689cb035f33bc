/*
 * Interns byte strings by content, giving each new one the next number. A lookup hashes the bytes,
 * probes an open-addressed table linearly from the hash's low bits, and compares the stored bytes
 * where the hashes match. A new string is appended to the arena, its end offset is pushed onto
 * starts, and its number plus one goes into a slot. The slot count is a power of two and grows to
 * stay under half full.
 */
#include "author/state_store.h"

#include <cstring>

namespace {

// Must be a power of two, because slots are chosen by masking.
constexpr uint32_t FirstSlots = 1u << 12;

// Folds high bits into low ones, since a slot is taken from the low bits alone.
uint64_t mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

// A 32-bit hash of the bytes, eight at a time.
uint32_t hashBytes(const uint8_t* bytes, size_t length) {
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ length;
    size_t k = 0;
    for (; k + 8 <= length; k += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + k, 8);
        hash = mix(hash ^ word) * 0x9E3779B97F4A7C15ULL;
    }
    // The last 0 to 7 bytes are read into a zeroed word, and the length also goes into the top
    // byte.
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + k, length - k);
    hash = mix(hash ^ tail ^ (static_cast<uint64_t>(length) << 56));
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

bool sameBytes(const StateStore& store, uint32_t state, const uint8_t* bytes, size_t length) {
    // The lengths are compared before any bytes are, so memcmp never reads past either string.
    size_t stored = store.starts[state + 1] - store.starts[state];
    return stored == length && std::memcmp(stateBytes(store, state), bytes, length) == 0;
}

// Places the state in the first empty slot its hash leads to.
void place(std::vector<uint32_t>& slots, std::vector<uint32_t>& hashes, uint32_t state,
           uint32_t hash) {
    uint32_t mask = static_cast<uint32_t>(slots.size() - 1);
    uint32_t slot = hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = state + 1;
    hashes[slot] = hash;
}

// Doubles the slots when they are half full.
void growIfNeeded(StateStore& store) {
    // With 4096 slots, the 2048th state makes 2048 * 2 >= 4096 true, and the table grows to 8192.
    if (static_cast<size_t>(stateCount(store)) * 2 < store.slots.size()) return;
    std::vector<uint32_t> slots(store.slots.size() * 2, 0);
    std::vector<uint32_t> hashes(slots.size(), 0);
    // The stored hashes are reused, so no state's bytes are hashed again.
    for (size_t k = 0; k < store.slots.size(); ++k)
        if (store.slots[k] != 0) place(slots, hashes, store.slots[k] - 1, store.hashes[k]);
    store.slots.swap(slots);
    store.hashes.swap(hashes);
}

}  // namespace

void clearStore(StateStore& store) {
    store = StateStore{};
    // The leading 0 makes stateCount equal starts.size() - 1, and makes state n's bytes run from
    // starts[n] to starts[n + 1].
    store.starts.push_back(0);
    store.slots.assign(FirstSlots, 0);
    store.hashes.assign(FirstSlots, 0);
}

uint32_t internState(StateStore& store, const uint8_t* bytes, size_t length, bool& added) {
    added = false;
    uint32_t hash = hashBytes(bytes, length);
    uint32_t mask = static_cast<uint32_t>(store.slots.size() - 1);
    for (uint32_t slot = hash & mask; store.slots[slot] != 0; slot = (slot + 1) & mask) {
        uint32_t state = store.slots[slot] - 1;
        if (store.hashes[slot] == hash && sameBytes(store, state, bytes, length)) return state;
    }
    // Offsets are 32-bit, so the arena must stay below 4 GB. UINT32_MAX is the solver's NoState.
    if (store.arena.size() + length > UINT32_MAX) return UINT32_MAX;
    uint32_t state = stateCount(store);
    store.arena.insert(store.arena.end(), bytes, bytes + length);
    store.starts.push_back(static_cast<uint32_t>(store.arena.size()));
    place(store.slots, store.hashes, state, hash);
    // Growth comes after placing the new state, so the count it checks includes that state.
    growIfNeeded(store);
    added = true;
    return state;
}

size_t storeMemory(const StateStore& store) {
    return store.arena.capacity() + store.starts.capacity() * sizeof(uint32_t) +
           (store.slots.capacity() + store.hashes.capacity()) * sizeof(uint32_t);
}
