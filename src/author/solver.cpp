/*
 * Searches every play of the loaded game breadth first, running each command through the
 * interpreter itself, then works out what that play graph shows. runSearch numbers the opening
 * state 0 and expands states in the order they were numbered. For each one, expand puts the state
 * back into the global tables, lists the candidate commands, runs them one at a time, and interns
 * each outcome. The file-level `search` holds the whole graph: parent and via give each state's
 * first route, and edgeStart, edgeTo and edgeVia hold the changes each explored state made.
 * analyse and the exported helpers (pathTo, commandText, searchMemory, lastSolveFigures) read this
 * graph afterwards.
 */
#include "author/solver.h"

#include <cstring>

#include "author/check_places.h"
#include "author/game_check.h"
#include "author/silent_front_end.h"
#include "author/solver_search.h"
#include "interp/effects.h"
#include "interp/engine.h"
#include "interp/interpreter.h"
#include "interp/tables.h"
#include "ui/russian_layout.h"
#include "world/cp866.h"
#include "world/directions.h"
#include "world/glyphs.h"

namespace {

// Caps how many pattern words actionCommandText spells out.
constexpr int MaxTypedSlots = MaxWords - 1;
// Characters past this many are dropped from a typed command before it is split.
constexpr size_t MaxTypedCharacters = 1024;
// A verb's pattern names at most two objects: binding.first, then binding.second.
constexpr int PlaceholderCount = 2;

// The command that goes in a direction, as typed.
std::string moveCommand(int direction) {
    return std::string("идти на "_cp) + Directions[direction].name;
}

// The verb, then each word of its pattern that the action matches: a fixed
// word as it is, an object in the verb's name form for it; CP866.
bool actionCommandText(const Action& action, std::string& text) {
    const Verb* verb = actionVerbOf(action);
    if (verb == nullptr) return false;
    Binding binding = bindObjects(action, *verb);
    const SceneObject* objects[PlaceholderCount] = {binding.first, binding.second};
    // The action cannot be asked for unless each object its verb needs is bound in the current
    // tables.
    if (objects[0] == nullptr || (verb->objectCount == 2 && objects[1] == nullptr)) return false;
    text = verb->name;
    const int forms[PlaceholderCount] = {verb->firstForm, verb->secondForm};
    int placeholder = 0;
    int length = action.patternLength < MaxTypedSlots ? action.patternLength : MaxTypedSlots;
    for (int k = 0; k < length && verb->slotWords[k][0] != '\0'; ++k) {
        text += ' ';
        // "#" marks an object slot. Slots take the objects in order, so the first "#" gets
        // objects[0] in firstForm and the second gets objects[1] in secondForm.
        if (std::strcmp(verb->slotWords[k], "#") != 0) {
            text += verb->slotWords[k];
            continue;
        }
        int n = placeholder++;
        // A third "#", or a name form outside the table, makes the whole text fail rather than
        // leave a gap.
        if (n >= PlaceholderCount || forms[n] < 0 || forms[n] >= NameFormCount) return false;
        text += objects[n]->nameForms[forms[n]];
    }
    return true;
}

// Splits the command, made as CP866 bytes, as the line mode splits a line
// typed with those characters.
void splitTyped(const std::string& cp866, InputWords& words) {
    // The buffer is static and is reused on every call. Its extra element holds the terminating 0
    // even when the text is cut to MaxTypedCharacters.
    static char32_t characters[MaxTypedCharacters + 1];
    size_t count = 0;
    // Each CP866 byte goes through the same glyph table as typed input, so splitTypedLine sees the
    // characters a player's keys would give.
    for (; count < cp866.size() && count < MaxTypedCharacters; ++count)
        characters[count] = cp866Glyphs[static_cast<unsigned char>(cp866[count])];
    characters[count] = 0;
    splitTypedLine(characters, words);
}

// Adds the command unless the same text is listed already or the interpreter
// would take it as one of its own commands.
void addCommand(std::vector<Command>& commands, size_t& count, CommandRef ref,
                const std::string& text) {
    // A linear scan over the commands listed so far, so two actions that spell the same text give
    // one command.
    for (size_t k = 0; k < count; ++k)
        if (commands[k].typed == text) return;
    // The vector is reused between listings, and elements past `count` are scratch. A new element
    // is made only when none is spare, and a rejected command leaves its slot for the next one.
    if (commands.size() <= count) commands.emplace_back();
    Command& command = commands[count];
    splitTyped(text, command.words);
    // The words are split into the scratch slot first, because the check needs them. A rejected
    // command is simply not counted.
    if (isSingleWordCommand(command.words)) return;
    command.ref = ref;
    command.typed = text;
    ++count;
}

// Each action's ref is scene * MaxActions + position, which commandText and locateAction take
// apart again.
void addActionCommands(std::vector<Command>& commands, size_t& count, int sceneIndex) {
    const Scene* scene = loadedScene(sceneIndex);
    if (scene == nullptr) return;
    static std::string text;
    for (int a = 0; a < inUse(scene->actionCount, MaxActions) - 1; ++a)
        if (actionCommandText(scene->actions[a], text))
            addCommand(commands, count, static_cast<CommandRef>(sceneIndex * MaxActions + a), text);
}

// ---- The search ----

Search search;
// commandList and encoded are reused for every state, so the search does not allocate them again
// per state.
std::vector<Command> commandList;
std::vector<uint8_t> encoded;

void startSearch() {
    // The store is reset twice: the assignment drops the old arena, and clearStore seeds starts
    // with 0 and gives the first hash slots.
    search.store = StateStore{};
    clearStore(search.store);
    search.parent.clear();
    search.via.clear();
    search.points.clear();
    search.edgeStart.clear();
    search.edgeTo.clear();
    search.edgeVia.clear();
    std::memset(search.ran, 0, sizeof search.ran);
    std::memset(search.reached, 0, sizeof search.reached);
    std::memset(search.scoredAgain, 0, sizeof search.scoredAgain);
    search.commands = 0;
    search.budgetRanOut = false;
    // The model must exist before the first state is encoded.
    buildPlayModel(search.model);
}

// Adds the state in the tables, reached from `from` by `ref`; NoState when
// the arena is full.
uint32_t addState(const PlayProgress& progress, uint32_t from, CommandRef ref, int64_t points,
                  bool& added) {
    // States are told apart only by these bytes, so two plays with equal encodings become one
    // state.
    encodePlay(search.model, progress, encoded);
    uint32_t state = internState(search.store, encoded.data(), encoded.size(), added);
    // parent, via and points stay parallel to the state numbers. A state seen again keeps its
    // first route, which breadth-first order makes one of the shortest, and pathTo relies on this.
    if (added) {
        search.parent.push_back(from);
        search.via.push_back(ref);
        search.points.push_back(points);
    }
    return state;
}

// Notes the action that ran; returns the points it adds to the state's.
int64_t noteRun(const Action* ran, bool earned, PlayProgress& progress) {
    if (ran == nullptr) return 0;
    int scene, position;
    locateAction(ran, scene, position);
    if (scene < 0) return 0;
    search.ran[scene][position] = true;
    int index = search.model.scoringIndex[scene][position];
    // Points come only from an action that raised game.score in this run and that the model gives
    // a scoring index.
    if (!earned || index == NoScoring) return 0;
    // An action counts once per play. A repeat is only flagged in scoredAgain for the report.
    if (hasScored(progress, index)) {
        search.scoredAgain[scene][position] = true;
        return 0;
    }
    // The mark goes into progress, so the new state's encoding differs from a state where the
    // action has not scored yet.
    markScored(progress, index);
    return ran->score;
}

// Tries every command from the state; false when the budget ran out.
bool expand(uint32_t state, long maxStates) {
    static PlayProgress progress;
    // The first command runs from this restore. Each later one needs its own restore at the loop's
    // top, because running a command changes the tables.
    restoreState(search, state, progress);
    if (loadedScene(game.currentScene) != nullptr) search.reached[game.currentScene] = true;
    // An ended state is kept but never expanded, so it has no outgoing edges.
    if (progress.ended) return true;
    listCommands(commandList);
    for (size_t k = 0; k < commandList.size(); ++k) {
        const Command& command = commandList[k];
        if (k > 0) restoreState(search, state, progress);
        const Action* ran;
        bool earned;
        // A command that ends the game is recorded in progress, so the ending is part of the
        // state's encoding.
        if (!runCommand(command.words, ran, earned)) progress.ended = true;
        ++search.commands;
        // The points come from the state the command ran in. When `next` was already known, it
        // keeps the points from its first discovery.
        int64_t points = search.points[state] + noteRun(ran, earned, progress);
        bool added;
        uint32_t next = addState(progress, state, command.ref, points, added);
        // The search stops when the arena is full, or right after a new state passes maxStates.
        // That last state stays in the store, which is why lastSolveFigures subtracts one.
        if (next == NoState ||
            (added && stateCount(search.store) > static_cast<uint32_t>(maxStates)))
            return false;
        // A command that leaves the state unchanged is not an edge.
        if (next == state) continue;
        search.edgeTo.push_back(next);
        search.edgeVia.push_back(command.ref);
    }
    return true;
}

void runSearch(long maxStates) {
    startSearch();
    // The opening state has not ended and has scored nothing, with one zeroed bitmap sized by the
    // model.
    PlayProgress opening{false, std::vector<uint8_t>(scoredBytes(search.model), 0)};
    bool added;
    // Its parent NoState is where pathTo stops walking back.
    addState(opening, NoState, 0, 0, added);
    // The bound is read again on every pass, so the store itself serves as the breadth-first
    // queue: new states are numbered after the ones waiting.
    for (uint32_t state = 0; state < stateCount(search.store); ++state) {
        // State s's edges are edgeTo[edgeStart[s]] up to edgeStart[s + 1].
        search.edgeStart.push_back(static_cast<uint32_t>(search.edgeTo.size()));
        if (!expand(state, maxStates)) {
            search.budgetRanOut = true;
            break;
        }
    }
    // This sentinel closes the last explored state's range. When the budget runs out, states after
    // that one have no entry.
    search.edgeStart.push_back(static_cast<uint32_t>(search.edgeTo.size()));
}

// ---- What the search shows ----

// Marks every explored state from which a state with the full score can be
// reached, following the changes backwards.
void markWinnable(Findings& findings) {
    // The states that got an edgeStart entry; the last entry is the sentinel.
    auto explored = static_cast<uint32_t>(search.edgeStart.size() - 1);
    uint32_t states = stateCount(search.store);
    // The edges are counting-sorted by target to list each state's predecessors. For edges 0→1,
    // 0→2 and 1→2, the counts are [0,0,1,2] and the prefix sums are [0,0,1,3], so state 2's
    // predecessors are into[1] and into[2].
    std::vector<uint32_t> intoStart(states + 1, 0);
    for (uint32_t e = 0; e < search.edgeStart[explored]; ++e) ++intoStart[search.edgeTo[e] + 1];
    for (uint32_t s = 0; s < states; ++s) intoStart[s + 1] += intoStart[s];
    std::vector<uint32_t> into(search.edgeStart[explored]);
    // A write cursor for each target, starting at its range's beginning.
    std::vector<uint32_t> filled(intoStart.begin(), intoStart.end() - 1);
    for (uint32_t s = 0; s < explored; ++s)
        for (uint32_t e = search.edgeStart[s]; e < search.edgeStart[s + 1]; ++e)
            into[filled[search.edgeTo[e]]++] = s;
    findings.canWin.assign(states, 0);
    std::vector<uint32_t> queue;
    // Every state whose points equal fullScore seeds the backward walk.
    for (uint32_t s = 0; s < states; ++s)
        if (search.points[s] == findings.fullScore) findings.canWin[s] = 1, queue.push_back(s);
    // A breadth-first walk along the reversed edges marks each predecessor of a marked state once.
    for (size_t k = 0; k < queue.size(); ++k)
        for (uint32_t e = intoStart[queue[k]]; e < intoStart[queue[k] + 1]; ++e)
            if (!findings.canWin[into[e]]) findings.canWin[into[e]] = 1, queue.push_back(into[e]);
}

// The state the walkthrough leads to: the first with the most points in
// which the game has ended, or else the first with the most points.
uint32_t winningState() {
    // The lowest-numbered state with the best points was found first, so its path is among the
    // shortest.
    int64_t best = 0;
    for (int64_t points : search.points) best = points > best ? points : best;
    uint32_t states = stateCount(search.store);
    for (uint32_t s = 0; s < states; ++s)
        if (search.points[s] == best && hasEnded(stateBytes(search.store, s))) return s;
    for (uint32_t s = 0; s < states; ++s)
        if (search.points[s] == best) return s;
    return 0;
}

Findings analyse() {
    Findings findings{};
    findings.totalScore = totalScore();
    findings.winning = winningState();
    // fullScore is the most points any state reached, not the game's total. The report compares it
    // with totalScore.
    findings.fullScore = search.points[findings.winning];
    // An unfinished graph would count every unexplored state as a dead end, so canWin is left
    // empty and deadEnds stays 0.
    if (search.budgetRanOut) return findings;
    markWinnable(findings);
    for (uint8_t winnable : findings.canWin)
        if (!winnable) ++findings.deadEnds;
    return findings;
}

}  // namespace

