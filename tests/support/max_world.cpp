/*
 * Generates verbs.dat and scenes.dat texts as CP866 bytes, with lists filled up to their capacity
 * constants. A fixed-seed generator, restarted for each file, makes repeated calls produce
 * identical bytes. The file-level flag clean switches every generator between numbers that may
 * refer to anything and numbers whose references hold. cleanMaximalWorld sets the flag only around
 * its own generation. Also builds a small ball-collecting world for the solver and writes any
 * world into a fresh temporary folder.
 */
#include "support/max_world.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "world/cp866.h"
#include "world/world.h"

namespace {

// A small deterministic generator, so that every run writes the same world.
struct Random {
    uint32_t state = 12345;
    uint32_t next() {
        // A 32-bit linear congruential step that wraps modulo 2^32. Its low bits cycle quickly, so
        // only the top 24 bits are returned.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // n must be positive, and the result runs from 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// The world being made checks clean: every reference holds.
bool clean = false;

// CP866 letters: А-Я, а-п, р-я.
char letter(Random& random) {
    int k = random.below(64);
    // k from 0 to 47 gives bytes 0x80 to 0xAF, and 48 to 63 gives 0xE0 to 0xEF. For example, k =
    // 50 gives 0xE2.
    return static_cast<char>(k < 48 ? 0x80 + k : 0xE0 + (k - 48));
}

// CP866 small letters: а-п, р-я.
char smallLetter(Random& random) {
    int k = random.below(32);
    // k from 0 to 15 gives 0xA0 to 0xAF, and 16 to 31 gives 0xE0 to 0xEF.
    return static_cast<char>(k < 16 ? 0xA0 + k : 0xE0 + (k - 16));
}

void appendWord(std::string& out, int length, Random& random, bool small = false) {
    // The word is built in this fixed buffer, so length must not exceed VerbNameSize.
    char word[VerbNameSize];
    for (int i = 0; i < length; ++i) word[i] = small ? smallLetter(random) : letter(random);
    out.append(word, length);
}

void appendNumber(std::string& out, int64_t value) {
    out += std::to_string(value);
    out += ' ';
}

// A text run whose stored text (each token followed by one space) fills a
// buffer of `capacity` bytes with the NUL. Words of 1 to 12 bytes, some of
// them highlighted or "@" variant separators.
void appendRun(std::string& out, int capacity, Random& random) {
    // left counts the buffer bytes still free once the NUL is reserved, and each token costs its
    // length plus one space.
    for (int left = capacity - 1; left > 0;) {
        int length = 1 + random.below(12);
        // A token that would leave fewer than 2 bytes takes all that remains instead, so the run
        // ends exactly at zero. For example, with left = 6 and a draw of 4, 6 - 5 = 1 < 2, so
        // length becomes 5 and left drops to 0.
        if (left - (length + 1) < 2) length = left - 1;
        int kind = random.below(20);
        // kind picks each special case one time in twenty: a lone '@' only for a one-byte token,
        // and a highlighted word only for three bytes or more, its two '*' counted in the length.
        if (length == 1 && kind == 0) {
            out += '@';
        } else if (length >= 3 && kind == 1) {
            out += '*';
            appendWord(out, length - 2, random);
            out += '*';
        } else {
            appendWord(out, length, random);
        }
        out += ' ';
        left -= length + 1;
    }
    // The '/' closes the run in the file.
    out += "/\n";
}

// Verb 0 names two objects, so that every closing action carries what2.
int objectCountOf(int verb) {
    // Verbs 0, 3, 6 and so on get two objects, verb 4 gets one, and verb 5 gets two.
    return verb % 3 == 0 ? 2 : verb % 3;
}

std::string verbsFile() {
    Random random;
    std::string out = "Глаголы игры\n"_cp;
    for (int verb = 0; verb < MaxVerbs - 1; ++verb) {
        out += "& ";
        // An action keeps 79 bytes of its verb's name: longer names fit no action.
        appendWord(out, clean ? ActionVerbNameSize - 1 : VerbNameSize - 1, random);
        out += ' ';
        // Each verb declares MaxSlots slot words, then its object count and two name-form numbers
        // that cycle through 0 to NameFormCount - 1.
        appendNumber(out, MaxSlots);
        appendNumber(out, objectCountOf(verb));
        appendNumber(out, verb % NameFormCount);
        appendNumber(out, (verb + 1) % NameFormCount);
        out += "-\n";
        for (int slot = 0; slot < MaxSlots; ++slot) {
            // In the clean world, each of the verb's object slots holds the '#' placeholder and
            // the rest hold words. Otherwise every slot is a word.
            if (clean && slot < objectCountOf(verb))
                out += '#';
            else
                appendWord(out, SlotWordSize - 1, random);
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

void appendObject(std::string& out, int id, Random& random) {
    appendNumber(out, id);
    for (int form = 0; form < NameFormCount; ++form) {
        // Object names use only small letters in the clean world.
        appendWord(out, NameFormSize - 1, random, clean);
        out += ' ';
    }
    appendRun(out, ObjectDescriptionSize, random);
}

// Triples of varied numbers, the closing one (kind 0) last.
void appendTriples(std::string& out, int capacity, Random& random) {
    for (int k = 0; k < capacity; ++k) {
        bool closing = k == capacity - 1;
        // Non-closing kinds alternate by position: even k gives 1 to 2000 and odd k gives -2999 to
        // -1000, so both signs appear.
        appendNumber(out, closing ? 0 : 1 + random.below(2000) - (k % 2) * 3000);
        appendNumber(out, random.below(MaxScenes));
        // Values span -100000 to 99999.
        appendNumber(out, static_cast<int64_t>(random.below(200000)) - 100000);
    }
}

// The state every action of the clean world starts in, and that its
// conditions ask for.
int cleanState(int scene, int num) {
    // For example, scene 3 and action 2 give state 1.
    return (scene + num) % 4;
}

// A place of the clean world: scenes 1 to 49.
int place(Random& random) {
    return 1 + random.below(MaxScenes - 1);
}

// Triples whose references hold: conditions on actions in the state they
// start in, effects of every kind but the end of the game.
void appendCleanTriples(std::string& out, bool conditions, Random& random) {
    // Writes MaxConditions - 1 triples, then the closing 0 0 0.
    for (int k = 0; k < MaxConditions - 1; ++k) {
        int scene = random.below(MaxScenes);
        int num = 1 + random.below(MaxActions - 1);
        // Conditions always take case 0, while effects draw one of four forms.
        switch (conditions ? 0 : random.below(4)) {
            case 0:
                // num from 1 to MaxActions - 1 names the action written at position num - 1. That
                // action's state is also cleanState(scene, num), so the condition matches.
                out += std::to_string(num) + ' ' + std::to_string(scene) + ' ' +
                       std::to_string(cleanState(scene, num)) + ' ';
                break;
            case 1:
                out += std::to_string(1000 + place(random)) + ' ' + std::to_string(place(random)) +
                       ' ' + std::to_string(random.below(4)) + ' ';
                break;
            case 2:
                out += std::to_string(-num) + ' ' + std::to_string(place(random)) + ' ' +
                       std::to_string(random.below(3)) + ' ';
                break;
            default:
                out +=
                    "-1000 " + std::to_string(scene) + ' ' + std::to_string(random.below(3)) + ' ';
        }
    }
    out += "0 0 0 ";
}

// An action of the clean world: its objects exist, it gives things that
// exist, its number is its place in the scene.
void appendCleanAction(std::string& out, int scene, int position, int verb, Random& random) {
    // Verb 0 marks the closing action: its numbers are zero and its lists are empty.
    bool closing = verb == 0;
    appendNumber(out, verb);
    appendNumber(out, closing ? 0 : MaxSlots);
    appendNumber(out, closing ? 0 : 1 + random.below(MaxObjects - 1));
    if (objectCountOf(verb) == 2) appendNumber(out, closing ? 0 : 1 + random.below(MaxObjects - 1));
    // Two-object verbs pack two places as first * 1000 + second. For example, places 12 and 7 give
    // 12007.
    int where = objectCountOf(verb) == 2 ? place(random) * 1000 + place(random) : place(random);
    appendNumber(out, closing ? 0 : where);
    out += "-\n";
    if (closing) {
        out += "0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";
        return;
    }
    appendCleanTriples(out, true, random);
    out += "\n-\n";
    appendCleanTriples(out, false, random);
    out += "\n-\n";
    // Writes MaxItemChanges - 1 pairs of an existing object and a place, then the closing 0 0.
    for (int k = 0; k < MaxItemChanges - 1; ++k) {
        appendNumber(out, 1 + random.below(MaxObjects - 1));
        appendNumber(out, place(random));
    }
    out += "0 0 ";
    // The same state that conditions naming this action ask for.
    appendNumber(out, cleanState(scene, position + 1));
    appendNumber(out, random.below(100));
    // The action's number is its position plus one, so position 0 is action 1.
    appendNumber(out, position + 1);
    appendRun(out, ActionTextSize, random);
}

void appendAction(std::string& out, int verb, Random& random) {
    appendNumber(out, verb);
    // Numbers here need not refer to anything valid: the slot count runs 0 to MaxSlots, and the
    // scene pair packs two values below MaxScenes.
    appendNumber(out, random.below(MaxSlots + 1));
    appendNumber(out, 1 + random.below(MaxObjects - 1));
    if (objectCountOf(verb) == 2) appendNumber(out, 1 + random.below(MaxObjects - 1));
    appendNumber(out, random.below(MaxScenes) * 1000 + random.below(MaxScenes));
    out += "-\n";
    appendTriples(out, MaxConditions, random);
    out += "\n-\n";
    appendTriples(out, MaxEffects, random);
    out += "\n-\n";
    for (int k = 0; k < MaxItemChanges; ++k) {
        appendNumber(out, k == MaxItemChanges - 1 ? 0 : 1 + random.below(MaxObjects - 1));
        // Places span -MaxScenes to MaxScenes - 1.
        appendNumber(out, random.below(2 * MaxScenes) - MaxScenes);
    }
    appendNumber(out, random.below(4));
    int scoreKind = random.below(10);
    // One action in ten scores INT32_MAX and one in ten INT32_MIN, so both extremes of a 32-bit
    // score occur.
    appendNumber(out, scoreKind == 0 ? INT32_MAX : scoreKind == 1 ? INT32_MIN : random.below(100));
    appendNumber(out, 1 + random.below(MaxActions));
    appendRun(out, ActionTextSize, random);
}

std::string scenesFile() {
    Random random;
    std::string out = "Мир\n"_cp;
    for (int scene = 0; scene < MaxScenes; ++scene) {
        out += "& ";
        appendRun(out, SceneNameSize, random);
        appendRun(out, SceneDescriptionSize, random);
        for (int exit = 0; exit < 4; ++exit)
            appendNumber(
                out, clean ? (exit == 0 ? -1 : place(random)) : random.below(MaxScenes + 1) - 1);
        out += '\n';
        // Objects 1 to MaxObjects - 1 come first, and object 0 closes the list.
        for (int id = 1; id < MaxObjects; ++id) appendObject(out, id, random);
        appendObject(out, 0, random);
        for (int k = 0; k < MaxActions - 1; ++k) {
            // Verbs cycle through 1 to MaxVerbs - 2, leaving verb 0 for the closing action written
            // after the loop.
            int verb = 1 + k % (MaxVerbs - 2);
            if (clean)
                appendCleanAction(out, scene, k, verb, random);
            else
                appendAction(out, verb, random);
        }
        if (clean)
            appendCleanAction(out, scene, MaxActions - 1, 0, random);
        else
            appendAction(out, 0, random);
    }
    out += "конец\n"_cp;
    return out;
}

}  // namespace

WorldFiles maximalWorld() {
    // clean is shared state read by every generator, so it is set before generating.
    clean = false;
    return {verbsFile(), scenesFile()};
}

WorldFiles cleanMaximalWorld() {
    clean = true;
    WorldFiles world{verbsFile(), scenesFile()};
    // Reset so that later calls see the flag off.
    clean = false;
    return world;
}

WorldFiles looseBalls(int count) {
    const std::string closing = "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";
    std::string scenes = "Мир\n& Шары / Проба. /\n-1 -1 -1 -1\n0 x x x x /\n" + closing +
                         "& Зал / Зал. /\n-1 -1 -1 -1\n";
    for (int k = 1; k <= count; ++k) {
        std::string name = "шар" + std::to_string(10 + k);  // no name abbreviates another
        scenes +=
            std::to_string(k) + " " + name + " " + name + " " + name + " " + name + "\nШар. /\n";
    }
    scenes += "0 x x x x /\n";
    for (int k = 1; k <= count; ++k)
        scenes += "1 1 " + std::to_string(k) + " 1 - 0 0 0 - 0 0 0 - 0 0 0 1 " + std::to_string(k) +
                  "\nВзят. /\n";
    // Unlike the maximal worlds, these texts stay UTF-8.
    return {"Глаголы\n& идти 2 1 3 3 - на #\n& взять 1 1 3 3 - #\n", scenes + closing};
}

std::string writeWorldFolder(const WorldFiles& world) {
    std::string folder = (std::filesystem::temp_directory_path() / "mwk-world-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return "";
    std::ofstream(folder + "/verbs.dat", std::ios::binary) << world.verbs;
    std::ofstream(folder + "/scenes.dat", std::ios::binary) << world.scenes;
    return folder;
}
