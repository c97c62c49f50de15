#!/usr/bin/env python3
"""A signal at random moments while zant saves a large configuration.

With SIGKILL (the default) a switch is turned on or off and the options menu left with Esc
and Y 200 times in a row from a key script (each save writes the file: it alternates
between two versions) and the process killed at a random moment: after every kill the configuration
is either the file as it was or the file as saved, whole, never a mix or a truncation, and
no temporary file stays but the ones a killed save could not remove.

With SIGTERM or SIGHUP (a closed ssh session) the signal is sent just as a save has made
its temporary file, or a moment later, so that it comes during the save: zant ends by that
signal, the configuration and its .bak are each one whole version, and nothing else is
left in the directory. With --terminal zant runs in a real terminal (tmux): one save per
run, and the terminal is given back as it was. With --hang-up (and SIGHUP) the terminal
itself goes away during the save, as when an ssh session is closed, and zant ends.

usage: kill_during_save.py ZANT [SIGKILL|SIGTERM|SIGHUP [--terminal|--hang-up]]"""
import ctypes
import ctypes.util
import os
import random
import select
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROUNDS = 15          # kills, each at a random moment of a run of SAVES saves (about 2 s)
SAVES = 200
TERMINAL_ROUNDS = 6  # runs in a terminal, one save each, per signal
FILES = ("binkley.cfg", "binkley.cfg.bak", "keys", "keys1")
# One save: NoZones (the file's last line) switched off in the Net Options form. A second
# switches it on again, added at the end: the file as it was.
SAVE_KEYS = "bnn<esc><esc>y"


def large_configuration():
    lines = [b"; a large configuration"]
    for i in range(20000):
        lines.append(b"Sysop Sysop Number %d" % i if i % 2 else b"; comment %d" % i)
    lines += [b"Gong", b"Hold /var/spool/outbound/", b"Address 2:250/1", b"NoZones"]
    return b"\r\n".join(lines) + b"\r\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Creations:
    """Names created in a directory, as the kernel reports them (inotify)."""
    IN_CREATE = 0x100
    IN_NONBLOCK = os.O_NONBLOCK

    def __init__(self, directory):
        libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
        self.fd = libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, directory.encode(), self.IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def close(self):
        os.close(self.fd)

    def drain(self):
        try:
            while os.read(self.fd, 65536):
                pass
        except BlockingIOError:
            pass

    def wait_temporary(self, still_running, timeout=30.0):
        """True once a save's temporary file has been made; False when still_running()
        turns false (or the time is up) first."""
        end = time.time() + timeout
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                data = os.read(self.fd, 65536)
                at = 0
                while at + 16 <= len(data):
                    _, _, _, length = struct.unpack_from("iIII", data, at)
                    name = data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
                    at += 16 + length
                    if name.startswith(".binkley.cfg.") and not name.endswith(".bak"):
                        return True
            if not still_running():
                return False
        return False


def check_directory(work, original, saved, round_, problems, strict):
    now = read(os.path.join(work, "binkley.cfg"))
    if now not in (original, saved):
        problems.append(f"round {round_}: binkley.cfg is {len(now)} bytes, neither the old file "
                        f"({len(original)}) nor the saved one ({len(saved)})")
    bak = os.path.join(work, "binkley.cfg.bak")
    if os.path.exists(bak) and read(bak) not in (original, saved):
        problems.append(f"round {round_}: binkley.cfg.bak is neither version")
    for name in os.listdir(work):
        if name not in FILES:
            if strict:
                problems.append(f"round {round_}: {name} was left behind")
            os.unlink(os.path.join(work, name))  # a killed save's temporary file


