#!/usr/bin/env python3
"""zant --check on the demo node prints nothing and ends with 0; with one directory taken
away it names that keyword and ends with 1.
check_demo_test.py ZANT DEMO_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile


def check(zant, node):
    env = {"PATH": "/usr/bin:/bin", "HOME": node, "LC_ALL": "C.UTF-8", "TZ": "UTC"}
    return subprocess.run([zant, "--check"], cwd=node, env=env, stdin=subprocess.DEVNULL, capture_output=True)


def main():
    zant, demo = os.path.abspath(sys.argv[1]), sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="zant-check-")
    try:
        node = os.path.join(scratch, "node")
        shutil.copytree(demo, node)
        p = check(zant, node)
        if (p.returncode, p.stdout, p.stderr) != (0, b"", b""):
            print("clean demo: status %d, stdout %r, stderr %r" % (p.returncode, p.stdout, p.stderr), file=sys.stderr)
            return 1
        shutil.rmtree(os.path.join(node, "nodelist"))
        p = check(zant, node)
        if (p.returncode, p.stdout) != (1, b"line 43: NodeList nodelist/: no such directory\n"):
            print("without nodelist/: status %d, stdout %r" % (p.returncode, p.stdout), file=sys.stderr)
            return 1
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
