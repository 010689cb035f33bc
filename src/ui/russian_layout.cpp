#include "ui/russian_layout.h"

namespace {

// Where the lower-case letters lie: а to п, then р to я further on.
constexpr char32_t FirstLower = U'а';
constexpr char32_t FirstUpper = U'А';
constexpr char32_t LastUpper = U'Я';
constexpr char32_t SecondHalf = U'р';
constexpr char32_t LastLower = U'я';
constexpr int FirstHalfBytes = 0xA0;
constexpr int SecondHalfBytes = 0xE0;

char32_t toLower(char32_t character) {
    if (character == U'Ё' || character == U'ё') return U'е';
    if (character >= FirstUpper && character <= LastUpper)
        return character - FirstUpper + FirstLower;
    return character;
}

}  // namespace

int mapRussianLetter(char32_t character) {
    char32_t letter = toLower(character);
    if (letter < FirstLower || letter > LastLower) return 0;
    if (letter < SecondHalf) return FirstHalfBytes + static_cast<int>(letter - FirstLower);
    return SecondHalfBytes + static_cast<int>(letter - SecondHalf);
}
