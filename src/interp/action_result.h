// What a lookup of the action engine found, and what running an action gave:
// the interpreter chooses its reply from it.
#pragma once

enum ActionResult : int {
    GameOver = -1,
    NoMatch = 0,
    Performed = 1,
    ConditionsUnmet = 2,
    AlreadyDone = 3,
    CannotDo = 4,  // no action fitted, but the command names objects of the scene
};
