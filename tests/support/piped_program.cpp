/*
 * Runs a program in a child process with its three standard streams on pipes and with a chosen
 * environment and working folder. It feeds the program's input and collects stdout and stderr
 * until both close or a deadline passes. runPiped creates the pipes and forks, execute wires them
 * up in the child, and exchange drives a poll loop in the parent that can send SIGINT once the
 * output shows a given text. runPiped then reaps the child and turns its end into a status.
 */
#include "support/piped_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> baseEnvironment() {
    // Only the locale and a few pass-through variables (home and sanitizer options) reach the
    // program; the rest of the test's environment is dropped.
    std::vector<std::string> environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> environmentFor(const PipedRun& run) {
    std::vector<std::string> environment = baseEnvironment();
    for (const std::string& entry : run.environment) {
        bool replaced = false;
        // A run's entry replaces each base entry of the same name, so LANG=C replaces
        // LANG=C.UTF-8. Entries with new names are appended.
        for (std::string& old : environment)
            if (nameOf(old) == nameOf(entry)) {
                old = entry;
                replaced = true;
            }
        if (!replaced) environment.push_back(entry);
    }
    return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    // The pointers point into words, which must outlive their use by execve. A null ends the list.
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: the pipes become the standard streams, then the program runs.
[[noreturn]] void execute(const PipedRun& run, int pipes[3][2]) {
    for (int stream = 0; stream < 3; ++stream) {
        // The read end of pipe 0 becomes stdin, and the write ends of pipes 1 and 2 become stdout
        // and stderr. dup2 clears close-on-exec on the copies, so only these survive execve.
        dup2(pipes[stream][stream == 0 ? 0 : 1], stream);
        close(pipes[stream][0]);
        close(pipes[stream][1]);
    }
    // An empty program runs MWK_PROGRAM.
    std::vector<std::string> words = {run.program.empty() ? MWK_PROGRAM : run.program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<std::string> environment = environmentFor(run);
    // A failed chdir or execve falls through to exit status 127.
    if (run.workDir.empty() || chdir(run.workDir.c_str()) == 0)
        execve(words[0].c_str(), pointersTo(words).data(), pointersTo(environment).data());
    _exit(127);
}

void closeOnce(int& fd) {
    if (fd >= 0) close(fd);
    // Marks the descriptor closed, so a second call does nothing.
    fd = -1;
}

// Sends SIGINT once, when the output first holds the run's text.
void interruptWhenDue(const PipedRun& run, pid_t child, const PipedResult& result, bool& sent) {
    if (sent || run.interruptOn.empty()) return;
    if (result.output.find(run.interruptOn) == std::string::npos) return;
    kill(child, SIGINT);
    sent = true;
}

// Feeds the input and reads both outputs until the program closes them or
// the time runs out; false on the time-out. Closes the three pipes.
bool exchange(const PipedRun& run, pid_t child, int in, int out, int err, PipedResult& result,
              Clock::time_point deadline) {
    const std::string& input = run.input;
    // With an interrupt text, stdin stays open after the input is written, so the program does not
    // see end of input before the SIGINT.
    bool keepOpen = !run.interruptOn.empty();
    bool interrupted = false;
    size_t written = 0;
    // With nothing to send, closing at once gives the program end of input on its first read.
    if (input.empty() && !keepOpen) closeOnce(in);
    while (out >= 0 || err >= 0) {
        interruptWhenDue(run, child, result, interrupted);
        bool feeding = in >= 0 && written < input.size();
        // poll ignores a negative descriptor, which takes stdin out of the poll once it is fully
        // written or closed.
        pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {feeding ? in : -1, POLLOUT, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            for (int* fd : {&in, &out, &err}) closeOnce(*fd);
            return false;
        }
        // A failed poll, such as one interrupted by a signal, is retried, and the deadline is
        // checked again at the top of the loop.
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) continue;
        char buffer[4096];
        for (int k = 0; k < 2; ++k) {
            if (fds[k].revents == 0) continue;
            // A read of 0 or an error closes that stream, and the loop ends when both outputs are
            // closed.
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                (k == 0 ? result.output : result.errors).append(buffer, static_cast<size_t>(n));
            } else {
                closeOnce(k == 0 ? out : err);
            }
        }
        if (feeding && fds[2].revents != 0) {
            ssize_t n = write(in, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // EAGAIN only means the nonblocking pipe is full. Any other failure, or a zero write,
            // closes stdin.
            bool full = n < 0 && errno == EAGAIN;
            if ((n <= 0 && !full) || (written == input.size() && !keepOpen)) closeOnce(in);
        }
    }
    // stdin may still be open when the outputs end, for example with an interrupt text.
    closeOnce(in);
    return true;
}

}  // namespace

PipedResult runPiped(const PipedRun& run, std::chrono::milliseconds timeout) {
    int pipes[3][2];
    for (auto& ends : pipes)
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early is no test failure
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) execute(run, pipes);
    // The parent keeps only its own ends. If the child's write ends stayed open here, reads would
    // never see end of file.
    close(pipes[0][0]);
    close(pipes[1][1]);
    close(pipes[2][1]);
    // A write takes what the pipe has room for, so that a long input never
    // blocks the reading of the program's output.
    fcntl(pipes[0][1], F_SETFL, O_NONBLOCK);
    PipedResult result{-1, "", ""};
    bool ended =
        exchange(run, child, pipes[0][1], pipes[1][0], pipes[2][0], result, Clock::now() + timeout);
    // On a time-out the child is killed first, so waitpid cannot hang.
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (ended && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    // A death by signal reports 128 plus the signal number, so SIGINT (2) gives 130. After a
    // time-out, status stays -1.
    if (ended && WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    return result;
}
