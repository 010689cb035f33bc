// The demo game played through the real program, from walkthroughs kept as
// data, the game's own beside it: "> command" lines, each followed by texts its reply
// must show (see games/demo/walkthrough.txt for the format).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

constexpr int InputRow = 22;    // the command line in casual mode
constexpr int OutputRows = 22;  // the output window: rows 0 to 21

// Walkthroughs are named by their path in the source tree.
const std::filesystem::path SourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::string DemoWalkthrough = "games/demo/walkthrough.txt";
const std::string DemoSaveLoad = "tests/e2e/demo_save_load.txt";

struct Step {
    enum Kind { Command, Keys, ExitStatus } kind;
    std::string text;  // the command, the keys, or the status
    int line;          // in the walkthrough file
    std::vector<std::string> expected;
};

struct Walkthrough {
    std::vector<std::string> firstScreen;
    std::vector<Step> steps;
};

Walkthrough readWalkthrough(const std::string& name) {
    std::ifstream file(SourceRoot / name);
    if (!file) throw std::runtime_error("cannot read " + name);
    Walkthrough walkthrough;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // What a reply must not show is the line mode's replay's to check.
        if (line.empty() || line[0] == '#' || line.rfind("~ ", 0) == 0) continue;
        std::string rest = line.size() > 2 ? line.substr(2) : "";
        if (line.rfind("> ", 0) == 0) {
            walkthrough.steps.push_back({Step::Command, rest, number, {}});
        } else if (line.rfind("! ", 0) == 0) {
            walkthrough.steps.push_back({Step::Keys, rest, number, {}});
        } else if (line.rfind("= ", 0) == 0) {
            walkthrough.steps.push_back({Step::ExitStatus, rest, number, {}});
        } else if (walkthrough.steps.empty()) {
            walkthrough.firstScreen.push_back(line);
        } else {
            walkthrough.steps.back().expected.push_back(line);
        }
    }
    return walkthrough;
}

// The Latin keys that give each Cyrillic letter on the Russian layout.
const std::map<std::string, char>& latinKeys() {
    static const std::map<std::string, char> keys = {
        {"й", 'q'}, {"ц", 'w'},  {"у", 'e'}, {"к", 'r'}, {"е", 't'}, {"н", 'y'}, {"г", 'u'},
        {"ш", 'i'}, {"щ", 'o'},  {"з", 'p'}, {"х", '['}, {"ъ", ']'}, {"ф", 'a'}, {"ы", 's'},
        {"в", 'd'}, {"а", 'f'},  {"п", 'g'}, {"р", 'h'}, {"о", 'j'}, {"л", 'k'}, {"д", 'l'},
        {"ж", ';'}, {"э", '\''}, {"я", 'z'}, {"ч", 'x'}, {"с", 'c'}, {"м", 'v'}, {"и", 'b'},
        {"т", 'n'}, {"ь", 'm'},  {"б", ','}, {"ю", '.'}};
    return keys;
}

// What a player types for a command written in Cyrillic; throws on a
// character no key gives.
std::string keysFor(const std::string& command) {
    std::string keys;
    for (size_t i = 0; i < command.size();) {
        char byte = command[i];
        if (byte == ' ' || (byte >= '0' && byte <= '9')) {
            keys += byte;
            ++i;
            continue;
        }
        auto found = latinKeys().find(command.substr(i, 2));
        if (found == latinKeys().end())
            throw std::runtime_error("no key types \"" + command.substr(i, 2) + "\" in " + command);
        keys += found->second;
        i += 2;
    }
    return keys;
}

std::vector<std::string> outputRows(const TerminalSession& session) {
    std::vector<std::string> rows;
    for (int row = 0; row < OutputRows; ++row) rows.push_back(session.rowText(row));
    return rows;
}

// The first row of the output window that the reply to the last input may
// have written: the row below what `before` showed, wherever the scrolling has
// moved it (row 0 when all of it is gone). The scroll is the smallest shift
// that maps the old rows onto the new ones.
int firstFreshRow(const std::vector<std::string>& before, const std::vector<std::string>& now) {
    int last = OutputRows - 1;
    while (last >= 0 && before[last].empty()) --last;
    for (int shift = 0; shift <= last; ++shift) {
        bool same = true;
        for (int row = shift; row <= last && same; ++row) same = now[row - shift] == before[row];
        if (same) return last - shift + 1;
    }
    return 0;
}

