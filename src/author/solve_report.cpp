// The solver's report, in the checker's manner, and the walkthrough it writes.
#include <cstring>
#include <map>
#include <set>

#include "author/silent_front_end.h"
#include "author/solver.h"
#include "author/solver_search.h"
#include "interp/tables.h"
#include "world/cp866.h"
#include "world/directions.h"
#include "world/scene_file.h"

namespace {

// Cutting happens while the line is still CP866, one byte a character, so the size counts
// characters and the later conversion to UTF-8 never splits a character.
constexpr size_t ExpectedCharacters = 60;  // of each line a walkthrough expects
// Above this many scoring actions reportExclusions prints nothing, since its pair table holds
// count × count bytes: 512 actions already take 262,144.
constexpr size_t MostScoringForGroups = 512;

// The references every report function needs, passed as one value; `out` receives every diagnostic
// line.
struct Report {
    Search& search;
    const Findings& findings;
    const ReportPlaces& at;
    std::FILE* out;
};

// No place: the line names the file alone.
constexpr TextPosition Nowhere{0, 0};

// "1 state", "2 states".
std::string counted(size_t count, const char* noun) {
    // Zero takes the plural: "0 states".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Starts a diagnostic line: the file and the place in it, then the severity.
void startLine(const Report& report, const char* severity, TextPosition at) {
    // A slash is added only when the directory is non-empty and lacks one, so "games/x" gives
    // "games/x/" before the file name, and an empty directory gives the bare name.
    const char* dir = report.at.displayDir;
    std::fputs(dir, report.out);
    size_t length = std::strlen(dir);
    if (length > 0 && dir[length - 1] != '/') std::fputc('/', report.out);
    std::fputs(SceneFileName, report.out);
    if (at.line > 0) std::fprintf(report.out, ":%d:%d", at.line, at.column);
    std::fprintf(report.out, ": %s: ", severity);
}

// Without places every scene maps to Nowhere, and the diagnostic names only the file.
TextPosition sceneAt(const Report& report, int scene) {
    return report.at.places == nullptr ? Nowhere : report.at.places->scenes[scene].name;
}

TextPosition actionAt(const Report& report, int scene, int position) {
    if (report.at.places == nullptr) return Nowhere;
    return report.at.places->scenes[scene].actions[position].verb;
}

// Where the command is written: its action, or the exit it takes.
TextPosition commandAt(const Report& report, CommandRef ref, int scene) {
    // A ref below MoveBase is scene × MaxActions + position, as actionLabel builds it; a move ref
    // gives only the direction, so the exit is looked up in the scene the caller passes.
    if (ref < MoveBase) return actionAt(report, ref / MaxActions, ref % MaxActions);
    if (report.at.places == nullptr || scene < 0 || scene >= MaxScenes) return Nowhere;
    return report.at.places->scenes[scene].exits[(ref - MoveBase) % DirectionCount];
}

// The text with its blanks at either end taken off.
std::string trimmed(const std::string& text) {
    // Only spaces are taken off; tabs and other blanks stay.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string sceneLabel(int scene) {
    return "scene " + std::to_string(scene) + " «" + trimmed(utf8Of(game.scenes[scene].name)) + "»";
}

// "action NUM of scene N «name» («command»)", the command as it is typed at
// the opening, or the action's verb when it cannot be typed there.
std::string actionLabel(int scene, int position) {
    const Action& action = game.scenes[scene].actions[position];
    std::string command;
    // commandText reads the current tables, which is why reportSolution restores the opening state
    // before any label is built.
    if (!commandText(static_cast<CommandRef>(scene * MaxActions + position), command))
        command = utf8Of(action.verbName);
    return "action " + std::to_string(action.num) + " of " + sceneLabel(scene) + " («" + command +
           "»)";
}

// The commands of the path, each as typed in the state it was typed in.
std::string pathText(Search& search, uint32_t state, const std::string& last = "") {
    // Each command is made text after restoring the state it was typed in, because commandText
    // reads the tables; the tables are left in the path's last state. A path [a, b] with `last`
    // "c" gives "a; b; c".
    std::vector<uint32_t> states;
    std::vector<CommandRef> path = pathTo(search, state, &states);
    PlayProgress progress;
    std::string text;
    for (size_t k = 0; k < path.size(); ++k) {
        restoreState(search, states[k], progress);
        std::string command;
        commandText(path[k], command);
        text += (k == 0 ? "" : "; ") + command;
    }
    if (!last.empty()) text += (text.empty() ? "" : "; ") + last;
    return text;
}

// ---- What no play reaches ----

void reportUnreached(const Report& report) {
    // The loop starts at 1, so scene 0 is never reported.
    for (int s = 1; s < inUse(game.sceneCount, MaxScenes); ++s) {
        if (report.search.reached[s]) continue;
        startLine(report, "warning", sceneAt(report, s));
        std::fprintf(report.out, "%s is never reached\n", sceneLabel(s).c_str());
    }
}

// Actions that run in no play; a scoring one is an error when the full score
// falls short.
void reportNeverRun(const Report& report) {
    // The full score falls short when the best play scores less than all scoring actions together;
    // only then is an unrun scoring action an error.
    bool short_ = report.findings.fullScore < report.findings.totalScore;
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s) {
        const Scene& scene = game.scenes[s];
        for (int a = 0; a < inUse(scene.actionCount, MaxActions) - 1; ++a) {
            if (report.search.ran[s][a]) continue;
            bool scoring = scene.actions[a].score > 0;
            startLine(report, scoring && short_ ? "error" : "warning", actionAt(report, s, a));
            std::fprintf(report.out, "%s never runs", actionLabel(s, a).c_str());
            if (scoring)
                std::fprintf(report.out, ": its %d points are never scored",
                             scene.actions[a].score);
            std::fputc('\n', report.out);
        }
    }
}

// The scoring actions that each score in some play but never in the same one,
// grouped as they exclude one another.
void reportExclusions(const Report& report) {
    const PlayModel& model = report.search.model;
    size_t count = model.scoring.size();
    if (count > MostScoringForGroups) return;
    std::set<std::string> sets;
    // Every encoded state ends with its scoring bit set, so its last `bytes` bytes are that set;
    // the std::set keeps each distinct combination once, however many states share it.
    size_t bytes = static_cast<size_t>(scoredBytes(model));
    for (uint32_t s = 0; s < stateCount(report.search.store); ++s)
        sets.emplace(reinterpret_cast<const char*>(stateEnd(report.search.store, s)) - bytes,
                     bytes);
    // together[i × count + j] is 1 when some state has scored both i and j; scored[i] when any
    // state has scored i.
    std::vector<uint8_t> together(count * count, 0), scored(count, 0);
    for (const std::string& set : sets) {
        std::vector<size_t> members;
        for (size_t i = 0; i < count; ++i)
            if (static_cast<uint8_t>(set[i / 8]) >> (i % 8) & 1) members.push_back(i);
        for (size_t i : members) {
            scored[i] = 1;
            for (size_t j : members) together[i * count + j] = 1;
        }
    }
    // A group grows from its first scored, ungrouped action by adding any scored action that never
    // scores together with some member already in it. If A and B never share a state, B and C
    // never do, but A and C do, the group is still {A, B, C}, reached through B.
    std::vector<int> group(count, -1);
    for (size_t first = 0; first < count; ++first) {
        if (!scored[first] || group[first] >= 0) continue;
        std::vector<size_t> members{first};
        group[first] = static_cast<int>(first);
        for (size_t k = 0; k < members.size(); ++k)
            for (size_t j = 0; j < count; ++j)
                if (scored[j] && group[j] < 0 && !together[members[k] * count + j])
                    group[j] = static_cast<int>(first), members.push_back(j);
        // A lone action excludes nothing and gives no line.
        if (members.size() < 2) continue;
        int firstScene, firstPosition;
        locateAction(model.scoring[members[0]], firstScene, firstPosition);
        // The error points at the first member's action.
        startLine(report, "error", actionAt(report, firstScene, firstPosition));
        std::fputs("these scoring actions exclude one another, no play scores them all:",
                   report.out);
        for (size_t m : members) {
            int scene, position;
            locateAction(model.scoring[m], scene, position);
            std::fprintf(report.out, "%s %s (%d points)", m == members[0] ? "" : ";",
                         actionLabel(scene, position).c_str(), model.scoring[m]->score);
        }
        std::fputc('\n', report.out);
    }
}

void reportScoredAgain(const Report& report) {
    for (int s = 0; s < inUse(game.sceneCount, MaxScenes); ++s)
        for (int a = 0; a < MaxActions; ++a) {
            // The slots are all MaxActions, not only those in use; scoredAgain decides which are
            // reported.
            if (!report.search.scoredAgain[s][a]) continue;
            startLine(report, "note", actionAt(report, s, a));
            std::fprintf(report.out,
                         "%s scores again after an effect re-arms it; the full score counts it "
                         "once, so a play's score can exceed it\n",
                         actionLabel(s, a).c_str());
        }
}

// ---- Dead ends ----

struct DeadEnd {
    std::string command;
    // States are visited in increasing order, so `from` is the lowest state in which the command
    // loses the full score.
    uint32_t from;  // the first state, in the search's order, it is typed in
    CommandRef ref;
    int scene;    // the current scene there
    long states;  // the states it loses the full score from
};

// Edges are stored per state: those of state s run from edgeStart[s] to edgeStart[s + 1], so
// edgeStart has one more entry than explored states. A winnable state's edge into a state that
// cannot win is a dead end; commands with the same text count as one dead end, and each further
// occurrence adds to its `states`.
std::vector<DeadEnd> findDeadEnds(Search& search, const Findings& findings) {
    std::vector<DeadEnd> deadEnds;
    std::map<std::string, size_t> byCommand;
    PlayProgress progress;
    auto explored = static_cast<uint32_t>(search.edgeStart.size() - 1);
    for (uint32_t s = 0; s < explored; ++s) {
        if (!findings.canWin[s]) continue;
        bool restored = false;
        for (uint32_t e = search.edgeStart[s]; e < search.edgeStart[s + 1]; ++e) {
            if (findings.canWin[search.edgeTo[e]]) continue;
            // The state is restored once, and only when it has a dead end, because commandText and
            // game.currentScene both read the tables.
            if (!restored) restoreState(search, s, progress), restored = true;
            std::string command;
            commandText(search.edgeVia[e], command);
            auto found = byCommand.find(command);
            if (found != byCommand.end()) {
                ++deadEnds[found->second].states;
                continue;
            }
            byCommand[command] = deadEnds.size();
            deadEnds.push_back({command, s, search.edgeVia[e], game.currentScene, 1});
        }
    }
    return deadEnds;
}

void reportDeadEnds(const Report& report, const std::vector<DeadEnd>& deadEnds) {
    for (const DeadEnd& deadEnd : deadEnds) {
        startLine(report, "warning", commandAt(report, deadEnd.ref, deadEnd.scene));
        std::fprintf(report.out,
                     "dead end: «%s» loses the full score (in %s); the shortest way: %s\n",
                     deadEnd.command.c_str(), counted(deadEnd.states, "state").c_str(),
                     pathText(report.search, deadEnd.from, deadEnd.command).c_str());
    }
}

// ---- The walkthrough ----

// The line with its runs of blanks made one, cut after at most
// ExpectedCharacters characters, at a space.
std::string expectedPart(const std::string& cp866Line) {
    std::string line;
    for (char c : trimmed(cp866Line))
        if (c != ' ' || line.empty() || line.back() != ' ') line += c;
    if (line.size() > ExpectedCharacters) {
        // For an 80-character line whose last space at or before 60 is at 55, the line is cut to
        // 55; with no such space, or one only at 0, it is cut at exactly 60.
        size_t space = line.rfind(' ', ExpectedCharacters);
        line.resize(space == std::string::npos || space == 0 ? ExpectedCharacters : space);
    }
    return utf8Of(line.c_str());
}

struct Walked {
    // Every earned run adds its points, so an action scored again after being re-armed counts each
    // time and the total can exceed the full score.
    int64_t score;  // as the game counts it, every run that scores included
    bool ended;
};

// Plays the path again, writing each command and what its reply must show.
Walked writeSteps(Search& search, uint32_t state, std::FILE* file) {
    std::vector<uint32_t> states;
    std::vector<CommandRef> path = pathTo(search, state, &states);
    PlayProgress progress;
    Walked walked{0, false};
    std::vector<std::string> lines;
    for (size_t k = 0; k < path.size(); ++k) {
        restoreState(search, states[k], progress);
        std::string text;
        std::vector<Command> commands;
        // The path gives only the ref; the listed commands give the typed text and the input words
        // that have that ref in the restored state.
        listCommands(commands);
        for (const Command& command : commands) {
            if (command.ref != path[k]) continue;
            // The blank line before each command only spaces the file out; readWalkthrough skips
            // empty lines.
            std::fprintf(file, "\n> %s\n", utf8Of(command.typed.c_str()).c_str());
            lines.clear();
            recordLines(&lines);
            const Action* ran;
            bool earned;
            // `ended` ends up reflecting only the path's last command.
            walked.ended = !runCommand(command.words, ran, earned);
            // Recording stops right after the run, so later runs are never added to these lines.
            recordLines(nullptr);
            if (earned && ran != nullptr) walked.score += ran->score;
            for (const std::string& line : lines) {
                std::string part = expectedPart(line);
                if (!part.empty()) std::fprintf(file, "%s\n", part.c_str());
            }
            break;
        }
    }
    // runCommand changed the tables without encoding them, so the next restore must copy scene 0's
    // records afresh.
    forgetCarriedSources(search.model);
    return walked;
}

// Writes the walkthrough; false when the file cannot be written.
bool writeWalkthrough(Search& search, const Findings& findings, const char* path, Walked& walked) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    // Both header lines start with '#', which readWalkthrough skips as comments.
    std::fprintf(file,
                 "# The shortest play to the full score, %lld points, found by mwk --solve.\n"
                 "# Replay it after every change: mwk --replay WALKTHROUGH GAME-DIR\n",
                 static_cast<long long>(findings.fullScore));
    std::string title = expectedPart(game.scenes[0].name);
    // Lines before the first command are looked for in the opening, so the first scene's name is
    // checked there.
    if (!title.empty() && title.find('*') == std::string::npos)
        std::fprintf(file, "%s\n", title.c_str());
    walked = writeSteps(search, findings.winning, file);
    // An ended game waits after the farewell: "! n" answers that wait, the next line is the
    // farewell text the reply must show, and the status comes last, as readWalkthrough requires.
    if (walked.ended) std::fputs("\n! n\nПока!\n= 0\n", file);
    return std::fclose(file) == 0;
}

