#!/usr/bin/env python3
"""One analyser of stage 40 (clang-tidy or cppcheck) over the source files of
a compilation database, each file on its own, JOBS at a time, with a line
for every 20 files and at least one every 30 s. A file comes clean out of
it once for its key: the analyser and its settings, the file's compile
command and the text of the file and of every project file that it
includes, directly or not. Its key is then kept in CACHE, and a later run
analyses only the files whose key is not there, those that include a file
named in TOUCHED (what the change touched), and a fixed sample (every 16th
file), which sees what the key cannot: the system's headers and the
analyser's own libraries. An empty CACHE analyses every file. Any finding
fails the run; its file keeps no key.

    tools/analysis-run.py clang-tidy|cppcheck ROOT DATABASE CACHE JOBS TOUCHED -- ANALYSER ARGUMENT...

The analyser's command line gets the file's database folder or entry and
the file itself (see ANALYSERS).
"""
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time

SAMPLE_EVERY = 16
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def includes(path, root, cache):
    """The project files that path includes, directly or not (quoted includes
    found beside the file or from the root)."""
    found, todo = set(), [path]
    while todo:
        current = todo.pop()
        if current not in cache:
            try:
                with open(os.path.join(root, current), encoding="utf-8", errors="replace") as source:
                    text = source.read()
            except OSError:
                text = ""
            named = []
            for name in INCLUDE.findall(text):
                for candidate in (os.path.join(os.path.dirname(current), name), name):
                    candidate = os.path.normpath(candidate)
                    if os.path.isfile(os.path.join(root, candidate)):
                        named.append(candidate)
                        break
            cache[current] = named
        for name in cache[current]:
            if name not in found:
                found.add(name)
                todo.append(name)
    return found


def file_digest(root, path):
    with open(os.path.join(root, path), "rb") as source:
        return hashlib.sha256(source.read()).hexdigest()


def clang_tidy_command(analyser, database_folder, entry, path):
    return analyser + ["-p", database_folder, "--quiet", path]


def cppcheck_command(analyser, database_folder, entry, path):
    # cppcheck reads one file's entry from a database of its own.
    handle, single = tempfile.mkstemp(suffix=".json")
    with os.fdopen(handle, "w") as database:
        json.dump([entry], database)
    return analyser + ["--project=" + single], single


ANALYSERS = {"clang-tidy": clang_tidy_command, "cppcheck": cppcheck_command}


def main():
    separator = sys.argv.index("--")
    tool, root, database_path, cache, jobs, touched_path = sys.argv[1:separator]
    analyser = sys.argv[separator + 1:]
    root = os.path.realpath(root)
    with open(database_path) as database:
        entries = json.load(database)
    database_folder = os.path.dirname(os.path.abspath(database_path))
    with open(touched_path) as touched_file:
        touched = {line.strip() for line in touched_file if line.strip()}

    # The analyser's version and settings join every key.
    version = subprocess.run([analyser[0], "--version"], capture_output=True, text=True).stdout
    settings = hashlib.sha256()
    settings.update((tool + version + json.dumps(analyser[1:])).replace(root, "<root>").encode())
    for name in (".clang-tidy", "tools/cppcheck-suppressions.txt", "tools/analysis-run.py"):
        if os.path.isfile(os.path.join(root, name)):
            settings.update(file_digest(root, name).encode())

    include_cache, digests, work = {}, {}, []
    os.makedirs(cache, exist_ok=True)
    for number, entry in enumerate(sorted(entries, key=lambda entry: entry["file"])):
        path = os.path.relpath(entry["file"], root)
        parts = sorted({path} | includes(path, root, include_cache))
        key = hashlib.sha256(settings.hexdigest().encode())
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        key.update(command.replace(root, "<root>").encode())
        for part in parts:
            if part not in digests:
                digests[part] = file_digest(root, part)
            key.update(f"{part} {digests[part]}\n".encode())
        key = key.hexdigest()
        reasons = []
        if not os.path.exists(os.path.join(cache, key)):
            reasons.append("new")
        if touched & set(parts):
            reasons.append("touched")
        if number % SAMPLE_EVERY == 0:
            reasons.append("sample")
        if reasons:
            work.append((path, entry, key))
    print(f"{tool}: {len(work)} of {len(entries)} files to analyse "
          f"(the rest came clean out of it with the same key before)", flush=True)

    def analyse(item):
        path, entry, key = item
        command = ANALYSERS[tool](analyser, database_folder, entry, os.path.join(root, path))
        single = None
        if isinstance(command, tuple):
            command, single = command
        try:
            result = subprocess.run(command, cwd=root, capture_output=True, text=True)
        finally:
            if single:
                os.unlink(single)
        output = (result.stdout + result.stderr).strip()
        # cppcheck says nothing of a clean file with --quiet; clang-tidy counts
        # the warnings that it suppressed in headers outside its filter.
        lines = [line for line in output.splitlines()
                 if not re.match(r"^\d+ warnings? generated\.$|^Suppressed \d+ warnings|^Use -header-filter", line)]
        clean = result.returncode == 0 and not lines
        if clean:
            open(os.path.join(cache, key), "w").close()
        return path, clean, "\n".join(lines)

    # A line for every 20 files, and at least one every 30 s.
    started, failures, done = time.monotonic(), [], 0
    shown, shown_done = started, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(jobs)) as pool:
        pending = {pool.submit(analyse, item) for item in work}
        while pending:
            left = max(0.1, 30 - (time.monotonic() - shown))
            finished, pending = concurrent.futures.wait(pending, timeout=left,
                                                        return_when=concurrent.futures.FIRST_COMPLETED)
            for result in finished:
                path, clean, output = result.result()
                done += 1
                if not clean:
                    failures.append((path, output))
            now = time.monotonic()
            if done // 20 > shown_done // 20 or now - shown >= 30 or not pending:
                print(f"{tool}: {done}/{len(work)} files, {len(failures)} with findings, "
                      f"{now - started:.0f} s", flush=True)
                shown, shown_done = now, done
    for path, output in failures:
        print(f"--- {path}\n{output}")
    if failures:
        print(f"{tool}: findings in {len(failures)} files", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
