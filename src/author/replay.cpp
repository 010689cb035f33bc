#include "author/replay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/line_mode.h"

namespace {

// A walkthrough is a hand-written file; anything longer is a mistake, and the
// game's replies to it stay within the output cap.
constexpr long MaxWalkthroughBytes = 1L << 20;
constexpr long MaxOutputBytes = 64L << 20;

// ---- Reading the walkthrough ----

// Where the reader says why it refuses a walkthrough.
std::FILE* complaints = stderr;

// The file's bytes; false when it cannot be read or is too long.
bool readFileBytes(const char* path, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(complaints, "mwk: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bytes.resize(MaxWalkthroughBytes + 1);
    std::size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    bytes.resize(length);
    if (failed) std::fprintf(complaints, "mwk: %s: cannot be read\n", path);
    if (length > MaxWalkthroughBytes)
        std::fprintf(complaints, "mwk: %s: longer than %ld bytes\n", path, MaxWalkthroughBytes);
    return !failed && length <= MaxWalkthroughBytes;
}

// The kind of a line by its first two characters; a line that is no command,
// keys, status or "~" line is a text to show. A command or keys line may
// leave out the space after its mark: ">взять" is a command all the same.
WalkthroughLine::Kind kindOf(const std::string& line) {
    if (!line.empty() && line[0] == '>') return WalkthroughLine::Command;
    if (!line.empty() && line[0] == '!') return WalkthroughLine::Keys;
    if (line.size() < 2 || line[1] != ' ') return WalkthroughLine::Shows;
    switch (line[0]) {
        case '>':
            return WalkthroughLine::Command;
        case '!':
            return WalkthroughLine::Keys;
        case '=':
            return WalkthroughLine::Status;
        case '~':
            return WalkthroughLine::Lacks;
        default:
            return WalkthroughLine::Shows;
    }
}

bool isStatus(const std::string& text) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::atoi(text.c_str()) <= 255;
}

// The line without its mark and the space after it.
std::string textOf(const std::string& line, WalkthroughLine::Kind kind) {
    if (kind == WalkthroughLine::Shows) return line;
    return line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1);
}

// The line of the walkthrough's status, or 0 when it has none yet.
int statusLine(const Walkthrough& walkthrough) {
    for (const WalkthroughLine& line : walkthrough.lines)
        if (line.kind == WalkthroughLine::Status) return line.number;
    return 0;
}

// Adds one line of the file; false for a status that is no number, and for
// an input line after the status, which the ended game can never read.
bool addLine(const std::string& line, int number, int& inputs, Walkthrough& walkthrough) {
    if (line.empty() || line[0] == '#') return true;
    WalkthroughLine::Kind kind = kindOf(line);
    std::string text = textOf(line, kind);
    bool input = kind == WalkthroughLine::Command || kind == WalkthroughLine::Keys;
    if (input) ++inputs;
    if (input && statusLine(walkthrough) > 0) {
        std::fprintf(complaints,
                     "mwk: %s:%d: a line to type after the game has ended (its status is at "
                     "line %d); put the status last\n",
                     walkthrough.path.c_str(), number, statusLine(walkthrough));
        return false;
    }
    if (kind == WalkthroughLine::Status && !isStatus(text)) {
        std::fprintf(complaints, "mwk: %s:%d: the status must be a number from 0 to 255\n",
                     walkthrough.path.c_str(), number);
        return false;
    }
    walkthrough.lines.push_back({kind, number, inputs, text});
    return true;
}

// ---- Playing ----

// Input lines in a temporary file, ready to be read from the start; null
// when no file can be made.
std::FILE* writeInputLines(const Walkthrough& walkthrough) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    for (const WalkthroughLine& line : walkthrough.lines)
        if (line.kind == WalkthroughLine::Command || line.kind == WalkthroughLine::Keys)
            std::fprintf(file, "%s\n", line.text.c_str());
    std::rewind(file);
    return file;
}

// What the game did: its replies (0 the opening), the score at its last read
// and how it ended.
struct Played {
    std::vector<std::string> replies{1};
    long score = 0;
    int status = 0;  // the game's exit status
    bool truncated = false;
};

// Splits the game's output at its read markers into the replies.
void splitReplies(std::FILE* out, Played& played) {
    std::rewind(out);
    long total = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        total += static_cast<long>(std::strlen(line));
        if (total > MaxOutputBytes) {
            played.truncated = true;
            return;
        }
        if (line[0] != ReadMarker) {
            played.replies.back() += line;
            continue;
        }
        played.score = std::strtol(line + 1, nullptr, 10);
        played.replies.emplace_back();
    }
}

