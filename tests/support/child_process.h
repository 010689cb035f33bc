// Running part of a test in a child process: with a write limit, or as an
// unprivileged player for whom a read-only folder really is read-only.
#pragma once

#include <sys/types.h>

#include <functional>

// The player of the tests that need one who cannot write everywhere: nobody
// (65534) when the tests run as root, the current user otherwise.
uid_t playerUid();
gid_t playerGid();

// Runs `body` in a forked child and returns its result as the child's exit
// status (0 to 255), or -1 when the child did not end normally. Test failures
// inside the child are printed there; return nonzero on them
// (::testing::Test::HasFailure()).
int runInChild(const std::function<int()>& body);

// Inside a child: makes writes to regular files fail beyond `bytes` (EFBIG,
// as on a full disk, not a signal).
void limitFileSize(unsigned long bytes);

// Inside a child: becomes playerUid() with no supplementary groups; false when
// that fails.
bool becomePlayer();
