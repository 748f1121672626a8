"""The one-column layout on a phone and on a touch tablet: touch, targets,
legible text, the popover and axe-core's rules there.
"""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_support import (COMPUTATIONS, OPTIONS, PENDING, POPOVER_SCRIPT, ExactCountPage, Page, emulate_phone,
                             run_axe)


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
