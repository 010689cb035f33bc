/*
 * Checks a game's three files for an author. The game is loaded the way start-up loads it, but
 * with a read hook installed, so every reader note is heard: it becomes a located error or
 * warning, and its field's position is kept in GamePlaces. checkGame then judges the loaded verbs
 * and scenes, verbs and scenes never used, and the configuration, and prints a summary.
 * loadForTool reports only what stops or derails reading. Every step shares the single CheckRun
 * `run`, which startRun resets; once a file's reading goes astray, its later notes are ignored and
 * its references are not judged.
 */
#include "author/game_check.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "author/check_places.h"
#include "author/world_index.h"
#include "world/config.h"
#include "world/directions.h"
#include "world/effect_kind.h"
#include "world/glyphs.h"
#include "world/scene_file.h"
#include "world/verb_file.h"

namespace {

// vsnprintf cuts a formatted message at 1023 bytes plus its terminator.
constexpr int MessageSize = 1024;
// checkAction warns of any single score above this.
constexpr int32_t LargestScore = 99999;  // five digits

enum Severity { Error, Warning };

// Everything one check run shares: where lines go and what was counted.
struct CheckRun {
    // Written before each file name; see writePath for how a trailing '/' is handled.
    const char* displayDir;
    std::FILE* out;
    GameFile file;     // the file lines are about
    const char* path;  // as the reader of that file names it
    int32_t record;    // the record of the note heard last
    // Counted by report; any error makes checkGame return CheckErrors and makes loadForTool's load
    // partial.
    int errors;
    int warnings;
    // Set by the file's Opened note; a file never opened is reported as unreadable or missing.
    bool opened[FileCount];
    FileEncoding encodings[FileCount];
    bool astray[FileCount];           // reading went astray: what follows means nothing
    int32_t astrayRecord[FileCount];  // the record in which it did
    GamePlaces* places;
    WorldIndex* index;
    bool verbUsed[MaxVerbs];
    bool sceneEntered[MaxScenes];
    // Objects and actions as checked, counted for the summary line.
    int objects;
    int actions;
    // Summed by countScore in 64 bits, so many large scores cannot overflow the total.
    int64_t totalScore;
    std::unordered_set<int64_t> preempted;  // set to done by an action already scored
    int32_t firstLostStart;                 // the least start object some action loses, or 0
    bool readingOnly;                       // only what stops or derails reading is reported
    // Raised around reading errors and load-level errors, so that report lets them through even in
    // a reading-only run.
    bool reportingReading;
    // The words written for the wrap and mode switches, kept so checkConfig can spot 'On' or
    // 'Casual' written in the wrong case.
    char wrapSwitch[TokenSize];
    char modeSwitch[TokenSize];
};

// The one state shared by every step; startRun resets it, so each run's counts start from zero.
CheckRun run;

void writePath(GameFile file) {
    std::fputs(run.displayDir, run.out);
    size_t length = std::strlen(run.displayDir);
    // A '/' is added only after a non-empty name that lacks one: 'game' and 'game/' both give
    // 'game/' before the file name, and an empty name gives the bare file name.
    if (length > 0 && run.displayDir[length - 1] != '/') std::fputc('/', run.out);
    std::fputs(GameFileNames[file], run.out);
}

// Reports one line about the current file at `at` (no line and column when
// its line is 0). The message is CP866, as the game's texts it quotes.
void report(Severity severity, TextPosition at, const char* format, ...) {
    // In a reading-only run, a report made outside reportingReading is neither written nor
    // counted.
    if (run.readingOnly && !run.reportingReading) return;
    ++(severity == Error ? run.errors : run.warnings);
    char message[MessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    writePath(run.file);
    if (at.line > 0) std::fprintf(run.out, ":%d:%d", at.line, at.column);
    std::fputs(severity == Error ? ": error: " : ": warning: ", run.out);
    writeGlyphs(message, run.out);
    std::fputc('\n', run.out);
}

// ---- What the readers tell ----

// What a field is, as a message names it.
const char* fieldName(ReadField field) {
    switch (field) {
        case ReadField::None:
            return "a word";
        case ReadField::VerbName:
            return "a verb name";
        case ReadField::SlotCount:
            return "the number of words after the verb";
        case ReadField::ObjectCount:
            return "the number of objects";
        case ReadField::FirstForm:
            return "the name form of the first object";
        case ReadField::SecondForm:
            return "the name form of the second object";
        case ReadField::VerbSeparator:
        case ReadField::ListSeparator:
            return "a separator '-'";
        case ReadField::SlotWord:
            return "a word after the verb";
        case ReadField::SceneName:
            return "the scene's name";
        case ReadField::SceneDescription:
            return "the scene's description";
        case ReadField::ExitEast:
            return "the exit east";
        case ReadField::ExitWest:
            return "the exit west";
        case ReadField::ExitNorth:
            return "the exit north";
        case ReadField::ExitSouth:
            return "the exit south";
        case ReadField::ObjectId:
            return "an object number";
        case ReadField::NameForm:
            return "a name form";
        case ReadField::ObjectDescription:
            return "the object's description";
        case ReadField::ActionVerb:
            return "a verb number";
        case ReadField::PatternLength:
            return "the number of words to match";
        case ReadField::What:
            return "an object number";
        case ReadField::What2:
            return "the second object number";
        case ReadField::Where:
            return "the scene of the object";
        case ReadField::ConditionKind:
        case ReadField::ConditionScene:
        case ReadField::ConditionState:
            return "a condition";
        case ReadField::EffectKind:
        case ReadField::EffectA:
        case ReadField::EffectB:
            return "an effect";
        case ReadField::ItemId:
        case ReadField::ItemScene:
            return "an inventory change";
        case ReadField::ActionState:
            return "the action's state";
        case ReadField::Score:
            return "the score";
        case ReadField::ActionNum:
            return "the action's number";
        case ReadField::ActionText:
            return "the action's text";
        case ReadField::NextRecord:
            return "'&'";
        case ReadField::Label:
            return "a label";
        case ReadField::Colour:
            return "a colour value";
        case ReadField::Switch:
            return "a setting";
        case ReadField::Reply:
            return "the default reply";
    }
    // Reached only by a value that no case names; it gets the generic wording.
    return "a word";
}

// Fields read as texts closed by '/', so a stop inside one means the closing '/' is missing.
bool isTextField(ReadField field) {
    return field == ReadField::SceneName || field == ReadField::SceneDescription ||
           field == ReadField::ObjectDescription || field == ReadField::ActionText ||
           field == ReadField::Reply;
}

// Fields read as words rather than numbers; hearStop uses this to say a word, not a number, was
// expected.
bool isWordField(ReadField field) {
    return field == ReadField::VerbName || field == ReadField::SlotWord ||
           field == ReadField::NameForm || field == ReadField::Switch ||
           field == ReadField::Label || field == ReadField::VerbSeparator ||
           field == ReadField::ListSeparator || field == ReadField::None;
}

void markAstray(GameFile file, int32_t record) {
    // Only the first derailment is kept, so astrayRecord stays at the record where the trouble
    // began.
    if (run.astray[file]) return;
    run.astray[file] = true;
    run.astrayRecord[file] = record;
}

// Reading stops, or goes astray, here: nothing after it in the file counts.
void readingError(TextPosition at, const char* format, ...) {
    char message[MessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Raised just for this report so it passes in a reading-only run, then lowered so ordinary
    // reports stay filtered.
    run.reportingReading = true;
    report(Error, at, "%s", message);
    run.reportingReading = false;
    // The file is marked astray after the report, at the record of the note heard last.
    markAstray(run.file, run.record);
}

// True when the closing action of the scene holds what a real action holds:
// an action given verb 0, which closed the list.
bool closesWithAnAction(int32_t scene) {
    // note.record and actionCount come from the input, so both are range-checked; a scene with no
    // action read is never flagged.
    if (scene < 0 || scene >= MaxScenes) return false;
    const Scene& read = game.scenes[scene];
    if (read.actionCount < 1 || read.actionCount > MaxActions) return false;
    // The last stored action is the one that closed the list; any text, score, number, first
    // condition, first effect or first item in it shows that the author meant it as an action.
    const Action& closing = read.actions[read.actionCount - 1];
    return closing.text[0] != '\0' || closing.score != 0 || closing.num != 0 ||
           closing.conditions[0].kind != 0 || closing.effects[0].kind != 0 ||
           closing.itemIds[0] != 0;
}

void hearStop(const ReadNote& note) {
    // A stop where '&' should begin the next scene is first tested for a verb-0 action that closed
    // the list early, which explains the stop better than the '&' message does.
    if (note.field == ReadField::NextRecord) {
        if (closesWithAnAction(note.record)) {
            const Scene& read = game.scenes[note.record];
            // Points at the verb field of that closing action, which keepPlace recorded while it
            // was read.
            readingError(run.places->scenes[note.record].actions[read.actionCount - 1].verb,
                         "this action has verb 0, which closes the scene's action list: the "
                         "actions after it are not read; verb 0 carries no action, so give it "
                         "another verb");
            return;
        }
        readingError(note.at,
                     "expected '&' before the next scene, found '%s'; the rest of the file is "
                     "not read",
                     note.found);
    } else if (isTextField(note.field)) {
        readingError(note.at, "the file ends inside %s: its closing '/' is missing",
                     fieldName(note.field));
    } else if (isWordField(note.field)) {
        readingError(note.at, "the file ends where %s is expected", fieldName(note.field));
    } else if (note.found[0] == '\0') {
        readingError(note.at, "the file ends where %s (a number) is expected",
                     fieldName(note.field));
    } else {
        readingError(note.at, "expected %s (a number), found '%s'", fieldName(note.field),
                     note.found);
    }
}

void hearUnexpected(const ReadNote& note) {
    // A missing label gets its own message, since every value after it lands in the wrong field.
    if (note.field == ReadField::Label)
        readingError(note.at,
                     "expected a label, found '%s': the label is missing, so every later value "
                     "is shifted; write a label word before it",
                     note.found);
    else
        readingError(note.at, "expected %s, found '%s'", fieldName(note.field), note.found);
}

void hearCut(const ReadNote& note) {
    // note.value is the length that was read, or for SlotCount the word count; note.limit is what
    // fits.
    long long length = static_cast<long long>(note.value);
    switch (note.field) {
        case ReadField::SlotCount:
            report(Error, note.at, "%lld words after the verb; at most %d are read", length,
                   note.limit);
            return;
        case ReadField::VerbName:
            report(Error, note.at, "the verb name is over the %d bytes that fit; it is cut",
                   note.limit);
            return;
        case ReadField::SlotWord:
            report(Error, note.at, "the word '%s' is over the %d bytes that fit; it is cut",
                   note.found, note.limit);
            return;
        case ReadField::NameForm:
            report(Error, note.at, "the name form '%s' is over the %d bytes that fit; it is cut",
                   note.found, note.limit);
            return;
        default:
            report(Error, note.at,
                   "%s is %lld bytes with its final space, over the %d that fit; it is cut",
                   fieldName(note.field), length, note.limit);
    }
}

void hearDrop(const ReadNote& note) {
    switch (note.field) {
        case ReadField::VerbName:
            report(Error, note.at,
                   "verb %d is past the %d verbs the table holds; it and those after it are "
                   "dropped",
                   note.record, note.limit);
            return;
        case ReadField::SceneName:
            report(Error, note.at,
                   "scene %d is past the %d scenes the table holds; it and those after it are "
                   "dropped",
                   note.record, note.limit);
            return;
        case ReadField::ObjectId:
            report(Error, note.at, "more than %d objects in the scene; this one is dropped",
                   note.limit);
            return;
        case ReadField::ActionVerb:
            report(Error, note.at,
                   "more than %d actions in the scene; this one and those after it are dropped",
                   note.limit);
            return;
        // Any other dropped field is named as conditions or effects by its field, and otherwise as
        // inventory changes.
        default:
            report(Error, note.at, "more than %d %s; this one and those after it are dropped",
                   note.limit,
                   note.field == ReadField::ConditionKind ? "conditions"
                   : note.field == ReadField::EffectKind  ? "effects"
                                                          : "inventory changes");
    }
}

void hearLacking(const ReadNote& note) {
    // NotUtf8 in note.value marks bytes that cannot be decoded; any other value is the code point
    // that has no CP866 byte, printed with at least four hex digits, so 0x1F600 prints U+1F600.
    if (note.value == static_cast<int64_t>(NotUtf8))
        report(Error, note.at, "bytes that are not UTF-8; the game shows '?'");
    else
        report(Error, note.at, "character U+%04llX is not in CP866; the game shows '?'",
               static_cast<unsigned long long>(note.value));
}

void hearOpened(const ReadNote& note) {
    // Recorded for every Opened note, even in a file already astray, so the summary can name each
    // file's encoding.
    run.opened[run.file] = true;
    run.encodings[run.file] = note.encoding;
    bool looksOther =
        note.encoding == FileEncoding::LooksCp1251 || note.encoding == FileEncoding::LooksKoi8r;
    // Only a CP1251 or KOI8-R guess is reported, and only while the file is not already astray.
    if (!looksOther || run.astray[run.file]) return;
    const char* name = note.encoding == FileEncoding::LooksCp1251 ? "CP1251" : "KOI8-R";
    // {0, 0} makes this a file-level line with no line and column.
    readingError({0, 0},
                 "the file looks like %s, which the game does not read: its letters would show as "
                 "box drawing and signs; save it as UTF-8 (in an editor, or with iconv -f %s -t "
                 "UTF-8)",
                 name, name);
    // readingError kept the record heard last; resetting it to 0 marks the file as astray from its
    // very first record.
    run.astrayRecord[run.file] = 0;  // no verb of it is what it seems
}

void keepSwitch(const ReadNote& note) {
    // Any switch outside WrapGroup is kept as the mode switch.
    char* kept = note.item == WrapGroup ? run.wrapSwitch : run.modeSwitch;
    // snprintf cuts the word to TokenSize - 1 bytes and always terminates it.
    std::snprintf(kept, TokenSize, "%s", note.found);
}

// A label that is a switch's word: the label before it is missing.
void checkLabel(const ReadNote& note) {
    // Only the exact words 'On' and 'Casual' count as switch values in a label's place; any other
    // label word passes.
    if (std::strcmp(note.found, "On") != 0 && std::strcmp(note.found, "Casual") != 0) return;
    readingError(note.at,
                 "'%s' stands where a label belongs: the label before it is missing, so every "
                 "later value is shifted; write a label word before it",
                 note.found);
}

void hearField(const ReadNote& note) {
    // For verbs.dat and scenes.dat a note only records where its field starts; for the
    // configuration, positions and switch words are kept in run itself.
    if (run.file != ConfigFile) {
        keepPlace(*run.places, run.file, note);
        return;
    }
    if (note.field == ReadField::Switch) keepSwitch(note);
    if (note.field == ReadField::Label) checkLabel(note);
    if (note.field == ReadField::Reply) run.places->reply = note.at;
    if (note.field == ReadField::Switch && note.item == WrapGroup) run.places->wrap = note.at;
    if (note.field == ReadField::Switch && note.item == ModeGroup) run.places->mode = note.at;
}

// The readers' hook: every note of every file the game's load opens.
void hear(const ReadNote& note) {
    // The path is compared as a pointer, so the file is looked up by name again only when a note
    // brings a different pointer.
    if (note.path != run.path) run.file = gameFileNamed(note.path), run.path = note.path;
    run.record = note.record;
    // Opened is handled before the astray test, so that every file's encoding is recorded.
    if (note.kind == ReadNoteKind::Opened) {
        hearOpened(note);
        return;
    }
    // Once a file is astray, its later notes are ignored, because what follows the derailment
    // would give only misleading reports.
    if (run.astray[run.file]) return;
    switch (note.kind) {
        // Listed only so the switch names every kind; an Opened note has returned already.
        case ReadNoteKind::Opened:
            break;
        case ReadNoteKind::BadUtf8:
            report(Error, note.at,
                   "not valid UTF-8 here, so the whole file is read as CP866; make this "
                   "character UTF-8 (or save the file as UTF-8 again)");
            break;
        case ReadNoteKind::Field:
            hearField(note);
            break;
        case ReadNoteKind::Stop:
            hearStop(note);
            break;
        case ReadNoteKind::Unexpected:
            hearUnexpected(note);
            break;
        case ReadNoteKind::Skip:
            report(Error, note.at,
                   "expected '&' before the next verb, found '%s'; the words up to the next "
                   "'&' are skipped",
                   note.found);
            break;
        case ReadNoteKind::Cut:
            hearCut(note);
            break;
        case ReadNoteKind::Drop:
            hearDrop(note);
            break;
        case ReadNoteKind::Ampersand:
            readingError(note.at,
                         "'&' inside %s: is its closing '/' missing before it? A text cannot "
                         "hold '&'",
                         fieldName(note.field));
            break;
        case ReadNoteKind::RunOn:
            readingError(note.at,
                         "the text that starts here runs on for %lld lines: is its closing '/' "
                         "missing?",
                         static_cast<long long>(note.value));
            break;
        case ReadNoteKind::Lacking:
            hearLacking(note);
            break;
        case ReadNoteKind::EndedFile:
            report(Warning, run.places->verbs[std::clamp(note.record, 0, MaxVerbs - 1)].name,
                   "the file ends right after this verb, which leaves it out of the help line "
                   "(the game still knows it); end the file with a line break");
            break;
    }
}

// ---- What the loaded world means ----

bool sceneExists(int32_t scene) {
    // Unlike isPlace, this admits scene 0.
    return scene >= 0 && scene < game.sceneCount;
}

// A scene named by a reference: a loaded scene other than scene 0.
bool isPlace(int64_t scene) {
    return scene >= 1 && scene < game.sceneCount;
}

// One key for an action's scene and number.
int64_t actionKey(int32_t scene, int32_t num) {
    // The scene goes in the high 32 bits and the number in the low 32, both passed through uint32
    // so that a negative number does not spill into the scene: scene 2 with number -1 gives
    // 0x00000002FFFFFFFF.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(scene)) << 32 |
                                static_cast<uint32_t>(num));
}

// The position of the last action of the scene numbered `num`; -1 when none.
int actionPosition(int32_t scene, int32_t num) {
    return indexedAction(*run.index, scene, num);
}

bool hasObject(int64_t scene, int32_t id) {
    return indexedObject(*run.index, scene, id);
}

bool isUpperOrYo(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 0x80 && byte <= 0x9F) || byte == 0xF0 ||
           byte == 0xF1;
}

// The stored text's length without the space that ends it.
int shownLength(const char* text) {
    int length = static_cast<int>(std::strlen(text));
    // Only one trailing space is dropped: 'Hall ' gives 4, 'Hall  ' gives 5, and '' gives 0.
    return length > 0 && text[length - 1] == ' ' ? length - 1 : length;
}

// ---- verbs.dat ----

// True when the two names share what a typed three-letter word fits.
bool sameFirstLetters(const char* a, const char* b) {
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    // A name shorter than three bytes clashes only with an identical name; longer names compare
    // their first three bytes, so 'look' and 'loot' clash.
    if (la < 3 || lb < 3) return std::strcmp(a, b) == 0;
    return std::strncmp(a, b, 3) == 0;
}

void checkVerbForms(const Verb& verb, TextPosition at) {
    const int32_t forms[] = {verb.firstForm, verb.secondForm};
    // Only as many forms are checked as the verb names objects, at most two; a verb with no object
    // checks neither.
    for (int k = 0; k < verb.objectCount && k < 2; ++k)
        if (forms[k] < 0 || forms[k] >= NameFormCount)
            report(Error, at, "verb '%s': name form %d is not 0 to 3; its object shows as '?\?\?'",
                   verb.name, forms[k]);
}

void checkVerb(int index) {
    const Verb& verb = game.verbs[index];
    TextPosition at = run.places->verbs[index].name;
    if (verb.objectCount < 0 || verb.objectCount > 2)
        report(Error, at, "verb %d names %d objects; a verb names 0, 1 or 2", index,
               verb.objectCount);
    int placeholders = 0;
    // Counts the '#' placeholders among the verb's slot words, to compare with its object count;
    // verb 0 is exempt from that comparison.
    for (int s = 0; s < inUse(verb.slotCount, MaxSlots); ++s)
        placeholders += std::strcmp(verb.slotWords[s], "#") == 0;
    if (index > 0 && placeholders != verb.objectCount)
        report(Warning, at, "verb '%s' names %d objects but its words hold %d '#'", verb.name,
               verb.objectCount, placeholders);
    checkVerbForms(verb, at);
    int length = static_cast<int>(std::strlen(verb.name));
    // A name of ActionVerbNameSize bytes or more cannot be stored whole in an action, so no action
    // could name this verb.
    if (index > 0 && length >= ActionVerbNameSize)
        report(Error, at,
               "the verb name is %d bytes, and an action keeps only %d of them, so no action "
               "of this verb can fit; make the name shorter",
               length, ActionVerbNameSize - 1);
    // Each verb is compared with every earlier one, so each clashing pair is reported once, at the
    // later verb.
    for (int v = 0; v < index; ++v)
        if (sameFirstLetters(game.verbs[v].name, verb.name))
            report(Warning, at,
                   "verbs '%s' and '%s' share their first three letters; typed "
                   "short, they give the later one",
                   game.verbs[v].name, verb.name);
}

void checkVerbs() {
    run.file = VerbsFile;
    if (!run.opened[VerbsFile]) {
        report(Error, {0, 0}, "cannot be read; the game has no verbs");
        return;
    }
    // No verb counted and no verb name located means no verb record ever began; an astray file has
    // been reported already.
    if (game.verbCount <= 1 && run.places->verbs[0].name.line == 0 && !run.astray[VerbsFile])
        report(Error, {0, 0}, "no '&': the file holds no verb");
    // A verb that reading went astray in means nothing.
    int32_t whole = run.astray[VerbsFile] ? run.astrayRecord[VerbsFile] : MaxVerbs;
    // The astray record bounds the verbs judged, so those read after the derailment are left
    // alone.
    for (int v = 0; v < inUse(game.verbCount - 1, whole); ++v) checkVerb(v);
}

// ---- scenes.dat: texts and objects ----

// Warns of a text whose highlighting is left open: each "@" variant is shown
// on its own, so each needs its "*" in pairs.
void checkHighlights(const char* text, TextPosition at) {
    int stars = 0;
    // Visits each '*' and '@' in turn; at every '@' and at the end, the stars counted since the
    // last '@' must be even. For '*a* @ *b' the first part has 2 and passes, the second has 1 and
    // warns.
    for (const char* c = std::strpbrk(text, "*@");; c = std::strpbrk(c + 1, "*@")) {
        if (c != nullptr && *c == '*') {
            ++stars;
            continue;
        }
        if (stars % 2 != 0) {
            report(Warning, at,
                   "the text holds an odd number of '*', so the rest of it stays "
                   "highlighted; close the highlighted words with a second '*'");
            // At most one warning per text.
            return;
        }
        if (c == nullptr) return;
        stars = 0;
    }
}

void checkTitle(const Scene& scene, const ScenePlaces& at) {
    // Called only for scene 0, whose name and description serve as title and subtitle; shownLength
    // ignores the closing space.
    if (shownLength(scene.name) > ScreenWidth)
        report(Warning, at.name, "the title is over %d characters", ScreenWidth);
    if (shownLength(scene.description) > ScreenWidth)
        report(Warning, at.description, "the subtitle is over %d characters", ScreenWidth);
}

void checkExits(int index, const Scene& scene, const ScenePlaces& at) {
    for (int d = 0; d < DirectionCount; ++d) {
        int32_t to = exitOf(scene, d);
        // -1 marks a direction with no exit.
        if (to == -1) continue;
        // A valid target is marked entered for checkUnused; a bad target is an error only in
        // scenes other than 0.
        if (isPlace(to))
            run.sceneEntered[to] = true;
        else if (index > 0)
            report(Error, at.exits[d],
                   "the exit %s leads to scene %d, which is no place of the game",
                   Directions[d].english, to);
    }
}

void checkNameForms(const SceneObject& object, const TextPosition (&at)[NameFormCount]) {
    for (int f = 0; f < NameFormCount; ++f)
        for (const char* c = object.nameForms[f]; *c != '\0'; ++c)
            if (isUpperOrYo(static_cast<unsigned char>(*c))) {
                report(Warning, at[f],
                       "the name form '%s' holds a capital letter or '\xF1', which players do "
                       "not type",
                       object.nameForms[f]);
                break;
            }
}

void checkObjects(const Scene& scene, const ScenePlaces& at) {
    for (int k = 0; k < inUse(scene.objnum, MaxObjects); ++k) {
        const SceneObject& object = scene.objects[k];
        ++run.objects;
        checkNameForms(object, at.forms[k]);
        checkHighlights(object.description, at.objectTexts[k]);
        // Ids are expected to run 1, 2, 3 in slot order; a mismatch is only a warning.
        if (object.id != k + 1)
            report(Warning, at.objects[k],
                   "object %d stands at place %d; objects are numbered 1, 2, 3... in file "
                   "order",
                   object.id, k + 1);
        // Form 3 is the one compared; a name shared with several earlier objects is warned of once
        // for each.
        for (int other = 0; other < k; ++other)
            if (std::strcmp(scene.objects[other].nameForms[3], object.nameForms[3]) == 0)
                report(Warning, at.objects[k], "two objects of the scene are both called '%s'",
                       object.nameForms[3]);
    }
}

// ---- scenes.dat: actions ----

// Item changes that give a thing: object id of scene, `k s` with s above 0.
struct ThingGiven {
    int32_t id;
    int32_t scene;
    // Sorted by id, then scene, so checkItemChange can binary_search for an exact pair.
    bool operator<(const ThingGiven& other) const {
        return id != other.id ? id < other.id : scene < other.scene;
    }
};

struct WorldFacts {
    std::vector<ThingGiven> given;
};

template <typename Visit>
void forEachAction(Visit visit) {
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        // p + 1 < count leaves out each scene's last action, the one that closed the list.
        for (int p = 0; p + 1 < inUse(scene.actionCount, MaxActions); ++p)
            visit(s, p, scene.actions[p]);
    }
}

