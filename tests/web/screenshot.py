"""Takes the README's picture of the demo in the browser: the page's screen
after a few commands. Usage: screenshot.py SITE-FOLDER PNG-FILE"""
import os
import sys

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
from web_test import keys_for  # noqa: E402

COMMANDS = ["читать письмо", "привязать лодку"]


def main(site, picture):
    with browser.serving(site) as address:
        chromium = browser.Browser(width=1000, height=820)
        try:
            chromium.open(address)
            if not chromium.wait_for_text("Огонь на Чаячьем"):
                sys.exit("screenshot.py: the demo did not start")
            for command in COMMANDS:
                chromium.type(keys_for(command) + Keys.ENTER)
            if not chromium.wait_for_text("счет +5"):
                sys.exit("screenshot.py: the demo did not answer")
            chromium.type(keys_for("осмотреть"))
            chromium.wait_for_text(" осмотреть")
            chromium.driver.find_element("id", "screen").screenshot(picture)
        finally:
            chromium.quit()
    print("screenshot.py: wrote " + picture)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
