#!/usr/bin/env python3
"""Replays one case folder through zant's scripted backend and checks what it did.

A case folder holds:
  note      one sentence: the behaviour guarded
  keys      the key script (zant's key notation); a case without one runs zant with its
            args alone, as a script would (no terminal, stdin from /dev/null)
  in/       the starting files (copied into a scratch working directory)
  args      optional command line arguments (shell words)
  out/      expected files, byte for byte; any other file written or changed fails the case
  removed   optional: files of in/ the case expects to be gone, one per line
  screen    optional: expected screen text (25 lines) at the program's last key wait
  attrs     optional: expected attributes (25 lines of 80 two-digit hex values)
  stdout    optional: expected standard output, byte for byte
  stderr    optional: expected standard error, byte for byte
  status    optional: expected exit status (default 0); 4 means the key script ran out
  generate  optional: a Python script that makes inputs too large to keep in the repository;
            run as "generate WORK EXPECTED" after in/ is copied to WORK, it may add files
            to WORK and expected files to EXPECTED (which starts as a copy of out/)
  as_nobody optional: the case is about file rights, which mean nothing to root; run as
            root, zant runs through --runner (as nobody), its files given to that user
  mtimes    optional: modification times of files of in/, one "PATH YYYY-MM-DD HH:MM:SS" a
            line (UTC), or "PATH now-SECONDS" for a file that age at the run (a lock's age);
            every other file of in/ gets 1990-06-15 14:35:00. zant runs with
            TZ=UTC, so listings that show file times are the same on every checkout.

In out/ files, stdout and stderr, "@WORK@" stands for the scratch working directory (the
absolute paths zant writes into flow files).

--update writes screen (and attrs, when the case has one) from the actual run.
"""
import argparse
import calendar
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time


