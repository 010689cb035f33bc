/*
 * Checks the token reader of the world files through a fixture that writes raw bytes into a
 * temporary working directory and opens them with openTokens. Each test reads with readToken,
 * readNumber, readTextRun, skipToken, skipToAmpersand or seekRecord, then checks the text handed
 * out together with the reader's atEnd, malformed and afterAmpersand flags, its ampersand count
 * and tokenStart. The fixture closes any earlier file before opening the next, so one test may
 * open several files in turn. The seekRecord tests close the fixture's file first and let
 * seekRecord open the file by name. The later tests cover the choice between UTF-8 and CP866 input
 * and the positions kept while a read hook listens.
 */
#include "world/tokens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

// Every test writes its bytes under this one name in the fixture's directory, so open, seekRecord
// and the file replacement tests all refer to the same file.
constexpr const char* FileName = "tokens.dat";

// A reader over `bytes`, written unchanged into the file.
class Tokens : public ::testing::Test {
protected:
    TempWorkDir dir;
    // Starts value-initialised; open calls closeTokens on it before every open, including the
    // first.
    TokenReader reader{};

    void open(const std::string& bytes) {
        // Closing first lets one test call open several times, and the destructor closes whatever
        // is still open when the test ends.
        closeTokens(reader);
        dir.writeBytes(FileName, bytes);
        ASSERT_TRUE(openTokens(reader, FileName));
    }
    // Text in the test source is UTF-8, and converting it gives the bytes that a CP866 world file
    // holds.
    void openUtf8(const std::string& utf8) { open(toCp866(utf8)); }
    ~Tokens() override { closeTokens(reader); }

    std::string token(int capacity = TokenSize) {
        // The 'x' fill makes sure the returned string comes from what readToken wrote up to its
        // terminator, not from a zeroed buffer.
        std::vector<char> out(capacity, 'x');
        EXPECT_TRUE(readToken(reader, out.data(), capacity));
        return out.data();
    }
    int32_t number() {
        // The sentinel -777 comes back unchanged if readNumber fails, and the EXPECT above reports
        // that failure.
        int32_t value = -777;
        EXPECT_TRUE(readNumber(reader, value));
        return value;
    }
    std::vector<std::string> allTokens() {
        std::vector<std::string> tokens;
        // Reads until readToken returns false, so it collects every token left from the current
        // position.
        char out[TokenSize];
        while (readToken(reader, out, TokenSize)) tokens.push_back(out);
        return tokens;
    }
};

