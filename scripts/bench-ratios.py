#!/usr/bin/env python3
"""Runs a benchmark of bench/ several times and prints, per case, the minimum and the median of
its service/raw ratios over the runs (each run's ratio is already the median of its pairs), for
the scan's peak memory the ratio of the two sides' growth, and for the prescan its speed-up and
its peak in KiB. A peak of 0 KiB was not measured: it is printed as a failure and the script
answers 1.

usage: scripts/bench-ratios.py [--runs N] BINARY [ARGUMENTS...]
"""
import argparse
import statistics
import subprocess
import sys


def parse(output):
    """(case, rows, cache) -> ratio (None for a failed measure), from one run's table."""
    ratios = {}
    for line in output.splitlines():
        words = line.split()
        if len(words) < 6:
            continue
        if line.startswith("scan peak"):
            # scan peak ROWS CACHE SERVICE KiB RAW KiB
            service, raw = int(words[4]), int(words[6])
            ratios[("scan peak", words[2], words[3])] = service / raw if service and raw else None
            continue
        if words[0] == "prescan" and len(words) == 10:
            # prescan COMBINATIONS oracle-ms A threaded-ms B speed-up S peak-kib K
            ratios[("prescan speed", words[1], "")] = float(words[7])
            ratios[("prescan KiB", words[1], "")] = float(words[9]) or None
            continue
        try:
            ratio = float(words[-1])
        except ValueError:
            continue
        case = " ".join(words[:-5])
        ratios[(case, words[-5], words[-4])] = ratio
    return ratios


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no benchmark given")
    runs = []
    for _ in range(args.runs):
        done = subprocess.run(args.command, capture_output=True, text=True)
        if done.returncode != 0:
            sys.stderr.write(done.stdout + done.stderr)
            return done.returncode
        runs.append(parse(done.stdout))
    print(f"{'case':<14} {'rows':>8} {'cache':<6} {'min':>6} {'median':>7}")
    failed = False
    for key in runs[0]:
        values = [run[key] for run in runs if key in run]
        if None in values:
            failed = True
            print(f"{key[0]:<14} {key[1]:>8} {key[2]:<6} FAILED: a measure of 0 KiB")
            continue
        print(f"{key[0]:<14} {key[1]:>8} {key[2]:<6} {min(values):6.2f} {statistics.median(values):7.2f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
