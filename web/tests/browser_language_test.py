"""The accessible language and the decimal separator of the browser's
languages, as the desktop window chooses them.
"""

import json
import os
import subprocess

from selenium.webdriver.common.keys import Keys

from browser_support import OPTIONS, Page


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
