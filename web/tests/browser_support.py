"""What the browser tests share: the options they run with, the page that
each test loads afresh in one browser per suite (Page), with the helpers
that type, press and read, the computations of every block, the exact
count's helpers (ExactCountPage) and the phone's emulation and axe-core.
"""

import argparse
import json
import os
import time
import unittest
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site  # noqa: E402


OPTIONS = argparse.Namespace(site=None, desktop_controls={}, desktop_dump=None, native_cli=None, axe=None,
                             screenshot=None, phone_screenshot=None)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


# One computation per block, by routine: (n text, k text, result with ".").
COMPUTATIONS = {
    "Arrangements": ("7", "3", "210"),
    "IntPower": ("3", "13", "1594323"),
    "Combinations": ("2", "5", "0.0166666666666667"),
    "CombinationsRep": ("10", "4", "715"),
    "Rencontres": ("7", "2", "924"),
    "Derangements": ("10", None, "1334961"),
    "DistinctIntoDistinct": ("5", "3", "243"),
    "Surjections": ("5", "3", "150"),
    "IdenticalIntoDistinct": ("5", "3", "21"),
    "IdenticalOntoDistinct": ("5", "3", "6"),
    "DistinctIntoIdentical": ("5", "3", "41"),
    "Stirling2": ("5", "3", "25"),
    "PartitionsAtMost": ("10", "3", "14"),
    "PartitionsExactly": ("10", "3", "8"),
}


# The rectangle of every control relative to the client area, its tag, its
# texts and its focus settings, as the page shows them.
CONTROLS_SCRIPT = """
const form = document.getElementById('Form1');
const f = form.getBoundingClientRect();
return [...form.children].map(e => {
  const r = e.getBoundingClientRect();
  return {name: e.id, tag: e.tagName, left: r.left - f.left, top: r.top - f.top,
          width: r.width, height: r.height, text: e.tagName === 'INPUT' ? e.value : e.textContent,
          readOnly: !!e.readOnly, tabIndex: e.tabIndex, ariaLabel: e.getAttribute('aria-label'),
          ariaDescription: e.getAttribute('aria-description'),
          fontPixels: parseFloat(getComputedStyle(e).fontSize),
          fontFamily: getComputedStyle(e).fontFamily};
});
"""


class Page(unittest.TestCase):
    """Shared by the suites: the site, one browser, a fresh load per test."""

    language = "en-US"  # the browser's
    spoken = "en"  # the accessible texts' language that goes with it

    @classmethod
    def setUpClass(cls):
        cls.site = Site(OPTIONS.site)
        cls.browser = Browser(language=cls.language)
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.close()

    def setUp(self):
        self.browser.open(self.site.url())
        self.window = self.driver.execute_script("return self.COMBCALC_WINDOW")

    # --- helpers ---------------------------------------------------------------

    def check_against_the_desktop_window(self):
        """Names, descriptions, texts and places as the Qt window has them
        for the same language (window_controls_dump)."""
        self.assertEqual(self.js("return document.documentElement.dataset.accessibleLanguage"), self.spoken)
        if self.language not in OPTIONS.desktop_controls:
            self.skipTest(f"no --desktop-controls {self.language}=FILE")
        with open(OPTIONS.desktop_controls[self.language], encoding="utf-8") as lines:
            desktop = {c["name"]: c for c in map(json.loads, lines)}
        controls = {c["name"]: c for c in self.js(CONTROLS_SCRIPT)}
        self.assertEqual(set(desktop), set(controls))
        for name, control in controls.items():
            with self.subTest(name):
                expected = desktop[name]
                self.assertEqual(control["ariaLabel"], expected["accessibleName"])
                self.assertEqual(control["ariaDescription"], expected["accessibleDescription"])
                self.assertEqual(control["text"], expected["text"])
                self.assertEqual((control["left"], control["top"]), (expected["left"], expected["top"]))
                # Both draw DejaVu Sans; the desktop rounds each metric up.
                self.assertLessEqual(abs(control["width"] - expected["width"]), 1.5)
                self.assertLessEqual(abs(control["height"] - expected["height"]), 1.5)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def active(self):
        return self.js("return document.activeElement.id")

    def selection(self, name):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return [e.selectionStart, e.selectionEnd, e.value.length];", name)

    def value(self, name):
        return self.js("return document.getElementById(arguments[0]).value", name)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def focus_by_tab(self, name):
        """Tabs from the current focus to the named control."""
        for _ in range(len(self.window["keyboardOrder"]) + 1):
            if self.active() == name:
                return
            self.keys(Keys.TAB)
        self.fail(f"Tab never reached {name}")

    def type_into(self, name, text):
        """Enters the box with Tab (which selects its text) and types."""
        self.focus_by_tab(name)
        if text == "":
            self.keys(Keys.DELETE)
        else:
            self.keys(text)

    def block_of(self, routine):
        return next(b for b in self.window["blocks"] if b["routine"] == routine)

    def press(self, button, key=Keys.ENTER):
        """Presses an OK button from the keyboard; returns the answer."""
        self.focus_by_tab(button)
        before = self.browser.answers()
        self.keys(key)
        return self.browser.wait_for_answer(before)

    def error_box(self):
        return self.js("""
            const box = document.getElementById('ErrorBox');
            return {open: box.open, modal: box.matches(':modal'), role: box.getAttribute('role'),
                    title: document.getElementById('ErrorBoxTitle').textContent,
                    labelledBy: box.getAttribute('aria-labelledby'),
                    text: document.getElementById('ErrorBoxText').textContent,
                    textElements: document.getElementById('ErrorBoxText').childElementCount,
                    icon: document.getElementById('ErrorBoxIcon').naturalWidth,
                    buttons: [...box.querySelectorAll('button')].map(b => b.textContent),
                    focused: box.contains(document.activeElement)};""")


