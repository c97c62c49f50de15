#!/usr/bin/env python3
"""Legible screens without 16 colours or without UTF-8.
   term_e2e_colors.py PROGRAM MODE
MODE: xterm-8 (TERM=xterm: bright text bold, no bright backgrounds), no-color (NO_COLOR:
bold and reverse video only), c-locale (LC_ALL=C: line-drawing set and ASCII stand-ins),
dumb (TERM=dumb cannot place the cursor: refused with a message)."""

import sys

from tmux_harness import (Tmux, expect, expect_restored, main, parse_cells, start_program, style,
                          text_of)

MODES = {
    "xterm-8": {"TERM": "xterm"},
    "no-color": {"TERM": "tmux-256color", "NO_COLOR": "1"},
    "c-locale": {"TERM": "tmux-256color", "LC_ALL": "C"},
}

# (row, col, what, expected style) per mode
CELLS = {
    "xterm-8": [
        (0, 0, "title line, black on cyan", style(fg=0, bg=6)),
        (1, 0, "shade, black on blue", style(fg=0, bg=4)),
        (4, 9, "frame, white on blue", style(fg=7, bg=4, bold=True)),
        (12, 46, "blue on grey", style(fg=4, bg=7)),
        (6, 42, "shadow", style(fg=0, bg=0)),
    ],
    "no-color": [
        (0, 0, "title line", style(reverse=True)),
        (1, 0, "shade", style()),
        (4, 9, "frame, white on blue", style(bold=True)),
        (5, 11, "window text, white on blue", style(bold=True)),
        (12, 46, "blue on grey", style(reverse=True)),
        (24, 0, "status line", style(reverse=True)),
    ],
    "c-locale": [
        (0, 0, "title line, black on cyan", style(fg=0, bg=6)),
        (4, 9, "frame, white on blue", style(fg=15, bg=4)),
    ],
}


def test(args):
    program, mode = args[0], args[1]
    if mode == "dumb":
        # a terminal that cannot place the cursor is refused before it is touched
        with Tmux(80, 25) as t:
            start_program(t, program, env={"TERM": "dumb"})
            t.wait_text("cannot place the cursor")
            expect_restored(t, 1)
        return
    with Tmux(80, 25) as t:
        start_program(t, program, env=MODES[mode])
        t.wait_text("last key")
        t.wait_fmt("alternate_on", "1")
        cells = parse_cells(t.screen_with_colors())
        for row, col, what, expected in CELLS[mode]:
            got = cells[row][col][1]
            expect(got == expected, "%s at %d,%d: %r, expected %r" % (what, row, col, got, expected))
        expect(text_of(cells[1]) == "\u2592" * 80, "row 1: %r" % text_of(cells[1]))
        expect("TITLE ROW 0" in text_of(cells[0]), "row 0: %r" % text_of(cells[0]))
        if mode == "no-color":
            coloured = [(r, c) for r, row in enumerate(cells) for c, (_, s) in enumerate(row)
                        if s.fg is not None or s.bg is not None]
            expect(not coloured, "colours despite NO_COLOR at %r" % coloured[:5])
            # the shadow hides what it covers, as black on black does
            expect(text_of(cells[6])[41:43] == "  ", "shadow: %r" % text_of(cells[6]))
        if mode == "c-locale":
            expect(text_of(cells[13])[45:58] == "\u250c\u2500\u2510 \u2592\u2592\u2592 eUB V",
                   "stand-ins: %r" % text_of(cells[13]))
            expect(text_of(cells[4])[9:12] == "\u250c\u2500\u2500", "frame: %r" % text_of(cells[4]))
        else:
            expect("\u2554\u2550\u2557 \u2591\u2592\u2593 \u00e9\u00dc\u00df \u221a" in text_of(cells[13]),
                   "glyphs: %r" % text_of(cells[13]))
        t.keys("q")
        expect_restored(t, 0)


if __name__ == "__main__":
    sys.exit(main(test))