def saved_version(zant, work, original):
    """The bytes an odd save writes (an even one gives the original back): one run of one
    save to the end."""
    cfg = os.path.join(work, "binkley.cfg")
    with open(cfg, "wb") as f:
        f.write(original)
    keys = os.path.join(work, "keys1")
    with open(keys, "w") as f:
        f.write(SAVE_KEYS + "<esc>")
    subprocess.run([zant, "--keys", keys, "binkley.cfg"], cwd=work, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    saved = read(cfg)
    if saved == original or not saved:
        raise RuntimeError("the saves wrote nothing to compare")
    for name in os.listdir(work):
        if name not in FILES:
            raise RuntimeError(f"a save that ended normally left {name} behind")
    return saved


def signal_during_saves(zant, sig):
    """SIGTERM or SIGHUP during one of the saves of a key script."""
    rng = random.Random(16 + sig)
    with tempfile.TemporaryDirectory(prefix="zant-signal-") as work:
        original = large_configuration()
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write(SAVE_KEYS * SAVES + "<esc>")
        saved = saved_version(zant, work, original)
        problems = []
        during = 0
        creations = Creations(work)
        try:
            for round_ in range(ROUNDS):
                with open(os.path.join(work, "binkley.cfg"), "wb") as f:
                    f.write(original)
                creations.drain()
                proc = subprocess.Popen([zant, "--keys", keys, "binkley.cfg"], cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(rng.uniform(0.0, 1.0))  # which of the saves
                creations.drain()
                if creations.wait_temporary(lambda: proc.poll() is None):
                    time.sleep(rng.choice([0.0, 0.0, rng.uniform(0.0, 0.01)]))  # which step of it
                    if any(name not in FILES for name in os.listdir(work)):
                        during += 1
                    proc.send_signal(sig)
                proc.wait(timeout=60)
                if proc.returncode not in (-sig, 0):
                    problems.append(f"round {round_}: zant ended with {proc.returncode}, not by the signal")
                check_directory(work, original, saved, round_, problems, strict=True)
        finally:
            creations.close()
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        print(f"{signal.Signals(sig).name} in {ROUNDS} runs of saves ({during} while a save's files were there): "
              "always one whole version, nothing left")
        return 0


def gone(pid):
    """True once the process has ended (a zombie nobody reaps counts as ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def signal_during_terminal_save(zant, sig, hang_up=False):
    """SIGTERM or SIGHUP during a save of zant in a real terminal. With hang_up the
    terminal itself goes away (the tmux server is killed, as a closed ssh session closes
    the terminal), and the kernel sends the SIGHUP."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
    from tmux_harness import REPORT, Failure, Tmux, expect_restored, shell_child_pid

    rng = random.Random(61 + sig)
    original = large_configuration()
    with tempfile.TemporaryDirectory(prefix="zant-signal-") as scratch:
        saved = saved_version(zant, scratch, original)
    problems = []
    during = 0
    for round_ in range(TERMINAL_ROUNDS):
        with Tmux(80, 25) as t:
            work = os.path.join(t.tmpdir, "node")
            os.mkdir(work)
            with open(os.path.join(work, "binkley.cfg"), "wb") as f:
                f.write(original)
            t.run("cd %s && s=$(stty -g); env TERM=tmux-256color %s binkley.cfg; %s" % (work, zant, REPORT))
            t.wait_text("Binkley Installation")
            pid = shell_child_pid(t)
            t.keys("b")
            t.wait_text("[ Binkley Options ]")
            t.keys("n")
            form = t.wait_text(" Net Options ")
            t.keys("n")
            # The form drops keys typed before it has acted on one (it empties the key
            # buffer after each): Esc goes only once the switch shows its new state.
            t.wait_for(lambda s: s != form, "the switch to change")
            t.keys("Escape")
            t.wait_for(lambda s: " Net Options " not in s, "the form to close")
            t.keys("Escape")
            t.wait_text("Save the Configuration file??")
            # The creation is reported even when the save is over before it is looked at.
            creations = Creations(work)
            try:
                # Typed without waiting for tmux to return: the save takes a few
                # milliseconds, about as long as starting a tmux client.
                typing = subprocess.Popen(["tmux", "-u", "-S", t.socket, "send-keys", "-t", "t", "y"], env=t.env)
                if not creations.wait_temporary(lambda: os.path.exists("/proc/%d" % pid)):
                    problems.append(f"round {round_}: the save made no temporary file")
                time.sleep(rng.choice([0.0, rng.uniform(0.0, 0.003)]))
                if any(name not in FILES for name in os.listdir(work)):
                    during += 1  # the save's files are still there: it is not over
                if hang_up:
                    t.tmux("kill-server", check=False)
                else:
                    os.kill(pid, sig)
                typing.wait(timeout=30)
            finally:
                creations.close()
            if hang_up:
                end = time.time() + 30
                while not gone(pid) and time.time() < end:
                    time.sleep(0.03)
                if not gone(pid):
                    problems.append(f"round {round_}: zant goes on without its terminal")
                    os.kill(pid, signal.SIGKILL)
            else:
                try:
                    expect_restored(t, 128 + sig)
                except Failure as e:
                    problems.append(f"round {round_}: {e}")
            check_directory(work, original, saved, round_, problems, strict=True)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    if hang_up:
        print(f"the terminal closed, {during} of {TERMINAL_ROUNDS} during the save: one whole version, "
              "nothing left, zant ended")
    else:
        print(f"{signal.Signals(sig).name} in a terminal, {during} of {TERMINAL_ROUNDS} during the save: "
              "one whole version, nothing left, the terminal given back")
    return 0


def kill_during_saves(zant):
    """SIGKILL at a random moment of a run of saves from a key script."""
    rng = random.Random(16)
    with tempfile.TemporaryDirectory(prefix="zant-kill-") as work:
        original = large_configuration()
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write(SAVE_KEYS * SAVES + "<esc>")
        saved = saved_version(zant, work, original)
        problems = []
        for round_ in range(ROUNDS):
            with open(os.path.join(work, "binkley.cfg"), "wb") as f:
                f.write(original)
            proc = subprocess.Popen([zant, "--keys", keys, "binkley.cfg"], cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, 1.5))
            proc.send_signal(signal.SIGKILL)
            proc.wait(timeout=30)
            check_directory(work, original, saved, round_, problems, strict=False)
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        print(f"{ROUNDS} kills during {SAVES} saves: always one whole version")
        return 0


def main():
    zant = os.path.abspath(sys.argv[1])
    sig = getattr(signal, sys.argv[2]) if len(sys.argv) > 2 else signal.SIGKILL
    if "--terminal" in sys.argv[3:] or "--hang-up" in sys.argv[3:]:
        return signal_during_terminal_save(zant, sig, hang_up="--hang-up" in sys.argv[3:])
    if sig != signal.SIGKILL:
        return signal_during_saves(zant, sig)
    return kill_during_saves(zant)


if __name__ == "__main__":
    sys.exit(main())
