#include "ui/line_editor.h"

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "ui/input_line.h"
#include "ui/input_wait.h"

namespace {

// The editor and what it remembers.
struct LineEditor {
    EditLine* editor;
    History* history;
    int inputFile;
    const char* prompt;
};

LineEditor editing;

char* currentPrompt(EditLine*) {
    return const_cast<char*>(editing.prompt);
}

// Reads one character of the locale's character set from the terminal: 1
// when one came, 0 at the end of the input, -1 when the read failed. A
// signal caught meanwhile fails the read, so that the game acts on it at
// once; bytes that make no character are dropped.
int readCharacter(EditLine*, wchar_t* character) {
    std::mbstate_t state{};
    for (;;) {
        if (!waitForBytes(editing.inputFile)) return -1;
        char byte;
        ssize_t got = read(editing.inputFile, &byte, 1);
        if (got <= 0) return got == 0 ? 0 : -1;
        std::size_t result = std::mbrtowc(character, &byte, 1, &state);
        if (result == static_cast<std::size_t>(-2)) continue;
        if (result == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            continue;
        }
        return 1;
    }
}

}  // namespace

bool startLineEditor(std::FILE* in, std::FILE* out) {
    if (!isatty(fileno(in)) || !isatty(fileno(out))) return false;
    editing.editor = el_init("mwk", in, out, stderr);
    if (editing.editor == nullptr) return false;
    editing.history = history_init();
    HistEvent event;
    if (editing.history != nullptr) {
        history(editing.history, &event, H_SETSIZE, HistorySize);
        history(editing.history, &event, H_SETUNIQUE, 1);
        el_set(editing.editor, EL_HIST, history, editing.history);
    }
    editing.inputFile = fileno(in);
    editing.prompt = "";
    el_set(editing.editor, EL_SIGNAL, 0);
    el_set(editing.editor, EL_EDITOR, "emacs");
    el_set(editing.editor, EL_PROMPT, currentPrompt);
    el_set(editing.editor, EL_GETCFN, readCharacter);
    return true;
}

bool readEditedLine(const char* prompt, char* line, int size) {
    editing.prompt = prompt;
    int count = 0;
    const char* read = el_gets(editing.editor, &count);
    if (read == nullptr || count <= 0) return false;
    std::size_t length = std::strcspn(read, "\n");
    if (length > static_cast<std::size_t>(size - 1)) length = static_cast<std::size_t>(size - 1);
    std::memcpy(line, read, length);
    line[length] = '\0';
    return true;
}

void rememberEditedLine(const char* line) {
    if (editing.history == nullptr || line[0] == '\0') return;
    HistEvent event;
    history(editing.history, &event, H_ENTER, line);
}

void stopLineEditor() {
    if (editing.editor != nullptr) el_end(editing.editor);
    if (editing.history != nullptr) history_end(editing.history);
    editing = LineEditor{};
}
