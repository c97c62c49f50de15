#!/usr/bin/env python3
"""Outbound commands in a real terminal: a poll and a send are added and listed, the flow
file is viewed and killed, and no .bsy lock is left behind.
outbound_actions_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant


def test(args):
    zant, demo, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, demo=demo, help_file=help_file, outbound={})
        out = os.path.join(node, "outbound")
        send = os.path.join(node, "nodelist.zip")
        with open(send, "wb") as f:
            f.write(b"PK")
        run_zant(t, node, zant)
        t.wait_text("Outbound Maintenance")
        t.keys("o")
        t.wait_shown("<ENTER>to expand an item")

        # Poll 250/1 Crash.
        t.keys("p")
        t.wait_shown("Who do you wish to poll??")
        t.text("250/1")
        t.keys("Enter")
        t.wait_shown("[ flavor ]")
        t.keys("u")
        t.wait_shown("00FA0001.CLO")

        # Send nodelist.zip to 250/2 Hold, to be deleted after sending.
        t.keys("s")
        t.wait_shown("Who do you you wish to send to??")
        t.text("250/2")
        t.keys("Enter")
        t.wait_shown("What file do you want to send")
        t.text(send)
        t.keys("Enter")
        t.wait_shown("[ flavor ]")
        t.keys("p")
        t.wait_shown("Do you wish to delete file after send")
        t.text("y")
        t.keys("Enter")
        lines = t.wait_shown("00FA0002.HLO")
        expect(any(l.startswith("\u2591  250/1      Attach   Crash") and "00FA0001.CLO" in l for l in lines),
               "the poll is not listed:\n" + "\n".join(lines))
        expect(any(l.startswith("\u2591  250/2      Attach   Hold") and "00FA0002.HLO" in l for l in lines),
               "the send is not listed:\n" + "\n".join(lines))
        with open(os.path.join(out, "00fa0002.hlo"), "rb") as f:
            expect(f.read() == b"^" + send.encode() + b"\r\n", "flow file contents")

        # View the send's flow file, then kill it.
        t.keys("Down", "Enter")
        lines = t.wait_shown("press any key to continue")
        expect(("^" + send)[:58] in lines[6], "viewer line: %r" % lines[6])
        t.keys("x")
        t.wait_for(lambda s: "press any key" not in s, "the viewer to go")
        t.keys("k")
        t.wait_shown("Are your sure you (Y/N)?")
        t.text("y")
        t.keys("Enter")
        t.wait_for(lambda s: "00FA0002.HLO" not in s and "Are your sure" not in s, "the killed line to go")
        expect(sorted(os.listdir(out)) == ["00fa0001.clo"], "outbound afterwards: %r" % sorted(os.listdir(out)))

        t.keys("q")
        t.wait_for(lambda s: "Binkley Installation" in s and "<ENTER>" not in s, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)
        expect(not any(n.lower().endswith(".bsy") for n in os.listdir(out)), "a .bsy was left behind")


if __name__ == "__main__":
    sys.exit(main(test))