def snapshot(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            p = os.path.join(dirpath, n)
            rel = os.path.relpath(p, root)
            if os.path.islink(p):
                files[rel] = b"->" + os.readlink(p).encode()
            else:
                with open(p, "rb") as f:
                    files[rel] = f.read()
    return files


DEFAULT_MTIME = calendar.timegm((1990, 6, 15, 14, 35, 0))


def set_mtimes(case, work):
    """A checkout gives files the time of the checkout; cases need fixed times."""
    times = {}
    path = os.path.join(case, "mtimes")
    if os.path.isfile(path):
        for line in read_text(path).splitlines():
            if not line.strip():
                continue
            rel, stamp = line.strip().split(" ", 1)
            stamp = stamp.strip()
            if stamp.startswith("now-"):
                # An age rather than a date: that many seconds before the run.
                times[os.path.normpath(rel)] = int(time.time()) - int(stamp[4:])
            else:
                times[os.path.normpath(rel)] = calendar.timegm(time.strptime(stamp, "%Y-%m-%d %H:%M:%S"))
    for dirpath, _, names in os.walk(work):
        for n in names:
            p = os.path.join(dirpath, n)
            if os.path.islink(p):
                continue
            t = times.get(os.path.normpath(os.path.relpath(p, work)), DEFAULT_MTIME)
            os.utime(p, (t, t))


def read_text(path):
    with open(path, "r", encoding="utf-8") as f:
        return f.read()


def compare_lines(label, expected, actual, problems):
    exp = [l.rstrip(" ") for l in expected.splitlines()]
    act = [l.rstrip(" ") for l in actual.splitlines()]
    while exp and exp[-1] == "":
        exp.pop()
    while act and act[-1] == "":
        act.pop()
    if exp != act:
        diff = "\n".join(difflib.unified_diff(exp, act, "expected " + label, "actual " + label, lineterm=""))
        problems.append(f"{label} differs:\n{diff}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zant")
    ap.add_argument("case")
    ap.add_argument("--help-file", help="ZANT.HLP to put in the working directory")
    ap.add_argument("--update", action="store_true")
    ap.add_argument("--keep", action="store_true", help="keep the scratch directory")
    ap.add_argument("--runner", default="", help="command words that run zant as nobody (for as_nobody cases)")
    opts = ap.parse_args()

    case = os.path.abspath(opts.case)
    has_keys = os.path.isfile(os.path.join(case, "keys"))
    if not has_keys and not os.path.isfile(os.path.join(case, "args")):
        print(f"{case}: neither a keys nor an args file", file=sys.stderr)
        return 2
    # The real path: zant writes the absolute paths getcwd gives (TMPDIR may be a link).
    scratch = os.path.realpath(tempfile.mkdtemp(prefix="zant-case-"))
    work = os.path.join(scratch, "work")
    if os.path.isdir(os.path.join(case, "in")):
        shutil.copytree(os.path.join(case, "in"), work, symlinks=True)
    else:
        os.mkdir(work)
    if opts.help_file and os.path.isfile(opts.help_file):
        shutil.copy(opts.help_file, os.path.join(work, "ZANT.HLP"))
    expected_dir = os.path.join(case, "out")
    if os.path.isfile(os.path.join(case, "generate")):
        expected_dir = os.path.join(scratch, "expected")
        if os.path.isdir(os.path.join(case, "out")):
            shutil.copytree(os.path.join(case, "out"), expected_dir, symlinks=True)
        else:
            os.mkdir(expected_dir)
        subprocess.run([sys.executable, os.path.join(case, "generate"), work, expected_dir], check=True, timeout=60)
    set_mtimes(case, work)
    before = snapshot(work)

    screen_out = os.path.join(scratch, "screen.out")
    attrs_out = os.path.join(scratch, "attrs.out")
    frames_out = os.path.join(scratch, "frames.out")
    args = []
    if os.path.isfile(os.path.join(case, "args")):
        args = shlex.split(read_text(os.path.join(case, "args")))
    if has_keys:
        cmd = [os.path.abspath(opts.zant), "--keys", os.path.join(case, "keys"), "--screen-out", screen_out,
               "--attrs-out", attrs_out, "--frames-out", frames_out] + args
    else:
        cmd = [os.path.abspath(opts.zant)] + args
    env = {"PATH": "/usr/bin:/bin", "HOME": scratch, "LC_ALL": "C.UTF-8", "TZ": "UTC"}
    if os.path.isfile(os.path.join(case, "as_nobody")) and os.geteuid() == 0:
        if not opts.runner:
            print(f"{opts.case}: needs --runner to run zant as nobody", file=sys.stderr)
            return 2
        import pwd
        nobody = pwd.getpwnam("nobody")
        for dirpath, dirnames, names in os.walk(scratch):
            for n in [dirpath] + [os.path.join(dirpath, x) for x in dirnames + names]:
                os.lchown(n, nobody.pw_uid, nobody.pw_gid)
        cmd = shlex.split(opts.runner) + cmd
    try:
        proc = subprocess.run(cmd, cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        print(f"{opts.case}: zant did not end within 60 s", file=sys.stderr)
        return 1

    problems = []
    expected_status = 0
    if os.path.isfile(os.path.join(case, "status")):
        expected_status = int(read_text(os.path.join(case, "status")).strip())
    if proc.returncode != expected_status:
        why = " (the key script ran out while zant waited for a key)" if proc.returncode == 4 else ""
        problems.append(f"exit status {proc.returncode}, expected {expected_status}{why}")
        if proc.stderr:
            problems.append("stderr: " + proc.stderr.decode("utf-8", "replace"))

    work_bytes = work.encode()
    for name, actual in (("stdout", proc.stdout), ("stderr", proc.stderr)):
        if os.path.isfile(os.path.join(case, name)):
            with open(os.path.join(case, name), "rb") as f:
                if f.read().replace(b"@WORK@", work_bytes) != actual:
                    problems.append(f"{name} differs: " + repr(actual))

    actual_screen = read_text(screen_out) if os.path.isfile(screen_out) else ""
    actual_attrs = read_text(attrs_out) if os.path.isfile(attrs_out) else ""
    for name, actual in (("screen", actual_screen), ("attrs", actual_attrs)):
        path = os.path.join(case, name)
        if opts.update and (name == "screen" or os.path.isfile(path)):
            with open(path, "w", encoding="utf-8") as f:
                f.write(actual)
        elif os.path.isfile(path):
            compare_lines(name, read_text(path), actual, problems)

    after = snapshot(work)
    expected_files = snapshot(expected_dir) if os.path.isdir(expected_dir) else {}
    expected_files = {rel: data.replace(b"@WORK@", work_bytes) for rel, data in expected_files.items()}
    removed = set()
    if os.path.isfile(os.path.join(case, "removed")):
        removed = {l.strip() for l in read_text(os.path.join(case, "removed")).splitlines() if l.strip()}
    for rel, data in sorted(expected_files.items()):
        if rel not in after:
            problems.append(f"expected file {rel} was not written")
        elif after[rel] != data:
            problems.append(f"file {rel} differs from out/{rel}:\n  expected {data[:300]!r}\n  actual   {after[rel][:300]!r}")
    for rel, data in sorted(after.items()):
        if rel in expected_files:
            continue
        if rel not in before:
            problems.append(f"file {rel} was written but out/ does not list it")
        elif before[rel] != data:
            problems.append(f"file {rel} was changed but out/ does not list it")
    for rel in sorted(before):
        if rel not in after and rel not in removed:
            problems.append(f"file {rel} was removed but the case does not expect it")
        if rel in after and rel in removed:
            problems.append(f"file {rel} should have been removed")

    if opts.keep:
        print(f"scratch directory kept: {scratch}")
    else:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        print(f"case {opts.case} FAILED", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
