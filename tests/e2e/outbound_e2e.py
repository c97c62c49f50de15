#!/usr/bin/env python3
"""The outbound list in a real terminal: a realistic outbound listed in address order, the
bar moved over it keeping each line's colour, a flow file shown, back to the main menu.
outbound_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import sys
import time

from tmux_harness import Tmux, expect, expect_restored, main, make_node, parse_cells, run_zant, style

JUNE_1990 = 645460500  # 1990-06-15 14:35:00 UTC

FILES = {
    "00fa0001.clo": b"/home/fido/files/nodelist.z51\r\n^/home/fido/out/0000fff6.pkt\r\n",
    "00fa0001.req": b"FILES\r\n",
    "00FA0005.HUT": b"p" * 2048,
    "03e80001.flo": b"",
    "0000fffb.we1": b"a" * 4096,  # a bundle for 250/15 from the node 2:250/10
    "00fa0010.dlo": b"/home/fido/files/fdn.zip\r\n",
}


def test(args):
    zant, demo, help_file = args
    with Tmux(80, 25) as t:
        node = make_node(t, demo=demo, help_file=help_file, outbound=FILES)
        out = os.path.join(node, "outbound")
        for name in FILES:
            os.utime(os.path.join(out, name), (JUNE_1990, JUNE_1990))
        run_zant(t, node, zant, env="TZ=UTC")
        t.wait_text("Outbound Maintenance")
        t.keys("o")
        t.wait_shown("<ENTER>to expand an item")
        lines = t.shown_lines()
        names = [l[66:78] for l in lines[1:7]]
        # Textual order of the addresses: 1000/1, 250/1, 250/15, 250/16, 250/5.
        expect(names == ["03E80001.FLO", "00FA0001.CLO", "00FA0001.REQ", "0000FFFB.WE1", "00FA0010.DLO",
                         "00FA0005.HUT"], "order of the lines: %r" % names)
        expect(lines[2].startswith("\u2591  250/1      Attach   Crash     06/15/90   02:35 pm         61"),
               "line 2: %r" % lines[2])
        expect(lines[4].startswith("\u2591  250/15     ArcMail  -------"), "bundle line: %r" % lines[4])

        # Down twice: the bar is on the request file, in its own light blue on light grey;
        # the Crash line it left is light green on black again.
        t.keys("Down", "Down")
        end = time.time() + 30
        while True:
            cells = parse_cells(t.screen_with_colors())
            if cells[3][5][1] == style(fg=12, bg=7) or time.time() > end:
                break
            time.sleep(0.03)
        expect(cells[3][5][1] == style(fg=12, bg=7), "bar on the request line: %r" % cells[3][5][1])
        expect(cells[2][5][1] == style(fg=10, bg=0), "crash line: %r" % cells[2][5][1])

        # Up to the flow file, Enter shows its lines; a key takes the viewer away.
        t.keys("Up", "Enter")
        t.wait_shown("press any key to continue")
        lines = t.shown_lines()
        expect("00FA0001.CLO" in lines[5], "viewer title: %r" % lines[5])
        expect(lines[6][11:40] == "/home/fido/files/nodelist.z51", "first line: %r" % lines[6])
        expect(lines[7][11:40] == "^/home/fido/out/0000fff6.pkt ", "second line: %r" % lines[7])
        t.keys("x")
        t.wait_for(lambda s: "press any key" not in s, "the viewer to go")

        t.keys("q")
        t.wait_for(lambda s: "Binkley Installation" in s and "<ENTER>" not in s, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)

    # On 24 rows the list gives up the status row, not its column titles on row 0; the
    # main menu gives up the title row as before.
    with Tmux(80, 24) as t:
        node = make_node(t, demo=demo, outbound={"00fa0001.flo": b""})
        run_zant(t, node, zant, env="TZ=UTC")
        t.wait_text("Outbound Maintenance")
        expect("press F1 for help" in t.lines()[23], "main menu row 23: %r" % t.lines()[23])
        t.keys("o")
        lines = t.wait_shown("<ENTER>to expand an item")
        expect("[ Address     Type    Flavor" in lines[0], "list row 0: %r" % lines[0])
        expect("<ENTER>to expand an item" in lines[23], "list row 23: %r" % lines[23])
        t.keys("q")
        t.wait_for(lambda s: "press F1 for help" in s, "the main menu's status line")
        t.keys("Escape")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
