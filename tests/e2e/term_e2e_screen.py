#!/usr/bin/env python3
"""80x25: the whole screen with its glyphs and colours, and every key the program uses
arriving as its (character, scan code) pair; Ctrl-L redraws the screen unless the program
takes it as a key.   term_e2e_screen.py PROGRAM"""

import sys

from tmux_harness import Tmux, expect, expect_restored, main, parse_cells, start_program, style

# (tmux key name or literal text, "character/scan code" the program reads)
KEYS = [
    ("F1", "0/59"), ("F2", "0/60"), ("F3", "0/61"), ("F10", "0/68"),
    ("Up", "0/72"), ("Down", "0/80"), ("Left", "0/75"), ("Right", "0/77"),
    ("Home", "0/71"), ("End", "0/79"), ("PPage", "0/73"), ("NPage", "0/81"),
    ("IC", "0/82"), ("DC", "0/83"), ("C-Left", "0/115"), ("C-Right", "0/116"),
    ("C-Home", "0/119"), ("C-End", "0/117"), ("BTab", "0/15"), ("Tab", "9/15"),
    ("Enter", "13/28"), ("BSpace", "8/14"), ("C-h", "8/14"),
    ("KPEnter", "13/224"), ("KP-", "45/74"), ("KP+", "43/78"),
    ("M-x", "0/45"), ("M-1", "0/59"), ("M-0", "0/68"), ("Escape", "27/1"),
    ("C-s", "19/31"), ("C-q", "17/16"), ("a", "97/30"), ("Z", "90/44"),
    ("b", "98/48"), ("M", "77/50"), ("text:-", "45/12"), ("text:+", "43/13"),
    ("text:\u00e9", "130/0"), ("text:\u00dc", "154/0"),
]


def test(args):
    program = args[0]
    with Tmux(80, 25) as t:
        start_program(t, program, env={"TERM": "tmux-256color"})
        t.wait_text("last key none")
        t.wait_fmt("alternate_on", "1")
        lines = t.lines()
        expect(lines[0].startswith("TITLE ROW 0"), "row 0 is not the title line: %r" % lines[0])
        expect(lines[24].startswith("STATUS ROW 24"), "row 24 is not the status line: %r" % lines[24])
        expect(lines[1] == "\u2592" * 80, "row 1 is not the shaded background: %r" % lines[1])
        expect(lines[4][9:20] == "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550",
               "no double frame at row 4: %r" % lines[4])
        expect(" Keys " in lines[4], "no title in the frame: %r" % lines[4])
        expect("\u2554\u2550\u2557 \u2591\u2592\u2593 \u00e9\u00dc\u00df \u221a" in lines[13],
               "code page glyphs are wrong: %r" % lines[13])
        cells = parse_cells(t.screen_with_colors())
        expect(cells[1][0] == ("\u2592", style(fg=0, bg=4)), "shade cell: %r" % (cells[1][0],))
        expect(cells[0][0][1] == style(fg=0, bg=6), "title colour: %r" % (cells[0][0][1],))
        expect(cells[6][12][1] == style(fg=15, bg=4), "white on blue: %r" % (cells[6][12][1],))
        expect(cells[12][46][1] == style(fg=4, bg=7), "blue on grey: %r" % (cells[12][46][1],))
        # the shadow right of the keys window: black on black
        expect(cells[6][42][1] == style(fg=0, bg=0), "shadow: %r" % (cells[6][42][1],))

        for n, (key, expected) in enumerate(KEYS, start=1):
            if key.startswith("text:"):
                t.text(key[5:])
            else:
                t.keys(key)
            t.wait_text("keys read %d " % n)
            screen = t.screen()
            expect("last key %s " % expected in screen,
                   "key %s: expected %s, the screen shows:\n%s" % (key, expected, screen))
        # Ctrl-L draws the whole screen again (here over what another program wrote on the
        # terminal) and is no key ...
        read = len(KEYS)
        with open(t.fmt("pane_tty"), "w") as tty:
            tty.write("\x1b[3;1HMessage from root: the system is going down\r\n")
        t.wait_text("Message from root")
        t.keys("C-l")
        t.wait_for(lambda s: "Message from root" not in s, "the redrawn screen")
        expect(t.lines()[2] == "\u2592" * 80, "row 2 after the redraw: %r" % t.lines()[2])
        expect("keys read %d " % read in t.screen(), "Ctrl-L was delivered as a key")
        # ... unless the screen takes it as one
        t.keys("l")
        t.wait_text("keys read %d " % (read + 1))
        t.keys("C-l")
        t.wait_text("keys read %d " % (read + 2))
        expect("last key 12/38 " in t.screen(), "Ctrl-L is not the key 12/38:\n" + t.screen())
        t.keys("l")
        t.wait_text("keys read %d " % (read + 3))
        # the cursor shows where the program puts it, and hides again
        t.keys("c")
        t.wait_fmt("cursor_flag", "1")
        expect((t.fmt("cursor_y"), t.fmt("cursor_x")) == ("7", "15"),
               "cursor at %s,%s" % (t.fmt("cursor_y"), t.fmt("cursor_x")))
        t.keys("c")
        t.wait_fmt("cursor_flag", "0")
        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
