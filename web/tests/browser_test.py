#!/usr/bin/python3
"""The web edition in headless Chromium, served from the built folder on
127.0.0.1 and opened from disk: the window against the definition tables
(and, when given, the desktop window's own controls), the one-column layout
on a phone and a touch tablet, the keyboard, one computation in every block
typed with the keyboard, the error road, the exact count beside a result
and under an overflow message (from the click's converted arguments, each
on a worker of its own, and dropped once nobody waits for it), the
popover's place and its copy of every digit, the decimal
separator and the accessible language of the browser's languages, the
spoken results, the installable app offline, after a new build (and its
notice, whose button reloads into it) and with a
changed or lost cache entry, what the page may load and run, axe-core's
accessibility rules, and the page opened from disk.

  /usr/bin/python3 web/tests/browser_test.py --site build-web \
      [--desktop-controls LANGUAGE=FILE...] [--desktop-dump build/tests/window_controls_dump]
      [--native-cli build/cli/combcalc-cli] [--axe axe.min.js]
      [--screenshot docs/screenshot-web.png] [--phone-screenshot docs/screenshot-phone.png]
      [unittest options]

FILE holds the lines of tests/window/window_controls_dump (the Qt window)
for the browser language LANGUAGE (en-US, ru-RU, de-DE).
"""
import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import tempfile
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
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


class WindowTest(Page):
    def test_every_control_stands_where_the_tables_put_it(self):
        controls = {c["name"]: c for c in self.js(CONTROLS_SCRIPT)}
        tables = {c["name"]: c for c in self.window["controls"]}
        self.assertEqual(len(tables), 103)
        self.assertEqual(set(controls), set(tables))
        kinds = [c["kind"] for c in tables.values()]
        self.assertEqual([kinds.count(k) for k in ("label", "box", "button", "panel")], [43, 41, 14, 5])
        tags = {"label": "DIV", "box": "INPUT", "button": "BUTTON", "panel": "DIV"}
        for name, table in tables.items():
            with self.subTest(name):
                shown = controls[name]
                self.assertEqual(shown["tag"], tags[table["kind"]])
                self.assertEqual((shown["left"], shown["top"]), (table["left"], table["top"]))
                if "width" in table:
                    self.assertEqual((shown["width"], shown["height"]), (table["width"], table["height"]))
                else:
                    # A label is sized to its text.
                    self.assertGreater(shown["width"], 0)
                    self.assertGreater(shown["height"], 0)
                self.assertEqual(shown["text"], table["text"])
                self.assertEqual(shown["readOnly"], table.get("readOnly", False))
                self.assertEqual(shown["fontPixels"], table["fontPixels"])
                self.assertTrue(shown["fontFamily"].startswith('"combcalc DejaVu Sans"'))
                self.assertEqual(shown["ariaLabel"], table["accessibleName"][self.spoken])
                self.assertEqual(shown["ariaDescription"], table["accessibleDescription"][self.spoken])
        form = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];")
        left, top, width, height, inner_width, inner_height = form
        self.assertEqual((width, height), (self.window["width"], self.window["height"]))
        self.assertEqual((width, height), (792, 580))
        self.assertLessEqual(abs(left - (inner_width - width) / 2), 1)
        self.assertLessEqual(abs(top - (inner_height - height) / 2), 1)
        self.assertEqual(self.driver.title, self.window["caption"])
        self.assertEqual(self.driver.title, "Калькулятор для зеблонки")

    def test_the_font_covers_every_caption(self):
        self.assertTrue(self.js("return document.fonts.check('11px \"combcalc DejaVu Sans\"', arguments[0])",
                                "".join(c["text"] for c in self.window["controls"])))
        loaded = self.js("return [...document.fonts].filter(f => f.status === 'loaded').map(f => f.family)")
        self.assertIn("combcalc DejaVu Sans", loaded)

    def test_same_texts_and_label_sizes_as_the_desktop_window(self):
        self.check_against_the_desktop_window()

    def test_later_controls_lie_in_front(self):
        on_top = """const f = document.getElementById('Form1').getBoundingClientRect();
                    return document.elementFromPoint(f.left + arguments[0], f.top + arguments[1]).id;"""
        for block in self.window["blocks"]:
            if not block["kBox"]:
                continue
            n_box = next(c for c in self.window["controls"] if c["name"] == block["nBox"])
            with self.subTest(block["button"]):
                # The n box covers the bottom 4 pixels of the k box.
                self.assertEqual(self.js(on_top, n_box["left"] + 80, n_box["top"] + 2), block["nBox"])
        # The bar label is drawn over the top of its letter; the label of the
        # top block is clipped by the client area.
        self.assertEqual(self.js(on_top, 50, 250), "Label14")
        self.assertEqual(self.js(on_top, 50, 24 + 20), "Label1")
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('Form1')).overflow"), "hidden")


class KeyboardTest(Page):
    def test_first_focus_is_the_k_box_of_the_a_block_with_its_text_selected(self):
        self.assertEqual(self.active(), "Edit4")
        self.assertEqual(self.selection("Edit4"), [0, 1, 1])

    def test_tab_and_shift_tab_follow_the_keyboard_order_and_wrap(self):
        stops = [s["control"] for s in self.window["keyboardOrder"] if s["tabStop"]]
        self.assertEqual(len(stops), 55)
        self.assertEqual(stops[:5], ["Edit4", "Edit5", "Edit6", "Button2", "Edit1"])
        visited = []
        for _ in range(len(stops)):
            self.keys(Keys.TAB)
            visited.append(self.active())
            if visited[-1].startswith("Edit"):
                value = self.value(visited[-1])
                self.assertEqual(self.selection(visited[-1]), [0, len(value), len(value)], visited[-1])
        self.assertEqual(visited, stops[1:] + stops[:1])
        backwards = []
        for _ in range(len(stops)):
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            backwards.append(self.active())
        self.assertEqual(backwards, list(reversed(stops)))

    def test_arrows_on_buttons_and_panels_walk_the_whole_order(self):
        order = [s["control"] for s in self.window["keyboardOrder"]]
        self.focus_by_tab("Button14")
        walked = []
        for _ in range(6):
            self.keys(Keys.ARROW_RIGHT if len(walked) % 2 else Keys.ARROW_DOWN)
            walked.append(self.active())
        self.assertEqual(walked, order[order.index("Button14") + 1:] + order[:1])
        self.assertEqual(self.selection("Edit4"), [0, 1, 1])
        # A box keeps its own arrow keys.
        self.focus_by_tab("Button2")
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.active(), "Edit1")
        self.assertEqual(self.selection("Edit1"), [0, 1, 1])
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.active(), "Edit1")
        self.assertEqual(self.selection("Edit1")[:2], [1, 1])
        self.focus_by_tab("Button2")
        self.keys(Keys.ARROW_LEFT)
        self.assertEqual(self.active(), "Edit6")
        self.focus_by_tab("Edit4")
        self.js("document.getElementById('Panel1').focus()")
        self.keys(Keys.ARROW_UP)
        self.assertEqual(self.active(), "Button14")
        # Tab from a panel goes to the next tab stop, wrapping.
        self.js("document.getElementById('Panel3').focus()")
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "Edit4")

    def test_enter_and_space_press_a_button_and_enter_in_a_box_presses_nothing(self):
        block = self.block_of("Arrangements")
        self.type_into(block["nBox"], "5")
        self.type_into(block["kBox"], "2")  # wraps round to the k box
        self.keys(Keys.ENTER)
        time.sleep(0.3)
        self.assertEqual(self.browser.answers(), 0)
        self.assertEqual(self.value(block["resultBox"]), "1")
        self.assertEqual(self.press(block["button"], Keys.ENTER)["ok"], True)
        self.assertEqual(self.value(block["resultBox"]), "20")
        self.type_into(block["nBox"], "6")
        self.assertEqual(self.press(block["button"], Keys.SPACE)["ok"], True)
        self.assertEqual(self.value(block["resultBox"]), "30")
        self.assertEqual(self.active(), block["button"])
        # Esc presses nothing.
        self.keys(Keys.ESCAPE)
        time.sleep(0.2)
        self.assertEqual(self.browser.answers(), 2)

    def test_a_click_into_a_box_places_the_caret_without_selecting(self):
        box = self.driver.find_element(By.ID, "Edit1")
        ActionChains(self.driver).move_to_element_with_offset(box, 60, 0).click().perform()
        self.assertEqual(self.active(), "Edit1")
        start, end, _ = self.selection("Edit1")
        self.assertEqual(start, end)
        # A click on a label or a panel leaves the focus where it was.
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "Panel2")).click().perform()
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "Label20")).click().perform()
        self.assertEqual(self.active(), "Edit1")

    def test_result_boxes_are_read_only_but_selectable(self):
        self.focus_by_tab("Edit6")
        self.keys("123")
        self.assertEqual(self.value("Edit6"), "1")
        self.assertEqual(self.selection("Edit6"), [0, 1, 1])


