#include "world/saved_game.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "world/directions.h"
#include "world/save_folder.h"
#include "world/scene_file.h"
#include "world/tokens.h"
#include "world/world.h"

namespace {

int32_t sceneTotal() {
    return inUse(game.sceneCount, MaxScenes);
}

// ---- Saving ----

struct SaveWriter {
    std::FILE* file;
    bool ok;  // every write so far succeeded
};

// Writes the number followed by `after` (a space, a line break or nothing).
void putNumber(SaveWriter& writer, int32_t value, const char* after) {
    if (writer.ok && std::fprintf(writer.file, "%d%s", static_cast<int>(value), after) < 0)
        writer.ok = false;
}

void putLineEnd(SaveWriter& writer) {
    if (writer.ok && std::fputc('\n', writer.file) == EOF) writer.ok = false;
}

// Writes the numbers, each followed by one space, then the line break.
void putSpacedLine(SaveWriter& writer, const int32_t* values, int32_t count) {
    for (int32_t k = 0; k < count; ++k) putNumber(writer, values[k], " ");
    putLineEnd(writer);
}

void putScene(SaveWriter& writer, const Scene& scene, bool carried) {
    for (int d = 0; d < DirectionCount; ++d)
        putNumber(writer, exitOf(scene, d), d + 1 < DirectionCount ? " " : "\n");
    putNumber(writer, scene.state, "\n");
    int32_t actions = inUse(scene.actionCount, MaxActions);
    for (int32_t k = 0; k < actions; ++k) putNumber(writer, scene.actions[k].state, " ");
    putLineEnd(writer);
    int32_t objects = inUse(scene.objnum, MaxObjects);
    if (carried) {
        putNumber(writer, objects, "\n");
        for (int32_t k = 0; k < objects; ++k) {
            putNumber(writer, scene.objects[k].state, " ");
            putNumber(writer, scene.objects[k].id, "\n");
        }
        putLineEnd(writer);
        return;
    }
    for (int32_t k = 0; k < objects; ++k) putNumber(writer, scene.objects[k].state, " ");
    putLineEnd(writer);
}

void putGame(SaveWriter& writer) {
    putNumber(writer, game.currentScene, " ");
    putNumber(writer, game.score, "\n");
    int32_t carried = inUse(game.inventory.count, MaxItems);
    putNumber(writer, carried, " ");
    putSpacedLine(writer, game.inventory.items, carried);
    for (int32_t i = 0; i < sceneTotal(); ++i) putScene(writer, game.scenes[i], i == 0);
}

// ---- Loading ----

struct SavedScene {
    int32_t exits[DirectionCount];  // in the order of the directions
    int32_t state;
    int32_t actionStates[MaxActions];
    int32_t objectStates[MaxObjects];
};

// save.dat as read, kept apart from the game until all of it has been checked.
struct SavedGame {
    int32_t currentScene;
    int32_t score;
    int32_t count;
    ItemCode items[MaxItems];
    int32_t carriedIds[MaxObjects];  // scene 0's saved ids, `count` of them
    SavedScene scenes[MaxScenes];
};

SavedGame staged;
SceneObject stagedCarried[MaxObjects];  // scene 0's records rebuilt from the inventory

// Reads one number that fills its whole token; false on the end of the file,
// on a token that is no number and on one with more after the digits ("12abc").
bool takeNumber(TokenReader& reader, int32_t& out) {
    return readNumber(reader, out) && !reader.insideToken;
}

bool takeNumbers(TokenReader& reader, int32_t* out, int32_t count) {
    for (int32_t k = 0; k < count; ++k)
        if (!takeNumber(reader, out[k])) return false;
    return true;
}

// Scene 0's objects: their number must equal the inventory's, each a state and an id.
bool takeCarried(TokenReader& reader, SavedScene& saved) {
    int32_t objects = 0;
    if (!takeNumber(reader, objects) || objects != staged.count) return false;
    for (int32_t k = 0; k < objects; ++k) {
        int32_t& id = staged.carriedIds[k];
        if (!takeNumber(reader, saved.objectStates[k]) || !takeNumber(reader, id)) return false;
        if (id < 1 || id > staged.count) return false;
    }
    return true;
}

// One scene's numbers, as many as the scene in memory has actions and objects.
bool takeScene(TokenReader& reader, int32_t index) {
    const Scene& scene = game.scenes[index];
    SavedScene& saved = staged.scenes[index];
    if (!takeNumbers(reader, saved.exits, 4) || !takeNumber(reader, saved.state)) return false;
    if (!takeNumbers(reader, saved.actionStates, inUse(scene.actionCount, MaxActions)))
        return false;
    if (index == 0) return takeCarried(reader, saved);
    return takeNumbers(reader, saved.objectStates, inUse(scene.objnum, MaxObjects));
}

bool takeGame(TokenReader& reader) {
    if (!takeNumber(reader, staged.currentScene) || !takeNumber(reader, staged.score)) return false;
    if (!takeNumber(reader, staged.count) || staged.count < 0 || staged.count > MaxItems)
        return false;
    if (!takeNumbers(reader, staged.items, staged.count)) return false;
    for (int32_t i = 0; i < sceneTotal(); ++i)
        if (!takeScene(reader, i)) return false;
    return true;
}

// True when every carried object names a scene of the table and the player
// stands in one.
bool fitsWorld() {
    int32_t scenes = sceneTotal();
    if (staged.currentScene < 0 || staged.currentScene >= scenes) return false;
    for (int32_t k = 0; k < staged.count; ++k) {
        ItemCode code = staged.items[k];
        if (code <= 0 || code / 100 >= scenes) return false;
    }
    return true;
}

// The record of the carried object `code` in its home scene: the last one with
// its id, record 0 when none has it. A thing carried from the start is found
// among scene 0's objects as the scene file gave them, not among scene 0's
// records, whose ids are inventory positions by now. `code` must name a scene
// in use (fitsWorld).
const SceneObject& homeRecord(ItemCode code) {
    int objnum = 0;
    const SceneObject* home = homeObjects(code, objnum);
    int position = lastPositionWithId(home, objnum, code % 100);
    return home[position < 0 ? 0 : position];
}

// Builds scene 0's new records from the inventory's entries and their home
// records, whatever scene 0 holds before the load.
void rebuildCarried() {
    const SavedScene& saved = staged.scenes[0];
    for (int32_t k = 0; k < staged.count; ++k) {
        int32_t id = staged.carriedIds[k];
        stagedCarried[k] = homeRecord(staged.items[id - 1]);
        stagedCarried[k].id = id;
        stagedCarried[k].state = saved.objectStates[k];
    }
}

void applyScene(int32_t index) {
    Scene& scene = game.scenes[index];
    const SavedScene& saved = staged.scenes[index];
    for (int d = 0; d < DirectionCount; ++d) *exitField(scene, d) = saved.exits[d];
    scene.state = saved.state;
    for (int32_t k = 0; k < inUse(scene.actionCount, MaxActions); ++k)
        scene.actions[k].state = saved.actionStates[k];
    if (index == 0) {
        std::memcpy(scene.objects, stagedCarried, sizeof(SceneObject) * staged.count);
        scene.objnum = staged.count;
        return;
    }
    for (int32_t k = 0; k < inUse(scene.objnum, MaxObjects); ++k)
        scene.objects[k].state = saved.objectStates[k];
}

void applyGame() {
    rebuildCarried();
    game.currentScene = staged.currentScene;
    game.score = staged.score;
    clearInventory();
    game.inventory.count = staged.count;
    std::memcpy(game.inventory.items, staged.items, sizeof(ItemCode) * staged.count);
    for (int32_t i = 0; i < sceneTotal(); ++i) applyScene(i);
}

}  // namespace

int saveGame() {
    return saveGameTo(SaveFileName);
}

int loadGame() {
    return loadGameFrom(SaveFileName);
}

int saveGameTo(const char* name) {
    PendingSave pending;
    if (!beginSave(pending, name)) return 0;
    SaveWriter writer{pending.file, true};
    putGame(writer);
    return finishSave(pending, writer.ok) ? 1 : 0;
}

// Whatever follows the last number this world needs is ignored.
int loadGameFrom(const char* name) {
    TokenReader reader;
    char path[SavePathSize];
    if (!openTokens(reader, saveToLoad(path, name))) return 0;
    bool complete = takeGame(reader);
    closeTokens(reader);
    if (!complete || !fitsWorld()) return 0;
    applyGame();
    return 1;
}

bool savedGameExists(const char* name) {
    char path[SavePathSize];
    return access(saveToLoad(path, name), F_OK) == 0;
}

bool removeSavedGame(const char* name) {
    char path[SavePathSize];
    return unlink(saveToLoad(path, name)) == 0 || errno == ENOENT;
}

int restartGame() {
    clearInventory();
    game.currentScene = 1;
    return loadScenes() == SceneFileMissing ? 0 : 1;
}
