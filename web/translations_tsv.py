#!/usr/bin/env python3
"""Writes the finished translations of Qt .ts files as one TSV for the page
writer: one line per message, SOURCE_LANGUAGE<TAB>LANGUAGE<TAB>SOURCE<TAB>
TRANSLATION, with backslash, tab and line break written as \\\\, \\t, \\n.
Unfinished, vanished and obsolete translations are left out, as lrelease
-nounfinished leaves them out of the desktop program.

Usage: translations_tsv.py OUTPUT.tsv INPUT.ts...
"""
import sys
import xml.etree.ElementTree as ElementTree


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main():
    output, inputs = sys.argv[1], sys.argv[2:]
    lines = []
    for path in inputs:
        root = ElementTree.parse(path).getroot()
        source_language = root.get("sourcelanguage")
        language = root.get("language")
        if not source_language or not language:
            sys.exit(f"{path}: no language or sourcelanguage")
        for message in root.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            source = message.findtext("source") or ""
            lines.append("\t".join(escaped(field) for field in
                                   (source_language, language, source, translation.text or "")))
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