class ComputationTest(Page):
    def test_one_computation_in_every_block_typed_with_the_keyboard(self):
        self.assertEqual({b["routine"] for b in self.window["blocks"]}, set(COMPUTATIONS))
        initial = {c["name"]: c["text"] for c in self.window["controls"] if c["kind"] == "box"}
        for block in self.window["blocks"]:
            n_text, k_text, expected = COMPUTATIONS[block["routine"]]
            with self.subTest(block["routine"]):
                self.assertEqual(self.value(block["resultBox"]), block["initialResult"])
                self.assertEqual(initial[block["resultBox"]], block["initialResult"])
                if block["kBox"]:
                    self.type_into(block["kBox"], k_text)
                self.type_into(block["nBox"], n_text)
                answer = self.press(block["button"])
                self.assertTrue(answer["ok"])
                self.assertEqual(self.value(block["resultBox"]), expected)
                self.assertEqual(self.active(), block["button"])
        self.assertEqual(self.js("return document.querySelectorAll('dialog[open]').length"), 0)

    def test_a_press_before_any_typing_writes_the_initial_text(self):
        for block in self.window["blocks"]:
            with self.subTest(block["routine"]):
                before = self.browser.answers()
                self.js("document.getElementById(arguments[0]).click()", block["button"])
                self.assertTrue(self.browser.wait_for_answer(before)["ok"])
                self.assertEqual(self.value(block["resultBox"]), block["initialResult"])

    def test_a_page_left_and_come_back_computes(self):
        # Back from the back-forward cache, or loaded anew.
        self.driver.get("about:blank")
        self.driver.back()
        deadline = time.monotonic() + 20
        while self.js("return document.documentElement.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page did not come back")
            time.sleep(0.02)
        self.js("if (!window.answers) { window.answers = [];"
                " document.addEventListener('combcalc:answered', e => window.answers.push(e.detail)); }")
        block = self.block_of("Stirling2")
        self.js("document.getElementById(arguments[0]).value = '3'; document.getElementById(arguments[1]).value = '6';",
                block["kBox"], block["nBox"])
        before = self.browser.answers()
        self.js("document.getElementById(arguments[0]).click()", block["button"])
        self.assertTrue(self.browser.wait_for_answer(before)["ok"])
        self.assertEqual(self.value(block["resultBox"]), "90")

    def test_negative_arguments_are_computed(self):
        block = self.block_of("Combinations")
        self.type_into(block["kBox"], "-5")
        self.type_into(block["nBox"], "-3")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "0.5")


class ErrorRoadTest(Page):
    def test_the_k_text_is_converted_first_and_the_boxes_keep_their_texts(self):
        block = self.block_of("Combinations")
        self.type_into(block["kBox"], "abc")
        self.type_into(block["nBox"], "xyz")
        answer = self.press(block["button"])
        self.assertFalse(answer["ok"])
        box = self.error_box()
        self.assertEqual(box["text"], "'abc' is not a valid integer value.")
        self.assertTrue(box["open"] and box["modal"] and box["focused"])
        self.assertEqual(box["role"], "alertdialog")
        self.assertEqual(box["title"], "combcalc")
        self.assertEqual(box["labelledBy"], "ErrorBoxTitle")
        self.assertEqual(box["buttons"], ["OK"])
        self.assertGreater(box["icon"], 0, "the stop icon is shown")
        # Modal: Tab stays in the box, and the window takes no click.
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "ErrorBoxOK")
        self.assertEqual(self.js("""const r = document.getElementById('Button1').getBoundingClientRect();
                                    const at = document.elementFromPoint(r.left + 5, r.top + 5);
                                    return at === null || !document.getElementById('Form1').contains(at)
                                           || document.getElementById('ErrorBox').open;"""), True)
        self.keys(Keys.ENTER)
        self.assertFalse(self.error_box()["open"])
        self.assertEqual(self.active(), block["button"])
        self.assertEqual([self.value(block["kBox"]), self.value(block["nBox"]), self.value(block["resultBox"])],
                         ["abc", "xyz", "1"])
        # Corrected input computes normally afterwards.
        self.type_into(block["kBox"], "2")
        self.type_into(block["nBox"], "5")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "10")

    def test_arithmetic_faults_and_an_empty_box(self):
        cases = [
            ("overflow", "Combinations", "1755", "1", "Floating point overflow."),
            ("stack overflow", "PartitionsAtMost", "29000", "2", "Stack overflow."),
            ("empty n box", "Derangements", "", None, "'' is not a valid integer value."),
        ]
        for name, routine, n_text, k_text, message in cases:
            with self.subTest(name):
                block = self.block_of(routine)
                before = self.value(block["resultBox"])
                if k_text is not None:
                    self.type_into(block["kBox"], k_text)
                self.type_into(block["nBox"], n_text)
                self.assertFalse(self.press(block["button"], Keys.SPACE)["ok"])
                self.assertEqual(self.error_box()["text"], message)
                self.keys(Keys.ESCAPE)
                self.assertFalse(self.error_box()["open"])
                self.assertEqual(self.active(), block["button"])
                self.assertEqual(self.value(block["resultBox"]), before)

    def test_texts_cross_to_the_module_as_the_desktop_window_hands_them_over(self):
        # (name, k text as a JavaScript expression, message or None for a result)
        cases = [
            # Qt's UTF-8 turns a surrogate without its partner into "?".
            ("lone surrogate", "String.fromCharCode(0xd800) + '1'", "'?1' is not a valid integer value."),
            ("astral character", "'\\u{1d7d9}'", "'\U0001d7d9' is not a valid integer value."),
            ("no-break space", "'\\u00a01'", "'\u00a01' is not a valid integer value."),
            ("NUL", "'1\\u00002'", "'1\u00002' is not a valid integer value."),
            ("leading spaces and hexadecimal", "'  +$02'", None),
        ]
        block = self.block_of("Arrangements")
        for name, k_text, message in cases:
            with self.subTest(name):
                self.js(f"document.getElementById(arguments[0]).value = {k_text};"
                        "document.getElementById(arguments[1]).value = '5';", block["kBox"], block["nBox"])
                answer = self.press(block["button"])
                if message is None:
                    self.assertTrue(answer["ok"])
                    self.assertEqual(self.value(block["resultBox"]), "20")
                else:
                    self.assertEqual(self.error_box()["text"], message)
                    self.keys(Keys.ENTER)

    def test_markup_typed_into_a_box_shows_character_for_character(self):
        block = self.block_of("Arrangements")
        markup = "<img src=x onerror=\"document.title='x'\"><b>&amp;</b>"
        self.type_into(block["kBox"], markup)
        self.press(block["button"])
        box = self.error_box()
        self.assertEqual(box["text"], f"'{markup}' is not a valid integer value.")
        self.assertEqual(box["textElements"], 0)
        self.assertEqual(self.driver.title, self.window["caption"])
        self.keys(Keys.ENTER)
        # Pressed with the mouse, the button has the focus back too.
        before = self.browser.answers()
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, block["button"])).click().perform()
        self.assertFalse(self.browser.wait_for_answer(before)["ok"])
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "ErrorBoxOK")).click().perform()
        self.assertFalse(self.error_box()["open"])
        self.assertEqual(self.active(), block["button"])
        self.assertEqual(self.value(block["kBox"]), markup)

    def test_a_very_long_message_keeps_both_ends(self):
        block = self.block_of("Arrangements")
        text = "7" * 3000
        self.js("document.getElementById(arguments[0]).value = arguments[1]", block["kBox"], text)
        self.press(block["button"])
        shown = self.error_box()["text"]
        message = f"'{text}' is not a valid integer value."
        self.assertEqual(shown, message[:400] + "\n\u2026\n" + message[-400:])
        self.keys(Keys.ENTER)


