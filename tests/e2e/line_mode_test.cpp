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
    dir.write("verbs.dat", "Глаголы\n& идти 2 1 3 3 - на #\n");
    dir.writeBytes("scenes.dat", toCp866("Мир\n& Мир / Проба / -1 -1 -1 -1\n0 x x x x /\n"
                                         "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
                                         "& Комната / Вы в *пустой* комнате: ") +
                                     "\x01 \x1b[2J \x07\x7f /" +
                                     toCp866(" -1 -1 -1 -1\n0 x x x x /\n"
                                             "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"));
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

}  // namespace
