"""Headless Chromium driven by Selenium, and the page's screen as text.

Debian's chromium, chromium-driver and python3-selenium; run with
/usr/bin/python3, which sees Debian's selenium.
"""
import atexit
import contextlib
import functools
import http.server
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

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
ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD_SECONDS = 900
# axe-core as web/package.json pins it (scripts/web.sh runs npm ci).
AXE_SCRIPT = ROOT / "web" / "node_modules" / "axe-core" / "axe.min.js"
# A phone: 390 x 844 CSS pixels, touch, a phone's user agent.
PHONE = {"deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True},
         "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
                      "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36"}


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


_site = {}


def site_address():
    """The page's address: built and served once per run by
    scripts/web.sh --serve on a free port, stopped when the run ends."""
    if "address" not in _site:
        _site["server"], _site["address"] = _serve_built_site()
        atexit.register(_stop_site)
    return _site["address"]


def _serve_built_site():
    port = free_port()
    log_path = os.path.join(tempfile.gettempdir(), "mwk-web-serve-%d.log" % port)
    with open(log_path, "w") as log:
        server = subprocess.Popen([str(ROOT / "scripts" / "web.sh"), "--serve", str(port)],
                                  stdout=log, stderr=subprocess.STDOUT)
    address = "http://127.0.0.1:%d/" % port
    deadline = time.monotonic() + BUILD_SECONDS
    while time.monotonic() < deadline and server.poll() is None:
        try:
            urllib.request.urlopen(address, timeout=2).close()
            return server, address
        except OSError:
            time.sleep(0.2)
    server.terminate()
    raise RuntimeError("scripts/web.sh --serve did not serve the page; see " + log_path)


def _stop_site():
    _site["server"].terminate()
    _site["server"].wait()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """One Chromium with a fresh profile (so an empty IndexedDB); `phone`
    emulates PHONE instead of a desktop window."""

    def __init__(self, width=1000, height=760, phone=False):
        self.profile = tempfile.mkdtemp(prefix="mwk-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="mwk-downloads-")
        options = webdriver.ChromeOptions()
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + self.profile)
        options.add_argument("--window-size=%d,%d" % (width, height))
        if phone:
            options.add_experimental_option("mobileEmulation", PHONE)
        options.binary_location = "/usr/bin/chromium"
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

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

    def axe_violations(self):
        """axe-core's violations on the page as it stands: (rule, [targets])."""
        if not self.script("return typeof axe !== 'undefined'"):
            self.script(AXE_SCRIPT.read_text(encoding="utf-8"))
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document).then((r) => done(JSON.stringify(r.violations)),
                                   (e) => done(JSON.stringify([{id: 'axe failed: ' + e}])));""")
        return [(v["id"], [n["target"] for n in v.get("nodes", [])]) for v in json.loads(result)]

    def accessibility_tree(self):
        """Chromium's accessibility tree: nodes by id, each with its role,
        name, ignored flag, properties and child ids."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return {node["nodeId"]: node for node in nodes}

    def downloaded(self, seconds=10):
        """The text of the one file downloaded so far, once it is complete."""
        folder = pathlib.Path(self.downloads)
        done = lambda: [f for f in folder.iterdir() if not f.name.endswith(".crdownload")]
        if not self.wait_until(lambda: bool(done()), seconds):
            return None
        return done()[0].read_text(encoding="utf-8")
