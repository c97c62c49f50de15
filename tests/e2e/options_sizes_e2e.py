#!/usr/bin/env python3
"""zant's options editor in a terminal whose size changes under it, and in one of 80x24
from the start.   options_sizes_e2e.py ZANT CASE

CASE resize: the edit window of a value is open (opened from its group form), text typed
into it, while the terminal is resized again and again, down to 40x10 and back. Every
size large enough shows the edit window where the centred screen puts it, the typed text
in it and the cursor after it, and no notice; every smaller one shows the notice alone,
and a key typed then is dropped. Keys typed after a resize edit the text. At the end the
edit is finished and saved (a resize under the save question too) and the file holds
the new value and every other value of the old file.

CASE 80x24: a whole edit and save (a flag switched off in one form, a value retyped in
another, Esc and Y) first at 80x25 and then at 80x24 from the start: at 80x24 every screen
on the way is rows 1-24 of the 80x25 one (the title line given up, the status line on the
last row), the cursor one row higher, and the file written is the same."""

import fcntl
import os
import struct
import sys
import termios
import time

from tmux_harness import REPORT, TIMEOUT, Failure, Tmux, expect, expect_restored, main

CONFIG = (b"Sysop Jo Bloggs\r\nSystem The Lakeside BBS\r\nAddress 2:250/1\r\nHold /var/spool/out/\r\n"
          b"Gong\r\nBaud 19200\r\nPort 1\r\n")


def written_config(sysop, gong=True):
    """The file a save writes: CONFIG with the Sysop line changed (and Gong's line gone
    when it was switched off), every other line as it was."""
    return (b"Sysop " + sysop.encode() + b"\r\nSystem The Lakeside BBS\r\nAddress 2:250/1\r\n"
            b"Hold /var/spool/out/\r\n" + (b"Gong\r\n" if gong else b"") + b"Baud 19200\r\nPort 1\r\n")


def start_zant(t, zant):
    node = os.path.join(t.tmpdir, "node")
    os.mkdir(node)
    with open(os.path.join(node, "binkley.cfg"), "wb") as f:
        f.write(CONFIG)
    t.run("cd %s && s=$(stty -g); env TERM=tmux-256color %s; %s" % (node, zant, REPORT))
    t.wait_text("Binkley Installation")
    return node


def check_files(node, sysop, gong=True):
    with open(os.path.join(node, "binkley.cfg"), "rb") as f:
        written = f.read()
    expect(written == written_config(sysop, gong), "binkley.cfg holds %r" % written)
    with open(os.path.join(node, "binkley.cfg.bak"), "rb") as f:
        expect(f.read() == CONFIG, "binkley.cfg.bak is not the old file")
    left = sorted(set(os.listdir(node)) - {"binkley.cfg", "binkley.cfg.bak"})
    expect(not left, "files left beside the configuration: %r" % left)


