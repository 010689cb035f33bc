// The game's texts as the player reads them, said through the front end's
// output record: scene and object descriptions, action texts, score lines and
// messages.
#pragma once

#include <cstdint>

#include "world/world.h"

// Room for the longer score text, "Ваш счет: ", a sign, the ten digits of any
// 32-bit score and the NUL.
constexpr int ScoreTextSize = 32;

// Writes a message at column 0 of the current row in the system colour and
// moves to the next row.
void printMessage(const char* text);

// Writes a line in the highlight colour at the current row and moves on.
void printHighlighted(const char* text);

// The scene's description variant chosen by its state, then its exits line.
void printSceneDescription(const Scene& scene);

// The object's description variant chosen by its state, from column 2.
void printObjectDescription(const SceneObject& object);

// The action's text from column 2; the row stays on its last line.
void printActionText(const Action& action);

// "счет +N" in the system colour on the row below.
void printScoreLine(int32_t points);
