/*
 * Writes test worlds straight into the global game state. beginWorld clears it and lays out blank
 * scenes. Each add function then fills the next free slot of a table and moves its count on, so
 * the slot after it stays the empty closing record. Texts pass through setText into fixed CP866
 * buffers, and typed splits a UTF-8 command into the same word buffers the input line fills.
 */
#include "support/world_builder.h"

#include <cstring>

#include "support/fixtures.h"

void setText(char* buffer, int capacity, const std::string& utf8) {
    std::string bytes = toCp866(utf8);
    // At most capacity - 1 bytes are kept so the null always fits: with capacity 8 and a 10-byte
    // text, 7 bytes are copied and byte 7 holds the null.
    std::size_t length = bytes.size() < static_cast<std::size_t>(capacity - 1)
                             ? bytes.size()
                             : static_cast<std::size_t>(capacity - 1);
    std::memcpy(buffer, bytes.data(), length);
    buffer[length] = '\0';
}

void beginWorld(int sceneCount) {
    resetGameState();
    game.sceneCount = sceneCount;
    for (int i = 0; i < sceneCount; ++i) {
        Scene& scene = game.scenes[i];
        scene.index = i;
        // -1 marks no exit in a direction.
        scene.exitEast = scene.exitWest = scene.exitNorth = scene.exitSouth = -1;
        // An actionCount of 1 counts only the closing action, so addAction writes at actionCount -
        // 1.
        scene.actionCount = 1;
    }
    // A verbCount of 1 is the closing record alone; addVerb overwrites that slot and marks the
    // next one as the new closing record.
    game.verbCount = 1;
}

Verb& addVerb(const std::string& name, int objectCount, int firstForm, int secondForm,
              const std::vector<std::string>& slots) {
    Verb& verb = game.verbs[game.verbCount - 1];
    verb.index = game.verbCount - 1;
    setText(verb.name, VerbNameSize, name);
    verb.slotCount = static_cast<int>(slots.size());
    verb.objectCount = objectCount;
    verb.firstForm = firstForm;
    verb.secondForm = secondForm;
    // Only the first MaxSlots slot words are stored.
    for (std::size_t s = 0; s < slots.size() && s < MaxSlots; ++s)
        setText(verb.slotWords[s], SlotWordSize, slots[s]);
    game.verbs[game.verbCount].index = game.verbCount;
    ++game.verbCount;
    return verb;
}

SceneObject& addObject(int scene, const std::string& forms, const std::string& description) {
    Scene& owner = game.scenes[scene];
    SceneObject& object = owner.objects[owner.objnum];
    // objnum is the count before this object, so ids start at 1: the first object in a scene gets
    // id 1.
    object.id = ++owner.objnum;
    std::string rest = forms;
    for (int f = 0; f < NameFormCount; ++f) {
        // Each space-separated word fills one form; missing words leave forms empty, and words
        // past NameFormCount are ignored.
        std::size_t space = rest.find(' ');
        setText(object.nameForms[f], NameFormSize, rest.substr(0, space));
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    setText(object.description, ObjectDescriptionSize, description);
    if (scene == 0) {
        // Each scene 0 object's id is also appended to the inventory.
        game.inventory.items[game.inventory.count++] = object.id;
        keepStartingObjects();
    }
    return object;
}

Action& addAction(int scene, const std::string& verb, int patternLength, int what, int where,
                  int num, const std::string& text) {
    Scene& owner = game.scenes[scene];
    Action& action = owner.actions[owner.actionCount - 1];
    setText(action.verbName, ActionVerbNameSize, verb);
    action.patternLength = patternLength;
    action.what = what;
    action.where = where;
    action.num = num;
    setText(action.text, ActionTextSize, text);
    ++owner.actionCount;
    return action;
}

void addCondition(Action& action, int num, int scene, int state) {
    int i = 0;
    while (action.conditions[i].kind != 0) ++i;
    action.conditions[i] = {num, scene, state};
}

void addEffect(Action& action, int kind, int a, int b) {
    int i = 0;
    while (action.effects[i].kind != 0) ++i;
    action.effects[i] = {kind, a, b};
}

void addItemChange(Action& action, int key, int value) {
    // A zero item id marks the first free pair.
    int i = 0;
    while (action.itemIds[i] != 0) ++i;
    action.itemIds[i] = key;
    action.itemScenes[i] = value;
}

InputWords typed(const std::string& utf8) {
    InputWords input{};
    std::string rest = utf8;
    for (int w = 0; w < MaxWords; ++w) {
        std::size_t space = rest.find(' ');
        setText(input.words[w], WordSize, rest.substr(0, space));
        if (space == std::string::npos) break;
        rest = rest.substr(space + 1);
        // closedWords counts words ended by a space, but never reaches MaxWords: "take key" gives
        // 1, and "take " also gives 1, with an empty second word.
        if (w + 1 < MaxWords) input.closedWords = w + 1;
    }
    return input;
}
