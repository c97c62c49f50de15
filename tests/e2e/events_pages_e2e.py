#!/usr/bin/env python3
"""zant in a real terminal: a schedule of 40 events paged through with PgDn and PgUp, an
event of the second page edited and saved; Ctrl-R (and Alt-L) on the event screen draws
it again after another program wrote over it.
events_pages_e2e.py ZANT HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

TITLE = "[ Edit Binkley Event file ]"


def event(n):
    return "Event All %02d:00 %02d:30 B" % (n % 24, n % 24)


def in_main_menu(screen):
    return "Event Maintenance" in screen and "Quit ZANT" in screen and TITLE not in screen


def test(args):
    zant, help_file = [os.path.abspath(a) for a in args]
    events = "".join(event(n) + "\r\n" for n in range(1, 41)).encode()
    with Tmux(80, 25) as t:
        node = make_node(t, config=b"System The Lakeside BBS\r\nAddress 2:250/10\r\n", help_file=help_file)
        evt = os.path.join(node, "binkley.evt")
        with open(evt, "wb") as f:
            f.write(events)
        run_zant(t, node, zant)
        t.wait_for(in_main_menu, "the main menu")

        t.keys("e")
        lines = t.wait_shown(" events 1-19 of 40 ")
        expect(lines[3][4:27] == event(1), "row 0 of the first page: %r" % lines[3])
        expect(lines[21][4:27] == event(19), "row 18 of the first page: %r" % lines[21])

        t.keys("NPage")
        lines = t.wait_shown(" events 20-38 of 40 ")
        expect(lines[3][4:27] == event(20), "row 0 of the second page: %r" % lines[3])
        t.keys("NPage")
        lines = t.wait_shown(" events 39-40 of 40 ")
        expect(lines[3][4:27] == event(39) and lines[4][4:27] == event(40), "the third page: %r" % lines[3:5])
        expect(lines[5][4:27].strip() == "", "the row after the last event: %r" % lines[5])
        t.keys("PPage")
        t.wait_shown(" events 20-38 of 40 ")

        # Another program writes over the screen; Ctrl-R draws it all again, and so does
        # Alt-L (Ctrl-L blanks the row here).
        for key in ("C-r", "M-l"):
            before = t.shown_lines()
            with open(t.fmt("pane_tty"), "w") as tty:
                tty.write("\x1b[12;1H\x1b[mBroadcast message from root: going down\r\n")
            t.wait_text("Broadcast message")
            t.keys(key)
            t.wait_for(lambda s: "Broadcast message" not in s, "the screen drawn again after %s" % key)
            expect(t.shown_lines() == before, "the redrawn screen differs:\n" + "\n".join(t.shown_lines()))

        # Event 22 is row 2 of the second page.
        t.keys("Down", "Down", "End")
        t.text(" X")
        t.wait_text(event(22) + " X")
        t.keys("F10")
        t.wait_for(in_main_menu, "the main menu after F10")
        with open(evt, "rb") as f:
            saved = f.read()
        expected = events.replace((event(22) + "\r\n").encode(), (event(22) + " X\r\n").encode())
        expect(saved == expected, "binkley.evt after F10: %r" % saved[:200])

        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
