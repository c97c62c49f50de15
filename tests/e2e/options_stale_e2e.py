#!/usr/bin/env python3
"""zant in a real terminal: a configuration another program changed while the options
editor was open is never saved over unseen. Esc and Y ask first; N keeps the other
program's version and the options menu open with the change still in memory; Esc, Y and
Y then replace it, the other version kept as .bak.
options_stale_e2e.py ZANT HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

CONFIG = b"; mine\r\nGong\r\nSysop Jo Bloggs\r\nSystem The Lakeside BBS\r\n"
OTHER = b"; written by another program\r\nSysop Somebody Else\r\n"
QUESTION = "changed by another program"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test(args):
    zant, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, config=CONFIG, help_file=help_file)
        cfg = os.path.join(node, "binkley.cfg")
        run_zant(t, node, zant)
        t.wait_text("Binkley Installation")

        # Net Setup: Sysop retyped.
        t.keys("b")
        t.wait_text("[ Binkley Options ]")
        t.keys("n")
        t.wait_text("Net Options")
        t.keys("s")
        t.wait_text("[ Sysop ]")
        t.text(" Jr")
        t.wait_text("Jo Bloggs Jr")
        t.keys("Enter")
        t.wait_text("Net Options")
        t.keys("Escape")
        t.wait_for(lambda s: "Net Options" not in s, "the form to close")

        # Meanwhile another program writes the file.
        with open(cfg, "wb") as f:
            f.write(OTHER)

        t.keys("Escape")
        t.wait_text("Save the Configuration file??")
        t.keys("y")
        t.wait_text(QUESTION)
        t.keys("n")
        t.wait_for(lambda s: QUESTION not in s and "[ Binkley Options ]" in s, "the options menu to stay")
        expect(read(cfg) == OTHER, "the other program's version was replaced: %r" % read(cfg))
        expect(not os.path.exists(cfg + ".bak"), "a .bak was made though nothing was saved")

        # Asked again, Y replaces it; the other version is the .bak.
        t.keys("Escape")
        t.wait_text("Save the Configuration file??")
        t.keys("y")
        t.wait_text(QUESTION)
        t.keys("y")
        t.wait_text("Binkley Installation")
        t.keys("q")
        expect_restored(t, 0)

        expect(read(cfg) == CONFIG.replace(b"Jo Bloggs", b"Jo Bloggs Jr"), "written: %r" % read(cfg))
        expect(read(cfg + ".bak") == OTHER, "the .bak is not the other program's version")


if __name__ == "__main__":
    sys.exit(main(test))
