// The token reader shared by the verb file, the scene file, the saved game and
// the configuration.
//
// A token is a run of bytes other than white space (space, tab, line feed,
// vertical tab, form feed, carriage return; never the locale's idea of it).
// A number is an optional sign and decimal digits; it ends at the first byte
// that is no digit, and the rest of that token is the next token.
//
// A file is read as UTF-8 when it starts with a UTF-8 byte-order mark, or when
// it is valid UTF-8 throughout and holds a Cyrillic letter (U+0400 to U+04FF);
// otherwise as CP866. UTF-8 becomes CP866 as it is read, a character CP866
// lacks becoming "?". Russian CP866 text always holds bytes 0xA0 to 0xAF,
// which are never the first byte of a UTF-8 character, so it is never taken
// for UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int TokenSize = 256;  // at most 255 bytes and the NUL
constexpr int TokenBufferSize = 1 << 16;

// Where a character stands in the author's file: line and column from 1, the
// column counting characters (UTF-8 characters in a UTF-8 file), as an editor
// shows them.
struct TextPosition {
    int32_t line;
    int32_t column;
};

// The code point given for bytes of a UTF-8 file that are no UTF-8.
constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// The fields of the game's files, each as its reader names it.
enum class ReadField : uint8_t {
    None,
    // verbs.dat
    VerbName,
    SlotCount,
    ObjectCount,
    FirstForm,
    SecondForm,
    VerbSeparator,
    SlotWord,
    // scenes.dat
    SceneName,
    SceneDescription,
    ExitEast,
    ExitWest,
    ExitNorth,
    ExitSouth,
    ObjectId,
    NameForm,
    ObjectDescription,
    ActionVerb,
    PatternLength,
    What,
    What2,
    Where,
    ListSeparator,
    ConditionKind,
    ConditionScene,
    ConditionState,
    EffectKind,
    EffectA,
    EffectB,
    ItemId,
    ItemScene,
    ActionState,
    Score,
    ActionNum,
    ActionText,
    NextRecord,  // the "&" of the next record
    // mwk.cfg
    Label,
    Colour,
    Switch,
    Reply,
};

// How a file's bytes are taken. A file read as CP866 whose letters look like
// another Cyrillic encoding is still read as CP866; only a listener is told.
enum class FileEncoding : uint8_t { Cp866, Utf8, LooksCp1251, LooksKoi8r };

// What a reader tells a listener about the file it reads.
enum class ReadNoteKind : uint8_t {
    Opened,      // the file was opened: `encoding` says how it is read
    BadUtf8,     // the file is UTF-8 but for the bytes at `at`, and is read as CP866
    Field,       // the field starts at `at`; `value` holds a number field's value
    Stop,        // the field cannot be read; `found` stands there ("" at the end)
    Unexpected,  // the field was read, but `found` looks like another field's
    Skip,        // tokens between records, from `found` at `at`, were skipped
    Cut,         // the field, `value` bytes long, keeps `limit` of them
    Drop,        // a record or list entry past its table's `limit` was dropped
    Ampersand,   // an "&" stands inside the text field at `at`
    RunOn,       // the text at `at` runs on for `value` lines over what looks
                 // like the fields after it
    Lacking,     // CP866 lacks the character `value` (NotUtf8: bytes no UTF-8)
    EndedFile,   // the record was read whole, but its last token ended the file
};

struct TokenReader;

struct ReadNote {
    ReadNoteKind kind;
    ReadField field;
    FileEncoding encoding;
    TextPosition at;
    int32_t record;  // the verb's or scene's position in its file
    int32_t item;    // the object, action or slot word in the record
    int32_t entry;   // the list entry of the action
    int64_t value;
    int32_t limit;
    const char* found;
    const char* path;
};

// Called with every note of every file opened while it is set.
using ReadHook = void (*)(const ReadNote& note);

// Sets the listener for the files opened from now on; null for none. Without
// one, no position is kept and nothing is noted: reading costs no more.
void setReadHook(ReadHook hook);

