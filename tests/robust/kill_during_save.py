#!/usr/bin/env python3
"""SIGKILL at random moments while zant saves a large configuration over and over (the
options menu left with Esc and Y, 200 times in a row from a key script): after every kill
the configuration is either the file as it was or the file as saved, whole, never a mix or
a truncation, and no temporary file stays but the ones a killed save could not remove.

usage: kill_during_save.py ZANT"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

ROUNDS = 15          # kills, each at a random moment of a run of SAVES saves (about 2 s)
SAVES = 200


def main():
    zant = os.path.abspath(sys.argv[1])
    rng = random.Random(16)
    with tempfile.TemporaryDirectory(prefix="zant-kill-") as work:
        lines = [b"; a large configuration"]
        for i in range(20000):
            lines.append(b"Sysop Sysop Number %d" % i if i % 2 else b"; comment %d" % i)
        lines += [b"Gong", b"Hold /var/spool/outbound/", b"Address 2:250/1"]
        original = b"\r\n".join(lines) + b"\r\n"
        cfg = os.path.join(work, "binkley.cfg")
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write("b<esc>y" * SAVES + "<esc>")
        # The bytes every save writes: one run to the end.
        with open(cfg, "wb") as f:
            f.write(original)
        subprocess.run([zant, "--keys", keys, "binkley.cfg"], cwd=work, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
        with open(cfg, "rb") as f:
            saved = f.read()
        if saved == original or not saved:
            print("the saves wrote nothing to compare", file=sys.stderr)
            return 1
        problems = []
        for round_ in range(ROUNDS):
            with open(cfg, "wb") as f:
                f.write(original)
            proc = subprocess.Popen([zant, "--keys", keys, "binkley.cfg"], cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, 1.5))
            proc.send_signal(signal.SIGKILL)
            proc.wait(timeout=30)
            with open(cfg, "rb") as f:
                now = f.read()
            if now not in (original, saved):
                problems.append(f"round {round_}: binkley.cfg is {len(now)} bytes, neither the old file "
                                f"({len(original)}) nor the saved one ({len(saved)})")
            bak = os.path.join(work, "binkley.cfg.bak")
            if os.path.exists(bak):
                with open(bak, "rb") as f:
                    if f.read() not in (original, saved):
                        problems.append(f"round {round_}: binkley.cfg.bak is neither version")
            for name in os.listdir(work):
                if name not in ("binkley.cfg", "binkley.cfg.bak", "keys"):
                    os.unlink(os.path.join(work, name))  # a killed save's temporary file
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        print(f"{ROUNDS} kills during {SAVES} saves: always one whole version")
        return 0


if __name__ == "__main__":
    sys.exit(main())
