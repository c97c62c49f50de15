#!/usr/bin/env python3
"""Terminal sizes: 80x24 keeps rows 1-24 (or rows 0-23 for the outbound list), a larger
terminal shows the screen centred, a smaller one a notice until it grows again (keys typed
meanwhile are dropped).
   term_e2e_sizes.py PROGRAM CASE      CASE: 80x24, 80x24-outbound, resize"""

import sys

from tmux_harness import Tmux, expect, expect_restored, main, start_program

SHADE_ROW = "\u2592" * 80


def test(args):
    program, case = args[0], args[1]
    rows = 24 if case.startswith("80x24") else 25
    with Tmux(80, rows) as t:
        extra = ["--outbound"] if case == "80x24-outbound" else []
        # xterm-256color for the resize: its entry has the line-drawing set, which the notice
        # must leave before writing its letters
        term = "xterm-256color" if case == "resize" else "tmux-256color"
        start_program(t, program, extra, env={"TERM": term})
        t.wait_text("last key none")
        if case == "80x24":
            lines = t.lines()
            expect(lines[0] == SHADE_ROW, "row 0 of the terminal is not screen row 1: %r" % lines[0])
            expect(lines[23].startswith("STATUS ROW 24"), "the status line is not visible: %r" % lines[23])
            expect("TITLE ROW 0" not in t.screen(), "the title line is still shown")
            t.keys("c")  # the cursor moves up with the screen
            t.wait_fmt("cursor_flag", "1")
            expect((t.fmt("cursor_y"), t.fmt("cursor_x")) == ("6", "15"),
                   "cursor at %s,%s" % (t.fmt("cursor_y"), t.fmt("cursor_x")))
        elif case == "80x24-outbound":
            lines = t.lines()
            expect(lines[0].startswith("TITLE ROW 0"), "the title line is missing: %r" % lines[0])
            expect(lines[23] == SHADE_ROW, "row 23 is not screen row 23: %r" % lines[23])
            expect("STATUS ROW 24" not in t.screen(), "the status line is still shown")
        elif case == "resize":
            t.resize(60, 20)
            t.wait_shown("zant needs a terminal of at least 80x24 (this one is 60x20)")
            # a key typed while the notice hides the screen is dropped, not acted on unseen
            t.keys("a")
            # narrower than the notice: a shorter one, still on one line
            t.resize(30, 10)
            shown = [l for l in t.wait_shown("zant needs 80x24, not 30x10") if l.strip()]
            expect(len(shown) == 1, "the notice takes more than one line: %r" % shown)
            t.resize(100, 31)
            lines = t.wait_shown("TITLE ROW 0")
            expect(lines[3].rstrip() == " " * 10 + "TITLE ROW 0", "not centred: %r" % lines[3])
            expect(lines[4].rstrip() == " " * 10 + SHADE_ROW, "not centred: %r" % lines[4])
            expect(lines[27].startswith(" " * 10 + "STATUS ROW 24"), "not centred: %r" % lines[27])
            expect("last key none" in t.screen(), "a key typed during the notice was acted on")
            t.keys("x")  # and keys count again once the screen shows
            t.wait_text("last key 120/45 ")
            t.resize(80, 25)
            t.wait_for(lambda s: s.split("\n")[0].startswith("TITLE ROW 0"), "the screen at 80x25")
            lines = t.shown_lines()
            expect(lines[1] == SHADE_ROW and lines[24].startswith("STATUS ROW 24"),
                   "the screen at 80x25 after the resize:\n" + "\n".join(lines))
        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
