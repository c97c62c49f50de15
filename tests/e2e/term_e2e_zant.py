#!/usr/bin/env python3
"""The real zant in a terminal: its main screen at 80x25 and 80x24, and the terminal given
back after every signal that ends it.   term_e2e_zant.py ZANT DEMO_DIR CASE
CASE: 80x25, 80x24, no-color (NO_COLOR), xterm-8 (TERM=xterm, 8 colours), ctrl-l (Ctrl-L
draws the screen again over what another program wrote), or the name of a
signal sent from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
SIGPIPE): zant ends by that signal with the terminal given back.
zant runs on a scratch copy of DEMO_DIR."""

import os
import shutil
import signal
import sys

from tmux_harness import REPORT, Tmux, expect, expect_restored, main, parse_cells, shell_child_pid, style, text_of

SHADE_ROW = "\u2592" * 80
MENU_ITEM = "Binkley Installation"
STATUS_TEXT = "press F1 for help"


def test(args):
    zant, demo, case = args[0], args[1], args[2]
    rows = 24 if case == "80x24" else 25
    with Tmux(80, rows) as t:
        t.run("ulimit -c 0")
        work = os.path.join(t.tmpdir, "node")
        shutil.copytree(demo, work)
        env = {"no-color": "TERM=tmux-256color NO_COLOR=1", "xterm-8": "TERM=xterm"}.get(case, "TERM=tmux-256color")
        # bash drops the rest of a command line whose program ended by SIGINT, as after
        # a Ctrl-C typed at the shell: the report is typed afterwards.
        later = case == "SIGINT"
        t.run("cd %s && s=$(stty -g); env %s %s%s" % (work, env, zant, "" if later else "; " + REPORT))
        t.wait_text(MENU_ITEM)
        t.wait_fmt("alternate_on", "1")
        lines = t.lines()
        if case == "80x25":
            expect("ZANT" in lines[0], "row 0 is not the title line: %r" % lines[0])
            expect(lines[1] == SHADE_ROW, "row 1 is not the shaded desktop: %r" % lines[1])
            expect(STATUS_TEXT in lines[24], "row 24 is not the status line: %r" % lines[24])
        elif case == "80x24":
            expect(lines[0] == SHADE_ROW, "the title line is still shown: %r" % lines[0])
            expect(STATUS_TEXT in lines[23], "the status line is not on the last row: %r" % lines[23])
        elif case in ("no-color", "xterm-8"):
            cells = parse_cells(t.screen_with_colors())
            bar = next(r for r in range(25) if MENU_ITEM in text_of(cells[r]))
            col = text_of(cells[bar]).index(MENU_ITEM)
            title = style(reverse=True) if case == "no-color" else style(fg=0, bg=6)
            expect(cells[0][col][1] == title, "title line: %r" % cells[0][col][1])
            expect(cells[24][col][1] == title, "status line: %r" % cells[24][col][1])
            expect(cells[bar][col][1] != cells[bar + 1][col][1],
                   "the menu bar looks like the other items: %r" % cells[bar][col][1])
        elif case == "ctrl-l":
            # A message written over the screen by another program goes with Ctrl-L.
            before = t.shown_lines()
            with open(t.fmt("pane_tty"), "w") as tty:
                tty.write("\x1b[12;1H\x1b[mBroadcast message from root: going down\r\n")
            t.wait_text("Broadcast message")
            t.keys("C-l")
            t.wait_for(lambda s: "Broadcast message" not in s, "the redrawn screen")
            expect(t.shown_lines() == before, "the redrawn screen differs:\n" + "\n".join(t.shown_lines()))
        if case.startswith("SIG"):
            os.kill(shell_child_pid(t), getattr(signal, case))
            if later:
                t.wait_fmt("alternate_on", "0")
                t.run(REPORT)
            expect_restored(t, 128 + getattr(signal, case))
        else:
            os.kill(shell_child_pid(t), signal.SIGTERM)
            expect_restored(t, 143)


if __name__ == "__main__":
    sys.exit(main(test))
