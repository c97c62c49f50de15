"""Runs a program in a tmux pane of a fixed size and reads the screen back.

Each harness starts its own tmux server (own socket, no configuration file) with an
interactive bash whose prompt is "PROMPT$ ", types the command line into it and kills
the server at the end, so tests never touch a user's tmux.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

PROMPT = "PROMPT$ "
# Generous: a wait ends as soon as its condition holds, and CI runs the tests on a
# loaded machine (sanitizer builds, other tests in parallel).
TIMEOUT = 30.0


class Failure(Exception):
    pass


class Tmux:
    def __init__(self, cols=80, rows=25):
        if shutil.which("tmux") is None:
            raise Failure("tmux is not installed (apt-get install tmux)")
        self.tmpdir = tempfile.mkdtemp(prefix="zant-e2e-")
        self.socket = os.path.join(self.tmpdir, "tmux.sock")
        env = dict(os.environ)
        env["LC_ALL"] = "C.UTF-8"
        env.pop("TMUX", None)
        self.env = env
        shell = ("env -i PATH=%s HOME=%s TERM=screen LC_ALL=C.UTF-8 HISTFILE=/dev/null PS1=%s "
                 "bash --norc --noprofile -i") % (
            shlex.quote(os.environ.get("PATH", "/usr/bin:/bin")), shlex.quote(self.tmpdir),
            shlex.quote(PROMPT))
        try:
            self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", str(cols), "-y", str(rows), shell)
            self.tmux("set-option", "-g", "status", "off")
            self.wait_for(lambda s: PROMPT.rstrip() in s, "the shell prompt")
        except BaseException:
            self.close()
            raise

    def tmux(self, *args, check=True):
        r = subprocess.run(["tmux", "-u", "-S", self.socket] + list(args), env=self.env,
                           capture_output=True, text=True)
        if check and r.returncode != 0:
            raise Failure("tmux %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.tmpdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # -- input ---------------------------------------------------------------------------
    def run(self, command_line):
        self.tmux("send-keys", "-t", "t", "-l", command_line)
        self.tmux("send-keys", "-t", "t", "Enter")

    def keys(self, *names):
        self.tmux("send-keys", "-t", "t", *names)

    def text(self, s):
        self.tmux("send-keys", "-t", "t", "-l", s)

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "t", "-x", str(cols), "-y", str(rows))

    # -- output --------------------------------------------------------------------------
    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def lines(self):
        return self.screen().split("\n")

    def screen_with_colors(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "t")

    def fmt(self, name):
        return self.tmux("display-message", "-p", "-t", "t", "#{%s}" % name).strip()

    def wait_for(self, pred, what, timeout=TIMEOUT):
        end = time.time() + timeout
        s = ""
        while time.time() < end:
            s = self.screen()
            if pred(s):
                return s
            time.sleep(0.03)
        raise Failure("timed out waiting for %s; the screen was:\n%s" % (what, s))

    def wait_text(self, text, timeout=TIMEOUT):
        return self.wait_for(lambda s: text in s, repr(text), timeout)

    def shown_lines(self):
        """The rows as they look, line-drawing characters shown as their glyphs (a plain
        capture gives the letters a terminal sent for them)."""
        return [text_of(row) for row in parse_cells(self.screen_with_colors())]

    def wait_shown(self, text, timeout=TIMEOUT):
        end = time.time() + timeout
        lines = []
        while time.time() < end:
            lines = self.shown_lines()
            if any(text in l for l in lines):
                return lines
            time.sleep(0.03)
        raise Failure("timed out waiting for %r; the screen was:\n%s" % (text, "\n".join(lines)))

    def wait_fmt(self, name, value, timeout=TIMEOUT):
        end = time.time() + timeout
        v = None
        while time.time() < end:
            v = self.fmt(name)
            if v == value:
                return
            time.sleep(0.03)
        raise Failure("#{%s} is %r, expected %r; the screen was:\n%s" % (name, v, value, self.screen()))


REPORT = "echo \"exit=$? stty=$([ \"$s\" = \"$(stty -g)\" ] && echo same || echo changed)\""


def start_program(tmux, program, args=(), env=None, report=True):
    """Types a command line that runs program and then (with report; otherwise type
    REPORT later) shows its exit status and whether the terminal modes came back
    unchanged."""
    pid_file = os.path.join(tmux.tmpdir, "pid")
    env_words = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env or {}).items())
    cmd = ("s=$(stty -g); %s %s --pid-file %s %s%s"
           % (("env " + env_words) if env_words else "", shlex.quote(program), shlex.quote(pid_file),
              " ".join(shlex.quote(a) for a in args), ("; " + REPORT) if report else ""))
    tmux.run(cmd)
    return pid_file


def make_node(tmux, demo=None, config=None, help_file=None, outbound=None, name="node"):
    """A node's folder in the test's scratch folder: a copy of demo, or a new folder; config
    (bytes) as its binkley.cfg; the help file copied in; with outbound (file name -> bytes),
    an outbound folder that holds those files only. Returns its path."""
    node = os.path.join(tmux.tmpdir, name)
    if demo:
        shutil.copytree(demo, node)
    else:
        os.mkdir(node)
    if config is not None:
        with open(os.path.join(node, "binkley.cfg"), "wb") as f:
            f.write(config)
    if help_file:
        shutil.copy(help_file, node)
    if outbound is not None:
        out = os.path.join(node, "outbound")
        shutil.rmtree(out, ignore_errors=True)
        os.mkdir(out)
        for file_name, data in outbound.items():
            with open(os.path.join(out, file_name), "wb") as f:
                f.write(data)
    return node


def run_zant(tmux, node, zant, args="", env="", umask=None, clear=False):
    """Types the command line that runs zant (args and the env words added, TERM=tmux-256color)
    in node, followed by REPORT."""
    tmux.run("%scd %s && %ss=$(stty -g); env TERM=tmux-256color %s%s%s; %s"
             % ("clear; " if clear else "", node, ("umask %s && " % umask) if umask else "",
                (env + " ") if env else "", zant, (" " + args) if args else "", REPORT))


def read_pid(pid_file):
    end = time.time() + TIMEOUT
    while time.time() < end:
        try:
            with open(pid_file) as f:
                return int(f.read().strip())
        except (OSError, ValueError):
            time.sleep(0.03)
    raise Failure("the program wrote no pid file")


def expect(cond, message):
    if not cond:
        raise Failure(message)


def expect_restored(tmux, status):
    """The program has ended with status, the main screen and the prompt are back, the
    cursor shows and the terminal modes are as before."""
    tmux.wait_text("exit=%d stty=same" % status)
    tmux.wait_fmt("alternate_on", "0")
    expect(tmux.fmt("cursor_flag") == "1", "the cursor stays hidden after the end")
    lines = [l for l in tmux.lines() if l.strip()]
    expect(lines and lines[-1].startswith(PROMPT.strip()),
           "the shell prompt is not the last line:\n" + "\n".join(lines))


def main(test):
    """Runs test(args) and turns a Failure into exit status 1 with its message."""
    try:
        test(sys.argv[1:])
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    print("ok")
    return 0


# -- colours -------------------------------------------------------------------------------

class Style:
    """What one cell looks like: ANSI colour numbers 0-15 (None = default)."""

    def __init__(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.reverse = False

    def copy(self):
        s = Style()
        s.fg, s.bg, s.bold, s.reverse = self.fg, self.bg, self.bold, self.reverse
        return s

    def __eq__(self, other):
        return (self.fg, self.bg, self.bold, self.reverse) == (other.fg, other.bg, other.bold, other.reverse)

    def __repr__(self):
        return "Style(fg=%s, bg=%s%s%s)" % (self.fg, self.bg, ", bold" if self.bold else "",
                                           ", reverse" if self.reverse else "")


def style(fg=None, bg=None, bold=False, reverse=False):
    s = Style()
    s.fg, s.bg, s.bold, s.reverse = fg, bg, bold, reverse
    return s


def _apply_sgr(st, params):
    ps = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(ps):
        p = ps[i]
        if p == 0:
            st.fg = st.bg = None
            st.bold = st.reverse = False
        elif p == 1:
            st.bold = True
        elif p == 22:
            st.bold = False
        elif p == 7:
            st.reverse = True
        elif p == 27:
            st.reverse = False
        elif 30 <= p <= 37:
            st.fg = p - 30
        elif p == 39:
            st.fg = None
        elif 40 <= p <= 47:
            st.bg = p - 40
        elif p == 49:
            st.bg = None
        elif 90 <= p <= 97:
            st.fg = p - 90 + 8
        elif 100 <= p <= 107:
            st.bg = p - 100 + 8
        elif p in (38, 48) and i + 2 < len(ps) and ps[i + 1] == 5:
            if p == 38:
                st.fg = ps[i + 2]
            else:
                st.bg = ps[i + 2]
            i += 2
        i += 1


# The DEC line-drawing characters as tmux keeps them (the letters, marked as shifted out).
DEC_GRAPHICS = dict(zip("`afgjklmnqtuvwxyz{|}~",
                        "\u25c6\u2592\u00b0\u00b1\u2518\u2510\u250c\u2514\u253c\u2500\u251c\u2524"
                        "\u2534\u252c\u2502\u2264\u2265\u03c0\u2260\u00a3\u00b7"))


def text_of(row):
    return "".join(c for c, _ in row)


def parse_cells(captured):
    """capture-pane -e output -> rows of [(character, Style)]."""
    rows = []
    st = Style()  # tmux carries the attributes (and the character set) over to the next line
    shifted = False
    for line in captured.split("\n"):
        row = []
        i = 0
        while i < len(line):
            c = line[i]
            if c == "\x1b" and i + 1 < len(line) and line[i + 1] == "[":
                j = i + 2
                while j < len(line) and not ("@" <= line[j] <= "~"):
                    j += 1
                if j < len(line) and line[j] == "m":
                    _apply_sgr(st, line[i + 2:j])
                i = j + 1
                continue
            if c == "\x1b":
                i += 2
                continue
            if c in "\x0e\x0f":
                shifted = c == "\x0e"
                i += 1
                continue
            if shifted:
                c = DEC_GRAPHICS.get(c, c)
            row.append((c, st.copy()))
            i += 1
        rows.append(row)
    return rows


def shell_child_pid(tmux):
    """The pid of the program the pane's shell runs in the foreground."""
    shell = tmux.fmt("pane_pid")
    end = time.time() + TIMEOUT
    while time.time() < end:
        try:
            with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
                kids = f.read().split()
            if kids:
                return int(kids[-1])
        except OSError:
            pass
        time.sleep(0.03)
    raise Failure("the shell runs no program")
