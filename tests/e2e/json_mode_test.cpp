// mwk --json as a program driving the game meets it: JSON objects on
// standard input, one a line, and the game's objects on standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/piped_program.h"

namespace {

using nlohmann::json;

const std::string DemoDir = std::string(MWK_GAMES_DIR) + "/demo";

// The objects the program wrote; a line that is no JSON fails the test.
std::vector<json> objectsOf(const std::string& output) {
    std::vector<json> objects;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        json object = json::parse(output.substr(start, end - start), nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << output.substr(start, end - start);
        objects.push_back(object);
    }
    EXPECT_EQ(start, output.size()) << "the output ends inside a line";
    return objects;
}

std::vector<json> playJson(const std::string& input, const std::string& dir = DemoDir) {
    PipedResult result = runPiped({{"--json", dir}, input, "", {}, ""});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    return objectsOf(result.output);
}

std::string command(const std::string& text) {
    return json{{"type", "command"}, {"text", text}}.dump() + "\n";
}

std::vector<json> ofType(const std::vector<json>& objects, const std::string& type) {
    std::vector<json> found;
    for (const json& object : objects)
        if (object.value("type", "") == type) found.push_back(object);
    return found;
}

TEST(JsonMode, TheOpeningIsTurnZeroAndEachCommandOpensTheNext) {
    std::vector<json> objects = playJson(command("читать письмо") + command("bydtynfhm"));
    ASSERT_GE(objects.size(), 4u);
    EXPECT_EQ(objects[0], (json{{"type", "heading"},
                                {"turn", 0},
                                {"title", "Огонь на Чаячьем"},
                                {"subtitle",
                                 "Зажгите маяк до прихода парохода. Наберите помощь. "
                                 "Всего 100 очков."}}));
    EXPECT_EQ(objects[1]["kind"], "scene");
    EXPECT_EQ(objects[1]["highlights"][0], (json{128, 133}));  // «лодка»
    // In characters: one CP866 byte each.
    EXPECT_EQ(toCp866(objects[1]["text"].get<std::string>()).substr(128, 5), toCp866("лодка"));
    EXPECT_EQ(objects[2]["kind"], "exits");
    EXPECT_EQ(objects[3], (json{{"type", "wait"}, {"turn", 0}, {"for", "command"}}));

    std::vector<json> lines = ofType(objects, "line");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], (json{{"type", "line"},
                              {"turn", 1},
                              {"kind", "echo"},
                              {"text", "читать письмо"},
                              {"highlights", json::array()}}));
    EXPECT_EQ(lines[3]["kind"], "action");
    // Latin keys are the letters on the same keys: «инвентарь».
    EXPECT_EQ(lines[4], (json{{"type", "line"},
                              {"turn", 2},
                              {"kind", "inventory"},
                              {"text", "Ваш инвентарь: письмо, спички."},
                              {"highlights", {{15, 21}, {23, 29}}}}));
    EXPECT_EQ(objects.back(), (json{{"type", "end"}, {"turn", 2}, {"status", 0}}));
}

// A question and the last key belong to the turn that asked for them.
TEST(JsonMode, QuestionsAndTheLastKeyStayInTheirTurn) {
    std::string input = command("выход") +
                        R"({"type":"answer","yes":true})"
                        "\n" +
                        R"({"type":"key"})"
                        "\n";
    std::vector<json> objects = playJson(input);
    ASSERT_GE(objects.size(), 5u);
    std::vector<json> tail(objects.end() - 5, objects.end());
    EXPECT_EQ(tail, (std::vector<json>{
                        {{"type", "question"}, {"turn", 1}, {"text", "Вы уверены? y/n"}},
                        {{"type", "wait"}, {"turn", 1}, {"for", "answer"}},
                        {{"type", "farewell"}, {"turn", 1}, {"text", "Пока!"}},
                        {{"type", "wait"}, {"turn", 1}, {"for", "key"}},
                        {{"type", "end"}, {"turn", 1}, {"status", 0}},
                    }));
}

