// The action engine: finds the action of a scene that fits a typed command.
#pragma once

#include "interp/action_result.h"
#include "interp/game_output.h"
#include "world/world.h"

// True when the typed word equals `word`, or is at least three bytes long and
// `word` begins with it: how every typed word is matched.
bool isAbbreviationOf(const char* typed, const char* word);

constexpr int FallbackSize = 255;

// The "Не получается " lines of a lookup that fitted no action, one for each
// object of the scene the command names; kept until it is clear whether they
// are said at all.
struct FallbackLines {
    char lines[MaxObjects][FallbackSize];
    int count;
};

// The two objects an action names; the first is null when the action is unbound.
struct Binding {
    const SceneObject* first;
    const SceneObject* second;
};

// The last verb of the table whose name abbreviates the action's verb name:
// the verb whose pattern the action's command follows; null when none.
const Verb* actionVerbOf(const Action& action);

// Finds the action's objects where `where` says they are, by the number of
// objects its verb names.
Binding bindObjects(const Action& action, const Verb& actionVerb);

// Tries the command against the actions of `scene`, echoing the recognised
// command and running the first fitting action whose conditions hold. When no
// action fits, the fallback lines go into `fallback` (CannotDo) unprinted.
ActionResult tryActions(Scene& scene, const InputWords& input, FallbackLines& fallback);

// Says the fallback lines.
void printFallback(const FallbackLines& fallback);
