#include "ui/russian_layout.h"

#include "world/cp866.h"

namespace {

// The keys of the Latin layout and, at the same index, the letter on that key
// of the Russian layout.
constexpr char LatinKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.";
const char* const CyrillicLetters = "йцукенгшщзхъфывапролджэячсмитьбю"_cp;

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

// The CP866 lower-case letter of a Cyrillic letter (ё as е), the letter on
// the same key for a Latin key, a digit as it is; 0 for anything else.
unsigned char commandByte(char32_t code) {
    int byte = code < 0x80 ? mapKey(static_cast<int>(code)) : mapRussianLetter(code);
    return static_cast<unsigned char>(byte);
}

bool isBlank(char32_t code) {
    return code == U' ' || code == U'\t' || code == U'\r';
}

}  // namespace

int mapKey(int key) {
    if (key >= '0' && key <= '9') return key;
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
    for (int i = 0; LatinKeys[i] != '\0'; ++i)
        if (LatinKeys[i] == key) return static_cast<unsigned char>(CyrillicLetters[i]);
    return 0;
}

int mapRussianLetter(char32_t character) {
    char32_t letter = toLower(character);
    if (letter < FirstLower || letter > LastLower) return 0;
    if (letter < SecondHalf) return FirstHalfBytes + static_cast<int>(letter - FirstLower);
    return SecondHalfBytes + static_cast<int>(letter - SecondHalf);
}

void splitTypedLine(const char32_t* line, InputWords& input) {
    clearInputWords(input);
    int word = 0;
    int position = 0;
    bool inWord = false;
    for (; *line != 0; ++line) {
        if (isBlank(*line)) {
            if (inWord && ++word == MaxWords) break;
            inWord = false;
            position = 0;
            continue;
        }
        unsigned char byte = commandByte(*line);
        if (byte == 0) continue;
        inWord = true;
        if (position < WordSize - 1) input.words[word][position++] = static_cast<char>(byte);
    }
    if (word == MaxWords) {
        input.closedWords = MaxWords;
        return;
    }
    input.closedWords = inWord || word == 0 ? word : word - 1;
}