class BusyTest(Page):
    def test_wait_cursor_and_no_input_while_a_computation_runs(self):
        block = self.block_of("PartitionsAtMost")
        # The longest click takes a few tenths of a second here; the keys must
        # arrive while it runs, so a click that ended first is tried again on
        # a fresh page.
        for attempt in range(3):
            if attempt > 0:
                self.browser.open(self.site.url())
            self.type_into(block["kBox"], "28999")
            self.type_into(block["nBox"], "28999")
            self.focus_by_tab(block["button"])
            self.js("window.frames_ = 0; (function frame() { window.frames_++; requestAnimationFrame(frame); })();")
            before = self.browser.answers()
            # The press and a look at the page in one task of the page's
            # thread: the worker cannot have answered yet.
            state = self.js("""
                const frames = window.frames_;
                document.getElementById(arguments[0]).click();
                return {busy: document.documentElement.classList.contains('busy'),
                        cursor: getComputedStyle(document.getElementById('Edit1')).cursor,
                        cover: !document.getElementById('Busy').hidden,
                        ariaBusy: document.getElementById('Form1').getAttribute('aria-busy'), frames};""",
                            block["button"])
            frames = state.pop("frames")
            self.assertEqual(state, {"busy": True, "cursor": "wait", "cover": True, "ariaBusy": "true"})
            # Keys and a click while it runs are dropped, not queued.
            ActionChains(self.driver).send_keys(Keys.TAB, "9", Keys.ENTER).move_to_element(
                self.driver.find_element(By.ID, "Button1")).click().perform()
            busy, frames_now = self.js("return [document.documentElement.classList.contains('busy'), window.frames_]")
            answer = self.browser.wait_for_answer(before, timeout=60)
            if busy:
                break
        else:
            self.fail("every click ended before the keys were sent")
        self.assertGreater(frames_now, frames, "the page stopped painting")
        self.assertTrue(answer["ok"])
        time.sleep(0.2)
        self.assertEqual(self.browser.answers(), before + 1)
        self.assertEqual(self.value(block["resultBox"]), "2.52015855413329E184")
        self.assertEqual(self.active(), block["button"])
        self.assertEqual(self.value("Edit3"), "1")
        self.assertEqual(self.js("""return [document.documentElement.classList.contains('busy'),
                                            getComputedStyle(document.getElementById('Edit1')).cursor,
                                            document.getElementById('Busy').hidden]"""), [False, "text", True])


class OfflineTest(Page):
    def test_the_loaded_page_computes_without_its_server(self):
        self.site.close()
        block = self.block_of("Stirling2")
        self.type_into(block["kBox"], "3")
        self.type_into(block["nBox"], "6")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "90")


class SafetyTest(Page):
    def test_the_page_loads_only_its_own_files_and_runs_no_eval(self):
        policy = self.js("return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        directives = dict((d.split()[0], d.split()[1:]) for d in policy.split(";") if d.strip())
        self.assertEqual(directives["default-src"], ["'none'"])
        for directive in ("script-src", "worker-src", "connect-src", "style-src", "font-src", "img-src",
                          "manifest-src"):
            self.assertIn("'self'", directives[directive])
            # The workers alone start from blob: URLs, which the page makes
            # of its own combcalc.js.
            allowed = {"blob:"} if directive == "worker-src" else set()
            self.assertFalse(({"'unsafe-eval'", "'unsafe-inline'", "*", "data:", "blob:"} - allowed)
                             & set(directives[directive]))
        self.assertEqual(self.js("return document.querySelectorAll('script:not([src])').length"), 0)
        # Everything the page and its worker asked for is a file of the site.
        files = set(os.listdir(OPTIONS.site))
        for path, status in self.site.requests:
            with self.subTest(path):
                self.assertEqual(status, 200)
                self.assertIn(path.lstrip("/").split("?")[0] or "index.html", files)
        requested = {p.lstrip("/") for p, _ in self.site.requests}
        # The worker's code and the font come as scripts, as a page opened
        # from disk needs them; the WebAssembly comes as its own file.
        self.assertTrue({"index.html", "definition.js", "dejavu-sans.js", "combcalc.js", "combcalc.wasm", "app.js",
                         "manifest.webmanifest"} <= requested)
        origin = self.site.origin
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                # Chromium's own start pages (chrome://) are no requests of the page.
                if url.split(":")[0] in ("http", "https", "ws", "wss", "ftp"):
                    self.assertTrue(url.startswith(origin + "/"), url)
        # Nothing went wrong on the way.
        severe = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(severe, [])
        # The policy holds in the page: code from a string, an inline script
        # and a file from elsewhere are all refused.
        self.js("""window.violations = [];
                   document.addEventListener('securitypolicyviolation',
                                             e => violations.push(e.violatedDirective));
                   setTimeout('window.fromString = 1', 0);
                   const script = document.createElement('script');
                   script.textContent = 'window.inline = 1';
                   document.body.append(script);
                   const image = document.createElement('img');
                   image.src = 'http://198.51.100.1/x.png';
                   document.body.append(image);""")
        time.sleep(0.3)
        self.assertEqual(self.js("return [window.fromString, window.inline]"), [None, None])
        self.assertEqual(sorted(self.js("return window.violations")), ["img-src", "script-src", "script-src-elem"])
        # Neither the page's scripts nor emscripten's glue make code from text.
        for name in sorted(f for f in os.listdir(OPTIONS.site) if f.endswith(".js")):
            with open(os.path.join(OPTIONS.site, name), encoding="utf-8") as script:
                source = script.read()
            for construct in ("eval(", "new Function", "Function(", "setTimeout(\"", "innerHTML", "outerHTML",
                              "insertAdjacentHTML", "document.write"):
                self.assertNotIn(construct, source, name)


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


class ModuleFormTest(Page):
    """The WebAssembly as a served page takes it: its own file, compiled
    on the page once for all the workers, never the script that a page
    opened from disk loads."""

    def test_one_fetch_of_the_wasm_for_every_worker_and_no_script_of_it(self):
        self.driver.execute_cdp_cmd("Network.enable", {})
        # From the server, not from the HTTP cache nor from the service
        # worker that the load before installed.
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": WORKER_MESSAGES_SCRIPT})
        try:
            before = len(self.site.requests)
            self.browser.open(self.site.url())
            # An exact count runs on workers of its own beside the click's.
            self.js("window.counted = 0; document.addEventListener('combcalc:counted', () => ++counted);")
            block = self.block_of("Derangements")
            self.type_into(block["nBox"], "20")
            self.assertTrue(self.press(block["button"])["ok"])
            deadline = time.monotonic() + 20
            while self.js("return counted") == 0:
                self.assertLess(time.monotonic(), deadline, "no exact count")
                time.sleep(0.01)
            messages = self.js("return window.workerMessages")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added["identifier"]})
            self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
            self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": False})
        workers = {}
        for posted in messages:
            workers.setdefault(posted["worker"], []).append(posted["message"])
        self.assertGreaterEqual(len(workers), 2)
        for worker in workers.values():
            self.assertEqual([m for m in worker if m["type"] == "module"], [{"type": "module", "compiled": True}])
        requested = [path for path, _ in self.site.requests[before:]]
        self.assertEqual(requested.count("/combcalc.wasm"), 1)
        self.assertNotIn("/combcalc-wasm.js", requested)
        entries = self.js("return performance.getEntriesByType('resource')"
                          ".map(e => [new URL(e.name).pathname, e.initiatorType])")
        self.assertIn(["/combcalc.wasm", "fetch"], entries)
        self.assertNotIn("/combcalc-wasm.js", [path for path, _ in entries])
        self.assertIsNone(self.js("return self.COMBCALC_WASM"))


class ModuleTest(Page):
    """The module the page ships, in the browser's own engine, against the
    native combcalc-cli on random batch lines."""

    LINES = 10000

    def test_the_worker_gives_the_texts_of_the_native_combcalc_cli(self):
        if not OPTIONS.native_cli:
            self.skipTest("no --native-cli")
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        lines = subprocess.run(["/usr/bin/python3", os.path.join(root, "tools", "random-batch-lines.py"),
                                str(self.LINES), "20261224"],
                               check=True, capture_output=True, text=True).stdout
        native = subprocess.run([OPTIONS.native_cli, "--batch"], input=lines, capture_output=True, text=True,
                                env={**os.environ, "LC_ALL": "C"}).stdout.splitlines()
        clicks, expected = [], []
        for line, answer in zip(lines.splitlines(), native):
            if answer.startswith("usage: "):
                continue  # the page has no such line: every block has its routine and boxes
            fields = line.split("\t")
            clicks.append({"routine": fields[0], "nText": fields[1], "kText": fields[2] if len(fields) > 2 else ""})
            expected.append(answer)
        answers = self.driver.execute_async_script("""
            const [clicks, done] = arguments;
            const worker = new Worker(URL.createObjectURL(new Blob([self.COMBCALC_WORKER_SOURCE])));
            WebAssembly.compileStreaming(fetch('combcalc.wasm')).then(module => worker.postMessage({type: 'module', module}));
            const answers = [];
            worker.onmessage = event => {
              if (event.data.type !== 'answer') return;
              answers.push((event.data.ok ? '' : 'error: ') + event.data.text);
              if (answers.length === clicks.length) { worker.terminate(); done(answers); }
            };
            worker.postMessage({type: 'start', separator: '.'});
            clicks.forEach((click, id) => worker.postMessage({type: 'click', id, ...click}));""", clicks)
        self.assertGreater(len(clicks), self.LINES * 0.9)
        differences = [(c, e, a) for c, e, a in zip(clicks, expected, answers) if e != a]
        self.assertEqual(differences[:5], [])
        self.assertEqual(len(answers), len(expected))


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
# An overflow whose exact count takes the module some hundreds of
# milliseconds.
SLOW_ERROR_COUNT = ("Stirling2", "2450", "1225")
# A result whose exact count takes the module some tens of milliseconds
# or more, its click a second.
SLOW_RESULT_COUNT = ("PartitionsAtMost", "28999", "28999")
# The popover's button: the desktop result box's menu entry.
COPY_LABEL = {"en": "Copy exact value", "ru": "Копировать точное значение"}
PENDING_LINE = {"en": "Exact\u00a0value:\u00a0computing…", "ru": "Точное\u00a0значение:\u00a0вычисляется…"}
COUNTED = {"en": "{result} / Exact value: {count}", "ru": "{result} / Точное значение: {count}"}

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



