#!/usr/bin/env python3
"""Finishes the page's folder after the link: the fonts cut to the
characters the game writes, the icon and the manifest, index.html with the
sizes its progress bar counts, the offline worker (sw.js) with the list of
every file and a version made from their contents, and a gzipped copy
(NAME.gz) beside every file that compresses, for a server that sends those.
  finish_page.py OUT_DIR SOURCE_WEB_DIR FONT_DIR ICON_SVG FONT_PYTHON"""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# The characters the game's texts (and the grown-ups' panels) can hold:
# printable ASCII, Latin-1 and the general punctuation (dashes, quotes,
# the ellipsis), the euro and the trade mark sign.
FONT_CHARS = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122"
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".ttf")
# What the progress bar counts: the two big downloads before the first frame.
COUNTED = ("fizzworks.wasm", "fizzworks.data", "fizzworks.js")
STALE = ("art.json", os.path.join("assets", "art"))  # earlier builds fetched the art by URL


def cut_fonts(font_dir, out, python):
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    for name in FONTS:
        src, dst = os.path.join(font_dir, name), os.path.join(out, "fonts", name)
        run = subprocess.run([python, "-m", "fontTools.subset", src, "--unicodes=" + FONT_CHARS,
                              "--layout-features=kern,liga", "--no-hinting", "--output-file=" + dst],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("finish_page: fonts not cut (%s); shipping them whole" % run.stderr.strip().splitlines()[-1:],
                  file=sys.stderr)
            shutil.copyfile(src, dst)


def files_of(out):
    found = []
    for root, _, names in os.walk(out):
        for n in names:
            if n.endswith(".gz") or n == "sw.js":
                continue
            found.append(os.path.relpath(os.path.join(root, n), out).replace(os.sep, "/"))
    return sorted(found)


def main():
    out, web_dir, font_dir, icon, python = sys.argv[1:6]
    for stale in STALE:
        path = os.path.join(out, stale)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    cut_fonts(font_dir, out, python)
    shutil.copyfile(icon, os.path.join(out, "icon.svg"))
    shutil.copyfile(os.path.join(web_dir, "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))

    # The build's version: every file but the two it is written into, and
    # their templates.
    if os.path.exists(os.path.join(out, "index.html")):
        os.remove(os.path.join(out, "index.html"))
    page = open(os.path.join(web_dir, "index.html"), encoding="utf-8").read()
    worker = open(os.path.join(web_dir, "sw.js"), encoding="utf-8").read()
    digest = hashlib.sha256((page + worker).encode())
    for n in files_of(out):
        digest.update(n.encode() + b"\0")
        with open(os.path.join(out, n), "rb") as f:
            digest.update(f.read())
    version = digest.hexdigest()[:16]

    sizes = {n: os.path.getsize(os.path.join(out, n)) for n in COUNTED}
    page = page.replace("{/*@SIZES@*/}", json.dumps(sizes, sort_keys=True)).replace("@VERSION@", version)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    files = files_of(out)
    worker = worker.replace("@VERSION@", version)
    # The page is kept as "./" (the address it is opened at); index.html
    # is answered from that entry.
    kept = ["./"] + [n for n in files if n != "index.html"]
    worker = worker.replace("/*@FILES@*/[]", json.dumps(kept, indent=1))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for n in files + ["sw.js"]:
        path = os.path.join(out, n)
        if os.path.exists(path + ".gz"):
            os.remove(path + ".gz")
        if not n.endswith(COMPRESSIBLE) and not n.endswith(".js"):
            continue
        raw = open(path, "rb").read()
        packed = gzip.compress(raw, 9, mtime=0)
        if len(packed) < len(raw) * 0.9:
            with open(path + ".gz", "wb") as f:
                f.write(packed)


if __name__ == "__main__":
    main()
