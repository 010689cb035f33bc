/*
 * Maps each note a reader gives into the TextPosition slot of GamePlaces that records where that
 * field starts, so the checker can later quote a line and column for any record. keepPlace picks
 * the verb or scene record. scenePlace handles scene-level fields itself, hands object fields to
 * objectPlace, and hands every other field to actionPlace for the action in the note's item slot.
 * actionPlace falls back to listPlace for condition, effect and item-change entries. Every index
 * taken from a note is range-checked before use; a note that is out of range, or whose field has
 * no slot, is not kept.
 */
#include "author/check_places.h"

#include <cstring>

#include "world/config.h"
#include "world/scene_file.h"
#include "world/verb_file.h"

// Ordered as the GameFile enumerators, so a GameFile value indexes its own name here.
const char* const GameFileNames[FileCount] = {VerbFileName, SceneFileName, ConfigFileName};

GameFile gameFileNamed(const char* path) {
    if (std::strcmp(path, VerbFileName) == 0) return VerbsFile;
    if (std::strcmp(path, SceneFileName) == 0) return ScenesFile;
    // Any path that is neither data file, whatever its name, counts as the configuration.
    return ConfigFile;
}

namespace {

// Half-open range: within(4, 5) is true, within(5, 5) and within(-1, 5) are false.
bool within(int32_t value, int32_t capacity) {
    return value >= 0 && value < capacity;
}

// The place of a condition, effect or item change field; null for others.
TextPosition* listPlace(ActionPlaces& action, const ReadNote& note) {
    switch (note.field) {
        case ReadField::ConditionKind:
            // note.entry is the position within the list; an entry beyond its capacity keeps
            // nothing.
            return within(note.entry, MaxConditions) ? &action.conditions[note.entry] : nullptr;
        case ReadField::EffectKind:
            return within(note.entry, MaxEffects) ? &action.effects[note.entry] : nullptr;
        case ReadField::ItemId:
            return within(note.entry, MaxItemChanges) ? &action.items[note.entry] : nullptr;
        default:
            return nullptr;
    }
}

// The place of an action's field; null for fields kept nowhere.
TextPosition* actionPlace(ActionPlaces& action, const ReadNote& note) {
    switch (note.field) {
        case ReadField::ActionVerb:
            // Stored as a side effect while the slot is returned; checkAction reads it later to
            // look up the verb.
            action.verbNumber = static_cast<int32_t>(note.value);
            return &action.verb;
        case ReadField::PatternLength:
            return &action.length;
        case ReadField::What:
            return &action.what;
        case ReadField::What2:
            return &action.what2;
        case ReadField::Where:
            return &action.where;
        case ReadField::ActionState:
            return &action.state;
        case ReadField::Score:
            return &action.score;
        case ReadField::ActionNum:
            return &action.num;
        case ReadField::ActionText:
            return &action.text;
        default:
            return listPlace(action, note);
    }
}

TextPosition* objectPlace(ScenePlaces& scene, const ReadNote& note) {
    // Object fields are indexed by note.item, the object's slot in the scene, and a name form also
    // needs note.entry.
    if (!within(note.item, MaxObjects)) return nullptr;
    switch (note.field) {
        case ReadField::ObjectId:
            return &scene.objects[note.item];
        case ReadField::ObjectDescription:
            return &scene.objectTexts[note.item];
        case ReadField::NameForm:
            return within(note.entry, NameFormCount) ? &scene.forms[note.item][note.entry]
                                                     : nullptr;
        default:
            return nullptr;
    }
}

TextPosition* scenePlace(ScenePlaces& scene, const ReadNote& note) {
    switch (note.field) {
        case ReadField::SceneName:
            return &scene.name;
        case ReadField::SceneDescription:
            return &scene.description;
        case ReadField::ExitEast:
            return &scene.exits[0];
        case ReadField::ExitWest:
            return &scene.exits[1];
        case ReadField::ExitNorth:
            return &scene.exits[2];
        case ReadField::ExitSouth:
            return &scene.exits[3];
        case ReadField::ObjectId:
        case ReadField::NameForm:
        case ReadField::ObjectDescription:
            return objectPlace(scene, note);
        default:
            // Every other field is taken as an action field in slot note.item; fields with no slot
            // come back null through listPlace.
            return within(note.item, MaxActions) ? actionPlace(scene.actions[note.item], note)
                                                 : nullptr;
    }
}

}  // namespace

void keepPlace(GamePlaces& places, GameFile file, const ReadNote& note) {
    TextPosition* place = nullptr;
    // Only a verb's name gets a place; its other fields are not kept.
    if (file == VerbsFile && note.field == ReadField::VerbName && within(note.record, MaxVerbs))
        place = &places.verbs[note.record].name;
    // Configuration notes match neither branch, so nothing is kept for them here.
    if (file == ScenesFile && within(note.record, MaxScenes))
        place = scenePlace(places.scenes[note.record], note);
    // A later note for the same slot overwrites the earlier one, so the last one read wins.
    if (place != nullptr) *place = note.at;
}