WorldFacts gatherFacts() {
    WorldFacts facts;
    forEachAction([&](int s, int, const Action& action) {
        // Records in the index each action's starting state and every state an effect can set, so
        // checkCondition can tell when a wanted state can never be reached.
        addReachableState(*run.index, s, action.num, action.state);
        for (const Effect& effect : action.effects) {
            // Kind 0 ends the effect list.
            if (effect.kind == 0) break;
            if (classifyEffect(effect) == EffectKind::SetActionState)
                addReachableState(*run.index, effect.a, effect.kind, effect.b);
        }
        for (int i = 0; i < MaxItemChanges && action.itemIds[i] != 0; ++i)
            if (action.itemScenes[i] > 0)
                facts.given.push_back({action.itemIds[i], action.itemScenes[i]});
    });
    // Sorted once here so checkItemChange can search it.
    std::sort(facts.given.begin(), facts.given.end());
    return facts;
}

void checkCondition(const Condition& condition, TextPosition at) {
    // A condition names the action by number in kind and its scene in a; b is the state it asks
    // for.
    int position = actionPosition(condition.a, condition.kind);
    if (position < 0) {
        report(Error, at, "the condition names action %d of scene %d, which does not exist",
               condition.kind, condition.a);
        return;
    }
    if (canBeInState(*run.index, condition.a, position, condition.b)) return;
    // The message quotes the action's start state and its state after a run, to show why b can
    // never be reached.
    int32_t start = game.scenes[condition.a].actions[position].state;
    report(Error, at,
           "the condition asks for state %d of action %d of scene %d, which it never has: it "
           "starts in state %d, is in state %d after it runs, and no effect gives it %d",
           condition.b, condition.kind, condition.a, start, stateAfterRun(start), condition.b);
}

