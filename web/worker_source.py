#!/usr/bin/env python3
"""Writes the script that hands the page its worker's code: the worker's
own script followed by the module (emscripten's glue with the WebAssembly
inside), as one JavaScript string in self.COMBCALC_WORKER_SOURCE.

Usage: worker_source.py OUTPUT.js WORKER.js MODULE.js
"""
import json
import sys


def main():
    output, worker, module = sys.argv[1:]
    with open(worker, encoding="utf-8") as text:
        source = text.read()
    with open(module, encoding="utf-8") as text:
        source += "\n" + text.read()
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("// The worker's code with its module, written by web/worker_source.py.\n")
        out.write("self.COMBCALC_WORKER_SOURCE = " + json.dumps(source) + ";\n")


if __name__ == "__main__":
    main()
