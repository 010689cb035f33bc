/*
 * Holds the stop request in one flag, set by a signal handler and read by the key waits.
 */
#include "ui/stop_request.h"

#include <csignal>

namespace {

// Volatile sig_atomic_t, so a write from a signal handler is seen here.
volatile std::sig_atomic_t stopNoted = 0;

}  // namespace

void requestStop() {
    stopNoted = 1;
}

bool stopRequested() {
    return stopNoted != 0;
}
