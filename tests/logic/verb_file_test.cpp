/*
 * Checks loadVerbs and readVerb, which fill game.verbs from verbs.dat in the working directory.
 * Each record starts after an "&" and holds a name, four numbers (slot count, object count, first
 * and second form), a "-", and then as many slot words as the slot count allows. The fixture
 * resets the game state before each test and writes the file from UTF-8 text. loadVerbs reads
 * records until readVerb reports no more, so a file ending in whitespace leaves an extra empty
 * record counted in verbCount. The later tests check that oversized or malformed input is cut at
 * the table's capacities.
 */
#include "world/verb_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fixtures.h"

namespace {

class VerbFile : public ::testing::Test {
protected:
    TempWorkDir dir;

    VerbFile() { resetGameState(); }

    // Writes verbs.dat from UTF-8 text and loads it as start-up does.
    void load(const std::string& utf8) {
        dir.write("verbs.dat", utf8);
        // loadVerbs reads from the fixed name verbs.dat in the working directory.
        loadVerbs();
    }
    static std::string name(int index) { return toUtf8(game.verbs[index].name); }
    static std::string slot(int index, int slot) {
        return toUtf8(game.verbs[index].slotWords[slot]);
    }

    // True when the record holds nothing but its index.
    static bool isEmpty(const Verb& verb, int index) {
        // The record counts as empty when its bytes equal a value-initialised Verb that carries
        // the same index.
        Verb empty{};
        empty.index = index;
        return std::memcmp(&verb, &empty, sizeof empty) == 0;
    }
};

TEST_F(VerbFile, ReadsEveryFieldOfAVerb) {
    // The fields in order are name, slotCount, objectCount, firstForm, secondForm and "-",
    // followed by slotCount slot words. The fourth slot word stays empty because only three were
    // read.
    load("& положить 3 2 3 1 - # в #\n");
    const Verb& verb = game.verbs[0];
    EXPECT_EQ(verb.index, 0);
    EXPECT_EQ(name(0), "положить");
    EXPECT_EQ(verb.slotCount, 3);
    EXPECT_EQ(verb.objectCount, 2);
    EXPECT_EQ(verb.firstForm, 3);
    EXPECT_EQ(verb.secondForm, 1);
    EXPECT_EQ(slot(0, 0), "#");
    EXPECT_EQ(slot(0, 1), "в");
    EXPECT_EQ(slot(0, 2), "#");
    EXPECT_EQ(slot(0, 3), "");
}

TEST_F(VerbFile, NVerbsEndingInALineBreakGiveNPlusOneRecordsTheLastEmpty) {
    // Each record ends in a line feed, so after the third verb readVerb still reports more, and a
    // fourth, empty record is read and counted: three verbs give verbCount 4.
    load("& осмотреться 0 0 0 0 -\n& взять 1 1 3 3 - #\n& идти 2 1 3 3 - на #\n");
    EXPECT_EQ(game.verbCount, 4);
    EXPECT_EQ(name(0), "осмотреться");
    EXPECT_EQ(name(1), "взять");
    EXPECT_EQ(name(2), "идти");
    EXPECT_EQ(slot(2, 1), "#");
    EXPECT_TRUE(isEmpty(game.verbs[3], 3));
}

TEST_F(VerbFile, ALastSlotWordThatIsTheLastByteOfTheFileEndsTheTableWithThatVerb) {
    // Without the final line feed, reading the third verb meets the end of the file and reports
    // NoVerbRead, so the table ends at three.
    load("& осмотреться 0 0 0 0 -\n& взять 1 1 3 3 - #\n& идти 2 1 3 3 - на #");
    EXPECT_EQ(game.verbCount, 3);
    EXPECT_EQ(name(2), "идти");
    EXPECT_EQ(slot(2, 0), "на");
    EXPECT_EQ(slot(2, 1), "#");
    // verbs[3] keeps index 0 because no read ever set it.
    EXPECT_TRUE(isEmpty(game.verbs[3], 0));  // never asked for
}

TEST_F(VerbFile, TheVerbThatEndsTheFileIsReadButReportsNoMore) {
    dir.write("verbs.dat", "& взять 1 1 3 3 - #");
    Verb verb{};
    // readVerb fills the record even when its read ends at the end of the file, but it then
    // returns NoVerbRead; with a trailing line feed the same verb returns VerbRead.
    EXPECT_EQ(readVerb(verb), NoVerbRead);
    EXPECT_EQ(toUtf8(verb.name), "взять");
    EXPECT_STREQ(verb.slotWords[0], "#");

    dir.write("verbs.dat", "& взять 1 1 3 3 - #\n");
    verb = Verb{};
    EXPECT_EQ(readVerb(verb), VerbRead);
}

TEST_F(VerbFile, AVerbWithoutSlotsReadsNoSlotWords) {
    // A slot count of 0 reads no slot word, so the next "&" starts verb 1 instead of being taken
    // as a word.
    load("& смотреть 0 0 0 0 -\n& взять 1 1 3 3 - #\n");
    EXPECT_EQ(game.verbCount, 3);
    EXPECT_EQ(game.verbs[0].slotCount, 0);
    EXPECT_STREQ(game.verbs[0].slotWords[0], "");
    EXPECT_EQ(name(1), "взять");
}

TEST_F(VerbFile, ASeparatorThatIsTheLastByteEndsTheTable) {
    // The "-" ending the file closes the last verb and the table, with no empty record after it.
    load("& смотреть 0 0 0 0 -\n& ждать 0 0 0 0 -");
    EXPECT_EQ(game.verbCount, 2);
    EXPECT_EQ(name(1), "ждать");
}

TEST_F(VerbFile, TokensBeforeTheFirstAmpersandAndLineBreaksMeanNothing) {
    // Tokens before the first "&" are skipped, and a record's fields may be spread over any number
    // of lines.
    load("Глаголы 12 - # в\n&\nвзять\n1\n1 3\n3 -\n#\n");
    EXPECT_EQ(game.verbCount, 2);
    EXPECT_EQ(name(0), "взять");
    EXPECT_EQ(game.verbs[0].slotCount, 1);
    EXPECT_EQ(slot(0, 0), "#");
}

TEST_F(VerbFile, WithoutAFileTheTableHoldsOneEmptyRecord) {
    // With no verbs.dat, readVerb reads nothing, but the table still holds one empty record.
    loadVerbs();
    EXPECT_EQ(game.verbCount, 1);
    EXPECT_TRUE(isEmpty(game.verbs[0], 0));
}

TEST_F(VerbFile, NoFileOrNoVerbAtThatPositionLeavesTheRecordUntouched) {
    Verb verb;
    // Filling with 'z' makes any byte readVerb writes visible; the record must come back byte for
    // byte.
    std::memset(&verb, 'z', sizeof verb);
    verb.index = 0;
    Verb before = verb;
    EXPECT_EQ(readVerb(verb), NoVerbRead);
    EXPECT_EQ(std::memcmp(&verb, &before, sizeof verb), 0);

    dir.write("verbs.dat", "& взять 1 1 3 3 - #\n& идти 0 0 0 0 -\n");
    // Index 2 needs a third "&", which this file lacks.
    verb.index = before.index = 2;
    EXPECT_EQ(readVerb(verb), NoVerbRead);
    EXPECT_EQ(std::memcmp(&verb, &before, sizeof verb), 0);
}

TEST_F(VerbFile, VerbsReadInAnyOrderAreTheSame) {
    // Reading records by index in any order gives the same verbs, so readVerb finds its record
    // wherever the reader stands.
    dir.write("verbs.dat", "& a 0 0 0 0 - & b 1 1 1 1 - x & c 0 0 0 0 -\n");
    const char* names[] = {"a", "b", "c"};
    for (int index : {2, 0, 1, 1, 0, 2, 2}) {
        Verb verb{};
        verb.index = index;
        EXPECT_EQ(readVerb(verb), VerbRead);
        EXPECT_STREQ(verb.name, names[index]) << index;
    }
}

TEST_F(VerbFile, AnEmptyFileOrALoneAmpersandGiveOneRecord) {
    // An empty file and a lone "&" both leave one record with an empty name.
    load("");
    EXPECT_EQ(game.verbCount, 1);
    resetGameState();
    load("&");
    EXPECT_EQ(game.verbCount, 1);
    EXPECT_STREQ(game.verbs[0].name, "");
}

// Bad input: cut at the capacities, never past them.

TEST_F(VerbFile, MoreThanTenSlotWordsAreCutToTen) {
    std::string words;
    for (int k = 0; k < 12; ++k) words += " w" + std::to_string(k);
    // Twelve slot words are cut to MaxSlots, ten here since slot 9 holds w9, and verb 1 is still
    // found at the next "&".
    load("& много 12 0 0 0 -" + words + "\n& взять 1 1 3 3 - #\n");
    EXPECT_EQ(game.verbs[0].slotCount, MaxSlots);
    EXPECT_EQ(slot(0, 9), "w9");
    EXPECT_EQ(game.verbCount, 3);
    EXPECT_EQ(name(1), "взять");
}

TEST_F(VerbFile, AHugeOrNegativeSlotCountReadsAtMostTenOrNone) {
    // A slot count of INT32_MAX reads ten words and takes "&" and "b" from the next record as
    // words. Verb 1 is still found at its own "&", and a count of -5 reads no words.
    load("& a 2147483647 0 0 0 - x & b -5 0 0 0 - & c 0 0 0 0 -\n");
    EXPECT_EQ(game.verbs[0].slotCount, MaxSlots);
    EXPECT_EQ(slot(0, 0), "x");
    EXPECT_EQ(slot(0, 1), "&");
    EXPECT_EQ(slot(0, 2), "b");
    EXPECT_EQ(game.verbs[1].slotCount, 0);
    EXPECT_EQ(name(1), "b");
    EXPECT_EQ(name(2), "c");
    EXPECT_EQ(game.verbCount, 4);
}

TEST_F(VerbFile, NamesAndSlotWordsAreCutToTheirBuffers) {
    std::string name255(255, 'n');
    std::string name300(300, 'm');
    std::string word40(40, 'w');
    // Names keep up to 255 bytes and slot words SlotWordSize - 1 bytes. Longer ones are cut there
    // and do not run into the next field.
    load("& " + name255 + " 1 1 0 0 - " + word40 + "\n& " + name300 + " 0 0 0 0 -\n");
    EXPECT_EQ(std::string(game.verbs[0].name), name255);
    EXPECT_EQ(std::string(game.verbs[0].slotWords[0]), std::string(SlotWordSize - 1, 'w'));
    EXPECT_EQ(std::string(game.verbs[1].name), std::string(255, 'm'));
    EXPECT_EQ(game.verbCount, 3);
}

TEST_F(VerbFile, NameFormsOutsideTheFourFormsAreKeptAsRead) {
    // The engine fills such a placeholder with "???", which it can only do
    // when the reader keeps the number.
    load("& взять 1 1 7 3 - #\n& a 0 0 3 -2 -\n");
    EXPECT_EQ(game.verbs[0].firstForm, 7);
    EXPECT_EQ(game.verbs[0].secondForm, 3);
    EXPECT_EQ(game.verbs[1].secondForm, -2);
}

// A file of `count` verbs v0, v1, ...
std::string verbsFile(int count) {
    std::string file;
    // Each verb line ends in a line feed, so count verbs give count + 1 records.
    for (int k = 0; k < count; ++k) file += "& v" + std::to_string(k) + " 0 0 0 0 -\n";
    return file;
}

TEST_F(VerbFile, AtMost29VerbsAreReadAndTheEmptyRecordStaysLast) {
    // For 29, 30 or 40 verbs the table fills to MaxVerbs, 30 here since v28 lands at MaxVerbs - 2:
    // 29 verbs plus the empty record, with any further verbs dropped.
    for (int count : {29, 30, 40}) {
        resetGameState();
        // sceneCount must still be 77 afterwards, which shows that loading stops at the table's
        // end.
        game.sceneCount = 77;  // lies right before the verb table
        load(verbsFile(count));
        EXPECT_EQ(game.verbCount, MaxVerbs) << count;
        EXPECT_STREQ(game.verbs[MaxVerbs - 2].name, "v28") << count;
        EXPECT_TRUE(isEmpty(game.verbs[MaxVerbs - 1], MaxVerbs - 1)) << count;
        EXPECT_EQ(game.sceneCount, 77);
    }
}

TEST_F(VerbFile, A29thVerbThatEndsTheFileIsTheLastRecord) {
    std::string file = verbsFile(29);
    // Dropping the trailing line feed makes v28 the read that meets the end, so no empty record
    // follows it and verbCount is MaxVerbs - 1.
    file.pop_back();
    load(file);
    EXPECT_EQ(game.verbCount, MaxVerbs - 1);
    EXPECT_STREQ(game.verbs[MaxVerbs - 2].name, "v28");
}

TEST_F(VerbFile, AMalformedNumberStopsTheLoadingWithTheVerbReadSoFar) {
    // An 'x' where the object count stands is malformed. Loading stops with verb 0 keeping its
    // name, and slotCount ends as the number of slot words actually read, zero here.
    load("& a 1 x 0 0 - w\n& b 0 0 0 0 -\n");
    EXPECT_EQ(game.verbCount, 1);
    EXPECT_STREQ(game.verbs[0].name, "a");
    EXPECT_EQ(game.verbs[0].slotCount, 0);  // no slot word was read
    EXPECT_EQ(game.verbs[0].objectCount, 0);
    EXPECT_STREQ(game.verbs[0].slotWords[0], "");
}

TEST_F(VerbFile, AFileEndingInsideAVerbStopsTheLoading) {
    // When the file ends inside a verb, slotCount counts the words found (two of the three here),
    // and that verb still counts toward verbCount.
    load("& a 0 0 0 0 -\n& b 3 1 0 0 - w1 w2");
    EXPECT_EQ(game.verbCount, 2);
    EXPECT_STREQ(game.verbs[1].name, "b");
    EXPECT_EQ(game.verbs[1].slotCount, 2);  // the words that were there
    EXPECT_STREQ(game.verbs[1].slotWords[1], "w2");

    resetGameState();
    // Here the file ends after the object count, so no words are found and slotCount is 0.
    load("& a 0 0 0 0 -\n& b 3 1");
    EXPECT_EQ(game.verbCount, 2);
    EXPECT_EQ(game.verbs[1].slotCount, 0);
}

TEST_F(VerbFile, AnAmpersandInsideAVerbIsCountedLikeAnyOther) {
    // The second "&" is a slot word of verb 0 and starts verb 1 as well.
    load("& a 1 0 0 0 - & b 0 0 0 0 -\n");
    EXPECT_EQ(game.verbCount, 3);
    EXPECT_STREQ(game.verbs[0].slotWords[0], "&");
    EXPECT_STREQ(game.verbs[1].name, "b");
}

}  // namespace
