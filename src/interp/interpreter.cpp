#include "interp/interpreter.h"

#include <cstdio>
#include <cstring>

#include "interp/engine.h"
#include "interp/printers.h"
#include "interp/tables.h"
#include "world/config.h"
#include "world/cp866.h"
#include "world/directions.h"
#include "world/saved_game.h"

namespace {

constexpr int HelpLineSize = 1024;
constexpr int MoveLineSize = 32 + SceneNameSize;

// Describes the current scene, when it is one of the loaded scenes.
void describeCurrentScene() {
    const Scene* here = loadedScene(game.currentScene);
    if (here != nullptr) printSceneDescription(*here);
}

int leaveGame() {
    return askYesNo("Вы уверены? y/n"_cp) ? 0 : 1;
}

int lookAround() {
    describeCurrentScene();
    return 1;
}

int startAgain() {
    if (!askYesNo("Вы уверены? y/n"_cp)) return 1;
    restartGame();
    describeCurrentScene();
    return 1;
}

int saveTheGame() {
    bool saved = saveGame() == 1;
    printMessage(saved ? "Игра сохранена"_cp : "Ошибка при сохранении игры"_cp);
    return 1;
}

int loadTheGame() {
    bool loaded = loadGame() != 0;
    printMessage(loaded ? "Загрузка прошла успешно"_cp : "Ошибка при загрузке игры"_cp);
    describeCurrentScene();
    return 1;
}

// How the help line names the object of a "#" slot in name form `form`.
const char* formLabel(int form) {
    switch (form) {
        case 0:
            return "объект"_cp;
        case 1:
            return "объектом"_cp;
        case 2:
            return "объекту"_cp;
        case 3:
            return "объект"_cp;
        default:
            return "???";
    }
}

// Appends the verb and its command pattern to the help line.
void appendVerbPattern(char* line, const Verb& verb) {
    appendCut(line, HelpLineSize, verb.name);
    int placeholder = 0;
    for (int s = 0; s < inUse(verb.slotCount, MaxSlots); ++s) {
        appendCut(line, HelpLineSize, " ");
        const char* slot = verb.slotWords[s];
        if (std::strcmp(slot, "#") != 0) {
            appendCut(line, HelpLineSize, slot);
        } else if (std::strcmp(verb.name, "идти"_cp) == 0) {
            appendCut(line, HelpLineSize, "<север/юг/запад/восток>"_cp);
        } else {
            appendCut(line, HelpLineSize,
                      formLabel(placeholder == 0 ? verb.firstForm : verb.secondForm));
        }
        if (std::strcmp(slot, "#") == 0) ++placeholder;
    }
}

// The verb list, then the score under it.
int showHelp() {
    char line[HelpLineSize] = {};
    appendCut(line, HelpLineSize, "Доступные команды интерпретатора: "_cp);
    int listed = inUse(game.verbCount, MaxVerbs) - 1;
    for (int v = 0; v < listed; ++v) {
        appendVerbPattern(line, game.verbs[v]);
        if (v != listed - 1) appendCut(line, HelpLineSize, ", ");
    }
    appendCut(line, HelpLineSize, ".");
    sayLine(LineKind::Help, line);
    char scoreLine[ScoreTextSize];
    std::snprintf(scoreLine, sizeof scoreLine, "%s%d", "Ваш счет: "_cp, game.score);
    sayLine(LineKind::HelpScore, scoreLine);
    return 1;
}

// The listed name of the item at `position` of the inventory. Scene 0 holds a
// copy of each carried thing in inventory order, so its record names the item
// even for a thing carried from the start, whose id in scene 0 shifts when an
// earlier one is taken away. Without a copy, the object in its home scene (for
// a thing carried from the start, scene 0 as the game began) names it, and
// "???" stands for one that is missing there too.
const char* carriedName(int position) {
    const Scene& carried = game.scenes[0];
    if (position < inUse(carried.objnum, MaxObjects)) return carried.objects[position].nameForms[0];
    ItemCode code = game.inventory.items[position];
    int objnum = 0;
    const SceneObject* home = homeObjects(code, objnum);
    int found = home == nullptr ? -1 : lastPositionWithId(home, objnum, code % 100);
    return found < 0 ? "???" : home[found].nameForms[0];
}

// "Ваш инвентарь: ", the carried things' names, each highlighted, and a full
// stop: 15 bytes, 100 names of up to 29 and their separators.
constexpr int InventoryLineSize = 16 + MaxItems * (NameFormSize + 1) + 2;

// Lists the carried things.
int showInventory() {
    static char line[InventoryLineSize];
    static TextRange names[MaxItems];
    int count = 0;
    line[0] = '\0';
    appendCut(line, InventoryLineSize, "Ваш инвентарь: "_cp);
    const Inventory& inventory = game.inventory;
    if (inventory.items[0] == 0) appendCut(line, InventoryLineSize, "пусто"_cp);
    for (int i = 0; i < MaxItems && inventory.items[i] != 0; ++i) {
        if (i > 0) appendCut(line, InventoryLineSize, ", ");
        int start = static_cast<int>(std::strlen(line));
        appendCut(line, InventoryLineSize, carriedName(i));
        names[count++] = {start, static_cast<int>(std::strlen(line))};
    }
    appendCut(line, InventoryLineSize, ".");
    sayLine(GameLine{LineKind::Inventory, line, names, count});
    return 1;
}

// The built-in commands typed as a single word, in the order they are tried.
struct SingleWordCommand {
    const char* keyword;
    int (*run)();
};

const SingleWordCommand singleWordCommands[] = {
    {"выход"_cp, leaveGame},         {"осмотреться"_cp, lookAround},  {"сначала"_cp, startAgain},
    {"сохраниться"_cp, saveTheGame}, {"загрузиться"_cp, loadTheGame}, {"помощь"_cp, showHelp},
    {"инвентарь"_cp, showInventory},
};

// The built-in command a single-word line names; null when none.
const SingleWordCommand* singleWordCommandOf(const InputWords& input) {
    if (input.closedWords != 0) return nullptr;
    for (const SingleWordCommand& command : singleWordCommands)
        if (isAbbreviationOf(input.words[0], command.keyword)) return &command;
    return nullptr;
}

// Describes the first object, of the current scene and then of scene 0, whose
// accusative word 1 abbreviates; false when there is none.
bool examineObject(const InputWords& input) {
    const Scene* places[] = {loadedScene(game.currentScene), &game.scenes[0]};
    for (const Scene* scene : places) {
        if (scene == nullptr) continue;
        for (int o = 0; o < inUse(scene->objnum, MaxObjects); ++o) {
            if (!isAbbreviationOf(input.words[1], scene->objects[o].nameForms[3])) continue;
            printObjectDescription(scene->objects[o]);
            return true;
        }
    }
    return false;
}

// The scene the exit leads to when it names a loaded scene; -1 otherwise.
int exitTarget(int exit) {
    return loadedScene(exit) == nullptr ? -1 : exit;
}

// Moves through the first exit of the current scene that word 2 names.
int goDirection(const InputWords& input) {
    const Scene* here = loadedScene(game.currentScene);
    for (int d = 0; d < DirectionCount && here != nullptr; ++d) {
        int exit = exitOf(*here, d);
        if (!isAbbreviationOf(input.words[2], Directions[d].name)) continue;
        if (exitTarget(exit) < 0) continue;
        game.currentScene = exit;
        char line[MoveLineSize] = {};
        appendCut(line, MoveLineSize, "Вы успешно перешли на локацию "_cp);
        appendCut(line, MoveLineSize, game.scenes[exit].name);
        sayLine(LineKind::Move, line);
        if (settings.describeArrivals) describeCurrentScene();
        return 1;
    }
    printMessage("Туда пройти нельзя."_cp);
    return 1;
}

// The reply to the results of the two lookups, when they ask for one; null
// when the lookups have said all there is.
const char* replyTo(ActionResult first, ActionResult second) {
    if (first == ConditionsUnmet || second == ConditionsUnmet)
        return "Похоже, что перед этим надо что-то сделать."_cp;
    if ((first == AlreadyDone && second == NoMatch) || (first == NoMatch && second == AlreadyDone))
        return "В данный момент это сделать невозможно."_cp;
    if (first == NoMatch && second == NoMatch && settings.defaultReplyOn)
        return settings.defaultReply;
    return nullptr;
}

// The game has ended: y starts it again, n ends the program (0).
int askNewGame() {
    if (!askYesNo("Начать сначала? y/n"_cp)) return 0;
    restartGame();
    describeCurrentScene();
    return 1;
}

// The fallback lines of the two lookups: scene 0's are held back until the
// current scene's lookup has shown whether they are said at all.
FallbackLines carriedFallback;
FallbackLines sceneFallback;

// True when the lookup found an action that fits the command.
bool fitsAnAction(ActionResult result) {
    return result != NoMatch && result != CannotDo;
}

// Offers the command to the actions of scene 0 and then, unless that settled
// it, to those of the current scene, and answers what they left open. Scene
// 0's fallback lines are said only when the current scene fits no action
// either; otherwise that lookup is answered as if it had found nothing.
int runActionEngine(const InputWords& input) {
    ActionResult first = tryActions(game.scenes[0], input, carriedFallback);
    ActionResult second = NoMatch;
    sceneFallback.count = 0;
    if (first == NoMatch || first == AlreadyDone || first == CannotDo) {
        if (first == AlreadyDone) takeBackEcho();  // the next line replaces the echo
        Scene* here = loadedScene(game.currentScene);
        if (here != nullptr) second = tryActions(*here, input, sceneFallback);
    }
    if (fitsAnAction(second)) {
        if (first == CannotDo) first = NoMatch;
    } else {
        printFallback(carriedFallback);
        printFallback(sceneFallback);
    }
    if (first == GameOver || second == GameOver) return askNewGame();
    const char* reply = replyTo(first, second);
    if (reply != nullptr) sayLine(LineKind::Reply, reply);
    return 1;
}

}  // namespace

bool isSingleWordCommand(const InputWords& input) {
    return singleWordCommandOf(input) != nullptr;
}

int interpretCommand(InputWords& input) {
    const char* verb = input.words[0];
    if (const SingleWordCommand* command = singleWordCommandOf(input)) return command->run();
    if (input.closedWords == 1 && isAbbreviationOf(verb, "осмотреть"_cp) && examineObject(input))
        return 1;
    if (input.closedWords == 2 && isAbbreviationOf(verb, "идти"_cp) &&
        std::strcmp(input.words[1], "на"_cp) == 0)
        return goDirection(input);
    return runActionEngine(input);
}

void showOpening() {
    showHeading(game.scenes[0].name, game.scenes[0].description);
    describeCurrentScene();
}

Cycle playCommand() {
    static InputWords input;
    bool read = readCommand(input);
    int goOn = read ? interpretCommand(input) : 1;
    clearInputWords(input);
    if (!read) return Cycle::PlayerGone;
    return goOn != 0 ? Cycle::GoOn : Cycle::GameLeft;
}
