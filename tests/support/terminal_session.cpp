/*
 * Runs the program on a pseudo-terminal and mirrors everything it writes into a libvterm screen.
 * forkpty starts the child, and the master side is made non-blocking, so pump can poll it and
 * drain can read all that is available into both output_ and the emulator. Keys go out through
 * send: typed bytes directly, or libvterm's encoding of a key, which returns through
 * onTerminalOutput. Each wait loops on pump in short slices until its condition holds, its
 * deadline passes or the child's side closes. reap collects the exit status and takes in any last
 * output.
 */
#include "support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = TerminalSession::Milliseconds;

// The xterm sequences for entering and leaving the alternate screen; terminalRestored compares
// where each one last appears in output_.
constexpr const char* EnterAlternateScreen = "\x1b[?1049h";
constexpr const char* LeaveAlternateScreen = "\x1b[?1049l";
// How long each waiting loop polls before it checks its condition and deadline again.
constexpr Milliseconds PollSlice{20};

// Names for the palette indexes 0 to 7, in ANSI order.
const char* const AnsiColourNames[] = {"black", "red",     "green", "yellow",
                                       "blue",  "magenta", "cyan",  "white"};

// Picks one to four bytes by the code point's range; for example 233 (below 0x800) becomes 0xC0|3
// = 0xC3 and 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code points of a UTF-8 text (well-formed, as test literals are).
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte sets the count of continuation bytes: below 0x80 none, below 0xE0 one,
        // below 0xF0 two, otherwise three.
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        // Only the lead's payload bits are kept: 0x3F >> 1 is 0x1F for a two-byte lead, 0x0F for
        // three bytes, 0x07 for four.
        uint32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // The bound on i + k stops at the text's end when a sequence is cut short, and i still
        // moves past the whole sequence.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<char32_t>(code);
        i += extra + 1;
    }
    return out;
}

// The default flag wins over any stored value; indexes below 8 get a name, and an RGB colour
// becomes "#rrggbb", which fits the eight-byte buffer with its null.
std::string colourName(const VTermColor& colour, bool isDefault) {
    if (isDefault) return "default";
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int index = colour.indexed.idx;
        return index < 8 ? AnsiColourNames[index] : "colour " + std::to_string(index);
    }
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x", colour.rgb.red, colour.rgb.green,
                  colour.rgb.blue);
    return rgb;
}

// The environment of the program: the setup's locale and terminal type, and
// the sanitizers' options when the tests have some.
std::vector<std::string> childEnvironment(const SessionSetup& setup) {
    // The child receives only this list plus launch.environment through execve, so nothing else
    // from the test's environment is passed on; an unset lang or lcAll leaves that variable out
    // entirely.
    std::vector<std::string> environment = {"TERM=" + setup.term};
    if (setup.lang) environment.push_back("LANG=" + *setup.lang);
    if (setup.lcAll) environment.push_back("LC_ALL=" + *setup.lcAll);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

// Lets the rows-and-columns constructor delegate to the setup constructor, keeping the setup's
// other defaults.
SessionSetup sizedSetup(int rows, int columns, const ProgramLaunch& launch) {
    SessionSetup setup;
    setup.rows = rows;
    setup.columns = columns;
    setup.launch = launch;
    return setup;
}

}  // namespace

TerminalSession::TerminalSession(const std::string& workDir, int rows, int columns,
                                 const ProgramLaunch& launch)
    : TerminalSession(workDir, sizedSetup(rows, columns, launch)) {}

// The emulator is built and reset before the child starts, so the first bytes it writes land on a
// clean UTF-8 screen; only the property callback is hooked, to follow cursor visibility.
TerminalSession::TerminalSession(const std::string& workDir, const SessionSetup& setup)
    : rows_(setup.rows), columns_(setup.columns) {
    terminal_ = vterm_new(rows_, columns_);
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    callbacks_.settermprop = &TerminalSession::onSetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    // Bytes that libvterm produces for a key are written to the program through send.
    vterm_output_set_callback(terminal_, &TerminalSession::onTerminalOutput, this);
    start(workDir, setup);
}

TerminalSession::~TerminalSession() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(terminal_);
}

