/*
 * Turns CP866 text into UTF-8 by mapping each byte through cp866Glyphs and encoding that code
 * point.
 */
#include "world/glyphs.h"

int encodeUtf8(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    int length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Fills the continuation bytes from the end, six bits each; U+263A gives E2 98 BA.
    for (int k = length - 1; k > 0; --k) {
        out[k] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(leads[length] | codePoint);
    return length;
}

void writeGlyphs(const char* text, std::FILE* out) {
    // The NUL ends the text and is never written.
    for (; *text != '\0'; ++text) {
        char bytes[4];
        int length = encodeUtf8(cp866Glyphs[static_cast<unsigned char>(*text)], bytes);
        std::fwrite(bytes, 1, length, out);
    }
}
