#!/usr/bin/env python3
"""Writes the site's service worker into the site's folder: its template
with every other file of the folder and its SHA-256 in place of @FILES@ and
a cache name made from all of them in place of @CACHE_NAME@, so that any
change to any of them gives a new service worker with a cache of its own.
The files named after the folder are left out: files that no served page
loads.

Usage: service_worker_writer.py TEMPLATE SITE_FOLDER [LEFT_OUT...]
"""
import hashlib
import json
import os
import sys

SERVICE_WORKER = "service-worker.js"


def main():
    template, folder, left_out = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    output = os.path.join(folder, SERVICE_WORKER)
    digests = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == SERVICE_WORKER or name in left_out or not os.path.isfile(path):
            continue
        with open(path, "rb") as data:
            digests[name] = hashlib.sha256(data.read()).hexdigest()
    build = hashlib.sha256("".join(f"{name}\0{digest}\n" for name, digest in digests.items()).encode())
    with open(template, encoding="utf-8") as source:
        text = source.read()
    for mark in ("@FILES@", "@CACHE_NAME@"):
        if mark not in text:
            sys.exit(f"{template}: no {mark}")
    text = text.replace("@FILES@", json.dumps(digests, indent=2)).replace(
        "@CACHE_NAME@", json.dumps("combcalc-" + build.hexdigest()[:16]))
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