void checkExitEffect(const Effect& effect, TextPosition at) {
    // Exits are addressed by kinds from 1000 up: kind 1003 changes scene 3, with a the target
    // scene and b the direction; an a of -1 is not checked as a target.
    int64_t scene = int64_t{effect.kind} - 1000;
    if (!isPlace(scene))
        report(Error, at, "the effect changes an exit of scene %lld, which does not exist",
               static_cast<long long>(scene));
    if (effect.a != -1 && !isPlace(effect.a))
        report(Error, at, "the effect opens an exit to scene %d, which is no place of the game",
               effect.a);
    // Marks the target as entered, so checkUnused does not warn of a scene that only an effect
    // opens.
    if (effect.a != -1 && isPlace(effect.a)) run.sceneEntered[effect.a] = true;
    if (effect.b < 0 || effect.b >= DirectionCount)
        report(Error, at, "the effect changes exit %d; exits are 0 to 3", effect.b);
}

void checkEffect(const Effect& effect, TextPosition at) {
    switch (classifyEffect(effect)) {
        case EffectKind::EndOfList:
            return;
        case EffectKind::SetExit:
            checkExitEffect(effect, at);
            return;
        case EffectKind::SetActionState:
            if (actionPosition(effect.a, effect.kind) < 0)
                report(Error, at, "the effect names action %d of scene %d, which does not exist",
                       effect.kind, effect.a);
            return;
        case EffectKind::EndGame:
            // Only an a of 0 is a plain end; any other value draws a warning, suggesting an object
            // state was meant.
            if (effect.a != 0)
                report(Warning, at,
                       "'-1 %d -1' ends the game; to end it write -1 0 -1, and to set the state "
                       "of object 1 give it a state other than -1",
                       effect.a);
            return;
        case EffectKind::SetSceneState:
            if (!sceneExists(effect.a))
                report(Error, at, "the effect sets the state of scene %d, which does not exist",
                       effect.a);
            return;
        case EffectKind::SetObjectState:
            // For object states the object number is kind negated: kind -2 names object 2, which
            // must not exceed the scene's objnum. An a of 0 is not checked.
            if (effect.a != 0 &&
                (!sceneExists(effect.a) || -int64_t{effect.kind} > game.scenes[effect.a].objnum))
                report(Error, at,
                       "the effect sets the state of object %lld of scene %d, which does not "
                       "exist",
                       -static_cast<long long>(effect.kind), effect.a);
            return;
    }
}

