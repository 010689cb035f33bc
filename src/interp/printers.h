// The game's texts as the player reads them, said as lines through the
// output record: scene and object descriptions, action texts, score lines and
// messages.
#pragma once

#include <cstdint>

#include "interp/game_output.h"
#include "world/world.h"

// Room for the longer score text, "Ваш счет: ", a sign, the ten digits of any
// 32-bit score and the NUL.
constexpr int ScoreTextSize = 32;

// Says a message of the interpreter.
void printMessage(const char* text);

// The scene's description variant chosen by its state, then its exits line.
void printSceneDescription(const Scene& scene);

// The object's description variant chosen by its state.
void printObjectDescription(const SceneObject& object);

// The action's text.
void printActionText(const Action& action);

// "счет +N" under an action's text.
void printScoreLine(int32_t points);