TEST_F(Tokens, SixWhiteSpaceBytesSeparateTokens) {
    // Space, tab, line feed, vertical tab, form feed and carriage return each split tokens, and a
    // run of them counts as one separator.
    open("a b\tc\nd\ve\ff\rg  \n\n h");
    EXPECT_EQ(allTokens(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
}

TEST_F(Tokens, EveryOtherByteBelongsToTokens) {
    // 0xFF is a no-break space in CP866, 0x85 a line end in Latin-1, 0xA0 a
    // no-break space there: here they are letters like any other.
    open("x\xFFy z\x85w \xA0 \x01");
    EXPECT_EQ(allTokens(), (std::vector<std::string>{"x\xFFy", "z\x85w", "\xA0", "\x01"}));
}

TEST_F(Tokens, NoTokenLeftGivesEmptyTextAndFalse) {
    open("  \n ");
    char out[8] = "xxxxxxx";
    // Even when no token is found, the buffer is set to the empty string and atEnd is raised.
    EXPECT_FALSE(readToken(reader, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(reader.atEnd);
}

TEST_F(Tokens, NumbersWithSigns) {
    // -0 reads as 0 and leading zeros are dropped, so 007 gives 7. Once the input is used up,
    // readNumber returns false, leaves the value alone and does not set malformed.
    open("5 -5 +7 -0 007");
    EXPECT_EQ(number(), 5);
    EXPECT_EQ(number(), -5);
    EXPECT_EQ(number(), 7);
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(number(), 7);
    int32_t value = 1;
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(reader.malformed);
}

TEST_F(Tokens, NumberStopsAtTheFirstNonDigitAndTheRestIsTheNextToken) {
    // A number ends at its first non-digit byte, and the rest of that token is handed out by the
    // next read: "12abc" gives 12 and then "abc", and "12-5" gives 12 and then -5, because the
    // sign starts a new number.
    openUtf8("12abc 7 3нож 12-5 4/ x");
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(token(), "abc");
    EXPECT_EQ(number(), 7);
    EXPECT_EQ(number(), 3);
    EXPECT_EQ(toUtf8(token()), "нож");
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(number(), -5);
    EXPECT_EQ(number(), 4);
    EXPECT_EQ(token(), "/");
    EXPECT_EQ(token(), "x");
}

TEST_F(Tokens, ANumberFollowedByWhiteSpaceLeavesNoRest) {
    // Whitespace right after the digits leaves no empty rest token, so the next read returns x.
    open("12  x");
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(token(), "x");
}

TEST_F(Tokens, ATokenThatHoldsNoNumberIsSkippedAndMarked) {
    // The tokens x and -y, and a lone - or +, hold no digits. Each such readNumber consumes the
    // token, returns false, leaves value alone and sets malformed. A sign is never joined to a
    // number after the blank.
    open("x -y - 5 + 6");
    int32_t value = 99;
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_TRUE(reader.malformed);
    EXPECT_EQ(value, 99);
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_EQ(number(), 5);
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_EQ(number(), 6);
}

TEST_F(Tokens, NumbersBeyond32BitsAreHeldAtTheLimits) {
    // Out-of-range values are held at the limits rather than wrapped: 2147483648 gives INT32_MAX
    // and -2147483649 gives INT32_MIN, while twelve leading zeros still give -1.
    open("2147483647 -2147483648 2147483648 -2147483649 99999999999999999999999 -000000000001");
    EXPECT_EQ(number(), INT32_MAX);
    EXPECT_EQ(number(), INT32_MIN);
    EXPECT_EQ(number(), INT32_MAX);
    EXPECT_EQ(number(), INT32_MIN);
    EXPECT_EQ(number(), INT32_MAX);
    EXPECT_EQ(number(), -1);
}

TEST_F(Tokens, ATokenLongerThan255BytesIsCutAndItsRestSkipped) {
    // Tokens keep at most 255 bytes. The 300 a's give 255, and the other 45 are skipped so that b
    // comes next; exactly 255 c's pass whole.
    open(std::string(300, 'a') + " b " + std::string(255, 'c') + " d");
    EXPECT_EQ(token(), std::string(255, 'a'));
    EXPECT_EQ(token(), "b");
    EXPECT_EQ(token(), std::string(255, 'c'));
    EXPECT_EQ(token(), "d");
}

TEST_F(Tokens, ATokenIsCutToASmallerBuffer) {
    // A capacity of 4 keeps three bytes and the terminator. The rest, "def", is dropped and not
    // handed out as a token.
    open("abcdef g");
    EXPECT_EQ(token(4), "abc");
    EXPECT_EQ(token(4), "g");
}

TEST_F(Tokens, TextRunStoresEachTokenWithOneSpace) {
    // readTextRun collects tokens up to a lone '/' and writes each one followed by one space,
    // whatever whitespace stood between them. The slash is consumed and not stored.
    openUtf8("Старая\n  дверь\t. /  next");
    char text[100];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_EQ(toUtf8(text), "Старая дверь . ");
    EXPECT_EQ(token(), "next");
}

TEST_F(Tokens, TextRunOfOnlyTheSlashIsEmpty) {
    open("/ x");
    char text[10] = "garbage";
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST_F(Tokens, OnlyALoneSlashClosesARun) {
    // Tokens that merely contain slashes, such as "a/", "/b" and "//", are kept as text; only a
    // token that is exactly "/" ends the run.
    open("a/ /b // / x");
    char text[50];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_STREQ(text, "a/ /b // ");
}

TEST_F(Tokens, TextRunIsCutToItsBufferButReadToItsSlash) {
    // With 8 bytes of room, "abc def" and the terminator fill the buffer. "ij" is dropped but
    // still read, so the token after the run is "next".
    open("abc defgh ij / next");
    char text[8];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_STREQ(text, "abc def");
    EXPECT_EQ(token(), "next");
}

TEST_F(Tokens, TextRunTokensAreCutTo255Bytes) {
    open(std::string(300, 'a') + " b /");
    char text[1000];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_EQ(std::string(text), std::string(255, 'a') + " b ");
}

TEST_F(Tokens, TextRunWithoutItsSlashStopsAtTheEnd) {
    // Without a closing slash the run stops at the end of the file, keeps what it read and returns
    // false.
    open("one two");
    char text[50];
    EXPECT_FALSE(readTextRun(reader, text, sizeof text));
    EXPECT_STREQ(text, "one two ");
    EXPECT_TRUE(reader.atEnd);
}

TEST_F(Tokens, ATextRunClosedByTheRestOfANumber) {
    // After number() reads 7, the "/" left from that token counts as the lone slash that closes
    // the run, so the run is empty.
    open("7/ tail");
    EXPECT_EQ(number(), 7);
    char text[10];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(token(), "tail");
}

TEST_F(Tokens, SkipTokenReadsOneTokenOfAnyContent) {
    // skipToken counts a '&' it passes over just as readToken does, and returns false once nothing
    // is left.
    open("abc & d");
    EXPECT_TRUE(skipToken(reader));
    EXPECT_TRUE(skipToken(reader));
    EXPECT_EQ(reader.ampersands, 1);
    EXPECT_EQ(token(), "d");
    EXPECT_FALSE(skipToken(reader));
}

TEST_F(Tokens, OnlyWholeAmpersandTokensAreCounted) {
    // Only a token that is exactly "&" in the file raises the count and sets afterAmpersand; "&z",
    // "z&" and "&&" do not, and any later token clears the flag. The "&" left over from "12&" is
    // handed out but not counted, and "-&" fails as a number.
    open("x & y &z z& 12& -& && &\n");
    EXPECT_EQ(token(), "x");
    EXPECT_FALSE(reader.afterAmpersand);
    EXPECT_EQ(token(), "&");
    EXPECT_EQ(reader.ampersands, 1);
    EXPECT_TRUE(reader.afterAmpersand);
    EXPECT_EQ(token(), "y");
    EXPECT_FALSE(reader.afterAmpersand);
    EXPECT_EQ(token(), "&z");
    EXPECT_EQ(token(), "z&");
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(token(), "&");  // the rest of "12&" is no "&" token of the file
    EXPECT_FALSE(reader.afterAmpersand);
    int32_t value;
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_EQ(token(), "&&");
    EXPECT_EQ(token(), "&");
    EXPECT_EQ(reader.ampersands, 2);
    EXPECT_TRUE(reader.afterAmpersand);
}

TEST_F(Tokens, ACutTokenIsNoAmpersand) {
    // The explicit length 10 keeps the NUL bytes. With capacity 2, "&x" is cut to "&" and is not
    // counted. "&" plus NUL is a two-byte token that only prints as "&", also not counted. "/"
    // plus NUL is no lone slash, so it goes into the text run.
    open(std::string("&x &\0 /\0 /", 10));
    EXPECT_EQ(token(2), "&");
    EXPECT_EQ(reader.ampersands, 0);
    EXPECT_EQ(token(), "&");  // "&" and a NUL byte
    EXPECT_EQ(reader.ampersands, 0);
    char text[10];
    EXPECT_TRUE(readTextRun(reader, text, sizeof text));
    EXPECT_EQ(std::string(text, 2), std::string("/\0", 2));
}

TEST_F(Tokens, AnAmpersandWhereANumberIsExpectedIsStillCounted) {
    // readNumber on a lone "&" fails, but it still counts the ampersand and sets afterAmpersand;
    // the next successful number clears the flag.
    open("& 5");
    int32_t value;
    EXPECT_FALSE(readNumber(reader, value));
    EXPECT_EQ(reader.ampersands, 1);
    EXPECT_TRUE(reader.afterAmpersand);
    EXPECT_EQ(number(), 5);
    EXPECT_FALSE(reader.afterAmpersand);
}

TEST_F(Tokens, AtEndTellsWhetherTheLastReadMetTheEndOfTheFile) {
    // atEnd is raised only when a read ran into the end of the file. A final "b" sets it, while a
    // trailing line feed leaves it clear until a later read finds nothing.
    open("a b");
    token();
    EXPECT_FALSE(reader.atEnd);
    token();
    EXPECT_TRUE(reader.atEnd);

    open("a b\n");
    token();
    token();
    EXPECT_FALSE(reader.atEnd);
    EXPECT_FALSE(skipToken(reader));
    EXPECT_TRUE(reader.atEnd);

    open("12");
    EXPECT_EQ(number(), 12);
    EXPECT_TRUE(reader.atEnd);

    open("12 ");
    EXPECT_EQ(number(), 12);
    EXPECT_FALSE(reader.atEnd);
}

TEST_F(Tokens, SkipToAmpersandCountsFromTheStartOfTheFile) {
    // skipToAmpersand counts "&" tokens from the start of the file. When the count already read
    // equals the target it reads nothing, and a target past the last "&" runs to the end and
    // returns false.
    open("x y & a & b");
    EXPECT_TRUE(skipToAmpersand(reader, 2));
    EXPECT_EQ(token(), "b");
    EXPECT_TRUE(skipToAmpersand(reader, 2));  // already there: nothing read
    EXPECT_FALSE(skipToAmpersand(reader, 3));
    EXPECT_TRUE(reader.atEnd);
}

TEST_F(Tokens, MissingFileCannotBeOpened) {
    EXPECT_FALSE(openTokens(reader, "no-such-file"));
    // A failed open leaves the reader without a file.
    EXPECT_EQ(reader.file, nullptr);
}

// seekRecord: wherever the reader stands, the next token is the one after the
// (index + 1)-th "&", as if the file had been scanned from its start.
TEST_F(Tokens, SeekRecordReachesTheSamePlaceFromWhereverTheReaderStands) {
    // Each record begins after an "&". The file is closed so that seekRecord opens it by name on
    // its first call.
    open("head & a0 a1 & b0 & c0 c1 & d0\n");
    closeTokens(reader);
    const char* first[] = {"a0", "b0", "c0", "d0"};
    // Every start record, every number of tokens read past it and every target record is tried,
    // moving both forward and backward, and each must land on the first token of the target.
    for (int from = 0; from < 4; ++from) {
        for (int read = 0; read < 3; ++read) {
            for (int to = 0; to < 4; ++to) {
                ASSERT_TRUE(seekRecord(reader, FileName, from));
                for (int k = 0; k < read; ++k) skipToken(reader);
                ASSERT_TRUE(seekRecord(reader, FileName, to));
                EXPECT_EQ(token(), first[to]) << from << " " << read << " " << to;
            }
        }
    }
    // Index 4 has no fifth "&" before it, so seekRecord fails and leaves no file open.
    EXPECT_FALSE(seekRecord(reader, FileName, 4));
    EXPECT_EQ(reader.file, nullptr);
    EXPECT_FALSE(seekRecord(reader, FileName, -1));
    EXPECT_FALSE(seekRecord(reader, "no-such-file", 0));
}

TEST_F(Tokens, SeekRecordGoesOnInTheOpenFileForTheNextRecord) {
    open("& a & b & c\n");
    closeTokens(reader);
    ASSERT_TRUE(seekRecord(reader, FileName, 0));
    // seekRecord keeps the open FILE when it can move on from where it stands, so the same pointer
    // is seen for records 0, 1 and 2.
    std::FILE* kept = reader.file;
    EXPECT_EQ(token(), "a");
    ASSERT_TRUE(seekRecord(reader, FileName, 1));
    EXPECT_EQ(reader.file, kept);
    EXPECT_EQ(token(), "b");
    ASSERT_TRUE(seekRecord(reader, FileName, 2));
    EXPECT_EQ(reader.file, kept);
    EXPECT_EQ(token(), "c");
}

TEST_F(Tokens, SeekRecordOpensAReplacedFileAnew) {
    open("& a & b\n");
    closeTokens(reader);
    ASSERT_TRUE(seekRecord(reader, FileName, 0));
    // Renaming another file over tokens.dat replaces it. seekRecord must notice this and open the
    // new file, so record 1 reads "y" rather than "b".
    dir.writeBytes("other.dat", "& x & y\n");
    ASSERT_EQ(
        std::rename((dir.path() + "/other.dat").c_str(), (dir.path() + "/" + FileName).c_str()), 0);
    ASSERT_TRUE(seekRecord(reader, FileName, 1));
    EXPECT_EQ(token(), "y");
}

TEST_F(Tokens, SeekRecordForIndexZeroRereadsTheFile) {
    open("& a & b\n");
    closeTokens(reader);
    ASSERT_TRUE(seekRecord(reader, FileName, 0));
    EXPECT_EQ(token(), "a");
    // For index 0, seekRecord rereads the file from its start and so sees the new contents.
    dir.writeBytes(FileName, "& new\n");  // the same file, rewritten in place
    ASSERT_TRUE(seekRecord(reader, FileName, 0));
    EXPECT_EQ(token(), "new");
}

// Encodings: the file is UTF-8 or CP866, and the reader hands out CP866.

TEST_F(Tokens, AUtf8FileWithACyrillicLetterIsReadAsCp866) {
    // A Cyrillic letter in valid UTF-8 makes the reader treat the file as UTF-8 and hand out
    // CP866. The number and its rest "ж" are split after conversion, just as in a CP866 file.
    open("взять 12ж\n");
    EXPECT_TRUE(reader.utf8);
    EXPECT_EQ(token(), toCp866("взять"));
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(token(), toCp866("ж"));
}

TEST_F(Tokens, Cp866TextIsReadAsItIsEvenWhenItsBytesAreValidUtf8) {
    // «раб» is E0 A0 A1 in CP866: one valid UTF-8 character, but no Cyrillic
    // letter; «ёж» and plain ASCII hold none either.
    for (const char* word : {"раб", "Раб раб", "ёж"}) {
        // Each word is written as CP866 bytes and must not switch the reader to UTF-8.
        openUtf8(word);
        EXPECT_FALSE(reader.utf8) << word;
        // Only the first token is compared, which is the word up to its first space.
        EXPECT_EQ(allTokens().front(), toCp866(word).substr(0, toCp866(word).find(' ')));
    }
    open("abc 1 2 /\n");
    EXPECT_FALSE(reader.utf8);
}

TEST_F(Tokens, AByteOrderMarkMakesTheFileUtf8AndIsNoToken) {
    // With a byte order mark the file is UTF-8 whatever follows, and the mark is not part of the
    // first token.
    open(
        "\xEF\xBB\xBF"
        "abc жук\n");
    EXPECT_TRUE(reader.utf8);
    EXPECT_EQ(allTokens(), (std::vector<std::string>{"abc", toCp866("жук")}));
    // Even without a Cyrillic letter, and with bytes that are no UTF-8.
    open(
        "\xEF\xBB\xBF"
        "a\xFF"
        "b");
    EXPECT_TRUE(reader.utf8);
    // Under a byte order mark, a byte that is not valid UTF-8 becomes '?'.
    EXPECT_EQ(token(), "a?b");
}

TEST_F(Tokens, AUtf8FileWithAnInvalidByteIsCp866) {
    // One invalid byte anywhere makes the whole file CP866, so the UTF-8 bytes of the first word
    // are handed out unchanged.
    open("жук \xFF\n");
    EXPECT_FALSE(reader.utf8);
    EXPECT_EQ(token(), "\xD0\xB6\xD1\x83\xD0\xBA");
}

TEST_F(Tokens, ACharacterCp866LacksBecomesAQuestionMarkAndIsNoted) {
    // Static so that the captureless lambda passed to setReadHook can reach it.
    static std::vector<std::pair<TextPosition, char32_t>> noted;
    noted.clear();
    setReadHook([](const ReadNote& note) {
        if (note.kind == ReadNoteKind::Lacking)
            noted.push_back({note.at, static_cast<char32_t>(note.value)});
    });
    // The hook is set only while the file opens, yet four notes arrive, so conversion and its
    // notes happen at open. Characters CP866 does have are converted without a Lacking note.
    open("«Жук» —\nа…б ☺№\n");
    setReadHook(nullptr);
    EXPECT_EQ(allTokens(),
              (std::vector<std::string>{toCp866("?Жук?"), "?", toCp866("а?б"), "\x01\xFC"}));
    ASSERT_EQ(noted.size(), 4u);
    const TextPosition where[] = {{1, 1}, {1, 5}, {1, 7}, {2, 2}};
    const char32_t what[] = {0xAB, 0xBB, 0x2014, 0x2026};
    for (size_t k = 0; k < noted.size(); ++k) {
        EXPECT_EQ(noted[k].first.line, where[k].line) << k;
        EXPECT_EQ(noted[k].first.column, where[k].column) << k;
        EXPECT_EQ(noted[k].second, what[k]) << k;
    }
}

TEST_F(Tokens, ACharacterAcrossTheReadBufferIsDecodedWhole) {
    // These paddings put the boundary of the reader's first buffer fill inside the two-byte letter
    // 'ж', just after it and just before it.
    for (int pad : {TokenBufferSize - 1, TokenBufferSize - 2, TokenBufferSize}) {
        open(std::string(pad, ' ') + "жук я\n");
        EXPECT_EQ(token(), toCp866("жук")) << pad;
        EXPECT_EQ(token(), toCp866("я")) << pad;
    }
}

// Positions: every token knows where it began in the author's file.

void listenToNothing(const ReadNote&) {}

TEST_F(Tokens, EachTokenKnowsItsLineAndColumnWhenSomeoneListens) {
    setReadHook(listenToNothing);
    open("ab  сцена\n\n\t12x / \r\nжук");
    struct Expected {
        const char* text;
        TextPosition at;
    };
    const Expected expected[] = {
        {"ab", {1, 1}}, {"сцена", {1, 5}}, {"x", {3, 4}}, {"/", {3, 6}}, {"жук", {4, 1}}};
    setReadHook(nullptr);
    EXPECT_EQ(token(), "ab");
    EXPECT_EQ(reader.tokenStart.column, 1);
    EXPECT_EQ(token(), toCp866("сцена"));
    EXPECT_EQ(number(), 12);
    EXPECT_EQ(reader.tokenStart.line, 3);
    EXPECT_EQ(reader.tokenStart.column, 2);
    for (int k = 2; k < 5; ++k) {
        EXPECT_EQ(token(), toCp866(expected[k].text));
        EXPECT_EQ(reader.tokenStart.line, expected[k].at.line) << k;
        EXPECT_EQ(reader.tokenStart.column, expected[k].at.column) << k;
    }
}

TEST_F(Tokens, ColumnsCountBytesOfACp866File) {
    setReadHook(listenToNothing);
    // In a CP866 file, columns count bytes and each CP866 letter is one byte, so "жук" starts at
    // column 5, after "раб" and a space.
    openUtf8("раб жук");
    setReadHook(nullptr);
    EXPECT_FALSE(reader.utf8);
    token();
    token();
    EXPECT_EQ(reader.tokenStart.column, 5);
}

}  // namespace