bool showsAll(const std::vector<std::string>& rows, int from,
              const std::vector<std::string>& expected) {
    for (const std::string& text : expected) {
        bool found = false;
        for (int row = from; row < OutputRows && !found; ++row)
            found = rows[row].find(text) != std::string::npos;
        if (!found) return false;
    }
    return true;
}

std::string missing(const std::vector<std::string>& rows, int from,
                    const std::vector<std::string>& expected) {
    std::string list;
    for (const std::string& text : expected)
        if (!showsAll(rows, from, {text})) list += "  \"" + text + "\"\n";
    return list;
}

// Plays the walkthrough in casual mode: a command is typed on the input row
// and waited for there, which tells that the previous reply is complete; after
// Enter the reply's texts are looked for only below what the screen held
// before, so that an earlier reply cannot answer for this one.
void play(const std::string& walkthroughFile, const TempWorkDir& dir,
          const std::vector<std::string>& arguments = {}) {
    Walkthrough walkthrough = readWalkthrough(walkthroughFile);
    SessionSetup setup;
    setup.arguments = arguments;
    TerminalSession session(dir.path(), setup);

    for (const std::string& text : walkthrough.firstScreen)
        ASSERT_TRUE(session.waitForText(text)) << "the first screen lacks \"" << text << "\":\n"
                                               << session.screenText();

    for (const Step& step : walkthrough.steps) {
        std::string where = walkthroughFile + ":" + std::to_string(step.line) + " ";
        if (step.kind == Step::ExitStatus) {
            EXPECT_EQ(session.waitForExit(), std::stoi(step.text)) << where << session.screenText();
            continue;
        }
        if (step.kind == Step::Command) {
            std::string typed = " " + step.text;  // typing starts in column 1
            session.type(keysFor(step.text));
            ASSERT_TRUE(session.waitUntil([&] {
                std::string row = session.rowText(InputRow);
                return row.rfind(typed, 0) == 0 && row.size() <= typed.size() + 1;  // + spinner
            })) << where
                << "the input row never showed \"" << step.text << "\":\n"
                << session.screenText();
        }
        std::vector<std::string> before = outputRows(session);
        if (step.kind == Step::Command)
            session.pressEnter();
        else
            session.type(step.text);
        std::vector<std::string> now;
        int from = 0;
        bool shown = session.waitUntil([&] {
            now = outputRows(session);
            from = firstFreshRow(before, now);
            return showsAll(now, from, step.expected);
        });
        ASSERT_TRUE(shown) << where << "after \"" << step.text << "\" the rows from " << from
                           << " on lack:\n"
                           << missing(now, from, step.expected) << session.screenText();
    }
}

TEST(DemoWalkthrough, PlaysFromTheFirstScreenToTheEndingWithTheFullScore) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    play(DemoWalkthrough, dir);
}

// The demo's colours keep normal text, marked words and the heading apart.
TEST(DemoWalkthrough, MarkedWordsAndTheHeadingStandOut) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    TerminalSession session(dir.path());
    ASSERT_TRUE(session.waitForText("ваша лодка")) << session.screenText();
    std::optional<CellPosition> boat = session.findText("лодка");
    std::optional<CellPosition> title = session.findText("Огонь на Чаячьем");
    ASSERT_TRUE(boat && title);
    std::string normal = session.foreground(boat->row, boat->column - 2);  // "ваша"
    EXPECT_NE(session.foreground(boat->row, boat->column), normal);
    EXPECT_NE(session.foreground(title->row, title->column), normal);
    EXPECT_NE(session.foreground(title->row, title->column),
              session.foreground(boat->row, boat->column));
}

TEST(DemoWalkthrough, LoadingBringsBackTheSavedGame) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    ASSERT_NO_FATAL_FAILURE(play(DemoSaveLoad, dir));
    EXPECT_FALSE(dir.read("save.dat").empty());
}

// ---- The same walkthrough through the plain line mode ----

const std::string DemoDir = std::string(MWK_GAMES_DIR) + "/demo";

