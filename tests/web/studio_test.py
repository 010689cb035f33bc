"""The studio in headless Chromium: the demo edited, checked, mapped, played,
replayed, kept, exported, imported and released; a hostile game stays text.

Run with /usr/bin/python3 (web_test.py runs it with the page's other tests);
the page is built and served once with scripts/web.sh --serve.
"""
import glob
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
import web_test  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = ROOT / "build-web"
AXE = ROOT / "web" / "node_modules" / "axe-core" / "axe.min.js"
# "3 -1 7 1": the exits of scene 2; a 7 typed after "3 -1 " sends the exit
# north to scene 77, which the game lacks.
DEMO_SCENES = (ROOT / "games" / "demo" / "scenes.dat").read_text(encoding="utf-8")
MISTAKE_LINE = DEMO_SCENES.split("\n").index("3 -1 7 1") + 1
MISTAKE_COLUMN = 6
# At most 30 letters: it stands where the game shows a 30-letter title.
HOSTILE = "<img src=x onerror=mwkRan=1>"
HOSTILE_COMMENT = "</script><img src=x onerror=mwkRan=2> <!-- \"'"


def hostile_game(folder):
    """The starter with markup in its comment, as its title and as its
    scene's name."""
    shutil.copytree(ROOT / "games" / "starter", folder)
    scenes = (folder / "scenes.dat").read_text(encoding="utf-8")
    for name in ["Маленький мир", "Комната"]:
        scenes = scenes.replace("& %s /" % name, "& %s /" % HOSTILE)
    (folder / "scenes.dat").write_text(HOSTILE_COMMENT + "\n" + scenes, encoding="utf-8")
    return folder


