"""The exact count beside a result and under an overflow message: from the
click's converted arguments, each on a worker of its own and dropped once
nobody waits for it; the popover's place and its copy of every digit.
"""

import math
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_support import EXACT_TEXTS, PENDING, WORKER_MESSAGES_SCRIPT, ExactCountPage


# An overflow whose exact count takes the module some hundreds of
# milliseconds.
SLOW_ERROR_COUNT = ("Stirling2", "2450", "1225")


# A result whose exact count takes the module some tens of milliseconds
# or more, its click a second.
SLOW_RESULT_COUNT = ("PartitionsAtMost", "28999", "5000")


# The popover's button: the desktop result box's menu entry.
COPY_LABEL = {"en": "Copy exact value", "ru": "Копировать точное значение"}


PENDING_LINE = {"en": "Exact\u00a0value:\u00a0computing…", "ru": "Точное\u00a0значение:\u00a0вычисляется…"}


COUNTED = {"en": "{result} / Exact value: {count}", "ru": "{result} / Точное значение: {count}"}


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
