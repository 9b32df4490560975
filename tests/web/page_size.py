#!/usr/bin/env python3
"""The browser build's transferred size: every file of the page gzipped
(-9, as a compressing static server sends it), by kind, and the total.
  page_size.py [OUT_DIR]   default build/web/web/out"""

import gzip
import os
import sys

out = sys.argv[1] if len(sys.argv) > 1 else "build/web/web/out"
kinds = {}
for root, _, files in os.walk(out):
    for name in files:
        if name.endswith(".gz"):
            continue  # the build's compressed copies: what the gzipped column counts
        path = os.path.join(root, name)
        rel = os.path.relpath(path, out)
        kind = rel.split(os.sep)[0] if os.sep in rel else rel
        if rel.startswith("assets" + os.sep):
            kind = os.sep.join(rel.split(os.sep)[:2])
        raw = open(path, "rb").read()
        k = kinds.setdefault(kind, [0, 0])
        k[0] += len(raw)
        k[1] += len(gzip.compress(raw, 9))
total = [0, 0]
print("%-20s %10s %10s" % ("file", "bytes", "gzipped"))
for kind, (raw, packed) in sorted(kinds.items()):
    print("%-20s %10d %10d" % (kind, raw, packed))
    total[0] += raw
    total[1] += packed
print("%-20s %10d %10d" % ("total", total[0], total[1]))
