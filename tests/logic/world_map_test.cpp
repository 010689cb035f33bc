/*
 * Checks printMap, which reads verbs.dat and scenes.dat from the working directory and writes the
 * world as a Graphviz digraph. Each scene becomes a node, each exit a solid edge, and an action
 * that opens a way a dashed edge labelled with its direction and command. The fixture captures the
 * output in memory, and useDemo copies the demo game's data files from MWK_GAMES_DIR. Other tests
 * cover unreachable and missing scenes, escaped quotes, the errors of a game read only in part,
 * and the result when no scenes can be read.
 */
#include "author/world_map.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/fixtures.h"

namespace {

class WorldMap : public ::testing::Test {
protected:
    TempWorkDir dir;

    // The map of the game in the working directory.
    static std::string map() {
        char* text = nullptr;
        size_t size = 0;
        // open_memstream sets text and size when the stream is closed, so fclose must come before
        // the string is built; the buffer is freed afterwards.
        std::FILE* out = open_memstream(&text, &size);
        EXPECT_EQ(printMap(out), MapWritten);
        std::fclose(out);
        std::string all(text, size);
        std::free(text);
        return all;
    }

    void useDemo() {
        for (const char* name : {"verbs.dat", "scenes.dat"}) {
            // Opened in binary mode so the bytes are copied unchanged into the temporary
            // directory.
            std::ifstream in(std::string(MWK_GAMES_DIR) + "/demo/" + name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            dir.writeBytes(name, bytes.str());
        }
    }
};

TEST_F(WorldMap, TheDemoHasItsScenesExitsAndTheDoorsActionsOpen) {
    useDemo();
    std::string all = map();
    // rfind from position 0 checks that the output begins with the digraph header.
    EXPECT_EQ(all.rfind("digraph world {\n", 0), 0u);
    EXPECT_NE(all.find("  s1 [label=\"1: Причал\"];\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  s2 -> s7 [label=\"север\"];\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  s2 -> s6 [style=dashed, label=\"запад: отодвинуть камень\"];\n"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("недостижима"), std::string::npos) << all;
    EXPECT_EQ(all.find("s0"), std::string::npos) << all;  // scene 0 is no place
}

TEST_F(WorldMap, TheDemosMapRendersWithDot) {
    useDemo();
    std::string all = map();
    // The map is piped to Graphviz dot. A non-zero exit means dot rejected it, and the SVG must
    // then appear in the working directory.
    std::FILE* dot = popen("dot -Tsvg -o map.svg", "w");
    ASSERT_NE(dot, nullptr);
    std::fwrite(all.data(), 1, all.size(), dot);
    int status = pclose(dot);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "dot refused the map (is graphviz installed?)";
    EXPECT_NE(dir.read("map.svg").find("<svg"), std::string::npos);
}

TEST_F(WorldMap, ScenesNothingLeadsToAreMarkedAndQuotesEscaped) {
    dir.write("verbs.dat", "& идти 2 1 3 3 - на #\n& открыть 1 1 3 3 - #\n");
    // Scene 2's name holds double quotes, which must be escaped in its label. Nothing leads to
    // scene 3, so it is marked unreachable.
    dir.write(
        "scenes.dat",
        "& Игра / Проба. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
        "& Зал / Зал. / -1 -1 -1 -1 1 дверь дверью двери дверь Дверь. / 0 x x x x /\n"
        "1 1 1 1 - 0 0 0 - 1001 2 2 0 0 0 - 0 0 0 5 1 Открыто. /\n"
        "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
        "& Двор \"Ы\" / Двор. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
        "& Чулан / Чулан. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n");
    std::string all = map();
    EXPECT_NE(all.find("  s1 -> s2 [style=dashed, label=\"север: открыть дверь\"];\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("  s2 [label=\"2: Двор \\\"Ы\\\"\"];\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  s3 [label=\"3: Чулан\\n(недостижима)\""), std::string::npos) << all;
}

TEST_F(WorldMap, AnExitToAMissingSceneLeadsToAMarkedNode) {
    dir.write("verbs.dat", "& идти 2 1 3 3 - на #\n& открыть 1 1 3 3 - #\n");
    // Scene 1's first exit and its door's action both lead to scene 9, which the file lacks.
    dir.write("scenes.dat",
              "& Игра / Проба. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
              "& Зал / Зал. / 9 -1 -1 -1 1 дверь дверью двери дверь Дверь. / 0 x x x x /\n"
              "1 1 1 1 - 0 0 0 - 1001 9 2 0 0 0 - 0 0 0 5 1 Открыто. /\n"
              "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n");
    std::string all = map();
    EXPECT_NE(all.find("  missing9 [label=\"9: нет такого места\", style=\"dashed,bold\", "
                       "color=red];\n"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("  s1 -> missing9 [label=\"восток\"];\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  s1 -> missing9 [style=dashed, label=\"север: открыть дверь\"];\n"),
              std::string::npos)
        << all;
    // Searching again after the first match must fail, so the missing node is declared once even
    // though two edges lead to it.
    EXPECT_EQ(all.find("  missing9 [label", all.find("  missing9 [label") + 1), std::string::npos)
        << "declared once:\n"
        << all;
}

TEST_F(WorldMap, AGameReadInPartGivesItsErrorsAndNoMap) {
    dir.write("verbs.dat", "& идти 2 1 3 3 - на #\n");
    dir.write("scenes.dat",
              "& Игра / Проба. / -1 -1 -1 -1 0 x x x x / 0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
              "& Зал / Зал. / -1 -1 O -1 0 x x x x /\n"
              "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n");
    char* text = nullptr;
    size_t size = 0;
    std::FILE* errors = open_memstream(&text, &size);
    std::FILE* out = std::tmpfile();
    // The third argument is the directory the error location starts with, giving
    // "games/x/scenes.dat:2:22".
    EXPECT_EQ(printMap(out, errors, "games/x"), MapIncomplete);
    // Nothing is written to the output when the game is read only in part.
    EXPECT_EQ(std::ftell(out), 0L);
    std::fclose(out);
    std::fclose(errors);
    EXPECT_EQ(std::string(text, size),
              "games/x/scenes.dat:2:22: error: expected the exit north (a number), found 'O'\n");
    std::free(text);
}

TEST_F(WorldMap, WithoutScenesThereIsNoMap) {
    std::FILE* out = std::tmpfile();
    // With no scenes.dat the result is MapUnreadable; here one stream serves as both output and
    // error stream.
    EXPECT_EQ(printMap(out, out), MapUnreadable);
    std::fclose(out);
}

}  // namespace