class ExactCountTest(ExactCountPage):
    """The exact count beside a result (the result box's popover on hover,
    on keyboard focus and on a tap) and under an overflow message, from a
    worker of its own; the result itself is shown before the count is in."""

    def test_the_result_first_then_its_exact_count_on_hover_focus_and_tap(self):
        texts = EXACT_TEXTS[self.spoken]
        key = ("Derangements", "20", None)
        block = self.enter(*key)
        box = block["resultBox"]
        self.js("window.atAnswer = null; document.addEventListener('combcalc:answered', () => {"
                " window.atAnswer = [document.getElementById(arguments[0]).value,"
                " document.getElementById(arguments[0]).getAttribute('aria-description')]; }, {once: true});", box)
        self.assertTrue(self.press(block["button"])["ok"])
        # Answered with the result and the count still on its way.
        result = texts[key].split(" / ")[0]
        self.assertEqual(self.js("return window.atAnswer"), [result, PENDING[self.spoken].format(result=result)])
        self.assertEqual(self.described(box, PENDING[self.spoken].format(result=result)), texts[key])
        self.assertFalse(self.popover()["shown"])
        # Keyboard focus shows it and Esc puts it away.
        self.focus_by_tab(box)
        self.check_popover_at(box, texts[key])
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.popover()["shown"])
        self.focus_by_tab(block["button"])
        self.assertFalse(self.popover()["shown"])
        # The pointer over the box shows it, and it goes when the pointer leaves.
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, box)).perform()
        self.check_popover_at(box, texts[key])
        # It stays while the pointer moves onto it, and goes when it leaves.
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "ResultPopover")).perform()
        self.assertTrue(self.popover()["shown"])
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "Panel2")).perform()
        self.assertFalse(self.popover()["shown"])
        # A tap on a touch screen.
        touch = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        touch.pointer_action.move_to(self.driver.find_element(By.ID, box)).pointer_down().pointer_up()
        touch.perform()
        self.assertEqual(self.active(), box)
        self.check_popover_at(box, texts[key])
        # A box that has shown no result has nothing to tell.
        self.focus_by_tab(self.block_of("Combinations")["resultBox"])
        self.assertFalse(self.popover()["shown"])

    def test_a_shown_number_that_is_not_the_count_says_so(self):
        texts = EXACT_TEXTS[self.spoken]
        key = ("Arrangements", "3", "5")
        block = self.enter(*key)
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "6")
        self.described(block["resultBox"], PENDING[self.spoken].format(result="6"))
        self.focus_by_tab(block["resultBox"])
        self.check_popover_at(block["resultBox"], texts[key])

    def test_the_error_box_adds_the_exact_count_after_an_overflow(self):
        exact = """const line = document.getElementById('ErrorBoxExact');
                   return [line.hidden, line.textContent, line.childElementCount];"""
        for key, (message, line) in ((k, v) for k, v in EXACT_TEXTS[self.spoken].items() if isinstance(v, tuple)):
            with self.subTest(key[0]):
                block = self.enter(*key)
                self.js("document.addEventListener('combcalc:answered', () => {"
                        " const line = document.getElementById('ErrorBoxExact');"
                        " window.atAnswer = [line.hidden, line.textContent]; }, {once: true});")
                self.assertFalse(self.press(block["button"])["ok"])
                try:
                    self.assertEqual(self.error_box()["text"], message)
                    # The message at once, and the line pending where the count will come.
                    self.assertEqual(self.js("return window.atAnswer"),
                                     [False, PENDING_LINE[self.spoken]] if line else [True, ""])
                    if line:
                        # The pending line, if it shows, gives way to the count.
                        deadline = time.monotonic() + 20
                        while self.js(exact)[1] != line and time.monotonic() < deadline:
                            time.sleep(0.01)
                        self.assertEqual(self.js(exact), [False, line, 0])
                        self.assertIn("ErrorBoxExact", self.js(
                            "return document.getElementById('ErrorBox').getAttribute('aria-describedby')").split())
                    else:
                        time.sleep(0.3)
                        self.assertEqual(self.js(exact)[:2], [True, ""])
                finally:
                    self.keys(Keys.ENTER)
                self.assertFalse(self.error_box()["open"])


    def test_a_new_click_of_a_block_abandons_its_old_count_and_no_other(self):
        slow = self.enter("PartitionsAtMost", "28999", "5000")
        self.assertTrue(self.press(slow["button"])["ok"])
        other = self.enter("Stirling2", "6", "3")
        self.assertTrue(self.press(other["button"])["ok"])
        self.enter("PartitionsAtMost", "10", "3")
        self.assertTrue(self.press(slow["button"])["ok"])
        for block, count in ((slow, "14"), (other, "90")):
            self.assertEqual(self.described(block["resultBox"], PENDING[self.spoken].format(result=count)),
                             COUNTED[self.spoken].format(result=count, count=count))


    def test_a_closed_error_box_drops_its_count_and_the_next_count_waits_for_nothing(self):
        # Every line the error box ever shows, and every count that comes in.
        self.js("""window.counts = 0; window.lines = [];
                   document.addEventListener('combcalc:counted', () => { window.counts += 1; });
                   const line = document.getElementById('ErrorBoxExact');
                   new MutationObserver(() => { if (line.textContent) window.lines.push(line.textContent); })
                     .observe(line, {childList: true, characterData: true, subtree: true});""")
        slow = self.enter(*SLOW_ERROR_COUNT)
        self.assertFalse(self.press(slow["button"])["ok"])
        self.assertEqual(self.error_box()["text"], "Integer overflow.")
        self.keys(Keys.ENTER)
        self.assertFalse(self.error_box()["open"])
        texts = EXACT_TEXTS[self.spoken]
        key = ("Derangements", "20", None)
        quick = self.enter(*key)
        self.assertTrue(self.press(quick["button"])["ok"])
        result = texts[key].split(" / ")[0]
        self.assertEqual(self.described(quick["resultBox"], PENDING[self.spoken].format(result=result)), texts[key])
        # Only the quick count came in, from the worker that took over.
        self.assertEqual(self.js("return window.counts"), 1)
        # The error block's next box gets its own count, not the dropped one.
        key = ("Stirling2", "16", "16")
        self.enter(*key)
        self.assertFalse(self.press(slow["button"])["ok"])
        try:
            deadline = time.monotonic() + 20
            while self.js("return window.counts") < 2 and time.monotonic() < deadline:
                time.sleep(0.01)
            self.assertEqual(self.js("return window.lines"),
                             [PENDING_LINE[self.spoken], PENDING_LINE[self.spoken], texts[key][1]])
        finally:
            self.keys(Keys.ENTER)


class CountWorkersTest(ExactCountPage):
    """Who computes what: the click once, in the click worker; its count
    from the converted arguments, each count on a worker of its own."""

    def test_a_click_is_computed_once_and_its_count_takes_the_converted_arguments(self):
        hook = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": WORKER_MESSAGES_SCRIPT})
        try:
            self.browser.open(self.site.url())
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": hook["identifier"]})
        block = self.enter("Arrangements", "$5", "$2")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.described(block["resultBox"], PENDING[self.spoken].format(result="20")),
                         COUNTED[self.spoken].format(result="20", count="20"))
        messages = [m for m in self.js("return window.workerMessages") if m["message"]["type"] not in ("start", "module")]
        self.assertEqual([m["message"]["type"] for m in messages], ["click", "exact"], messages)
        click, exact = messages
        self.assertEqual((click["message"]["kText"], click["message"]["nText"]), ("$2", "$5"))
        # The count gets the click's numbers and answer, no text to convert
        # again, on another worker.
        self.assertNotEqual(exact["worker"], click["worker"])
        self.assertEqual((exact["message"]["count"]["n"], exact["message"]["count"]["k"]), (5, 2))
        self.assertEqual(exact["message"]["text"], "20")
        self.assertNotIn("kText", exact["message"])
        self.assertNotIn("nText", exact["message"])

    def test_a_quick_count_arrives_while_a_slow_one_is_still_counting(self):
        # Every description that a count brings, in the order they come.
        self.js("""const [pending, ...names] = arguments;
                   window.counted = [];
                   for (const name of names) {
                     const box = document.getElementById(name);
                     new MutationObserver(() => {
                       if (!box.getAttribute('aria-description').endsWith(pending)) window.counted.push(name);
                     }).observe(box, {attributes: true, attributeFilter: ['aria-description']});
                   }""", PENDING[self.spoken].format(result=""), self.block_of("PartitionsAtMost")["resultBox"],
                self.block_of("Derangements")["resultBox"])
        slow = self.enter(*SLOW_RESULT_COUNT)
        quick = self.enter("Derangements", "20", None)
        # The quick click right after the slow one's answer, as its count starts.
        before = self.browser.answers()
        self.js("""document.addEventListener('combcalc:answered', () => document.getElementById(arguments[0]).click(),
                                           {once: true});
                   document.getElementById(arguments[1]).click();""", quick["button"], slow["button"])
        self.assertTrue(self.browser.wait_for_answer(before)["ok"])
        self.assertTrue(self.browser.wait_for_answer(before + 1)["ok"])
        deadline = time.monotonic() + 30
        while len(self.js("return window.counted")) < 2 and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual(self.js("return window.counted"), [quick["resultBox"], slow["resultBox"]])
        self.assertIn(EXACT_TEXTS[self.spoken][("Derangements", "20", None)],
                      self.js("return document.getElementById(arguments[0]).getAttribute('aria-description')",
                              quick["resultBox"]))


