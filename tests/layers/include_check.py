#!/usr/bin/env python3
"""Checks the layers by their #include lines.

    include_check.py SRC_ROOT --base FILE... --model FILE...
    include_check.py --self-test

Every file of src/base/ includes nothing above it: its quoted includes are base/ headers.
Model files (the configuration store, the outbound naming and scan, the event file) include
nothing from screen/ or app/, directly or through the headers they include; the headers of
src/ they reach are followed. System headers (<...>) are not looked at. Model code never
prints either: the model files and the headers of their own folder that they reach write
nothing to standard output or standard error (formatting into a buffer is fine). Prints one
line per fault, "FILE:LINE: ...", and ends with status 1 when it found any.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# What model code must not reach: the screen kit and the program shell.
FORBIDDEN_FOR_MODELS = ("screen/", "app/")
# Writing to the terminal's streams; snprintf and the like (into a buffer) do not match.
PRINTING = re.compile(r"\b(printf|vprintf|puts|fputs|putchar|perror)\s*\(|\bfprintf\s*\(\s*std|"
                      r"std::(cout|cerr|clog)\b|\bstd(out|err)\b")


def printing_lines(path):
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0]
            if PRINTING.search(code):
                found.append((number, line.strip()))
    return found


def includes(path):
    found = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    found.append((number, m.group(1)))
    except OSError as e:
        return "cannot be read: %s" % e.strerror
    return found


def check_base(src, files):
    faults = []
    for path in files:
        found = includes(path)
        if isinstance(found, str):
            faults.append("%s: %s" % (path, found))
            continue
        for number, header in found:
            if not header.startswith("base/"):
                faults.append("%s:%d: includes %s (base/ includes only base/)" % (path, number, header))
    return faults


def check_model(src, files):
    faults = []
    for start in files:
        # Depth first through the src/ headers this file reaches; way is the chain of files
        # from start to the one being read.
        seen = set()
        stack = [(start, [os.path.relpath(start, src)])]
        while stack:
            path, way = stack.pop()
            real = os.path.realpath(path)
            if real in seen:
                continue
            seen.add(real)
            found = includes(path)
            if isinstance(found, str):
                faults.append("%s: %s" % (path, found))
                continue
            # The model's own folder: the start file's, e.g. config/ for config/reader.cpp.
            if os.path.dirname(real) == os.path.dirname(os.path.realpath(start)):
                for number, text in printing_lines(path):
                    faults.append("%s:%d: prints (%s) (model code hands its notices back)" % (path, number, text))
            for number, header in found:
                if header.startswith(FORBIDDEN_FOR_MODELS):
                    if len(way) == 1:
                        faults.append("%s:%d: includes %s (model code includes nothing from screen/ or app/)"
                                      % (start, number, header))
                    else:
                        faults.append("%s: includes %s (through %s) (model code includes nothing from "
                                      "screen/ or app/)" % (start, header, " -> ".join(way)))
                    continue
                candidate = os.path.join(src, header)
                if os.path.isfile(candidate):
                    stack.append((candidate, way + [header]))
    return sorted(set(faults))


def run(argv):
    if not argv:
        print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
        return 2
    src = os.path.abspath(argv[0])
    base, model, target = [], [], None
    for a in argv[1:]:
        if a == "--base":
            target = base
        elif a == "--model":
            target = model
        elif target is None:
            print("include_check.py: %s: give --base or --model first" % a, file=sys.stderr)
            return 2
        elif a:
            target.append(os.path.abspath(a))
    faults = check_base(src, base) + check_model(src, model)
    for f in faults:
        print(f)
    return 1 if faults else 0


def self_test():
    """The check finds a direct and an indirect screen include, and passes a clean tree."""
    with tempfile.TemporaryDirectory() as src:
        files = {
            "base/ok.cpp": '#include "base/ok.h"\n#include <string>\n',
            "base/ok.h": "#pragma once\n",
            "base/bad.cpp": '#include "base/ok.h"\n#include "screen/cell.h"\n',
            "config/clean.cpp": '#include "config/clean.h"\n#include "base/ok.h"\n',
            "config/clean.h": '#pragma once\n#include "base/ok.h"\n',
            "config/direct.cpp": '#include "app/startup.h"\n',
            "config/indirect.cpp": '#include "config/helper.h"\n',
            "config/helper.h": '#pragma once\n#include "screen/window.h"\n',
            "screen/cell.h": "", "screen/window.h": "", "app/startup.h": "",
            "config/formats.cpp": '#include <cstdio>\nvoid f(char* b) { std::snprintf(b, 4, "%d", 1); }  // stderr\n',
            "config/prints.cpp": '#include "config/prints.h"\n',
            "config/prints.h": '#pragma once\n#include <iostream>\ninline void say() { std::cerr << "x"; }\n',
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
            with open(os.path.join(src, name), "w") as f:
                f.write(text)
        clean = check_base(src, [os.path.join(src, "base/ok.cpp")]) + \
            check_model(src, [os.path.join(src, "config/clean.cpp"), os.path.join(src, "config/formats.cpp")])
        prints = check_model(src, [os.path.join(src, "config/prints.cpp")])
        bad_base = check_base(src, [os.path.join(src, "base/bad.cpp")])
        direct = check_model(src, [os.path.join(src, "config/direct.cpp")])
        indirect = check_model(src, [os.path.join(src, "config/indirect.cpp")])
        problems = []
        if clean:
            problems.append("a clean tree has faults: %s" % clean)
        if len(bad_base) != 1 or "bad.cpp:2: includes screen/cell.h" not in bad_base[0]:
            problems.append("a base file including screen/cell.h was not found: %s" % bad_base)
        if len(direct) != 1 or "includes app/startup.h" not in direct[0]:
            problems.append("a model file including app/startup.h was not found: %s" % direct)
        if len(indirect) != 1 or "includes screen/window.h (through config/indirect.cpp -> config/helper.h)" \
                not in indirect[0]:
            problems.append("a screen header reached through a model header was not found: %s" % indirect)
        if len(prints) != 1 or "prints.h:3: prints" not in prints[0]:
            problems.append("a model header that prints was not found: %s" % prints)
        for p in problems:
            print("self-test: " + p)
        if not problems:
            print("self-test: every fault found, the clean tree passes")
        return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(run(sys.argv[1:]))
