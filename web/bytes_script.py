#!/usr/bin/env python3
"""Writes a file's bytes as a script, for what a page opened from disk needs
and may not fetch (the font, the WebAssembly module): the bytes in base64 in
self.VARIABLE, after a comment line saying what they are.

Usage: bytes_script.py OUTPUT.js INPUT VARIABLE WHAT
"""
import base64
import sys


def main():
    output, source, variable, what = sys.argv[1:]
    with open(source, "rb") as data:
        encoded = base64.b64encode(data.read()).decode("ascii")
    with open(output, "w", encoding="ascii", newline="\n") as out:
        out.write(f"// {what}, written by web/bytes_script.py.\n")
        out.write(f'self.{variable} = "{encoded}";\n')


if __name__ == "__main__":
    main()
