#include "world/tokens.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "world/glyphs.h"

namespace {

ReadHook listener = nullptr;

bool isDigit(int byte) {
    return byte >= '0' && byte <= '9';
}

// Line and column of the buffer's byte at `index` of a CP866 file.
inline TextPosition positionInBuffer(const TokenReader& reader, int32_t index) {
    return {reader.line, static_cast<int32_t>(reader.bufferOffset + index - reader.lineOffset + 1)};
}

// Notes, for a CP866 file, that the byte taken last was a line break.
inline void countLine(TokenReader& reader) {
    ++reader.line;
    reader.lineOffset = reader.bufferOffset + reader.bufferNext;
}

// Fills the buffer anew; false at the end of the file.
bool refill(TokenReader& reader) {
    reader.bufferOffset += reader.bufferLength;
    reader.bufferLength =
        static_cast<int32_t>(std::fread(reader.buffer, 1, TokenBufferSize, reader.file));
    reader.bufferNext = 0;
    return reader.bufferLength > 0;
}

// The file's next raw byte, not consumed; EOF at its end.
int peekRaw(TokenReader& reader) {
    if (reader.bufferNext == reader.bufferLength && !refill(reader)) return EOF;
    return reader.buffer[reader.bufferNext];
}

int takeRaw(TokenReader& reader) {
    int byte = peekRaw(reader);
    if (byte != EOF) ++reader.bufferNext;
    return byte;
}

void rewindFile(TokenReader& reader) {
    std::rewind(reader.file);
    reader.bufferLength = reader.bufferNext = 0;
    reader.bufferOffset = reader.lineOffset = 0;
    reader.line = 1;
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

bool isCyrillic(char32_t codePoint) {
    return codePoint >= 0x0400 && codePoint <= 0x04FF;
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
    if (!reader.quiet) noteRead(reader, ReadNoteKind::Lacking, reader.next, codePoint);
    return '?';
}

// takeCharacter for a file that is decoded, or whose positions are kept.
int takeNoted(TokenReader& reader) {
    int byte;
    if (reader.hasPending) {
        reader.hasPending = false;
        byte = reader.pending;
    } else {
        byte = takeDecoded(reader);
    }
    if (reader.hook == nullptr) return byte;
    reader.current = reader.next;
    if (byte == '\n') {
        ++reader.next.line;
        reader.next.column = 1;
    } else if (byte != EOF) {
        ++reader.next.column;
    }
    return byte;
}

// Consumes the next character; EOF at the end.
inline int takeCharacter(TokenReader& reader) {
    if (!reader.fast) return takeNoted(reader);
    if (reader.bufferNext == reader.bufferLength && !refill(reader)) return EOF;
    return reader.buffer[reader.bufferNext++];
}

// Gives back the character read last; it comes next again.
void giveBack(TokenReader& reader, int byte) {
    if (reader.fast) {
        --reader.bufferNext;  // the byte taken last is still in the buffer
        return;
    }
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
        cyrillic = cyrillic || isCyrillic(codePoint);
    }
    rewindFile(reader);
    return valid && cyrillic;
}

// What a listener learns of a file's bytes before it is read.
struct ByteSurvey {
    int64_t cyrillicUtf8;  // UTF-8 characters that are Cyrillic letters
    int64_t notUtf8;       // bytes that start no UTF-8 character
    TextPosition firstNotUtf8;
    int64_t high[4];     // bytes above 0x7F in 0x80-0xBF, 0xC0-0xDF, 0xE0-0xEF, 0xF0-0xFF
    int64_t cp866Signs;  // bytes that are no letter in CP866: 0xB0-0xDF, 0xF2-0xFF
};

// How many bytes above 0x7F the survey of a file that is no UTF-8 looks at.
constexpr int64_t SurveyedBytes = 1 << 16;

// Reads the file, counting, until it is plainly no UTF-8 and enough of it was
// seen to tell its encoding, or to its end; leaves the file at its start.
ByteSurvey surveyBytes(TokenReader& reader) {
    ByteSurvey survey{};
    TextPosition at{1, 1};
    for (int lead; (lead = takeRaw(reader)) != EOF; ++at.column) {
        if (lead == '\n') at = {at.line + 1, 0};
        if (lead < 0x80) continue;
        int64_t high = ++survey.high[lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3];
        survey.cp866Signs += (lead >= 0xB0 && lead <= 0xDF) || lead >= 0xF2;
        char32_t least;
        char32_t codePoint = utf8Length(lead, least) == 0 ? NotUtf8 : takeUtf8Rest(reader, lead);
        if (codePoint != NotUtf8) {
            survey.cyrillicUtf8 += isCyrillic(codePoint);
            continue;
        }
        if (survey.notUtf8++ == 0) survey.firstNotUtf8 = at;
        bool plainlyNotUtf8 = survey.notUtf8 > survey.cyrillicUtf8 + 64;
        if (plainlyNotUtf8 && high >= SurveyedBytes / 4) break;
    }
    rewindFile(reader);
    return survey;
}

// Which Cyrillic encoding a file that is no UTF-8 is in, judged on its first
// bytes above 0x7F (some tens of thousands). Russian text in
// CP866 keeps nearly every byte above 0x7F in its letters (0x80-0xAF,
// 0xE0-0xF1). The same text in CP1251 or KOI8-R puts many of them where
// CP866 has box drawing and signs (0xB0-0xDF, 0xF2-0xFF): CP1251's capitals
// are 0xC0-0xDF and its letters р-я 0xF0-0xFF, KOI8-R's small letters are
// 0xC0-0xDF. So when more than a fifth of those bytes are CP866 signs, the
// file is taken for KOI8-R if most fall in 0xC0-0xDF (its small letters),
// else for CP1251 (whose small letters are 0xE0-0xFF).
FileEncoding guessEncoding(const ByteSurvey& survey) {
    int64_t high = survey.high[0] + survey.high[1] + survey.high[2] + survey.high[3];
    if (survey.cp866Signs * 5 <= high) return FileEncoding::Cp866;
    return survey.high[1] > survey.high[2] + survey.high[3] ? FileEncoding::LooksKoi8r
                                                            : FileEncoding::LooksCp1251;
}

// True, and the mark consumed, when the file starts with a UTF-8 byte-order
// mark; otherwise the file is left at its start.
bool takeByteOrderMark(TokenReader& reader) {
    static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    for (unsigned char byte : mark) {
        if (peekRaw(reader) != byte) {
            rewindFile(reader);
            return false;
        }
        takeRaw(reader);
    }
    return true;
}

// Decides how the file is read; a listener hears it, and of bytes that keep a
// file that is mostly UTF-8 from being read as such.
void chooseEncoding(TokenReader& reader) {
    bool marked = takeByteOrderMark(reader);
    if (!isHeard(reader)) {
        reader.utf8 = marked || looksLikeUtf8(reader);
        return;
    }
    ByteSurvey survey = surveyBytes(reader);
    if (marked) takeByteOrderMark(reader);
    reader.utf8 = marked || (survey.notUtf8 == 0 && survey.cyrillicUtf8 > 0);
    FileEncoding encoding = reader.utf8 ? FileEncoding::Utf8 : guessEncoding(survey);
    if (!reader.utf8 && survey.notUtf8 > 0 && survey.cyrillicUtf8 > survey.notUtf8) {
        encoding = FileEncoding::Cp866;
        noteRead(reader, ReadNoteKind::BadUtf8, survey.firstNotUtf8);
    }
    ReadNote note{};
    note.kind = ReadNoteKind::Opened;
    note.encoding = encoding;
    note.path = reader.path;
    reader.hook(note);
}

// Consumes the white space before the next token, unless the rest of a token
// is pending; returns the token's first byte, consumed, or EOF.
int startToken(TokenReader& reader) {
    int byte = takeCharacter(reader);
    if (!reader.insideToken)
        while (isTokenSpace(byte)) {
            if (byte == '\n' && reader.fast) countLine(reader);
            byte = takeCharacter(reader);
        }
    reader.insideToken = false;
    if (byte == EOF) reader.atEnd = true;
    if (reader.hook != nullptr) reader.tokenStart = lastPosition(reader);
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
        if (isTokenSpace(byte)) {
            if (byte == '\n' && reader.fast) countLine(reader);
            break;
        }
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

bool isNumberText(const char* token) {
    if (*token == '-' || *token == '+') ++token;
    return isDigit(*token);
}

// What a listener is told of a text run while it is read: where it starts,
// an "&" inside it, and whether its lines look like the fields after it —
// four numbers in a row, or a line of a number and four words, as an
// object's head.
struct RunWatch {
    TextPosition start;
    int32_t numbersInRow;
    bool looksLikeFields;
    bool ampersand;
    int32_t line;       // the line of the token read last
    int32_t lineWords;  // tokens on it so far
    bool lineStartsWithNumber;
    bool lineHasNumberAfterStart;
};

void endRunLine(RunWatch& watch) {
    bool objectHead = watch.line > watch.start.line && watch.lineWords == 5 &&
                      watch.lineStartsWithNumber && !watch.lineHasNumberAfterStart;
    watch.looksLikeFields = watch.looksLikeFields || objectHead;
}

void watchRunToken(TokenReader& reader, RunWatch& watch, const char* token) {
    TextPosition at = reader.tokenStart;
    if (watch.start.line == 0) watch = {at, 0, false, false, at.line, 0, false, false};
    if (at.line != watch.line) {
        endRunLine(watch);
        watch.line = at.line;
        watch.lineWords = 0;
        watch.lineStartsWithNumber = watch.lineHasNumberAfterStart = false;
    }
    bool number = isNumberText(token);
    if (watch.lineWords++ == 0)
        watch.lineStartsWithNumber = number;
    else
        watch.lineHasNumberAfterStart = watch.lineHasNumberAfterStart || number;
    watch.numbersInRow = number ? watch.numbersInRow + 1 : 0;
    watch.looksLikeFields = watch.looksLikeFields || watch.numbersInRow >= 4;
    if (reader.afterAmpersand && !watch.ampersand) {
        watch.ampersand = true;
        noteRead(reader, ReadNoteKind::Ampersand, at);
    }
}

// Tells a listener what it learnt of the text run just read: where it
// starts, and whether it was cut or ran on over the fields after it.
void noteRun(TokenReader& reader, RunWatch& watch, int64_t full, int capacity) {
    endRunLine(watch);
    noteRead(reader, ReadNoteKind::Field, watch.start);
    if (full > capacity - 1) noteRead(reader, ReadNoteKind::Cut, watch.start, full, capacity - 1);
    int32_t lines = lastPosition(reader).line - watch.start.line + 1;
    if (watch.looksLikeFields && lines > 1)
        noteRead(reader, ReadNoteKind::RunOn, watch.start, lines);
}

// The field's place for a note about it: where its token began, or where
// the file ended.
TextPosition fieldPlace(TokenReader& reader) {
    return reader.atEnd && reader.found[0] == '\0' ? lastPosition(reader) : reader.tokenStart;
}

}  // namespace

TextPosition lastPosition(TokenReader& reader) {
    if (!reader.fast) return reader.current;
    return positionInBuffer(reader, reader.atEnd ? reader.bufferNext : reader.bufferNext - 1);
}

void setReadHook(ReadHook hook) {
    listener = hook;
}

void noteRead(TokenReader& reader, ReadNoteKind kind, TextPosition at, int64_t value, int32_t limit,
              const char* found) {
    if (reader.hook == nullptr) return;
    ReadNote note{kind,          reader.field, FileEncoding::Cp866, at,
                  reader.record, reader.item,  reader.entry,        value,
                  limit,         found,        reader.path};
    reader.hook(note);
}

bool openTokens(TokenReader& reader, const char* path) {
    reader = TokenReader{};
    reader.file = std::fopen(path, "rb");
    if (reader.file == nullptr) return false;
    reader.path = path;
    reader.hook = listener;
    reader.next = {1, 1};
    reader.line = 1;
    chooseEncoding(reader);
    reader.fast = !reader.utf8;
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
    } else if (byte == '\n' && reader.fast) {
        countLine(reader);
    }
    return true;
}

