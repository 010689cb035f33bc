#include "ui/input_wait.h"

#include <poll.h>

#include <cerrno>

#include "ui/stop_request.h"
#include "ui/terminal.h"

namespace {

// True when the stream holds bytes read ahead of what was taken; where the C
// library does not say, taken as true, and the stream is read as it comes.
bool readAhead(std::FILE* in) {
#ifdef __GLIBC__
    return in->_IO_read_ptr < in->_IO_read_end;
#else
    (void)in;
    return true;
#endif
}

}  // namespace

bool waitForBytes(int file) {
    for (;;) {
        if (interruptPending() || stopRequested()) return false;
        pollfd input{file, POLLIN, 0};
        int ready = poll(&input, 1, KeyWaitMilliseconds);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    }
}

bool waitForInput(std::FILE* in) {
    if (interruptPending() || stopRequested()) return false;
    int file = fileno(in);
    return file < 0 || readAhead(in) || waitForBytes(file);
}
