#!/usr/bin/env python3
"""Prints each benchmark's ratio to its floor from Google Benchmark JSON files.

A benchmark named BM_X/Engine/<args> is divided by the other side of the same BM_X/<args>
(its raw floor: plain Box2D, plain Asio, a plain loop). With repetitions, the ratio is
worked out repetition by repetition; the table shows its median and its spread (the largest
distance of a repetition's ratio from the median, as a share of it)."""

import json
import statistics
import sys
from collections import defaultdict


def split(name):
    """("BM_X", "Engine", "64") from "BM_X/Engine/64"."""
    parts = name.split("/")
    return parts[0], (parts[1] if len(parts) > 1 else ""), "/".join(parts[2:])


def main(paths):
    times = defaultdict(lambda: defaultdict(list))  # (family, args) -> side -> per repetition
    for path in paths:
        with open(path) as file:
            document = json.load(file)
        for run in document.get("benchmarks", []):
            # A repetition that failed (SkipWithError) has no time to compare.
            if run.get("run_type") != "iteration" or run.get("error_occurred"):
                continue
            family, side, args = split(run["run_name"])
            times[(family, args)][side].append(run["cpu_time"])
    print(f"{'benchmark':<34} {'floor':<12} {'ratio':>8} {'spread':>8} {'reps':>5}")
    for (family, args), sides in sorted(times.items()):
        if "Engine" not in sides or len(sides) != 2:
            continue
        floor = next(side for side in sides if side != "Engine")
        pairs = list(zip(sides["Engine"], sides[floor]))
        ratios = [engine / raw for engine, raw in pairs if raw > 0]
        if not ratios:
            continue
        median = statistics.median(ratios)
        spread = max(abs(r - median) for r in ratios) / median * 100
        label = family + (f"/{args}" if args else "")
        print(f"{label:<34} {floor:<12} {median:8.2f} {spread:7.1f}% {len(ratios):5d}")


if __name__ == "__main__":
    main(sys.argv[1:])