CLIPBOARD_SCRIPT = """
const [text, done] = arguments;
(text === null ? navigator.clipboard.readText() : navigator.clipboard.writeText(text).then(() => null))
  .then(done, error => done('failed: ' + error));
"""


class PopoverTest(ExactCountPage):
    """The popover's copy of every digit, by mouse, keys and touch, and its
    place: clear of what the user reaches next, put away by a press
    elsewhere or Esc."""

    def clipboard(self, text=None):
        return self.driver.execute_async_script(CLIPBOARD_SCRIPT, text)

    def tap(self, element=None, x=None, y=None):
        touch = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        if element is not None:
            touch.pointer_action.move_to(element)
        else:
            touch.pointer_action.move_to_location(x, y)
        touch.pointer_action.pointer_down().pointer_up()
        touch.perform()

    def counted(self, routine, n_text, k_text, result):
        block = self.enter(routine, n_text, k_text)
        self.assertTrue(self.press(block["button"])["ok"])
        self.described(block["resultBox"], PENDING[self.spoken].format(result=result))
        return block

    def test_every_digit_is_copied_by_mouse_keys_and_touch(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.site.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        digits = str(math.perm(1700, 1000))
        self.assertEqual(len(digits), 3067)
        block = self.counted("Arrangements", "1700", "1000", "1.23794530690014E3066")
        box = block["resultBox"]
        copy = self.driver.find_element(By.ID, "ResultPopoverCopy")

        def copied(how, action):
            with self.subTest(how):
                self.assertEqual(self.clipboard(""), None)
                action()
                deadline = time.monotonic() + 5
                while self.clipboard() != digits and time.monotonic() < deadline:
                    time.sleep(0.02)
                self.assertEqual(self.clipboard(), digits)

        # The mouse onto the box, then onto the button.
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, box)).perform()
        self.assertEqual(self.popover()["copy"], COPY_LABEL[self.spoken])
        copied("mouse", lambda: ActionChains(self.driver).move_to_element(copy).click().perform())
        # Ctrl+C in the box while its popover is up, Enter and Space on the
        # button, which Tab reaches from the box and leaves as the box would.
        self.focus_by_tab(box)
        copied("Ctrl+C", lambda: ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c")
               .key_up(Keys.CONTROL).perform())
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "ResultPopoverCopy")
        copied("Enter", lambda: self.keys(Keys.ENTER))
        copied("Space", lambda: self.keys(Keys.SPACE))
        self.keys(Keys.TAB)
        after = next(stop["tab"]["forward"] for stop in self.window["keyboardOrder"] if stop["control"] == box)
        self.assertEqual(self.active(), after)
        self.assertFalse(self.popover()["shown"])
        # A tap on the box, then on the button.
        self.tap(self.driver.find_element(By.ID, box))
        self.assertTrue(self.popover()["shown"])
        copied("touch", lambda: self.tap(copy))
        # A count without a value has nothing to copy.
        other = self.counted("Combinations", "-3", "-5", "0.5")
        self.focus_by_tab(other["resultBox"])
        self.assertFalse(self.popover()["copyEnabled"])

    def test_clear_of_the_next_controls_and_put_away_by_a_press_elsewhere_or_esc(self):
        blocks = self.window["blocks"]
        block = self.counted("Arrangements", "3", "5", "6")
        after = blocks[blocks.index(block) + 1]
        box = self.driver.find_element(By.ID, block["resultBox"])
        ActionChains(self.driver).move_to_element(box).perform()
        self.assertTrue(self.popover()["shown"])
        for name in (block["kBox"], block["nBox"], block["button"], after["kBox"], after["nBox"]):
            with self.subTest(name):
                self.assertEqual(self.js("""const r = document.getElementById(arguments[0]).getBoundingClientRect();
                                           return document.elementFromPoint((r.left + r.right) / 2,
                                                                            (r.top + r.bottom) / 2).id;""", name), name)
        # A click into the next block's k box goes there.
        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, after["kBox"])).click().perform()
        self.assertEqual(self.active(), after["kBox"])
        self.assertFalse(self.popover()["shown"])
        # A tap on the page's empty surface, and Esc.
        self.tap(box)
        self.assertTrue(self.popover()["shown"])
        self.tap(x=3, y=3)
        self.assertFalse(self.popover()["shown"])
        self.tap(box)
        self.assertTrue(self.popover()["shown"])
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.popover()["shown"])


class RussianExactCountTest(ExactCountTest):
    language = "ru-RU"
    spoken = "ru"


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


class RussianTest(Page):
    language = "ru-RU"
    spoken = "ru"

    def test_russian_texts_for_a_russian_browser(self):
        self.check_against_the_desktop_window()


class SeparatorTest(Page):
    # The window speaks no German: English is spoken, as by the window.
    language = "de-DE"
    spoken = "en"

    def test_a_language_the_window_does_not_speak_gives_english_texts(self):
        self.check_against_the_desktop_window()

    def test_the_decimal_separator_comes_from_the_browsers_language(self):
        self.assertEqual(self.js("return navigator.language"), "de-DE")
        block = self.block_of("Combinations")
        self.type_into(block["kBox"], "5")
        self.type_into(block["nBox"], "2")
        self.press(block["button"])
        self.assertEqual(self.value(block["resultBox"]), "0,0166666666666667")
        # Texts without a separator do not change, and input never takes one.
        self.type_into(block["kBox"], "1,5")
        self.press(block["button"])
        self.assertEqual(self.error_box()["text"], "'1,5' is not a valid integer value.")
        self.keys(Keys.ENTER)
        self.type_into(block["kBox"], "2")
        self.press(block["button"])
        self.assertEqual(self.value(block["resultBox"]), "1")


# Rectangles of the window's controls in the page (scrolled page
# coordinates), with what the narrow layout's checks need.
RECTS_SCRIPT = """
return [...document.getElementById('Form1').children].map(e => {
  const r = e.getBoundingClientRect();
  const style = getComputedStyle(e);
  return {name: e.id, tag: e.tagName, sort: e.className, left: r.left + scrollX, top: r.top + scrollY,
          right: r.right + scrollX, bottom: r.bottom + scrollY, width: r.width, height: r.height,
          fontPixels: parseFloat(style.fontSize), inputMode: e.inputMode || '', readOnly: !!e.readOnly,
          shown: style.display !== 'none' && style.visibility !== 'hidden'};
});
"""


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


