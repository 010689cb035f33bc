/*
 * Reads verbs.dat into the verb table. loadVerbs asks readVerb for positions 0, 1, 2 and on.
 * readVerb puts the shared reader at that record with seekRecord, and readVerbFrom fills the verb
 * field by field. The file stays open between consecutive positions and is closed after any other
 * result, so the next call opens it anew.
 */
#include "world/verb_file.h"

#include <algorithm>

namespace {

// verbs.dat, kept open while consecutive verbs are read.
TokenReader verbFile{};

}  // namespace

// Reads the verb's name, counts and forms and its separator; `slots` receives
// the number of slot words the file gives.
bool readVerbHead(TokenReader& reader, Verb& verb, int32_t& slots) {
    if (!readTokenField(reader, ReadField::VerbName, verb.name, VerbNameSize) ||
        !readNumberField(reader, ReadField::SlotCount, slots))
        return false;
    // An out-of-range count is only told as Cut; reading goes on and the slot loop clamps it, so
    // 12 reads 10 slot words and -1 reads none.
    if (slots < 0 || slots > MaxSlots)
        noteRead(reader, ReadNoteKind::Cut, reader.tokenStart, slots, MaxSlots);
    return readNumberField(reader, ReadField::ObjectCount, verb.objectCount) &&
           readNumberField(reader, ReadField::FirstForm, verb.firstForm) &&
           readNumberField(reader, ReadField::SecondForm, verb.secondForm) &&
           skipField(reader, ReadField::VerbSeparator);
}

VerbReadResult readVerbFrom(TokenReader& reader, Verb& verb) {
    int32_t index = verb.index;
    verb = Verb{};
    verb.index = index;
    reader.record = index;
    reader.item = reader.entry = 0;
    int32_t slots = 0;
    if (!readVerbHead(reader, verb, slots)) return NoVerbRead;
    for (int slot = 0; slot < std::clamp(slots, 0, MaxSlots); ++slot) {
        reader.item = slot;
        if (!readTokenField(reader, ReadField::SlotWord, verb.slotWords[slot], SlotWordSize))
            return NoVerbRead;
        // Set after each word read, so a failure leaves slotCount at the words already read.
        verb.slotCount = slot + 1;
    }
    if (!reader.atEnd) return VerbRead;
    noteRead(reader, ReadNoteKind::EndedFile, lastPosition(reader));
    return NoVerbRead;
}

VerbReadResult readVerb(Verb& verb) {
    if (!seekRecord(verbFile, VerbFileName, verb.index)) return NoVerbRead;
    VerbReadResult result = readVerbFrom(verbFile, verb);
    if (result != VerbRead) closeTokens(verbFile);
    return result;
}

void loadVerbs() {
    VerbReadResult result;
    int index = 0;
    do {
        game.verbs[index].index = index;
        result = readVerb(game.verbs[index]);
        ++index;
    } while (result == VerbRead && index < MaxVerbs - 1);
    // Reached only after 29 verbs: index is then 29, record 29 becomes the empty one, and
    // verbCount ends at 30.
    if (result == VerbRead) {
        // A full table still ends with the empty record; further verbs are dropped.
        game.verbs[index] = Verb{};
        game.verbs[index].index = index;
        noteRecordPast(verbFile, ReadField::VerbName, index, MaxVerbs - 1);
        ++index;
    }
    game.verbCount = index;
    closeTokens(verbFile);
}