void checkItemChange(const WorldFacts& facts, int32_t id, int32_t scene, TextPosition at) {
    // The sign of scene says give (positive) or take (negative), and its size is the object's home
    // scene, so 4 and -4 both look in scene 4; it is computed in 64 bits so that negating the
    // smallest int32 cannot overflow.
    int64_t home = scene > 0 ? scene : -int64_t{scene};
    // Scene 0 stands for a start object taken away, whose id must lie between 1 and
    // startingObjects.objnum.
    if (scene == 0) {
        if (id < 1 || id > startingObjects.objnum)
            report(Error, at,
                   "scene 0 has no object %d: '%d 0' takes away a thing carried from the "
                   "start, counted in scene 0's objects",
                   id, id);
        return;
    }
    if (!hasObject(home, id)) {
        report(Error, at,
               "the inventory change names object %d of scene %lld, which does not exist", id,
               static_cast<long long>(home));
        return;
    }
    // A take with no give of the same id and home anywhere can never apply.
    if (scene < 0 && !std::binary_search(facts.given.begin(), facts.given.end(),
                                         ThingGiven{id, static_cast<int32_t>(home)}))
        report(Warning, at,
               "the change takes away object %d of scene %lld, which no action gives ('%d "
               "%lld'), so the player never has it to lose",
               id, static_cast<long long>(home), id, static_cast<long long>(home));
}

