// The Russian keyboard layout: the Cyrillic letter on each key of a Latin
// keyboard, letters typed with the Russian layout active, and a typed line
// split into the game's command words by the same rules.
#pragma once

#include "interp/game_output.h"

// The CP866 letter on the same key of the Russian layout, the digit itself, or
// 0 for every other key.
int mapKey(int key);

// The CP866 lower-case letter of a Cyrillic letter of either case (ё and Ё
// give е, as the line knows no ё); 0 for any other character.
int mapRussianLetter(char32_t character);

// Splits a typed line of characters, ended by 0, into command words: Cyrillic
// letters as typed (ё as е, upper case folded), Latin keys as the letters on
// the same key of the Russian layout, digits as they are; other characters
// are dropped, and blanks (space, tab, carriage return) separate words.
void splitTypedLine(const char32_t* line, InputWords& input);
