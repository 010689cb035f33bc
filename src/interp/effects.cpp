#include "interp/effects.h"

#include <cstdint>

#include "interp/printers.h"
#include "interp/tables.h"
#include "world/directions.h"
#include "world/effect_kind.h"

namespace {

void setExit(const Effect& effect) {
    Scene* scene = loadedScene(exitEffectScene(effect));
    int32_t* exit = scene == nullptr ? nullptr : exitField(*scene, effect.b);
    if (exit != nullptr) *exit = effect.a;
}

void setActionState(const Effect& effect) {
    if (loadedScene(effect.a) == nullptr) return;
    game.scenes[effect.a].actions[findActionByNum(effect.a, effect.kind)].state = effect.b;
}

void setSceneState(const Effect& effect) {
    Scene* scene = loadedScene(effect.a);
    if (scene != nullptr) scene->state = effect.b;
}

// The object is counted from 1 in table order: kind -n names position n - 1.
void setObjectState(const Effect& effect) {
    Scene* scene = loadedScene(effect.a);
    int64_t position = -static_cast<int64_t>(effect.kind) - 1;
    if (scene == nullptr || position >= inUse(scene->objnum, MaxObjects)) return;
    scene->objects[position].state = effect.b;
}

// Applies the effects in list order; GameOver as soon as one ends the game.
ActionResult applyEffects(const Action& action) {
    for (const Effect& effect : action.effects) {
        switch (classifyEffect(effect)) {
            case EffectKind::EndOfList:
                return Performed;
            case EffectKind::SetExit:
                setExit(effect);
                break;
            case EffectKind::SetActionState:
                setActionState(effect);
                break;
            case EffectKind::EndGame:
                return GameOver;
            case EffectKind::SetSceneState:
                setSceneState(effect);
                break;
            case EffectKind::SetObjectState:
                setObjectState(effect);
                break;
        }
    }
    return Performed;
}

// The item code of object `id` of scene `sceneIndex`, when it fits an ItemCode.
bool itemCodeOf(int64_t sceneIndex, int64_t id, ItemCode& code) {
    int64_t wide = sceneIndex * 100 + id;
    if (wide < INT32_MIN || wide > INT32_MAX) return false;
    code = static_cast<ItemCode>(wide);
    return true;
}

// Puts object `id` of scene `sceneIndex` into the inventory, with its copy at
// the same position of scene 0. Nothing happens when the inventory is full or
// the scene is not loaded.
void takeItem(int sceneIndex, int id) {
    Inventory& inventory = game.inventory;
    ItemCode code;
    if (loadedScene(sceneIndex) == nullptr || !itemCodeOf(sceneIndex, id, code)) return;
    if (inventory.count < 0 || inventory.count >= MaxItems) return;
    SceneObject copy = game.scenes[sceneIndex].objects[findObjectById(sceneIndex, id)];
    inventory.items[inventory.count++] = code;
    copy.id = inventory.count;
    Scene& carried = game.scenes[0];
    carried.objects[inventory.count - 1] = copy;
    carried.objnum = inventory.count;
}

// Removes scene 0's copy with id `id`; the later copies move down and are
// renumbered, so that ids stay inventory positions.
void removeCarriedCopy(int id) {
    Scene& carried = game.scenes[0];
    int position = lastObjectPosition(carried, id);
    if (position < 0) return;
    int count = inUse(carried.objnum, MaxObjects);
    for (int p = position; p + 1 < count; ++p) {
        carried.objects[p] = carried.objects[p + 1];
        // An id read from the scene file may already be the lowest number.
        if (carried.objects[p].id > INT32_MIN) carried.objects[p].id -= 1;
    }
    carried.objnum = count - 1;
}

// Takes the last inventory entry holding `code` out, with its copy in scene
// 0. An item that is not carried is left alone.
void loseItem(int64_t code) {
    Inventory& inventory = game.inventory;
    int count = inUse(inventory.count, MaxItems);
    int position = -1;
    for (int p = 0; p < count; ++p)
        if (inventory.items[p] == code) position = p;
    if (position < 0) return;
    for (int p = position; p + 1 < count; ++p) inventory.items[p] = inventory.items[p + 1];
    inventory.items[count - 1] = 0;
    inventory.count = count - 1;
    removeCarriedCopy(position + 1);
}

// A positive value takes object `key` of that scene; 0 or less loses the
// object `key` of scene -value.
void applyItemChanges(const Action& action) {
    for (int i = 0; i < MaxItemChanges && action.itemIds[i] != 0; ++i) {
        int64_t key = action.itemIds[i];
        int64_t value = action.itemScenes[i];
        if (value > 0)
            takeItem(static_cast<int>(value), static_cast<int>(key));
        else
            loseItem(key - value * 100);
    }
}

// Adds the points to the game's score, stopping at the largest score rather
// than wrapping round to a negative one.
void creditScore(int32_t points) {
    int64_t total = static_cast<int64_t>(game.score) + points;
    game.score = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

// An action earns its points each time it runs, except a repeatable one.
bool earnsPoints(const Action& action) {
    return action.score > 0 && action.state != RepeatableDone;
}

// One-time and repeatable actions note that they have run.
void stepState(Action& action) {
    if (action.state == Pending) action.state = Done;
    if (action.state == RepeatablePending) action.state = RepeatableDone;
}

}  // namespace

const Action* lastPerformedAction = nullptr;

int findActionByNum(int sceneIndex, int num) {
    const Scene* scene = loadedScene(sceneIndex);
    if (scene == nullptr) return 0;
    int found = 0;
    for (int p = 0; p < inUse(scene->actionCount, MaxActions); ++p)
        if (scene->actions[p].num == num) found = p;
    return found;
}

int findObjectById(int sceneIndex, int id) {
    const Scene* scene = loadedScene(sceneIndex);
    if (scene == nullptr) return 0;
    int position = lastObjectPosition(*scene, id);
    return position < 0 ? 0 : position;
}

bool conditionsHold(const Action& action) {
    for (const Condition& condition : action.conditions) {
        if (condition.kind == 0) return true;
        if (loadedScene(condition.a) == nullptr) return false;
        const Scene& scene = game.scenes[condition.a];
        if (scene.actions[findActionByNum(condition.a, condition.kind)].state != condition.b)
            return false;
    }
    return true;
}

ActionResult performAction(Action& action) {
    lastPerformedAction = &action;
    stepState(action);
    ActionResult result = applyEffects(action);
    if (result == Performed) applyItemChanges(action);
    printActionText(action);
    if (earnsPoints(action)) {
        printScoreLine(action.score);
        creditScore(action.score);
    }
    return result;
}
