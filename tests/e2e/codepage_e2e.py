#!/usr/bin/env python3
"""zant --codepage 866 in a real UTF-8 terminal: a CP866 configuration's Cyrillic is shown
as itself in the edit window, inside the double frame; Cyrillic typed there is stored as
CP866 bytes and a character CP866 lacks (an umlaut) is refused, never stored. The same
file on a CP437 node is read as CP437, the bytes kept.
codepage_e2e.py ZANT"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

# "Станция Иван" in CP866.
STATION = "Станция Иван".encode("cp866")
CONFIG = b"System " + STATION + b"\r\nSysop Jo Bloggs\r\nAddress 2:5020/1\r\n"


def in_main_menu(screen):
    return "Binkley Installation" in screen and "Quit ZANT" in screen


def open_system(t):
    """The options menu, its Net Setup form, and the System row's edit window, a key at a
    time (each screen drops the keys typed ahead of it)."""
    t.text("b")
    t.wait_text("[ Binkley Options ]")
    t.text("n")
    t.wait_text("Net Options")
    t.text("y")
    t.wait_text("[ System ]")


def leave_to_options_menu(t):
    """From the edit window just closed: back in the form, then Esc to the options menu."""
    t.wait_for(lambda s: "Net Options" in s and "[ System ]" not in s, "the form after the edit window")
    t.keys("Escape")
    t.wait_for(lambda s: "[ Binkley Options ]" in s and "Net Options" not in s, "the options menu")


def test(args):
    (zant,) = args
    with Tmux(80, 25) as t:
        node = make_node(t, config=CONFIG)
        run_zant(t, node, zant, args="--codepage 866")
        t.wait_for(in_main_menu, "the main menu")
        t.wait_text("Screen in CP866, binkley.cfg in CP866")
        open_system(t)
        rows = t.lines()
        row = next((r for r in rows if "Станция Иван" in r), None)
        expect(row is not None, "the System value is not shown as Cyrillic:\n" + "\n".join(rows))
        expect(row.strip("▒ ").startswith("║Станция Иван") and row.rstrip("▒ ").endswith("║"),
               "the value is not inside the frame: %r" % row)
        # At the end of the value: " Жü" typed; CP866 has no ü, so it is refused.
        t.keys("End")
        t.text(" Жü")
        t.wait_text("Станция Иван Ж")
        expect("Жü" not in t.screen() and "Ж?" not in t.screen(), "the umlaut was typed:\n" + t.screen())
        t.keys("Enter")
        leave_to_options_menu(t)
        t.keys("Escape")
        t.wait_text("Save the Configuration file")
        t.text("y")
        t.wait_for(in_main_menu, "the main menu after the save")
        t.keys("Escape")
        expect_restored(t, 0)
        with open(os.path.join(node, "binkley.cfg"), "rb") as f:
            saved = f.read()
        want = CONFIG.replace(STATION, STATION + " Ж".encode("cp866"))
        expect(saved == want, "saved %r, want %r" % (saved, want))

        # The same bytes on a CP437 node: the PC's characters, and the bytes untouched.
        run_zant(t, node, zant, clear=True)
        t.wait_for(in_main_menu, "the main menu on a CP437 node")
        open_system(t)
        shown = want.split(b"\r\n")[0][len(b"System "):].decode("cp437")
        t.wait_text(shown)
        t.keys("Escape")
        leave_to_options_menu(t)
        t.keys("Escape")
        t.wait_text("Save the Configuration file")
        t.text("y")  # nothing changed: nothing is written
        t.wait_for(in_main_menu, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)
        with open(os.path.join(node, "binkley.cfg"), "rb") as f:
            expect(f.read() == want, "the file changed on a CP437 node")


if __name__ == "__main__":
    sys.exit(main(test))
