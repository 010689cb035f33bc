#include "ui/json_mode.h"

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "interp/game_output.h"
#include "ui/input_wait.h"
#include "ui/russian_layout.h"
#include "ui/stop_request.h"
#include "world/glyphs.h"

// Members go out in the order they are written: "type" first.
using json = nlohmann::ordered_json;

namespace {

// The names of the line kinds on the wire, in the order of LineKind.
const char* const KindNames[LineKindCount] = {
    "scene",   "exits", "object",    "echo", "cannot",     "action", "score",
    "message", "reply", "inventory", "help", "help-score", "move",
};

// The JSON front end's state.
struct JsonMode {
    std::FILE* input;
    std::FILE* output;
    int turn;  // 0 the opening; each command read opens the next
    // An echo is held back until the next line shows it was not taken back.
    char heldEcho[MaxLineSize];
    bool echoHeld;
    // What the last line read brought, once taken.
    InputWords command;
    bool yes;
};

JsonMode session;

// ---- Writing ----

// The CP866 text as UTF-8, control bytes as their glyphs.
std::string utf8Of(const char* text, int length) {
    std::string out;
    char bytes[4];
    for (int i = 0; i < length; ++i) {
        int size = encodeUtf8(cp866Glyphs[static_cast<unsigned char>(text[i])], bytes);
        out.append(bytes, static_cast<std::size_t>(size));
    }
    return out;
}

// Leaves out the blanks a stored text ends with, and the highlight in them.
void trimEnd(PlainLine& plain) {
    while (plain.length > 0 && plain.text[plain.length - 1] == ' ') --plain.length;
    plain.text[plain.length] = '\0';
    int kept = 0;
    for (int k = 0; k < plain.highlightCount; ++k) {
        TextRange range = plain.highlights[k];
        if (range.end > plain.length) range.end = plain.length;
        if (range.start < range.end) plain.highlights[kept++] = range;
    }
    plain.highlightCount = kept;
}

// A stored text without its marks and its closing blanks, as UTF-8.
std::string unmarked(const char* text) {
    static PlainLine plain;
    plainTextOf(text, true, plain);
    trimEnd(plain);
    return utf8Of(plain.text, plain.length);
}

// A new object of type `type` in the current turn; the members set after
// these two follow them in that order.
json objectOf(const char* type) {
    json object(json::value_t::object);
    object["type"] = type;
    object["turn"] = session.turn;
    return object;
}

void send(const json& object) {
    std::string line = object.dump(-1, ' ', false, json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), session.output);
}

// An object of type `type` with one member more.
void send(const char* type, const char* name, json value) {
    json object = objectOf(type);
    object[name] = std::move(value);
    send(object);
}

void sendError(const char* message) {
    send("error", "message", message);
}

void sendLine(const GameLine& line) {
    static PlainLine plain;
    plainTextOf(line, plain);
    trimEnd(plain);
    json object = objectOf("line");
    object["kind"] = KindNames[static_cast<int>(line.kind)];
    object["text"] = utf8Of(plain.text, plain.length);
    json& highlights = object["highlights"] = json::array();
    for (int k = 0; k < plain.highlightCount; ++k)
        highlights.push_back({plain.highlights[k].start, plain.highlights[k].end});
    send(object);
}

void sendHeldEcho() {
    if (!session.echoHeld) return;
    session.echoHeld = false;
    sendLine(GameLine{LineKind::Echo, session.heldEcho, nullptr, 0});
}

// The game has ended with `status`: says so and leaves.
[[noreturn]] void endWith(int status) {
    endJsonOutput(status);
    std::exit(status);
}

// ---- Reading ----

// The UTF-8 text as characters ended by 0, at most `capacity` - 1 of them.
// The text is valid UTF-8: the JSON reader has checked it.
void decodeUtf8(const std::string& text, char32_t* characters, int capacity) {
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < capacity - 1;) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        characters[count++] = code;
        i += static_cast<std::size_t>(length);
    }
    characters[count] = 0;
}

const char* nameOf(JsonWait awaited) {
    switch (awaited) {
        case JsonWait::Command:
            return "command";
        case JsonWait::Answer:
            return "answer";
        case JsonWait::Key:
            return "key";
    }
    return "command";
}

