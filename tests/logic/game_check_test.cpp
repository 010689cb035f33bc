/*
 * Tests the game checker: each test writes verbs.dat, scenes.dat and, unless told not to, mwk.cfg
 * into a temporary folder, runs checkGame with its report going to a memory stream, and compares
 * the diagnostic lines, the encoding line, the summary and the CheckResult. A small game that
 * checks clean is the base; most cases change one piece of it with edit and expect one exact
 * diagnostic at its file:line:column. Other tests cover how each file's encoding is found, the
 * folder prefix in paths, a missing configuration, and the games that ship or that other tests
 * play.
 */
#include "author/game_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture_games.h"
#include "support/fixtures.h"
#include "world/world.h"

namespace {

// A small game that checks clean: three verbs, a start scene with a stone
// and a box, a garden east of it.
const std::string Verbs =
    "Глаголы\n"
    "& идти 2 1 3 3 - на #\n"
    "& взять 1 1 3 3 - #\n"
    "& положить 3 2 3 3 - # в #\n";

// The trailing comments number the file's lines, so the line numbers in the expected diagnostics
// can be read off here.
const std::string Scenes =
    "Мир\n"                                             // 1
    "& Игра / Проба. /\n"                               // 2
    "-1 -1 -1 -1\n"                                     // 3
    "0 x x x x /\n"                                     // 4
    "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"           // 5
    "& Комната / Здесь камень. /\n"                     // 6
    "2 -1 -1 -1\n"                                      // 7
    "1 камень камнем камню камень\n"                    // 8
    "Серый камень. /\n"                                 // 9
    "2 ящик ящиком ящику ящик\n"                        // 10
    "Ящик. /\n"                                         // 11
    "0 x x x x /\n"                                     // 12
    "1 1 1 1 - 0 0 0 - 0 0 0 - 1 1 0 0 0 5 1\n"         // 13
    "Вы взяли камень. /\n"                              // 14
    "2 3 1 2 1001 - 1 1 1 0 0 0 - 0 0 0 - 0 0 0 5 2\n"  // 15
    "Камень в ящике. /\n"                               // 16
    "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"           // 17
    "& Сад / Сад. /\n"                                  // 18
    "-1 1 -1 -1\n"                                      // 19
    "0 x x x x /\n"                                     // 20
    "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";          // 21

const std::string Config =
    "Цвета\n900 880 780 60 90 240\n1000 780 200 60 90 240\n550 1000 600 60 90 240\n"
    "Перенос On\nОтвет Не понимаю. /\nРежим Casual\n";

// `text` with the first `from` replaced by `to`.
std::string edit(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced; if the text is not found the test fails, and the unedited
    // text is returned.
    size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no '" << from << "' to edit";
    else
        text.replace(at, from.size(), to);
    return text;
}

struct Checked {
    // The last two lines of the report are split off into encodings and summary by check.
    std::vector<std::string> lines;  // the diagnostics, summary excluded
    std::string encodings;           // the summary's first line: how each file was read
    std::string summary;
    CheckResult result;
};

// Stands for a game without mwk.cfg.
const std::string NoConfig = "(none)";

// Writes the game's files as they are (UTF-8) and checks it.
Checked check(const TempWorkDir& dir, const std::string& verbs, const std::string& scenes,
              const std::string& config = Config, const char* displayDir = "") {
    dir.writeBytes("verbs.dat", verbs);
    dir.writeBytes("scenes.dat", scenes);
    // The file is removed explicitly, since one written by an earlier check in the same folder
    // would otherwise still be read.
    if (config == NoConfig)
        std::remove("mwk.cfg");
    else
        dir.writeBytes("mwk.cfg", config);
    char* text = nullptr;
    size_t size = 0;
    // open_memstream gathers the report in memory; text and size are valid only after fclose, and
    // text must then be freed.
    std::FILE* out = open_memstream(&text, &size);
    Checked checked;
    checked.result = checkGame(displayDir, out);
    std::fclose(out);
    std::string all(text, size);
    std::free(text);
    // Splits at each '\n'; text after the last one is dropped, so each report line must end with a
    // line break.
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        checked.lines.push_back(all.substr(start, end - start));
    // The last line is the summary and the one before it the encodings; both are popped, leaving
    // only diagnostics. A shorter report leaves them empty.
    for (std::string* line : {&checked.summary, &checked.encodings}) {
        if (checked.lines.empty()) break;
        *line = checked.lines.back();
        checked.lines.pop_back();
    }
    return checked;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class GameCheck : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, in which check writes the files.
    TempWorkDir dir;
};

TEST_F(GameCheck, TheSmallGameChecksClean) {
    Checked checked = check(dir, Verbs, Scenes);
    EXPECT_EQ(joined(checked.lines), "");
    // Three scenes count scene 0 too; the total score 10 is the 5 points of each of the two
    // actions.
    EXPECT_EQ(checked.summary,
              "3 scenes, 3 verbs, 2 objects, 2 actions, total score 10: 0 errors, 0 warnings");
    EXPECT_EQ(checked.result, CheckClean);
}

// One mistake each, and the one line it gives.
struct BrokenGame {
    const char* mistake;
    std::string verbs;
    std::string scenes;
    std::string config;
    const char* line;
    // Defaults to 1: most mistakes give exactly one line.
    size_t lineCount = 1;  // the lines in all, when the mistake brings more
};

// count verbs: the three of Verbs and count - 3 more named 'q' plus two letters, whose first three
// letters all differ.
std::string manyVerbs(int count) {
    std::string file = Verbs;
    for (int k = 3; k < count; ++k)
        file += std::string("& q") + char('a' + k / 26) + char('a' + k % 26) + " 0 0 0 0 -\n";
    return file;
}

std::string manyObjects(int count) {
    std::string objects;
    for (int k = 3; k <= count; ++k)
        objects += std::to_string(k) + " в" + std::to_string(k) + " в в в" + std::to_string(k) +
                   " Вещь. /\n";
    // Objects 3 to count go into scene 1 before its closing "0 x x x x /", so scene 1 holds count
    // objects: manyObjects(100) makes the 100th.
    return edit(Scenes, "0 x x x x /\n1 1 1 1", objects + "0 x x x x /\n1 1 1 1");
}

std::string manyScenes(int count) {
    std::string scenes = edit(Scenes, "-1 1 -1 -1", "4 1 -1 -1");
    // Scenes 3 onward form a chain, east to k + 1 and west to k - 1; scene count - 2 gets east -1,
    // so no exit points at the last scene, the one the table drops in the 51-scene case.
    for (int k = 3; k < count; ++k)
        scenes += "& Место" + std::to_string(k) + " / Место. /\n" +
                  (k + 2 < count ? std::to_string(k + 1) : "-1") + " " + std::to_string(k - 1) +
                  " -1 -1\n0 x x x x /\n" + "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n";
    return scenes;
}

// 90 characters, over the 80 of a row.
const std::string LongText(90, 'a');

// Each entry is a whole game: files it does not change are the clean ones, line is the first
// diagnostic expected, and its position comes from the numbered Scenes lines or the Config layout.
// lineCount counts every diagnostic, for mistakes that bring more. The entries run from reading
// errors through dangling references and table limits to warnings about what the game reads but a
// player or author would not expect.
const BrokenGame brokenGames[] = {
    // Reading stops or goes astray.
    {"a letter O in a number", Verbs, edit(Scenes, "2 -1 -1 -1", "2 -1 O -1"), Config,
     "scenes.dat:7:6: error: expected the exit north (a number), found 'O'"},
    {"a missing separator", Verbs,
     edit(Scenes, "1 1 1 1 - 0 0 0 - 0 0 0 - 1", "1 1 1 1 0 0 0 - 0 0 0 - 1"), Config,
     "scenes.dat:13:9: error: expected a separator '-', found '0'"},
    {"a missing '/' closing a scene's last text", Verbs,
     edit(Scenes, "0 0 0 0 0 /\n& Сад", "0 0 0 0 0\n& Сад"), Config,
     "scenes.dat:18:1: error: '&' inside the action's text: is its closing '/' missing before it? "
     "A text cannot hold '&'"},
    {"a missing '&' before a scene", Verbs, edit(Scenes, "& Сад", "Сад"), Config,
     "scenes.dat:18:1: error: expected '&' before the next scene, found 'Сад'; the rest of the "
     "file is not read"},
    {"the file ending inside an action", Verbs, Scenes.substr(0, Scenes.find(" 2\nКамень в")),
     Config,
     "scenes.dat:15:45: error: the file ends where the action's number (a number) is "
     "expected"},
    {"a verb without its separator", edit(Verbs, "1 1 3 3 - #", "1 1 3 3 #"), Scenes, Config,
     "verbs.dat:3:17: error: expected a separator '-', found '#'"},
    {"words between verbs", edit(Verbs, "& взять", "лишнее & взять"), Scenes, Config,
     "verbs.dat:3:1: error: expected '&' before the next verb, found 'лишнее'; the words up to "
     "the next '&' are skipped"},
    // References that point nowhere.
    {"an action naming a missing object", Verbs, edit(Scenes, "1 1 1 1 -", "1 1 5 1 -"), Config,
     "scenes.dat:13:5: error: the action names object 5 of scene 1, which does not exist"},
    {"a second object in a missing scene", Verbs, edit(Scenes, "1 2 1001", "1 2 1004"), Config,
     "scenes.dat:15:9: error: the action names object 2 of scene 4, which does not exist"},
    {"an exit to a missing scene", Verbs, edit(Scenes, "2 -1 -1 -1", "2 9 -1 -1"), Config,
     "scenes.dat:7:3: error: the exit west leads to scene 9, which is no place of the game"},
    {"a verb past the table", Verbs,
     edit(Scenes, "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n& Сад",
          "3 1 1 1 - 0 0 0 - 0 0 0 - 0 0 5 0 3 Текст. /\n"
          "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n& Сад"),
     Config, "scenes.dat:17:1: error: verb 3 is past the verb table (verbs 0 to 2)"},
    {"a condition on a missing action", Verbs, edit(Scenes, "- 1 1 1 0 0 0 -", "- 9 1 1 0 0 0 -"),
     Config,
     "scenes.dat:15:16: error: the condition names action 9 of scene 1, which does not exist"},
    {"an effect on a missing scene", Verbs,
     edit(Scenes, "- 0 0 0 - 1 1 0 0", "- -1000 7 1 0 0 0 - 1 1 0 0"), Config,
     "scenes.dat:13:19: error: the effect sets the state of scene 7, which does not exist"},
    {"an effect opening an exit to a missing scene", Verbs,
     edit(Scenes, "- 0 0 0 - 0 0 0 5 2", "- 1001 8 2 0 0 0 - 0 0 0 5 2"), Config,
     "scenes.dat:15:30: error: the effect opens an exit to scene 8, which is no place of the "
     "game"},
    {"an effect on a missing object", Verbs,
     edit(Scenes, "- 0 0 0 - 1 1 0 0", "- -3 1 1 0 0 0 - 1 1 0 0"), Config,
     "scenes.dat:13:19: error: the effect sets the state of object 3 of scene 1, which does not "
     "exist"},
    {"an item change naming a missing object", Verbs, edit(Scenes, "- 1 1 0 0", "- 4 1 0 0"),
     Config,
     "scenes.dat:13:27: error: the inventory change names object 4 of scene 1, which does not "
     "exist"},
    {"an item change from the least scene number", Verbs,
     edit(Scenes, "- 1 1 0 0", "- 1 -2147483648 0 0"), Config,
     "scenes.dat:13:27: error: the inventory change names object 1 of scene 2147483648, which "
     "does not exist"},
    {"an effect on the least object number", Verbs,
     edit(Scenes, "- 0 0 0 - 1 1 0 0", "- -2147483648 1 1 0 0 0 - 1 1 0 0"), Config,
     "scenes.dat:13:19: error: the effect sets the state of object 2147483648 of scene 1, which "
     "does not exist"},
    {"a world without scene 1", Verbs, Scenes.substr(0, Scenes.find("& Комната")), Config,
     "scenes.dat: error: the game has no place: scene 1 is missing", 3},
    // Capacity.
    {"a 30th verb", manyVerbs(30) + "& лишний 0 0 0 0 -\n", Scenes, Config,
     "verbs.dat:31:1: error: verb 29 is past the 29 verbs the table holds; it and those after "
     "it are dropped",
     27},
    {"a 100th object", Verbs, manyObjects(100), Config,
     "scenes.dat:109:1: error: more than 99 objects in the scene; this one is dropped"},
    {"a 51st scene", Verbs, manyScenes(51), Config,
     "scenes.dat:210:1: error: scene 50 is past the 50 scenes the table holds; it and those "
     "after it are dropped"},
    {"a scene name over its bytes", Verbs,
     edit(Scenes, "& Сад /", "& Сад у самого синего моря за горой /"), Config,
     "scenes.dat:18:3: error: the scene's name is 34 bytes with its final space, over the 31 "
     "that fit; it is cut"},
    {"a character CP866 lacks", Verbs, edit(Scenes, "Серый камень.", "Серый — камень."), Config,
     "scenes.dat:9:7: error: character U+2014 is not in CP866; the game shows '?'"},
    {"a name form outside the four", edit(Verbs, "1 1 3 3 - #", "1 1 7 3 - #"), Scenes, Config,
     "verbs.dat:3:3: error: verb 'взять': name form 7 is not 0 to 3; its object shows as '?\?\?'"},
    // Silent traps: the game reads them, and they quietly do what was not meant.
    {"two actions with one number", Verbs, edit(Scenes, " 0 5 2\n", " 0 5 1\n"), Config,
     "scenes.dat:15:46: warning: action number 1 is given before, at line 13: conditions and "
     "effects reach only the last of them; give each action its own number"},
    {"fewer words to match than the verb has", Verbs, edit(Scenes, "1 1 1 1 -", "1 0 1 1 -"),
     Config,
     "scenes.dat:13:3: warning: the action compares 0 words after the verb, and verb 'взять' has "
     "1: with 0, 'взять' alone runs it; give it 1"},
    {"more words to match than the verb has", Verbs, edit(Scenes, "1 1 1 1 -", "1 2 1 1 -"), Config,
     "scenes.dat:13:3: warning: the action compares 2 words after the verb, and verb 'взять' has "
     "1: with 2, 'взять камень' runs it only with no word after it; give it 1"},
    {"an end of the game that names a scene", Verbs,
     edit(Scenes, "- 0 0 0 - 1 1 0 0", "- -1 1 -1 0 0 0 - 1 1 0 0"), Config,
     "scenes.dat:13:19: warning: '-1 1 -1' ends the game; to end it write -1 0 -1, and to set the "
     "state of object 1 give it a state other than -1"},
    {"a score of six digits", Verbs, edit(Scenes, "0 5 1\nВы взяли", "0 123456 1\nВы взяли"),
     Config,
     "scenes.dat:13:37: warning: the score 123456 is over five digits; keep each action's score "
     "within 99999"},
    {"a condition on a state no run gives", Verbs,
     edit(Scenes, "- 1 1 1 0 0 0 -", "- 1 1 2 0 0 0 -"), Config,
     "scenes.dat:15:16: error: the condition asks for state 2 of action 1 of scene 1, which it "
     "never has: it starts in state 0, is in state 1 after it runs, and no effect gives it 2"},
    {"a condition on the state a repeatable action leaves", Verbs,
     edit(Scenes, "- 1 1 0 0 0 5 1", "- 1 1 0 0 2 5 1"), Config,
     "scenes.dat:15:16: error: the condition asks for state 1 of action 1 of scene 1, which it "
     "never has: it starts in state 2, is in state 3 after it runs, and no effect gives it 1"},
    {"a start object scene 0 lacks", Verbs, edit(Scenes, "- 1 1 0 0 0 5 1", "- 3 0 0 0 0 5 1"),
     Config,
     "scenes.dat:13:27: error: scene 0 has no object 3: '3 0' takes away a thing carried from the "
     "start, counted in scene 0's objects"},
    {"taking away what no action gives", Verbs,
     edit(Scenes, "- 0 0 0 - 0 0 0 5 2", "- 0 0 0 - 2 -1 0 0 0 5 2"), Config,
     "scenes.dat:15:38: warning: the change takes away object 2 of scene 1, which no action gives "
     "('2 1'), so the player never has it to lose"},
    {"a highlight left open", Verbs, edit(Scenes, "Вы взяли камень.", "Вы взяли *камень."), Config,
     "scenes.dat:14:1: warning: the text holds an odd number of '*', so the rest of it stays "
     "highlighted; close the highlighted words with a second '*'"},
    {"a verb name no action's copy holds", edit(Verbs, "& взять", "& " + std::string(80, 'a')),
     Scenes, Config,
     "verbs.dat:3:3: error: the verb name is 80 bytes, and an action keeps only 79 of them, so no "
     "action of this verb can fit; make the name shorter"},
    // The reader keeps a name of 255 bytes whole: it is too long for an
    // action, but nothing is cut.
    {"a verb name of the token's bytes", edit(Verbs, "& взять", "& " + std::string(255, 'a')),
     Scenes, Config,
     "verbs.dat:3:3: error: the verb name is 255 bytes, and an action keeps only 79 of them, so "
     "no action of this verb can fit; make the name shorter"},
    {"a verb name over the token's bytes", edit(Verbs, "& взять", "& " + std::string(256, 'a')),
     Scenes, Config,
     "verbs.dat:3:3: error: the verb name is over the 255 bytes that fit; it is cut", 2},
    {"word wrap off", Verbs, Scenes, edit(Config, "Перенос On", "Перенос Off"),
     "mwk.cfg:5:9: warning: word wrap is off: words will break mid-word on the screen; write 'On' "
     "here"},
    {"a switch where its label belongs", Verbs, Scenes, edit(Config, "Перенос On", "On"),
     "mwk.cfg:5:1: error: 'On' stands where a label belongs: the label before it is missing, so "
     "every later value is shifted; write a label word before it"},
    // A forgotten "/" and what is found where it was forgotten.
    {"a description without its '/'", Verbs, edit(Scenes, "Здесь камень. /", "Здесь камень."),
     Config,
     "scenes.dat:6:13: error: the text that starts here runs on for 4 lines: is its closing '/' "
     "missing?"},
    {"an object's description without its '/'", Verbs,
     edit(Scenes, "Серый камень. /", "Серый камень."), Config,
     "scenes.dat:9:1: error: the text that starts here runs on for 3 lines: is its closing '/' "
     "missing?"},
    {"an '&' inside a text", Verbs, edit(Scenes, "Вы взяли камень.", "Вы взяли & камень."), Config,
     "scenes.dat:14:10: error: '&' inside the action's text: is its closing '/' missing before it? "
     "A text cannot hold '&'"},
    {"an action given verb 0", Verbs,
     edit(Scenes, "2 3 1 2 1001 - 1 1 1 0 0 0 - 0 0 0 - 0 0 0 5 2",
          "0 1 1 1 - 0 0 0 - 0 0 0 - 0 0 0 5 2"),
     Config,
     "scenes.dat:15:1: error: this action has verb 0, which closes the scene's action list: the "
     "actions after it are not read; verb 0 carries no action, so give it another verb"},
    // What players will trip on.
    {"two verbs alike in three letters", edit(Verbs, "положить", "взятие"), Scenes, Config,
     "verbs.dat:4:3: warning: verbs 'взять' and 'взятие' share their first three letters; typed "
     "short, they give the later one"},
    {"a name form with a capital letter", Verbs, edit(Scenes, "ящику ящик\n", "ящику Ящик\n"),
     Config,
     "scenes.dat:10:21: warning: the name form 'Ящик' holds a capital letter or 'ё', which "
     "players do not type"},
    {"two objects called alike", Verbs, edit(Scenes, "ящику ящик\n", "ящику камень\n"), Config,
     "scenes.dat:10:1: warning: two objects of the scene are both called 'камень'"},
    {"an action that can never fit", edit(Verbs, "& взять 1 1 3 3 - #", "& взять 0 0 3 3 -"),
     Scenes, Config,
     "scenes.dat:13:1: warning: verb 'взять' takes no object, so this action can never fit"},
    {"a scene nothing leads to", Verbs, edit(Scenes, "2 -1 -1 -1", "-1 -1 -1 -1"), Config,
     "scenes.dat:18:3: warning: no exit or effect leads to scene 2"},
    {"a verb no action uses", Verbs + "& читать 1 1 3 3 - #\n", Scenes, Config,
     "verbs.dat:5:3: warning: no action uses verb 3 'читать'"},
    {"a last verb without a line break", Verbs.substr(0, Verbs.size() - 1), Scenes, Config,
     "verbs.dat:4:3: warning: the file ends right after this verb, which leaves it out of the "
     "help line (the game still knows it); end the file with a line break",
     2},
    {"a subtitle over a row", Verbs, edit(Scenes, "Проба. /", LongText + " /"), Config,
     "scenes.dat:2:10: warning: the subtitle is over 80 characters"},
    {"a default reply over a row", Verbs, Scenes, edit(Config, "Не понимаю.", LongText),
     "mwk.cfg:6:7: warning: the default reply is over a row of 80 characters"},
    {"a switch in lower case", Verbs, Scenes, edit(Config, "Casual", "casual"),
     "mwk.cfg:7:7: warning: 'casual' leaves the setting off; only 'Casual' turns it on"},
};

TEST_F(GameCheck, EachMistakeGivesItsOneLine) {
    // One folder serves all cases; check rewrites each file, or removes mwk.cfg, before each run.
    for (const BrokenGame& game : brokenGames) {
        Checked checked = check(dir, game.verbs, game.scenes, game.config);
        if (checked.lines.empty()) {
            ADD_FAILURE() << game.mistake << ": no line";
            // Without a line, lines[0] below would read past the end of the vector.
            continue;
        }
        EXPECT_EQ(checked.lines[0], game.line) << game.mistake;
        // The joined report is cut to 1000 characters so a case that floods the report still gives
        // a readable failure.
        EXPECT_EQ(checked.lines.size(), game.lineCount) << game.mistake << ":\n"
                                                        << joined(checked.lines).substr(0, 1000);
        // Any line with ": error: " must make the result CheckErrors; warnings alone leave it
        // CheckClean.
        bool error = joined(checked.lines).find(": error: ") != std::string::npos;
        EXPECT_EQ(checked.result, error ? CheckErrors : CheckClean)
            << game.mistake << ":\n"
            << joined(checked.lines).substr(0, 1000);
    }
}

TEST_F(GameCheck, AStartObjectShiftedByALossIsReported) {
    // Scene 0 carries a key and a lamp; an action loses the key, after which
    // the lamp is carried object 1, not 2.
    std::string scenes =
        edit(edit(Scenes, "0 x x x x /\n0 0 0 0",
                  "1 ключ ключом ключу ключ Ключ. /\n2 лампа лампой лампе лампу Лампа. /\n"
                  "0 x x x x /\n1 1 2 0 - 0 0 0 - 0 0 0 - 0 0 5 0 1 Лампа. /\n0 0 0 0"),
             "- 1 1 0 0", "- 1 1 1 0 0 0");
    // The key is carried object 1 and the lamp 2; once an action loses start object 1, the lamp
    // moves to position 1, which the checker reports at the action naming 2.
    Checked checked = check(dir, Verbs, scenes);
    EXPECT_EQ(joined(checked.lines),
              "scenes.dat:7:5: warning: the action names carried object 2, but losing start "
              "object 1 moves it to 1\n");
}

TEST_F(GameCheck, PathsStartWithTheFolderAsGiven) {
    Checked checked = check(dir, Verbs, edit(Scenes, "2 -1 -1 -1", "2 -1 O -1"), Config, "games/x");
    ASSERT_EQ(checked.lines.size(), 1u);
    // rfind with position 0 tests for a prefix; with or without a trailing slash the folder is
    // joined with one '/'.
    EXPECT_EQ(checked.lines[0].rfind("games/x/scenes.dat:7:6: error:", 0), 0u);
    checked = check(dir, Verbs, edit(Scenes, "2 -1 -1 -1", "2 -1 O -1"), Config, "games/x/");
    EXPECT_EQ(checked.lines[0].rfind("games/x/scenes.dat:7:6: error:", 0), 0u);
}

TEST_F(GameCheck, ControlBytesAreShownAsGlyphsAndCp866FilesAsUtf8) {
    // A CP866 game: its found token is printed in UTF-8, a control byte as ☺.
    Checked checked = check(dir, toCp866(Verbs),
                            toCp866(edit(Scenes, "2 -1 -1 -1", "2 -1 Ж\x01 -1")), toCp866(Config));
    // The file is read as CP866, the found token is printed back in UTF-8, and byte 0x01 appears
    // as ☺ rather than as a control byte.
    EXPECT_EQ(joined(checked.lines),
              "scenes.dat:7:6: error: expected the exit north (a number), found 'Ж☺'\n");
}

TEST_F(GameCheck, AScenesFileWithoutAmpersandHoldsNoScene) {
    Checked checked = check(dir, Verbs, "Мир / Проба. /\n");
    EXPECT_EQ(joined(checked.lines), "scenes.dat: error: no '&': the file holds no scene\n");
    // A file with no '&' at all gives CheckUnreadable, not CheckErrors.
    EXPECT_EQ(checked.result, CheckUnreadable);
}

TEST_F(GameCheck, CommentsMayHoldAnyCharacter) {
    // Text outside any record may hold characters CP866 lacks, such as '—', which inside a scene's
    // text would give the U+2014 error.
    Checked checked =
        check(dir, Verbs + "Конец — «глаголы».\n", edit(Scenes, "Мир\n", "Мир «мой» — …\n"));
    EXPECT_EQ(joined(checked.lines), "");
    EXPECT_EQ(checked.result, CheckClean);
}

TEST_F(GameCheck, WithoutScenesTheFolderIsUnreadable) {
    dir.writeBytes("verbs.dat", Verbs);
    std::FILE* out = std::tmpfile();
    // No scenes.dat: the folder is unreadable whatever verbs.dat holds.
    EXPECT_EQ(checkGame("", out), CheckUnreadable);
    std::fclose(out);
}

// A game without mwk.cfg plays with neither word wrap nor a default reply.
TEST_F(GameCheck, AMissingConfigurationIsAWarning) {
    // A missing configuration is a warning, so the result stays CheckClean; the encodings line
    // says "missing" for it.
    Checked checked = check(dir, Verbs, Scenes, NoConfig);
    EXPECT_EQ(joined(checked.lines),
              "mwk.cfg: warning: the game has no mwk.cfg: words will break mid-word on the "
              "screen, commands nothing answers get no reply, and the game runs in casual mode; "
              "copy the starter's mwk.cfg\n");
    EXPECT_EQ(checked.encodings, "verbs.dat: UTF-8, scenes.dat: UTF-8, mwk.cfg: missing");
    EXPECT_EQ(checked.result, CheckClean);
}

// The games the end-to-end tests play are games an author could write: none
// of them holds an error.
TEST_F(GameCheck, TheTestsGamesHoldNoError) {
    struct Game {
        const char* name;
        std::string verbs, scenes, config;
    };
    const Game games[] = {
        {"empty room", EmptyRoomVerbs, EmptyRoomScenes, NoConfig},
        {"keyboard", KeyboardGameVerbs, KeyboardGameScenes, NoConfig},
        {"escape", EscapeGameVerbs, EscapeGameScenes, NoConfig},
        {"corridor", CorridorGameVerbs, CorridorGameScenes, NoConfig},
        {"stone", StoneGameVerbs, StoneGameScenes, StoneGameConfig},
    };
    for (const Game& game : games) {
        // The games are written in CP866, so no file may be reported as UTF-8.
        Checked checked = check(dir, toCp866(game.verbs), toCp866(game.scenes),
                                game.config == NoConfig ? NoConfig : toCp866(game.config));
        EXPECT_EQ(checked.result, CheckClean) << game.name << ":\n" << joined(checked.lines);
        EXPECT_EQ(checked.encodings.find("UTF-8"), std::string::npos) << game.name;
    }
}

// Which encoding a file is in: UTF-8, CP866, or another Cyrillic one that
// the game cannot read, found from the text itself.
class Encodings : public GameCheck {
protected:
    // The demo's file as the build copied it (UTF-8).
    static std::string demoFile(const char* name) {
        // Read from the build's games folder; a missing file gives an empty string.
        std::ifstream in(std::string(MWK_GAMES_DIR) + "/demo/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(Encodings, TheDemoInCp866ChecksCleanAndIsSaidToBeCp866) {
    // All three demo files converted to CP866 must check clean and be recognised as CP866.
    Checked checked = check(dir, toCp866(demoFile("verbs.dat")), toCp866(demoFile("scenes.dat")),
                            toCp866(demoFile("mwk.cfg")));
    EXPECT_EQ(joined(checked.lines), "");
    EXPECT_EQ(checked.encodings, "verbs.dat: CP866, scenes.dat: CP866, mwk.cfg: CP866");
    EXPECT_EQ(checked.result, CheckClean);
}

TEST_F(Encodings, TheDemoAsItShipsIsSaidToBeUtf8) {
    Checked checked =
        check(dir, demoFile("verbs.dat"), demoFile("scenes.dat"), demoFile("mwk.cfg"));
    EXPECT_EQ(checked.encodings, "verbs.dat: UTF-8, scenes.dat: UTF-8, mwk.cfg: UTF-8");
}

TEST_F(Encodings, RussianTextInCp1251OrKoi8rIsNamedWithHowToSaveItAsUtf8) {
    struct Case {
        const char* encoding;
        const char* file;  // the demo's file written in that encoding
    };
    // Each case converts only one of the two files; the other stays UTF-8, so the report names
    // just the converted file.
    for (Case c : {Case{"CP1251", "verbs.dat"}, Case{"KOI8-R", "verbs.dat"},
                   Case{"CP1251", "scenes.dat"}, Case{"KOI8-R", "scenes.dat"}}) {
        std::string files[] = {demoFile("verbs.dat"), demoFile("scenes.dat")};
        std::string& wrong = std::string(c.file) == "verbs.dat" ? files[0] : files[1];
        // fromUtf8 rewrites the file in the named encoding, as an editor saving Russian text in it
        // would.
        wrong = fromUtf8(wrong, c.encoding);
        Checked checked = check(dir, files[0], files[1], demoFile("mwk.cfg"));
        ASSERT_FALSE(checked.lines.empty()) << c.encoding << " " << c.file;
        EXPECT_EQ(checked.lines[0],
                  std::string(c.file) + ": error: the file looks like " + c.encoding +
                      ", which the game does not read: its letters would show as box drawing "
                      "and signs; save it as UTF-8 (in an editor, or with iconv -f " +
                      c.encoding + " -t UTF-8)")
            << c.file;
        // Such a file is an error, not a warning: the game would show its letters wrongly.
        EXPECT_EQ(checked.result, CheckErrors);
    }
}

TEST_F(Encodings, AUtf8FileWithAStrayByteIsReportedAtThatByte) {
    // 0xAD alone is a UTF-8 continuation byte with no lead byte, so the text is not valid UTF-8
    // there; "Серый " is six characters, which puts it at column 7.
    Checked checked = check(dir, Verbs, edit(Scenes, "Серый камень.", "Серый \xAD камень."));
    ASSERT_FALSE(checked.lines.empty());
    EXPECT_EQ(checked.lines[0],
              "scenes.dat:9:7: error: not valid UTF-8 here, so the whole file is read as CP866; "
              "make this character UTF-8 (or save the file as UTF-8 again)");
    // One bad byte makes the whole scenes file read as CP866, while the other files stay UTF-8.
    EXPECT_EQ(checked.encodings, "verbs.dat: UTF-8, scenes.dat: CP866, mwk.cfg: UTF-8");
}

// Columns count characters as an editor shows them: a Cyrillic letter is
// one column in a UTF-8 file as in a CP866 one.
TEST_F(Encodings, ColumnsCountCharactersInEitherEncoding) {
    std::string scenes = edit(Scenes, "2 -1 -1 -1", "2 -1 Ж -1");
    // "2 -1 " is five characters, so Ж is at column 6, whether it takes two bytes (UTF-8) or one
    // (CP866).
    for (bool utf8 : {true, false}) {
        Checked checked = check(dir, utf8 ? Verbs : toCp866(Verbs), utf8 ? scenes : toCp866(scenes),
                                utf8 ? Config : toCp866(Config));
        EXPECT_EQ(joined(checked.lines),
                  "scenes.dat:7:6: error: expected the exit north (a number), found 'Ж'\n")
            << utf8;
    }
    // In a UTF-8 file each Cyrillic letter is one column, so '—' after "Серый " is at column 7.
    Checked checked = check(dir, Verbs, edit(Scenes, "Серый камень.", "Серый — камень."));
    EXPECT_EQ(joined(checked.lines),
              "scenes.dat:9:7: error: character U+2014 is not in CP866; the game shows '?'\n");
}

// The games that ship check clean, and the demo quickly.
TEST_F(GameCheck, TheShippedGamesCheckClean) {
    // The shipped folders are copied in whole, each file as it ships, and checked under their own
    // names.
    for (const char* name : {"demo", "starter"}) {
        std::string folder = std::string(MWK_GAMES_DIR) + "/" + name;
        for (const char* file : {"verbs.dat", "scenes.dat", "mwk.cfg"}) {
            std::ifstream in(folder + "/" + file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            dir.writeBytes(file, bytes.str());
        }
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        CheckResult result = checkGame(name, out);
        std::fclose(out);
        std::string all(text, size);
        std::free(text);
        EXPECT_EQ(result, CheckClean) << all;
        // The summary must be present and clean, not just the result.
        EXPECT_NE(all.find(": 0 errors, 0 warnings\n"), std::string::npos) << all;
        if (std::string(name) == "demo") {
            // The demo's actions together must score 100.
            EXPECT_NE(all.find("total score 100:"), std::string::npos) << all;
        }
    }
}

}  // namespace
