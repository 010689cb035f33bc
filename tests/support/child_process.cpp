/*
 * Forks test bodies into child processes that report their result through the exit status. Inside
 * such a child, file writes can be capped and a root run can drop to the nobody user and group.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr uid_t Nobody = 65534;

}  // namespace

uid_t playerUid() {
    // Only root can switch users, so a root run plays as 65534 and anyone else stays who they are.
    return geteuid() == 0 ? Nobody : geteuid();
}

gid_t playerGid() {
    return geteuid() == 0 ? Nobody : getegid();
}

int runInChild(const std::function<int()>& body) {
    std::fflush(nullptr);  // what the parent buffered is not printed twice
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int result = body();
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    // A failed wait, or a child killed by a signal, gives -1 rather than a status.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void limitFileSize(unsigned long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool becomePlayer() {
    if (geteuid() != 0) return true;
    // Groups are dropped before the user id, because once the uid is no longer root, setgroups and
    // setresgid would be refused.
    return setgroups(0, nullptr) == 0 && setresgid(Nobody, Nobody, Nobody) == 0 &&
           setresuid(Nobody, Nobody, Nobody) == 0;
}