// The command an action fits with `words` words after the verb: the verb and
// its first words, each "#" as the object's name in the verb's form.
void describeCommand(const Verb& verb, const Action& action, int words, char* out, int capacity) {
    int length = std::snprintf(out, capacity, "%s", verb.name);
    int objects = 0;
    for (int s = 0; s < std::min(words, inUse(verb.slotCount, MaxSlots)); ++s) {
        const char* word = verb.slotWords[s];
        if (std::strcmp(word, "#") == 0) {
            // With two objects, where packs both scenes as first * 1000 + second: 12005 gives
            // scene 12 for the first object and scene 5 for the second.
            int32_t scene = verb.objectCount == 2
                                ? (objects == 0 ? action.where / 1000 : action.where % 1000)
                                : action.where;
            int32_t id = objects == 0 ? action.what : action.what2;
            int32_t form = objects == 0 ? verb.firstForm : verb.secondForm;
            // The object at its last position with that id is named in the verb's form; if either
            // is missing, the '#' stays.
            int position = sceneExists(scene) ? lastObjectPosition(game.scenes[scene], id) : -1;
            bool named = position >= 0 && form >= 0 && form < NameFormCount;
            word = named ? game.scenes[scene].objects[position].nameForms[form] : "#";
            ++objects;
        }
        // snprintf returns the length it would have written, so once the buffer fills, length
        // passes capacity and later words are skipped.
        if (length < capacity)
            length += std::snprintf(out + length, capacity - length, " %s", word);
    }
}

