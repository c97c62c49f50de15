#!/usr/bin/env python3
"""zant in a real terminal (tmux): the main menu over a realistic configuration, the
reader's limit messages, and the terminal given back on quitting."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ZANT = os.path.abspath(sys.argv[1])
DEMO = os.path.abspath(sys.argv[2])
HELP = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else ""
SOCKET = f"zant-app-e2e-{os.getpid()}"


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, "-f", "/dev/null", *args], check=check,
                          capture_output=True, text=True)


def capture():
    return tmux("capture-pane", "-p", "-t", "t").stdout


def wait_for(predicate, what, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        screen = capture()
        if predicate(screen):
            return screen
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}; screen was:\n{capture()}")


def start(workdir, rows=25, *args):
    env = f"cd {workdir} && printf 'READY\\n' && {ZANT} {' '.join(args)}; echo EXIT=$?"
    tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", str(rows),
         "env", "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "sh", "-c", env + "; sleep 30")


def stop():
    tmux("kill-server", check=False)


def main():
    work = tempfile.mkdtemp(prefix="zant-e2e-")
    try:
        shutil.copytree(DEMO, os.path.join(work, "node"))
        node = os.path.join(work, "node")
        if HELP:
            shutil.copy(HELP, node)

        # The main menu over the demo node's configuration.
        start(node)
        screen = wait_for(lambda s: "Quit ZANT" in s, "the main menu")
        assert "ZANT Ver 1.00" in screen.splitlines()[0], screen
        assert "Binkley Installation" in screen and "Outbound Maintenance" in screen, screen
        assert "press F1 for help, ESC to back up" in screen.splitlines()[24], screen
        assert tmux("display", "-p", "-t", "t", "#{alternate_on}").stdout.strip() == "1"
        if HELP:
            tmux("send-keys", "-t", "t", "F1")
            wait_for(lambda s: "Quit ZANT" not in s or "Main menu" in s or "Esc" in s, "help over the menu")
            tmux("send-keys", "-t", "t", "Escape")
            wait_for(lambda s: "Quit ZANT" in s, "the menu back after help")
        tmux("send-keys", "-t", "t", "q")
        screen = wait_for(lambda s: "EXIT=" in s, "zant to end")
        assert "EXIT=0" in screen, screen
        assert "READY" in screen, screen  # the user's screen is back
        assert tmux("display", "-p", "-t", "t", "#{alternate_on}").stdout.strip() == "0"
        stop()

        # Twelve Dial lines: two limit messages, one after the other, before the main screen.
        dial = os.path.join(work, "dial")
        os.mkdir(dial)
        with open(os.path.join(dial, "binkley.cfg"), "wb") as f:
            for i in range(12):
                f.write(f"Dial 1-{i:03d}- 1-{i:03d}-\r\n".encode())
        start(dial)
        wait_for(lambda s: "You have to many DIAL's" in s and "Message Window" in s, "the first message")
        tmux("send-keys", "-t", "t", "Enter")
        time.sleep(0.2)
        screen = wait_for(lambda s: "You have to many DIAL's" in s, "the second message")
        assert "Quit ZANT" not in screen, screen
        tmux("send-keys", "-t", "t", "Enter")
        wait_for(lambda s: "Quit ZANT" in s, "the main menu after the messages")
        tmux("send-keys", "-t", "t", "Escape")
        screen = wait_for(lambda s: "EXIT=" in s, "zant to end")
        assert "EXIT=0" in screen, screen
    finally:
        stop()
        shutil.rmtree(work, ignore_errors=True)
    print("main menu e2e: ok")


if __name__ == "__main__":
    main()
