"""The page played in headless Chromium: the demo's walkthroughs typed as
keyboard events, the screen read back as the text of #screen.

Run with /usr/bin/python3; it builds and serves the page with
scripts/web.sh --serve on a free port.
"""
import os
import pathlib
import sys
import tempfile
import unittest

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = ROOT / "build-web"
INPUT_ROW = 22    # the command line in casual mode
OUTPUT_ROWS = 22  # the output window: rows 0 to 21
IDLE_SECONDS = 3
# A tab that never waits for a key is busy nearly all the time; a waiting one
# stays far below half even on a loaded machine, where every frame takes longer.
IDLE_LIMIT = 0.5

# The Latin keys that give each Cyrillic letter on the Russian layout.
LATIN_KEYS = dict(zip("йцукенгшщзхъфывапролджэячсмитьбю", "qwertyuiop[]asdfghjkl;'zxcvbnm,."))


def keys_for(command):
    """What a player types for a command written in Cyrillic."""
    return "".join(c if c == " " or c.isdigit() else LATIN_KEYS[c] for c in command)


def read_walkthrough(name):
    """The first screen's texts and the steps: (kind, text, line, expected);
    the walkthrough is named by its path in the source tree."""
    first_screen, steps = [], []
    for number, line in enumerate((ROOT / name).read_text(encoding="utf-8").splitlines(), 1):
        # "~ text" (the reply must not show it) is the replay's to check: a
        # screen still shows what earlier replies said.
        if not line or line.startswith("#") or line.startswith("~ "):
            continue
        kind = {"> ": "command", "! ": "keys", "= ": "status"}.get(line[:2])
        if kind:
            steps.append((kind, line[2:], number, []))
        elif steps:
            steps[-1][3].append(line)
        else:
            first_screen.append(line)
    return first_screen, steps


def first_fresh_row(before, now):
    """The first output row the reply to the last input may have written: below
    what `before` showed, wherever the scrolling has moved it."""
    last = OUTPUT_ROWS - 1
    while last >= 0 and not before[last]:
        last -= 1
    for shift in range(last + 1):
        if all(now[row - shift] == before[row] for row in range(shift, last + 1)):
            return last - shift + 1
    return 0


def missing(rows, start, expected):
    return [text for text in expected if not any(text in row for row in rows[start:OUTPUT_ROWS])]


def demo_colours():
    """The demo's three pairs as mwk.cfg gives them: six numbers each."""
    words = (ROOT / "games" / "demo" / "mwk.cfg").read_text(encoding="utf-8").split()
    numbers = [int(word) for word in words[1:19]]
    return [numbers[pair * 6:pair * 6 + 6] for pair in range(3)]


def css_rgb(values):
    return tuple(round(value * 255 / 1000) for value in values)


def parse_rgb(text):
    return tuple(int(part) for part in text[text.index("(") + 1:text.index(")")].split(","))


