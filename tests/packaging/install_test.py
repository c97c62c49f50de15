#!/usr/bin/env python3
"""The two ways to install, each into a scratch folder: the Debian package that cpack makes
(its fields, its dependencies as the program is linked, its files, unpacked with
dpkg-deb -x), and `cmake --install --prefix`. Either way the installed zant runs from the
unpacked tree: --version, and a key script on a copy of the demo node that shows the help
window, the help file found from the program's own folder; the manual page is gzip'd and
names that install's paths.
install_test.py deb|prefix CMAKE CPACK BUILD_DIR DEMO_DIR"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile


class Failure(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failure(what)


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        raise Failure("%s failed (status %d):\n%s%s" % (" ".join(cmd), r.returncode, r.stdout, r.stderr))
    return r.stdout


def check_tree(root, prefix, demo, tmp):
    """The installed files under root, installed for prefix (the path the program sees)."""
    files = {
        "zant": "bin/zant",
        "help": "share/zant/ZANT.HLP",
        "man": "share/man/man1/zant.1.gz",
        "readme": "share/doc/zant/README.md",
        "copyright": "share/doc/zant/copyright",
        "example": "share/doc/zant/examples/binkley.cfg",
    }
    paths = {k: os.path.join(root, prefix.lstrip("/"), v) for k, v in files.items()}
    for key, path in paths.items():
        expect(os.path.isfile(path), "%s is not installed" % files[key])
    expect(os.access(paths["zant"], os.X_OK), "the installed zant is not executable")

    with gzip.open(paths["man"], "rt", encoding="utf-8") as f:
        page = f.read()
    expect(".SH EXIT STATUS" in page, "the manual page is incomplete")
    expect("@ZANT_" not in page, "the manual page holds a path that was never filled in")
    for path in ("%s/share/zant/ZANT.HLP" % prefix, "%s/share/doc/zant" % prefix, "%s/bin" % prefix):
        expect(path in page, "the manual page does not name %s" % path)
    with open(paths["copyright"], encoding="utf-8") as f:
        copyright_text = f.read()
    expect("Copyright: 2026 the zant developers" in copyright_text and "License: Expat" in copyright_text,
           "the copyright file does not state the MIT licence of the zant developers")

    env = {"PATH": "/usr/bin:/bin", "HOME": tmp, "TZ": "UTC"}
    out = run([paths["zant"], "--version"], env=env)
    expect(out == "zant 1.00\n", "the installed zant --version says %r" % out)
    # A node's folder without a help file, the install's bin not on PATH: the help window
    # of the main menu comes from the install's own share/zant.
    node = os.path.join(tmp, "node")
    shutil.copytree(demo, node)
    expect(not os.path.exists(os.path.join(node, "ZANT.HLP")), "the demo node holds a help file")
    with open(os.path.join(tmp, "keys"), "w", encoding="utf-8") as f:
        f.write("<f1>")
    screen = os.path.join(tmp, "screen")
    r = subprocess.run([paths["zant"], "--keys", os.path.join(tmp, "keys"), "--screen-out", screen],
                       cwd=node, env=env, capture_output=True, text=True)
    expect(r.returncode == 4, "the key script run ended with status %d:\n%s" % (r.returncode, r.stderr))
    with open(screen, encoding="utf-8") as f:
        shown = f.read()
    expect("The Main Menu" in shown, "F1 in the installed zant shows no help:\n%s" % shown)


def needed_libraries(program):
    out = run(["readelf", "-d", program])
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def test_deb(cpack, build, demo, tmp):
    out = os.path.join(tmp, "out")
    run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
    arch = run(["dpkg", "--print-architecture"]).strip()
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    expect(debs == ["zant_1.00_%s.deb" % arch], "cpack made %s" % debs)
    deb = os.path.join(out, debs[0])

    fields = {}
    for line in run(["dpkg-deb", "-f", deb]).splitlines():
        if line and not line.startswith(" "):
            name, _, text = line.partition(":")
            fields[name] = text.strip()
    for name, want in (("Package", "zant"), ("Version", "1.00"), ("Architecture", arch), ("Section", "comm"),
                       ("Priority", "optional")):
        expect(fields.get(name) == want, "the package's %s is %r, not %r" % (name, fields.get(name), want))
    for name in ("Maintainer", "Description", "Installed-Size"):
        expect(fields.get(name), "the package has no %s" % name)

    root = os.path.join(tmp, "root")
    run(["dpkg-deb", "-x", deb, root])
    listed = run(["dpkg-deb", "-c", deb])
    outside = [line for line in listed.splitlines() if not re.search(r" \./(usr/.*)?$", line)]
    expect(not outside, "the package holds files outside /usr:\n%s" % "\n".join(outside))

    # Depends comes from the program as linked: each shared library it needs is there by
    # the package that holds it, and a statically linked zant depends on nothing.
    depends = fields.get("Depends", "")
    program = os.path.join(root, "usr/bin/zant")
    for library in needed_libraries(program):
        owner = subprocess.run(["dpkg", "-S", library], capture_output=True, text=True).stdout
        packages = {line.split(":")[0] for line in owner.splitlines() if line}
        expect(any(re.search(r"(^|, )%s[ ,(:]|(^|, )%s$" % (re.escape(p), re.escape(p)), depends) for p in packages),
               "zant needs %s (of %s), which Depends (%r) leaves out" % (library, sorted(packages), depends))
    if not needed_libraries(program):
        expect(not depends, "a statically linked zant depends on %r" % depends)
    check_tree(root, "/usr", demo, tmp)


def test_prefix(cmake, build, demo, tmp):
    prefix = os.path.join(tmp, "prefix")
    run([cmake, "--install", build, "--prefix", prefix])
    check_tree("/", prefix, demo, tmp)


def main():
    kind, cmake, cpack, build, demo = sys.argv[1:]
    try:
        with tempfile.TemporaryDirectory(prefix="zant-install.") as tmp:
            if kind == "deb":
                test_deb(cpack, build, demo, tmp)
            else:
                test_prefix(cmake, build, demo, tmp)
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