def wait_input_read(t):
    """Waits until the program has read every byte typed so far (the terminal's input
    queue is empty), so a key typed now is known to have reached it before what comes next."""
    tty = os.open(t.fmt("pane_tty"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        end = time.time() + TIMEOUT
        while time.time() < end:
            pending = struct.unpack("i", fcntl.ioctl(tty, termios.FIONREAD, b"\0\0\0\0"))[0]
            if pending == 0:
                return
            time.sleep(0.03)
    finally:
        os.close(tty)
    raise Failure("the program does not read the keys typed")


# -- resize ----------------------------------------------------------------------------------

# Where the text of the Sysop edit window starts on the 80x25 screen.
SYSOP_ROW, SYSOP_COL = 12, 5


def notice_for(cols, rows):
    text = "zant needs a terminal of at least 80x24 (this one is %dx%d)" % (cols, rows)
    return text if len(text) < cols else "zant needs 80x24, not %dx%d" % (cols, rows)


def expect_edit_window(t, cols, rows, text):
    """The screen at cols x rows with the Sysop edit window holding text."""
    if cols < 80 or rows < 24:
        notice = notice_for(cols, rows)
        lines = t.wait_shown(notice)
        shown = [l.strip() for l in lines if l.strip()]
        expect(shown == [notice],
               "at %dx%d the notice is not alone:\n%s" % (cols, rows, "\n".join(lines)))
        return
    # 24 rows show screen rows 1-24; more show all 25, centred.
    first, top = (1, 0) if rows == 24 else (0, (rows - 25) // 2)
    left = (cols - 80) // 2
    row, col = top + SYSOP_ROW - first, left + SYSOP_COL

    def right(screen):
        """The edit window with the text, and the rows around it that this size shows."""
        lines = screen.split("\n")
        if len(lines) < rows or "zant needs" in screen:
            return False
        if not ("[ Sysop ]" in lines[row - 1][left:left + 80] and lines[row][col:col + len(text) + 2] == text + "  "):
            return False
        if first == 1:  # the title line given up, the status line on the last row
            return "ZANT Ver" not in screen and "F3 for modem AT command set" in lines[23]
        return "ZANT Ver" in lines[top][left:left + 80] and "F3 for modem AT command set" in lines[top + 24]

    t.wait_for(right, "the edit window holding %r, the title and status lines at %dx%d" % (text, cols, rows))
    t.wait_fmt("cursor_flag", "1")
    t.wait_fmt("cursor_y", str(row))
    t.wait_fmt("cursor_x", str(col + len(text)))


def resize_case(t, zant):
    node = start_zant(t, zant)
    t.keys("b")
    t.wait_text("[ Binkley Options ]")
    t.keys("n")
    t.wait_text("Net Options")
    t.keys("s")
    t.wait_text("[ Sysop ]")
    t.keys("End")
    text = "Jo Bloggs"
    t.text(" XY")
    text += " XY"
    expect_edit_window(t, 80, 25, text)
    # (size, what is typed there): keys typed at a small size are dropped, the others
    # edit the text.
    rounds = [((80, 24), ""), ((100, 30), "Z"), ((60, 20), "k"), ((40, 10), "k"), ((80, 25), ""),
              ((120, 40), "1"), ((40, 10), ""), ((79, 25), "k"), ((80, 24), "BSpace"), ((81, 26), "2"),
              ((40, 10), "k"), ((100, 30), ""), ((80, 23), "k"), ((80, 25), "")]
    for (cols, rows), typed in rounds:
        t.resize(cols, rows)
        expect_edit_window(t, cols, rows, text)
        if not typed:
            continue
        if typed == "BSpace":
            t.keys("BSpace")
            text = text[:-1]
        else:
            t.text(typed)
            if cols >= 80 and rows >= 24:
                text += typed
        if cols < 80 or rows < 24:
            wait_input_read(t)
        expect_edit_window(t, cols, rows, text)

    t.keys("Enter")
    t.wait_for(lambda s: "Net Options" in s and "[ Sysop ]" not in s, "the form after the edit")
    t.keys("Escape")
    t.wait_for(lambda s: "[ Binkley Options ]" in s and "Net Options" not in s, "the options menu")
    t.keys("Escape")
    t.wait_text("Save the Configuration file??")
    t.resize(40, 10)
    t.wait_shown(notice_for(40, 10))
    t.resize(80, 25)
    t.wait_for(lambda s: "Save the Configuration file??" in s and "zant needs" not in s, "the question again")
    t.keys("y")
    t.wait_for(lambda s: "Binkley Installation" in s and "Save the" not in s, "the main menu")
    t.keys("q")
    expect_restored(t, 0)
    check_files(node, "Jo Bloggs XYZ2")


# -- 80x24 -----------------------------------------------------------------------------------

def gong_unmarked(s):
    return any("Gong" in l and "\u221a" not in l for l in s.split("\n"))


# (keys, what the screen shows once they have been acted on, what it no longer shows)
EDIT_AND_SAVE = [
    ([], "Binkley Installation", "[ Binkley Options ]"),
    (["b"], "[ Binkley Options ]", None),
    (["b"], "Binkley Setup", None),
    (["g"], gong_unmarked, None),
    (["Escape"], "[ Binkley Options ]", "Gong"),
    (["n"], "Net Options", None),
    (["s"], "[ Sysop ]", None),
    (["End", " XY"], "Jo Bloggs XY", None),
    (["Enter"], "Net Options", "[ Sysop ]"),
    (["Escape"], "[ Binkley Options ]", "Net Options"),
    (["Escape"], "Save the Configuration file??", None),
    (["y"], "Binkley Installation", "Save the"),
]


def settled(t):
    """The screen and cursor once two looks in a row see the same."""
    last = None
    end = time.time() + TIMEOUT
    while time.time() < end:
        now = (t.shown_lines(), t.fmt("cursor_flag"), t.fmt("cursor_y"), t.fmt("cursor_x"))
        if now == last:
            return now
        last = now
        time.sleep(0.05)
    raise Failure("the screen does not settle:\n" + "\n".join(last[0]))


def send(t, keys):
    for k in keys:
        if k.startswith(" "):
            t.text(k)
        else:
            t.keys(k)


def run_edit_and_save(zant, rows, reference=None):
    """Goes through EDIT_AND_SAVE at 80 x rows; returns the settled screens of the steps.
    With reference (the 80x25 screens), each 80x24 screen must be its rows 1-24."""
    screens = []
    with Tmux(80, rows) as t:
        node = start_zant(t, zant)
        for i, (keys, shows, gone) in enumerate(EDIT_AND_SAVE):
            send(t, keys)
            what = "step %d (%s)" % (i, " ".join(keys) or "start")
            if reference is None:
                has = shows if callable(shows) else (lambda s, text=shows: text in s)
                t.wait_for(lambda s: has(s) and (gone is None or gone not in s), what)
                screens.append(settled(t))
                continue
            lines, flag, y, x = reference[i]
            want = lines[1:25]
            try:
                t.wait_for(lambda s: t.shown_lines()[:24] == want, what + " as rows 1-24 of 80x25")
            except Failure:
                got = t.shown_lines()[:24]
                diff = ["row %d: %r, expected %r" % (r, g, w) for r, (g, w) in enumerate(zip(got, want)) if g != w]
                raise Failure("at 80x24, %s differs from rows 1-24 of the 80x25 screen:\n%s"
                              % (what, "\n".join(diff)))
            t.wait_fmt("cursor_flag", flag)
            if flag == "1":
                t.wait_fmt("cursor_y", str(int(y) - 1))
                t.wait_fmt("cursor_x", x)
            status = t.lines()[23]
            expect("press F1" in status, "at 80x24, %s: the last row is not the status line: %r" % (what, status))
        t.keys("q")
        expect_restored(t, 0)
        check_files(node, "Jo Bloggs XY", gong=False)
    return screens


def edit_and_save_case(zant):
    reference = run_edit_and_save(zant, 25)
    expect(all("ZANT Ver" in s[0][0] for s in reference), "a screen at 80x25 has no title line")
    run_edit_and_save(zant, 24, reference)


def test(args):
    zant, case = os.path.abspath(args[0]), args[1]
    if case == "resize":
        with Tmux(80, 25) as t:
            resize_case(t, zant)
    elif case == "80x24":
        edit_and_save_case(zant)
    else:
        raise Failure("unknown case %r" % case)


if __name__ == "__main__":
    sys.exit(main(test))
