#!/usr/bin/python3
"""zant beside dialog, whiptail and mc: speed, bytes and memory, measured in one run.

    bench/compare.py [--build DIR] [--no-build] [--runs N] [--rounds R] [--json FILE] [--term TERM]

Builds zant (Release, no tests) into DIR (default build-bench), installs the peers from
Debian's packages when run as root and they are missing (python3-pyte, dialog, whiptail,
mc; benchmarking only, no test needs them), makes the fixtures in a scratch folder and
runs every key script of bench/keys/ through the shared ptybench.py in a real pty
(80x25, TERM=xterm-256color or --term TERM, LC_ALL=C.UTF-8, ESCDELAY unset). Prints one Markdown
table: medians of N runs, byte counts beside the tight lower bound that screenlb.py
computes for the same screen or change (ptybench --lb), and the target of each figure.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEYS = os.path.join(ROOT, "bench", "keys")
PEER_PACKAGES = ["python3-pyte", "dialog", "whiptail", "mc"]
PARTS = ("main", "screens", "outbound", "config")
MENU_ARGS = ["--menu", "Pick one", "15", "50", "4", "1", "One", "2", "Two", "3", "Three", "4", "Four"]
# ptybench emulates xterm; xterm names itself to its programs so (zant repeats the double
# lines with REP only then; the peers do not look at it).
XTERM_VERSION = "XTERM_VERSION=XTerm(379)"
# What a program inside tmux or screen finds in its environment besides TERM (--term):
# the multiplexer names itself there, as it does to every program it runs.
MULTIPLEXER_ENV = {"tmux": "TMUX=/tmp/tmux-0/default,4242,0", "screen": "STY=4242.pts-0.bench"}
# Keywords that hold a list of at most ten values: the big configuration repeats every
# other line of the demo, so that it starts without a limit message.
LIST_KEYWORDS = {"application", "dial", "extrnmail", "include", "macro", "protocol", "shell",
                 "address", "modemtrans"}


def log(msg):
    sys.stderr.write("compare: %s\n" % msg)
    sys.stderr.flush()


def find_ptybench():
    """The shared tools live in shared/bench beside the project (or beside a parent)."""
    if os.environ.get("ZANT_PTYBENCH"):
        return os.environ["ZANT_PTYBENCH"]
    d = ROOT
    while True:
        cand = os.path.join(os.path.dirname(d), "shared", "bench", "ptybench.py")
        if os.path.exists(cand):
            return cand
        if os.path.dirname(d) == d:
            return None
        d = os.path.dirname(d)


def installed(pkg):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Status}", pkg], capture_output=True, text=True)
    return r.returncode == 0 and "install ok installed" in r.stdout


def ensure_packages():
    missing = [p for p in PEER_PACKAGES if not installed(p)]
    if not missing:
        return
    if os.geteuid() == 0:
        log("installing " + " ".join(missing))
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "update", "-q"], env=env, stdout=subprocess.DEVNULL)
        subprocess.run(["apt-get", "install", "-y", "-q"] + missing, env=env,
                       stdout=subprocess.DEVNULL)
    else:
        log("missing Debian packages (as root: apt-get install %s); their columns stay empty"
            % " ".join(missing))


def build(build_dir):
    logfile = os.path.join(build_dir, "compare-build.log")
    os.makedirs(build_dir, exist_ok=True)
    with open(logfile, "w") as out:
        for cmd in (["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                     "-DZANT_TESTS=OFF"],
                    ["cmake", "--build", build_dir, "-j4", "--target", "zant", "zant_help_file"]):
            if subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT).returncode != 0:
                sys.exit("compare: build failed, see %s" % logfile)


# --------------------------------------------------------------------------
# Fixtures


def make_demo(scratch, build_dir, name="demo"):
    d = os.path.join(scratch, name)
    shutil.copytree(os.path.join(ROOT, "demo"), d)
    hlp = os.path.join(build_dir, "ZANT.HLP")
    if os.path.exists(hlp):
        shutil.copy(hlp, d)
    return d


def make_big_config(scratch, build_dir, lines=100000):
    d = make_demo(scratch, build_dir, "bigcfg")
    path = os.path.join(d, "binkley.cfg")
    with open(path, "rb") as f:
        demo = f.read().replace(b"\r\n", b"\n").split(b"\n")
    demo = [ln for ln in demo if ln]
    again = [ln for ln in demo if ln.split(b" ")[0].decode("latin-1").lower() not in LIST_KEYWORDS]
    out = list(demo)
    while len(out) < lines:
        out += again
    with open(path, "wb") as f:
        f.write(b"\r\n".join(out[:lines]) + b"\r\n")
    return d


def make_plain_folder(scratch, files=20):
    d = os.path.join(scratch, "files")
    os.makedirs(d)
    for i in range(files):
        with open(os.path.join(d, "file%02d.txt" % i), "w") as f:
            f.write("x" * (i * 10))
    return d


OUTBOUND_EXTS = ["out", "flo", "cut", "clo", "hlo", "req", "hut", "dlo"]


def make_outbound(scratch, build_dir, files):
    """The demo node with an outbound of `files` flow, packet and request files."""
    d = make_demo(scratch, build_dir, "outbound-%d" % files)
    out = os.path.join(d, "outbound")
    shutil.rmtree(out)
    os.makedirs(out)
    for i in range(files):
        name = "%04x%04x.%s" % (100 + i // 4000, i % 4000, OUTBOUND_EXTS[i % len(OUTBOUND_EXTS)])
        with open(os.path.join(out, name), "wb") as f:
            f.write(b"x" * (i % 97))
    return d


# --------------------------------------------------------------------------
# Running


class Bench:
    def __init__(self, ptybench, runs, warmup, term="xterm-256color"):
        self.ptybench, self.runs, self.warmup, self.term = ptybench, runs, warmup, term
        self.raw = {}

    def pty(self, name, keys, cmd, cwd=None, env=(), runs=None, extra=()):
        """One ptybench series; returns its summary (medians) or None."""
        runs = runs or self.runs
        args = ["/usr/bin/python3", self.ptybench, "-n", str(runs), "--warmup", str(self.warmup),
                "--lb", "--summary-only", "--env", "ESCDELAY", "--env", XTERM_VERSION,
                "--term", self.term, "-s", os.path.join(KEYS, keys)]
        for prefix, setting in MULTIPLEXER_ENV.items():
            if self.term.startswith(prefix):
                args += ["--env", setting]
        if cwd:
            args += ["--cwd", cwd]
        for e in env:
            args += ["--env", e]
        args += list(extra)
        log("%s: %s" % (name, " ".join(cmd)))
        r = subprocess.run(args + ["--"] + cmd, capture_output=True, text=True)
        try:
            summary = json.loads(r.stdout.strip().split("\n")[-1])
        except (ValueError, IndexError):
            log("%s: no result (%s)" % (name, r.stderr.strip()[-300:]))
            return None
        if summary.get("ok_runs") != runs:
            log("%s: only %s of %d runs passed their script: %s"
                % (name, summary.get("ok_runs"), runs, r.stderr.strip()[-300:]))
            return None
        self.raw.setdefault(name, []).append(summary)
        return summary


def merge_rounds(summaries):
    """One summary from several rounds of the same series: each median is the median of
    the rounds' medians (the rounds of different programs are interleaved, so a machine
    that gets busier or quieter during the run weighs on every program alike)."""
    found = [x for x in summaries if x is not None]
    if not found:
        return None
    first = found[0]
    if isinstance(first, dict):
        if "median" in first:
            vals = [x["median"] for x in found if isinstance(x, dict) and x.get("median") is not None]
            return {"median": statistics.median(vals) if vals else None}
        return {k: merge_rounds([x.get(k) for x in found if isinstance(x, dict)]) for k in first}
    if isinstance(first, list) and all(isinstance(x, list) and len(x) == len(first) for x in found):
        return [merge_rounds([x[i] for x in found]) for i in range(len(first))]
    return first


def med(summary, *path):
    v = summary
    for p in path:
        if v is None:
            return None
        v = v.get(p) if isinstance(v, dict) else None
    return v.get("median") if isinstance(v, dict) else v


def step(summary, name, index=0):
    if not summary:
        return None
    found = [s for s in summary["steps"] if s["step"] == name]
    return found[index] if index < len(found) else None


def timed(cmd, runs, shell=False, cwd=None):
    """Median wall time in ms of a command (its output thrown away), after one warm-up."""
    times = []
    for _ in range(runs + 1):
        t = time.perf_counter()
        subprocess.run(cmd, shell=shell, cwd=cwd, stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times[1:])


# --------------------------------------------------------------------------
# The table


def fmt_ms(v):
    return "" if v is None else ("%.1f ms" % v)


def fmt_mb(kb):
    return "" if kb is None else ("%.2f MB" % (kb / 1024.0))


def fmt_ratio(got, bound):
    if got is None or not bound:
        return ""
    return "%d / %d = %.2f" % (got, bound, got / bound)


def ratio(got, bound):
    return None if got is None or not bound else got / bound


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, zant, peers=("", "", ""), target="", met=None):
        mark = "" if met is None else ("yes" if met else "**no**")
        self.rows.append([figure, zant] + list(peers) + [target, mark])

    def markdown(self):
        head = ["figure", "zant", "whiptail", "dialog", "mc -u", "target", "met"]
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        for r in self.rows:
            lines.append("| " + " | ".join(r) + " |")
        return "\n".join(lines)


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo") as f:
            for ln in f:
                if ln.startswith("model name"):
                    cpu = ln.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    deb = ""
    if os.path.exists("/etc/debian_version"):
        with open("/etc/debian_version") as f:
            deb = "Debian " + f.read().strip()
    return "%s, %d CPUs, Linux %s, %s" % (cpu or platform.processor(), os.cpu_count() or 0,
                                          platform.release(), deb)


def check(value, limit, below=False):
    if value is None or limit is None:
        return None
    return value < limit if below else value <= limit


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    p.add_argument("--no-build", action="store_true", help="use the zant already in --build")
    p.add_argument("--runs", type=int, default=11)
    p.add_argument("--warmup", type=int, default=1, help="unrecorded runs before each series")
    p.add_argument("--rounds", type=int, default=3,
                   help="zant and its peers take turns this many times (--runs split among them)")
    p.add_argument("--big-runs", type=int, default=5,
                   help="runs of the 1,000 to 100,000-file outbound listings")
    p.add_argument("--json", help="write every ptybench summary to this file")
    p.add_argument("--term", default="xterm-256color",
                   help="the terminal type every program runs with; for tmux* and screen* types "
                        "the environment also says that the program runs inside tmux or screen")
    p.add_argument("--only", action="append", choices=PARTS,
                   help="measure only this part of the table (repeatable): main (zant's main "
                        "screen beside the peers), screens (zant's other screens), outbound "
                        "(the big listings beside find | sort), config (the 100,000-line start)")
    a = p.parse_args()
    parts = set(a.only or PARTS)

    ensure_packages()
    ptybench = find_ptybench()
    if not ptybench:
        sys.exit("compare: shared/bench/ptybench.py not found beside the project "
                 "(or set ZANT_PTYBENCH)")
    build_dir = os.path.abspath(a.build)
    if not a.no_build:
        build(build_dir)
    zant = os.path.join(build_dir, "zant")
    b = Bench(ptybench, a.runs, a.warmup, a.term)
    scratch = tempfile.mkdtemp(prefix="zant-bench.")
    t = Table()
    try:
        demo = make_demo(scratch, build_dir)
        files = make_plain_folder(scratch)
        home = os.path.join(scratch, "home")
        os.makedirs(home)

        # Figures of one series (a ptybench summary, None when it failed).
        def paint(s):
            return fmt_ratio(med(s, "startup_bytes"), med(s, "lb_startup", "lb_tight"))

        def down(s, name="key:Down"):
            st = step(s, name)
            return fmt_ratio(med(st, "bytes"), med(st, "lb_tight")) if st else ""

        def esc(s, name="key:Esc"):
            st = step(s, name)
            return fmt_ms(med(st, "latency_ms")) if st else "no response"

        def step_ratio(s, name):
            st = step(s, name)
            return ratio(med(st, "bytes"), med(st, "lb_tight")) if st else None

        def step_ms(s, name):
            st = step(s, name)
            return med(st, "latency_ms") if st else None

        # zant and its peers in interleaved rounds.
        if "main" in parts:
            series = [("zant main", "zant-main.json", [zant], demo, ()),
                      ("whiptail", "whiptail-menu.keys", ["whiptail"] + MENU_ARGS, None, ()),
                      ("dialog", "dialog-menu.keys", ["dialog"] + MENU_ARGS, None, ()),
                      ("mc", "mc-panels.keys", ["mc", "-u"], files, ["HOME=" + home])]
            got = {name: [] for name, _, _, _, _ in series}
            per_round = max(1, -(-a.runs // a.rounds))
            for _ in range(a.rounds):
                for name, keys, cmd, cwd, env in series:
                    if shutil.which(cmd[0]):
                        got[name].append(b.pty(name, keys, cmd, cwd=cwd, env=env, runs=per_round))
            main_, wt, dg, mc = (merge_rounds(got[name]) for name, _, _, _, _ in series)
            peers = (wt, dg, mc)

            def per(fn):
                return tuple(fn(s) if s else "" for s in peers)

            # Spawn to the first stable screen.
            z_start = med(main_, "startup_ms")
            w_start = med(wt, "startup_ms")
            t.add("spawn to first stable main screen", fmt_ms(z_start),
                  per(lambda s: fmt_ms(med(s, "startup_ms"))), "at most 0.8x whiptail's",
                  check(z_start, None if w_start is None else 0.8 * w_start))
            if z_start and w_start:
                t.add("  zant / whiptail", "%.2f" % (z_start / w_start))

            # The main screen against the peers' own screens.
            t.add("main screen: first paint, bytes / tight bound", paint(main_) if main_ else "",
                  per(paint), "at most 1.3",
                  check(ratio(med(main_, "startup_bytes"), med(main_, "lb_startup", "lb_tight")), 1.3))
            t.add("main menu: one Down, bytes / tight bound", down(main_, "down") if main_ else "",
                  per(down), "at most 1.15", check(step_ratio(main_, "down"), 1.15))
            t.add("main menu: Esc (to the shell)", fmt_ms(step_ms(main_, "esc")), per(esc),
                  "under 30 ms", check(step_ms(main_, "esc"), 30, below=True))
            zm, dm = med(main_, "peak_rss_kb"), med(dg, "peak_rss_kb")
            t.add("main screen: peak memory", fmt_mb(zm), per(lambda s: fmt_mb(med(s, "peak_rss_kb"))),
                  "at most dialog's", check(zm, dm))

        # zant's other screens; a screen's paint is the change from the screen before it.
        if "screens" in parts:
            # (title, key script, folder, has a Down, its paint and Down have targets)
            screens = [("options menu", "zant-options.json", demo, True, True),
                       ("File Options form", "zant-form.json", demo, True, True)]
            small_out = make_outbound(scratch, build_dir, 20)
            screens.append(("outbound list, 20 files", "zant-outbound.json", small_out, True, True))
            screens.append(("event screen", "zant-events.json", demo, False, True))
            # The other screens, for their Esc: help, a list editor, the colour editor, a value's
            # edit window, the flow file viewer.
            screens += [("help window", "zant-help.json", demo, False, False),
                        ("Dials list editor", "zant-list.json", demo, True, False),
                        ("colour editor", "zant-colors.json", demo, False, False),
                        ("Hold edit window", "zant-edit.json", demo, False, False),
                        ("flow file viewer", "zant-viewer.json", demo, False, False)]
            for title, keys, cwd, has_down, targeted in screens:
                r = b.pty("zant " + title, keys, [zant], cwd=cwd)
                st = step(r, "open")
                t.add("%s: paint, bytes / tight bound" % title,
                      fmt_ratio(med(st, "bytes"), med(st, "lb_tight")) if st else "",
                      target="at most 1.3" if targeted else "",
                      met=check(step_ratio(r, "open"), 1.3) if targeted else None)
                if has_down:
                    t.add("%s: one Down, bytes / tight bound" % title, down(r, "down") if r else "",
                          target="at most 1.15" if targeted else "",
                          met=check(step_ratio(r, "down"), 1.15) if targeted else None)
                t.add("%s: Esc" % title, fmt_ms(step_ms(r, "esc")), target="under 30 ms",
                      met=check(step_ms(r, "esc"), 30, below=True))
                if title.startswith("File Options"):
                    t.add("%s: peak memory" % title, fmt_mb(med(r, "peak_rss_kb")))

        # The outbound listing against find | sort on the same folder.
        if "outbound" in parts:
            b_runs = a.big_runs
            rss = {}
            for n in (1000, 10000, 100000):
                d = make_outbound(scratch, build_dir, n)
                # One zant run and one find | sort after the other, b_runs times.
                rounds, finds = [], []
                for _ in range(b_runs):
                    rounds.append(b.pty("zant outbound %d" % n, "zant-outbound.json", [zant], cwd=d,
                                        runs=1, extra=["--step-timeout", "120", "--wait-timeout", "120"]))
                    finds.append(timed("find outbound -printf '%s %T@ %f\\n' | sort", 1, shell=True, cwd=d))
                r = merge_rounds(rounds)
                z = step_ms(r, "open")
                f = statistics.median(finds)
                t.add("outbound listing, {:,} files (find \\| sort: {})".format(n, fmt_ms(f)), fmt_ms(z),
                      target="no slower than find \\| sort", met=check(z, f))
                rss[n] = med(r, "peak_rss_kb")
                shutil.rmtree(d, ignore_errors=True)
            if rss.get(10000):
                t.add("outbound, 10,000 files: peak memory", fmt_mb(rss[10000]),
                      target="linear in files")
            if rss.get(1000) and rss.get(100000):
                t.add("  per file, 1,000 to 100,000 files",
                      "%.0f bytes" % ((rss[100000] - rss[1000]) * 1024.0 / 99000))

        # A big configuration.
        if "config" in parts:
            big = make_big_config(scratch, build_dir)
            bigrun = b.pty("zant 100,000 lines", "zant-bigcfg.json", [zant], cwd=big)
            zb = med(bigrun, "startup_ms")
            t.add("start with a 100,000-line configuration", fmt_ms(zb), target="under 100 ms",
                  met=check(zb, 100, below=True))
            t.add("  peak memory with it", fmt_mb(med(bigrun, "peak_rss_kb")))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    print("Measured %s UTC on %s (load average %.1f at the end); %d runs each in %d interleaved "
          "rounds (medians; %d for the big outbound listings, each beside one find | sort), "
          "80x25, TERM=%s." % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()),
                               machine(), os.getloadavg()[0], a.runs, a.rounds,
                               a.big_runs, a.term))
    print()
    print(t.markdown())
    if a.json:
        with open(a.json, "w") as f:
            json.dump(b.raw, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