// ---- Summary ----

void reportFigures(const Report& report) {
    SolveFigures figures = lastSolveFigures();
    // A floor of a microsecond keeps the rate finite when no CPU time was measured.
    double seconds = figures.cpuSeconds > 0 ? figures.cpuSeconds : 1e-6;
    std::fprintf(report.out,
                 "%ld states, %ld commands tried, %.2f s CPU (%.0f commands/s), %.1f MB\n",
                 figures.states, figures.commands, figures.cpuSeconds,
                 static_cast<double>(figures.commands) / seconds,
                 static_cast<double>(figures.memoryBytes) / (1024.0 * 1024.0));
}

void reportScore(const Report& report, size_t commands) {
    auto full = static_cast<long long>(report.findings.fullScore);
    auto total = static_cast<long long>(report.findings.totalScore);
    std::string reached = counted(commands, "command");
    // Three cases: the full score equals the total, exceeds it, or falls short of it, and only the
    // first two have a play that reaches it.
    if (full == total)
        std::fprintf(report.out, "full score %lld, the total score: reached in %s\n", full,
                     reached.c_str());
    else if (full > total)
        std::fprintf(report.out, "full score %lld, above the total score %lld: reached in %s\n",
                     full, total, reached.c_str());
    else
        std::fprintf(report.out,
                     "full score %lld, below the total score %lld: no play scores every action\n",
                     full, total);
}

}  // namespace

