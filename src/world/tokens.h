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
constexpr int TokenBufferSize = 4096;

// Where a character stands in the author's file: line and column from 1, the
// column counting characters (UTF-8 characters in a UTF-8 file).
struct TextPosition {
    int32_t line;
    int32_t column;
};

// The code point given for bytes of a UTF-8 file that are no UTF-8.
constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// Called for each character of a UTF-8 file that CP866 lacks.
using LackingCharacterNote = void (*)(TextPosition at, char32_t codePoint);

struct TokenReader {
    std::FILE* file;
    bool utf8;  // the file's characters are decoded from UTF-8
    unsigned char buffer[TokenBufferSize];
    int32_t bufferLength;
    int32_t bufferNext;
    bool hasPending;  // a character was given back and comes next
    int pending;
    TextPosition next;               // position of the next character
    TextPosition current;            // position of the character read last
    TextPosition tokenStart;         // where the token (or number) read last began
    LackingCharacterNote onLacking;  // null: characters CP866 lacks pass silently
    int32_t ampersands;              // whole "&" tokens read so far
    bool afterAmpersand;             // nothing was read since the last whole "&" token
    bool insideToken;                // a number stopped inside a token: its rest comes next
    bool atEnd;                      // the last read met the end of the file
    bool malformed;                  // a number was expected and the token held none
    char found[TokenSize];           // that token, cut to fit; empty after a number read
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

// Reads tokens until the `count`-th whole "&" token of the file has been read;
// false when the file ends first.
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
