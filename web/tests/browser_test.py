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

The suites live in one file per subject (browser_*_test.py) and share
browser_support.py; this file runs them all, or those named.
"""
import argparse
import sys
import unittest

from browser_support import OPTIONS
from browser_window_test import WindowTest, KeyboardTest, ScreenshotTest  # noqa: F401
from browser_computation_test import (  # noqa: F401
    BusyTest, ComputationTest, ErrorRoadTest, LiveRegionTest, ModuleFormTest, ModuleTest)
from browser_exact_count_test import (  # noqa: F401
    CountWorkersTest, ExactCountTest, PopoverTest, RussianExactCountTest)
from browser_file_test import FileTest, RussianFileTest  # noqa: F401
from browser_language_test import RussianTest, SeparatorTest, LanguageTest  # noqa: F401
from browser_phone_test import PhoneTest, TouchTabletTest  # noqa: F401
from browser_safety_test import SafetyTest, AxeTest  # noqa: F401
from browser_app_test import OfflineTest, InstallableAppTest, NewBuildTest, DamagedCacheTest  # noqa: F401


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
