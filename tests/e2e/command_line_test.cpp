// The command line as the player meets it: mwk [OPTION]... [GAME-DIR]. The
// answers that need no terminal are read through pipes; playing a named game
// folder is watched on a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

namespace fs = std::filesystem;

const std::string UsageLine = "usage: mwk [OPTION]... [GAME-DIR]";
const std::string SaveKeys = "cj[hfybnmcz";  // сохраниться on a Latin keyboard

// A working directory holding the small world in its folder "game" and an
// empty folder "empty"; the working directory itself holds no game.
struct Folders {
    Folders() {
        fs::create_directory(dir.path() + "/game");
        fs::create_directory(dir.path() + "/empty");
        dir.write("game/verbs.dat", EmptyRoomVerbs);
        dir.write("game/scenes.dat", EmptyRoomScenes);
        dir.write("a-file", "не папка");
    }
    PipedResult run(std::vector<std::string> arguments, const std::string& input = "") const {
        return runPiped({std::move(arguments), input, dir.path(), {}, ""});
    }
    TempWorkDir dir;
};

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (const std::string& each : linesOf(text)) count += each == line;
    return count;
}

std::string describe(const std::vector<std::string>& arguments, const PipedResult& result) {
    std::string line = "mwk";
    for (const std::string& argument : arguments) line += " " + argument;
    return line + "\n--- stdout:\n" + result.output + "--- stderr:\n" + result.errors;
}

TEST(CommandLine, HelpShowsTheUsageAndEveryOptionOnStandardOutput) {
    Folders folders;
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"-h"}, {"--help"}, {"--plain", "--help", "game"}}) {
        PipedResult result = folders.run(arguments);
        SCOPED_TRACE(describe(arguments, result));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(linesOf(result.output).at(0), UsageLine);
        for (const char* option :
             {"--plain", "--json", "--russian-layout", "--verbose", "--transcript FILE", "--resume",
              "--check", "--map", "-h, --help", "-V, --version"})
            EXPECT_NE(result.output.find(option), std::string::npos) << option;
        EXPECT_EQ(result.output.find("Маленький мир"), std::string::npos);  // no game played
    }
}

// The first line is what scripts read; the licence follows it.
TEST(CommandLine, VersionIsTheNameAndTheNumberThenTheLicence) {
    Folders folders;
    for (const char* option : {"-V", "--version"}) {
        PipedResult result = folders.run({option});
        SCOPED_TRACE(describe({option}, result));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(linesOf(result.output).at(0), "mwk " MWK_VERSION);
        EXPECT_NE(result.output.find("the mwk authors"), std::string::npos);
        EXPECT_NE(result.output.find("MIT licence"), std::string::npos);
        EXPECT_EQ(result.errors, "");
    }
}

// A bad command line plays nothing: the usage line, once, on standard error,
// after a word on what was wrong, and status 2.
TEST(CommandLine, UnknownOptionOrTwoFoldersIsAUsageErrorWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;  // what the complaint names
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x", "game"}, "'x'"},
        {{"--plain=yes", "game"}, "--plain"},
        {{"game", "empty"}, "more than one"},
        {{"--plain", "game", "game"}, "more than one"},
        {{"--plain", "--json", "game"}, "--json"},
        {{"--solve", "--max-states", "0", "game"}, "not '0'"},
        {{"--solve", "--max-states", "-5", "game"}, "not '-5'"},
        {{"--solve", "--max-states", "1e6", "game"}, "not '1e6'"},
        {{"--solve", "--max-states", "99999999999999999999", "game"}, "from 1 to"},
        {{"--walkthrough", "w.txt", "game"}, "--walkthrough goes with --solve"},
        {{"--check", "--walkthrough", "w.txt", "game"}, "--walkthrough goes with --solve"},
        {{"--check", "--verbose", "game"}, "--verbose cannot be used with --check"},
        {{"--solve", "--verbose", "game"}, "--verbose cannot be used with --solve"},
        {{"--map", "--resume", "game"}, "--resume cannot be used with --map"},
        {{"--replay", "w.txt", "--resume", "game"}, "--resume cannot be used with --replay"},
        {{"--transcript", "t.txt", "--check", "game"}, "--transcript cannot be used with --check"},
        {{"--transcript"}, "--transcript"},
    };
    Folders folders;
    for (const Case& test : cases) {
        PipedResult result = folders.run(test.arguments, "dpznm\n");
        SCOPED_TRACE(describe(test.arguments, result));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(countLines(result.errors, UsageLine), 1);
        EXPECT_LE(linesOf(result.errors).size(), 2u);
        EXPECT_NE(result.errors.find(test.named), std::string::npos);
    }
}

