#!/usr/bin/env python3
"""The installed program: `cmake --install` into a scratch prefix puts zant, its help file
and its manual page in place, and the installed zant, started in a node's folder that
holds no help file and with the prefix not on PATH, shows its help on F1.
install_e2e.py CMAKE BUILD_DIR DEMO_DIR"""

import gzip
import os
import subprocess

from tmux_harness import Failure, Tmux, expect, expect_restored, main, make_node, run_zant

HELP_TITLE = "The Main Menu"


def in_main_menu(screen):
    return "Binkley Installation" in screen and "Quit ZANT" in screen and HELP_TITLE not in screen


def test(args):
    cmake, build, demo = args
    with Tmux(80, 25) as t:
        prefix = os.path.join(t.tmpdir, "prefix")
        r = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure("cmake --install failed:\n%s%s" % (r.stdout, r.stderr))
        installed = {p: os.path.join(prefix, p) for p in ("bin/zant", "share/zant/ZANT.HLP", "share/man/man1/zant.1.gz")}
        for name, path in installed.items():
            expect(os.path.isfile(path), "%s was not installed" % name)
        expect(os.access(installed["bin/zant"], os.X_OK), "the installed zant is not executable")
        with gzip.open(installed["share/man/man1/zant.1.gz"], "rt", encoding="utf-8") as f:
            page = f.read()
        expect(".SH EXIT STATUS" in page and "@ZANT_" not in page, "the manual page is incomplete")

        node = make_node(t, demo=demo)
        expect(not os.path.exists(os.path.join(node, "ZANT.HLP")), "the node folder holds a help file")
        run_zant(t, node, installed["bin/zant"])
        t.wait_for(in_main_menu, "the main menu")
        t.keys("F1")
        t.wait_text(HELP_TITLE)
        t.keys("Escape")
        t.wait_for(in_main_menu, "the main menu after its help")
        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    main(test)