class PageTest(unittest.TestCase):
    def setUp(self):
        self.browser = browser.Browser()

    def tearDown(self):
        self.browser.quit()

    def open(self, query=""):
        self.browser.open(browser.site_address() + query)

    def screen(self):
        return "\n".join("%2d|%s" % (n, row) for n, row in enumerate(self.browser.rows()))

    def wait_for(self, text):
        self.assertTrue(self.browser.wait_for_text(text), "no \"%s\" on\n%s" % (text, self.screen()))

    def type_command(self, command, where="", keys=None):
        """Types a command (on the Latin keys unless `keys` says what to
        press) and waits until the input row shows it."""
        self.browser.type(keys_for(command) if keys is None else keys)
        typed = " " + command  # typing starts in column 1

        def shown():
            row = self.browser.rows()[INPUT_ROW]
            return row.startswith(typed) and len(row) <= len(typed) + 1  # + spinner
        self.assertTrue(self.browser.wait_until(shown),
                        "%sthe input row never showed \"%s\":\n%s" % (where, command, self.screen()))

    def play(self, walkthrough):
        """Plays a walkthrough: after each input its reply's texts must show
        below what the screen held before."""
        first_screen, steps = read_walkthrough(walkthrough)
        for text in first_screen:
            self.wait_for(text)
        for kind, text, line, expected in steps:
            where = "%s:%d " % (walkthrough, line)
            if kind == "status":
                self.assertTrue(self.browser.wait_until(self.browser.ended_line_shown),
                                where + "the game did not end")
                continue
            if kind == "command":
                self.type_command(text, where)
            self.press_for_reply(Keys.ENTER if kind == "command" else text, expected,
                                 where + "after \"%s\" " % text)

    def press_for_reply(self, keys, expected, where=""):
        """Presses the keys; the reply's texts must then show below what the
        screen held before."""
        before = self.browser.rows()
        self.browser.type(keys)
        state = {}

        def reply_shown():
            state["rows"] = now = self.browser.rows()
            state["from"] = first_fresh_row(before, now)
            return not missing(now, state["from"], expected)
        self.assertTrue(self.browser.wait_until(reply_shown),
                        "%sthe rows from %d on lack %s:\n%s" % (
                            where, state["from"], missing(state["rows"], state["from"], expected),
                            self.screen()))


class Walkthroughs(PageTest):
    def test_the_demo_plays_to_the_full_score_and_starts_again(self):
        self.open()
        self.play("games/demo/walkthrough.txt")
        self.browser.driver.find_element("id", "again").click()
        self.wait_for("Вы стоите на скрипучих мостках")
        self.assertFalse(self.browser.ended_line_shown())

    def test_a_game_saved_before_a_reload_loads_after_it(self):
        self.open()
        self.wait_for("Огонь на Чаячьем")
        for command in ["привязать лодку", "идти на север", "отодвинуть камень", "идти на запад",
                        "сохраниться"]:
            self.type_command(command)
            self.browser.type(Keys.ENTER)
        self.wait_for("Игра сохранена")
        self.assertTrue(self.browser.wait_until(lambda: self.browser.page_state("savesStored") > 0),
                        "the saved game never reached the browser's storage")
        self.browser.driver.refresh()
        self.wait_for("Вы стоите на скрипучих мостках")
        self.type_command("загрузиться")
        self.browser.type(Keys.ENTER)
        self.wait_for("Загрузка прошла успешно")
        self.wait_for("В сарае пахнет дегтем и стружкой.")
        self.type_command("помощь")
        self.browser.type(Keys.ENTER)
        self.wait_for("Ваш счет: 10")


# Letters typed with a Russian layout active come as Cyrillic event keys.
class RussianLayout(PageTest):
    def test_cyrillic_letters_go_into_the_command_line_as_typed(self):
        self.open()
        self.wait_for("Огонь на Чаячьем")
        # (keys pressed, the line as the program keeps it, the reply)
        for typed, command, reply in [
            ("читать письмо", "читать письмо", "Сменщику. Слег я со спиной"),
            ("ИНВЕНТАРЬ", "инвентарь", "Ваш инвентарь: письмо, спички."),
            ("Осмотрёть спички", "осмотреть спички", "Коробок спичек."),
        ]:
            where = "\"%s\": " % typed
            self.type_command(command, where, keys=typed)
            self.press_for_reply(Keys.ENTER, [reply], where)

    # The y key gives «н» on the Russian layout: the question waits for a
    # Latin answer all the same.
    def test_a_yes_no_question_ignores_cyrillic_letters(self):
        self.open()
        self.wait_for("Огонь на Чаячьем")
        for command in ["привязать лодку", "идти на север", "сначала"]:
            self.type_command(command, keys=command)
            self.browser.type(Keys.ENTER)
        self.wait_for("Вы уверены? y/n")
        # Were «н» taken for y the game would start again; taken for n, the
        # Latin n after it would type a letter into the next command.
        self.browser.type("нНn")
        self.type_command("осмотреться", keys="осмотреться")
        self.press_for_reply(Keys.ENTER, ["На западе стоит дощатый сарай"])


