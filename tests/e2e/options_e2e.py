#!/usr/bin/env python3
"""zant in a real terminal: the options editor's main path. A flag is switched in its form,
a text value is retyped in its edit window, the options menu is left with Esc and Y, and
the configuration file on disk holds both changes (the old one kept as .bak).
options_e2e.py ZANT HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

CONFIG = b"Gong\r\nSysop Jo Bloggs\r\nSystem The Lakeside BBS\r\n"


def test(args):
    zant, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, config=CONFIG, help_file=help_file)
        run_zant(t, node, zant)
        t.wait_text("Binkley Installation")

        t.keys("b")
        t.wait_text("[ Binkley Options ]")
        # Binkley Setup: G switches Gong off; its check mark goes at once.
        t.keys("b")
        t.wait_text("Binkley Setup")
        expect(any("Gong" in l and "\u221a" in l for l in t.lines()), "Gong shows no check mark")
        t.keys("g")
        t.wait_for(lambda s: any("Gong" in l and "\u221a" not in l for l in s.splitlines()), "Gong unmarked")
        t.keys("Escape")
        t.wait_text("[ Binkley Options ]")

        # Net Setup: S edits Sysop in its window; F3 is named on the status line.
        t.keys("n")
        t.wait_text("Net Options")
        t.keys("s")
        t.wait_text("[ Sysop ]")
        expect("F3 for modem AT command set" in t.lines()[24], "row 24: %r" % t.lines()[24])
        t.keys("C-Home")
        t.text("Ann Other")
        t.wait_text("Ann Other")
        t.keys("Enter")
        t.wait_text("Net Options")
        expect("press F1 for help, ESC to back up" in t.lines()[24], "row 24: %r" % t.lines()[24])
        t.keys("Escape")
        t.wait_text("[ Binkley Options ]")

        # Esc asks whether to save; Y writes the file and the main menu comes back.
        t.keys("Escape")
        t.wait_text("Save the Configuration file??")
        t.keys("y")
        t.wait_text("Binkley Installation")
        t.keys("q")
        expect_restored(t, 0)

        with open(os.path.join(node, "binkley.cfg"), "rb") as f:
            written = f.read()
        expect(written == b"Sysop Ann Other\r\nSystem The Lakeside BBS\r\n", "written: %r" % written)
        with open(os.path.join(node, "binkley.cfg.bak"), "rb") as f:
            expect(f.read() == CONFIG, "the .bak is not the old file")


if __name__ == "__main__":
    sys.exit(main(test))
