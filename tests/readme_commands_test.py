#!/usr/bin/env python3
"""README.md's commands as a reader types them: every tracked file that one
runs directly (tools/run.sh, web/tests/browser_test.py) has its execute bit,
and every -j and --parallel says how many jobs (a bare -j starts every
compiler at once, more than a small machine's memory holds).

    tests/readme_commands_test.py ROOT
"""
import os
import re
import subprocess
import sys
import unittest

ROOT = None
# A command starts a line, or follows one of these.
SEPARATOR = re.compile(r"&&|\|\||[;|()]|\$\(")
ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*=\S*$")
JOBS = re.compile(r"""(?<![\w-])(-j|--parallel)(?=[\s"'`)]|$)(?!\s*(\d|"?\$\(nproc\)))""")
NUMBERED_JOBS = re.compile(r"""(?<![\w-])(-j|--parallel)\s*("?\$\(nproc\)"?|\d+)""")


def readme():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as text:
        return text.read()


def command_lines(text):
    """The lines of the sh blocks (their comments cut off), then the inline
    code spans of the prose (which may run over a line break), each a
    command line, as (line, in_block) pairs."""
    lines, prose, in_block = [], [], False
    for line in text.splitlines():
        if line.startswith("```"):
            in_block = line.strip() == "```sh"
            continue
        if in_block:
            lines.append((re.sub(r"\s+#\s.*$", "", line), True))
        else:
            prose.append(line)
    lines.extend((span, False) for span in re.findall(r"`([^`]+)`", " ".join(prose)))
    return lines


def first_words(line):
    for command in SEPARATOR.split(line):
        words = [word for word in command.split() if not ASSIGNMENT.match(word)]
        if words:
            yield words[0]


def tracked_modes():
    """Git's mode for each tracked file, or None outside a Git tree."""
    try:
        listing = subprocess.run(["git", "-C", ROOT, "ls-files", "-s"], capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    modes = {}
    for entry in listing.stdout.splitlines():
        mode, _, _, path = entry.split(None, 3)
        modes[path] = mode
    return modes


class ReadmeCommandsTest(unittest.TestCase):
    def test_every_script_it_runs_is_executable(self):
        modes = tracked_modes()
        run = set()
        for line, in_block in command_lines(readme()):
            for word in first_words(line):
                path = os.path.normpath(word)
                if "/" not in word or not os.path.isfile(os.path.join(ROOT, path)):
                    continue
                if modes is not None and path not in modes:
                    continue
                # The prose names data files too; a script there is one to run.
                with open(os.path.join(ROOT, path), "rb") as file:
                    script = file.read(2) == b"#!"
                if in_block or script:
                    run.add(path)
        self.assertIn("tools/test.sh", run, "the README's own commands were not found")
        self.assertIn("web/tests/browser_test.py", run)
        for path in sorted(run):
            with self.subTest(path=path):
                if modes is None:
                    self.assertTrue(os.access(os.path.join(ROOT, path), os.X_OK))
                else:
                    self.assertEqual(modes[path], "100755", f"{path} lacks its execute bit (git update-index --chmod=+x)")

    def test_every_job_count_is_given(self):
        text = readme()
        self.assertTrue(NUMBERED_JOBS.search(text), "the README builds nowhere with a job count")
        for number, line in enumerate(text.splitlines(), start=1):
            with self.subTest(line=number):
                self.assertIsNone(JOBS.search(line), f"line {number} gives no job count: {line.strip()}")

    def test_the_checks_see_the_faults(self):
        # The fixture: what the README once said, and what it says now.
        self.assertTrue(JOBS.search("cmake --build build -j"))
        self.assertTrue(JOBS.search("cmake --build build -j && ctest --test-dir build"))
        self.assertTrue(JOBS.search("cmake --build build --parallel"))
        self.assertIsNone(JOBS.search('cmake --build build -j"$(nproc)"'))
        self.assertIsNone(JOBS.search("cmake --build build -j 4 --target x"))
        self.assertIsNone(JOBS.search('cmake --build build --parallel "$(nproc)"'))
        self.assertEqual(list(first_words("CXX=clang++ cmake -S . && tools/x.sh a | (cd b && c/d.py)")),
                         ["cmake", "tools/x.sh", "cd", "c/d.py"])
        self.assertEqual(command_lines("`tools/a.sh\n--x` and\n```sh\nb/c.sh   # a note\n```\n"),
                         [("b/c.sh", True), ("tools/a.sh --x", False)])


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
