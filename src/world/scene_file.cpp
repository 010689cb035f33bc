#include "world/scene_file.h"

#include <algorithm>
#include <cstring>

namespace {

// scenes.dat, kept open while consecutive scenes are read.
TokenReader sceneFile{};

// Copies `text` into `out`, cut to fit `capacity`.
void copyText(char* out, int capacity, const char* text) {
    size_t length = strnlen(text, capacity - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The three fields of a condition or an effect.
struct TripleFields {
    ReadField kind, a, b;
};
constexpr TripleFields ConditionFields{ReadField::ConditionKind, ReadField::ConditionScene,
                                       ReadField::ConditionState};
constexpr TripleFields EffectFields{ReadField::EffectKind, ReadField::EffectA, ReadField::EffectB};

// Tells a listener that the entry whose first field stands at `at` is past
// the table.
void noteDropped(TokenReader& reader, ReadField first, TextPosition at, int32_t capacity) {
    reader.field = first;
    noteRead(reader, ReadNoteKind::Drop, at, 0, capacity);
}

// Reads triples into `list` until one whose kind is 0, which is stored too;
// triples beyond the table overwrite its last entry.
template <typename Entry, int Capacity>
bool readTriples(TokenReader& reader, const TripleFields& fields, Entry (&list)[Capacity]) {
    for (int k = 0;; k = std::min(k + 1, Capacity - 1)) {
        Entry& entry = list[k];
        reader.entry = k;
        if (!readNumberField(reader, fields.kind, entry.kind)) return false;
        TextPosition at = reader.tokenStart;
        if (!readNumberField(reader, fields.a, entry.a) ||
            !readNumberField(reader, fields.b, entry.b))
            return false;
        if (entry.kind == 0) return true;
        if (k == Capacity - 1) noteDropped(reader, fields.kind, at, Capacity - 1);
    }
}

// Reads inventory-change pairs until one whose key is 0, stored too.
bool readItemChanges(TokenReader& reader, Action& action) {
    for (int k = 0;; k = std::min(k + 1, MaxItemChanges - 1)) {
        reader.entry = k;
        if (!readNumberField(reader, ReadField::ItemId, action.itemIds[k])) return false;
        TextPosition at = reader.tokenStart;
        if (!readNumberField(reader, ReadField::ItemScene, action.itemScenes[k])) return false;
        if (action.itemIds[k] == 0) return true;
        if (k == MaxItemChanges - 1) noteDropped(reader, ReadField::ItemId, at, MaxItemChanges - 1);
    }
}

// Reads the object fields of an action whose verb number was read.
bool readActionHead(TokenReader& reader, Action& action, int32_t verbNumber) {
    const Verb* verb = verbNumbered(verbNumber);
    bool twoObjects = verb != nullptr && verb->objectCount == 2;
    copyText(action.verbName, ActionVerbNameSize, verb != nullptr ? verb->name : "");
    action.what2 = 0;
    return readNumberField(reader, ReadField::PatternLength, action.patternLength) &&
           readNumberField(reader, ReadField::What, action.what) &&
           (!twoObjects || readNumberField(reader, ReadField::What2, action.what2)) &&
           readNumberField(reader, ReadField::Where, action.where);
}

// Reads one action; `verbNumber` is its verb number, `verbAt` where it stands.
bool readAction(TokenReader& reader, Action& action, int32_t& verbNumber, TextPosition& verbAt) {
    reader.entry = 0;
    if (!readNumberField(reader, ReadField::ActionVerb, verbNumber)) return false;
    verbAt = reader.tokenStart;
    if (!readActionHead(reader, action, verbNumber)) return false;
    // Each list comes after a separator.
    if (!skipField(reader, ReadField::ListSeparator) ||
        !readTriples(reader, ConditionFields, action.conditions))
        return false;
    if (!skipField(reader, ReadField::ListSeparator) ||
        !readTriples(reader, EffectFields, action.effects))
        return false;
    if (!skipField(reader, ReadField::ListSeparator) || !readItemChanges(reader, action))
        return false;
    return readNumberField(reader, ReadField::ActionState, action.state) &&
           readNumberField(reader, ReadField::Score, action.score) &&
           readNumberField(reader, ReadField::ActionNum, action.num) &&
           readTextField(reader, ReadField::ActionText, action.text, ActionTextSize);
}

// Reads actions up to the one whose verb number is 0, counting it too.
bool readActions(TokenReader& reader, Scene& scene) {
    for (int k = 0;; k = std::min(k + 1, MaxActions - 1)) {
        int32_t verbNumber;
        TextPosition verbAt;
        reader.item = k;
        if (!readAction(reader, scene.actions[k], verbNumber, verbAt)) return false;
        scene.actionCount = k + 1;
        if (verbNumber == 0) return true;
        if (k == MaxActions - 1) noteDropped(reader, ReadField::ActionVerb, verbAt, MaxActions - 1);
    }
}

// Reads one object; `idAt` receives where its id stands.
bool readObject(TokenReader& reader, SceneObject& object, TextPosition& idAt) {
    object.state = 0;
    reader.entry = 0;
    if (!readNumberField(reader, ReadField::ObjectId, object.id)) return false;
    idAt = reader.tokenStart;
    for (char* form : object.nameForms) {
        if (!readTokenField(reader, ReadField::NameForm, form, NameFormSize)) return false;
        ++reader.entry;
    }
    return readTextField(reader, ReadField::ObjectDescription, object.description,
                         ObjectDescriptionSize);
}

// Reads objects up to the one whose id is 0, which takes the next record but
// is not counted; scene 0's objects go into the inventory as well.
bool readObjects(TokenReader& reader, Scene& scene) {
    for (int k = 0;;) {
        SceneObject& object = scene.objects[k];
        TextPosition idAt;
        reader.item = k;
        if (!readObject(reader, object, idAt)) return false;
        if (object.id == 0) return true;
        if (k == MaxObjects - 1) {  // no room: read and dropped
            noteDropped(reader, ReadField::ObjectId, idAt, MaxObjects - 1);
            continue;
        }
        scene.objnum = ++k;
        Inventory& inventory = game.inventory;
        if (scene.index == 0 && inventory.count < MaxItems)
            inventory.items[inventory.count++] = object.id;
    }
}

bool readExits(TokenReader& reader, Scene& scene) {
    return readNumberField(reader, ReadField::ExitEast, scene.exitEast) &&
           readNumberField(reader, ReadField::ExitWest, scene.exitWest) &&
           readNumberField(reader, ReadField::ExitNorth, scene.exitNorth) &&
           readNumberField(reader, ReadField::ExitSouth, scene.exitSouth);
}

// After a scene read whole: true when the next token is "&".
bool nextSceneFollows(TokenReader& reader) {
    char next[TokenSize];
    if (!readToken(reader, next, TokenSize)) return false;
    if (reader.afterAmpersand) return true;
    noteUnreadRest(reader, next);
    return false;
}

}  // namespace

const Verb* verbNumbered(int32_t number) {
    if (number < 0 || number > game.verbCount || number >= MaxVerbs) return nullptr;
    return &game.verbs[number];
}

SceneReadResult readSceneFrom(TokenReader& reader, Scene& scene) {
    scene.name[0] = '\0';
    scene.description[0] = '\0';
    scene.exitEast = scene.exitWest = scene.exitNorth = scene.exitSouth = -1;
    scene.state = 0;
    scene.objnum = 0;
    scene.actionCount = 0;
    reader.record = scene.index;
    reader.item = reader.entry = 0;
    bool whole = readTextField(reader, ReadField::SceneName, scene.name, SceneNameSize) &&
                 readTextField(reader, ReadField::SceneDescription, scene.description,
                               SceneDescriptionSize) &&
                 readExits(reader, scene) && readObjects(reader, scene) &&
                 readActions(reader, scene);
    return whole && nextSceneFollows(reader) ? MoreScenes : LastScene;
}

SceneReadResult readScene(Scene& scene) {
    if (!seekRecord(sceneFile, SceneFileName, scene.index)) return SceneFileMissing;
    SceneReadResult result = readSceneFrom(sceneFile, scene);
    if (result != MoreScenes) closeTokens(sceneFile);
    return result;
}

SceneReadResult loadScenes() {
    SceneReadResult result;
    int index = 0;
    do {
        game.scenes[index].index = index;
        result = readScene(game.scenes[index]);
        if (index == 0 && result != SceneFileMissing) keepStartingObjects();
        ++index;
    } while (result == MoreScenes && index < MaxScenes);
    if (result == MoreScenes) noteRecordPast(sceneFile, ReadField::SceneName, index, MaxScenes);
    game.sceneCount = index;
    closeTokens(sceneFile);
    return result;
}
