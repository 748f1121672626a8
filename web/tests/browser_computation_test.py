"""One computation in every block, the error road, the wait state, the
spoken results, and the worker's module: how the page takes it and its
texts against the native combcalc-cli.
"""

import os
import subprocess
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_support import COMPUTATIONS, OPTIONS, Page, WORKER_MESSAGES_SCRIPT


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