void listCommands(std::vector<Command>& commands) {
    size_t count = 0;
    addActionCommands(commands, count, 0);
    // Scene 0's actions are offered in every scene. The current scene's actions are added only
    // when it is a different scene, so scene 0 is not listed twice.
    if (game.currentScene != 0) addActionCommands(commands, count, game.currentScene);
    const Scene* here = loadedScene(game.currentScene);
    // A move is offered only when the exit leads to a loaded scene.
    for (int d = 0; here != nullptr && d < DirectionCount; ++d)
        if (loadedScene(exitOf(*here, d)) != nullptr)
            addCommand(commands, count, static_cast<CommandRef>(MoveBase + d), moveCommand(d));
    // Drops the scratch slots past the last accepted command.
    commands.resize(count);
}

bool commandText(CommandRef ref, std::string& text) {
    std::string typed;
    if (ref >= MoveBase) {
        // The modulo keeps the direction index inside the directions table.
        typed = moveCommand((ref - MoveBase) % DirectionCount);
    } else {
        const Scene* scene = loadedScene(ref / MaxActions);
        // The text depends on which objects are bound now, so the right state must be in the
        // tables first.
        if (scene == nullptr || !actionCommandText(scene->actions[ref % MaxActions], typed))
            return false;
    }
    text = utf8Of(typed.c_str());
    return true;
}

