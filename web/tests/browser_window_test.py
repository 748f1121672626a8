"""The window against the definition tables and the desktop window's own
controls, its keyboard order and focus rules, and its picture.
"""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_support import CONTROLS_SCRIPT, OPTIONS, Page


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