bool takeCommand(const json& object) {
    if (!object.contains("text") || !object["text"].is_string()) {
        sendError("a command needs \"text\", a string");
        return false;
    }
    static char32_t characters[MaxJsonLine];
    decodeUtf8(object["text"].get_ref<const std::string&>(), characters, MaxJsonLine);
    splitTypedLine(characters, session.command);
    return true;
}

bool takeAnswer(const json& object) {
    if (!object.contains("yes") || !object["yes"].is_boolean()) {
        sendError("an answer needs \"yes\", true or false");
        return false;
    }
    session.yes = object["yes"].get<bool>();
    return true;
}

// Reads one line, its line break left out, into `line`; false at the end of
// the input, or once an interrupt or a stop came (a read either cuts short
// fails too). A line longer than the limit is read to its end and reported
// as too long.
bool readJsonLine(char* line, int& length, bool& tooLong) {
    length = 0;
    tooLong = false;
    if (!waitForInput(session.input)) return false;
    int c = getc_unlocked(session.input);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc_unlocked(session.input)) {
        if (length == MaxJsonLine) {
            tooLong = true;
            continue;
        }
        line[length++] = static_cast<char>(c);
    }
    return true;
}

// Reads lines until one brings what the game waits for; every other line is
// answered with an error. The end of the input ends the game. False once a
// stop has been requested: a read it cut short fails, and no line is awaited.
bool waitFor(JsonWait awaited) {
    if (stopRequested()) return false;
    send("wait", "for", nameOf(awaited));
    std::fflush(session.output);
    static char line[MaxJsonLine];
    for (;;) {
        int length = 0;
        bool tooLong = false;
        if (!readJsonLine(line, length, tooLong)) {
            if (stopRequested()) return false;
            endWith(0);
        }
        if (tooLong) {
            sendError("the line is too long");
        } else if (takeJsonLine(line, length, awaited)) {
            return true;
        }
        std::fflush(session.output);
    }
}

// ---- The output record ----

void showLine(const GameLine& line) {
    sendHeldEcho();
    if (line.kind != LineKind::Echo) {
        sendLine(line);
        return;
    }
    std::strncpy(session.heldEcho, line.text, sizeof session.heldEcho - 1);
    session.echoHeld = true;
}

void dropEcho() {
    session.echoHeld = false;
}

bool askInJson(const char* question) {
    sendHeldEcho();
    send("question", "text", utf8Of(question, static_cast<int>(std::strlen(question))));
    return waitFor(JsonWait::Answer) && session.yes;
}

bool readCommandInJson(InputWords& input) {
    sendHeldEcho();
    if (!waitFor(JsonWait::Command)) return false;
    input = session.command;
    ++session.turn;
    return true;
}

void showHeadingInJson(const char* title, const char* subtitle) {
    json object = objectOf("heading");
    object["title"] = unmarked(title);
    object["subtitle"] = unmarked(subtitle);
    send(object);
}

void sayGoodbyeInJson(const char* farewell) {
    sendHeldEcho();
    send("farewell", "text", utf8Of(farewell, static_cast<int>(std::strlen(farewell))));
    waitFor(JsonWait::Key);
    endJsonOutput(0);
}

}  // namespace

bool takeJsonLine(const char* line, int length, JsonWait awaited) {
    if (length > 0 && line[length - 1] == '\r') --length;
    json object = json::parse(line, line + length, nullptr, false);
    if (object.is_discarded()) {
        sendError("not JSON, or not UTF-8");
        return false;
    }
    if (!object.is_object() || !object.contains("type") || !object["type"].is_string()) {
        sendError("not an object with a \"type\"");
        return false;
    }
    const std::string& type = object["type"].get_ref<const std::string&>();
    if (type != "command" && type != "answer" && type != "key") {
        sendError("unknown type");
        return false;
    }
    if (type != nameOf(awaited)) {
        std::string message = std::string("not what the game waits for: ") + nameOf(awaited);
        sendError(message.c_str());
        return false;
    }
    if (awaited == JsonWait::Command) return takeCommand(object);
    if (awaited == JsonWait::Answer) return takeAnswer(object);
    return true;
}

void endJsonOutput(int status) {
    sendHeldEcho();
    send("end", "status", status);
    std::fflush(session.output);
}

void useJsonOutput(std::FILE* in, std::FILE* out) {
    session = JsonMode{};
    session.input = in;
    session.output = out;
    gameOutput = {showLine,          dropEcho,          askInJson,
                  readCommandInJson, showHeadingInJson, sayGoodbyeInJson};
}
