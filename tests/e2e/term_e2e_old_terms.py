#!/usr/bin/env python3
"""The real zant on terminal types older than xterm, under a UTF-8 locale: the screen looks
as it does on tmux-256color (no padding such as $<5> shown as text, no raw code page bytes
among the UTF-8, frames in place), and quitting a terminal without an alternate screen
clears it and leaves the prompt at the start of the last line, and so does SIGTERM.
   term_e2e_old_terms.py ZANT DEMO_DIR TERM      TERM: vt100, vt220, ansi, pcansi, linux"""

import os
import shutil
import signal
import sys

from tmux_harness import REPORT, Tmux, expect, expect_restored, main, shell_child_pid

MENU_ITEM = "Binkley Installation"
SHADE_ROW = "\u2592" * 80


def test(args):
    zant, demo, term = args
    with Tmux(80, 25) as t:
        work = os.path.join(t.tmpdir, "node")
        shutil.copytree(demo, work)
        # The same screen on a terminal type that needs none of the mending, for comparison.
        t.run("cd %s && s=$(stty -g); env TERM=tmux-256color %s; %s" % (work, zant, REPORT))
        t.wait_text(MENU_ITEM)
        reference = t.shown_lines()
        t.keys("q")
        expect_restored(t, 0)

        t.run("clear; s=$(stty -g); env TERM=%s %s; %s" % (term, zant, REPORT))
        lines = t.wait_shown(MENU_ITEM)
        screen = t.screen()
        expect("$<" not in screen, "padding shown as text:\n" + screen)
        expect("\ufffd" not in "".join(lines), "broken characters:\n" + "\n".join(lines))
        expect(lines[1] == SHADE_ROW, "row 1 is not the shaded desktop: %r" % lines[1])
        for row, (got, want) in enumerate(zip(lines, reference)):
            # trailing blanks may be erased rather than written (bce)
            expect(got.rstrip() == want.rstrip(), "row %d differs from tmux-256color:\n%r\n%r" % (row, got, want))

        # Without an alternate screen: cleared, the report and the prompt on the last lines,
        # after quitting and after a signal alike.
        t.keys("q")
        expect_cleared(t, 0)
        t.run("clear; s=$(stty -g); env TERM=%s %s; %s" % (term, zant, REPORT))
        t.wait_shown(MENU_ITEM)
        os.kill(shell_child_pid(t), signal.SIGTERM)
        expect_cleared(t, 128 + signal.SIGTERM)


def expect_cleared(t, status):
    expect_restored(t, status)
    shown = t.lines()
    expect(MENU_ITEM not in t.screen(), "zant's screen stays behind:\n" + t.screen())
    # (bash reports the signal on a line of its own: "Terminated")
    expect(all(not l.strip() or l == "Terminated" for l in shown[:23]), "the screen is not cleared:\n" + t.screen())
    expect(shown[23].startswith("exit=%d stty=same" % status), "the report is not on row 23: %r" % shown[23])


if __name__ == "__main__":
    sys.exit(main(test))
