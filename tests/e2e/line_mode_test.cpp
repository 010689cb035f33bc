// The plain line mode as a script or a screen reader meets it: mwk --plain,
// commands on standard input, the game's lines on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"
#include "support/terminal_session.h"

namespace {

const std::string DemoDir = std::string(MWK_GAMES_DIR) + "/demo";
const std::string LetterReply = "Сменщику. Слег я со спиной";
const std::vector<std::string> CLocale = {"LANG=C", "LC_ALL=C"};

PipedResult playDemo(const std::string& input, const std::vector<std::string>& environment = {}) {
    return runPiped({{"--plain", DemoDir}, input, "", environment, ""});
}

// Every way of typing «читать письмо» that the screen takes, and some it
// cannot be given: Cyrillic as typed, in any case, Latin keys, shortened
// words, extra blanks.
TEST(LineMode, CommandIsReadInCyrillicOrLatinKeysInAnyCase) {
    const char* const typings[] = {
        "читать письмо", "ЧИТАТЬ Письмо", "xbnfnm gbcmvj", "XBNFNM GBCMVJ",
        "чит пис",       "  чит \t пис ", "xbn пис",       "чит\tпис\r",
    };
    for (const std::vector<std::string>& environment : {std::vector<std::string>{}, CLocale}) {
        for (const char* typed : typings) {
            PipedResult result = playDemo(std::string(typed) + "\n", environment);
            SCOPED_TRACE(std::string(typed) + (environment.empty() ? "" : " under LANG=C"));
            EXPECT_EQ(result.status, 0);
            EXPECT_NE(result.output.find(LetterReply), std::string::npos) << result.output;
            EXPECT_EQ(result.output.find("Не понимаю"), std::string::npos) << result.output;
        }
    }
}

// A locale that cannot show Cyrillic gets UTF-8, the same lines as under a
// UTF-8 locale.
TEST(LineMode, LocaleWithoutCyrillicFallsBackToUtf8) {
    std::string input = "читать письмо\nинвентарь\nblnb yf .u\nвыход\ny\n";
    PipedResult utf8 = playDemo(input);
    PipedResult plainC = playDemo(input, CLocale);
    EXPECT_EQ(plainC.status, 0);
    EXPECT_EQ(plainC.output, utf8.output);
    EXPECT_EQ(plainC.output.rfind("Огонь на Чаячьем\n", 0), 0u) << plainC.output;
    EXPECT_NE(plainC.output.find("Ваш инвентарь: письмо, спички."), std::string::npos);
    EXPECT_NE(plainC.output.find("Туда пройти нельзя."), std::string::npos);
}

// Texts reach the output as lines of plain characters: marks of highlighted
// words left out, control bytes of a game's text as their glyphs, never as
// bytes a terminal would act on.
TEST(LineMode, MarkedWordsAndControlBytesBecomePlainCharacters) {
    TempWorkDir dir;
    writeMarkedWorld(dir);
    PipedResult result = runPiped({{"--plain"}, "", dir.path(), {}, ""});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("  Вы в пустой комнате: ☺ ←[2J •⌂\n"), std::string::npos)
        << result.output;
    for (char control : {'\x01', '\x07', '\x1b', '\x7f'})
        EXPECT_EQ(result.output.find(control), std::string::npos) << int(control);
}

// A question reads lines until one starts with y or n; after the farewell
// one more line, or the end of the input, ends the game with status 0, as
// the end of the input does at any point.
TEST(LineMode, QuestionsAndTheEndOfInputEndTheGameWithZero) {
    struct Case {
        const char* input;
        bool farewell;
    };
    for (Case test :
         {Case{"выход\nmaybe\nyes\nanything\nинвентарь\n", true}, Case{"выход\ny\n", true},
          Case{"выход\nn\n", false}, Case{"", false}, Case{"выход\n", false}}) {
        PipedResult result = playDemo(test.input);
        SCOPED_TRACE(test.input);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.output.find("Вы стоите на скрипучих мостках"), std::string::npos);
        EXPECT_EQ(result.output.find("Пока!") != std::string::npos, test.farewell) << result.output;
        EXPECT_EQ(result.output.find("Ваш инвентарь"), std::string::npos);
        EXPECT_EQ(result.errors, "");
    }
}

// An interrupt ends the line mode as it ends the screen: with status 0, at
// once, whether it finds the game waiting for a line or busy with lines
// already typed ahead; an input that goes on does not keep it alive.
TEST(LineMode, InterruptEndsWithZero) {
    SessionSetup setup;
    setup.arguments = {"--plain", DemoDir};
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "Ctrl-C typed at the prompt" : "SIGINT sent");
        TerminalSession session(DemoDir, setup);
        ASSERT_TRUE(session.waitForText("Вы стоите на скрипучих мостках")) << session.screenText();
        ASSERT_TRUE(session.waitForText("> ")) << session.screenText();
        if (typed)
            session.type("\x03");
        else
            session.interrupt();
        EXPECT_EQ(session.waitForExit(), 0);
    }

    std::string typedAhead;
    for (int line = 0; line < 20000; ++line) typedAhead += "инвентарь\n";
    PipedRun run{{"--plain", DemoDir}, typedAhead, "", {}, "", "Ваш инвентарь"};
    PipedResult result = runPiped(run, std::chrono::milliseconds{10000});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

