// Letters typed with the Russian layout active, for players who would rather
// keep it than switch to the Latin one.
#pragma once

// The CP866 lower-case letter of a Cyrillic letter of either case (ё and Ё
// give е, as the line knows no ё); 0 for any other character.
int mapRussianLetter(char32_t character);
