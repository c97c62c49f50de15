#!/usr/bin/env python3
"""A FIFO named like a node's flow file: zant --poll refuses it at once (no reader is
waited for) and leaves no lock; in the screen a Poll of that node says so and the screen
goes on. The script is given a hang guard far beyond what the refusal takes.
fifo_flow_file_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant  # noqa: E402

ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TZ": "UTC"}


def no_lock(out):
    return not any(n.lower().endswith(".bsy") for n in os.listdir(out))


def test(args):
    zant, demo, help_file = args
    zant = os.path.abspath(zant)
    with Tmux(80, 25) as t:
        node = make_node(t, demo=demo, help_file=help_file, outbound={"00fa0001.out": b"packet"})
        out = os.path.join(node, "outbound")
        os.mkfifo(os.path.join(out, "00fa0005.flo"))

        # The script: refused with the reason, status 1, no lock left.
        try:
            p = subprocess.run([zant, "--poll", "250/5"], cwd=node, stdin=subprocess.DEVNULL, capture_output=True,
                               env=ENV, timeout=20)
        except subprocess.TimeoutExpired:
            expect(False, "zant --poll hung on the FIFO")
        expect((p.returncode, p.stdout, p.stderr) ==
               (1, b"", b"zant: poll 250/5: Flow file failed: 00fa0005.flo is not a regular file\n"),
               "script poll: status %d, stdout %r, stderr %r" % (p.returncode, p.stdout, p.stderr))
        expect(no_lock(out), "a .bsy was left behind by the script")

        # The screen: the same refusal in its message window, and the list goes on.
        run_zant(t, node, zant)
        t.wait_text("Outbound Maintenance")
        t.keys("o")
        t.wait_shown("00FA0001.OUT")
        t.keys("p")
        t.wait_text("Who do you wish to poll")
        t.text("250/5")
        t.keys("Enter")
        t.wait_text("[ flavor ]")
        t.keys("Enter")
        t.wait_text("Flow file failed: 00fa0005.flo is not a regular")
        expect(no_lock(out), "a .bsy was left behind by the screen")
        t.keys("Enter")
        t.wait_for(lambda s: "Flow file failed" not in s and "00FA0001.OUT" in s, "the list again")
        t.keys("q")
        t.wait_for(lambda s: "Binkley Installation" in s and "<ENTER>" not in s, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)
        expect(sorted(os.listdir(out)) == ["00fa0001.out", "00fa0005.flo"], "outbound: %r" % sorted(os.listdir(out)))


if __name__ == "__main__":
    sys.exit(main(test))
