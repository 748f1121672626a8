#!/usr/bin/env python3
"""The compilation database that stage 40 analyses: one entry per source file
of the project's own. The generated Qt sources (moc, rcc) in the build tree
are not ours and do not exist before a build.

The web edition's C++ (web/) is built with emscripten alone (tools/web.sh),
so the native build has no entry for it: each of its sources gets the
command of a source of the definition tables, which it builds on, with
emscripten's headers (EMSCRIPTEN_INCLUDE, its sysroot's include folder)
searched after the system's, so that they add <emscripten/...> and replace
nothing.

    tools/analysis-database.py ROOT SOURCE_DATABASE TARGET_DATABASE EMSCRIPTEN_INCLUDE
"""
import glob
import json
import os
import re
import shlex
import sys

OWN_FOLDERS = ("engine", "exact", "text", "definition", "window", "cli", "web", "tools", "tests", "fuzz", "bench")
# Built by emscripten only; analysed with a native source's command.
EMSCRIPTEN_FOLDER = "web"
MODEL_FOLDER = "definition"


def command_for(model, source, emscripten_include):
    """The model entry's command, compiling `source` into nowhere."""
    arguments = model["arguments"] if "arguments" in model else shlex.split(model["command"])
    arguments = list(arguments)
    for i, argument in enumerate(arguments):
        if argument == "-c" and i + 1 < len(arguments):
            arguments[i + 1] = source
        elif argument == "-o" and i + 1 < len(arguments):
            arguments[i + 1] = os.devnull
        elif argument == model["file"]:
            arguments[i] = source
    arguments[1:1] = ["-idirafter", emscripten_include]
    return {"directory": model["directory"], "file": source, "arguments": arguments}


def main():
    root, source, target, emscripten_include = sys.argv[1:5]
    if not os.path.isfile(os.path.join(emscripten_include, "emscripten", "emscripten.h")):
        sys.exit(f"analysis-database: no emscripten/emscripten.h in {emscripten_include}")
    seen, entries = set(), []
    with open(source) as database:
        for entry in json.load(database):
            path = os.path.relpath(entry["file"], root)
            if path in seen or not (path == "main.cpp" or path.split(os.sep)[0] in OWN_FOLDERS):
                continue
            seen.add(path)
            # Warnings as errors are the compiler's part (stage 10): here
            # clang's own warnings would end an analyser's run on the file.
            if "command" in entry:
                entry["command"] = re.sub(r" -Werror(?= )", "", entry["command"])
            entries.append(entry)
    model = next(e for e in entries if os.path.relpath(e["file"], root).split(os.sep)[0] == MODEL_FOLDER)
    for path in sorted(glob.glob(os.path.join(root, EMSCRIPTEN_FOLDER, "*.cpp"))):
        if os.path.relpath(path, root) not in seen:
            entries.append(command_for(model, os.path.abspath(path), emscripten_include))
    with open(target, "w") as database:
        json.dump(entries, database, indent=1)
    print(f"{len(entries)} source files to analyse")


if __name__ == "__main__":
    main()