void checkPatternLength(const Verb& verb, const Action& action, TextPosition at) {
    int32_t words = inUse(verb.slotCount, MaxSlots);
    // Only a mismatch goes on, to show the author which command the action actually matches.
    if (action.patternLength == words) return;
    char command[512];
    describeCommand(verb, action, action.patternLength, command, sizeof command);
    char fits[640];
    // For a verb with 2 words: a length of 0 or less matches the verb alone, 1 ignores whatever
    // follows, and 3 matches only with nothing after the verb.
    if (action.patternLength <= 0)
        std::snprintf(fits, sizeof fits, "'%s' alone runs it", command);
    else if (action.patternLength < words)
        std::snprintf(fits, sizeof fits, "'%s' runs it, whatever words follow", command);
    else
        std::snprintf(fits, sizeof fits, "'%s' runs it only with no word after it", command);
    report(Warning, at,
           "the action compares %d words after the verb, and verb '%s' has %d: with %d, %s; "
           "give it %d",
           action.patternLength, verb.name, words, action.patternLength, fits, words);
}

// Checks that the objects an action names are where it says.
void checkActionObjects(int scene, const Action& action, const Verb& verb, const ActionPlaces& at) {
    if (verb.objectCount == 0) {
        report(Warning, at.verb, "verb '%s' takes no object, so this action can never fit",
               verb.name);
        return;
    }
    int32_t scenes[2] = {action.where, 0};
    int32_t ids[2] = {action.what, action.what2};
    // Two-object verbs split where as describeCommand does; for one object the second scene is
    // never reached.
    if (verb.objectCount == 2) scenes[0] = action.where / 1000, scenes[1] = action.where % 1000;
    for (int k = 0; k < verb.objectCount && k < 2; ++k) {
        if (scenes[k] == 0) {
            // In scene 0, a carried id above the smallest start object lost names a different
            // thing after that loss, because the ids above it shift down by one.
            if (scene == 0 && run.firstLostStart > 0 && ids[k] > run.firstLostStart &&
                ids[k] <= startingObjects.objnum)
                report(Warning, at.what,
                       "the action names carried object %d, but losing start object %d moves "
                       "it to %d",
                       ids[k], run.firstLostStart, ids[k] - 1);
            continue;  // carried things: their ids change as the game goes
        }
        if (!hasObject(scenes[k], ids[k]))
            report(Error, k == 0 ? at.what : at.where,
                   "the action names object %d of scene %d, which does not exist", ids[k],
                   scenes[k]);
    }
}

