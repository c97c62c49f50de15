#!/usr/bin/env python3
"""The README's commands, run as written: every sh block is valid shell; the two commands
name scripts that are there; the install lines build, install and package from folders
that a line before them made (a dry run: cmake and sudo are stand-ins that write down what
they were asked); and the walkthrough beside binkd works: its binkley.cfg matches its
binkd.conf, `zant --check` on it prints nothing and ends with status 0, and its crontab
line polls the hub as the text says. The walkthrough's absolute paths are taken inside a
scratch root.
readme_check.py ZANT SOURCE_DIR"""

import os
import re
import subprocess
import sys
import tempfile


class Failure(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failure(what)


def blocks(readme):
    """The fenced blocks: (info string, text)."""
    found = []
    for m in re.finditer(r"^```([^\n]*)\n(.*?)^```$", readme, re.S | re.M):
        found.append((m.group(1).strip(), m.group(2)))
    return found


def block_starting(all_blocks, first_line):
    for _, text in all_blocks:
        if text.startswith(first_line):
            return text
    raise Failure("the README has no block that starts with %r" % first_line)


def check_shell_blocks(all_blocks, tmp):
    sh_blocks = [text for info, text in all_blocks if info == "sh"]
    expect(sh_blocks, "the README has no sh block")
    for i, text in enumerate(sh_blocks):
        path = os.path.join(tmp, "block%d.sh" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run(["sh", "-n", path], capture_output=True, text=True)
        expect(r.returncode == 0, "sh -n fails on the README's block:\n%s%s" % (text, r.stderr))
    return sh_blocks


def check_two_commands(first_block, source):
    lines = [line.split("#")[0].split() for line in first_block.splitlines()]
    commands = [words[0] for words in lines if words]
    expect(commands == ["./scripts/demo", "./scripts/test"], "the README opens with %s" % commands)
    for command in commands:
        path = os.path.join(source, command)
        expect(os.path.isfile(path) and os.access(path, os.X_OK), "%s is not an executable script" % command)
        r = subprocess.run(["sh", "-n", path], capture_output=True, text=True)
        expect(r.returncode == 0, "sh -n fails on %s:\n%s" % (command, r.stderr))
    with open(os.path.join(source, ".ci", "run"), encoding="utf-8") as f:
        expect("./scripts/test\n" in f.read(), ".ci/run does not call ./scripts/test")


# Stand-ins for the commands an install runs: each writes its arguments, one per line,
# then an end mark, to $LOG.
STAND_INS = """
record() { for a in "$@"; do printf '%s\\n' "$a"; done >>"$LOG"; printf '%s\\n' '--end--' >>"$LOG"; }
cmake() {
  record cmake "$@"
  while [ $# -gt 1 ]; do [ "$1" = -B ] && mkdir -p "$2"; shift; done
}
cpack() { record cpack "$PWD" "$@"; }
apt() { record apt "$@"; }
sudo() { "$@"; }
nproc() { echo 2; }
"""


def check_install_lines(install_block, source, tmp):
    log = os.path.join(tmp, "install.log")
    script = os.path.join(tmp, "install.sh")
    with open(script, "w", encoding="utf-8") as f:
        f.write(STAND_INS + install_block)
    os.makedirs(os.path.join(tmp, "clone"))
    r = subprocess.run(["sh", "-e", script], cwd=os.path.join(tmp, "clone"), capture_output=True, text=True,
                       env=dict(os.environ, LOG=log, HOME=os.path.join(tmp, "home")))
    expect(r.returncode == 0, "the install lines fail as a dry run:\n%s" % r.stderr)
    with open(log, encoding="utf-8") as f:
        calls = [c.strip("\n").split("\n") for c in f.read().split("--end--\n") if c.strip()]
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        options = set(re.findall(r"^option\((\w+)", f.read(), re.M))
    made = set()
    installed = []
    for call in calls:
        tool, args = call[0], call[1:]
        if tool == "cmake" and "-B" in args:
            expect(args[args.index("-S") + 1] == ".", "a configure line is not run from the clone: %s" % args)
            made.add(args[args.index("-B") + 1])
            for a in args:
                m = re.match(r"-D(ZANT_\w+)=", a)
                expect(not m or m.group(1) in options, "%s is not an option of CMakeLists.txt" % a)
            expect("-DCMAKE_BUILD_TYPE=Release" in args, "the install build is not a Release build: %s" % args)
        elif tool == "cmake" and args[0] in ("--build", "--install"):
            expect(args[1] in made, "`cmake %s %s` names a folder no line before it makes" % (args[0], args[1]))
            if args[0] == "--install":
                installed.append(args[2:])
        elif tool == "cpack":
            folder = os.path.relpath(args[0], os.path.join(tmp, "clone"))
            expect(folder in made, "cpack runs in %s, which no line before it makes" % folder)
        elif tool == "apt":
            folder = os.path.normpath(os.path.dirname(args[-1]))
            expect(args[0] == "install" and folder in made, "`apt %s` names a package no line makes" % " ".join(args))
            expect(re.fullmatch(r"zant_[^_]+_[^_]+\.deb", os.path.basename(args[-1])) or args[-1].endswith("zant_*.deb"),
                   "`apt install` names %s" % args[-1])
    expect([] in installed, "no line installs into the default prefix (/usr/local)")
    expect(any(a[:1] == ["--prefix"] for a in installed), "no line installs into a prefix of one's own")


def keyword_lines(text, comment):
    """The lines of a configuration file as (keyword, rest), comments left out."""
    result = []
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(comment):
            continue
        word, _, rest = line.partition(" ")
        result.append((word.lower(), rest.strip()))
    return result


def value(pairs, keyword):
    values = [rest for word, rest in pairs if word == keyword]
    expect(values, "the walkthrough's file has no %s line" % keyword)
    return values[0]


def run(command, cwd, env):
    return subprocess.run(["sh", "-c", command], cwd=cwd, env=env, capture_output=True, text=True)


def check_walkthrough(all_blocks, zant, tmp):
    binkd = keyword_lines(block_starting(all_blocks, "# binkd.conf"), "#")
    cfg_block = block_starting(all_blocks, "; /")
    cfg_path = cfg_block.splitlines()[0][2:].strip()
    cfg = keyword_lines(cfg_block, ";")
    present = {word for word, _ in cfg}
    for keyword in ("system", "sysop", "address", "netfile", "hold"):
        expect(keyword in present, "the walkthrough's binkley.cfg has no %s" % keyword)

    # binkley.cfg says what binkd.conf says.
    address = value(cfg, "address")
    expect(address == value(binkd, "address").split()[0], "Address %s is not binkd.conf's address" % address)
    domain = value(binkd, "domain").split()
    expect(value(cfg, "hold").rstrip("/") == domain[1].rstrip("/"), "Hold is not the domain line's outbound")
    expect(address.split(":")[0] == domain[2], "the domain line's zone is not the Address's zone")
    expect(value(cfg, "netfile").rstrip("/") == value(binkd, "inbound").rstrip("/"), "NetFile is not binkd's inbound")

    # Inside a scratch root: the folders binkd.conf names, the configuration as written.
    root = os.path.join(tmp, "root")
    node = os.path.dirname(cfg_path)

    def inside(text):
        return text.replace(node, root + node)

    outbound = root + domain[1]
    os.makedirs(outbound)
    os.makedirs(root + value(binkd, "inbound"))
    with open(root + cfg_path, "w", encoding="utf-8") as f:
        f.write(inside(cfg_block))
    bindir = os.path.join(tmp, "bin")
    os.makedirs(bindir)
    os.symlink(zant, os.path.join(bindir, "zant"))
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"])

    checks = [text for info, text in all_blocks if info == "sh" and "zant --check" in text]
    expect(len(checks) == 1, "the walkthrough has no `zant --check` line of its own")
    r = run(inside(checks[0]), tmp, env)
    expect((r.returncode, r.stdout, r.stderr) == (0, "", ""),
           "zant --check on the walkthrough's binkley.cfg: status %d\n%s%s" % (r.returncode, r.stdout, r.stderr))

    # The crontab line: the command after the five time fields.
    cron_block = block_starting(all_blocks, "# m h dom mon dow")
    entries = [line for line in cron_block.splitlines() if line.strip() and not line.startswith("#")]
    expect(len(entries) == 1, "the crontab block holds %d lines" % len(entries))
    command = inside(entries[0].split(None, 5)[5])
    expect("zant --poll" in command, "the crontab line does not poll: %s" % entries[0])
    flow = re.search(r"\(`([0-9a-f]{8}\.[a-z]lo)`\)", README_TEXT)
    expect(flow, "the walkthrough does not name the flow file it makes")
    flow = flow.group(1)
    r = run(command, tmp, env)
    expect((r.returncode, r.stderr) == (0, ""), "the crontab line: status %d\n%s" % (r.returncode, r.stderr))
    expect(os.listdir(outbound) == [flow], "the crontab line made %s, not %s" % (os.listdir(outbound), flow))
    r = run(command, tmp, env)
    expect(r.returncode == 0, "the crontab line with the flow file there: status %d" % r.returncode)
    # While binkd is in a session with the hub: status 75, nothing changed.
    busy = os.path.join(outbound, flow[:8] + ".bsy")
    open(busy, "w").close()
    os.remove(os.path.join(outbound, flow))
    r = run(command, tmp, env)
    expect(r.returncode == 75 and sorted(os.listdir(outbound)) == [os.path.basename(busy)],
           "the crontab line while the hub is busy: status %d, outbound %s" % (r.returncode, os.listdir(outbound)))
    expect("75" in README_TEXT, "the walkthrough does not say what status 75 means")


README_TEXT = ""


def main():
    global README_TEXT
    zant, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        README_TEXT = f.read()
    all_blocks = blocks(README_TEXT)
    try:
        with tempfile.TemporaryDirectory(prefix="zant-readme.") as tmp:
            sh_blocks = check_shell_blocks(all_blocks, tmp)
            check_two_commands(sh_blocks[0], source)
            install = [text for text in sh_blocks if "cmake --install" in text]
            expect(install, "the README has no install lines")
            check_install_lines("".join(install), source, tmp)
            check_walkthrough(all_blocks, zant, tmp)
    except Failure as e:
        print("README: %s" % e)
        return 1
    print("README: commands and walkthrough as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
