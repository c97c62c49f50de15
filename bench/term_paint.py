#!/usr/bin/python3
"""Bytes the terminal backend writes, beside the lower bounds of the same screens.

    bench/term_paint.py [--build DIR] [--ptybench PATH] [--term TERM] [--runs N]

Runs the paint driver (target zant_paint_bench) in a real pty through ptybench: a full
paint of the busy screen, then six one-row changes (the menu bar's highlight moving
right). Prints bytes, the tight bound and their ratio for each. Needs python3-pyte.
"""

import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--ptybench", default=os.path.join(ROOT, "..", "shared", "bench", "ptybench.py"))
    p.add_argument("--term", default="xterm-256color")
    p.add_argument("--runs", type=int, default=5)
    a = p.parse_args()
    if not os.path.isfile(a.ptybench):
        # The pty tools are shared between projects and live beside the repository, not in it.
        print("term_paint.py: %s is missing: the shared pty tools (ptybench.py, screenlb.py) are not "
              "part of this repository; put them in ../shared/bench/ beside it or give --ptybench PATH."
              % a.ptybench, file=sys.stderr)
        return 2
    driver = os.path.join(a.build, "zant_paint_bench")
    if not os.access(driver, os.X_OK):
        print("term_paint.py: %s is missing: build the target zant_paint_bench first." % driver, file=sys.stderr)
        return 2
    cmd = ["/usr/bin/python3", a.ptybench, "--term", a.term, "-n", str(a.runs), "--warmup", "1", "--lb",
           "--summary-only", "-k", "wait:quiet:200"]
    for _ in range(6):
        cmd += ["-k", "key:Right", "-k", "wait:quiet:50"]
    cmd += ["-k", "key:q", "-k", "wait:exit", "--", driver]
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    summary = json.loads(out.strip().split("\n")[-1])
    rows = [("full paint (incl. mode switches)", summary["startup_bytes"]["median"],
             summary["lb_startup"]["lb_tight"]["median"])]
    for i, step in enumerate(s for s in summary["steps"] if s["step"] == "key:Right"):
        rows.append(("one-row change %d" % (i + 1), step["bytes"]["median"], step["lb_tight"]["median"]))
    print("TERM=%s, %d runs (medians)" % (a.term, a.runs))
    print("%-34s %6s %6s %6s" % ("", "bytes", "tight", "ratio"))
    for name, got, bound in rows:
        print("%-34s %6d %6d %6.2f" % (name, got, bound, got / max(1, bound)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
