#!/usr/bin/env python3
"""No compiled object's input holds the checkout's or the build folder's path.

The compiler cache keys an object by its compile command (paths below the checkout made
relative to it) and the text it compiles. A definition carrying such a path, or a generated
file that an object includes or compiles holding one, makes that object differ from clone to
clone, so each fresh clone compiles it again. Reads BUILD_DIR/compile_commands.json and the
files under BUILD_DIR/generated. tests/kit/paths.cpp alone is compiled with the folders (the
tests' one way to them, see tests/kit/paths.h).

    clone_paths_test.py SOURCE_DIR BUILD_DIR
"""
import json
import os
import shlex
import sys

ALLOWED = {"tests/kit/paths.cpp"}


def main() -> int:
    source, build = (os.path.realpath(p) for p in sys.argv[1:3])
    paths = (source, build)
    faults = []
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    for entry in commands:
        name = os.path.relpath(entry["file"], source)
        if name in ALLOWED:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        for arg in args:
            if arg.startswith("-D") and any(p in arg for p in paths):
                faults.append(f"{name}: compiled with {arg}")
    generated = os.path.join(build, "generated")
    for folder, _, files in os.walk(generated):
        for file in files:
            if not file.endswith((".h", ".inc", ".cpp")):
                continue
            full = os.path.join(folder, file)
            with open(full, "rb") as f:
                text = f.read()
            for p in paths:
                if p.encode() in text:
                    faults.append(f"{os.path.relpath(full, build)}: holds {p}")
    if faults:
        print(f"FAIL {len(faults)} object inputs hold the clone's path (each fresh clone compiles them again):")
        for fault in faults[:40]:
            print("  " + fault)
        return 1
    print(f"ok   {len(commands)} compile commands and the generated files hold no path of the clone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