struct TokenReader {
    std::FILE* file;
    const char* path;
    bool utf8;  // the file's characters are decoded from UTF-8
    bool fast;  // CP866: bytes come straight from the buffer, positions on demand
    unsigned char buffer[TokenBufferSize];
    int32_t bufferLength;
    int32_t bufferNext;
    // A CP866 file's positions, worked out only when a listener asks: the
    // file offset of the buffer, and the line read last and its offset.
    int64_t bufferOffset;
    int32_t line;
    int64_t lineOffset;
    bool hasPending;  // a character was given back and comes next
    int pending;
    ReadHook hook;    // null: positions are not kept
    bool quiet;       // skipping: characters CP866 lacks are no matter
    ReadField field;  // the field being read, for notes
    int32_t record;   // where the reader is, for notes
    int32_t item;
    int32_t entry;
    TextPosition next;        // position of the next character (UTF-8 files)
    TextPosition current;     // position of the character read last (UTF-8 files)
    TextPosition tokenStart;  // where the token (or number) read last began, when heard
    int32_t ampersands;       // whole "&" tokens read so far
    bool afterAmpersand;      // nothing was read since the last whole "&" token
    bool insideToken;         // a number stopped inside a token: its rest comes next
    bool atEnd;               // the last read met the end of the file
    bool malformed;           // a number was expected and the token held none
    char found[TokenSize];    // that token, cut to fit; empty after a number read
};

// Opens the file for reading and tells its encoding; false when it cannot be
// opened.
bool openTokens(TokenReader& reader, const char* path);
void closeTokens(TokenReader& reader);

// Reads the next token into `out` (capacity bytes with the NUL, at least 1);
// a longer token is cut to fit and its rest skipped. Returns false, with `out`
// empty, when the file has no more tokens.
bool readToken(TokenReader& reader, char* out, int capacity);

// Reads a number. Returns false when the file has ended or the token does not
// start with a number (then `malformed` is set and the token is skipped);
// `out` is left unchanged then. Values beyond 32 bits are held at the limits.
bool readNumber(TokenReader& reader, int32_t& out);

// Reads a text run closed by the token "/": each token followed by one space.
// The text is cut to fit `capacity`; reading still goes on to the "/". Returns
// false when the file ended before the "/".
bool readTextRun(TokenReader& reader, char* out, int capacity);

// Reads and ignores one token; false when there was none.
bool skipToken(TokenReader& reader);

// The same reads, naming the field they read for the listener, who hears
// where it starts, or why it cannot be read. `skipField` keeps the token it
// ignores in `found`.
bool readNumberField(TokenReader& reader, ReadField field, int32_t& out);
bool readTokenField(TokenReader& reader, ReadField field, char* out, int capacity);
bool readTextField(TokenReader& reader, ReadField field, char* out, int capacity);
bool skipField(TokenReader& reader, ReadField field);

// Tells the listener, if any, one more thing about the field being read.
void noteRead(TokenReader& reader, ReadNoteKind kind, TextPosition at, int64_t value = 0,
              int32_t limit = 0, const char* found = "");

// Where the character read last stands, or the end of the file after the
// read that met it; only when someone listens.
TextPosition lastPosition(TokenReader& reader);

// True when someone listens to this reader.
inline bool isHeard(const TokenReader& reader) {
    return reader.hook != nullptr;
}

// After the last record, when the token after it is `found` and no "&": tells
// the listener that reading stops there if the rest of the file holds a lone
// "/" or an "&", which only records have (a record whose "&" is missing).
void noteUnreadRest(TokenReader& reader, const char* found);

// Tells the listener of a record past the table, when the file holds another
// "&" after the reader's place.
void noteRecordPast(TokenReader& reader, ReadField field, int32_t record, int32_t limit);

// Reads tokens until the `count`-th whole "&" token of the file has been read;
// false when the file ends first. Tokens skipped after the first record are
// told to the listener when an "&" or a lone "/" is among them.
bool skipToAmpersand(TokenReader& reader, int32_t count);

// Leaves `reader` right after the (index + 1)-th whole "&" token of the file
// at `path`, where a scan from the start of the file would leave it. A reader
// still open from an earlier call goes on from where it stands when that is
// sure to reach the same place (it stands before that "&", or right after
// it); otherwise the file is opened anew, and always for index 0. Returns
// false, with the reader closed, when the file cannot be opened or ends first.
// A reader that was never opened starts as TokenReader{}.
bool seekRecord(TokenReader& reader, const char* path, int32_t index);

// True for the white-space bytes of the game's files.
inline bool isTokenSpace(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}