// Every line that is not what the game waits for gets one error object in
// the current turn, and the game goes on as if it had not come.
TEST(JsonMode, AMalformedLineIsAnsweredWithAnErrorAndChangesNothing) {
    const std::string tooLong = R"({"type":"command","text":")" + std::string(9000, 'x') + "\"}";
    const std::string cases[] = {
        "not json",
        "",
        "[1, 2]",
        "\"command\"",
        R"({"text":"читать письмо"})",
        R"({"type":5})",
        R"({"type":"dance"})",
        R"({"type":"answer","yes":true})",
        R"({"type":"key"})",
        R"({"type":"command"})",
        R"({"type":"command","text":["читать"]})",
        "{\"type\":\"command\",\"text\":\"\xff\xfe\"}",
        "{\"type\":\"command\",\"text\":\"\xd1\"}",
        std::string("{\"type\":\"key\"}\0tail", 19),
        R"({"type":"command","text":"a"} and more)",
        R"({"type":"command","text":"a")",
        tooLong,
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 60));
        std::vector<json> objects =
            playJson(command("читать письмо") + bad + "\n" + command("инвентарь"));
        std::vector<json> errors = ofType(objects, "error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]["turn"], 1);
        EXPECT_TRUE(errors[0]["message"].is_string());
        std::vector<json> lines = ofType(objects, "line");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["turn"], 2) << "the next command is the next turn";
        EXPECT_EQ(lines.back()["text"], "Ваш инвентарь: письмо, спички.");
    }
}

TEST(JsonMode, AnAnswerMustBeYesOrNo) {
    const std::string cases[] = {
        command("да"),
        R"({"type":"answer"})"
        "\n",
        R"({"type":"answer","yes":"y"})"
        "\n",
        R"({"type":"key"})"
        "\n",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        std::string input = command("выход") + bad +
                            R"({"type":"answer","yes":false})"
                            "\n" +
                            command("инвентарь");
        std::vector<json> objects = playJson(input);
        std::vector<json> errors = ofType(objects, "error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]["turn"], 1);
        EXPECT_EQ(ofType(objects, "line").back()["turn"], 2) << "no, so the game went on";
    }
}

// The end of the input ends the game with status 0 wherever it comes.
TEST(JsonMode, TheEndOfTheInputEndsTheGame) {
    for (const std::string& input :
         {std::string(), command("выход"), command("выход") + R"({"type":"answer","yes":true})"}) {
        SCOPED_TRACE(input);
        std::vector<json> objects = playJson(input);
        ASSERT_FALSE(objects.empty());
        EXPECT_EQ(objects.back()["type"], "end");
        EXPECT_EQ(objects.back()["status"], 0);
    }
}

// An interrupt ends the game with status 0, as in the other front ends, whether
// it finds the game waiting for a line or busy with lines sent ahead.
TEST(JsonMode, AnInterruptEndsTheGameWithZero) {
    for (int ahead : {0, 20000}) {
        SCOPED_TRACE(ahead);
        std::string input;
        for (int line = 0; line < ahead; ++line) input += command("инвентарь");
        const char* cue = ahead == 0 ? R"("for":"command")" : "Ваш инвентарь";
        PipedRun run{{"--json", DemoDir}, input, "", {}, "", cue};
        PipedResult result = runPiped(run, std::chrono::milliseconds{10000});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
    }
}

// Texts go out as UTF-8 with their marks left out and their control bytes as
// glyphs; the heading loses its marks as well.
TEST(JsonMode, TextsAreUtf8WithoutMarksOrControlBytes) {
    TempWorkDir dir;
    writeMarkedWorld(dir);
    std::vector<json> objects = playJson("", dir.path());
    ASSERT_GE(objects.size(), 2u);
    EXPECT_EQ(objects[0]["subtitle"], "Игра для проверки");
    EXPECT_EQ(objects[1]["text"], "Вы в пустой комнате: ☺ ←[2J •⌂");
    EXPECT_EQ(objects[1]["highlights"], (json{{5, 11}}));
}

}  // namespace
