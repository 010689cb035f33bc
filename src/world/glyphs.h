// The characters that CP866 bytes stand for, as a reader or a screen shows
// them: control bytes have glyphs of their own (0x01 is ☺, 0x7F is ⌂), so no
// byte of a game's text is invisible or moves the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "world/cp866.h"

// The glyphs of the control bytes 0x00 to 0x1F; 0x00 stays NUL.
inline constexpr char32_t ControlGlyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
inline constexpr char32_t DeleteGlyph = 0x2302;  // 0x7F, a house

// The character shown for every CP866 byte: the code page's own character,
// or for a control byte its glyph.
inline constexpr std::array<char32_t, 256> cp866Glyphs = [] {
    std::array<char32_t, 256> glyphs{};
    for (int b = 0; b < 256; ++b)
        glyphs[b] = b < 0x20 ? ControlGlyphs[b] : b == 0x7F ? DeleteGlyph : cp866Unicode[b];
    return glyphs;
}();

// The CP866 byte of a code point, -1 when CP866 has none. Code points below
// 0x80 are their own bytes; a control byte's glyph gives that byte too.
constexpr int cp866ByteOf(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x043F)
        return static_cast<int>(codePoint - 0x0410 + 0x80);
    if (codePoint >= 0x0440 && codePoint <= 0x044F)
        return static_cast<int>(codePoint - 0x0440 + 0xE0);
    for (int b = 1; b < 256; ++b)
        if (cp866Glyphs[b] == codePoint) return b;
    return -1;
}

// Writes the UTF-8 bytes of a code point below 0x110000 into `out`; returns
// their number (1 to 4).
int encodeUtf8(char32_t codePoint, char* out);

// Writes CP866 `text` to `out` in UTF-8, control bytes as their glyphs.
void writeGlyphs(const char* text, std::FILE* out);
