/*
 * Sorts an effect by its kind: zero ends the list, positive kinds split at 1000, and negative
 * kinds check the two special ones first.
 */
#include "world/effect_kind.h"

namespace {

constexpr int32_t SceneStateKind = -1000;
constexpr int32_t EndGameKind = -1;

}  // namespace

EffectKind classifyEffect(const Effect& effect) {
    if (effect.kind == 0) return EffectKind::EndOfList;
    if (effect.kind >= SetExitBase) return EffectKind::SetExit;
    if (effect.kind > 0) return EffectKind::SetActionState;
    // Kind -1 with any other b is object 1's state.
    if (effect.kind == EndGameKind && effect.b == -1) return EffectKind::EndGame;
    if (effect.kind == SceneStateKind) return EffectKind::SetSceneState;
    return EffectKind::SetObjectState;
}
