/*
 * Hands the line mode a /dev/null pair, opened once and then reused.
 */
#include "support/quiet_output.h"

#include <cstdio>

#include "ui/line_mode.h"

void useQuietOutput() {
    static std::FILE* in = std::fopen("/dev/null", "r");
    static std::FILE* out = std::fopen("/dev/null", "w");
    useLineOutput(in, out);
}