class Screen(PageTest):
    def test_the_screen_is_25_rows_of_80_characters_in_the_demos_colours(self):
        self.open()
        self.wait_for("ваша лодка")
        print("\nthe first screen %.2f s after the page was opened"
              % (self.browser.script("return performance.now()") / 1000))
        rows = self.browser.screen_text().split("\n")
        self.assertEqual(len(rows), browser.ROWS)
        self.assertEqual({len(row) for row in rows}, {browser.COLUMNS})
        normal, highlight, system = demo_colours()
        for text, pair in [("ваша", normal), ("лодка", highlight), ("Огонь на Чаячьем", system)]:
            colours = self.browser.colours_of(text)
            self.assertIsNotNone(colours, "no element around \"%s\"" % text)
            for shown, wanted in zip(colours, [pair[:3], pair[3:]]):
                for got, want in zip(parse_rgb(shown), css_rgb(wanted)):
                    self.assertLessEqual(abs(got - want), 1, "\"%s\" is %s" % (text, colours))

    def test_waiting_for_a_key_keeps_the_tab_idle_while_the_spinner_turns(self):
        self.open()
        self.wait_for("ваша лодка")
        spinner = self.browser.rows()[INPUT_ROW]
        self.assertTrue(self.browser.wait_until(lambda: self.browser.rows()[INPUT_ROW] != spinner),
                        "the spinner stands still")
        busy = self.browser.busy_share(IDLE_SECONDS)
        print("\nthe tab's main thread while it waits for a key: %.1f%% busy" % (100 * busy))
        self.assertLess(busy, IDLE_LIMIT)

    def test_the_starter_world_plays_from_its_address(self):
        self.open("?game=starter")
        self.wait_for("Маленький мир")
        self.type_command("взять камень")
        self.browser.type(Keys.ENTER)
        self.wait_for("Вы подняли камень.")

    # A game outside casual mode: the command is typed into the output itself.
    def test_the_players_own_files_start_at_once(self):
        self.open()
        self.wait_for("Огонь на Чаячьем")
        with tempfile.TemporaryDirectory() as folder:
            files = [pathlib.Path(folder) / name for name in ("verbs.dat", "scenes.dat", "mwk.cfg")]
            for file in files[:2]:
                file.write_bytes((SITE / "games" / "starter" / file.name).read_bytes())
            files[2].write_bytes("Цвета 1000 1000 1000 0 0 600 1000 300 300 0 0 600 300 1000 300 "
                                 "0 0 600 Перенос On Ответ Off / Режим Plain".encode("cp866"))
            self.browser.driver.find_element("id", "files").send_keys(
                "\n".join(str(file) for file in files))
            self.wait_for("Маленький мир")
        self.assertIn("game=own", self.browser.driver.current_url)
        self.browser.type(keys_for("взять камень"))
        self.wait_for(" взять камень")
        self.browser.type(Keys.ENTER)
        self.wait_for("Вы подняли камень.")
        rows = self.browser.rows()
        typed = next(row for row, text in enumerate(rows) if "взять камень" in text)
        self.assertIn("Вы подняли камень.", "\n".join(rows[typed + 1:]), "\n".join(rows))
        self.assertNotIn("идти", "\n".join(rows[INPUT_ROW:]), "a verb menu in plain mode")

if __name__ == "__main__":
    import page_test  # noqa: E402  the reader view, accessibility, phones, problems
    import studio_test  # noqa: E402  the studio and released games
    tests = unittest.TestSuite([unittest.defaultTestLoader.loadTestsFromModule(module)
                                for module in (sys.modules[__name__], page_test, studio_test)])
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    failed = len(result.failures) + len(result.errors)
    print("web: %d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
