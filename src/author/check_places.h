// Where the checker found each record and field of a game's files, kept from
// the readers' notes while the game loads, so that what the loaded world
// means can be reported at its line and column.
#pragma once

#include "world/tokens.h"
#include "world/world.h"

enum GameFile : int { VerbsFile, ScenesFile, ConfigFile, FileCount };

extern const char* const GameFileNames[FileCount];

// The game file that `path` names; the configuration for any other.
GameFile gameFileNamed(const char* path);

struct ActionPlaces {
    int32_t verbNumber;  // as the file gives it: the action keeps only its name
    TextPosition verb, length, what, what2, where, state, score, num, text;
    TextPosition conditions[MaxConditions];
    TextPosition effects[MaxEffects];
    TextPosition items[MaxItemChanges];
};

struct ScenePlaces {
    TextPosition name, description;
    TextPosition exits[4];  // east, west, north, south
    TextPosition objects[MaxObjects];
    TextPosition forms[MaxObjects][NameFormCount];
    TextPosition objectTexts[MaxObjects];
    ActionPlaces actions[MaxActions];
};

struct VerbPlaces {
    TextPosition name;
};

// About 9 MB: made for a check and freed after it.
struct GamePlaces {
    VerbPlaces verbs[MaxVerbs];
    ScenePlaces scenes[MaxScenes];
    TextPosition wrap, reply, mode;  // mwk.cfg's settings after the colours
};

// Keeps where the field of a verbs.dat or scenes.dat note starts.
void keepPlace(GamePlaces& places, GameFile file, const ReadNote& note);
