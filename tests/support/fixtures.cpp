/*
 * Converts test texts between UTF-8 and single-byte encodings through iconv and writes them as
 * fixture files. The files go into a temporary working directory that TempWorkDir creates on
 * construction and removes on destruction. Also supplies the smallest sample world, a world whose
 * texts carry marks and control bytes, a copy of the demo game, and helpers that split lines and
 * list folders.
 */
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    // Sized at four bytes per input byte plus four, since a CP866 byte becomes at most three UTF-8
    // bytes. iconv is called only once, so output that overflows this buffer fails as not
    // convertible.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // An invalid sequence, or a character the target lacks, throws instead of giving a partial
    // text.
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text not convertible");
    // Trims the buffer to the bytes iconv actually produced.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string toCp866(const std::string& utf8) {
    return convert(utf8, "UTF-8", "CP866");
}

std::string fromUtf8(const std::string& utf8, const char* encoding) {
    return convert(utf8, "UTF-8", encoding);
}

std::string toUtf8(const std::string& cp866) {
    return convert(cp866, "CP866", "UTF-8");
}

TempWorkDir::TempWorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mwk-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, which is why the pattern is a writable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    // The old directory is kept so the destructor can return to it before deleting this one.
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Removal errors are swallowed so the destructor never throws, and anything left stays in the
    // temp directory.
    std::filesystem::remove_all(path_, ignored);
}

void TempWorkDir::write(const std::string& name, const std::string& utf8) const {
    writeBytes(name, toCp866(utf8));
}

void TempWorkDir::writeBytes(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the bytes and line breaks exactly as given, and an existing file is
    // truncated.
    std::ofstream file(path_ + "/" + name, std::ios::binary);
    file << bytes;
}

std::string TempWorkDir::read(const std::string& name) const {
    std::ifstream file(path_ + "/" + name, std::ios::binary);
    std::ostringstream content;
    // For a missing file the copy yields nothing, so the result is empty.
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to make comparisons
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

const char* const EmptyRoomVerbs = R"(Глаголы
& осмотреться 0 0 0 0 -
& взять 1 1 3 3 - #
)";

const char* const EmptyRoomScenes = R"(Мир
& Маленький мир / Проба / -1 -1 -1 -1
0 x x x x /
0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /
& Комната / Вы в пустой комнате. / -1 -1 -1 -1
0 x x x x /
0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /
)";

void copyDemoGame(const TempWorkDir& dir) {
    for (const char* name : {"verbs.dat", "scenes.dat", "mwk.cfg"}) {
        std::ifstream file(std::string(MWK_GAMES_DIR) + "/demo/" + name, std::ios::binary);
        // On failure, ASSERT_TRUE returns from this function, so the remaining files are not
        // copied.
        ASSERT_TRUE(file) << "the build has no games/demo/" << name;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        dir.writeBytes(name, bytes.str());
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each '\n' closes a line, and a final '\n' adds no empty line. For example, "a\nb" and
    // "a\nb\n" both give {"a", "b"}.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void writeMarkedWorld(const TempWorkDir& dir) {
    dir.write("verbs.dat", "Глаголы\n& идти 2 1 3 3 - на #\n");
    // Built in three pieces, so the raw bytes 0x01, ESC "[2J", 0x07 and 0x7F sit unconverted
    // between the CP866 parts.
    dir.writeBytes("scenes.dat",
                   toCp866("Мир\n& Мир / Игра *для* проверки / -1 -1 -1 -1\n0 x x x x /\n"
                           "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"
                           "& Комната / Вы в *пустой* комнате: ") +
                       "\x01 \x1b[2J \x07\x7f /" +
                       toCp866(" -1 -1 -1 -1\n0 x x x x /\n"
                               "0 0 0 0 - 0 0 0 - 0 0 0 - 0 0 0 0 0 /\n"));
}
