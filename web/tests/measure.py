#!/usr/bin/python3
"""Figures of the web edition in headless Chromium, served from the built
folder on 127.0.0.1: how soon the page is ready (from the network and from
the service worker's cache), how long a typical click
and the slowest known click of every block take (from the press to the
written result or the open error box, as the page times it), how long the
exact count of the worst case within its limit takes to follow (from the
press to the count in the result box's popover or under the error box's
message; none where the error box takes no count), and the size of the folder. Prints a table; asserts nothing about
time.

  /usr/bin/python3 web/tests/measure.py --site build-web [--clicks 20] [--json FILE]
"""
import argparse
import json
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site  # noqa: E402

MAX = 2147483647
MIN = -2147483648

# The slowest arguments known for each routine (bench/), as (n, k); k is
# None for the block of n alone.
SLOWEST = {
    "IntPower": [(-1, MAX), (2, MAX)],
    "Arrangements": [(-1, MIN), (MAX, MAX), (1754, 1754)],
    "Combinations": [(0, MAX), (1754, 877), (MAX, 3)],
    "CombinationsRep": [(1755 - MAX, MAX), (MIN, MIN), (878, 877)],
    "Rencontres": [(-1, MIN), (1754, 1734)],
    "Derangements": [(20, None), (MAX, None)],
    "DistinctIntoDistinct": [(MAX, -1), (MAX, 3)],
    "Surjections": [(5, 1754), (MAX, 1754), (MAX, MAX)],
    "IdenticalIntoDistinct": [(1755 - MAX, MAX), (0, MIN)],
    "IdenticalOntoDistinct": [(1755, MAX), (0, MIN)],
    "DistinctIntoIdentical": [(-75, 1754), (0, 1754), (1, 1754), (5, 1754), (6, 1448), (7, 511), (8, 234),
                              (8, 500), (64, 1754), (MAX, 1754), (1, MAX)],
    "Stirling2": [(5, 1754), (MAX, 1754)],
    "PartitionsAtMost": [(28999, 28999), (28999, MAX), (28999, 14499), (28999, 2), (120, 120)],
    "PartitionsExactly": [(28999, 9666), (57998, 28999), (MAX, MAX - 28999)],
}

# The worst case of each routine's exact count within its limit
# (exact/exact_limits.h), as (n, k) of the block.
EXACT_SLOWEST = {
    "IntPower": (2147483647, 33824),
    "DistinctIntoDistinct": (33824, 2147483647),
    "Arrangements": (2147483647, 33824),
    "Combinations": (16777217, 122836),
    "CombinationsRep": (16654382, 122836),
    "IdenticalIntoDistinct": (122836, 16654382),
    "IdenticalOntoDistinct": (16777218, 122837),
    "Derangements": (200000, None),
    "Rencontres": (200000, 1),
    "Surjections": (5709, 2854),
    "Stirling2": (5709, 2854),
    "DistinctIntoIdentical": (5297, 5296),
    "PartitionsAtMost": (2147483647, 2147418647),
    "PartitionsExactly": (65250, 250),
}

COUNTED_SCRIPT = """
window.counted = null;
document.addEventListener('combcalc:counted', e => { window.counted = e.detail.milliseconds; }, {once: true});
"""

CLICK_SCRIPT = """
const [kBox, nBox, button, kText, nText] = arguments;
if (kBox) document.getElementById(kBox).value = kText;
document.getElementById(nBox).value = nText;
document.getElementById(button).click();
"""


def click(browser, block, n, k, close=True):
    """One press of the block's OK button; returns (milliseconds, ok). An
    error box is closed at once unless `close` is false."""
    before = browser.answers()
    browser.driver.execute_script(CLICK_SCRIPT, block["kBox"], block["nBox"], block["button"],
                                  "" if k is None else str(k), str(n))
    answer = browser.wait_for_answer(before, timeout=120)
    if close and not answer["ok"]:
        close_error_box(browser)
    return answer["milliseconds"], answer["ok"]


def close_error_box(browser):
    browser.driver.execute_script("document.getElementById('ErrorBox').close()")


def exact_time(browser, block, n, k):
    """Milliseconds from a press to its exact count, with nothing else
    counted in between, None where the error box takes no count; and
    whether the click gave a result. An error box stays open until its
    count is in: closed, it drops the count."""
    browser.driver.execute_script(COUNTED_SCRIPT)
    _, ok = click(browser, block, n, k, close=False)
    if not ok and browser.driver.execute_script("return document.getElementById('ErrorBoxExact').hidden"):
        close_error_box(browser)
        return None, ok
    deadline = time.monotonic() + 120
    while (counted := browser.driver.execute_script("return window.counted")) is None:
        if time.monotonic() > deadline:
            raise AssertionError("no exact count")
        time.sleep(0.005)
    if not ok:
        close_error_box(browser)
    return counted, ok


