#!/usr/bin/env python3
"""Times the outbound list against ls -l and find | sort on the same directories.

bench/outbound_bench.py --build BUILD [--runs 5] [--sizes 1000,10000,100000]

For each size a directory of that many outbound files (flow files, packets, requests and
bundles of many nodes) is made in a temporary folder. Each run times, in turn:
  screen   zant_outbound_bench screen: entering the list to the list shown
  rebuild  zant_outbound_bench rebuild: one rebuild of the shown list from the disk
  ls -l    ls -l DIR > /dev/null
  find     find DIR -printf '%s %T@ %f\\n' | sort > /dev/null
and the medians are printed with zant's peak memory (KiB). A second table times the list
screen's commands on a shown list, each with the rebuild it ends with (poll of a new node,
send of a file, Kill and Crash of a flow file, the directory put back between runs), beside
one rebuild and one find | sort, with the directory listings each command made."""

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


def zant_run(bench, what, d, *more):
    out = subprocess.run([bench, what, d] + list(more), capture_output=True, text=True, check=True).stdout.split()
    return float(out[1]), int(out[3])


def zant_listings(bench, what, d, *more):
    out = subprocess.run([bench, what, d] + list(more), capture_output=True, text=True, check=True).stdout.split()
    return float(out[1]), int(out[6]), int(out[8])


def put_back(d, what):
    """The directory as each command expects it: the node to poll or send to without a
    flow file, the file to kill there, the file to change Normal."""
    for name in ("00ffffff.clo", "00ffffff.flo", "ffff0002.clo"):
        p = os.path.join(d, name)
        if os.path.exists(p):
            os.remove(p)
    for name in ("ffff0001.flo", "ffff0002.flo"):
        with open(os.path.join(d, name), "wb") as f:
            f.write(b"/tmp/x\r\n")


def commands(bench, root, sizes, runs):
    send = os.path.join(root, "sendme.zip")
    with open(send, "wb") as f:
        f.write(b"zip")
    print()
    print("| files | find \\| sort ms | rebuild ms | poll ms | send ms | kill ms | crash ms | worst / rebuild | worst / find \\| sort | listings per command |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for n in sizes:
        d = os.path.join(root, "out%d" % n)
        put_back(d, None)
        rows = {k: [] for k in ("find", "rebuild", "poll", "send", "kill", "flavour")}
        listings = set()
        for _ in range(runs):
            rows["find"].append(timed("find %s -printf '%%s %%T@ %%f\\n' | sort" % d, shell=True))
            rows["rebuild"].append(zant_run(bench, "rebuild", d)[0])
            for what in ("poll", "send", "kill", "flavour"):
                put_back(d, what)
                more = [send] if what == "send" else []
                ms, whole, names = zant_listings(bench, what, d, *more)
                rows[what].append(ms)
                listings.add("%d whole + %d names" % (whole, names))
        put_back(d, None)
        med = {k: statistics.median(v) for k, v in rows.items()}
        worst = max(med[w] for w in ("poll", "send", "kill", "flavour"))
        print("| %d | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %s |" % (
            n, med["find"], med["rebuild"], med["poll"], med["send"], med["kill"], med["flavour"],
            worst / med["rebuild"], worst / med["find"], ", ".join(sorted(listings))))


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
        commands(bench, root, [int(s) for s in opts.sizes.split(",")], opts.runs)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
