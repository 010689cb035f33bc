/*
 * Holds the game's tables and the helpers that bound counts from game data or a saved game before
 * records are indexed.
 */
#include "world/world.h"

#include <cstring>

GameState game;
StartingObjects startingObjects;

void clearInventory() {
    std::memset(&game.inventory, 0, sizeof game.inventory);
}

// inUse(-3, 100) is 0 and inUse(150, 100) is 100.
int inUse(int count, int capacity) {
    if (count < 0) return 0;
    return count < capacity ? count : capacity;
}

int lastPositionWithId(const SceneObject* objects, int objnum, int id) {
    int found = -1;
    // The scan does not stop at a match, so the last record with the id wins.
    for (int p = 0; p < inUse(objnum, MaxObjects); ++p)
        if (objects[p].id == id) found = p;
    return found;
}

int lastObjectPosition(const Scene& scene, int id) {
    return lastPositionWithId(scene.objects, scene.objnum, id);
}

void keepStartingObjects() {
    const Scene& carried = game.scenes[0];
    std::memcpy(startingObjects.objects, carried.objects, sizeof carried.objects);
    startingObjects.objnum = inUse(carried.objnum, MaxObjects);
}

const SceneObject* homeObjects(ItemCode code, int& objnum) {
    // Code 305 has home 3; code 7 has home 0, whose objects come from startingObjects rather than
    // scene 0's renumbered records.
    int home = code / 100;
    objnum = 0;
    if (code < 0 || home >= inUse(game.sceneCount, MaxScenes)) return nullptr;
    if (home == 0) {
        objnum = startingObjects.objnum;
        return startingObjects.objects;
    }
    objnum = game.scenes[home].objnum;
    return game.scenes[home].objects;
}

void resetGameState() {
    std::memset(&game, 0, sizeof game);
    std::memset(&startingObjects, 0, sizeof startingObjects);
    game.currentScene = 1;
}

int selectVariant(const char* text, int state) {
    int atSigns = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        // For "a@b", state 1 gives 2, the "b"; a state past the last "@", or an "@" that ends the
        // text, gives 0.
        if (atSigns == state) return i;
        if (text[i] == '@') ++atSigns;
    }
    return 0;
}