class PhoneTest(Page):
    """The page on a 375 x 700 phone: Chromium's mobile emulation with touch."""

    WIDTH, HEIGHT = 375, 700

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        emulate_phone(cls.driver, cls.WIDTH, cls.HEIGHT)

    def rects(self):
        return {r["name"]: r for r in self.js(RECTS_SCRIPT)}

    def tap_and_type(self, name, text):
        box = self.driver.find_element(By.ID, name)
        # Scrolled to and tapped in its middle, which fails if anything
        # covers it.
        box.click()
        self.assertEqual(self.active(), name)
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).perform()
        self.keys(Keys.DELETE if text == "" else text)
        self.assertEqual(self.value(name), text)

    def test_every_block_is_typed_into_and_computed_by_touch(self):
        self.assertEqual(self.js("return [innerWidth, document.documentElement.clientWidth]"), [self.WIDTH] * 2)
        for block in self.window["blocks"]:
            n_text, k_text, expected = COMPUTATIONS[block["routine"]]
            with self.subTest(block["routine"]):
                if block["kBox"]:
                    self.tap_and_type(block["kBox"], k_text)
                self.tap_and_type(block["nBox"], n_text)
                before = self.browser.answers()
                self.driver.find_element(By.ID, block["button"]).click()
                self.assertTrue(self.browser.wait_for_answer(before)["ok"])
                self.assertEqual(self.value(block["resultBox"]), expected)
        self.assertEqual(self.js("return document.querySelectorAll('dialog[open]').length"), 0)

    def test_one_column_in_block_order_with_nothing_overlapping_or_off_the_screen(self):
        rects = self.rects()
        self.assertEqual(len(rects), 103)
        inner_width, scroll_width = self.js("return [innerWidth, document.documentElement.scrollWidth]")
        self.assertLessEqual(scroll_width, inner_width, "the page scrolls sideways")
        for name, r in rects.items():
            with self.subTest(name):
                self.assertTrue(r["shown"])
                self.assertGreaterEqual(r["left"], 0)
                self.assertLessEqual(r["right"], inner_width)
                self.assertGreater(r["width"] * r["height"], 0)
        # Only a bar lies over another label, its letter; a letter's box may
        # reach a pixel into its index's, as in the window.
        names = sorted(rects)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                ra, rb = rects[a], rects[b]
                across = min(ra["right"], rb["right"]) - max(ra["left"], rb["left"])
                down = min(ra["bottom"], rb["bottom"]) - max(ra["top"], rb["top"])
                labels = "label" in ra["sort"] and "label" in rb["sort"]
                bar = "bar" in ra["sort"] or "bar" in rb["sort"]
                allowed = 1.5 if labels else 0.5
                if across > allowed and down > 0.5 and not (labels and bar):
                    self.fail(f"{a} and {b} overlap")
        # The blocks one under another in block order, each keeping its
        # arrangement: k box over n box, the OK button left of the result
        # box below them.
        bottom = 0
        for block in self.window["blocks"]:
            with self.subTest(block["routine"]):
                boxes = [rects[n] for n in (block["kBox"], block["nBox"]) if n]
                result, button = rects[block["resultBox"]], rects[block["button"]]
                self.assertGreater(boxes[0]["top"], bottom)
                for upper, lower in zip(boxes + [result], boxes[1:] + [result]):
                    if upper is not lower:
                        self.assertLessEqual(upper["bottom"], lower["top"])
                self.assertAlmostEqual(button["top"], result["top"], delta=0.5)
                self.assertLessEqual(button["right"], result["left"])
                bottom = result["bottom"]
        # Each header panel before the first block of the table it heads,
        # the corner before the table.
        tops = [(rects[b["kBox"] or b["nBox"]]["top"], b["button"]) for b in self.window["blocks"]]
        tops += [(r["top"], name) for name, r in rects.items() if name.startswith("Panel")]
        self.assertEqual([name for _, name in sorted(tops)],
                         ["Button2", "Button1", "Button3", "Button4", "Button5", "Button6",
                          "Panel5", "Panel1", "Panel3", "Button7", "Button8", "Panel4", "Button9", "Button10",
                          "Panel2", "Button11", "Button12", "Button13", "Button14"])

    def test_legible_text_touch_targets_and_the_digit_keyboard(self):
        for name, r in self.rects().items():
            with self.subTest(name):
                if r["tag"] == "INPUT":
                    self.assertGreaterEqual(r["fontPixels"], 16)
                    self.assertEqual(r["inputMode"], "" if r["readOnly"] else "numeric")
                if r["tag"] in ("INPUT", "BUTTON"):
                    self.assertGreaterEqual(min(r["width"], r["height"]), 44)
                    self.assertGreaterEqual(r["fontPixels"], 16)
        # The numeric keyboard's mode still takes the texts the rules read.
        for routine, k_text, n_text, expected in (("Arrangements", "$2", "$5", "20"),
                                                  ("Combinations", "-5", "-3", "0.5")):
            block = self.block_of(routine)
            self.tap_and_type(block["kBox"], k_text)
            self.tap_and_type(block["nBox"], n_text)
            before = self.browser.answers()
            self.driver.find_element(By.ID, block["button"]).click()
            self.assertTrue(self.browser.wait_for_answer(before)["ok"])
            self.assertEqual(self.value(block["resultBox"]), expected)

    def test_the_popover_is_legible_on_the_screen_and_goes_on_a_tap_elsewhere(self):
        block = self.block_of("Derangements")
        self.tap_and_type(block["nBox"], "20")
        before = self.browser.answers()
        self.driver.find_element(By.ID, block["button"]).click()
        self.assertTrue(self.browser.wait_for_answer(before)["ok"])
        ExactCountPage.described(self, block["resultBox"], PENDING[self.spoken].format(result="8.95014631192902E17"))
        self.driver.find_element(By.ID, block["resultBox"]).click()
        popover = self.js(POPOVER_SCRIPT)
        self.assertTrue(popover["shown"])
        self.assertGreaterEqual(popover["fontPixels"], 16)
        self.assertGreaterEqual(popover["left"], 0)
        self.assertGreaterEqual(popover["top"], 0)
        self.assertLessEqual(popover["right"], popover["screenWidth"])
        self.assertLessEqual(popover["bottom"], popover["screenHeight"])
        copy = self.js("const r = document.getElementById('ResultPopoverCopy').getBoundingClientRect();"
                       "return [r.width, r.height];")
        self.assertGreaterEqual(min(copy), 44)
        touch = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        touch.pointer_action.move_to(self.driver.find_element(By.ID, "Panel2")).pointer_down().pointer_up()
        touch.perform()
        self.assertFalse(self.js(POPOVER_SCRIPT)["shown"])

    def test_the_window_from_its_own_width_on_and_from_a_tablets_on_a_touch_screen(self):
        form = "const r = document.getElementById('Form1').getBoundingClientRect(); return [r.width, r.height];"
        width = self.window["width"]
        try:
            for width, touch, expected in ((width, False, [792, 580]), (width - 1, False, None),
                                           (1025, True, [792, 580]), (1024, True, None), (width, True, None)):
                with self.subTest(width=width, touch=touch):
                    emulate_phone(self.driver, width, self.HEIGHT, touch)
                    self.browser.open(self.site.url())
                    shown = self.js(form)
                    if expected:
                        self.assertEqual(shown, expected)
                        self.assertEqual(self.rects()["Edit4"]["fontPixels"], 16)
                        self.assertEqual(self.rects()["Button2"]["height"], 41)
                    else:
                        self.assertEqual(shown, [width, self.window["narrowHeight"]])
        finally:
            emulate_phone(self.driver, self.WIDTH, self.HEIGHT)

    def test_axe_finds_nothing_on_the_phone(self):
        results = run_axe(self.driver)
        self.assertNotIn("error", results)
        self.assertEqual(results["violations"], [])

    def test_phone_screenshot(self):
        if not OPTIONS.phone_screenshot:
            self.skipTest("no --phone-screenshot")
        block = self.block_of("IntPower")
        self.tap_and_type(block["kBox"], "13")
        self.tap_and_type(block["nBox"], "3")
        before = self.browser.answers()
        self.driver.find_element(By.ID, block["button"]).click()
        self.browser.wait_for_answer(before)
        self.js("scrollTo(0, 0)")
        self.assertTrue(self.driver.save_screenshot(OPTIONS.phone_screenshot))


class TouchTabletTest(PhoneTest):
    """A 1024 x 768 touch screen: the one column, with its touch targets."""

    WIDTH, HEIGHT = 1024, 768

    test_phone_screenshot = None
    test_the_window_from_its_own_width_on_and_from_a_tablets_on_a_touch_screen = None


class LanguageTest(Page):
    """The accessible language for the browser's languages, by the desktop
    window's rule, and the language each text is marked with."""

    # (name, browser languages, language spoken)
    CASES = [
        ("Russian first", ["ru-RU", "en-US"], "ru"),
        ("English after German", ["de-DE", "en-US"], "en"),
        ("German and French, neither spoken", ["de-DE", "fr-FR"], "en"),
        ("French alone", ["fr"], "en"),
        ("Russian after French", ["fr-CA", "ru"], "ru"),
        ("subtags in any case", ["EN_gb"], "en"),
        ("no language", [], "ru"),
    ]

    def desktop_language(self, languages):
        """The language the Qt window speaks for the same languages."""
        dump = subprocess.run([OPTIONS.desktop_dump, ",".join(languages)], check=True, capture_output=True,
                              text=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}).stdout
        button = next(c for c in map(json.loads, dump.splitlines()) if c["name"] == "Button2")
        table = next(c for c in self.window["controls"] if c["name"] == "Button2")
        return next(lang for lang, name in table["accessibleName"].items() if name == button["accessibleName"])

    def test_the_page_and_the_window_choose_the_same_language(self):
        for name, languages, spoken in self.CASES:
            with self.subTest(name):
                self.js("""const [list] = arguments;
                           Object.defineProperty(navigator, 'languages', {get: () => list, configurable: true});
                           Object.defineProperty(navigator, 'language', {get: () => list[0] || '', configurable: true});
                           dispatchEvent(new Event('languagechange'));""", languages)
                marks = self.js("""
                    const form = document.getElementById('Form1');
                    return {chosen: document.documentElement.dataset.accessibleLanguage,
                            html: document.documentElement.lang, form: form.lang,
                            title: document.querySelector('title').lang,
                            controls: [...new Set([...form.children].map(e => e.lang))],
                            announcement: document.getElementById('ResultAnnouncement').lang,
                            errorBox: document.getElementById('ErrorBox').lang,
                            button: document.getElementById('Button2').getAttribute('aria-label')};""")
                self.assertEqual(marks.pop("button"),
                                 next(c for c in self.window["controls"]
                                      if c["name"] == "Button2")["accessibleName"][spoken])
                self.assertEqual(marks, {"chosen": spoken, "html": spoken, "form": "ru", "title": "ru",
                                         "controls": [spoken], "announcement": spoken, "errorBox": "en"})
                if OPTIONS.desktop_dump:
                    self.assertEqual(self.desktop_language(languages), spoken)