void TerminalSession::start(const std::string& workDir, const SessionSetup& setup) {
    const ProgramLaunch& launch = setup.launch;
    std::vector<std::string> environment = childEnvironment(setup);
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    std::vector<char*> envp;
    // envp and argv point into the strings of environment and words, which must stay alive until
    // execve.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // argv[0] is the wrapper's path when there is one, otherwise the program, and execve runs it
    // as a path without searching PATH.
    std::vector<std::string> words = launch.wrapper;
    words.push_back(launch.program.empty() ? MWK_PROGRAM : launch.program);
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // forkpty gives the child the slave side as its controlling terminal with the size already
    // set, so the program sees rows x columns from its first query.
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
        // A failed chdir or execve ends the child with status 127, which waitForExit then reports.
        if (chdir(workDir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Non-blocking mode makes drain stop at EAGAIN once nothing is left, and makes send's writes
    // return EAGAIN instead of blocking.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

int TerminalSession::onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<TerminalSession*>(user);
    // Every other property is ignored.
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
    return 1;
}

void TerminalSession::onTerminalOutput(const char* bytes, size_t length, void* user) {
    static_cast<TerminalSession*>(user)->send(bytes, length);
}

// Returns true only when the read grew output_; a time-out, a poll error or an already closed side
// all give false.
bool TerminalSession::pump(Milliseconds wait) {
    if (closed_) return false;
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
    size_t before = output_.size();
    drain();
    return output_.size() > before;
}

// Reads everything the program has written so far into the screen.
void TerminalSession::drain() {
    char buffer[4096];
    for (;;) {
        // Reads 4096-byte chunks until the master would block, handing each chunk to output_ and
        // to the emulator in the same order.
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<size_t>(n));
            vterm_input_write(terminal_, buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EIO (or end of file) once every holder of the program's side has closed it.
        if (n == 0 || errno != EAGAIN) closed_ = true;
        return;
    }
}

void TerminalSession::send(const char* bytes, size_t length) {
    // Loops until every byte is out; a write error other than EAGAIN or EINTR drops the remaining
    // bytes silently.
    while (length > 0) {
        ssize_t n = write(master_, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pump(PollSlice);  // the program reads once its output is taken
        } else if (!(n < 0 && errno == EINTR)) {
            return;
        }
    }
}

void TerminalSession::type(const std::string& bytes) {
    send(bytes.data(), bytes.size());
}

void TerminalSession::pressEnter() {
    type("\r");
}

bool TerminalSession::enterCommand(const std::string& keys, const std::string& reply,
                                   Milliseconds timeout) {
    type(keys);
    pressEnter();
    return waitForText(reply, timeout);
}

void TerminalSession::pressBackspace() {
    type("\x7f");
}

void TerminalSession::sendKey(VTermKey key) {
    pump(Milliseconds{0});  // the cursor-key mode the program set last applies
    // libvterm encodes the key in its current mode and passes the bytes to onTerminalOutput, which
    // writes them to the program.
    vterm_keyboard_key(terminal_, key, VTERM_MOD_NONE);
}

void TerminalSession::pressLeft() {
    sendKey(VTERM_KEY_LEFT);
}

void TerminalSession::pressRight() {
    sendKey(VTERM_KEY_RIGHT);
}

void TerminalSession::pressUp() {
    sendKey(VTERM_KEY_UP);
}

void TerminalSession::pressDown() {
    sendKey(VTERM_KEY_DOWN);
}

void TerminalSession::pressEscape() {
    type("\x1b");
}

void TerminalSession::pressCtrlU() {
    type("\x15");
}

// The condition is checked before the deadline, so a zero time-out still succeeds when it already
// holds; a closed side ends the wait, since nothing more can arrive.
bool TerminalSession::waitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (closed_ || Clock::now() >= deadline) return false;
        pump(PollSlice);
    }
}

bool TerminalSession::waitForText(const std::string& utf8, Milliseconds timeout) {
    return waitUntil([&] { return findText(utf8).has_value(); }, timeout);
}