// Adds a scoring action's score to the total, unless an action scored before
// sets it to done: then it is the other's alternative (the same deed by
// another name), and only one of them can score.
void countScore(int scene, const Action& action, std::unordered_set<int64_t>& preempted,
                int64_t& total) {
    // A non-positive score and a repeatable action never add to the total.
    if (action.score <= 0 || action.state == RepeatablePending || action.state == RepeatableDone)
        return;
    if (preempted.count(actionKey(scene, action.num)) != 0) return;
    total += action.score;
    for (const Effect& effect : action.effects) {
        if (effect.kind == 0) break;
        // Each Done effect pre-empts its target action, so a later alternative is skipped. Order
        // decides: an alternative counted before the action that pre-empts it stays counted.
        if (classifyEffect(effect) == EffectKind::SetActionState && effect.b == Done)
            preempted.insert(actionKey(effect.a, effect.kind));
    }
}

// A second action with the number of an earlier one of the scene.
void checkNumberUnique(const Scene& scene, int position, const ScenePlaces& at) {
    for (int p = 0; p < position; ++p)
        if (scene.actions[p].num == scene.actions[position].num) {
            report(Warning, at.actions[position].num,
                   "action number %d is given before, at line %d: conditions and effects reach "
                   "only the last of them; give each action its own number",
                   scene.actions[position].num, at.actions[p].num.line);
            return;
        }
}

void checkActionLists(const WorldFacts& facts, const Action& action, const ActionPlaces& at) {
    // Each list ends at its first zero kind or id, or at its capacity.
    for (int k = 0; k < MaxConditions && action.conditions[k].kind != 0; ++k)
        checkCondition(action.conditions[k], at.conditions[k]);
    for (int k = 0; k < MaxEffects && action.effects[k].kind != 0; ++k)
        checkEffect(action.effects[k], at.effects[k]);
    for (int k = 0; k < MaxItemChanges && action.itemIds[k] != 0; ++k)
        checkItemChange(facts, action.itemIds[k], action.itemScenes[k], at.items[k]);
}

void checkAction(const WorldFacts& facts, int scene, int position) {
    const Action& action = game.scenes[scene].actions[position];
    const ScenePlaces& places = run.places->scenes[scene];
    const ActionPlaces& at = places.actions[position];
    ++run.actions;
    // The number comes from the file's text, kept by keepPlace, since the loaded action keeps only
    // the verb's name.
    int32_t verbNumber = at.verbNumber;
    // Valid verbs run from 0 to verbCount - 2: with verbCount 5, verb 4 is an error.
    if (verbNumber < 0 || verbNumber >= game.verbCount - 1) {
        report(Error, at.verb, "verb %d is past the verb table (verbs 0 to %d)", verbNumber,
               game.verbCount - 2);
    } else {
        const Verb& verb = game.verbs[verbNumber];
        run.verbUsed[verbNumber] = true;
        checkActionObjects(scene, action, verb, at);
        // A verb with no object was already warned of, and its pattern length is not checked.
        if (verb.objectCount > 0) checkPatternLength(verb, action, at.length);
    }
    checkActionLists(facts, action, at);
    checkNumberUnique(game.scenes[scene], position, places);
    if (action.score > LargestScore)
        report(Warning, at.score,
               "the score %d is over five digits; keep each action's score within 99999",
               action.score);
    checkHighlights(action.text, at.text);
    // Counted last, in scene and action order, which decides which alternative scores.
    countScore(scene, action, run.preempted, run.totalScore);
}

// First the losses of start objects, which shift scene 0's carried ids.
void findFirstLostStart() {
    // Scans every action before any is checked, so that checkActionObjects knows the smallest id a
    // scene-0 change takes away; it stays 0 when none does.
    forEachAction([](int, int, const Action& action) {
        for (int i = 0; i < MaxItemChanges && action.itemIds[i] != 0; ++i)
            if (action.itemScenes[i] == 0 &&
                (run.firstLostStart == 0 || action.itemIds[i] < run.firstLostStart))
                run.firstLostStart = action.itemIds[i];
    });
}

void checkScenes() {
    run.file = ScenesFile;
    // The index is built first, because gatherFacts and every reference check read it.
    indexWorld(*run.index);
    WorldFacts facts = gatherFacts();
    findFirstLostStart();
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        const ScenePlaces& at = run.places->scenes[s];
        if (s == 0) checkTitle(scene, at);
        checkHighlights(scene.description, at.description);
        checkExits(s, scene, at);
        checkObjects(scene, at);
        for (int p = 0; p + 1 < inUse(scene.actionCount, MaxActions); ++p) checkAction(facts, s, p);
    }
}

// What players will never meet: verbs no action uses, scenes nothing leads to.
void checkUnused() {
    run.file = VerbsFile;
    // The scans start at verb 1 and at scene 2, so verb 0 and scenes 0 and 1 are never warned of.
    for (int v = 1; v < inUse(game.verbCount - 1, MaxVerbs); ++v)
        if (!run.verbUsed[v])
            report(Warning, run.places->verbs[v].name, "no action uses verb %d '%s'", v,
                   game.verbs[v].name);
    run.file = ScenesFile;
    for (int s = 2; s < inUse(game.sceneCount, MaxScenes); ++s)
        if (!run.sceneEntered[s])
            report(Warning, run.places->scenes[s].name, "no exit or effect leads to scene %d", s);
}

// ---- mwk.cfg ----

// A switch that only its exact word turns on; true when it was written in
// another case.
bool checkSwitchCase(const char* word, const char* expected, TextPosition at) {
    // Warns only when the word matches ignoring case but not exactly: 'on' warns, while 'On' and
    // 'Off' do not.
    if (strcasecmp(word, expected) != 0 || std::strcmp(word, expected) == 0) return false;
    report(Warning, at, "'%s' leaves the setting off; only '%s' turns it on", word, expected);
    return true;
}

