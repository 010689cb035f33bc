#include "interp/game_output.h"

GameOutput gameOutput;
