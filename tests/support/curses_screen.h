// An off-screen curses screen for screen-layer tests: a real curses screen of
// a forced size that writes to nowhere, whose windows are the terminal door's
// own, whose cells and colour pairs are read back through the door, and whose
// keys are fed into the curses input queue.
#pragma once

#include <string>
#include <vector>

#include "ui/terminal.h"
#include "world/config.h"

class CursesScreen {
public:
    // Opens the screen (25 x 80 unless told otherwise) with the game's three
    // colour pairs defined and the UTF-8 character set.
    explicit CursesScreen(int rows = 25, int columns = 80);
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Opens the door's window `name` on the screen, removed with it;
    // scrolling on as for the game's output window (off for the command line
    // and the menu), with key reads that never wait.
    WindowName window(int rows = 25, int columns = 80, int top = 0, int left = 0,
                      WindowName name = OutputWindow, bool scrolls = true);

    // One cell of the terminal as it was last refreshed, as UTF-8.
    static std::string refreshedCell(int row, int column);

    // One row of a window as UTF-8, trailing blanks removed.
    static std::string rowText(WindowName window, int row);
    // The characters of a window row from `column` on, `length` cells, as UTF-8.
    static std::string cellsText(WindowName window, int row, int column, int length);
    // The colour pair of one cell.
    static int pairAt(WindowName window, int row, int column);

    // Queues keys so that the next reads return them in this order. A KeyNone
    // (-1) in the list reads as a read that timed out. The queue holds about
    // 130 keys; more throws.
    static void feedKeys(const std::vector<int>& keys);
    // Queues the keys of a text of Latin letters and punctuation, byte by byte.
    static void feedText(const std::string& keys);

    // The curses key codes of keys a terminal sends as escape sequences.
    static int keyBackspace();
    static int keyEnter();

private:
    struct Screen;
    Screen* screen_;
    std::vector<int> columns_;
};