def ready_times(site, loads, service_worker=False):
    """Milliseconds from the start of navigation to the page's ready mark:
    the first load in a fresh profile, then reloads without the HTTP cache,
    from the network or, with service_worker, from the service worker's
    cache once it is active."""
    times = []
    browser = Browser()
    try:
        browser.driver.execute_cdp_cmd("Network.enable", {})
        browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": not service_worker})
        for load in range(loads):
            browser.open(site.url())
            times.append(browser.driver.execute_script(
                "return performance.getEntriesByName('combcalc:ready')[0].startTime"))
            if service_worker and load == 0:
                browser.driver.execute_async_script(
                    "const done = arguments[0];"
                    "navigator.serviceWorker.ready.then(r => r.active.state === 'activated' ? done() :"
                    " r.active.addEventListener('statechange', () => done()));")
    finally:
        browser.quit()
    return times


def folder_size(folder):
    files = {name: os.path.getsize(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}
    return sum(files.values()), files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--clicks", type=int, default=20, help="typical clicks per block")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--json", help="also write the figures here")
    options = parser.parse_args()

    site = Site(options.site)
    figures = {}
    try:
        figures["ready_ms"] = ready_times(site, options.loads)
        figures["ready_offline_ms"] = ready_times(site, options.loads, service_worker=True)[1:]
        browser = Browser()
        try:
            browser.open(site.url())
            blocks = browser.driver.execute_script("return self.COMBCALC_WINDOW.blocks")
            rng = random.Random(20261224)
            # The module's first calls warm the engine's code.
            click(browser, blocks[0], 5, 2)
            typical = []
            for block in blocks:
                for _ in range(options.clicks):
                    n, k = rng.randint(0, 99), rng.randint(0, 99)
                    typical.append(click(browser, block, n, None if not block["kBox"] else k)[0])
            figures["typical_click_ms"] = typical
            slowest = {}
            for block in blocks:
                worst = None
                for n, k in SLOWEST[block["routine"]]:
                    milliseconds, ok = click(browser, block, n, k)
                    if worst is None or milliseconds > worst[0]:
                        worst = (milliseconds, n, k, ok)
                slowest[block["button"]] = {"routine": block["routine"], "ms": worst[0], "n": worst[1],
                                            "k": worst[2], "ok": worst[3]}
            figures["slowest_click"] = slowest
            # Each worst count alone, after the counts of the clicks above.
            time.sleep(2)
            exact = {}
            for block in blocks:
                n, k = EXACT_SLOWEST[block["routine"]]
                milliseconds, ok = exact_time(browser, block, n, None if not block["kBox"] else k)
                exact[block["button"]] = {"routine": block["routine"], "ms": milliseconds, "n": n, "k": k, "ok": ok}
            figures["slowest_exact_count"] = exact
        finally:
            browser.quit()
    finally:
        site.close()
    total, files = folder_size(options.site)
    figures["folder_bytes"] = total
    figures["files"] = files

    ready = figures["ready_ms"]
    typical = sorted(figures["typical_click_ms"])
    print(f"page ready: first load {ready[0]:.0f} ms, reloads without cache "
          f"{', '.join(f'{t:.0f}' for t in ready[1:])} ms (largest {max(ready):.0f} ms)")
    print(f"page ready from the service worker's cache: "
          f"{', '.join(f'{t:.0f}' for t in figures['ready_offline_ms'])} ms")
    print(f"typical click (n, k < 100), {len(typical)} clicks: median {statistics.median(typical):.1f} ms, "
          f"95th percentile {typical[int(0.95 * (len(typical) - 1))]:.1f} ms, largest {typical[-1]:.1f} ms")
    print("slowest known click of every block:")
    for button, worst in figures["slowest_click"].items():
        k = "" if worst["k"] is None else f", k = {worst['k']}"
        outcome = "result" if worst["ok"] else "error box"
        print(f"  {button:9} {worst['routine']:22} {worst['ms']:8.0f} ms  (n = {worst['n']}{k}, {outcome})")
    print("exact count of the worst case within the limit, from the press:")
    for button, worst in figures["slowest_exact_count"].items():
        k = "" if worst["k"] is None else f", k = {worst['k']}"
        where = "popover" if worst["ok"] else "error box"
        if worst["ms"] is None:
            print(f"  {button:9} {worst['routine']:22} {'none':>8}     (n = {worst['n']}{k}, {where} without the line)")
        else:
            print(f"  {button:9} {worst['routine']:22} {worst['ms']:8.0f} ms  (n = {worst['n']}{k}, {where})")
    slowest_count = max((worst for worst in figures["slowest_exact_count"].values() if worst["ms"] is not None),
                        key=lambda worst: worst["ms"])
    print(f"slowest exact count: {slowest_count['routine']} {slowest_count['ms']:.0f} ms")
    print(f"build folder: {total} bytes ({total / 1048576:.2f} MiB) in {len(files)} files: "
          + ", ".join(f"{name} {size}" for name, size in files.items()))
    if options.json:
        with open(options.json, "w", encoding="utf-8") as out:
            json.dump(figures, out, indent=1)


if __name__ == "__main__":
    main()
