// What play can change in a loaded game, and a compact encoding of it: the
// solver's states. Texts, names, conditions and effects never change, so a
// state holds only the current scene, the exits and states that some effect
// or some run of an action can change, the things carried (each as the
// record it is a copy of, with its id and state), which scoring actions have
// scored, and whether the game has ended.
#pragma once

#include <cstdint>
#include <vector>

#include "world/world.h"

constexpr int NoScoring = -1;

struct PlayModel {
    std::vector<int32_t*> fields;        // the changeable exits and states, in a fixed order
    std::vector<const Action*> scoring;  // the actions with points, in table order
    int16_t scoringIndex[MaxScenes][MaxActions];  // each action's place in `scoring`, or NoScoring
    uint16_t carriedSource[MaxObjects];           // what each of scene 0's records is a copy of
};

// The part of a state that lives outside the game's tables.
struct PlayProgress {
    bool ended;
    std::vector<uint8_t> scored;  // one bit for each scoring action
};

// Finds what play can change in the game now in the tables, which must be
// as loading left it.
void buildPlayModel(PlayModel& model);

// The bytes of one scoring bit set.
inline int scoredBytes(const PlayModel& model) {
    return static_cast<int>((model.scoring.size() + 7) / 8);
}

inline bool hasScored(const PlayProgress& progress, int index) {
    return (progress.scored[index / 8] >> (index % 8) & 1) != 0;
}

inline void markScored(PlayProgress& progress, int index) {
    progress.scored[index / 8] =
        static_cast<uint8_t>(progress.scored[index / 8] | 1 << (index % 8));
}

// Appends the state of the tables and `progress` to `out`, which is cleared first.
void encodePlay(PlayModel& model, const PlayProgress& progress, std::vector<uint8_t>& out);

// Puts an encoded state back into the tables and `progress`.
void restorePlay(PlayModel& model, const uint8_t* bytes, const uint8_t* end,
                 PlayProgress& progress);

// Forgets which records scene 0's copies were made from, after the tables
// were changed without being encoded: the next restore copies them afresh.
void forgetCarriedSources(PlayModel& model);

// True when the encoded state is one in which the game has ended.
bool hasEnded(const uint8_t* bytes);
