"""The built site served on 127.0.0.1 and headless Chromium driven by
Selenium, for the browser tests and the measurements of the web edition.

Debian's python3-selenium, chromium and chromium-driver; run with
/usr/bin/python3.
"""
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMEDRIVER = "/usr/bin/chromedriver"


class Site:
    """The folder served on 127.0.0.1 at a free port; every request is kept
    as (path, status) so that a test can see what the page asked for."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.requests = []
        site = self

        # The handler of `python3 -m http.server`, as the README serves it.
        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_request(self, code="-", size="-"):
                site.requests.append((self.path, int(code) if isinstance(code, int) else code))

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=self.folder))
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        self.origin = f"http://127.0.0.1:{self._server.server_port}"

    def url(self, path="index.html"):
        return f"{self.origin}/{path}"

    def close(self):
        if self._server is None:
            return
        self._server.shutdown()
        self._server.server_close()
        self._server = None


class Browser:
    """One headless Chromium with a fresh profile. `language` sets the
    browser's language (--lang and the accepted languages)."""

    def __init__(self, language="en-US", width=1024, height=768):
        self._profile = tempfile.mkdtemp(prefix="combcalc-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        arguments = [
            "--headless=new",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--disable-dev-shm-usage",
            f"--user-data-dir={self._profile}",
            f"--window-size={width},{height}",
            f"--lang={language}",
        ]
        if os.geteuid() == 0:
            # Chromium refuses to start its sandbox as root.
            arguments.append("--no-sandbox")
        for argument in arguments:
            options.add_argument(argument)
        # Headless Chromium on Linux takes navigator.language from the
        # accepted languages, not from --lang alone.
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(60)

    def open(self, url, timeout=20):
        """Loads the page and waits until it says it is ready (module loaded,
        font in place)."""
        self.driver.get(url)
        deadline = time.monotonic() + timeout
        while self.driver.execute_script("return document.documentElement.dataset.ready") != "true":
            if time.monotonic() > deadline:
                raise AssertionError("the page did not become ready")
            time.sleep(0.02)
        # Every later answer of a click is recorded for the tests.
        self.driver.execute_script(
            "window.answers = [];"
            "document.addEventListener('combcalc:answered', e => window.answers.push(e.detail));")

    def answers(self):
        return self.driver.execute_script("return window.answers.length")

    def wait_for_answer(self, before, timeout=30):
        """Waits until the answer after the first `before` answers is in, and
        returns it ({ok, milliseconds})."""
        deadline = time.monotonic() + timeout
        while True:
            answers = self.driver.execute_script("return window.answers")
            if len(answers) > before:
                return answers[before]
            if time.monotonic() > deadline:
                raise AssertionError("no answer from the worker")
            time.sleep(0.005)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)
