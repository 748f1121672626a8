#!/usr/bin/env python3
"""The compilation database that stage 40 analyses: one entry per source file
of the project's own. The generated Qt sources (moc, rcc) in the build tree
are not ours and do not exist before a build.

    tools/analysis-database.py ROOT SOURCE_DATABASE TARGET_DATABASE
"""
import json
import os
import re
import sys

OWN_FOLDERS = ("engine", "exact", "text", "definition", "window", "cli", "tools", "tests", "fuzz", "bench")


def main():
    root, source, target = sys.argv[1], sys.argv[2], sys.argv[3]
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
    with open(target, "w") as database:
        json.dump(entries, database, indent=1)
    print(f"{len(entries)} source files to analyse")


if __name__ == "__main__":
    main()
