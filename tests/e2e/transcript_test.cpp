// mwk --transcript FILE: what the player reads and types, kept in a file that
// grows with every session and is written out as the game goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

const std::string Inventory = "bydtynfhm";  // инвентарь on a Latin keyboard
const std::string Carried = "Ваш инвентарь: письмо, спички.";

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Each command's reply is in the file before the next command is typed, and
// a new file gets the player's umask.
TEST(Transcript, IsWrittenOutAfterEveryCommandWithThePlayersUmask) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    SessionSetup setup;
    setup.arguments = {"--transcript", dir.path() + "/log.txt"};
    setup.launch.wrapper = {"/bin/sh", "-c", "umask 027; exec \"$0\" \"$@\""};
    TerminalSession session(dir.path(), setup);
    ASSERT_TRUE(session.enterCommand(Inventory, Carried)) << session.screenText();
    std::string written = dir.read("log.txt");
    EXPECT_EQ(written.rfind("Огонь на Чаячьем\n", 0), 0u) << written;
    EXPECT_NE(written.find("\n> инвентарь\n" + Carried + "\n"), std::string::npos) << written;

    struct stat file {};
    ASSERT_EQ(stat((dir.path() + "/log.txt").c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0640u);
}

// A second session is added after the first; neither is lost.
TEST(Transcript, EachSessionIsAppended) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    dir.writeBytes("log.txt", "kept\n");
    for (int session = 0; session < 2; ++session) {
        PipedResult result = runPiped(
            {{"--plain", "--transcript", "log.txt"}, "инвентарь\nвыход\ny\n", dir.path(), {}, ""});
        EXPECT_EQ(result.status, 0) << result.errors;
    }
    std::string written = dir.read("log.txt");
    EXPECT_EQ(written.rfind("kept\nОгонь на Чаячьем\n", 0), 0u) << written;
    EXPECT_EQ(count(written, Carried), 2) << written;
    EXPECT_EQ(count(written, "> выход\nВы уверены? y/n\n> y\nПока!\n"), 2) << written;
}

// A transcript that cannot be opened stops the program before the game
// starts, with one line naming it and status 2; a link planted at its name
// is not followed, and what it points to stays as it was.
TEST(Transcript, ThatCannotBeOpenedIsAUsageErrorAndALinkIsNotFollowed) {
    TempWorkDir dir;
    ASSERT_NO_FATAL_FAILURE(copyDemoGame(dir));
    dir.writeBytes("target", "untouched\n");
    ASSERT_EQ(symlink("target", (dir.path() + "/link").c_str()), 0);
    struct Case {
        std::string file;
        std::string said;
    };
    const Case cases[] = {
        {"link", "mwk: link: a symbolic link"},
        {"no-such-folder/log.txt", "mwk: no-such-folder/log.txt: cannot open the transcript"},
        {".", "mwk: .: cannot open the transcript"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        PipedResult result =
            runPiped({{"--plain", "--transcript", test.file}, "инвентарь\n", dir.path(), {}, ""});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors.rfind(test.said, 0), 0u) << result.errors;
        EXPECT_EQ(linesOf(result.errors).size(), 1u) << result.errors;
    }
    EXPECT_EQ(dir.read("target"), "untouched\n");
}

}  // namespace
