#!/usr/bin/env python3
"""zant --poll from a script while zant shows the same outbound in a terminal: the script
needs no terminal and leaves no lock, and the screen lists the new poll once a command
rebuilds its list.
cli_poll_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant  # noqa: E402


def test(args):
    zant, demo, help_file = args
    zant = os.path.abspath(zant)
    with Tmux(80, 25) as t:
        node = make_node(t, demo=demo, help_file=help_file, outbound={"00fa0001.out": b"packet"})
        out = os.path.join(node, "outbound")
        run_zant(t, node, zant)
        t.wait_text("Outbound Maintenance")
        t.keys("o")
        lines = t.wait_shown("00FA0001.OUT")

        # The script: no terminal (standard input, output and error are not one).
        p = subprocess.run([zant, "--poll", "250/9", "--flavour", "hold"], cwd=node, stdin=subprocess.DEVNULL,
                           capture_output=True, env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TZ": "UTC"})
        expect((p.returncode, p.stdout, p.stderr) == (0, b"poll 250/9 Hold: 00fa0009.hlo created\n", b""),
               "script poll: status %d, stdout %r, stderr %r" % (p.returncode, p.stdout, p.stderr))
        expect(sorted(os.listdir(out)) == ["00fa0001.out", "00fa0009.hlo"], "outbound: %r" % sorted(os.listdir(out)))
        expect("00FA0009.HLO" not in "\n".join(t.shown_lines()), "the list changed without a rebuild")

        # Crash on the packet renames it and rebuilds the list, which now holds the poll.
        t.keys("c")
        lines = t.wait_shown("00FA0009.HLO")
        expect(any(l.startswith("\u2591  250/1      Packet   Crash") and "00FA0001.CUT" in l for l in lines),
               "the renamed packet is not listed:\n" + "\n".join(lines))
        expect(any(l.startswith("\u2591  250/9      Attach   Hold") and "00FA0009.HLO" in l for l in lines),
               "the script's poll is not listed:\n" + "\n".join(lines))

        t.keys("q")
        t.wait_for(lambda s: "Binkley Installation" in s and "<ENTER>" not in s, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)
        expect(not any(n.lower().endswith(".bsy") for n in os.listdir(out)), "a .bsy was left behind")


if __name__ == "__main__":
    sys.exit(main(test))
