#include "interp/game_output.h"

#include <cstring>

GameOutput gameOutput;

void clearInputWords(InputWords& input) {
    std::memset(&input, 0, sizeof input);
}
