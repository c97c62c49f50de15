#!/usr/bin/env python3
"""zant in a real terminal: the main menu over a realistic configuration, its help, the
reader's limit messages before the main screen, and the terminal given back on quitting.
app_main_menu_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

HELP_TITLE = "The Main Menu"
DIAL_MESSAGE = "You have to many DIAL's"


def in_main_menu(screen):
    return "Binkley Installation" in screen and "Quit ZANT" in screen and HELP_TITLE not in screen


def test(args):
    zant, demo, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, demo=demo, help_file=help_file)
        run_zant(t, node, zant)
        t.wait_for(in_main_menu, "the main menu")
        t.wait_fmt("alternate_on", "1")
        lines = t.lines()
        expect("ZANT Ver 1.00" in lines[0], "row 0 is not the title line: %r" % lines[0])
        expect("press F1 for help, ESC to back up" in lines[24], "row 24: %r" % lines[24])

        # F1 shows the main menu's help over it; Esc goes back to the same menu.
        t.keys("F1")
        t.wait_text(HELP_TITLE)
        t.keys("Escape")
        t.wait_for(in_main_menu, "the main menu after its help")

        # The hot key Q quits: no prompt, the user's screen and terminal modes come back.
        t.keys("q")
        expect_restored(t, 0)

        # Twelve Dial lines: two limit messages, one after the other, before the main menu.
        dial = make_node(t, config=b"".join(b"Dial 1-%03d- 1-%03d-\r\n" % (i, i) for i in range(12)), name="dial")
        run_zant(t, dial, zant, clear=True)
        t.wait_text(DIAL_MESSAGE)
        expect("Quit ZANT" not in t.screen(), "the main menu came before the messages")
        t.keys("Enter")
        # The second message replaces the first; only after it the main menu appears.
        t.wait_for(lambda s: DIAL_MESSAGE in s or in_main_menu(s), "the second message")
        expect(not in_main_menu(t.screen()), "only one limit message was shown")
        t.keys("Enter")
        t.wait_for(in_main_menu, "the main menu after the messages")
        t.keys("Escape")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
