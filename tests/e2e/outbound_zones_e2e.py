#!/usr/bin/env python3
"""The outbound list in a real terminal with a point folder and another zone's folder: the
lines show the full addresses after the own zone's, a poll of a point of another zone (asked
about: no Address line lists the zone) makes its folders and is listed, and Kill of that
line deletes the file in its folder.
outbound_zones_e2e.py ZANT DEMO_DIR HELP_FILE"""

import os
import sys

from tmux_harness import Tmux, expect, expect_restored, main, make_node, run_zant


def test(args):
    zant, demo, help_file = args
    with Tmux(80, 25) as t:
        # The demo node is 2:250/10 (also 21:3/104@othernet, a network zant does not handle).
        node = make_node(t, demo=demo, help_file=help_file, outbound={"00fa0001.flo": b""})
        out = os.path.join(node, "outbound")
        os.mkdir(os.path.join(out, "00FA0001.PNT"))
        with open(os.path.join(out, "00FA0001.PNT", "00000005.HUT"), "wb") as f:
            f.write(b"pkt")
        run_zant(t, node, zant)
        t.wait_text("Outbound Maintenance")
        t.keys("o")
        lines = t.wait_shown("00000005.HUT")
        expect(lines[1].startswith("\u2591  250/1      Attach   Normal") and lines[2].startswith("\u2591  250/1.5    Packet"),
               "own zone, then its point:\n" + "\n".join(lines))

        # Poll 1:100/1.2 Hold: zone 1, in no Address line, is asked about; then zone 1's
        # folder and the point folder are made.
        t.keys("p")
        t.wait_shown("Who do you wish to poll??")
        t.text("1:100/1.2")
        t.keys("Enter")
        t.wait_shown("Zone 1 is in no Address line. Go on (Y/N)?")
        t.text("y")
        t.keys("Enter")
        t.wait_shown("[ flavor ]")
        t.keys("p")
        lines = t.wait_shown("00000002.HLO")
        expect(lines[3].startswith("\u2591  1:100/1.2  Attach   Hold"), "the poll's line:\n" + "\n".join(lines))
        point_folder = os.path.join(node, "outbound.001", "00640001.pnt")
        expect(os.listdir(point_folder) == ["00000002.hlo"], "point folder: %r" % os.listdir(point_folder))

        # Kill it: the file goes from its folder, the others stay.
        t.keys("Down", "Down", "k")
        t.wait_shown("Are your sure you (Y/N)?")
        t.text("y")
        t.keys("Enter")
        t.wait_for(lambda s: "00000002.HLO" not in s and "Are your sure" not in s, "the killed line to go")
        expect(os.listdir(point_folder) == [], "point folder afterwards: %r" % os.listdir(point_folder))
        expect(sorted(os.listdir(out)) == ["00FA0001.PNT", "00fa0001.flo"], "outbound: %r" % sorted(os.listdir(out)))

        t.keys("q")
        t.wait_for(lambda s: "Binkley Installation" in s and "<ENTER>" not in s, "the main menu")
        t.keys("Escape")
        expect_restored(t, 0)
        for top in (out, os.path.join(node, "outbound.001")):
            for dirpath, _, names in os.walk(top):
                expect(not any(n.lower().endswith(".bsy") for n in names), "a .bsy was left in " + dirpath)


if __name__ == "__main__":
    sys.exit(main(test))