// ---- Checking ----

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text with every run of blanks and line breaks made one space, and none
// at either end: where lines break never matters.
std::string foldBlanks(const std::string& text) {
    std::string folded;
    bool blank = false;
    for (char c : text) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !folded.empty()) folded += ' ';
        blank = false;
        folded += c;
    }
    return folded;
}

bool shows(const std::string& reply, const std::string& text) {
    return foldBlanks(reply).find(foldBlanks(text)) != std::string::npos;
}

// The last line of the latest reply before `reply` that holds one: the
// question the game still waits at when `reply` is empty.
std::string pendingQuestion(const Played& played, int reply) {
    for (int r = reply - 1; r >= 0; --r) {
        std::string folded = foldBlanks(played.replies[r]);
        if (folded.empty()) continue;
        std::string text = played.replies[r];
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        return foldBlanks(
            text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
    }
    return "";
}

void reportReply(const Played& played, int reply, std::FILE* report) {
    if (reply >= static_cast<int>(played.replies.size())) {
        std::fputs("(no reply: the game had ended)\n", report);
        return;
    }
    const std::string& text = played.replies[reply];
    if (reply > 0 && foldBlanks(text).empty()) {
        std::fprintf(report,
                     "(no reply: the game is asking «%s»; answer it with a line '! y' or "
                     "'! n')\n",
                     pendingQuestion(played, reply).c_str());
        return;
    }
    std::fputs(text.c_str(), report);
}

// Reports the line's expectation when it fails; true when it holds.
bool holds(const WalkthroughLine& line, const Played& played, const std::string& path,
           std::FILE* report) {
    static const std::string none;
    int count = static_cast<int>(played.replies.size());
    const std::string& reply = line.reply < count ? played.replies[line.reply] : none;
    const char* failure = nullptr;
    if (line.kind == WalkthroughLine::Shows && !shows(reply, line.text)) failure = "expected";
    if (line.kind == WalkthroughLine::Lacks && shows(reply, line.text)) failure = "must not show";
    if (failure != nullptr) {
        std::fprintf(report, "%s:%d: %s \"%s\"\n", path.c_str(), line.number, failure,
                     line.text.c_str());
        reportReply(played, line.reply, report);
        return false;
    }
    if (line.kind == WalkthroughLine::Status && played.status != std::atoi(line.text.c_str())) {
        std::fprintf(report, "%s:%d: expected status %s, the game ended with status %d\n",
                     path.c_str(), line.number, line.text.c_str(), played.status);
        return false;
    }
    return true;
}

int countCommands(const Walkthrough& walkthrough) {
    int commands = 0;
    for (const WalkthroughLine& line : walkthrough.lines)
        if (line.kind == WalkthroughLine::Command) ++commands;
    return commands;
}

// Checks every line in file order; 0 when all hold, 1 at the first that fails.
int check(const Walkthrough& walkthrough, const Played& played, std::FILE* report) {
    const std::string& path = walkthrough.path;
    if (played.truncated) {
        std::fprintf(report, "%s: the game printed more than %ld bytes\n", path.c_str(),
                     MaxOutputBytes);
        return 1;
    }
    for (const WalkthroughLine& line : walkthrough.lines)
        if (!holds(line, played, path, report)) return 1;
    std::fprintf(report, "PASS: %d commands, score %ld\n", countCommands(walkthrough),
                 played.score);
    return 0;
}

}  // namespace

bool readWalkthrough(const char* path, Walkthrough& walkthrough, std::FILE* errors) {
    complaints = errors;
    walkthrough.path = path;
    walkthrough.lines.clear();
    std::string bytes;
    if (!readFileBytes(path, bytes)) return false;
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int inputs = 0;
    int number = 1;
    for (; start < bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!addLine(line, number, inputs, walkthrough)) return false;
        start = end + 1;
    }
    return true;
}

int replayWalkthrough(const Walkthrough& walkthrough, LinePlayer play, std::FILE* report) {
    std::FILE* in = writeInputLines(walkthrough);
    std::FILE* out = std::tmpfile();
    Played played;
    bool ran = in != nullptr && out != nullptr;
    if (ran) {
        played.status = play(in, out);
        std::fflush(out);
        splitReplies(out, played);
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
    if (!ran) {
        std::fprintf(stderr, "mwk: the game cannot be run: %s\n", std::strerror(errno));
        return 2;
    }
    return check(walkthrough, played, report);
}