# Every message the page posts to a worker, with the worker's number in
# the order the page made them (of the compiled module, whether it is one):
# installed before the page's scripts run.
WORKER_MESSAGES_SCRIPT = """
window.workerMessages = [];
const workers = new WeakMap();
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, ...rest) {
  if (!workers.has(this)) workers.set(this, (window.workerCount = (window.workerCount || 0) + 1));
  const copy = message.type === 'module' ? {type: 'module', compiled: message.module instanceof WebAssembly.Module}
                                         : JSON.parse(JSON.stringify(message));
  window.workerMessages.push({worker: workers.get(this), message: copy});
  return post.call(this, message, ...rest);
};
"""


# What the page says about the exact count, in each language it speaks:
# (routine, n text, k text) -> the result box's popover, or the error box's
# message and second line ("" for none), which is laid out as one unit (its
# spaces no-break ones). The separator is the language's.
EXACT_TEXTS = {
    "en": {
        ("Derangements", "20", None): "8.95014631192902E17 / Exact value: 895014631192902121",
        ("Arrangements", "3", "5"):
            "6 / Exact value: 0\nThe shown number is what the calculation steps give; the exact value is 0.",
        ("Stirling2", "16", "16"): ("Integer overflow.", "Exact\u00a0value:\u00a01"),
        ("Combinations", "1755", "0"): ("Floating point overflow.", "Exact\u00a0value:\u00a01"),
        ("Combinations", "x", "0"): ("'x' is not a valid integer value.", ""),
    },
    "ru": {
        ("Derangements", "20", None): "8,95014631192902E17 / Точное значение: 895014631192902121",
        ("Arrangements", "3", "5"):
            "6 / Точное значение: 0\nПоказанное число — то, что дают шаги вычисления; точное значение равно 0.",
        ("Stirling2", "16", "16"): ("Integer overflow.", "Точное\u00a0значение:\u00a01"),
        ("Combinations", "1755", "0"): ("Floating point overflow.", "Точное\u00a0значение:\u00a01"),
        ("Combinations", "x", "0"): ("'x' is not a valid integer value.", ""),
    },
}


# The result box's description while its count is on the way, and with a
# count that is the shown number itself: {result}, {count}.
PENDING = {"en": "{result} / Exact value: computing…", "ru": "{result} / Точное значение: вычисляется…"}


POPOVER_SCRIPT = """
const p = document.getElementById('ResultPopover');
const t = document.getElementById('ResultPopoverText');
const b = document.getElementById('ResultPopoverCopy');
const r = p.getBoundingClientRect();
return {shown: !p.hidden && r.width > 0, text: t.textContent, children: t.childElementCount,
        role: t.getAttribute('role'), left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        fontPixels: parseFloat(getComputedStyle(t).fontSize), copy: b.textContent, copyEnabled: !b.disabled,
        screenWidth: document.documentElement.clientWidth, screenHeight: document.documentElement.clientHeight};"""


class ExactCountPage(Page):
    """What the tests of the exact count share."""

    def enter(self, routine, n_text, k_text):
        block = self.block_of(routine)
        self.js("document.getElementById(arguments[0]).value = arguments[1];", block["nBox"], n_text)
        if k_text is not None:
            self.js("document.getElementById(arguments[0]).value = arguments[1];", block["kBox"], k_text)
        return block

    def described(self, box, other_than):
        """Waits until the box's description is in and no longer `other_than`."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            text = self.js("return document.getElementById(arguments[0]).getAttribute('aria-description')", box)
            if text != other_than:
                return text
            time.sleep(0.01)
        self.fail(f"{box} kept the description {other_than!r}")

    def popover(self):
        return self.js(POPOVER_SCRIPT)

    def check_popover_at(self, box, text):
        popover = self.popover()
        self.assertTrue(popover["shown"], "the popover is not shown")
        self.assertEqual((popover["text"], popover["children"], popover["role"]), (text, 0, "tooltip"))
        block = next(b for b in self.window["blocks"] if b["resultBox"] == box)
        place = self.js("""const rects = [...arguments].map(n => document.getElementById(n).getBoundingClientRect());
                           return {box: rects[0], top: Math.min(...rects.map(r => r.top)),
                                   left: Math.min(...rects.map(r => r.left))};""",
                        box, *[n for n in (block["kBox"], block["nBox"], block["button"]) if n])
        # Against its box or its block, so that the pointer can move onto it,
        # and on the screen.
        self.assertTrue(any(abs(a - b) <= 1 for a, b in (
            (popover["left"], place["box"]["right"]), (popover["top"], place["box"]["bottom"]),
            (popover["right"], place["left"]), (popover["bottom"], place["top"]))), popover)
        self.assertGreaterEqual(popover["left"], 0)
        self.assertLessEqual(popover["right"], popover["screenWidth"])
        self.assertGreaterEqual(popover["top"], 0)
        self.assertLessEqual(popover["bottom"], popover["screenHeight"])


def emulate_phone(driver, width, height, touch=True):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})


def run_axe(driver, context="document", options="{}"):
    """axe-core's results in the page as it stands; skips without --axe."""
    if not OPTIONS.axe:
        raise unittest.SkipTest("no --axe")
    with open(OPTIONS.axe, encoding="utf-8") as source:
        driver.execute_script(source.read())
    return driver.execute_async_script(f"""
        const done = arguments[arguments.length - 1];
        axe.run({context}, {options}).then(results => done({{
          violations: results.violations.map(v => ({{id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}})),
          incomplete: results.incomplete.map(v => ({{id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}})),
          passes: results.passes.map(v => ({{id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}}))}}),
          error => done({{error: String(error)}}));""")
