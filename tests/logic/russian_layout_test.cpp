#include "ui/russian_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/input_line.h"

namespace {

// The Latin keys and, at the same index, the letters on them in the Russian
// layout, lower and upper case.
constexpr char LatinKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.";
constexpr char32_t LowerLetters[] = U"йцукенгшщзхъфывапролджэячсмитьбю";
constexpr char32_t UpperLetters[] = U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ";

TEST(RussianLayout, LettersGiveWhatTheirLatinKeysGive) {
    for (int i = 0; LatinKeys[i] != '\0'; ++i) {
        int expected = mapKey(LatinKeys[i]);
        EXPECT_EQ(mapRussianLetter(LowerLetters[i]), expected) << LatinKeys[i];
        EXPECT_EQ(mapRussianLetter(UpperLetters[i]), expected) << "upper case " << LatinKeys[i];
    }
}

TEST(RussianLayout, YoIsTypedAsYe) {
    EXPECT_EQ(mapRussianLetter(U'ё'), mapKey('t'));
    EXPECT_EQ(mapRussianLetter(U'Ё'), mapKey('t'));
}

TEST(RussianLayout, EveryOtherCharacterGivesNothing) {
    // Latin letters and digits come as keys, not as Unicode letters; the
    // neighbours of the Russian letters in Unicode are other alphabets'.
    for (char32_t other : {U'a', U'Z', U'1', U' ', U'Ѐ', U'Ђ', U'Џ', U'ѐ', U'ђ', U'і', U'ї', U'є',
                           U'ў', U'№', U'\u00A0', U'\u3042', char32_t{0x10FFFF}})
        EXPECT_EQ(mapRussianLetter(other), 0) << static_cast<unsigned>(other);
}

}  // namespace
