// What the browser build's C library (Emscripten 3.1.6) declares but lacks.
#include <unistd.h>

#include <cstddef>

// getentropy draws from the same source, the browser's crypto; it takes at
// most 256 bytes a call.
extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned int) {
    constexpr std::size_t Most = 256;
    if (length > Most) length = Most;
    return getentropy(buffer, length) == 0 ? static_cast<ssize_t>(length) : -1;
}
