"""What the page may load and run (its Content-Security-Policy), and
axe-core's accessibility rules with the error box open.
"""

import json
import os
import sys
import time

from selenium.webdriver.common.keys import Keys

from browser_support import OPTIONS, Page, run_axe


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