class LiveRegionTest(Page):
    def announced(self):
        return self.js("return document.getElementById('ResultAnnouncement').textContent")

    def test_a_new_result_is_spoken_politely_and_an_error_alerts(self):
        region = self.js("""const e = document.getElementById('ResultAnnouncement');
                            const r = e.getBoundingClientRect();
                            return {role: e.getAttribute('role'), live: e.getAttribute('aria-live'),
                                    atomic: e.getAttribute('aria-atomic'), text: e.textContent,
                                    seen: r.width > 1 || r.height > 1,
                                    display: getComputedStyle(e).display};""")
        self.assertEqual(region, {"role": "status", "live": "polite", "atomic": "true", "text": "",
                                  "seen": False, "display": "block"})
        # Chromium hands it to screen readers as a polite live region.
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {})
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                                 "selector": "#ResultAnnouncement"})
        tree = self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree",
                                           {"nodeId": node["nodeId"], "fetchRelatives": False})
        properties = {p["name"]: p["value"].get("value") for p in tree["nodes"][0].get("properties", [])}
        self.assertEqual(properties.get("live"), "polite")

        block = self.block_of("Arrangements")
        self.type_into(block["kBox"], "2")
        self.type_into(block["nBox"], "5")
        self.press(block["button"])
        self.assertEqual(self.announced(), "20")
        # The same result again is spoken again: the region empties first.
        self.js("""window.spoken = [];
                   new MutationObserver(() => spoken.push(document.getElementById('ResultAnnouncement').textContent))
                     .observe(document.getElementById('ResultAnnouncement'), {childList: true, characterData: true,
                                                                             subtree: true});""")
        self.press(block["button"])
        deadline = time.monotonic() + 5
        while self.js("return window.spoken.slice(-1)[0]") != "20" and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.js("return window.spoken"), ["", "20"])
        # An error speaks through its alert dialog; the region keeps the result.
        self.type_into(block["kBox"], "x")
        self.assertFalse(self.press(block["button"])["ok"])
        box = self.error_box()
        self.assertEqual((box["role"], box["open"]), ("alertdialog", True))
        self.assertEqual(self.announced(), "20")
        self.keys(Keys.ENTER)


class AxeTest(Page):
    def test_axe_finds_nothing_with_the_error_box_open(self):
        results = run_axe(self.driver)
        self.assertNotIn("error", results)
        self.assertEqual(results["violations"], [])
        block = self.block_of("Combinations")
        self.type_into(block["kBox"], "abc")
        self.assertFalse(self.press(block["button"])["ok"])
        results = run_axe(self.driver)
        self.assertNotIn("error", results)
        print(f"axe-core with the error box open: {len(results['passes'])} rules passed, {len(results['incomplete'])} incomplete "
              f"({', '.join(r['id'] for r in results['incomplete'])})", file=sys.stderr)
        self.assertEqual(results["violations"], [])
        # The title's contrast was measured, not left undecided.
        contrast = {r["id"]: r["nodes"] for r in results["passes"]}.get("color-contrast", [])
        self.assertIn("#ErrorBoxTitle", contrast)
        contrast_ratio = self.js("""
            const luminance = color => {
              const [r, g, b] = color.match(/\\d+/g).slice(0, 3).map(v => {
                const c = v / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; });
              return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
            const style = getComputedStyle(document.getElementById('ErrorBoxTitle'));
            const [a, b] = [luminance(style.color), luminance(style.backgroundColor)];
            return style.backgroundImage === 'none' ? (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05) : 0;""")
        self.assertGreaterEqual(contrast_ratio, 4.5)
        self.keys(Keys.ENTER)


# The module as a script, for a page opened from disk only: a served page
# never loads it, so the service worker does not keep it.
FROM_DISK_ONLY = {"combcalc-wasm.js"}

SERVICE_WORKER_STATE = """
const done = arguments[arguments.length - 1];
(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const active = registration && registration.active;
  const names = await caches.keys();
  const cached = {};
  for (const name of names) {
    cached[name] = (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname.slice(1)).sort();
  }
  return {active: active ? active.state : null, waiting: !!(registration && registration.waiting),
          controlled: !!navigator.serviceWorker.controller, caches: cached};
})().then(done, error => done({error: String(error)}));
"""


def cache_name_of(folder):
    with open(os.path.join(folder, "service-worker.js"), encoding="utf-8") as script:
        source = script.read()
    return json.loads(source.split("const kCacheName = ", 1)[1].split(";", 1)[0])


class InstallableAppTest(Page):
    """The web app: manifest, icons, Chromium's installability check, and
    the page offline after one visit."""

    def service_worker(self, until, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            state = self.driver.execute_async_script(SERVICE_WORKER_STATE)
            self.assertNotIn("error", state)
            if until(state) or time.monotonic() > deadline:
                return state
            time.sleep(0.1)

    def test_manifest_icons_and_installability(self):
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["display"]), (self.window["caption"], "standalone"))
        for icon in data["icons"]:
            with open(os.path.join(OPTIONS.site, icon["src"]), "rb") as png:
                header = png.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual("%dx%d" % struct.unpack(">II", header[16:24]), icon["sizes"])
        self.assertEqual(sorted(icon["sizes"] for icon in data["icons"]), ["192x192", "512x512"])
        self.service_worker(lambda s: s["active"] == "activated")
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        print(f"Chromium's installability errors: {errors}", file=sys.stderr)
        self.assertEqual(errors, [])

    def test_every_file_is_kept_and_the_page_computes_offline(self):
        state = self.service_worker(lambda s: s["active"] == "activated")
        files = sorted(set(os.listdir(OPTIONS.site)) - {"service-worker.js"} - FROM_DISK_ONLY)
        self.assertEqual(state["caches"], {cache_name_of(OPTIONS.site): files})
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.site.close()
        try:
            started = time.monotonic()
            self.browser.open(self.site.url())
            print(f"ready offline in {1000 * (time.monotonic() - started):.0f} ms", file=sys.stderr)
            self.assertTrue(self.js("return navigator.serviceWorker.controller !== null"))
            block = self.block_of("Surjections")
            self.type_into(block["kBox"], "3")
            self.type_into(block["nBox"], "5")
            self.assertTrue(self.press(block["button"])["ok"])
            self.assertEqual(self.value(block["resultBox"]), "150")
        finally:
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


