"""The page opened from disk (file://), and where the browser starts no
worker there.
"""

import os
import time

from selenium.webdriver.common.keys import Keys

from browser_support import EXACT_TEXTS, OPTIONS, Page


# Where a browser starts no worker for the page: its constructor refuses,
# or the worker fails as it starts (the error of a page opened from disk in
# browsers that will not run it).
REFUSING_WORKERS = {
    "constructor": "window.Worker = function () { throw new DOMException('refused', 'SecurityError'); };",
    "error event": """window.Worker = class {
                        constructor() { setTimeout(() => this.onerror && this.onerror(new ErrorEvent('error')), 10); }
                        postMessage() {} terminate() {} };""",
}


SERVE_NOTICE = {
    "en": "This browser does not run the computations of a page opened from a file. Serve the calculator's "
          "folder from a web server, for example: python3 -m http.server -d build-web",
    "ru": "Этот браузер не выполняет вычисления страницы, открытой из файла. Откройте папку калькулятора через "
          "веб-сервер, например: python3 -m http.server -d build-web",
}


class FileTest(Page):
    """The page opened from disk (file://), as a double click opens it."""

    def setUp(self):
        self.url = "file://" + os.path.join(os.path.abspath(OPTIONS.site), "index.html")
        self.browser.open(self.url)
        self.window = self.driver.execute_script("return self.COMBCALC_WINDOW")

    def test_the_page_opened_from_disk_computes_with_its_font(self):
        self.assertEqual(self.active(), "Edit4")
        # The module from its script: a page opened from disk fetches nothing.
        self.assertEqual(self.js("return typeof self.COMBCALC_WASM"), "string")
        loaded = self.js("return [...document.fonts].filter(f => f.status === 'loaded').map(f => f.family)")
        self.assertIn("combcalc DejaVu Sans", [family.strip('"') for family in loaded])
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('Edit4')).fontFamily")
                         .split(",")[0].strip('"'), "combcalc DejaVu Sans")
        block = self.block_of("Stirling2")
        self.type_into(block["kBox"], "3")
        self.type_into(block["nBox"], "6")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "90")
        self.type_into(block["kBox"], "16")
        self.type_into(block["nBox"], "16")
        self.assertFalse(self.press(block["button"])["ok"])
        self.assertEqual(self.error_box()["text"], "Integer overflow.")
        line = EXACT_TEXTS[self.spoken][("Stirling2", "16", "16")][1]
        deadline = time.monotonic() + 20
        while self.js("return document.getElementById('ErrorBoxExact').textContent") != line:
            self.assertLess(time.monotonic(), deadline, "no exact count under the message")
            time.sleep(0.01)
        self.keys(Keys.ENTER)
        self.assertTrue(self.js("return document.getElementById('ServeNotice').hidden"))
        severe = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(severe, [])

    def test_where_no_worker_starts_the_page_says_so_and_stays_usable(self):
        for name, script in REFUSING_WORKERS.items():
            with self.subTest(name):
                added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
                try:
                    self.driver.get(self.url)
                    deadline = time.monotonic() + 10
                    while self.js("return document.getElementById('ServeNotice').hidden"):
                        self.assertLess(time.monotonic(), deadline, "no notice")
                        time.sleep(0.02)
                    notice = self.js("const n = document.getElementById('ServeNotice'); const r = n.getBoundingClientRect();"
                                     "return [n.textContent, n.getAttribute('role'), r.width > 0 && r.height > 0]")
                    self.assertEqual(notice, [SERVE_NOTICE[self.spoken], "alert", True])
                    self.assertEqual(self.active(), "Edit4")
                    # A press computes nothing and locks nothing: keys still go on.
                    self.focus_by_tab("Button2")
                    self.keys(Keys.ENTER)
                    self.assertFalse(self.js("return document.documentElement.classList.contains('busy')"))
                    self.assertFalse(self.error_box()["open"])
                    self.keys(Keys.TAB)
                    self.assertEqual(self.active(), "Edit1")
                    self.keys("7")
                    self.assertEqual(self.value("Edit1"), "7")
                finally:
                    self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                {"identifier": added["identifier"]})


class RussianFileTest(FileTest):
    language = "ru-RU"
    spoken = "ru"
