// Fixture files for tests: texts written as UTF-8 in the test source become
// CP866 files in a fresh temporary working directory.
#pragma once

#include <string>
#include <vector>

// CP866 bytes of a UTF-8 text, and back (through the C library's iconv).
std::string toCp866(const std::string& utf8);
std::string toUtf8(const std::string& cp866);

// The bytes of a UTF-8 text in `encoding` ("CP1251", "KOI8-R"...).
std::string fromUtf8(const std::string& utf8, const char* encoding);

// The smallest game, as UTF-8 file texts: two verbs and one empty room. The
// title "Маленький мир " (14 bytes) centres at column 33, the subtitle
// "Проба " (6 bytes) at column 37; the room has no objects and no actions.
extern const char* const EmptyRoomVerbs;
extern const char* const EmptyRoomScenes;

// The lines of a text, without their line breaks; a last line without one
// counts too.
std::vector<std::string> linesOf(const std::string& text);

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// Makes a fresh temporary directory the working directory for its lifetime
// and removes it afterwards.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::string& path() const { return path_; }

    // Writes `utf8` converted to CP866 into the file `name` of the directory.
    void write(const std::string& name, const std::string& utf8) const;
    // Writes the bytes unchanged.
    void writeBytes(const std::string& name, const std::string& bytes) const;
    // The file's bytes; empty when it does not exist.
    std::string read(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
};

// A one-room world whose texts carry marks and control bytes: the subtitle
// "Игра *для* проверки", the room "Вы в *пустой* комнате: " followed by the
// bytes 0x01, space, ESC "[2J", space, 0x07 and 0x7F.
void writeMarkedWorld(const TempWorkDir& dir);

// Copies the demo game's files, as the build made them, into the folder.
void copyDemoGame(const TempWorkDir& dir);