// The text with every run of blanks and line breaks made one space: the line
// mode wraps where the screen does not always.
std::string foldBlanks(const std::string& text) {
    std::string folded;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n';
        if (!blank)
            folded += c;
        else if (!folded.empty() && folded.back() != ' ')
            folded += ' ';
    }
    return folded;
}

// The lines a player of the line mode types: commands as written, answers
// as their keys.
std::string typedLines(const std::vector<Step>& steps) {
    std::string lines;
    for (const Step& step : steps)
        if (step.kind != Step::ExitStatus) lines += step.text + "\n";
    return lines;
}

// Looks for each step's texts in the output, in order: a step's texts after
// where the previous step's were found, so an earlier reply cannot answer
// for a later one. Returns what is missing, with the walkthrough's lines.
std::string missingInOrder(const Walkthrough& walkthrough, const std::string& output) {
    std::string folded = foldBlanks(output);
    std::string list;
    size_t from = 0;
    auto lookFor = [&](const std::vector<std::string>& texts, const std::string& where) {
        size_t stepEnd = from;
        for (const std::string& text : texts) {
            size_t found = folded.find(foldBlanks(text), from);
            if (found == std::string::npos)
                list += where + " \"" + text + "\"\n";
            else
                stepEnd = std::max(stepEnd, found + foldBlanks(text).size());
        }
        from = stepEnd;
    };
    lookFor(walkthrough.firstScreen, "first screen:");
    for (const Step& step : walkthrough.steps)
        lookFor(step.expected, "line " + std::to_string(step.line) + ":");
    return list;
}

// The sum of the "счет +N" lines.
int creditedScore(const std::string& output) {
    const std::string credit = "счет +";
    int score = 0;
    for (size_t at = output.find(credit); at != std::string::npos; at = output.find(credit, at + 1))
        score += std::atoi(output.c_str() + at + credit.size());
    return score;
}