::testing::AssertionResult TerminalSession::rowReads(int row, const std::string& utf8,
                                                     Milliseconds timeout) {
    // On failure the row is read again, so the message shows the screen as it stood after the last
    // pump.
    if (waitUntil([&] { return rowText(row) == utf8; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " reads \"" << rowText(row)
                                         << "\", not \"" << utf8 << "\"; the screen:\n"
                                         << screenText();
}

// Each pump waits up to `quiet`, and the first one that brings nothing ends the wait; a closed
// session counts as stable at once. With 300 and 10000, a program that writes every 100 ms never
// settles, and false is returned.
bool TerminalSession::waitUntilStable(Milliseconds quiet, Milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline)
        if (!pump(quiet)) return true;
    return false;
}

VTermScreenCell TerminalSession::cell(int row, int column) const {
    VTermScreenCell result{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &result);
    return result;
}

std::string TerminalSession::rowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        VTermScreenCell c = cell(row, column);
        if (c.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide character
        // An empty cell reads as one space; any trailing spaces are removed afterwards.
        if (c.chars[0] == 0) text += ' ';
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && c.chars[k] != 0; ++k)
            appendUtf8(text, c.chars[k]);
    }
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and reads as "".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalSession::screenText() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        // Rows below 10 get a leading space so the bars line up on screens of up to 100 rows.
        text += (row < 10 ? " " : "") + std::to_string(row) + "|" + rowText(row) + "\n";
    }
    return text;
}

// Only each cell's first code point is compared, with empty cells as spaces and one entry per
// cell, so the index found is a cell column; a text split over two rows is never found.
std::optional<CellPosition> TerminalSession::findText(const std::string& utf8) const {
    std::u32string wanted = decodeUtf8(utf8);
    for (int row = 0; row < rows_; ++row) {
        std::u32string cells;
        for (int column = 0; column < columns_; ++column) {
            uint32_t code = cell(row, column).chars[0];
            cells += static_cast<char32_t>(code == 0 ? U' ' : code);
        }
        size_t at = cells.find(wanted);
        if (at != std::u32string::npos) return CellPosition{row, static_cast<int>(at)};
    }
    return std::nullopt;
}

std::string TerminalSession::foreground(int row, int column) const {
    VTermScreenCell c = cell(row, column);
    return colourName(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
}

std::string TerminalSession::background(int row, int column) const {
    VTermScreenCell c = cell(row, column);
    return colourName(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
}

void TerminalSession::resize(int rows, int columns) {
    pump(Milliseconds{0});  // what was drawn at the old size lands there
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The kernel's window size changes before the emulator's, and SIGWINCH is sent last, so a
    // program that reads its size on the signal gets the new one.
    ioctl(master_, TIOCSWINSZ, &size);
    vterm_set_size(terminal_, rows, columns);
    rows_ = rows;
    columns_ = columns;
    if (child_ > 0) kill(child_, SIGWINCH);
}

void TerminalSession::interrupt() {
    sendSignal(SIGINT);
}

void TerminalSession::sendSignal(int signal) {
    if (child_ > 0) kill(child_, signal);
}

// Output that has already arrived is taken in first; master_ = -1 keeps the destructor from
// closing the descriptor again, and closed_ stops every later pump.
void TerminalSession::hangUp() {
    pump(Milliseconds{0});
    if (master_ >= 0) close(master_);
    master_ = -1;
    closed_ = true;
}

// Collects the program's exit status once it has ended; true when it has.
bool TerminalSession::reap() {
    if (child_ <= 0) return true;
    int status = 0;
    // With WNOHANG this returns false at once while the child still runs; a waitpid error is
    // treated the same way.
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    child_ = -1;
    // A child ended by a signal gives 128 plus the signal number, for example 137 for SIGKILL (9).
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Takes in whatever the program wrote before it ended, so its last picture can still be read.
    if (!closed_) drain();
    return true;
}

int TerminalSession::waitForExit(Milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (reap()) return exitStatus_;
        // -1 here means still running; exitStatus_ is set only by a successful reap.
        if (Clock::now() >= deadline) return -1;
        // Take the output while waiting, or a program with a full terminal
        // would never get to its end.
        if (closed_)
            poll(nullptr, 0, 5);
        else
            pump(PollSlice);
    }
}

bool TerminalSession::running() {
    // The first call that finds the program has ended also reaps it.
    return !reap();
}

bool TerminalSession::terminalRestored() const {
    // Only the last entry and the last exit count, so a program that enters again after leaving is
    // not restored.
    size_t entered = output_.rfind(EnterAlternateScreen);
    size_t left = output_.rfind(LeaveAlternateScreen);
    // An exit with no entry before it also counts as not restored.
    bool screenBack = entered != std::string::npos && left != std::string::npos && left > entered;
    return screenBack && cursorVisible_ && lineDisciplineRestored();
}

bool TerminalSession::lineDisciplineRestored() const {
    // Reads the line discipline's flags through the master; after hangUp master_ is -1, so
    // tcgetattr fails and this returns false.
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) != 0 &&
           (mode.c_lflag & ECHO) != 0;
}
