#!/usr/bin/env python3
"""zant in a real terminal given a configuration file it cannot read: a FIFO (which once
hung the start before any screen), a device without end (/dev/zero) and a mistyped name.
Each is reported on standard output and, in the message window, before the main menu.
config_notice_e2e.py ZANT"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

NOTICE = "could not find config file"


def in_main_menu(screen):
    return "Binkley Installation" in screen and "Quit ZANT" in screen


def test(args):
    (zant,) = args
    with Tmux(80, 25) as t:
        node = make_node(t, config=b"Gong\r\n")
        os.mkfifo(os.path.join(node, "fifo.cfg"))
        for name in ("fifo.cfg", "/dev/zero", "binkly.cfg"):
            run_zant(t, node, zant, args="/c " + name, clear=True)
            # In the message window of the full screen, not only behind it.
            t.wait_fmt("alternate_on", "1")
            t.wait_for(lambda s: "Message Window" in s and NOTICE in s, "the notice for " + name)
            expect(not in_main_menu(t.screen()), "the main menu came before the notice: " + name)
            t.keys("Enter")
            t.wait_for(in_main_menu, "the main menu after the notice for " + name)
            t.keys("Escape")
            expect_restored(t, 0)
            # Standard output still has it, once the terminal is given back.
            t.wait_text(NOTICE)


if __name__ == "__main__":
    sys.exit(main(test))