// Bytes that would move a cursor or change a terminal's state: C0 controls
// but the line break, DEL, and C1 controls as UTF-8 writes them.
bool holdsControlBytes(const std::string& output) {
    for (size_t i = 0; i < output.size(); ++i) {
        auto byte = static_cast<unsigned char>(output[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < output.size() &&
            static_cast<unsigned char>(output[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

TEST(DemoWalkthrough, PlaysToTheFullScoreThroughTheLineMode) {
    Walkthrough walkthrough = readWalkthrough(DemoWalkthrough);
    ASSERT_EQ(walkthrough.steps.back().kind, Step::ExitStatus);
    PipedResult result =
        runPiped({{"--plain", DemoDir}, typedLines(walkthrough.steps), "", {}, ""});
    EXPECT_EQ(result.status, std::stoi(walkthrough.steps.back().text)) << result.errors;
    EXPECT_EQ(missingInOrder(walkthrough, result.output), "") << result.output;
    EXPECT_EQ(creditedScore(result.output), 100) << result.output;
    EXPECT_FALSE(holdsControlBytes(result.output)) << result.output;
    EXPECT_EQ(result.errors, "");
}

// After the last deed the game is started again, and help then tells the
// whole score, which a new start keeps.
TEST(DemoWalkthrough, HelpAfterTheEndingTellsTheFullScoreInTheLineMode) {
    Walkthrough walkthrough = readWalkthrough(DemoWalkthrough);
    std::vector<Step> toTheEnding;
    for (const Step& step : walkthrough.steps) {
        toTheEnding.push_back(step);
        if (std::find(step.expected.begin(), step.expected.end(), "Начать сначала? y/n") !=
            step.expected.end())
            break;
    }
    std::string input = typedLines(toTheEnding) + "y\nпомощь\n";
    PipedResult result = runPiped({{"--plain", DemoDir}, input, "", {}, ""});
    EXPECT_EQ(result.status, 0);
    size_t ending = result.output.rfind("Начать сначала? y/n");
    ASSERT_NE(ending, std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Ваш счет: 100", ending), std::string::npos) << result.output;
}

// ---- The same walkthrough through JSON lines ----

// The objects a program sends for the steps: commands as their text,
// answers to questions, and the key after the farewell.
std::string jsonLines(const std::vector<Step>& steps) {
    std::string lines;
    bool farewell = false;
    for (const Step& step : steps) {
        nlohmann::json object;
        if (step.kind == Step::Command)
            object = {{"type", "command"}, {"text", step.text}};
        else if (step.kind == Step::Keys && farewell)
            object = {{"type", "key"}};
        else if (step.kind == Step::Keys)
            object = {{"type", "answer"}, {"yes", step.text == "y"}};
        else
            continue;
        lines += object.dump() + "\n";
        farewell =
            std::find(step.expected.begin(), step.expected.end(), "Пока!") != step.expected.end();
    }
    return lines;
}

// The texts of the objects as the line mode shows them, one a line: the
// heading, the lines, the questions and the farewell.
std::string textsOf(const std::string& output, int& status, int& errors) {
    std::string texts;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (object.is_discarded() || !object.is_object()) {
            ++errors;
            continue;
        }
        std::string type = object.value("type", "");
        if (type == "heading")
            texts += object.value("title", "") + "\n" + object.value("subtitle", "") + "\n";
        else if (type == "line" || type == "question" || type == "farewell")
            texts += object.value("text", "") + "\n";
        else if (type == "end")
            status = object.value("status", -1);
        else if (type == "error")
            ++errors;
    }
    return texts;
}

// A program playing through JSON reads what a player of the line mode reads,
// and reaches the full score.
TEST(DemoWalkthrough, PlaysToTheFullScoreThroughJsonWithTheLineModesTexts) {
    Walkthrough walkthrough = readWalkthrough(DemoWalkthrough);
    PipedResult json = runPiped({{"--json", DemoDir}, jsonLines(walkthrough.steps), "", {}, ""});
    PipedResult plain = runPiped({{"--plain", DemoDir}, typedLines(walkthrough.steps), "", {}, ""});
    int status = -1;
    int errors = 0;
    std::string texts = textsOf(json.output, status, errors);
    EXPECT_EQ(json.status, 0) << json.errors;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, 0) << json.output;
    EXPECT_EQ(missingInOrder(walkthrough, texts), "") << texts;
    EXPECT_EQ(creditedScore(texts), 100);
    EXPECT_EQ(foldBlanks(texts), foldBlanks(plain.output));
    EXPECT_FALSE(holdsControlBytes(json.output));
}

// ---- The same walkthrough kept in a transcript ----

// What the player typed in a game, as a transcript keeps it: each command as
// the words it was read as, each answer to a question; not the last key.
std::vector<std::string> typedInGame(const std::vector<Step>& steps) {
    std::vector<std::string> typed;
    bool farewell = false;
    for (const Step& step : steps) {
        if (step.kind == Step::Command || (step.kind == Step::Keys && !farewell))
            typed.push_back("> " + step.text);
        farewell =
            std::find(step.expected.begin(), step.expected.end(), "Пока!") != step.expected.end();
    }
    return typed;
}

// Played on the screen with --transcript, the walkthrough leaves a transcript
// that reads as the line mode prints the same game, with every command and
// answer on a line of its own after "> ", each after the reply before it.
TEST(DemoWalkthrough, TranscriptOfTheScreenHoldsItsTextsAndCommands) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    ASSERT_NO_FATAL_FAILURE(play(DemoWalkthrough, dir, {"--transcript", dir.path() + "/log.txt"}));
    Walkthrough walkthrough = readWalkthrough(DemoWalkthrough);
    std::string transcript = dir.read("log.txt");
    EXPECT_EQ(missingInOrder(walkthrough, transcript), "") << transcript;
    EXPECT_EQ(creditedScore(transcript), 100);
    EXPECT_FALSE(holdsControlBytes(transcript));

    std::string read;
    std::vector<std::string> typed;
    for (const std::string& line : linesOf(transcript))
        if (line.rfind("> ", 0) == 0)
            typed.push_back(line);
        else
            read += line + "\n";
    EXPECT_EQ(typed, typedInGame(walkthrough.steps));
    PipedResult plain = runPiped({{"--plain", DemoDir}, typedLines(walkthrough.steps), "", {}, ""});
    EXPECT_EQ(read, plain.output);
}

}  // namespace
