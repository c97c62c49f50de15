#!/usr/bin/env python3
"""Checks the layers by their #include lines.

    include_check.py SRC_ROOT --model FILE...
    include_check.py --self-test

Every file under SRC_ROOT belongs to one layer, and includes (with "...") only headers of
the layers below it:

    base     base
    models   base, models        (the configuration store, the outbound and event models)
    kit      base, kit
    term     base, kit, term     (the terminal implements the kit's backend seam)
    help     base, kit, help
    dialog   base, kit, help, dialog
    screens  base, kit, help, dialog, models, screens
    cli      base, models, cli
    app      everything          (main.cpp too)

A file's layer is its folder's (src/base/ is base, src/kit/ kit, ...). The model files are
the sources of the model libraries given after --model and every header they include;
a folder split in two says which part is which (events/model/, events/screens/); the other
files of a folder that holds both (outbound/) are screens, and so are options/ and colors/. Model code also never prints: the model files write nothing to standard
output or standard error (formatting into a buffer is fine). System headers (<...>) are
not looked at. Prints one line per fault, "FILE:LINE: ...", and ends with status 1 when it
found any.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Writing to the terminal's streams; snprintf and the like (into a buffer) do not match.
PRINTING = re.compile(r"\b(printf|vprintf|puts|fputs|putchar|perror)\s*\(|\bfprintf\s*\(\s*std|"
                      r"std::(cout|cerr|clog)\b|\bstd(out|err)\b")

ALLOWED = {
    "base": {"base"},
    "models": {"base", "models"},
    "kit": {"base", "kit"},
    "term": {"base", "kit", "term"},
    "help": {"base", "kit", "help"},
    "dialog": {"base", "kit", "help", "dialog"},
    "screens": {"base", "kit", "help", "dialog", "models", "screens"},
    "cli": {"base", "models", "cli"},
    "app": {"base", "models", "kit", "term", "help", "dialog", "screens", "cli", "app"},
}
FOLDER_LAYER = {
    "base": "base", "kit": "kit", "term": "term", "help": "help", "dialog": "dialog",
    "config": "models", "outbound": "screens", "events": "screens", "options": "screens",
    "colors": "screens", "cli": "cli", "app": "app",
    # A folder split into its model and its screens.
    "events/model": "models", "events/screens": "screens",
    "outbound/model": "models", "outbound/screens": "screens",
}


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


def printing_lines(path):
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0]
            if PRINTING.search(code):
                found.append((number, line.strip()))
    return found


def source_files(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), src)


MODEL_FOLDERS = ("config", "outbound", "events")


def model_files(src, starts):
    """The model sources and the headers of the model folders they reach, as paths
    relative to src. A header whose .cpp beside it is no model source belongs to that
    source's layer (outbound/outbound_screen.h is a screen's), whoever includes it."""
    sources = {os.path.relpath(os.path.abspath(s), os.path.abspath(src)) for s in starts}
    seen = set()
    stack = list(sources)
    while stack:
        rel = stack.pop()
        if rel in seen or not os.path.isfile(os.path.join(src, rel)):
            continue
        if rel not in sources:
            if rel.split(os.sep)[0] not in MODEL_FOLDERS:
                continue
            twin = os.path.splitext(rel)[0] + ".cpp"
            if os.path.isfile(os.path.join(src, twin)) and twin not in sources:
                continue
        seen.add(rel)
        found = includes(os.path.join(src, rel))
        if isinstance(found, str):
            continue
        for _, header in found:
            stack.append(header)
    return seen


def layer_of(rel, models):
    if rel in models:
        return "models"
    parts = rel.split(os.sep)
    if len(parts) == 1:
        return "app"  # main.cpp
    if len(parts) > 2 and "/".join(parts[:2]) in FOLDER_LAYER:
        return FOLDER_LAYER["/".join(parts[:2])]
    return FOLDER_LAYER.get(parts[0])


def check(src, model_starts):
    src = os.path.abspath(src)
    models = model_files(src, model_starts)
    faults = []
    for rel in source_files(src):
        layer = layer_of(rel, models)
        if layer is None:
            faults.append("%s: in a folder of no layer (add it to the layer table)" % rel)
            continue
        found = includes(os.path.join(src, rel))
        if isinstance(found, str):
            faults.append("%s: %s" % (rel, found))
            continue
        for number, header in found:
            if not os.path.isfile(os.path.join(src, header)):
                continue  # a header beside the file, or of another root: not a layer's
            target = layer_of(header, models)
            if target not in ALLOWED[layer]:
                faults.append("%s:%d: includes %s (%s code includes only %s)"
                              % (rel, number, header, layer, ", ".join(sorted(ALLOWED[layer]))))
        if layer == "models":
            for number, text in printing_lines(os.path.join(src, rel)):
                faults.append("%s:%d: prints (%s) (model code hands its notices back)" % (rel, number, text))
    return sorted(set(faults))


def run(argv):
    if not argv:
        print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
        return 2
    src = argv[0]
    starts = []
    target = None
    for a in argv[1:]:
        if a == "--model":
            target = starts
        elif a == "--base":
            target = []  # the base files are found by their folder now
        elif target is None:
            print("include_check.py: %s: give --model first" % a, file=sys.stderr)
            return 2
        elif a:
            target.append(a)
    faults = check(src, starts)
    for f in faults:
        print(f)
    return 1 if faults else 0


def self_test():
    """A clean tree passes; every planted sideways or upward include is found."""
    clean = {
        "base/ok.h": "#pragma once\n",
        "base/ok.cpp": '#include "base/ok.h"\n#include <string>\n',
        "config/store.h": '#pragma once\n#include "base/ok.h"\n',
        "config/store.cpp": '#include "config/store.h"\n#include <cstdio>\n'
                            'void f(char* b) { std::snprintf(b, 4, "%d", 1); }  // stderr\n',
        "outbound/model.h": '#pragma once\n#include "config/store.h"\n',
        "outbound/model.cpp": '#include "outbound/model.h"\n',
        "outbound/screen.cpp": '#include "outbound/model.h"\n#include "dialog/message.h"\n#include "kit/window.h"\n',
        "kit/window.h": "#pragma once\n",
        "kit/window.cpp": '#include "kit/window.h"\n',
        "term/painter.cpp": '#include "kit/window.h"\n',
        "help/viewer.h": '#pragma once\n#include "kit/window.h"\n',
        "dialog/message.h": '#pragma once\n#include "help/viewer.h"\n',
        "options/form.cpp": '#include "dialog/message.h"\n#include "config/store.h"\n',
        "cli/commands.cpp": '#include "outbound/model.h"\n',
        "app/startup.cpp": '#include "cli/commands.h"\n#include "term/painter.h"\n#include "options/form.h"\n',
        "main.cpp": '#include "app/startup.h"\n',
    }
    planted = {
        "base/bad.cpp": ('#include "base/ok.h"\n#include "kit/window.h"\n', "base/bad.cpp:2: includes kit/window.h"),
        "kit/up.cpp": ('#include "dialog/message.h"\n', "kit/up.cpp:1: includes dialog/message.h"),
        "term/side.cpp": ('#include "help/viewer.h"\n', "term/side.cpp:1: includes help/viewer.h"),
        "help/dlg.cpp": ('#include "dialog/message.h"\n', "help/dlg.cpp:1: includes dialog/message.h"),
        "dialog/model.cpp": ('#include "config/store.h"\n', "dialog/model.cpp:1: includes config/store.h"),
        "options/app.cpp": ('#include "app/startup.h"\n', "options/app.cpp:1: includes app/startup.h"),
        "cli/kit.cpp": ('#include "kit/window.h"\n', "cli/kit.cpp:1: includes kit/window.h"),
        "config/screen.cpp": ('#include "outbound/screen.h"\n', "config/screen.cpp:1: includes outbound/screen.h"),
        "config/prints.cpp": ('#include <iostream>\nvoid say() { std::cerr << "x"; }\n', "config/prints.cpp:2: prints"),
    }
    problems = []
    with tempfile.TemporaryDirectory() as src:
        def write(name, text):
            os.makedirs(os.path.dirname(os.path.join(src, name)) or src, exist_ok=True)
            with open(os.path.join(src, name), "w") as f:
                f.write(text)
        for name, text in clean.items():
            write(name, text)
        for header in ("cli/commands.h", "term/painter.h", "options/form.h", "app/startup.h", "outbound/screen.h"):
            write(header, "#pragma once\n")
        starts = [os.path.join(src, n) for n in ("config/store.cpp", "outbound/model.cpp")]
        found = check(src, starts)
        if found:
            problems.append("a clean tree has faults: %s" % found)
        for name, (text, expected) in planted.items():
            write(name, text)
            model = [os.path.join(src, name)] if name.startswith("config/") else []
            found = check(src, starts + model)
            if len(found) != 1 or expected not in found[0]:
                problems.append("%s: expected one fault '%s', got %s" % (name, expected, found))
            os.unlink(os.path.join(src, name))
    for p in problems:
        print("self-test: " + p)
    if not problems:
        print("self-test: every planted include found, the clean tree passes")
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(run(sys.argv[1:]))
