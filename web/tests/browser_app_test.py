"""The installable app: offline after one visit, its manifest, a new build
(its notice and reload) and a changed or lost cache entry.
"""

import json
import os
import shutil
import struct
import subprocess
import tempfile
import sys
import time

from selenium.webdriver.common.by import By

from browser import Browser, Site
from browser_support import OPTIONS, Page, ROOT


class OfflineTest(Page):
    def test_the_loaded_page_computes_without_its_server(self):
        self.site.close()
        block = self.block_of("Stirling2")
        self.type_into(block["kBox"], "3")
        self.type_into(block["nBox"], "6")
        self.assertTrue(self.press(block["button"])["ok"])
        self.assertEqual(self.value(block["resultBox"]), "90")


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
