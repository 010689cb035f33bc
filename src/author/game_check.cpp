#include "author/game_check.h"

#include <strings.h>

#include <cstdarg>
#include <cstring>

#include "world/glyphs.h"
#include "world/scene_file.h"
#include "world/tokens.h"
#include "world/verb_file.h"

namespace {

constexpr const char* VerbFileName = "verbs.dat";
constexpr const char* ConfigFileName = "mwk.cfg";
constexpr int RowWidth = 80;
constexpr int MessageSize = 1024;
constexpr int DirectionCount = 4;
constexpr const char* DirectionNames[DirectionCount] = {"east", "west", "north", "south"};

constexpr int MaxPreempted = 512;

enum Severity { Error, Warning };

// An action named by its scene and number.
struct ActionRef {
    int32_t scene;
    int32_t num;
};

// Everything one check run shares: where lines go and what was counted.
struct CheckRun {
    const char* displayDir;
    std::FILE* out;
    const char* fileName;  // the file being read
    bool silent;           // a first pass: nothing is reported
    bool readingFailed;    // reading of the file stopped or went astray
    int errors;
    int warnings;
    TextPosition verbNames[MaxVerbs];
    TextPosition sceneNames[MaxScenes];
    bool verbUsed[MaxVerbs];
    bool sceneEntered[MaxScenes];
    int objects;
    int actions;
    int64_t totalScore;
    ActionRef doneByEffects[MaxEffects];  // what the action being read sets to done
    int doneByEffectCount;
    ActionRef preempted[MaxPreempted];  // set to done by an action already scored
    int preemptedCount;
    int startObjects;           // objects that scene 0 gives in the file
    int32_t firstLostStart;     // the least start object some action loses, or 0
    TextPosition lateStartUse;  // a scene-0 action naming a start object after it
    int32_t lateStartId;
};

CheckRun run;

void writePath(const char* fileName) {
    std::fputs(run.displayDir, run.out);
    size_t length = std::strlen(run.displayDir);
    if (length > 0 && run.displayDir[length - 1] != '/') std::fputc('/', run.out);
    std::fputs(fileName, run.out);
}

// Reports one line about the current file at `at` (no line and column when
// its line is 0). The message is CP866, as the game's texts it quotes.
void report(Severity severity, TextPosition at, const char* format, ...) {
    if (run.silent) return;
    ++(severity == Error ? run.errors : run.warnings);
    char message[MessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    writePath(run.fileName);
    if (at.line > 0) std::fprintf(run.out, ":%d:%d", at.line, at.column);
    std::fputs(severity == Error ? ": error: " : ": warning: ", run.out);
    writeGlyphs(message, run.out);
    std::fputc('\n', run.out);
}

// A reading error: the interpreter stops or goes astray here.
void readingError(TextPosition at, const char* format, const char* detail) {
    run.readingFailed = true;
    report(Error, at, format, detail);
}

void noteLacking(TextPosition at, char32_t codePoint) {
    if (codePoint == NotUtf8)
        report(Error, at, "bytes that are not UTF-8; the game shows '?'");
    else
        report(Error, at, "character U+%04X is not in CP866; the game shows '?'",
               static_cast<unsigned>(codePoint));
}

bool openChecked(TokenReader& reader, const char* fileName) {
    run.fileName = fileName;
    if (!openTokens(reader, fileName)) return false;
    reader.onLacking = noteLacking;
    return true;
}

// Reads a number, reporting what stands there when it is none.
bool number(TokenReader& reader, int32_t& value, TextPosition& at, const char* what) {
    if (readNumber(reader, value)) {
        at = reader.tokenStart;
        return true;
    }
    char expected[128];
    if (reader.found[0] == '\0') {
        std::snprintf(expected, sizeof expected, "%s", what);
        readingError(reader.current, "the file ends where %s (a number) is expected", expected);
    } else {
        std::snprintf(expected, sizeof expected, "expected %s (a number), found '%%s'", what);
        readingError(reader.tokenStart, expected, reader.found);
    }
    return false;
}

bool number(TokenReader& reader, int32_t& value, const char* what) {
    TextPosition at;
    return number(reader, value, at, what);
}

// Reads one token; at the end of the file reports that `what` was expected.
bool token(TokenReader& reader, char* out, const char* what) {
    if (readToken(reader, out, TokenSize)) return true;
    readingError(reader.current, "the file ends where %s is expected", what);
    return false;
}

// Reads a separator: any token the reader ignores; a number or "&" there
// means the separator itself is missing.
bool separator(TokenReader& reader) {
    char found[TokenSize];
    if (!token(reader, found, "a separator '-'")) return false;
    bool numeric = (found[0] >= '0' && found[0] <= '9') ||
                   ((found[0] == '-' || found[0] == '+') && found[1] >= '0' && found[1] <= '9');
    if (!numeric && !reader.afterAmpersand && std::strcmp(found, "#") != 0) return true;
    readingError(reader.tokenStart, "expected a separator '-', found '%s'", found);
    return false;
}

// Reads a text run; `length` receives the bytes it keeps before the cut, its
// trailing space included, and `at` where it starts.
bool textRun(TokenReader& reader, TextPosition& at, int& length, const char* what) {
    char word[TokenSize];
    length = 0;
    at = {0, 0};
    for (;;) {
        if (!readToken(reader, word, TokenSize)) {
            readingError(at.line > 0 ? at : reader.current,
                         "the file ends inside %s: its closing '/' is missing", what);
            return false;
        }
        if (at.line == 0) at = reader.tokenStart;
        if (reader.afterAmpersand) {
            readingError(at, "'&' inside %s: its closing '/' is missing", what);
            return false;
        }
        if (std::strcmp(word, "/") == 0) return true;
        length += static_cast<int>(std::strlen(word)) + 1;
    }
}

// Reports a text over its buffer (capacity bytes with the NUL).
void checkTextFits(TextPosition at, int length, int capacity, const char* what) {
    if (length < capacity) return;
    char message[160];
    std::snprintf(message, sizeof message,
                  "%s is %d bytes with its final space, over the %d that fit; it is cut", what,
                  length, capacity - 1);
    report(Error, at, "%s", message);
}

bool isUpperOrYo(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 0x80 && byte <= 0x9F) || byte == 0xF0 ||
           byte == 0xF1;
}

bool sceneExists(int32_t scene) {
    return scene >= 0 && scene < game.sceneCount;
}

// A scene named by a reference: a loaded scene other than scene 0.
bool isPlace(int32_t scene) {
    return scene >= 1 && scene < game.sceneCount;
}

bool hasAction(int32_t scene, int32_t num) {
    if (!sceneExists(scene)) return false;
    const Scene& s = game.scenes[scene];
    for (int p = 0; p < inUse(s.actionCount, MaxActions); ++p)
        if (s.actions[p].num == num) return true;
    return false;
}

bool hasObject(int32_t scene, int32_t id) {
    return sceneExists(scene) && lastObjectPosition(game.scenes[scene], id) >= 0;
}

// ---- verbs.dat ----

// True when the two names share what a typed three-letter word fits.
bool sameFirstLetters(const char* a, const char* b) {
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    if (la < 3 || lb < 3) return std::strcmp(a, b) == 0;
    return std::strncmp(a, b, 3) == 0;
}

void checkVerbShape(const Verb& verb, int index, TextPosition at) {
    if (verb.objectCount < 0 || verb.objectCount > 2)
        report(Error, at, "verb %d names %d objects; a verb names 0, 1 or 2", index,
               verb.objectCount);
    int placeholders = 0;
    for (int s = 0; s < inUse(verb.slotCount, MaxSlots); ++s)
        placeholders += std::strcmp(verb.slotWords[s], "#") == 0;
    if (index > 0 && placeholders != verb.objectCount)
        report(Warning, at, "verb '%s' names %d objects but its words hold %d '#'", verb.name,
               verb.objectCount, placeholders);
    const int32_t forms[] = {verb.firstForm, verb.secondForm};
    for (int k = 0; k < verb.objectCount && k < 2; ++k)
        if (forms[k] < 0 || forms[k] >= NameFormCount)
            report(Error, at, "verb '%s': name form %d is not 0 to 3; its object shows as '?\?\?'",
                   verb.name, forms[k]);
    for (int v = 0; v < index; ++v)
        if (sameFirstLetters(game.verbs[v].name, verb.name))
            report(Warning, at,
                   "verbs '%s' and '%s' share their first three letters; typed "
                   "short, they give the later one",
                   game.verbs[v].name, verb.name);
}

// Reads one verb after its "&"; false when reading stops inside it.
bool walkVerb(TokenReader& reader, int index) {
    char name[TokenSize];
    if (!token(reader, name, "a verb name")) return false;
    TextPosition at = reader.tokenStart;
    run.verbNames[index < MaxVerbs ? index : MaxVerbs - 1] = at;
    if (std::strlen(name) >= VerbNameSize - 1)
        report(Error, at, "the verb name is over the %d bytes that fit; it is cut",
               VerbNameSize - 1);
    int32_t slots, objects, first, second;
    TextPosition slotsAt;
    if (!number(reader, slots, slotsAt, "the number of words after the verb") ||
        !number(reader, objects, "the number of objects") ||
        !number(reader, first, "the name form of the first object") ||
        !number(reader, second, "the name form of the second object") || !separator(reader))
        return false;
    if (slots > MaxSlots || slots < 0)
        report(Error, slotsAt, "%d words after the verb; at most %d are read", slots, MaxSlots);
    for (int s = 0; s < slots && s < MaxSlots; ++s) {
        char word[TokenSize];
        if (!token(reader, word, "a word after the verb")) return false;
        if (reader.afterAmpersand) {
            readingError(reader.tokenStart, "expected a word after the verb, found '%s'", word);
            return false;
        }
        if (std::strlen(word) >= SlotWordSize)
            report(Error, reader.tokenStart,
                   "the word '%s' is over the %d bytes that fit; it is cut", word,
                   SlotWordSize - 1);
    }
    return true;
}

// After a record: true when an "&" follows and reading goes on. Other tokens
// before a later "&" (which the verb reader skips and the scene reader stops
// at), or with a lone "/" among them (a text of a record whose "&" is
// missing), are reported.
bool nextRecord(TokenReader& reader, const char* record, bool skipsToAmpersand) {
    char found[TokenSize];
    // Words between records are never shown: a character CP866 lacks is no fault there.
    reader.onLacking = nullptr;
    bool more = readToken(reader, found, TokenSize);
    reader.onLacking = noteLacking;
    if (!more) return false;
    if (reader.afterAmpersand) return true;
    TextPosition at = reader.tokenStart;
    char kept[TokenSize];
    std::memcpy(kept, found, sizeof kept);
    bool slash = std::strcmp(found, "/") == 0;
    reader.onLacking = nullptr;
    while (readToken(reader, found, TokenSize)) {
        slash = slash || std::strcmp(found, "/") == 0;
        if (reader.afterAmpersand) break;
    }
    reader.onLacking = noteLacking;
    if (!slash && !reader.afterAmpersand) return false;
    char message[160];
    std::snprintf(message, sizeof message, "expected '&' before the next %s, found '%%s'; %s",
                  record,
                  skipsToAmpersand ? "the words up to the next '&' are skipped"
                                   : "the rest of the file is not read");
    if (skipsToAmpersand) {
        report(Error, at, message, kept);
        return reader.afterAmpersand;
    }
    readingError(at, message, kept);
    return false;
}

void checkVerbs() {
    TokenReader reader{};
    if (!openChecked(reader, VerbFileName)) {
        report(Error, {0, 0}, "cannot be read; the game has no verbs");
        return;
    }
    if (!skipToAmpersand(reader, 1)) report(Error, {0, 0}, "no '&': the file holds no verb");
    for (int index = 0; reader.ampersands >= 1; ++index) {
        if (index == MaxVerbs - 1) {
            report(Error, reader.tokenStart,
                   "verb %d is past the %d verbs the table holds; it and those after it are "
                   "dropped",
                   index, MaxVerbs - 1);
            break;
        }
        if (!walkVerb(reader, index)) break;
        checkVerbShape(game.verbs[index], index, run.verbNames[index]);
        bool endedFile = reader.atEnd;
        if (nextRecord(reader, "verb", true)) continue;
        if (endedFile)
            report(Warning, run.verbNames[index],
                   "the file ends right after this verb, which leaves it out of the help line "
                   "(the game still knows it); end the file with a line break");
        break;
    }
    closeTokens(reader);
}

// ---- scenes.dat ----

// Reads one (kind, a, b) list; `checkEntry` judges each entry but the closing
// one, given where its kind stands.
template <typename Check>
bool walkTriples(TokenReader& reader, int capacity, const char* what, Check checkEntry) {
    for (int k = 0;; ++k) {
        int32_t kind, a, b;
        TextPosition at;
        if (!number(reader, kind, at, what) || !number(reader, a, what) || !number(reader, b, what))
            return false;
        if (kind == 0) return true;
        if (k == capacity - 1)
            report(Error, at, "more than %d %ss; this one and those after it are dropped",
                   capacity - 1, what);
        checkEntry(kind, a, b, at);
    }
}

void checkCondition(int32_t kind, int32_t scene, int32_t, TextPosition at) {
    if (!run.readingFailed && !hasAction(scene, kind))
        report(Error, at, "the condition names action %d of scene %d, which does not exist", kind,
               scene);
}

void checkEffect(int32_t kind, int32_t a, int32_t b, TextPosition at) {
    if (kind > 0 && kind < 1000 && b == Done && run.doneByEffectCount < MaxEffects)
        run.doneByEffects[run.doneByEffectCount++] = {a, kind};
    if (run.readingFailed) return;
    if (kind >= 1000) {
        int32_t scene = kind - 1000;
        if (!isPlace(scene))
            report(Error, at, "the effect changes an exit of scene %d, which does not exist",
                   scene);
        if (a != -1 && !isPlace(a))
            report(Error, at, "the effect opens an exit to scene %d, which is no place of the game",
                   a);
        if (a != -1 && isPlace(a)) run.sceneEntered[a] = true;
        if (b < 0 || b >= DirectionCount)
            report(Error, at, "the effect changes exit %d; exits are 0 to 3", b);
    } else if (kind > 0) {
        if (!hasAction(a, kind))
            report(Error, at, "the effect names action %d of scene %d, which does not exist", kind,
                   a);
    } else if (kind == -1 && b == -1) {
        // ends the game
    } else if (kind == -1000) {
        if (!sceneExists(a))
            report(Error, at, "the effect sets the state of scene %d, which does not exist", a);
    } else if (a != 0 && (!sceneExists(a) || -int64_t{kind} > game.scenes[a].objnum)) {
        report(Error, at,
               "the effect sets the state of object %lld of scene %d, which does not "
               "exist",
               -static_cast<long long>(kind), a);
    }
}

// Reads the inventory changes of an action.
bool walkItemChanges(TokenReader& reader) {
    for (int k = 0;; ++k) {
        int32_t id, scene;
        TextPosition at;
        if (!number(reader, id, at, "an inventory change") ||
            !number(reader, scene, "an inventory change"))
            return false;
        if (id == 0) return true;
        if (k == MaxItemChanges - 1)
            report(Error, at,
                   "more than %d inventory changes; this one and those after it are "
                   "dropped",
                   MaxItemChanges - 1);
        if (run.readingFailed) continue;
        int64_t home = scene > 0 ? scene : -int64_t{scene};
        bool known = home == 0 ? id >= 1 && id <= run.startObjects
                               : home < MaxScenes && hasObject(static_cast<int32_t>(home), id);
        if (!known)
            report(Error, at,
                   "the inventory change names object %d of scene %lld, which does not "
                   "exist",
                   id, static_cast<long long>(home));
        if (scene == 0 && (run.firstLostStart == 0 || id < run.firstLostStart))
            run.firstLostStart = id;
    }
}

struct ActionHead {
    int32_t verb, length, what, what2, where;
    TextPosition verbAt, whatAt, whereAt;
};

// Checks that the objects an action names are where it says.
void checkActionObjects(const ActionHead& head, const Verb& verb, int scene) {
    if (verb.objectCount == 0) {
        report(Warning, head.verbAt, "verb '%s' takes no object, so this action can never fit",
               verb.name);
        return;
    }
    int32_t scenes[2] = {head.where, 0};
    int32_t ids[2] = {head.what, head.what2};
    if (verb.objectCount == 2) scenes[0] = head.where / 1000, scenes[1] = head.where % 1000;
    for (int k = 0; k < verb.objectCount && k < 2; ++k) {
        if (scenes[k] == 0) {
            if (scene == 0 && run.firstLostStart > 0 && ids[k] > run.firstLostStart &&
                ids[k] <= run.startObjects && run.lateStartUse.line == 0)
                run.lateStartUse = head.whatAt, run.lateStartId = ids[k];
            continue;  // carried things: their ids change as the game goes
        }
        if (!hasObject(scenes[k], ids[k]))
            report(Error, k == 0 ? head.whatAt : head.whereAt,
                   "the action names object %d of scene %d, which does not exist", ids[k],
                   scenes[k]);
    }
}

bool isPreempted(int32_t scene, int32_t num) {
    for (int k = 0; k < run.preemptedCount; ++k)
        if (run.preempted[k].scene == scene && run.preempted[k].num == num) return true;
    return false;
}

// Adds a scoring action's score to the total, unless an action scored before
// sets it to done: then it is the other's alternative (the same deed by
// another name), and only one of them can score.
void countScore(int scene, int32_t num, int32_t state, int32_t score) {
    if (score <= 0 || state == RepeatablePending || state == RepeatableDone) return;
    if (isPreempted(scene, num)) return;
    run.totalScore += score;
    for (int k = 0; k < run.doneByEffectCount && run.preemptedCount < MaxPreempted; ++k)
        run.preempted[run.preemptedCount++] = run.doneByEffects[k];
}

// Reads one action; `verb` receives its verb number.
bool walkAction(TokenReader& reader, int scene, int position, int32_t& verbNumber) {
    ActionHead head{};
    if (!number(reader, head.verb, head.verbAt, "a verb number")) return false;
    verbNumber = head.verb;
    const Verb* verb = verbNumbered(head.verb);
    if (!number(reader, head.length, "the number of words to match") ||
        !number(reader, head.what, head.whatAt, "an object number") ||
        (verb != nullptr && verb->objectCount == 2 &&
         !number(reader, head.what2, "the second object number")) ||
        !number(reader, head.where, head.whereAt, "the scene of the object"))
        return false;
    bool closing = head.verb == 0;
    if (!closing && position == MaxActions - 1)
        report(Error, head.verbAt,
               "more than %d actions in the scene; this one and those after "
               "it are dropped",
               MaxActions - 1);
    if (!closing && !run.readingFailed) {
        if (head.verb < 0 || head.verb >= game.verbCount - 1)
            report(Error, head.verbAt, "verb %d is past the verb table (verbs 0 to %d)", head.verb,
                   game.verbCount - 2);
        else
            run.verbUsed[head.verb] = true, checkActionObjects(head, *verb, scene);
    }
    run.doneByEffectCount = 0;
    if (!separator(reader) || !walkTriples(reader, MaxConditions, "condition", checkCondition) ||
        !separator(reader) || !walkTriples(reader, MaxEffects, "effect", checkEffect) ||
        !separator(reader) || !walkItemChanges(reader))
        return false;
    int32_t state, score, num;
    TextPosition textAt;
    int length;
    if (!number(reader, state, "the action's state") || !number(reader, score, "the score") ||
        !number(reader, num, "the action's number") ||
        !textRun(reader, textAt, length, "the action's text"))
        return false;
    checkTextFits(textAt, length, ActionTextSize, "the action's text");
    if (!closing) {
        ++run.actions;
        countScore(scene, num, state, score);
    }
    return true;
}

// The four name forms of an object: cut, upper case or ё.
bool walkNameForms(TokenReader& reader, char (&forms)[NameFormCount][TokenSize]) {
    for (auto& form : forms) {
        if (!token(reader, form, "a name form")) return false;
        if (reader.afterAmpersand) {
            readingError(reader.tokenStart, "expected a name form, found '%s'", form);
            return false;
        }
        if (std::strlen(form) >= NameFormSize)
            report(Error, reader.tokenStart,
                   "the name form '%s' is over the %d bytes that fit; "
                   "it is cut",
                   form, NameFormSize - 1);
        for (const char* c = form; *c != '\0'; ++c)
            if (isUpperOrYo(static_cast<unsigned char>(*c))) {
                report(Warning, reader.tokenStart,
                       "the name form '%s' holds a capital letter or "
                       "'\xF1', which players do not type",
                       form);
                break;
            }
    }
    return true;
}

// Reads the object list of a scene.
bool walkObjects(TokenReader& reader, int scene) {
    char accusatives[MaxObjects][NameFormSize] = {};
    for (int k = 0;; ++k) {
        int32_t id;
        TextPosition at;
        char forms[NameFormCount][TokenSize];
        if (!number(reader, id, at, "an object number") || !walkNameForms(reader, forms))
            return false;
        TextPosition textAt;
        int length;
        if (!textRun(reader, textAt, length, "the object's description")) return false;
        if (id == 0) return true;
        if (scene == 0) ++run.startObjects;
        ++run.objects;
        checkTextFits(textAt, length, ObjectDescriptionSize, "the object's description");
        if (k >= MaxObjects - 1) {
            report(Error, at, "more than %d objects in the scene; this one is dropped",
                   MaxObjects - 1);
            continue;
        }
        if (id != k + 1)
            report(Warning, at,
                   "object %d stands at place %d; objects are numbered 1, 2, 3... "
                   "in file order",
                   id, k + 1);
        size_t kept = strnlen(forms[3], NameFormSize - 1);
        std::memcpy(accusatives[k], forms[3], kept);
        for (int other = 0; other < k; ++other)
            if (std::strcmp(accusatives[other], accusatives[k]) == 0)
                report(Warning, at, "two objects of the scene are both called '%s'",
                       accusatives[k]);
    }
}

// The scene's exits, `at` where the first stands.
bool walkExits(TokenReader& reader, int scene) {
    for (int d = 0; d < DirectionCount; ++d) {
        int32_t exit;
        TextPosition at;
        char what[32];
        std::snprintf(what, sizeof what, "the exit %s", DirectionNames[d]);
        if (!number(reader, exit, at, what)) return false;
        if (exit == -1 || run.readingFailed) continue;
        if (isPlace(exit))
            run.sceneEntered[exit] = true;
        else if (scene > 0)
            report(Error, at, "the exit %s leads to scene %d, which is no place of the game",
                   DirectionNames[d], exit);
    }
    return true;
}

bool walkScene(TokenReader& reader, int scene) {
    TextPosition nameAt, descriptionAt;
    int nameLength, descriptionLength;
    if (!textRun(reader, nameAt, nameLength, "the scene's name")) return false;
    run.sceneNames[scene] = nameAt;
    if (!textRun(reader, descriptionAt, descriptionLength, "the scene's description")) return false;
    checkTextFits(nameAt, nameLength, SceneNameSize, "the scene's name");
    checkTextFits(descriptionAt, descriptionLength, SceneDescriptionSize,
                  "the scene's description");
    if (scene == 0 && nameLength - 1 > RowWidth)
        report(Warning, nameAt, "the title is over %d characters", RowWidth);
    if (scene == 0 && descriptionLength - 1 > RowWidth)
        report(Warning, descriptionAt, "the subtitle is over %d characters", RowWidth);
    if (!walkExits(reader, scene) || !walkObjects(reader, scene)) return false;
    for (int position = 0;; ++position) {
        int32_t verb;
        if (!walkAction(reader, scene, position, verb)) return false;
        if (verb == 0) return true;
    }
}

// One pass over scenes.dat; false when it cannot be opened.
bool walkScenes() {
    TokenReader reader{};
    if (!openChecked(reader, SceneFileName)) return false;
    if (!skipToAmpersand(reader, 1)) report(Error, {0, 0}, "no '&': the file holds no scene");
    for (int scene = 0; reader.ampersands >= 1; ++scene) {
        if (scene == MaxScenes) {
            report(Error, reader.tokenStart,
                   "scene %d is past the %d scenes the table holds; it "
                   "and those after it are dropped",
                   scene, MaxScenes);
            break;
        }
        if (!walkScene(reader, scene) || !nextRecord(reader, "scene", false)) break;
    }
    closeTokens(reader);
    return true;
}

void checkLateStartUse() {
    if (run.lateStartUse.line == 0) return;
    report(Warning, run.lateStartUse,
           "the action names carried object %d, but losing start "
           "object %d moves it to %d",
           run.lateStartId, run.firstLostStart, run.lateStartId - 1);
}

// What players will never meet: verbs no action uses, scenes nothing leads to.
void checkUnused() {
    run.fileName = VerbFileName;
    for (int v = 1; v < inUse(game.verbCount - 1, MaxVerbs); ++v)
        if (!run.verbUsed[v])
            report(Warning, run.verbNames[v], "no action uses verb %d '%s'", v, game.verbs[v].name);
    run.fileName = SceneFileName;
    for (int s = 2; s < inUse(game.sceneCount, MaxScenes); ++s)
        if (!run.sceneEntered[s])
            report(Warning, run.sceneNames[s], "no exit or effect leads to scene %d", s);
}

// ---- mwk.cfg ----

// Reads a label and a word of the configuration; false at the end.
bool labelledWord(TokenReader& reader, char* word) {
    return skipToken(reader) && readToken(reader, word, TokenSize);
}

// A switch that only its exact word turns on.
void checkSwitch(TokenReader& reader, const char* word, const char* expected) {
    if (strcasecmp(word, expected) == 0 && std::strcmp(word, expected) != 0)
        report(Warning, reader.tokenStart, "'%s' leaves the setting off; only '%s' turns it on",
               word, expected);
}

void checkConfig() {
    TokenReader reader{};
    if (!openChecked(reader, ConfigFileName)) return;
    char word[TokenSize];
    int32_t colour;
    bool whole = skipToken(reader);
    for (int k = 0; whole && k < 18; ++k) whole = number(reader, colour, "a colour value");
    if (whole && labelledWord(reader, word)) checkSwitch(reader, word, "On");
    if (whole && skipToken(reader)) {
        TextPosition at;
        int length;
        if (textRun(reader, at, length, "the default reply")) {
            if (length >= 200)
                report(Error, at, "the default reply is over the 199 bytes that fit; it is cut");
            else if (length - 1 > RowWidth)
                report(Warning, at, "the default reply is over a row of %d characters", RowWidth);
            if (labelledWord(reader, word)) checkSwitch(reader, word, "Casual");
        }
    }
    closeTokens(reader);
}

void printSummary() {
    std::fprintf(run.out,
                 "%d scenes, %d verbs, %d objects, %d actions, total score %lld: %d errors, %d "
                 "warnings\n",
                 game.sceneCount, inUse(game.verbCount - 1, MaxVerbs), run.objects, run.actions,
                 static_cast<long long>(run.totalScore), run.errors, run.warnings);
}

}  // namespace