void restoreState(Search& from, uint32_t state, PlayProgress& progress) {
    restorePlay(from.model, stateBytes(from.store, state), stateEnd(from.store, state), progress);
}

bool runCommand(const InputWords& words, const Action*& ran, bool& earned) {
    setNextCommand(words);
    // Zeroing the score first means game.score afterwards is what this one command earned.
    // Resetting lastPerformedAction means a stale action is never reported.
    game.score = 0;
    lastPerformedAction = nullptr;
    bool goesOn = playCommand() == Cycle::GoOn;
    ran = lastPerformedAction;
    earned = game.score > 0;
    return goesOn;
}

void locateAction(const Action* action, int& scene, int& position) {
    // Tells which scene's array the action belongs to by comparing pointers. Both outputs are -1
    // when it is in none.
    for (scene = 0; scene < MaxScenes; ++scene) {
        const Action* first = game.scenes[scene].actions;
        if (action >= first && action < first + MaxActions) {
            position = static_cast<int>(action - first);
            return;
        }
    }
    scene = position = -1;
}

std::vector<CommandRef> pathTo(const Search& from, uint32_t state, std::vector<uint32_t>* states) {
    std::vector<CommandRef> path;
    if (states != nullptr) states->clear();
    // Walks the parent links back to the opening. The optional `states` gets the state each
    // command was typed in, which leaves out the target itself.
    for (uint32_t s = state; from.parent[s] != NoState; s = from.parent[s]) {
        path.push_back(from.via[s]);
        if (states != nullptr) states->push_back(from.parent[s]);
    }
    std::vector<CommandRef> forward(path.rbegin(), path.rend());
    if (states != nullptr) *states = std::vector<uint32_t>(states->rbegin(), states->rend());
    return forward;
}

