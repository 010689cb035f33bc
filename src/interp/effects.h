// Conditions and effects: what an action needs and what it changes.
#pragma once

#include "interp/action_result.h"
#include "world/world.h"

// The last position of scene `sceneIndex`'s actions with that num; 0 when none.
int findActionByNum(int sceneIndex, int num);

// The last position of scene `sceneIndex`'s objects with that id; 0 when none.
int findObjectById(int sceneIndex, int id);

// True when every condition of the action holds.
bool conditionsHold(const Action& action);

// Runs the action: state step, effects, item transfers, its text and, when it
// earns points, the score line, crediting them. Returns Performed, or GameOver
// when an effect ended the game.
ActionResult performAction(Action& action);

// The action that performAction ran last, for tools that follow play; null
// until one runs, and whoever reads it may set it back to null.
extern const Action* lastPerformedAction;