void checkConfig() {
    run.file = ConfigFile;
    if (!run.opened[ConfigFile]) {
        report(Warning, {0, 0},
               "the game has no mwk.cfg: words will break mid-word on the screen, commands "
               "nothing answers get no reply, and the game runs in casual mode; copy the "
               "starter's mwk.cfg");
        return;
    }
    // An astray configuration has been reported already; its values are not judged.
    if (run.astray[ConfigFile]) return;
    const GamePlaces& at = *run.places;
    // A wrongly cased 'On' has its own warning, so the wrap-off warning is given only for other
    // words, and only when wordWrap really is off.
    if (at.wrap.line > 0 && !checkSwitchCase(run.wrapSwitch, "On", at.wrap) && !settings.wordWrap)
        report(Warning, at.wrap,
               "word wrap is off: words will break mid-word on the screen; write 'On' here");
    // A reply line above 0 shows that the reply field was read.
    if (at.reply.line > 0 && shownLength(settings.defaultReply) > ScreenWidth)
        report(Warning, at.reply, "the default reply is over a row of %d characters", ScreenWidth);
    if (at.mode.line > 0) checkSwitchCase(run.modeSwitch, "Casual", at.mode);
}

const char* encodingName(GameFile file) {
    if (!run.opened[file]) return "missing";
    // Every encoding but UTF-8 is named CP866 here, including the CP1251 and KOI8-R guesses.
    return run.encodings[file] == FileEncoding::Utf8 ? "UTF-8" : "CP866";
}

void printSummary() {
    std::fprintf(run.out, "%s: %s, %s: %s, %s: %s\n", GameFileNames[VerbsFile],
                 encodingName(VerbsFile), GameFileNames[ScenesFile], encodingName(ScenesFile),
                 GameFileNames[ConfigFile], encodingName(ConfigFile));
    std::fprintf(run.out,
                 "%d scenes, %d verbs, %d objects, %d actions, total score %lld: %d errors, %d "
                 "warnings\n",
                 game.sceneCount, inUse(game.verbCount - 1, MaxVerbs), run.objects, run.actions,
                 static_cast<long long>(run.totalScore), run.errors, run.warnings);
}

// Loads the game as start-up does, with every reader's notes heard.
SceneReadResult loadHeard() {
    // The hook is set before the reset and cleared after the configuration, so every note of all
    // three readers reaches hear, and no note of a later load does.
    setReadHook(hear);
    resetGameState();
    loadVerbs();
    SceneReadResult result = loadScenes();
    readConfiguration();
    setReadHook(nullptr);
    return result;
}

// Starts a run writing to `out`.
void startRun(const char* displayDir, std::FILE* out, bool readingOnly) {
    // Clears every count, flag, switch word and set left by the previous run.
    run = CheckRun{};
    run.displayDir = displayDir;
    run.out = out;
    run.readingOnly = readingOnly;
    // Made on the first run and kept: a tool run again and again (as the
    // tests and the fuzzer do) need not map them anew each time.
    static std::unique_ptr<GamePlaces> places = std::make_unique<GamePlaces>();
    static std::unique_ptr<WorldIndex> index = std::make_unique<WorldIndex>();
    std::memset(places.get(), 0, sizeof(GamePlaces));
    run.places = places.get();
    run.index = index.get();
}

}  // namespace

LoadResult loadForTool(const char* displayDir, std::FILE* errors, const GamePlaces** places) {
    startRun(displayDir, errors, true);
    SceneReadResult loaded = loadHeard();
    run.file = ScenesFile;
    // Reports pass from here on, even in this reading-only run, for the load-level errors that
    // follow.
    run.reportingReading = true;
    if (loaded == SceneFileMissing) {
        report(Error, {0, 0},
               run.opened[ScenesFile] ? "no '&': the file holds no scene" : "cannot be read");
        return LoadedNothing;
    }
    if (game.sceneCount < 2) report(Error, {0, 0}, "the game has no place: scene 1 is missing");
    run.reportingReading = false;
    // Whole only when neither data file went astray and no error was counted in any file.
    bool whole = !run.astray[VerbsFile] && !run.astray[ScenesFile] && run.errors == 0;
    // The places live in startRun's static storage and stay valid until the next run zeroes them.
    if (places != nullptr) *places = run.places;
    return whole ? LoadedWhole : LoadedInPart;
}

int64_t totalScore() {
    // Uses a fresh preempted set and no run state, so it gives the same total as a check of the
    // same world.
    std::unordered_set<int64_t> preempted;
    int64_t total = 0;
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        // Stops one short of actionCount, leaving out the closing action as forEachAction does.
        for (int a = 0; a < inUse(scene.actionCount, MaxActions) - 1; ++a)
            countScore(s, scene.actions[a], preempted, total);
    }
    return total;
}

CheckResult checkGame(const char* displayDir, std::FILE* out) {
    startRun(displayDir, out, false);
    SceneReadResult loaded = loadHeard();
    // Verbs are checked even when the scene file cannot be read, so their errors still reach the
    // summary.
    checkVerbs();
    run.file = ScenesFile;
    if (loaded == SceneFileMissing) {
        report(Error, {0, 0},
               run.opened[ScenesFile] ? "no '&': the file holds no scene" : "cannot be read");
        printSummary();
        return CheckUnreadable;
    }
    // References are judged only in a file read whole, where they mean what
    // they say.
    if (!run.astray[ScenesFile]) checkScenes();
    // Even with an astray scene file, the missing-place error and the configuration check still
    // run.
    run.file = ScenesFile;
    if (game.sceneCount < 2) report(Error, {0, 0}, "the game has no place: scene 1 is missing");
    if (!run.astray[ScenesFile]) checkUnused();
    checkConfig();
    printSummary();
    // Warnings alone leave the result clean.
    return run.errors > 0 ? CheckErrors : CheckClean;
}
