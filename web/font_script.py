#!/usr/bin/env python3
"""Writes the page's font as a script: the font file's bytes in base64 in
self.COMBCALC_FONT, which the page hands to the FontFace API.

Usage: font_script.py OUTPUT.js FONT.woff
"""
import base64
import sys


def main():
    output, font = sys.argv[1:]
    with open(font, "rb") as data:
        encoded = base64.b64encode(data.read()).decode("ascii")
    with open(output, "w", encoding="ascii", newline="\n") as out:
        out.write("// DejaVu Sans (its licence is in the font's name table), written by web/font_script.py.\n")
        out.write(f'self.COMBCALC_FONT = "{encoded}";\n')


if __name__ == "__main__":
    main()