def axe_violations(chromium):
    """What axe finds on the page (its frames left out), one line a rule."""
    chromium.script(AXE.read_text(encoding="utf-8"))
    return chromium.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {iframes: false}).then((r) => done(r.violations.map((v) =>
            v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));""")


class StudioTest(unittest.TestCase):
    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="mwk-downloads-")
        self.browser = browser.Browser(width=1400, height=900)
        self.browser.driver.execute_cdp_cmd(
            "Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})

    def tearDown(self):
        self.browser.quit()
        shutil.rmtree(self.downloads, ignore_errors=True)

    def script(self, code, *args):
        return self.browser.script(code, *args)

    def wait(self, predicate, message, seconds=10):
        self.assertTrue(self.browser.wait_until(predicate, seconds), message)

    def open_studio(self, query="?game=demo"):
        self.browser.open(browser.site_address() + "studio.html" + query)
        self.wait(lambda: self.script("return !!(window.mwkStudio && mwkStudio.checksDone > 0)"),
                  "the studio never checked its project", 30)

    def text_of(self, element_id):
        return self.script("return document.getElementById(arguments[0]).textContent", element_id)

    def editor_text(self, file):
        return self.script("return mwkStudio.editors.text(arguments[0])", file)

    def cursor(self):
        """The shown file and the cursor's line and column, from 1."""
        return self.script("""
            const editors = mwkStudio.editors, view = editors.views[editors.shown];
            const head = view.state.selection.main.head, line = view.state.doc.lineAt(head);
            return [editors.shown, line.number, head - line.from + 1];""")

    def type_at(self, file, line, column, keys):
        self.script("mwkStudio.editors.goTo(arguments[0], arguments[1], arguments[2])",
                    file, line, column)
        ActionChains(self.browser.driver).send_keys(keys).perform()

    def problems(self):
        return self.script("""return [...document.querySelectorAll('#problems button')]
                              .map((b) => b.textContent)""")

    def gutter_lines(self, severity):
        """The line numbers beside which the gutter marks a problem."""
        return self.script("""
            const view = mwkStudio.editors.views[mwkStudio.editors.shown];
            return [...view.dom.querySelectorAll('.cm-lint-marker-' + arguments[0])].map((m) =>
                view.state.doc.lineAt(view.lineBlockAtHeight(
                    m.getBoundingClientRect().top + 2 - view.documentTop).from).number);""",
                           severity)

    def downloaded(self, suffix):
        found = []
        self.wait(lambda: found.extend(f for f in glob.glob(self.downloads + "/*" + suffix)
                                       if os.path.getsize(f) > 0) or found,
                  "nothing ending in %s was downloaded" % suffix)
        time.sleep(0.2)  # the file is complete once its name is final
        return found[0]

    def import_files(self, input_id, paths):
        self.script("mwkStudio.checksDone = 0")
        self.browser.driver.find_element("id", input_id).send_keys("\n".join(map(str, paths)))
        self.wait(lambda: self.script("return mwkStudio.checksDone > 0"), "the import never checked")

    # --- the game frame

    def in_game(self, work):
        driver = self.browser.driver
        driver.switch_to.frame(driver.find_element("id", "play"))
        try:
            return work()
        finally:
            driver.switch_to.default_content()

    def game_screen(self):
        """The text of the game's view: the reader's log or the classic screen."""
        return self.in_game(lambda: self.script("""
            const reader = document.getElementById('reader');
            const shown = reader && !reader.hidden ? document.getElementById('log')
                                                   : document.getElementById('screen');
            return shown ? shown.textContent : '';"""))

    def wait_for_game(self, text, seconds=10):
        self.wait(lambda: text in self.game_screen(), "the game never showed «%s»:\n%s" % (
            text, self.game_screen()), seconds)

    def type_in_game(self, command):
        """Types a command into the game's view and sends it."""
        def typing():
            field = self.script("""
                const reader = document.getElementById('reader');
                return reader && !reader.hidden ? document.getElementById('command')
                                                : document.body;""")
            field.click()
            self.browser.type(web_test.keys_for(command) + Keys.ENTER)
        self.in_game(typing)

    # --- the tests

    def test_a_mistake_shows_at_its_line_and_the_cursor_goes_there(self):
        self.open_studio()
        self.assertIn("0 errors", self.text_of("check-summary"))
        self.type_at("scenes.dat", MISTAKE_LINE, MISTAKE_COLUMN, "7")
        typed = time.monotonic()
        self.wait(lambda: any("scenes.dat:%d:" % MISTAKE_LINE in p for p in self.problems()),
                  "the mistake never reached the list: %s" % self.problems(), 1)
        self.assertLess(time.monotonic() - typed, 1)
        self.assertIn("77", self.problems()[0])
        self.assertEqual(self.gutter_lines("error"), [MISTAKE_LINE])
        self.script("mwkStudio.editors.goTo('verbs.dat', 1, 1)")
        self.browser.driver.find_element("css selector", "#problems button").click()
        self.assertEqual(self.cursor(), ["scenes.dat", MISTAKE_LINE, MISTAKE_COLUMN])
        ActionChains(self.browser.driver).send_keys(Keys.DELETE).perform()
        self.wait(lambda: not self.problems(), "the fix left problems: %s" % self.problems())
        self.assertEqual(self.gutter_lines("error"), [])

    def test_a_fixed_game_plays_on_from_the_same_place(self):
        self.open_studio()
        self.wait_for_game("Вы стоите на скрипучих мостках")
        for command in ["привязать лодку", "идти на север"]:
            self.type_in_game(command)
        self.wait_for_game("Вы успешно перешли на локацию")
        self.type_at("scenes.dat", MISTAKE_LINE, MISTAKE_COLUMN, "7")
        self.wait(lambda: self.problems(), "the mistake was never reported")
        # The fix comes with a new word in the fork's description; a game with
        # an error is not restarted meanwhile.
        self.assertIn("Вы успешно перешли на локацию", self.game_screen())
        ActionChains(self.browser.driver).send_keys(Keys.BACKSPACE).perform()
        fork = self.editor_text("scenes.dat").index("Тропа разбегается в три")
        line = self.editor_text("scenes.dat")[:fork].count("\n") + 1
        self.type_at("scenes.dat", line, 1, "Новая ")
        self.wait(lambda: not self.problems(), "the fix left problems: %s" % self.problems())
        self.wait(lambda: "Повторено команд: 2" in self.text_of("play-status"),
                  "the game did not restart replaying: " + self.text_of("play-status"))
        self.wait_for_game("Развилка")
        self.type_in_game("осмотреться")
        self.wait_for_game("Новая Тропа разбегается в три стороны")

    def test_a_command_that_no_longer_fits_stops_the_replay(self):
        self.open_studio()
        self.wait_for_game("Вы стоите на скрипучих мостках")
        for command in ["читать письмо", "привязать лодку", "идти на север"]:
            self.type_in_game(command)
        self.wait_for_game("Вы успешно перешли на локацию")
        self.wait(lambda: len(self.script("return mwkStudio.project.playLines")) == 3,
                  "the typed lines were not kept")
        verbs = self.editor_text("verbs.dat")
        line = verbs[:verbs.index("& привязать")].count("\n") + 1
        self.type_at("verbs.dat", line, 3, "ъ")  # «ъпривязать»: no verb «привязать» now
        self.wait(lambda: "больше не подходит" in self.text_of("play-status"),
                  "the replay did not stop: " + self.text_of("play-status"))
        self.assertIn("«ghbdzpfnm kjlre»", self.text_of("play-status"))  # as typed
        self.wait_for_game("Сменщику")
        self.assertNotIn("Развилка", self.game_screen())

    def test_the_map_shows_the_demos_places_and_leads_to_their_records(self):
        self.open_studio()
        self.wait(lambda: self.script("return mwkStudio.mapScenes") == 10,
                  "the map shows: " + self.text_of("map-status"))
        labels = self.script("""return [...document.querySelectorAll('#map g.node text')]
                                .map((t) => t.textContent)""")
        self.assertIn("6: Сарай", labels)
        self.script("""[...document.querySelectorAll('#map g.node')].find((n) =>
            n.textContent.includes('6: Сарай')).dispatchEvent(new MouseEvent('click'))""")
        shown, line, column = self.cursor()
        self.assertEqual(shown, "scenes.dat")
        self.assertTrue(self.editor_text("scenes.dat").split("\n")[line - 1]
                        .startswith("& Сарай"))

    def test_the_walkthrough_passes_and_a_broken_step_is_shown_failed(self):
        self.open_studio()
        self.wait(lambda: "Пройдено" in self.text_of("walkthrough-status"),
                  "the walkthrough: " + self.text_of("walkthrough-status"), 20)
        marks = self.script("""return [...document.querySelectorAll('#steps .mark')]
                               .map((m) => m.textContent)""")
        self.assertTrue(marks and set(marks) == {"пройдено"}, marks)
        text = self.editor_text("walkthrough.txt")
        line = text[:text.index("Сменщику")].count("\n") + 1
        self.type_at("walkthrough.txt", line, 1, "Не ")
        self.browser.driver.find_element("id", "replay").click()
        self.wait(lambda: "Ошибка в строке %d" % line in self.text_of("walkthrough-status"),
                  "the walkthrough: " + self.text_of("walkthrough-status"))
        failed = self.script("return document.querySelector('#steps .failed button').textContent")
        self.assertIn("строка %d" % line, failed)

    def solve(self):
        self.browser.driver.find_element("id", "solve").click()
        self.wait(lambda: "Полный счет достижим" in self.text_of("walkthrough-status"),
                  "the solver: " + self.text_of("walkthrough-status"), 30)
        return self.text_of("solution-report")

    def test_the_solver_proves_the_demo_and_its_walkthrough_passes(self):
        self.open_studio()
        self.wait(self.browser.driver.find_element("id", "solve").is_enabled,
                  "the solver is not offered")
        report = self.solve()
        self.assertIn("full score 100", report)
        self.assertIn("dead ends: none", report)
        self.browser.driver.find_element("id", "use-solution").click()
        self.assertTrue(self.editor_text("walkthrough.txt").startswith("# The shortest play"))
        self.wait(lambda: "Пройдено: 28 commands, score 100" in self.text_of("walkthrough-status"),
                  "the solver's walkthrough: " + self.text_of("walkthrough-status"))

    def test_a_dead_end_the_solver_finds_leads_to_its_action(self):
        self.open_studio()
        # The lamp lit before the boat is tied: the boat drifts off for good.
        self.script("""
            const view = mwkStudio.editors.views['scenes.dat'], text = view.state.doc.toString();
            const from = text.indexOf(arguments[0]);
            view.dispatch({changes: {from, to: from + arguments[0].length, insert: arguments[1]}});""",
                    "4 9 1 1 8 1 1 1 1 0 0 0 - -1000", "4 9 1 1 8 1 0 0 0 - -1000")
        self.wait(lambda: self.script("return mwkStudio.checksDone") > 1, "no check of the edit")
        self.solve()
        dead_end = [b for b in self.browser.driver.find_elements(
            "css selector", "#solution-report button") if "dead end" in b.text]
        self.assertTrue(dead_end, self.text_of("solution-report"))
        line = int(dead_end[0].text.split(":")[1])
        dead_end[0].click()
        shown, at, _ = self.cursor()
        self.assertEqual([shown, at], ["scenes.dat", line])
        self.assertTrue(self.editor_text("scenes.dat").split("\n")[line - 1].startswith("5 1 4 9"))

    def test_edits_outlive_a_reload(self):
        self.open_studio()
        self.type_at("mwk.cfg", 1, 1, "Правка ")
        self.wait(lambda: self.script("return !!mwkStudio.saved"), "the edit was never stored")
        self.browser.driver.refresh()
        self.open_studio()
        self.assertTrue(self.editor_text("mwk.cfg").startswith("Правка Цвета"))
        self.assertTrue(self.text_of("storage"), "the storage's answer is not shown")
        self.assertIn("Экспорт .zip", self.text_of("export-reminder"))

    def test_an_exported_project_imports_as_it_was(self):
        self.open_studio()
        self.type_at("scenes.dat", 12, 1, "Изменено. ")
        self.wait(lambda: self.script("return !!mwkStudio.saved"), "the edit was never stored")
        before = self.script("return mwkStudio.project")
        self.browser.driver.find_element("id", "export-zip").click()
        exported = self.downloaded(".zip")
        self.wait(lambda: self.script("return document.getElementById('export-reminder').hidden"),
                  "the reminder stayed after the export")
        with zipfile.ZipFile(exported) as archive:
            self.assertEqual(archive.read("scenes.dat").decode("utf-8"), before["files"]["scenes.dat"])
            self.assertEqual(archive.read("game.id").decode().strip(), before["gameId"])
        self.import_files("import-zip", [exported])
        after = self.script("return mwkStudio.project")
        self.assertNotEqual(after["id"], before["id"])
        self.assertEqual(after["files"], before["files"])
        self.assertEqual(after["gameId"], before["gameId"])
        titles = self.script("return [...document.querySelectorAll('#project option')]"
                             ".map((o) => o.textContent)")
        self.assertEqual(titles.count("Огонь на Чаячьем"), 2)

    def test_the_studio_has_no_accessibility_violations(self):
        # Side by side on a wide window, as tabs on a narrow one.
        for width, pane in [(1400, None), (700, "tab-map"), (700, "tab-walkthrough")]:
            self.browser.driver.set_window_size(width, 900)
            self.open_studio()
            self.wait(lambda: self.script("return mwkStudio.mapScenes") == 10, "no map")
            if pane:
                self.browser.driver.find_element("id", pane).click()
            self.assertEqual(axe_violations(self.browser), [], "%d pixels wide, %s" % (width, pane))


class ReleasedGame(web_test.PageTest):
    """A released file opened from file://, with no server."""

    def setUp(self):
        super().setUp()
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="mwk-release-"))

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.folder, ignore_errors=True)

    def release_from_studio(self, query, files=None):
        """Opens the studio (importing `files` when given), publishes and
        returns the released file's path."""
        studio = self.studio = StudioTest("run")
        studio.browser = self.browser
        studio.downloads = str(self.folder)
        self.browser.driver.execute_cdp_cmd(
            "Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": studio.downloads})
        studio.open_studio(query)
        self.game_id = self.browser.script("return mwkStudio.project.gameId")
        if files:
            studio.import_files("open-files", files)
        self.browser.driver.find_element("id", "publish").click()
        return studio.downloaded(".html")

    def open(self, query=""):
        self.browser.open(self.released.as_uri() + query)

    def test_the_released_demo_plays_from_a_file_to_the_full_score(self):
        self.released = pathlib.Path(self.release_from_studio("?game=demo"))
        self.assertLessEqual(self.released.stat().st_size, 300 * 1024)
        self.open()
        self.assertEqual(self.browser.driver.title, "Огонь на Чаячьем")
        self.wait_for("Огонь на Чаячьем")
        self.assertEqual(axe_violations(self.browser), [])
        self.play("games/demo/walkthrough.txt")
        # Its saves are kept under the game's own identifier.
        databases = self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "indexedDB.databases().then((list) => done(list.map((d) => d.name)));")
        self.assertIn("/play/game-" + self.game_id, databases)

    def test_a_hostile_games_texts_stay_text_in_the_studio_and_when_released(self):
        game = hostile_game(self.folder / "hostile")
        files = [game / name for name in ("verbs.dat", "scenes.dat", "mwk.cfg")]
        released = self.release_from_studio("", files)
        problems = self.browser.script("return document.getElementById('problems').textContent")
        self.assertIsNone(self.browser.script("return window.mwkRan"))
        self.assertIsNone(self.browser.script(
            "return document.querySelector('#map img, #problems img, header img')"))
        self.assertIn(HOSTILE, self.browser.script(
            "return document.getElementById('project').textContent"), problems)
        labels = self.browser.script("return document.getElementById('map').textContent")
        self.assertIn(HOSTILE, labels)
        # A problem that quotes the markup shows it as written.
        studio = self.studio
        scenes = studio.editor_text("scenes.dat")
        exits = scenes.index("-1 -1 -1 -1", scenes.index("-1 -1 -1 -1") + 1)
        studio.type_at("scenes.dat", scenes[:exits].count("\n") + 1, 1, HOSTILE + " ")
        studio.wait(lambda: any("found '<img'" in p for p in studio.problems()),
                    "no problem quoting the markup: %s" % studio.problems())
        self.assertIsNone(self.browser.script("return document.querySelector('img')"))
        self.assertIsNone(self.browser.script("return window.mwkRan"))
        self.released = pathlib.Path(released)
        self.open()
        self.wait_for(HOSTILE)
        self.assertIsNone(self.browser.script("return window.mwkRan"))
        self.assertIsNone(self.browser.script("return document.querySelector('img')"))
        self.assertEqual(self.browser.driver.title, HOSTILE)


class ConsoleRelease(unittest.TestCase):
    def test_the_console_keeps_the_games_identifier_in_its_folder(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="mwk-console-release-"))
        try:
            game = folder / "demo"
            shutil.copytree(ROOT / "games" / "demo", game)
            outputs = []
            for n in range(2):
                out = folder / ("demo%d.html" % n)
                subprocess.run(["node", str(ROOT / "build-emscripten" / "release.cjs"), str(SITE),
                                str(game), str(out)], check=True, capture_output=True)
                outputs.append(out.read_text(encoding="utf-8"))
            identifier = (game / "game.id").read_text().strip()
            self.assertRegex(identifier, "^[0-9a-f]{16}$")
            self.assertEqual(outputs[0], outputs[1])
            self.assertIn('"id":"%s"' % identifier, outputs[0])
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