CheckResult checkGame(const char* displayDir, std::FILE* out) {
    run = CheckRun{};
    run.displayDir = displayDir;
    run.out = out;
    resetGameState();
    loadVerbs();
    if (loadScenes() == SceneFileMissing) {
        run.fileName = SceneFileName;
        std::FILE* file = std::fopen(SceneFileName, "rb");
        if (file != nullptr) std::fclose(file);
        report(Error, {0, 0},
               file != nullptr ? "no '&': the file holds no scene" : "cannot be read");
        printSummary();
        return CheckUnreadable;
    }
    checkVerbs();
    // A silent first pass tells whether reading goes astray, and which start
    // objects are ever lost; references are judged only in a file read whole,
    // where they mean what they say.
    run.silent = true;
    run.readingFailed = false;
    walkScenes();
    bool scenesRead = !run.readingFailed;
    run.silent = false;
    run.objects = run.actions = run.totalScore = run.startObjects = run.preemptedCount = 0;
    run.lateStartUse = {0, 0};
    walkScenes();
    if (game.sceneCount < 2) report(Error, {0, 0}, "the game has no place: scene 1 is missing");
    if (scenesRead) {
        checkLateStartUse();
        checkUnused();
    }
    checkConfig();
    printSummary();
    return run.errors > 0 ? CheckErrors : CheckClean;
}
