#include "world/tokens.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "world/glyphs.h"

namespace {

bool isDigit(int byte) {
    return byte >= '0' && byte <= '9';
}

// The file's next raw byte, not consumed; EOF at its end.
int peekRaw(TokenReader& reader) {
    if (reader.bufferNext == reader.bufferLength) {
        reader.bufferLength =
            static_cast<int32_t>(std::fread(reader.buffer, 1, TokenBufferSize, reader.file));
        reader.bufferNext = 0;
        if (reader.bufferLength == 0) return EOF;
    }
    return reader.buffer[reader.bufferNext];
}

int takeRaw(TokenReader& reader) {
    int byte = peekRaw(reader);
    if (byte != EOF) ++reader.bufferNext;
    return byte;
}

// The number of bytes of a UTF-8 character that starts with `lead`, and the
// least code point that needs them; 0 for a byte that starts none.
int utf8Length(int lead, char32_t& least) {
    least = lead < 0xE0 ? 0x80 : lead < 0xF0 ? 0x800 : 0x10000;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isUtf8CodePoint(char32_t codePoint, char32_t least) {
    return codePoint >= least && codePoint <= 0x10FFFF &&
           (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Consumes the UTF-8 character that starts with `lead` (already consumed);
// returns its code point, or NotUtf8 for bytes that are no UTF-8 (only the
// lead consumed then, unless the character was cut short).
char32_t takeUtf8Rest(TokenReader& reader, int lead) {
    char32_t least;
    int length = utf8Length(lead, least);
    if (length == 0) return NotUtf8;
    char32_t codePoint = static_cast<char32_t>(lead) & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        int byte = peekRaw(reader);
        if (byte == EOF || (byte & 0xC0) != 0x80) return NotUtf8;
        codePoint = (codePoint << 6) | (takeRaw(reader) & 0x3F);
    }
    return isUtf8CodePoint(codePoint, least) ? codePoint : NotUtf8;
}

// The next character as a CP866 byte, decoded from UTF-8 when the file is
// UTF-8; EOF at the end of the file.
int takeDecoded(TokenReader& reader) {
    int lead = takeRaw(reader);
    if (!reader.utf8 || lead == EOF || lead < 0x80) return lead;
    char32_t codePoint = takeUtf8Rest(reader, lead);
    int byte = codePoint == NotUtf8 ? -1 : cp866ByteOf(codePoint);
    if (byte >= 0) return byte;
    // Before the first "&" stands a comment, which the game never shows.
    if (reader.onLacking != nullptr && reader.ampersands > 0)
        reader.onLacking(reader.next, codePoint);
    return '?';
}

// Consumes the next character, noting its position; EOF at the end.
int takeCharacter(TokenReader& reader) {
    int byte;
    if (reader.hasPending) {
        reader.hasPending = false;
        byte = reader.pending;
    } else {
        byte = takeDecoded(reader);
    }
    reader.current = reader.next;
    if (byte == '\n') {
        ++reader.next.line;
        reader.next.column = 1;
    } else if (byte != EOF) {
        ++reader.next.column;
    }
    return byte;
}

// Gives back the character read last; it comes next again.
void giveBack(TokenReader& reader, int byte) {
    reader.hasPending = true;
    reader.pending = byte;
    reader.next = reader.current;
}

// Reads the whole file once: true when it is valid UTF-8 holding a Cyrillic
// letter. Leaves the file at its start.
bool looksLikeUtf8(TokenReader& reader) {
    bool cyrillic = false;
    bool valid = true;
    for (int lead; valid && (lead = takeRaw(reader)) != EOF;) {
        if (lead < 0x80) continue;
        char32_t codePoint = takeUtf8Rest(reader, lead);
        valid = codePoint != NotUtf8;
        cyrillic = cyrillic || (codePoint >= 0x0400 && codePoint <= 0x04FF);
    }
    std::rewind(reader.file);
    reader.bufferLength = reader.bufferNext = 0;
    return valid && cyrillic;
}

// True, and the mark consumed, when the file starts with a UTF-8 byte-order
// mark; otherwise the file is left at its start.
bool takeByteOrderMark(TokenReader& reader) {
    static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    for (unsigned char byte : mark) {
        if (peekRaw(reader) != byte) {
            std::rewind(reader.file);
            reader.bufferLength = reader.bufferNext = 0;
            return false;
        }
        takeRaw(reader);
    }
    return true;
}

// Consumes the white space before the next token, unless the rest of a token
// is pending; returns the token's first byte, consumed, or EOF.
int startToken(TokenReader& reader) {
    int byte = takeCharacter(reader);
    if (!reader.insideToken)
        while (isTokenSpace(byte)) byte = takeCharacter(reader);
    reader.insideToken = false;
    reader.tokenStart = reader.current;
    if (byte == EOF) reader.atEnd = true;
    return byte;
}

// Consumes the token that begins with `first` and the white-space byte after
// it, keeping its first capacity - 1 bytes in `out`. Returns the token's
// length, counted no further than TokenSize.
int finishToken(TokenReader& reader, int first, char* out, int capacity) {
    int kept = 0;
    int length = 0;
    for (int byte = first;; byte = takeCharacter(reader)) {
        if (byte == EOF) {
            reader.atEnd = true;
            break;
        }
        if (isTokenSpace(byte)) break;
        if (kept < capacity - 1) out[kept++] = static_cast<char>(byte);
        if (length < TokenSize) ++length;
    }
    out[kept] = '\0';
    return length;
}

// Counts a token that was read whole and is exactly "&".
void noteToken(TokenReader& reader, bool whole, int first, int length) {
    reader.afterAmpersand = whole && first == '&' && length == 1;
    if (reader.afterAmpersand && reader.ampersands < INT32_MAX) ++reader.ampersands;
}

// Reads the next token like readToken; returns its length (no further than
// TokenSize) and its first byte in `first`, or -1 when there is none.
int nextToken(TokenReader& reader, char* out, int capacity, int& first) {
    bool whole = !reader.insideToken;
    reader.atEnd = false;
    first = startToken(reader);
    if (first == EOF) {
        out[0] = '\0';
        return -1;
    }
    int length = finishToken(reader, first, out, capacity);
    noteToken(reader, whole, first, length);
    return length;
}

bool sameFile(std::FILE* file, const char* path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fileno(file), &opened) == 0 && stat(path, &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

bool openTokens(TokenReader& reader, const char* path) {
    reader = TokenReader{};
    reader.file = std::fopen(path, "rb");
    if (reader.file == nullptr) return false;
    reader.next = {1, 1};
    reader.utf8 = takeByteOrderMark(reader) || looksLikeUtf8(reader);
    return true;
}

void closeTokens(TokenReader& reader) {
    if (reader.file != nullptr) std::fclose(reader.file);
    reader.file = nullptr;
}

bool readToken(TokenReader& reader, char* out, int capacity) {
    int first;
    return nextToken(reader, out, capacity, first) >= 0;
}

bool readNumber(TokenReader& reader, int32_t& out) {
    bool whole = !reader.insideToken;
    reader.atEnd = false;
    reader.found[0] = '\0';
    int first = startToken(reader);
    if (first == EOF) return false;
    reader.afterAmpersand = false;
    bool sign = first == '-' || first == '+';
    int byte = sign ? takeCharacter(reader) : first;
    if (!isDigit(byte)) {
        reader.found[0] = static_cast<char>(first);
        int length = finishToken(reader, byte, reader.found + (sign ? 1 : 0), TokenSize - 1);
        if (!sign) noteToken(reader, whole, first, length);
        reader.malformed = true;
        return false;
    }
    int64_t value = 0;
    for (; isDigit(byte); byte = takeCharacter(reader))
        if (value <= INT32_MAX) value = value * 10 + (byte - '0');
    if (first == '-') value = -value;
    out = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    if (byte == EOF) {
        reader.atEnd = true;
    } else if (!isTokenSpace(byte)) {
        giveBack(reader, byte);
        reader.insideToken = true;
    }
    return true;
}

bool readTextRun(TokenReader& reader, char* out, int capacity) {
    int length = 0;
    out[0] = '\0';
    for (;;) {
        // The token goes straight into the text; "/" is taken back out.
        int room = std::min(capacity - length, TokenSize);
        int first;
        int tokenLength = nextToken(reader, out + length, room, first);
        if (tokenLength < 0) return false;
        if (tokenLength == 1 && first == '/') {
            out[length] = '\0';
            return true;
        }
        length += std::min(tokenLength, room - 1);
        if (length < capacity - 1) out[length++] = ' ';
        out[length] = '\0';
    }
}

bool skipToken(TokenReader& reader) {
    char none[1];
    int first;
    return nextToken(reader, none, 1, first) >= 0;
}

bool skipToAmpersand(TokenReader& reader, int32_t count) {
    char none[1];
    int first;
    while (reader.ampersands < count)
        if (nextToken(reader, none, 1, first) < 0) return false;
    return true;
}

bool seekRecord(TokenReader& reader, const char* path, int32_t index) {
    if (index < 0 || index == INT32_MAX) {
        closeTokens(reader);
        return false;
    }
    bool goOn =
        reader.file != nullptr && index > 0 &&
        (reader.ampersands <= index || (reader.ampersands == index + 1 && reader.afterAmpersand)) &&
        sameFile(reader.file, path);
    if (!goOn) {
        closeTokens(reader);
        if (!openTokens(reader, path)) return false;
    }
    if (skipToAmpersand(reader, index + 1)) return true;
    closeTokens(reader);
    return false;
}
