"""The page for every player, in headless Chromium: the reader view and its
input, a phone's screen and keyboard, screen-reader semantics checked with
axe-core and Chromium's accessibility tree, a game whose texts are markup,
and the messages for what cannot be played.

Run through web_test.py, which serves the built page.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
from web_test import PageTest, keys_for, read_walkthrough, SITE  # noqa: E402

IDLE_SECONDS = 3
# A tab that never waits for a key is busy nearly all the time; a waiting one
# stays far below half even on a loaded machine, where every frame takes longer.
IDLE_LIMIT = 0.5
DEMO_WALKTHROUGH = "games/demo/walkthrough.txt"
# Markup in a game's texts, names and file names: shown as written, never run.
HOSTILE = ['<img src=x onerror=window.pwned=1>', '</span>', '&amp;', '"']


class ReaderPage(PageTest):
    """The page in the reader view, with helpers that play through its input."""

    def reader(self, name):
        return self.browser.script("return mwkReader.state[arguments[0]]", name)

    def log_lines(self):
        return self.browser.script(
            "return [...document.querySelectorAll('#log > p')].map((p) => p.textContent)")

    def wait_for_line(self, text, since=0):
        found = self.browser.wait_until(lambda: any(text in line for line in self.log_lines()[since:]))
        self.assertTrue(found, "no \"%s\" in the log after line %d:\n%s"
                        % (text, since, "\n".join(self.log_lines()[since:])))

    def wait_for_command_prompt(self):
        self.assertTrue(self.browser.wait_until(lambda: self.reader("waitingFor") == "command"),
                        "the game never waited for a command")

    def enter(self, text, by_keys=False):
        """Types a line into the reader's input, by keys or as a phone's
        keyboard does (the value set, then an input event), and sends it."""
        field = self.browser.driver.find_element(By.ID, "command")
        if by_keys:
            field.send_keys(text + Keys.ENTER)
            return
        self.browser.script("""
            const field = document.getElementById('command');
            field.value = arguments[0];
            field.dispatchEvent(new InputEvent('input', {bubbles: true, data: arguments[0],
                                                         inputType: 'insertText'}));
            document.getElementById('prompt').requestSubmit();""", text)

    def play_in_reader(self, walkthrough, by_keys_every=3):
        """Plays a walkthrough through the reader's input: each reply's texts
        must show in the lines it added to the log."""
        first_screen, steps = read_walkthrough(walkthrough)
        for text in first_screen:
            self.wait_for_line(text)
        for number, (kind, text, line, expected) in enumerate(steps):
            where = "%s:%d " % (walkthrough, line)
            if kind == "status" or (kind == "keys" and self.reader("waitingFor") == "last-key"):
                continue
            if kind == "command":
                self.wait_for_command_prompt()
            since = len(self.log_lines())
            self.enter(keys_for(text) if kind == "command" else text, by_keys=number % by_keys_every == 0)
            for wanted in expected:
                with self.subTest(where=where, wanted=wanted):
                    self.wait_for_line(wanted, since)


class ReaderView(ReaderPage):
    def setUp(self):
        self.browser = browser.Browser(phone=True)

    def assert_line_mode_prints(self, transcript, steps):
        """The game's lines in the transcript are those the line mode prints
        for the same input (where the console program is built)."""
        program = browser.ROOT / "build" / "mwk"
        if not program.exists():
            print("\n(no build/mwk: the transcript is not compared with the line mode)")
            return
        typed = "".join(text + "\n" for kind, text, _, _ in steps if kind != "status")
        printed = subprocess.run([str(program), "--plain", str(browser.ROOT / "games" / "demo")],
                                 input=typed, capture_output=True, text=True, check=True).stdout
        said = [line for line in transcript.splitlines() if not line.startswith("> ")]
        self.assertEqual(said, printed.splitlines())

    def test_a_phone_plays_the_demo_to_the_full_score_and_saves_the_transcript(self):
        self.open()
        self.wait_for_line("Огонь на Чаячьем")
        self.assertFalse(self.browser.script("return document.getElementById('reader').hidden"),
                         "a phone starts in the classic view")
        size = self.browser.script("return parseFloat(getComputedStyle("
                                   "document.querySelector('#log p:not(.heading)')).fontSize)")
        self.assertGreaterEqual(size, 16)
        self.assertEqual(self.browser.script("return document.activeElement.id"), "command")
        self.play_in_reader(DEMO_WALKTHROUGH)
        self.assertEqual(self.browser.script("return document.getElementById('score').textContent"),
                         "Счет: 100")
        self.assertLessEqual(
            self.browser.script("return document.documentElement.scrollWidth"),
            self.browser.script("return document.documentElement.clientWidth"),
            "the page scrolls sideways")
        self.browser.driver.find_element(By.ID, "save-transcript").click()
        transcript = self.browser.downloaded()
        self.assertIsNotNone(transcript, "no transcript was downloaded")
        first_screen, steps = read_walkthrough(DEMO_WALKTHROUGH)
        for text in first_screen + [t for kind, _, _, texts in steps for t in texts if kind == "command"]:
            self.assertIn(text, transcript)
        self.assertIn("\n> читать письмо\n", transcript)
        self.assert_line_mode_prints(transcript, steps)
        again = self.browser.driver.find_element(By.ID, "again")
        self.assertEqual(self.browser.driver.switch_to.active_element, again)
        again.click()
        self.wait_for_line("Вы стоите на скрипучих мостках")

    # Keys typed with the focus nowhere go to the input; Up and Down then
    # walk the commands typed before, back to the line being typed.
    def test_keys_go_to_the_input_and_up_and_down_recall_the_commands_typed_before(self):
        self.open()
        self.wait_for_command_prompt()
        self.browser.script("document.activeElement.blur()")
        self.browser.type("осмотреться" + Keys.ENTER)
        self.wait_for_line("Вы стоите на скрипучих мостках", 3)
        self.wait_for_command_prompt()
        self.enter("инвентарь", by_keys=True)
        self.wait_for_command_prompt()
        field = self.browser.driver.find_element(By.ID, "command")
        field.send_keys("черновик")
        # (keys pressed, what the input then holds)
        for keys, held in [(Keys.UP, "инвентарь"), (Keys.UP, "осмотреться"), (Keys.UP, "осмотреться"),
                           (Keys.DOWN, "инвентарь"), (Keys.DOWN, "черновик")]:
            field.send_keys(keys)
            self.assertEqual(field.get_attribute("value"), held, "after %r" % keys)

    # The question's buttons answer it as y and n typed do; the input stays
    # for the next command.
    def test_a_yes_no_question_is_answered_by_its_buttons_and_by_the_input(self):
        self.open()
        self.wait_for_command_prompt()
        for answer in ["no-button", "n", "yes-button"]:
            self.enter("сначала")
            self.assertTrue(self.browser.wait_until(lambda: self.reader("waitingFor") == "answer"))
            self.assertFalse(self.browser.script("return document.getElementById('question').hidden"))
            since = len(self.log_lines())
            if answer.endswith("button"):
                self.browser.driver.find_element(By.ID, answer.split("-")[0]).click()
            else:
                self.enter(answer)
            self.wait_for_command_prompt()
            self.assertTrue(self.browser.script("return document.getElementById('question').hidden"))
            described = any("скрипучих мостках" in line for line in self.log_lines()[since:])
            self.assertEqual(described, answer == "yes-button", answer)
            self.assertEqual(self.browser.script("return document.activeElement.id"), "command")

    def test_the_reader_view_is_remembered_and_the_classic_screen_is_one_switch_away(self):
        self.open()
        self.wait_for_command_prompt()
        switch = self.browser.driver.find_element(By.ID, "view")
        self.assertEqual(switch.get_attribute("aria-pressed"), "false")
        switch.click()
        self.assertTrue(self.browser.wait_for_text("Огонь на Чаячьем"))
        self.assertEqual(self.browser.script("return document.activeElement.id"), "screen-keys")
        # A phone's keyboard types into the screen's input: its input events
        # reach the game as keys.
        self.browser.script("""
            const keys = document.getElementById('screen-keys');
            for (const letter of arguments[0]) {
              keys.value += letter;
              keys.dispatchEvent(new InputEvent('input', {bubbles: true, data: letter,
                                                          inputType: 'insertText'}));
            }""", keys_for("инвентарь"))
        self.browser.driver.find_element(By.ID, "screen-keys").send_keys(Keys.ENTER)
        self.assertTrue(self.browser.wait_for_text("Ваш инвентарь: письмо, спички."), self.screen())
        self.browser.driver.refresh()
        self.assertTrue(self.browser.wait_for_text("Огонь на Чаячьем"))
        self.assertTrue(self.browser.script("return document.getElementById('reader').hidden"),
                        "the classic view was not remembered")


class Accessibility(ReaderPage):
    def open(self, query=""):
        super().open(query)
        self.browser.driver.find_element(By.ID, "view").click()
        self.assertTrue(self.browser.wait_until(lambda: self.browser.page_state("view") == "reader"))

    def axe_clean(self, moment):
        """No axe violations on either view at this moment of the game."""
        for view in ["reader", "classic"]:
            self.browser.script("if (mwkPage.state.view !== arguments[0]) "
                                "document.getElementById('view').click()", view)
            violations = self.browser.axe_violations()
            print("\naxe, %s view, %s: %d violations" % (view, moment, len(violations)))
            self.assertEqual(violations, [], "%s view, %s" % (view, moment))
        self.browser.script("if (mwkPage.state.view !== 'reader') "
                            "document.getElementById('view').click()")

    def test_axe_finds_nothing_on_either_view_through_a_whole_game(self):
        self.open()
        self.wait_for_command_prompt()
        self.axe_clean("at the start")
        for command in ["читать письмо", "инвентарь", "привязать лодку"]:
            self.enter(command)
            self.wait_for_command_prompt()
        self.axe_clean("after three commands")
        self.enter("выход")
        self.assertTrue(self.browser.wait_until(lambda: self.reader("waitingFor") == "answer"))
        self.axe_clean("at a y/n question")
        self.enter("y")
        self.assertTrue(self.browser.wait_until(lambda: self.reader("waitingFor") == "last-key"))
        self.axe_clean("after the end")

    def live_region(self, tree):
        return next(node for node in tree.values() if node.get("role", {}).get("value") == "log")

    def texts_under(self, tree, node):
        """The names of the unignored nodes below `node`."""
        texts = []
        for child in node.get("childIds", []):
            below = tree.get(child)
            if below is None or below.get("ignored"):
                continue
            name = below.get("name", {}).get("value", "")
            if name:
                texts.append(name)
            texts.extend(self.texts_under(tree, below))
        return texts

    def test_a_reply_is_added_to_the_live_log_and_the_echo_is_hidden(self):
        self.open()
        self.wait_for_command_prompt()
        before = self.browser.script("return document.getElementById('log').innerHTML")
        status = self.browser.driver.find_element(By.ID, "status")
        self.assertEqual((status.get_attribute("role"), status.get_attribute("aria-live")),
                         ("status", "off"))
        self.assertIn("Огонь на Чаячьем", status.text)
        self.assertEqual(self.browser.script("return document.title"), "Огонь на Чаячьем")
        self.enter("читать письмо")
        self.wait_for_line("Сменщику. Слег я со спиной")
        self.wait_for_command_prompt()
        self.assertTrue(self.browser.script("return document.getElementById('log').innerHTML")
                        .startswith(before), "a reply changed what the log held before")
        tree = self.browser.accessibility_tree()
        log = self.live_region(tree)
        properties = {p["name"]: p["value"]["value"] for p in log.get("properties", [])}
        self.assertEqual(properties.get("live"), "polite")
        spoken = "\n".join(self.texts_under(tree, log))
        self.assertIn("Сменщику. Слег я со спиной", spoken)
        hidden = self.browser.script(
            "return [...document.querySelectorAll('#log [aria-hidden=true]')].map((p) => p.textContent)")
        self.assertIn("читать письмо", hidden, "the typed command is not hidden")
        for echo in hidden:
            self.assertNotIn(echo, spoken.split("\n"), "the echo is read out")

    def test_the_spinner_and_the_screen_stay_out_of_the_accessibility_tree(self):
        self.open()
        self.wait_for_command_prompt()
        self.browser.driver.find_element(By.ID, "view").click()
        self.assertTrue(self.browser.wait_for_text("Огонь на Чаячьем"))
        tree = self.browser.accessibility_tree()
        names = [node.get("name", {}).get("value", "") for node in tree.values()
                 if not node.get("ignored")]
        self.assertFalse([name for name in names if "скрипучих" in name],
                         "the screen's rows are in the accessibility tree")


class Problems(ReaderPage):
    def setUp(self):
        self.browser = browser.Browser()

    def problem(self):
        self.assertTrue(self.browser.wait_until(lambda: self.browser.script(
            "return !document.getElementById('problem').hidden")), "no message on the page")
        return self.browser.driver.find_element(By.ID, "problem").text

    def assert_games_at_hand(self):
        links = [a.get_attribute("href") for a in self.browser.driver.find_elements(By.CSS_SELECTOR, "#open a")]
        self.assertTrue(any(link.endswith("?game=demo") for link in links), links)

    def test_an_address_naming_no_game_says_so(self):
        # (the address's query, what the message must hold)
        for query, said in [("?game=nosuch", "«nosuch»"), ("?game=%3Cb%3E", "«<b>»"),
                            ("?game=own", "Своей игры в этом браузере пока нет")]:
            with self.subTest(query=query):
                self.open(query)
                self.assertIn(said, self.problem())
                self.assert_games_at_hand()

    def choose(self, files):
        self.browser.driver.find_element(By.ID, "files").send_keys("\n".join(str(f) for f in files))

    def test_files_that_are_no_game_say_what_to_choose(self):
        cases = [  # (file names, contents, what the message must hold)
            ([HOSTILE[0] + ".txt"], [b"text"], HOSTILE[0]),
            (["verbs.dat"], [(SITE / "games" / "demo" / "verbs.dat").read_bytes()],
             "Без scenes.dat"),
            (["scenes.dat", "verbs.dat"], [b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", b"& x"], "не текст"),
            (["scenes.dat", "verbs.dat"], [b"hello world", b"x"], "не удалось прочитать как игру"),
        ]
        for names, contents, said in cases:
            with self.subTest(names=names), tempfile.TemporaryDirectory() as folder:
                self.open()
                self.assertTrue(self.browser.wait_for_text("Огонь на Чаячьем"))
                files = [pathlib.Path(folder) / name for name in names]
                for file, content in zip(files, contents):
                    file.write_bytes(content)
                self.choose(files)
                self.assertIn(said, self.problem())
                self.assert_games_at_hand()
                self.assertIsNone(self.browser.script("return window.pwned"))

    # A game opened from the player's files is untrusted: its texts are
    # shown as written in both views, the status line and the title.
    def test_a_game_whose_texts_are_markup_shows_them_as_text(self):
        starter = SITE / "games" / "starter"
        scenes = (starter / "scenes.dat").read_text(encoding="utf-8")
        title = '<i>"&amp;</span>'  # a title holds 31 bytes
        subtitle = "Проба: %s возьмите камень." % HOSTILE[0]
        scenes = (scenes.replace("Маленький мир", title)
                  .replace("Проба: возьмите камень.", subtitle)
                  .replace("Вы в *пустой* комнате.", "Вы в *%s* комнате." % HOSTILE[1])
                  .replace("Вы подняли камень.", "Вы подняли камень %s %s" % (HOSTILE[0], HOSTILE[2])))
        with tempfile.TemporaryDirectory() as folder:
            files = [pathlib.Path(folder) / name for name in ("verbs.dat", "scenes.dat")]
            files[0].write_bytes((starter / "verbs.dat").read_bytes())
            files[1].write_bytes(scenes.encode("utf-8"))
            self.open()
            self.assertTrue(self.browser.wait_for_text("Огонь на Чаячьем"))
            self.choose(files)
            self.assertTrue(self.browser.wait_for_text(title), self.screen())
        self.assertIn(subtitle, self.browser.screen_text())
        self.assertIn("Вы в %s комнате." % HOSTILE[1], self.browser.screen_text())
        self.browser.type(keys_for("взять камень") + Keys.ENTER)
        taken = "Вы подняли камень %s %s" % (HOSTILE[0], HOSTILE[2])
        self.assertTrue(self.browser.wait_for_text(taken), self.screen())
        self.browser.driver.find_element(By.ID, "view").click()
        self.wait_for_line(taken)
        for text in [title, subtitle, "Вы в %s комнате." % HOSTILE[1]]:
            self.assertTrue(any(text in line for line in self.log_lines()), self.log_lines())
        self.assertIn(title, self.browser.driver.find_element(By.ID, "status").text)
        self.assertEqual(self.browser.script("return document.title"), title)
        self.assertEqual(self.browser.script(
            "return document.querySelectorAll('main img, main script, #log b, #log span:not(.hl)').length"), 0)
        self.assertIsNone(self.browser.script("return window.pwned"))


class Figures(ReaderPage):
    """What the closing note reports: the first scene and the idle tab."""

    def setUp(self):
        self.browser = browser.Browser(phone=True)

    def test_the_idle_tab_stays_idle_in_either_view(self):
        self.open()
        self.wait_for_line("Вы стоите на скрипучих мостках")
        print("\nthe reader's first scene %.2f s after the page was opened"
              % (self.browser.script("return performance.now()") / 1000))
        self.wait_for_command_prompt()
        for view in ["classic", "reader"]:
            self.browser.script("if (mwkPage.state.view !== arguments[0]) "
                                "document.getElementById('view').click()", view)
            busy = self.browser.busy_share(IDLE_SECONDS)
            print("\nthe idle tab in the %s view: %.1f%% busy" % (view, 100 * busy))
            self.assertLess(busy, IDLE_LIMIT)


if __name__ == "__main__":
    unittest.main()