// A named folder that is no game: one line naming it, status 2, whatever the
// task.
// The walkthrough's path is the caller's, not the game folder's, as with
// --replay; and what --solve writes replays.
TEST(CommandLine, SolveWritesTheWalkthroughWhereItWasAskedForAndItReplays) {
    Folders folders;
    PipedResult solved = folders.run({"--solve", "--walkthrough", "w.txt", "game"});
    SCOPED_TRACE(describe({"--solve", "--walkthrough", "w.txt", "game"}, solved));
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.errors, "");
    EXPECT_EQ(linesOf(solved.output).at(0), "full score 0, the total score: reached in 0 commands");
    EXPECT_TRUE(fs::exists(folders.dir.path() + "/w.txt"));
    EXPECT_FALSE(fs::exists(folders.dir.path() + "/game/w.txt"));
    PipedResult replayed = folders.run({"--replay", "w.txt", "game"});
    EXPECT_EQ(replayed.status, 0) << replayed.output << replayed.errors;
    EXPECT_EQ(replayed.output, "PASS: 0 commands, score 0\n");
}

TEST(CommandLine, GameFolderThatIsNoGameIsNamedOnOneLineWithStatusTwo) {
    Folders folders;
    for (const char* folder : {"missing", "a-file", "empty"}) {
        for (const char* task : {"", "--plain", "--json", "--check", "--map"}) {
            std::vector<std::string> arguments = {folder};
            if (*task != '\0') arguments.insert(arguments.begin(), task);
            PipedResult result = folders.run(arguments, "dpznm\n");
            SCOPED_TRACE(describe(arguments, result));
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.output, "");
            ASSERT_EQ(linesOf(result.errors).size(), 1u);
            EXPECT_NE(result.errors.find(folder), std::string::npos);
        }
    }
}

// Without a folder the working directory is the game, and a working
// directory without one ends with status 0 and one line naming it.
TEST(CommandLine, NoFolderAndNoGameInTheWorkingDirectoryEndsWithZero) {
    Folders folders;
    PipedResult plain = folders.run({"--plain"}, "dpznm\n");
    EXPECT_EQ(plain.status, 0) << describe({"--plain"}, plain);
    EXPECT_EQ(plain.output, "");
    EXPECT_EQ(linesOf(plain.errors).size(), 1u) << plain.errors;
    EXPECT_NE(plain.errors.find("no scenes.dat in /"), std::string::npos) << plain.errors;

    TerminalSession session(folders.dir.path());
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(session.terminalRestored());
    EXPECT_FALSE(session.findText("Маленький мир")) << session.screenText();
}

// A scenes.dat that gives no world is named with what is wrong with it; the
// status stays 0, as for a missing one, on the screen and in line mode.
TEST(CommandLine, SceneFileWithoutAWorldIsNamedWithWhatIsWrong) {
    struct Case {
        const char* name;
        const char* sceneFile;  // nullptr: a folder named scenes.dat
        const char* complaint;
    };
    const Case cases[] = {
        {"empty", "", "/scenes.dat: no '&': the file holds no scene"},
        {"only a comment", "Мир без единой сцены.\n",
         "/scenes.dat: no '&': the file holds no scene"},
        {"a folder", nullptr, "/scenes.dat: cannot be read: Is a directory"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempWorkDir dir;
        dir.write("verbs.dat", EmptyRoomVerbs);
        if (test.sceneFile != nullptr)
            dir.write("scenes.dat", test.sceneFile);
        else
            fs::create_directory(dir.path() + "/scenes.dat");
        std::string line = "mwk: " + dir.path() + test.complaint;
        PipedResult plain = runPiped({{"--plain"}, "dpznm\n", dir.path(), {}, ""});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.output, "");
        EXPECT_EQ(plain.errors, line + "\n");

        TerminalSession session(dir.path());
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_TRUE(session.terminalRestored());
        EXPECT_TRUE(session.rowReads(0, line));
    }
}

// The named folder's game is played on the screen, and its save goes there,
// not into the working directory. The folder is named relative to it.
TEST(CommandLine, GameFolderIsPlayedAndSavedIn) {
    Folders folders;
    ProgramLaunch launch;
    launch.wrapper = {"/bin/sh", "-c", "exec \"$0\" game"};  // the program comes as $0
    TerminalSession session(folders.dir.path(), 25, 80, launch);
    ASSERT_TRUE(session.rowReads(0, std::string(33, ' ') + "Маленький мир"));
    ASSERT_TRUE(session.waitForText("Вы в пустой комнате.")) << session.screenText();
    ASSERT_TRUE(session.enterCommand(SaveKeys, "Игра сохранена")) << session.screenText();
    session.interrupt();
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_FALSE(folders.dir.read("game/save.dat").empty());
    EXPECT_FALSE(fs::exists(folders.dir.path() + "/save.dat"));
}

// In line mode too; the folder may be named by an absolute path.
TEST(CommandLine, GameFolderIsPlayedInLineMode) {
    Folders folders;
    std::string game = folders.dir.path() + "/game";
    PipedResult result = runPiped({{"--plain", game}, "сохраниться\n", "/", {}, ""});
    SCOPED_TRACE(describe({"--plain", game}, result));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(linesOf(result.output).at(0), "Маленький мир");
    EXPECT_NE(result.output.find("Игра сохранена"), std::string::npos);
    EXPECT_FALSE(folders.dir.read("game/save.dat").empty());
}

}  // namespace