std::string utf8Of(const char* cp866) {
    std::string text;
    for (; *cp866 != '\0'; ++cp866) {
        char bytes[4];
        // Each byte, control bytes included, becomes its glyph before UTF-8 encoding, so the
        // result is 1 to 4 bytes per character.
        int length = encodeUtf8(cp866Glyphs[static_cast<unsigned char>(*cp866)], bytes);
        text.append(bytes, static_cast<size_t>(length));
    }
    return text;
}

size_t searchMemory(const Search& from) {
    // Counts each vector's capacity, so space reserved but not yet used is included.
    return storeMemory(from.store) +
           (from.parent.capacity() + from.edgeStart.capacity() + from.edgeTo.capacity()) *
               sizeof(uint32_t) +
           from.points.capacity() * sizeof(int64_t) +
           (from.via.capacity() + from.edgeVia.capacity()) * sizeof(CommandRef);
}

SolveFigures lastSolveFigures() {
    // When the budget ran out, the state that passed the cap is not counted. The result is never
    // allowed below 0.
    long states = stateCount(search.store) - (search.budgetRanOut ? 1 : 0);
    return {states < 0 ? 0 : states, search.commands, search.cpuSeconds,
            static_cast<long>(searchMemory(search))};
}

SolveResult solveGame(const SolveOptions& options, std::FILE* out) {
    const GamePlaces* places = nullptr;
    LoadResult loaded = loadForTool(options.displayDir, out, &places);
    if (loaded != LoadedWhole) {
        // Only a partial load adds this line. A failed load writes no note of its own here.
        if (loaded == LoadedInPart)
            std::fputs("not solved: the game is read only in part; mend the errors above\n", out);
        return GameUnreadable;
    }
    search.cpuStart = cpuNow();
    // The interpreter's output goes to the silent front end while the search runs thousands of
    // commands, and it is put back only after the report is written.
    GameOutput playing = gameOutput;
    useSilentFrontEnd();
    runSearch(options.maxStates);
    Findings findings = analyse();
    int status =
        reportSolution(search, findings, {options.displayDir, places}, options.walkthrough, out);
    gameOutput = playing;
    return static_cast<SolveResult>(status);
}