// The number of characters of a UTF-8 line.
size_t charactersOf(const std::string& line) {
    size_t count = 0;
    for (unsigned char byte : line) count += (byte & 0xC0) != 0x80;
    return count;
}

// The line mode lays the lines out itself: the heading without its marks,
// descriptions indented and broken at spaces within 80 columns, a word too
// long for a line cut at its end, and an echo the game takes back never
// printed.
TEST(LineMode, LinesAreWrappedAtSpacesAndAnEchoTakenBackIsNotPrinted) {
    std::string words;
    for (int i = 10; i < 40; ++i) words += "слово" + std::to_string(i) + " ";
    std::string longWord;
    for (int i = 0; i < 90; ++i) longWord += "ы";
    TempWorkDir dir;
    dir.write("verbs.dat", "Глаголы\n& идти 2 1 3 3 - на #\n& трогать 1 1 3 0 - #\n");
    dir.write("scenes.dat",
              "Мир\n& Мир / Игра *для* проверки / -1 -1 -1 -1\n"
              "1 шар шаром шару шар Шар. /\n0 x x x x /\n"
              "1 1 1 0 - 0 0 0 - 0 0 0 - 0 0 1 0 1 Тронут. /\n"
              "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
              "& Комната / " +
                  words + longWord +
                  " / -1 -1 -1 -1\n0 x x x x /\n"
                  "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n");
    PipedResult result = runPiped({{"--plain"}, "трогать шар\n", dir.path(), {}, ""});
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines = linesOf(result.output);
    ASSERT_GE(lines.size(), 8u) << result.output;
    EXPECT_EQ(lines[0], "Мир");
    EXPECT_EQ(lines[1], "Игра для проверки");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("  слово10 слово11", 0), 0u) << lines[3];
    std::string joined;
    for (size_t k = 3; k < lines.size(); ++k) {
        EXPECT_LE(charactersOf(lines[k]), 80u) << lines[k];
        EXPECT_NE(lines[k].back(), ' ') << lines[k];
        joined += lines[k] + "\n";
    }
    for (int i = 10; i < 40; ++i)
        EXPECT_NE(joined.find("слово" + std::to_string(i)), std::string::npos) << "split: " << i;
    // 90 letters: 80 on a line of their own, the rest on the next (two bytes a letter).
    EXPECT_NE(
        joined.find("слово39\n" + longWord.substr(0, 160) + "\n" + longWord.substr(0, 20) + "\n"),
        std::string::npos)
        << joined;
    EXPECT_EQ(joined.find("трогать шар"), std::string::npos) << "the echo was taken back";
    EXPECT_NE(joined.find("В данный момент это сделать невозможно."), std::string::npos);
}

// How many rows of the screen hold the text.
int rowsShowing(const TerminalSession& session, const std::string& text) {
    int rows = 0;
    for (int row = 0; row < session.rows(); ++row)
        rows += session.rowText(row).find(text) != std::string::npos;
    return rows;
}

// A player at a terminal edits the line: Up brings back the command sent
// before, to send again or change, and Ctrl-U clears what is typed.
TEST(LineMode, AtATerminalUpRecallsACommandAndCtrlUClearsTheLine) {
    SessionSetup setup;
    setup.arguments = {"--plain", DemoDir};
    TerminalSession session(DemoDir, setup);
    // Keys typed before the editor takes the terminal are the terminal's own
    // line editing, so each key waits for the prompt, as a player's eyes do.
    auto awaitPrompt = [&] {
        return session.waitUntil([&] {
            for (int row = 0; row < 25; ++row)
                if (session.rowText(row) == ">") return true;
            return false;
        });
    };
    ASSERT_TRUE(awaitPrompt()) << session.screenText();
    ASSERT_TRUE(session.enterCommand("bydtynfhm", "Ваш инвентарь")) << session.screenText();
    ASSERT_TRUE(awaitPrompt()) << session.screenText();
    session.pressUp();  // the line as it was typed, Latin keys and all
    ASSERT_TRUE(session.waitUntil([&] { return rowsShowing(session, "> bydtynfhm") == 2; }))
        << session.screenText();
    session.pressEnter();
    ASSERT_TRUE(session.waitUntil([&] { return rowsShowing(session, "Ваш инвентарь") == 2; }))
        << session.screenText();

    ASSERT_TRUE(awaitPrompt()) << session.screenText();
    session.pressUp();
    ASSERT_TRUE(session.waitUntil([&] { return rowsShowing(session, "> bydtynfhm") == 3; }))
        << session.screenText();
    for (int i = 0; i < 5; ++i) session.pressBackspace();
    session.type("\n");  // инве: still the inventory, shortened
    ASSERT_TRUE(session.waitUntil([&] { return rowsShowing(session, "Ваш инвентарь") == 3; }))
        << session.screenText();

    ASSERT_TRUE(awaitPrompt()) << session.screenText();
    session.type("blnb yf");  // идти на
    ASSERT_TRUE(session.waitForText("> blnb yf")) << session.screenText();
    session.pressCtrlU();
    session.type("bydtynfhm");
    session.pressEnter();
    ASSERT_TRUE(session.waitUntil([&] { return rowsShowing(session, "Ваш инвентарь") == 4; }))
        << session.screenText();
    EXPECT_EQ(rowsShowing(session, "Не понимаю"), 0) << session.screenText();
    EXPECT_EQ(rowsShowing(session, "blnb"), 0) << "the cleared line is gone from the row";
}

}  // namespace
