"""Headless Chromium driven by Selenium, and the page's screen as text.

Debian's chromium, chromium-driver and python3-selenium; run with
/usr/bin/python3, which sees Debian's selenium.
"""
import contextlib
import functools
import http.server
import shutil
import socket
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains

ROWS = 25
COLUMNS = 80
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]
POLL_SECONDS = 0.02


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@contextlib.contextmanager
def serving(folder):
    """Serves a folder on a free localhost port; yields the page's address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """One Chromium with a fresh profile (so an empty IndexedDB)."""

    def __init__(self, width=1000, height=760):
        self.profile = tempfile.mkdtemp(prefix="mwk-chromium-")
        options = webdriver.ChromeOptions()
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + self.profile)
        options.add_argument("--window-size=%d,%d" % (width, height))
        options.binary_location = "/usr/bin/chromium"
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, address):
        self.driver.get(address)

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def screen_text(self):
        return self.script("return document.getElementById('screen').textContent")

    def rows(self):
        """The screen's rows as shown, without their trailing blanks."""
        return [row.rstrip() for row in self.screen_text().split("\n")]

    def wait_until(self, predicate, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            if predicate():
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(POLL_SECONDS)

    def wait_for_text(self, text, seconds=10):
        return self.wait_until(lambda: text in self.screen_text(), seconds)

    def type(self, keys):
        """Presses the keys (Selenium's key names included) as keyboard events."""
        ActionChains(self.driver).send_keys(keys).perform()

    def busy_share(self, seconds):
        """The share of `seconds` that the page's main thread spent in tasks."""
        self.driver.execute_cdp_cmd("Performance.enable", {})

        def metrics():
            reply = self.driver.execute_cdp_cmd("Performance.getMetrics", {})
            return {metric["name"]: metric["value"] for metric in reply["metrics"]}
        before = metrics()
        time.sleep(seconds)
        after = metrics()
        busy = after["TaskDuration"] - before["TaskDuration"]
        return busy / (after["Timestamp"] - before["Timestamp"])

    def page_state(self, name):
        return self.script("return mwkPage.state[arguments[0]]", name)

    def ended_line_shown(self):
        return self.script("return !document.getElementById('ended').hidden")

    def colours_of(self, text):
        """The text and background colours of the element around `text`."""
        return self.script("""
            const span = [...document.querySelectorAll('#screen span[class]')]
                .find((s) => s.textContent.includes(arguments[0]));
            if (!span) return null;
            const style = getComputedStyle(span);
            return [style.color, style.backgroundColor];""", text)
