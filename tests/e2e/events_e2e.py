#!/usr/bin/env python3
"""zant in a real terminal: the event screen opened from the main menu, a line edited,
its help shown, saved with F10, and the file checked byte for byte, with the old one kept as .bak.
events_e2e.py ZANT HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

TITLE = "[ Edit Binkley Event file ]"
HINT = "press F1 for event help, F2 for edit help, F10 to quit and save ESC to abort"
EVENTS = (b"; The Lakeside BBS schedule\r\n"
          b"Event All 00:00 24:00 B\r\n"
          b"Event Week 02:00 03:00 E1=20 F\r\n"
          b"; end of the schedule\r\n")


def in_main_menu(screen):
    return "Event Maintenance" in screen and "Quit ZANT" in screen and TITLE not in screen


def test(args):
    zant, help_file = [os.path.abspath(a) for a in args]
    with Tmux(80, 25) as t:
        node = make_node(t, config=b"System The Lakeside BBS\r\nAddress 2:250/10\r\n", help_file=help_file)
        evt = os.path.join(node, "binkley.evt")
        with open(evt, "wb") as f:
            f.write(EVENTS)
        run_zant(t, node, zant)
        t.wait_for(in_main_menu, "the main menu")

        t.keys("e")
        lines = t.wait_shown(TITLE)
        t.wait_text(HINT)
        lines = t.shown_lines()
        expect(lines[3][4:27] == "Event All 00:00 24:00 B", "row 0 of the window: %r" % lines[3])
        expect(lines[4][4:34] == "Event Week 02:00 03:00 E1=20 F", "row 1 of the window: %r" % lines[4])

        # F1 shows the screen's help over it; Esc goes back to the same row.
        t.keys("F1")
        t.wait_text(" Event Maintenance ")
        t.keys("Escape")
        t.wait_for(lambda s: " Event Maintenance " not in s and TITLE in s, "the event window after its help")

        # Row 1: to its end, add a flag; Ctrl-L on row 0 blanks it from the cursor on.
        t.keys("Down", "End")
        t.text(" D")
        t.keys("Up", "C-Right", "C-Right", "C-Right", "C-l")
        t.wait_for(lambda s: "Event All 00:00 24:00 B" not in s and "E1=20 F D" in s,
                   "the edits on the screen")
        t.keys("F10")
        t.wait_for(in_main_menu, "the main menu after F10")
        expect("press F1 for help, ESC to back up" in t.lines()[24], "row 24: %r" % t.lines()[24])

        with open(evt, "rb") as f:
            saved = f.read()
        expected = (b"; The Lakeside BBS schedule\r\n"
                    b"Event All 00:00\r\n"
                    b"Event Week 02:00 03:00 E1=20 F D\r\n"
                    b"; end of the schedule\r\n")
        expect(saved == expected, "binkley.evt after F10: %r" % saved)
        with open(evt + ".bak", "rb") as f:
            expect(f.read() == EVENTS, "binkley.evt.bak is not the old file")

        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
