#!/usr/bin/env python3
"""zant in a real terminal: Hold is edited to a directory that does not exist, which the
path picker creates; a Dial entry is added in its list editor; the options menu is left
with Esc and Y. The file and the directory are on disk.
options_lists_paths_e2e.py ZANT HELP_FILE"""

import os
import stat
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant

CONFIG = b"Dial 44- 00-44-/\r\nHold outbound/\r\n"


def test(args):
    zant, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, config=CONFIG, help_file=help_file)
        run_zant(t, node, zant, umask="022")
        t.wait_text("Binkley Installation")
        t.keys("b")
        t.wait_text("[ Binkley Options ]")

        # Files Options, Hold: a new directory name; the picker offers to create it.
        t.keys("f")
        t.wait_text("File Options")
        t.keys("h")
        t.wait_text("[ Hold ]")
        t.keys("C-Home")
        t.text("mail/out")
        t.wait_text("mail/out")
        t.keys("Enter")
        t.wait_text("Path does not exist, create it??  (Y/N)")
        # The parent is missing: creating one level fails, re-editing is offered.
        t.keys("y")
        t.wait_text("Can't create path, Re-edit??.. (Y/N)")
        t.keys("y")
        t.wait_text("[ Hold ]")
        t.keys("C-Home")
        t.text("newout")
        t.wait_text("newout")
        t.keys("Enter")
        t.wait_text("Path does not exist, create it??  (Y/N)")
        t.keys("y")
        t.wait_text("New Path successfully created..")
        t.keys("Enter")
        t.wait_text("File Options")
        t.keys("Escape")
        t.wait_text("[ Binkley Options ]")

        # Dials: the second row is "Not Defined"; the new entry goes there.
        t.keys("d")
        t.wait_text("Dial's")
        expect(sum("Not Defined" in l for l in t.lines()) == 9, "not nine empty rows")
        t.keys("Down", "Enter")
        t.wait_text("format")
        t.text("1- 00-1-/")
        t.wait_text("1- 00-1-/")
        t.keys("Enter")
        t.wait_for(lambda s: sum("Not Defined" in l for l in s.splitlines()) == 8, "the entry in the list")
        t.keys("Escape")
        t.wait_text("[ Binkley Options ]")

        t.keys("Escape")
        t.wait_text("Save the Configuration file??")
        t.keys("y")
        t.wait_text("Binkley Installation")
        t.keys("q")
        expect_restored(t, 0)

        with open(os.path.join(node, "binkley.cfg"), "rb") as f:
            written = f.read()
        expect(written == b"Dial 44- 00-44-/\r\nDial 1- 00-1-/\r\nHold newout/\r\n", "written: %r" % written)
        made = os.path.join(node, "newout")
        expect(os.path.isdir(made), "the directory was not created")
        expect(stat.S_IMODE(os.stat(made).st_mode) == 0o755, "mode %o" % stat.S_IMODE(os.stat(made).st_mode))
        expect(not os.path.exists(os.path.join(node, "mail")), "a parent directory was created")


if __name__ == "__main__":
    sys.exit(main(test))
