#!/usr/bin/env python3
"""Runs bench_view with the program's and QPlainTextEdit's benchmarks interleaved at random,
repeated, and prints the table of medians and ratios that bench/README.md keeps.

usage: bench/ratios.py BUILD_DIR [REPETITIONS] [MIN_TIME] [FILTER]"""

import json
import statistics
import subprocess
import sys
from collections import defaultdict

build = sys.argv[1] if len(sys.argv) > 1 else "build"
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
min_time = sys.argv[3] if len(sys.argv) > 3 else "0.1"
# A narrower filter leaves the rows it does not match out.
bench_filter = (sys.argv[4] if len(sys.argv) > 4 else
                "^BM_(ModeChange|PlainTextEdit|FontSize|Resize|ViewResize|Scroll|OpenText)")

# The program's operation, the nearest one of QPlainTextEdit, and the caption of the row.
PAIRS = [
    ("BM_ModeChange", "BM_PlainTextEditSetText", "mode change / amount (worst of 8 modes x 1, 5, 10)"),
    ("BM_FontSize", "BM_PlainTextEditZoom", "font size"),
    ("BM_FontSizeCold", "BM_PlainTextEditZoom", "font size, cold widths"),
    ("BM_FontSizeWhole", "BM_PlainTextEditZoom", "font size, up to the whole text laid out"),
    ("BM_Resize", "BM_PlainTextEditResize", "resize"),
    ("BM_ResizeWhole", "BM_PlainTextEditResize", "resize, up to the whole text laid out"),
    ("BM_ViewResize", "BM_PlainTextEditResize", "resize of the view alone (no window chrome)"),
    ("BM_Scroll", "BM_PlainTextEditScroll", "scroll a page"),
    ("BM_OpenText", "BM_PlainTextEditOpenText", "open a text"),
    ("BM_OpenTextWhole", "BM_PlainTextEditOpenText", "open a text, up to the whole text laid out"),
    ("BM_OpenTextCold", "BM_PlainTextEditOpenText", "open a text, cold widths"),
]

out = subprocess.run(
    [f"{build}/bench/bench_view", "--benchmark_format=json",
     f"--benchmark_repetitions={repetitions}", f"--benchmark_min_time={min_time}",
     "--benchmark_enable_random_interleaving=true",
     f"--benchmark_filter={bench_filter}"],
    check=True, capture_output=True, text=True).stdout
runs = defaultdict(list)
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name = b["run_name"]
    runs[name].append(b["real_time"])


def args(name):
    parts = dict(p.split(":") for p in name.split("/")[1:])
    return parts


medians = defaultdict(dict)  # (function) -> (kb, prose) -> worst median
for name, times in runs.items():
    function = name.split("/")[0]
    a = args(name)
    key = (int(a["kb"]), int(a["prose"]))
    m = statistics.median(times)
    medians[function][key] = max(m, medians[function].get(key, 0))

print("| operation | text | size | program ms | QPlainTextEdit ms | ratio |")
print("|---|---|---|---:|---:|---:|")
for ours, theirs, caption in PAIRS:
    for key in sorted(medians[ours], key=lambda k: (k[1], k[0])):
        a, b = medians[ours][key], medians[theirs].get(key)
        if b is None:
            continue
        kind = "prose" if key[1] else "benchmark"
        size = f"{key[0]} KB" if key[0] < 1024 else f"{key[0] // 1024} MB"
        print(f"| {caption} | {kind} | {size} | {a:.2f} | {b:.2f} | {a / b:.2f} |")