bool readTextRun(TokenReader& reader, char* out, int capacity) {
    bool heard = isHeard(reader);
    RunWatch watch{};
    int64_t full = 0;  // the text's length, had it no capacity
    int length = 0;
    out[0] = '\0';
    for (;;) {
        // The token goes straight into the text; "/" is taken back out.
        int room = std::min(capacity - length, TokenSize);
        int first;
        int tokenLength = nextToken(reader, out + length, room, first);
        if (tokenLength < 0) {
            out[length] = '\0';
            if (heard)
                noteRead(reader, ReadNoteKind::Stop,
                         watch.start.line > 0 ? watch.start : lastPosition(reader));
            return false;
        }
        if (tokenLength == 1 && first == '/') {
            out[length] = '\0';
            if (!heard) return true;
            if (watch.start.line == 0) watch.start = reader.tokenStart;
            noteRun(reader, watch, full, capacity);
            return true;
        }
        // A token cut to almost nothing counts as a word.
        if (heard) watchRunToken(reader, watch, room >= 3 ? out + length : "");
        full += tokenLength + 1;
        length += std::min(tokenLength, room - 1);
        if (length < capacity - 1) out[length++] = ' ';
        out[length] = '\0';
    }
}

bool skipToken(TokenReader& reader) {
    char none[1];
    int first;
    reader.quiet = true;
    bool read = nextToken(reader, none, 1, first) >= 0;
    reader.quiet = false;
    return read;
}