class NewBuildTest(InstallableAppTest):
    """A new build served from the same place: a page open on the old one
    keeps the old files, the next visit has the new ones only."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="combcalc-site-")
        cls.copy = os.path.join(cls.folder, "site")
        shutil.copytree(OPTIONS.site, cls.copy)
        cls.site = Site(cls.copy)
        cls.browser = Browser(language=cls.language)
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)

    test_manifest_icons_and_installability = None
    test_every_file_is_kept_and_the_page_computes_offline = None

    def fetched(self, name):
        return self.driver.execute_async_script(
            "const done = arguments[1]; fetch(arguments[0]).then(r => r.text()).then(done);", name)

    def test_a_new_build_replaces_the_cache_and_never_mixes(self):
        old = cache_name_of(self.copy)
        self.assertEqual(list(self.service_worker(lambda s: s["active"] == "activated")["caches"]), [old])
        self.browser.open(self.site.url())  # now controlled by the service worker
        marker = "/* the next build */"
        with open(os.path.join(self.copy, "style.css"), "a", encoding="utf-8") as style:
            style.write("\n" + marker + "\n")
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "web", "service_worker_writer.py"),
                        os.path.join(ROOT, "web", "page", "service-worker.js"), self.copy], check=True)
        new = cache_name_of(self.copy)
        self.assertNotEqual(new, old)
        self.js("navigator.serviceWorker.getRegistration().then(r => r.update())")
        state = self.service_worker(lambda s: s["waiting"])
        self.assertTrue(state["waiting"])
        self.assertEqual(sorted(state["caches"]), sorted([old, new]))
        # The open page is still the old build's, and so is what it loads.
        self.assertNotIn(marker, self.fetched("style.css"))
        self.driver.get("about:blank")
        self.browser.open(self.site.url())
        state = self.service_worker(lambda s: list(s["caches"]) == [new])
        self.assertEqual(list(state["caches"]), [new])
        self.browser.open(self.site.url())
        self.assertTrue(self.js("return navigator.serviceWorker.controller !== null"))
        self.assertIn(marker, self.fetched("style.css"))
        # No new build, no notice.
        self.assertFalse(self.js(UPDATE_NOTICE_SCRIPT)["shown"])

    def next_build(self, marker):
        with open(os.path.join(self.copy, "style.css"), "a", encoding="utf-8") as style:
            style.write("\n" + marker + "\n")
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "web", "service_worker_writer.py"),
                        os.path.join(ROOT, "web", "page", "service-worker.js"), self.copy], check=True)
        return cache_name_of(self.copy)

    def test_the_page_says_a_new_build_waits_and_its_button_reloads_into_it(self):
        self.service_worker(lambda s: s["active"] == "activated")
        self.browser.open(self.site.url())
        self.assertFalse(self.js(UPDATE_NOTICE_SCRIPT)["shown"])
        marker = "/* the build after */"
        new = self.next_build(marker)
        self.js("navigator.serviceWorker.getRegistration().then(r => r.update())")
        self.service_worker(lambda s: s["waiting"])
        deadline = time.monotonic() + 10
        while not self.js(UPDATE_NOTICE_SCRIPT)["shown"] and time.monotonic() < deadline:
            time.sleep(0.02)
        notice = self.js(UPDATE_NOTICE_SCRIPT)
        self.assertEqual((notice["shown"], notice["text"], notice["button"], notice["lang"], notice["children"]),
                         (True, *UPDATE_NOTICE[self.spoken], self.spoken, 0))
        self.assertNotIn(marker, self.fetched("style.css"))
        self.js("window.beforeReload = true;")
        self.driver.find_element(By.ID, "UpdateNoticeReload").click()
        deadline = time.monotonic() + 20
        while self.js("return window.beforeReload === true || document.documentElement.dataset.ready !== 'true'"):
            self.assertLess(time.monotonic(), deadline, "the page did not reload")
            time.sleep(0.05)
        self.assertIn(marker, self.fetched("style.css"))
        self.assertEqual(list(self.service_worker(lambda s: list(s["caches"]) == [new])["caches"]), [new])
        self.assertFalse(self.js(UPDATE_NOTICE_SCRIPT)["shown"])


UPDATE_NOTICE_SCRIPT = """
const notice = document.getElementById('UpdateNotice');
return {shown: !notice.hidden, text: document.getElementById('UpdateNoticeText').textContent,
        button: document.getElementById('UpdateNoticeReload').textContent, lang: notice.lang,
        children: document.getElementById('UpdateNoticeText').childElementCount};"""
UPDATE_NOTICE = {"en": ("A new version of the calculator is installed.", "Reload")}


# A page-side change to one entry of the service worker's cache: the
# entry overwritten with TEXT, or deleted where TEXT is null.
CACHE_ENTRY_SCRIPT = """
const [cacheName, name, text, done] = arguments;
(async () => {
  const cache = await caches.open(cacheName);
  const url = new URL(name, location.href).href;
  if (text === null) await cache.delete(url); else await cache.put(url, new Response(text));
})().then(() => done(null), error => done(String(error)));
"""

# What the page gets for a file: its text, or null where the fetch fails.
FETCHED_SCRIPT = """
const [name, done] = arguments;
fetch(name).then(r => r.text()).then(done, () => done(null));
"""

CACHED_SCRIPT = """
const [cacheName, name, done] = arguments;
caches.open(cacheName).then(c => c.match(new URL(name, location.href).href))
  .then(r => r ? r.text() : null).then(done, () => done(null));
"""


class DamagedCacheTest(InstallableAppTest):
    """A cache entry that changes or goes after the installation: the page
    gets this build's file, the whole build fetched again, or a failed
    response, never a changed file nor one of another build. Each case has
    a fresh profile and its own copy of the site, which it may change."""

    @classmethod
    def setUpClass(cls):
        pass

    @classmethod
    def tearDownClass(cls):
        pass

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="combcalc-site-")
        self.copy = os.path.join(self.folder, "site")
        shutil.copytree(OPTIONS.site, self.copy)
        self.site = Site(self.copy)
        self.browser = Browser(language=self.language)
        self.driver = self.browser.driver
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.addCleanup(self.site.close)
        self.addCleanup(self.browser.quit)
        super().setUp()
        self.cache = cache_name_of(self.copy)
        self.assertEqual(list(self.service_worker(lambda s: s["active"] == "activated")["caches"]), [self.cache])
        self.browser.open(self.site.url())  # now controlled by the service worker
        self.assertTrue(self.js("return navigator.serviceWorker.controller !== null"))

    test_manifest_icons_and_installability = None
    test_every_file_is_kept_and_the_page_computes_offline = None

    def file(self, name):
        with open(os.path.join(self.copy, name), encoding="utf-8") as text:
            return text.read()

    def change_entry(self, name, text):
        self.assertIsNone(self.driver.execute_async_script(CACHE_ENTRY_SCRIPT, self.cache, name, text))

    def fetched(self, name):
        return self.driver.execute_async_script(FETCHED_SCRIPT, name)

    def cached(self, name):
        return self.driver.execute_async_script(CACHED_SCRIPT, self.cache, name)

    def requested_since(self, count):
        return {path.lstrip("/") for path, status in self.site.requests[count:] if status == 200}

    def test_a_changed_entry_is_not_served_and_the_whole_build_is_fetched_again(self):
        files = set(os.listdir(self.copy)) - {"service-worker.js"} - FROM_DISK_ONLY
        for name in ("app.js", "style.css"):
            with self.subTest(name):
                self.change_entry(name, "tampered")
                before = len(self.site.requests)
                # A page that runs app.js as it was built becomes ready.
                self.browser.open(self.site.url())
                self.assertEqual(self.fetched(name), self.file(name))
                self.assertEqual(self.cached(name), self.file(name))
                self.assertEqual(files - self.requested_since(before), set())

    def test_a_changed_entry_without_the_network_gives_a_failed_response(self):
        self.change_entry("style.css", "tampered")
        self.site.close()
        self.assertIsNone(self.fetched("style.css"))
        # The other files are still served, from the cache.
        self.assertEqual(self.fetched("app.js"), self.file("app.js"))

    def test_a_lost_entry_is_fetched_again_and_checked(self):
        self.change_entry("style.css", None)
        self.assertEqual(self.fetched("style.css"), self.file("style.css"))
        self.assertEqual(self.cached("style.css"), self.file("style.css"))

    def test_a_lost_entry_is_not_replaced_by_a_file_of_another_build(self):
        marker = "/* another build */"
        with open(os.path.join(self.copy, "style.css"), "a", encoding="utf-8") as style:
            style.write("\n" + marker + "\n")
        self.change_entry("style.css", None)
        self.assertIsNone(self.fetched("style.css"))
        # The page still loads, from the files of its own build it has.
        self.browser.open(self.site.url())
        self.assertIsNone(self.fetched("style.css"))
        self.assertEqual(self.fetched("app.js"), self.file("app.js"))
        self.assertIsNone(self.cached("style.css"))


class ScreenshotTest(Page):
    def test_screenshot(self):
        if not OPTIONS.screenshot:
            self.skipTest("no --screenshot")
        self.driver.set_window_size(900, 680)
        width, height = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_size(900 + (900 - width), 680 + (680 - height))
        self.browser.open(self.site.url())
        block = self.block_of("Combinations")
        self.type_into(block["kBox"], "2")
        self.type_into(block["nBox"], "5")
        self.press(block["button"])
        self.focus_by_tab("Edit4")
        self.assertTrue(self.driver.save_screenshot(OPTIONS.screenshot))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="the built folder (build-web)")
    parser.add_argument("--desktop-controls", action="append", default=[], metavar="LANGUAGE=FILE",
                        help="output of window_controls_dump for the accessible language (en, ru)")
    parser.add_argument("--desktop-dump", help="tests/window/window_controls_dump, to ask the window's language")
    parser.add_argument("--native-cli", help="the native combcalc-cli, to compare the worker's texts with")
    parser.add_argument("--axe", help="axe-core's axe.min.js (npm's axe-core)")
    parser.add_argument("--screenshot", help="where to write the page's picture")
    parser.add_argument("--phone-screenshot", help="where to write the picture of the page on a phone")
    options, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(options))
    OPTIONS.desktop_controls = dict(item.split("=", 1) for item in options.desktop_controls)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
