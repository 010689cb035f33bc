// What an effect does, told once from its kind (and, for -1, its b): every
// reader of effects switches on the named case.
#pragma once

#include <cstdint>

#include "world/world.h"

enum class EffectKind {
    EndOfList,       // kind 0 closes the list
    SetExit,         // kind 1000 and up: exit b of scene kind - 1000 leads to a
    SetActionState,  // kind 1 to 999: action num kind of scene a gets state b
    EndGame,         // kind -1 with b -1
    SetSceneState,   // kind -1000: scene a gets state b
    SetObjectState,  // any other negative kind -n: object n of scene a gets state b
};

constexpr int32_t SetExitBase = 1000;
constexpr int32_t SceneStateKind = -1000;
constexpr int32_t EndGameKind = -1;

constexpr EffectKind classifyEffect(const Effect& effect) {
    if (effect.kind == 0) return EffectKind::EndOfList;
    if (effect.kind >= SetExitBase) return EffectKind::SetExit;
    if (effect.kind > 0) return EffectKind::SetActionState;
    if (effect.kind == EndGameKind && effect.b == -1) return EffectKind::EndGame;
    if (effect.kind == SceneStateKind) return EffectKind::SetSceneState;
    return EffectKind::SetObjectState;
}

// The scene whose exit a SetExit effect changes.
constexpr int32_t exitEffectScene(const Effect& effect) {
    return effect.kind - SetExitBase;
}