bool skipToAmpersand(TokenReader& reader, int32_t count) {
    // Tokens before the first record are a comment; later ones are told.
    bool told = isHeard(reader) && reader.ampersands >= 1 && reader.ampersands < count;
    char word[TokenSize];
    char firstWord[TokenSize] = "";
    TextPosition firstAt{};
    bool slash = false;
    reader.quiet = true;
    while (reader.ampersands < count) {
        int first;
        int length = nextToken(reader, word, told ? TokenSize : 1, first);
        if (length < 0) break;
        if (!told || reader.afterAmpersand) continue;
        slash = slash || (length == 1 && first == '/');
        if (firstAt.line == 0) firstAt = reader.tokenStart, std::memcpy(firstWord, word, TokenSize);
    }
    reader.quiet = false;
    bool reached = reader.ampersands >= count;
    if (firstAt.line > 0 && (reached || slash)) {
        reader.field = ReadField::NextRecord;
        noteRead(reader, ReadNoteKind::Skip, firstAt, reached, 0, firstWord);
    }
    return reached;
}

// Fields after the first of a list entry: the entry's place is its first's.
bool isInnerField(ReadField field) {
    return field == ReadField::ConditionScene || field == ReadField::ConditionState ||
           field == ReadField::EffectA || field == ReadField::EffectB ||
           field == ReadField::ItemScene;
}

