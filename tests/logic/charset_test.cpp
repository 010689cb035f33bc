/*
 * Checks that chooseCharset keeps the locale's own character set when the environment names an
 * installed UTF-8 locale and otherwise falls back, leaving C.UTF-8 as the character-type locale
 * either way. Each case clears LC_CTYPE and sets or unsets LC_ALL and LANG, and the fixture saves
 * those three variables first and restores them afterwards.
 */
#include "ui/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Indexed in step with saved_, so its length must equal VariableCount.
constexpr const char* LocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

struct Case {
    const char* name;
    const char* lcAll;  // nullptr: unset
    const char* lang;   // nullptr: unset
    CharsetChoice expected;
    const char* locale;  // the character-type locale in force afterwards
};

// LC_ALL outranks LANG, so "POSIX" falls back even though LANG names a UTF-8 locale.
const Case Cases[] = {
    {"a UTF-8 locale", nullptr, "C.UTF-8", LocaleCharset, "C.UTF-8"},
    {"nothing set", nullptr, nullptr, UnicodeFallback, "C.UTF-8"},
    {"the C locale", nullptr, "C", UnicodeFallback, "C.UTF-8"},
    {"POSIX over a UTF-8 LANG", "POSIX", "C.UTF-8", UnicodeFallback, "C.UTF-8"},
    {"a locale that is not installed", nullptr, "xx_YY.UTF-8", UnicodeFallback, "C.UTF-8"},
};

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

void setCase(const Case& c) {
    // No case sets LC_CTYPE, so clearing it leaves only LC_ALL and LANG to decide.
    unsetenv("LC_CTYPE");
    setVariable("LC_ALL", c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
    setVariable("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
}

// Puts the test's own locale variables and locale back after each test.
class Charset : public ::testing::Test {
protected:
    Charset() {
        for (int i = 0; i < VariableCount; ++i) saved_[i] = variable(LocaleVariables[i]);
    }
    ~Charset() override {
        for (int i = 0; i < VariableCount; ++i) setVariable(LocaleVariables[i], saved_[i]);
        // chooseCharset changes the process locale, so it is put back to "C" for the next test.
        std::setlocale(LC_ALL, "C");
    }

private:
    static constexpr int VariableCount = 3;
    std::optional<std::string> saved_[VariableCount];
};

TEST_F(Charset, LocalesWithoutCyrillicFallBackToUnicode) {
    for (const Case& c : Cases) {
        setCase(c);
        EXPECT_EQ(chooseCharset(), c.expected) << c.name;
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), c.locale) << c.name;
        // Cyrillic must be showable after a fallback too, not only with a UTF-8 locale.
        EXPECT_TRUE(localeShowsCyrillic()) << c.name;
    }
}

TEST_F(Charset, TheCLocaleCannotShowCyrillic) {
    std::setlocale(LC_ALL, "C");
    EXPECT_FALSE(localeShowsCyrillic());
}

}  // namespace
