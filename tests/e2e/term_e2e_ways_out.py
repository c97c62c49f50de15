#!/usr/bin/env python3
"""Every way out gives the terminal back: the main screen and the prompt return, the cursor
shows and the terminal modes are as they were; a file held for the moment is removed.
   term_e2e_ways_out.py PROGRAM WAY
WAY: quit, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGSEGV, SIGBUS, SIGABRT,
SIGFPE (a signal from outside; the program ends by it), diagnostic and heap-diagnostic (a fatal diagnostic, and a failed checked
allocation: the line comes out on the user's screen, after the terminal is given back), ctrl-c (Ctrl-Break), ctrl-c-off (Ctrl-C with break checking off is
a key), ctrl-z and SIGTSTP (suspend, then fg)."""

import os
import re
import signal
import sys

from tmux_harness import REPORT, Tmux, expect, expect_restored, main, read_pid, start_program

SIGNAL_STATUS = {"SIGTERM": [143], "SIGHUP": [129], "SIGINT": [130], "SIGQUIT": [131],
                 "SIGUSR1": [138], "SIGALRM": [142],
                 # the default action dumps core (128 + the signal); a sanitizer build
                 # reports SIGSEGV, SIGBUS and SIGFPE and exits 1
                 "SIGSEGV": [139, 1], "SIGBUS": [135, 1], "SIGABRT": [134, 1], "SIGFPE": [136, 1]}
DIAGNOSTICS = {"diagnostic": ("d", "term_driver: fatal diagnostic after the terminal is given back"),
               "heap-diagnostic": ("h", "file term_driver - line 1234: malloc error for 64 bytes")}


def test(args):
    program, way = args[0], args[1]
    with Tmux(80, 25) as t:
        t.run("ulimit -c 0")
        hold = os.path.join(t.tmpdir, "held")
        pid_file = start_program(t, program, ["--hold-file", hold], env={"TERM": "tmux-256color"},
                                 report=way not in ("ctrl-z", "SIGTSTP", "SIGINT"))
        t.wait_text("last key none")
        t.wait_fmt("alternate_on", "1")
        expect(os.path.exists(hold), "the driver holds no file")
        if way == "quit":
            t.keys("q")
            expect_restored(t, 0)
        elif way in SIGNAL_STATUS:
            os.kill(read_pid(pid_file), getattr(signal, way))
            if way == "SIGINT":
                # bash drops the rest of a command line whose program ended by SIGINT
                t.wait_fmt("alternate_on", "0")
                t.run(REPORT)
            t.wait_for(lambda s: re.search(r"exit=\d+ stty=", s), "the exit status")
            status = next((st for st in SIGNAL_STATUS[way] if "exit=%d " % st in t.screen()), None)
            expect(status is not None, "wrong exit status:\n" + t.screen())
            expect_restored(t, status)
        elif way in DIAGNOSTICS:
            key, diagnostic = DIAGNOSTICS[way]
            t.keys(key)
            expect_restored(t, 1)
            lines = [l for l in t.lines() if l.strip()]
            # the command line, the diagnostic, the report, the prompt
            expect(len(lines) >= 3 and lines[-3] == diagnostic and lines[-2].startswith("exit=1 "),
                   "the diagnostic is not on the user's screen after the command:\n" + "\n".join(lines))
        elif way == "ctrl-c":
            t.keys("C-c")
            expect_restored(t, 130)
        elif way == "ctrl-c-off":
            t.keys("b")
            t.wait_text("keys read 1 ")
            t.keys("C-c")
            t.wait_text("last key 3/46 ")
            t.keys("q")
            expect_restored(t, 0)
        elif way in ("ctrl-z", "SIGTSTP"):
            t.keys("a")
            t.wait_text("last key 97/30 ")
            if way == "SIGTSTP":
                os.kill(read_pid(pid_file), signal.SIGTSTP)
            else:
                t.keys("C-z")
            t.wait_fmt("alternate_on", "0")
            t.wait_text("Stopped")
            expect(t.fmt("cursor_flag") == "1", "the cursor stays hidden while suspended")
            t.run("fg")
            t.wait_fmt("alternate_on", "1")
            # the whole screen is drawn again, the last key included
            t.wait_for(lambda s: "TITLE ROW 0" in s and "last key 97/30" in s, "the redrawn screen")
            t.keys("x")
            t.wait_text("last key 120/45 ")
            t.keys("q")
            t.wait_fmt("alternate_on", "0")
            t.run(REPORT)
            expect_restored(t, 0)
        else:
            raise SystemExit("unknown way out %r" % way)
        # what the program held on disk for the moment is gone as well
        expect(not os.path.exists(hold), "the held file is left behind after %s" % way)


if __name__ == "__main__":
    sys.exit(main(test))