int reportSolution(Search& search, const Findings& findings, const ReportPlaces& at,
                   const char* walkthroughPath, std::FILE* out) {
    Report report{search, findings, at, out};
    // With the budget spent nothing is proven, so no dead ends, walkthrough or per-action findings
    // are reported.
    if (search.budgetRanOut) {
        search.cpuSeconds = cpuNow() - search.cpuStart;
        std::fprintf(out, "not proven: %u states explored; the best score found is %lld of %lld\n",
                     stateCount(search.store) - 1, static_cast<long long>(findings.fullScore),
                     static_cast<long long>(findings.totalScore));
        reportFigures(report);
        return NotProven;
    }
    // The dead ends are found before the CPU time is taken, so their search counts in it; writing
    // the walkthrough does not.
    std::vector<DeadEnd> deadEnds = findDeadEnds(search, findings);
    search.cpuSeconds = cpuNow() - search.cpuStart;
    Walked walked{0, false};
    // With no walkthrough path, `written` stays true and `walked` stays zero.
    bool written =
        walkthroughPath == nullptr || writeWalkthrough(search, findings, walkthroughPath, walked);
    PlayProgress progress;
    // findDeadEnds and writeSteps left the tables in other states; state 0 makes every label show
    // the command as typed at the opening.
    restoreState(search, 0, progress);
    if (findings.fullScore < findings.totalScore) reportExclusions(report);
    reportNeverRun(report);
    reportUnreached(report);
    reportScoredAgain(report);
    reportDeadEnds(report, deadEnds);
    reportScore(report, pathTo(search, findings.winning).size());
    // When no walkthrough is written, walked.score is 0 and this line never prints.
    if (walked.score > findings.fullScore)
        std::fprintf(out, "the walkthrough's last score, %lld, exceeds the full score\n",
                     static_cast<long long>(walked.score));
    if (deadEnds.empty())
        std::fputs("dead ends: none\n", out);
    else
        std::fprintf(out, "dead ends: %s, after %s\n", counted(findings.deadEnds, "state").c_str(),
                     counted(deadEnds.size(), "command").c_str());
    reportFigures(report);
    // The failure to write comes after the full report, on stderr, so the findings are still
    // shown.
    if (!written) {
        std::fprintf(stderr, "mwk: %s: cannot be written\n", walkthroughPath);
        return GameUnreadable;
    }
    return findings.fullScore < findings.totalScore ? FullScoreUnreachable : FullScoreReachable;
}
