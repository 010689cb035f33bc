/*
 * Picks a locale able to encode Cyrillic: the environment's, then C.UTF-8, else plain C bytes.
 */
#include "ui/charset.h"

#include <climits>
#include <clocale>
#include <cwchar>

namespace {

constexpr const char* UnicodeLocale = "C.UTF-8";

}  // namespace

bool localeShowsCyrillic() {
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    // wcrtomb answers -1 when the locale cannot encode the letter.
    return std::wcrtomb(encoded, L'Ж', &state) != static_cast<std::size_t>(-1);
}

CharsetChoice chooseCharset() {
    if (std::setlocale(LC_ALL, "") != nullptr && localeShowsCyrillic()) return LocaleCharset;
    if (std::setlocale(LC_ALL, UnicodeLocale) != nullptr && localeShowsCyrillic())
        return UnicodeFallback;
    std::setlocale(LC_ALL, "C");
    return ByteCharset;
}
