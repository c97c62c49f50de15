#!/usr/bin/env python3
"""zant in a real terminal, with less memory than binkley.evt needs (a 1 GiB file under a
400 MB address-space limit): Event Maintenance ends zant with the heap diagnostic and
status 1, the terminal given back first, instead of an abort without a word.
A sanitizer build cannot run under such a limit: the test is then skipped (status 77).
events_memory_e2e.py ZANT"""

import os
import subprocess
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

TITLE = "[ Edit Binkley Event file ]"
SKIP = 77


def sanitized(zant):
    try:
        libs = subprocess.run(["ldd", zant], capture_output=True, text=True, timeout=30).stdout
    except OSError:
        return False
    return "libasan" in libs or "libubsan" in libs


def test(args):
    zant = os.path.abspath(args[0])
    with Tmux(80, 25) as t:
        node = make_node(t, config=b"System The Lakeside BBS\r\nAddress 2:250/10\r\n")
        # One line of a GiB: a sparse file, so the disk gives no room for it.
        with open(os.path.join(node, "binkley.evt"), "wb") as f:
            f.write(b"Event All ")
            f.truncate(1 << 30)
        t.run("ulimit -v 400000")
        run_zant(t, node, zant)
        t.wait_text("Event Maintenance")
        t.keys("e")
        expect_restored(t, 1)
        lines = [l.rstrip() for l in t.lines() if l.strip()]
        diagnostic = [l for l in lines if l.startswith("file zant - line 0: malloc error for ")]
        expect(len(diagnostic) == 1 and diagnostic[0].endswith(" bytes"),
               "the diagnostic is not on the user's screen:\n" + "\n".join(lines))
        expect(TITLE not in "\n".join(lines), "the event screen is still shown:\n" + "\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) > 1 and sanitized(sys.argv[1]):
        print("skipped: a sanitizer build cannot run under an address-space limit")
        sys.exit(SKIP)
    sys.exit(main(test))
