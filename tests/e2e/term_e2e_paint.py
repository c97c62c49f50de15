#!/usr/bin/env python3
"""The painter keeps the terminal equal to the program's screen: first all 256 codes as
their PC glyphs, then many random changes (runs, gaps, line-drawing and UTF-8 characters,
every colour).
   term_e2e_paint.py PROGRAM TERM
TERM: xterm-256color, tmux-256color, xterm (8 colours), no-color (xterm-256color with
NO_COLOR: bold and reverse video only), or tmux-inside and screen-inside (tmux-256color with
TMUX set, screen with STY set: the program knows it runs inside tmux or screen and draws the
shade and the single lines through the line-drawing set)."""

import os
import sys
import time

from tmux_harness import TIMEOUT, Failure, Tmux, expect, expect_restored, main, parse_cells, start_program

PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
BLANKS = (" ", "\u00a0")
CHANGES = 40


def read_dump(path, count):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    if len(lines) < 51 or lines[0] != str(count):
        return None
    text = [l.replace("\u00a0", " ") for l in lines[1:26]]
    attrs = [[int(l[i:i + 2], 16) for i in range(0, 160, 2)] for l in lines[26:51]]
    return text, attrs


# Brightness of the PC colours: in monochrome a light background is shown reversed.
LUMINANCE = [0, 19, 100, 119, 51, 70, 101, 170, 85, 114, 185, 204, 136, 155, 235, 255]
LIGHT = 100


def expected_style(attr, depth):
    """(fg, bg, bold, reverse, text hidden) of a PC attribute at a colour depth (0: none)."""
    fg, bg = attr & 15, attr >> 4
    if depth == 16:
        return PC_TO_ANSI[fg], PC_TO_ANSI[bg], False, False, False
    if depth == 8:
        bold = bool(fg & 8) or (bg != fg and (bg & 7) == fg)
        return PC_TO_ANSI[fg & 7], PC_TO_ANSI[bg & 7], bold, False, False
    if fg == bg:
        return None, None, False, LUMINANCE[bg] >= LIGHT, True
    if LUMINANCE[bg] >= LIGHT and LUMINANCE[bg] > LUMINANCE[fg]:
        return None, None, False, True, False
    return None, None, bool(fg & 8), False, False


def mismatches(cells, text, attrs, depth):
    bad = []
    for r in range(25):
        row = cells[r] + [(" ", None)] * (80 - len(cells[r]))
        for c in range(80):
            ch, st = row[c]
            want = text[r][c]
            fg, bg, bold, reverse, hidden = expected_style(attrs[r][c], depth)
            if want in BLANKS or hidden:
                # tmux leaves out blanks at the end of a row that an erase made. A blank
                # shows its background; reversed, that is the foreground, bold included.
                ok = ch == " " and (st is None or (st.reverse == reverse and (
                    (st.fg, st.bold) == (fg, bold) if reverse else st.bg == bg)))
            else:
                ok = ch == want and st is not None and (st.fg, st.bg, st.bold, st.reverse) == (fg, bg, bold, reverse)
            if not ok:
                bad.append((r, c, want, "%02x" % attrs[r][c], ch, st))
    return bad


def test(args):
    program, term = args[0], args[1]
    env = {"TERM": term}
    depth = 8 if term == "xterm" else 16
    if term == "no-color":
        env, depth = {"TERM": "xterm-256color", "NO_COLOR": "1"}, 0
    with Tmux(80, 25) as t:
        if term == "tmux-inside":
            env = {"TERM": "tmux-256color", "TMUX": "%s,1,0" % t.socket}
        elif term == "screen-inside":
            env, depth = {"TERM": "screen", "STY": "4242.pts-0.zant"}, 8
        dump = os.path.join(t.tmpdir, "screen")
        start_program(t, program, ["--dump", dump], env=env)
        t.wait_text("last key none")
        for n, key in enumerate(["g"] + ["r"] * CHANGES, start=1):
            t.keys(key)
            end = time.time() + TIMEOUT
            expected = None
            while expected is None and time.time() < end:
                expected = read_dump(dump, n)
                time.sleep(0.01)
            expect(expected is not None, "no screen dump after key %d (%s)" % (n, key))
            text, attrs = expected
            bad = None
            while time.time() < end:
                bad = mismatches(parse_cells(t.screen_with_colors()), text, attrs, depth)
                if not bad:
                    break
                time.sleep(0.03)
            if bad:
                raise Failure("after key %d (%s), %d cells differ, first %r;\nexpected:\n%s\nshown:\n%s"
                              % (n, key, len(bad), bad[:5], "\n".join(text), t.screen()))
        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
