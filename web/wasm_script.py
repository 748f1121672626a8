#!/usr/bin/env python3
"""Writes the worker's WebAssembly module as a script, for a page opened
from disk, which may fetch no file: its bytes in base64 in
self.COMBCALC_WASM.

Usage: wasm_script.py OUTPUT.js MODULE.wasm
"""
import base64
import sys


def main():
    output, module = sys.argv[1:]
    with open(module, "rb") as data:
        encoded = base64.b64encode(data.read()).decode("ascii")
    with open(output, "w", encoding="ascii", newline="\n") as out:
        out.write("// combcalc.wasm for a page opened from disk, written by web/wasm_script.py.\n")
        out.write(f'self.COMBCALC_WASM = "{encoded}";\n')


if __name__ == "__main__":
    main()
