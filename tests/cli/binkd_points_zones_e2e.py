#!/usr/bin/env python3
"""Two binkd nodes on the loopback interface: this node 2:250/10 (also 1:100/10), and a
node that is both its point 2:250/10.5 and 1:100/1 of zone 1. zant queues a send to the
point, a poll of the zone-1 node and a crash send to it; one client run of this node's
binkd delivers every file and takes every flow file away, which shows that zant's folders
and names are the mailer's own. Skipped (status 77) when binkd is not installed.
binkd_points_zones_e2e.py ZANT"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77


def find_binkd():
    return shutil.which("binkd") or next((p for p in ("/usr/sbin/binkd", "/usr/bin/binkd") if os.access(p, os.X_OK)),
                                         None)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, proc, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.02)
    return False


def binkd_config(root, addresses, zone, extra):
    return "\n".join([
        "domain fidonet %s/outbound %d" % (root, zone),
        "address " + " ".join(a + "@fidonet" for a in addresses),
        'sysname "zant test"', 'sysop "Test Sysop"', 'location "Loopback"', "nodeinfo 115200,TCP,BINKP",
        "inbound %s/in" % root, "inbound-nonsecure %s/in" % root, "temp-inbound %s/tmp" % root,
        "log %s/binkd.log" % root, "loglevel 4", "conlog 0", "call-delay 1", "rescan-delay 1",
    ] + extra) + "\n"


def main():
    zant = os.path.abspath(sys.argv[1])
    binkd = find_binkd()
    if binkd is None:
        print("binkd is not installed (apt-get install binkd): the test against the mailer is skipped")
        return SKIP
    work = os.path.realpath(tempfile.mkdtemp(prefix="zant-binkd-"))
    server = None
    try:
        boss, point = os.path.join(work, "boss"), os.path.join(work, "point")
        for root in (boss, point):
            for sub in ("outbound", "in", "tmp"):
                os.makedirs(os.path.join(root, sub))
        port = free_port()
        with open(os.path.join(boss, "binkd.conf"), "w") as f:
            f.write(binkd_config(boss, ["2:250/10", "1:100/10"], 2, [
                "oport %d" % port,
                # One session at a time: the point's node answers for both its addresses in
                # the first, and the second finds nothing left (two at once would race for
                # the node's locks).
                "maxclients 1",
                "node 2:250/10.5@fidonet 127.0.0.1:%d -" % port,
                "node 1:100/1@fidonet 127.0.0.1:%d -" % port,
            ]))
        with open(os.path.join(point, "binkd.conf"), "w") as f:
            f.write(binkd_config(point, ["1:100/1", "2:250/10.5"], 1, ["iport %d" % port, "bindaddr 127.0.0.1"]))
        with open(os.path.join(boss, "binkley.cfg"), "wb") as f:
            f.write(b"Address 2:250/10@fidonet\r\nAddress 1:100/10\r\nHold outbound/\r\nNetFile in/\r\n")
        files = {"notes.txt": b"for the point\n", "report.txt": b"for zone one\n"}
        for name, data in files.items():
            with open(os.path.join(boss, name), "wb") as f:
                f.write(data)

        env = {"PATH": "/usr/bin:/bin", "HOME": work, "LC_ALL": "C.UTF-8", "TZ": "UTC"}
        problems = []
        p = subprocess.run([zant, "--send", "notes.txt", "--to", "250/10.5", "--poll", "1:100/1"], cwd=boss, env=env,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        expected = ("send 250/10.5 Normal: %s/notes.txt added to outbound/00fa000a.pnt/00000005.flo\n"
                    "poll 1:100/1 Normal: outbound.001/00640001.flo created\n" % boss).encode()
        if (p.returncode, p.stdout, p.stderr) != (0, expected, b""):
            problems.append("zant: status %d, stdout %r, stderr %r" % (p.returncode, p.stdout, p.stderr))
        p = subprocess.run([zant, "--send", "report.txt", "--to", "1:100/1", "--flavour", "crash"], cwd=boss, env=env,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        if p.returncode != 0 or p.stderr:
            problems.append("zant --send: status %d, stderr %r" % (p.returncode, p.stderr))
        p = subprocess.run([zant, "--list", "--json"], cwd=boss, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=30)
        listed = [(o["address"], o["folder"], o["name"]) for o in map(json.loads, p.stdout.decode().splitlines())]
        want = [("2:250/10.5", "outbound/00fa000a.pnt", "00000005.flo"), ("1:100/1", "outbound.001", "00640001.clo"),
                ("1:100/1", "outbound.001", "00640001.flo")]
        if listed != want:
            problems.append("--list --json: %r, expected %r" % (listed, want))

        # The point's node answers; this node's binkd calls each node with mail once and ends.
        server = subprocess.Popen([binkd, "-s", os.path.join(point, "binkd.conf")], cwd=point,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_listening(port, server):
            problems.append("the point's binkd does not listen on port %d" % port)
        else:
            client = subprocess.run([binkd, "-p", os.path.join(boss, "binkd.conf")], cwd=boss,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=40)
            if client.returncode != 0:
                problems.append("this node's binkd: status %d, %r" % (client.returncode, client.stderr))
            for name, data in files.items():
                got = os.path.join(point, "in", name)
                if not os.path.isfile(got) or open(got, "rb").read() != data:
                    problems.append("%s was not delivered to the point's inbound" % name)
            left = []
            for top in ("outbound", "outbound.001"):
                for dirpath, _, names in os.walk(os.path.join(boss, top)):
                    left += [os.path.relpath(os.path.join(dirpath, n), boss) for n in names]
            if left:
                problems.append("left in this node's outbound (flow files not taken, locks): %r" % sorted(left))
        if problems:
            for root in (boss, point):
                log = os.path.join(root, "binkd.log")
                if os.path.isfile(log):
                    problems.append("--- " + log + "\n" + open(log, errors="replace").read()[-3000:])
            print("\n".join(problems), file=sys.stderr)
            return 1
        return 0
    finally:
        if server is not None and server.poll() is None:
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
