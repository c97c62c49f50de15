#!/usr/bin/env python3
"""Times the outbound list against ls -l and find | sort on the same directories.

bench/outbound_bench.py --build BUILD [--runs 5] [--sizes 1000,10000,100000]

For each size a directory of that many outbound files (flow files, packets, requests and
bundles of many nodes) is made in a temporary folder. Each run times, in turn:
  screen   zant_outbound_bench screen: entering the list to the list shown
  rebuild  zant_outbound_bench rebuild: one rebuild of the shown list from the disk
  ls -l    ls -l DIR > /dev/null
  find     find DIR -printf '%s %T@ %f\\n' | sort > /dev/null
and the medians are printed with zant's peak memory (KiB)."""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

EXTS = ["flo", "clo", "out", "hut", "req", "mo0", "dlo", "cut", "hlo", "th3"]


def make_dir(root, n):
    d = os.path.join(root, "out%d" % n)
    os.mkdir(d)
    for i in range(n):
        name = "%04x%04x.%s" % (i // len(EXTS) // 200, i // len(EXTS) % 200, EXTS[i % len(EXTS)])
        with open(os.path.join(d, name), "wb") as f:
            f.write(b"x" * (i % 300))
    return d


def timed(cmd, shell=False):
    t0 = time.perf_counter()
    subprocess.run(cmd, shell=shell, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - t0) * 1000


def zant_run(bench, what, d):
    out = subprocess.run([bench, what, d], capture_output=True, text=True, check=True).stdout.split()
    return float(out[1]), int(out[3])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="1000,10000,100000")
    opts = ap.parse_args()
    bench = os.path.join(opts.build, "zant_outbound_bench")
    root = tempfile.mkdtemp(prefix="zant-outbound-bench-")
    try:
        print("| files | screen ms | rebuild ms | ls -l ms | find \\| sort ms | peak KiB (screen) | peak KiB (rebuild) |")
        print("|---|---|---|---|---|---|---|")
        for n in [int(s) for s in opts.sizes.split(",")]:
            d = make_dir(root, n)
            rows = {"screen": [], "rebuild": [], "ls": [], "find": [], "mem_s": [], "mem_r": []}
            for _ in range(opts.runs):
                ms, kb = zant_run(bench, "screen", d)
                rows["screen"].append(ms)
                rows["mem_s"].append(kb)
                ms, kb = zant_run(bench, "rebuild", d)
                rows["rebuild"].append(ms)
                rows["mem_r"].append(kb)
                rows["ls"].append(timed(["ls", "-l", d]))
                rows["find"].append(timed("find %s -printf '%%s %%T@ %%f\\n' | sort" % d, shell=True))
            med = {k: statistics.median(v) for k, v in rows.items()}
            print("| %d | %.0f | %.0f | %.0f | %.0f | %d | %d |" % (
                n, med["screen"], med["rebuild"], med["ls"], med["find"], med["mem_s"], med["mem_r"]))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