bool readNumberField(TokenReader& reader, ReadField field, int32_t& out) {
    reader.field = field;
    bool read = readNumber(reader, out);
    if (!isHeard(reader) || (read && isInnerField(field))) return read;
    noteRead(reader, read ? ReadNoteKind::Field : ReadNoteKind::Stop, fieldPlace(reader),
             read ? out : 0, 0, reader.found);
    return read;
}

bool readTokenField(TokenReader& reader, ReadField field, char* out, int capacity) {
    reader.field = field;
    if (!isHeard(reader)) return readToken(reader, out, capacity);
    int first;
    int length = nextToken(reader, reader.found, TokenSize, first);
    bool read = length >= 0;
    std::snprintf(out, capacity, "%s", reader.found);
    if (!read) {
        noteRead(reader, ReadNoteKind::Stop, lastPosition(reader));
        return false;
    }
    bool ampersand = reader.afterAmpersand;
    noteRead(reader, ampersand ? ReadNoteKind::Unexpected : ReadNoteKind::Field, reader.tokenStart,
             0, 0, reader.found);
    if (length > capacity - 1)
        noteRead(reader, ReadNoteKind::Cut, reader.tokenStart, length, capacity - 1, reader.found);
    return true;
}

bool readTextField(TokenReader& reader, ReadField field, char* out, int capacity) {
    reader.field = field;
    return readTextRun(reader, out, capacity);
}

bool skipField(TokenReader& reader, ReadField field) {
    reader.field = field;
    int first;
    reader.quiet = true;
    bool read = nextToken(reader, reader.found, TokenSize, first) >= 0;
    reader.quiet = false;
    if (!isHeard(reader)) return read;
    if (!read) {
        noteRead(reader, ReadNoteKind::Stop, lastPosition(reader));
        return false;
    }
    bool looksLikeValue =
        isNumberText(reader.found) || reader.afterAmpersand || std::strcmp(reader.found, "#") == 0;
    noteRead(reader, looksLikeValue ? ReadNoteKind::Unexpected : ReadNoteKind::Field,
             reader.tokenStart, 0, 0, reader.found);
    return true;
}

void noteUnreadRest(TokenReader& reader, const char* found) {
    if (!isHeard(reader) || reader.afterAmpersand) return;
    TextPosition at = reader.tokenStart;
    char kept[TokenSize];
    std::snprintf(kept, sizeof kept, "%s", found);
    bool recordLike = std::strcmp(found, "/") == 0;
    char word[TokenSize];
    reader.quiet = true;
    while (!recordLike && readToken(reader, word, TokenSize))
        recordLike = reader.afterAmpersand || std::strcmp(word, "/") == 0;
    reader.quiet = false;
    reader.field = ReadField::NextRecord;
    if (recordLike) noteRead(reader, ReadNoteKind::Stop, at, 0, 0, kept);
}

void noteRecordPast(TokenReader& reader, ReadField field, int32_t record, int32_t limit) {
    if (!isHeard(reader) || reader.file == nullptr) return;
    if (!reader.afterAmpersand && !skipToAmpersand(reader, reader.ampersands + 1)) return;
    reader.field = field;
    reader.record = record;
    noteRead(reader, ReadNoteKind::Drop, reader.tokenStart, 0, limit);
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
