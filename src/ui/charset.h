// The character set the terminal is driven in, from the locale.
#pragma once

// How the game's CP866 texts reach the terminal.
enum CharsetChoice : int {
    LocaleCharset,    // the environment's locale, which can show Cyrillic
    UnicodeFallback,  // the environment's locale could not; C.UTF-8 instead
    ByteCharset,      // no locale shows Cyrillic: the bytes go out as they are
};

// Sets the program's locale from the environment (LC_ALL, LC_CTYPE, LANG).
// Where that fails, or leaves a character set without Cyrillic letters (C,
// POSIX, ASCII, Latin-1), sets C.UTF-8 instead; where that is missing too,
// leaves the "C" locale and answers ByteCharset.
CharsetChoice chooseCharset();

// True when the current locale's character set has the Cyrillic letters.
bool localeShowsCyrillic();
