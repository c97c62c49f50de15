#!/usr/bin/env python3
"""zant --list --json against the outbound on disk: every outbound file once, with its real
name (a name that is no UTF-8 with its bytes in name_hex, so it can always be found), size
and time, in the list's order; then the busy nodes' locks.
list_json_test.py ZANT"""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Names and (size, mtime) of the files; the last two are not outbound files.
FILES = {
    b"00fa0001.flo": (15, 645460500),
    b"00FA0001.CUT": (180, 700000000),
    b"03e80001.hlo": (0, 1000000000),
    b"0005fff6.mo0": (12, 1234567890),
    b"00fa0002.req": (7, 1600000000),
    b"00fa00\x80\xe1.dlo": (3, 1700000000),   # no UTF-8
    b"00fa0003.\x9blo": (4, 1500000000),      # no UTF-8
    "00fa00\u00e4.dlo".encode(): (5, 1500000000),  # UTF-8: a umlaut (two bytes)
    b"00fa0001.bsy": (2, 645460500),
    b"readme.txt": (5, 645460500),
}
OUTBOUND = {n for n in FILES if n not in (b"00fa0001.bsy", b"readme.txt")}


def run(zant, work, tz, *args):
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "LC_ALL": "C.UTF-8", "TZ": tz}
    p = subprocess.run([zant] + list(args), cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True)
    if p.returncode != 0 or p.stderr:
        raise SystemExit("zant %s: status %d, stderr %r" % (" ".join(args), p.returncode, p.stderr))
    # Names are printed as the disk has them: a name that is no UTF-8 keeps its bytes.
    return p.stdout.decode("utf-8", "surrogateescape")


def main():
    zant = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zant-json-")
    try:
        with open(os.path.join(work, "binkley.cfg"), "wb") as f:
            f.write(b"Address 1:100/10\r\nHold outbound/\r\n")
        out = os.path.join(work.encode(), b"outbound")
        os.mkdir(out)
        for name, (size, mtime) in FILES.items():
            path = os.path.join(out, name)
            with open(path, "wb") as f:
                f.write(b"x" * size)
            os.utime(path, (mtime, mtime))
        problems = []
        # UTC, and a zone half an hour off the hour (POSIX form, no zone files needed).
        for tz in ("UTC", "IST-5:30"):
            every = [json.loads(line) for line in run(zant, work, tz, "--list", "--json").splitlines()]
            objects = [o for o in every if o["type"] != "Busy"]
            locks = [o for o in every if o["type"] == "Busy"]
            if every[len(objects):] != locks:
                problems.append("%s: the locks do not come after the files: %r" % (tz, every))
            if [(o["address"], o["name"], o.get("pid")) for o in locks] != [("1:250/1", "00fa0001.bsy", None)]:
                problems.append("%s: locks %r" % (tz, locks))

            def real_name(o):
                if "name_hex" in o:
                    return bytes.fromhex(o["name_hex"])
                return o["name"].encode()

            names = [real_name(o) for o in objects]
            if sorted(names) != sorted(OUTBOUND):
                problems.append("%s: names %r, on disk %r" % (tz, names, sorted(OUTBOUND)))
                continue
            for o in objects:
                raw = real_name(o)
                if ("name_hex" in o) == (raw.decode("utf-8", "replace") == raw.decode("utf-8", "ignore")):
                    problems.append("%s: name_hex of %r" % (tz, o))
                if o["name"] != raw.decode("utf-8", "replace"):
                    problems.append("%s: name %r of %r" % (tz, o["name"], raw))
                st = os.stat(os.path.join(out, raw))
                when = datetime.datetime.fromisoformat(o["mtime"])
                if when.utcoffset() is None or int(when.timestamp()) != int(st.st_mtime):
                    problems.append("%s: %s mtime %s, on disk %d" % (tz, o["name"], o["mtime"], st.st_mtime))
                if tz == "IST-5:30" and not o["mtime"].endswith("+05:30"):
                    problems.append("%s: %s mtime %s is not local time" % (tz, o["name"], o["mtime"]))
                if o["size"] != st.st_size:
                    problems.append("%s: %s size %r, on disk %d" % (tz, o["name"], o["size"], st.st_size))
                if set(o) - {"name_hex"} != {"address", "folder", "type", "flavour", "size", "mtime", "name"}:
                    problems.append("%s: keys %r" % (tz, sorted(o)))
                if o["folder"] != "outbound":
                    problems.append("%s: %s folder %r" % (tz, o["name"], o["folder"]))
            # The list's order: by address text, as the screen sorts.
            addresses = [o["address"] for o in objects]
            if addresses != sorted(addresses):
                problems.append("%s: not in the list's order: %r" % (tz, addresses))
            # The same files in the same order as the text lines (which show the names in upper
            # case, with the bytes the disk has).
            lines = run(zant, work, tz, "--list").splitlines()
            shown = [l.split()[-1] for l in lines]
            # Only ASCII letters are put in upper case (as DOS did).
            if shown != ["".join(c.upper() if c.isascii() else c for c in n.decode("utf-8", "surrogateescape")) for n in names]:
                problems.append("%s: text lines %r, JSON %r" % (tz, shown, names))
        by_name = {o["name"]: o for o in objects}
        expect = {
            "03e80001.hlo": ("1:1000/1", "Attach", "Hold"),
            "00FA0001.CUT": ("1:250/1", "Packet", "Crash"),
            "0005fff6.mo0": ("1:95/20", "ArcMail", "-------"),
            "00fa0003.\ufffdlo": ("1:250/3", "Attach", "Normal"),
            "00fa00\u00e4.dlo": ("1:250/0", "Attach", "Direct"),
        }
        for name, fields in expect.items():
            o = by_name.get(name)
            if o is None or (o["address"], o["type"], o["flavour"]) != fields:
                problems.append("%s: %r, expected %r" % (name, o, fields))
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
