#!/usr/bin/env python3
"""A real full file system: a small tmpfs, mounted by the test (as root), holds the
configuration and is then filled to the last byte. Saving from the options menu shows
"bad file" and the system's reason, the configuration stays byte for byte as it was, no
temporary file is left, and the operator stays in the options menu, from which Esc and N
lead back to the main menu. Skipped with a message where no tmpfs can be
mounted (not root, or no right to mount).

usage: full_disk.py ZANT"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    zant = os.path.abspath(sys.argv[1])
    base = tempfile.mkdtemp(prefix="zant-full-")
    mnt = os.path.join(base, "fs")
    os.mkdir(mnt)
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mnt],
                                           capture_output=True).returncode != 0:
        print("SKIPPED: cannot mount a small tmpfs here (needs root and the right to mount)")
        shutil.rmtree(base)
        return 0
    try:
        old = b"; the node\r\nGong\r\nHold /var/spool/outbound/\r\nSysop Somebody\r\n"
        with open(os.path.join(mnt, "binkley.cfg"), "wb") as f:
            f.write(old)
        with open(os.path.join(base, "keys"), "w") as f:
            # Gong off, Esc and Y: the save fails; a key for the message, back in the options
            # menu Esc and N (no save), then the main menu.
            f.write("bbg<esc><esc>y<ret><esc>n")
        # Fill the file system to its last byte.
        try:
            with open(os.path.join(mnt, "filler"), "wb") as f:
                while True:
                    f.write(b"\0" * 4096)
                    f.flush()
        except OSError:
            pass
        try:
            with open(os.path.join(mnt, "filler"), "ab") as f:
                while True:
                    f.write(b"\0")
                    f.flush()
        except OSError:
            pass
        screen = os.path.join(base, "screen")
        frames = os.path.join(base, "frames")
        proc = subprocess.run([zant, "--keys", os.path.join(base, "keys"), "--screen-out", screen,
                               "--frames-out", frames, "binkley.cfg"],
                              cwd=mnt, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                              env={"PATH": "/usr/bin:/bin", "HOME": base, "LC_ALL": "C.UTF-8", "TZ": "UTC"})
        problems = []
        if proc.returncode not in (0, 4):
            problems.append(f"exit status {proc.returncode}: {proc.stderr!r}")
        with open(os.path.join(mnt, "binkley.cfg"), "rb") as f:
            if f.read() != old:
                problems.append("binkley.cfg changed")
        left = sorted(set(os.listdir(mnt)) - {"binkley.cfg", "filler", "binkley.cfg.bak"})
        if left:
            problems.append(f"files left behind: {left}")
        if os.path.exists(os.path.join(mnt, "binkley.cfg.bak")):
            with open(os.path.join(mnt, "binkley.cfg.bak"), "rb") as f:
                if f.read() != old:
                    problems.append("binkley.cfg.bak is not the old file")
        with open(frames, encoding="utf-8") as f:
            shown = f.read()
            if "bad file" not in shown or "No space left on device" not in shown:
                problems.append("no \"bad file\" message with its reason was shown")
        with open(screen, encoding="utf-8") as f:
            if "Outbound Maintenance" not in f.read():
                problems.append("the main menu did not come back")
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        print("full tmpfs: bad file shown, the configuration kept, nothing left behind")
        return 0
    finally:
        subprocess.run(["umount", mnt])
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
