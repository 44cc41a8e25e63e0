#!/usr/bin/env python3
"""clang-tidy over the source files of one folder, re-checking only what changed.

    tidy-cached.py BUILD_DIR SOURCE_DIR JOBS CLANG_TIDY CACHE_DIR

Every translation unit under SOURCE_DIR in BUILD_DIR/compile_commands.json gets a key: a hash of
clang-tidy's version and configuration, this script, the file's compile command and the file's
preprocessed text with comments and macro definitions kept (`clang++ -E -C -dD`, with the same
arguments clang-tidy sees). The preprocessed text holds every header the file includes, so a
change to any of them, a generated header or a NOLINT comment changes the key. BUILD_DIR and the
folder that holds it and SOURCE_DIR (the checkout) are written as placeholders in all of that, so
the same text in another clone, worktree or build folder has the same key; whether those
folders' own paths match the configuration's header filter is part of the key, as it decides
which headers are reported. A key whose check was clean is kept as a file of that name in CACHE_DIR, and a file
whose key is there is not checked again; a file with findings is always checked again. Keys
not used for 60 days are removed, so the folder holds the states of the tree in use.

Prints the findings (sorted, without repeats) and exits 1 when there are any or clang-tidy fails.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

FINDING = re.compile(r"(warning|error): .*\[[a-z0-9.,-]+\]$")
COLOUR = re.compile(r"\x1b\[[0-9;]*m")
LAUNCHERS = {"ccache", "sccache", "distcc"}


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def strip_launcher(args):
    while args and os.path.basename(args[0]) in LAUNCHERS:
        args = args[1:]
    return args


def preprocess_command(args, clangxx, extra):
    """The compile command turned into one that writes the preprocessed text to stdout."""
    out = [clangxx]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith("-o"):
            continue
        out.append(a)
    # Flags only gcc knows would fail the preprocessor but not clang-tidy, which drops them.
    return out + extra + ["-E", "-C", "-dD", "-o", "-", "-Wno-unknown-warning-option",
                          "-Wno-unused-command-line-argument", "-Qunused-arguments"]


def file_key(entry, base, clangxx, extra, places):
    h = hashlib.sha256(base)
    args = strip_launcher(arguments(entry))
    command = json.dumps([entry["directory"], args])
    proc = subprocess.run(preprocess_command(args, clangxx, extra), cwd=entry["directory"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    text = proc.stdout
    for path, name in places:
        command, text = command.replace(path, name), text.replace(path.encode(), name.encode())
    h.update(command.encode())
    h.update(text)
    # A file the preprocessor cannot read has no key: it is always checked.
    return h.hexdigest() if proc.returncode == 0 else None


def places(build, source):
    """The paths written as placeholders in every key, the longer first: the build folder and the
    folder holding both trees (the checkout), unless that is the file system's top."""
    root = os.path.commonpath([build, source])
    return [(build, "<build>")] + ([(root, "<root>")] if len(root) > 1 else [])


def header_filter(dump):
    m = re.search(r"^HeaderFilterRegex:\s*'?(.*?)'?\s*$", dump, re.M)
    return m.group(1) if m else ""


def prune(cache, days):
    cutoff = time.time() - days * 86400
    for name in os.listdir(cache):
        path = os.path.join(cache, name)
        try:
            if os.path.getmtime(path) < cutoff:
                os.remove(path)
        except OSError:
            pass  # another run took it away first


def config_extra_args(dump):
    """ExtraArgs and ExtraArgsBefore from `clang-tidy --dump-config` (YAML lists of quoted args)."""
    extra, current = [], None
    for line in dump.splitlines():
        if re.match(r"^ExtraArgs(Before)?:", line):
            current = extra
            continue
        if not line.startswith("  - "):
            current = None
        if current is not None:
            current.append(line[4:].strip().strip("'\""))
    return extra


def main():
    build, source, jobs, clang_tidy, cache = sys.argv[1:6]
    build, source, cache = (os.path.abspath(p) for p in (build, source, cache))
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f)
                   if os.path.abspath(os.path.join(e["directory"], e["file"])).startswith(source + os.sep)]
    # One entry per file: the same source compiled twice (tests, two programs) is checked once.
    seen, units = set(), []
    for e in entries:
        path = os.path.abspath(os.path.join(e["directory"], e["file"]))
        if path not in seen:
            seen.add(path)
            units.append((path, e))
    units.sort()

    version = subprocess.run([clang_tidy, "--version"], capture_output=True, check=True).stdout
    dump = subprocess.run([clang_tidy, "--dump-config", "-p", build, units[0][0]] if units else
                          [clang_tidy, "--dump-config"], capture_output=True, text=True).stdout
    extra = config_extra_args(dump)
    # Debian's clang-tidy-N comes with clang++-N, the same front end.
    suffix = re.search(r"(-\d+)$", os.path.basename(clang_tidy))
    clangxx = "clang++" + (suffix.group(1) if suffix else "")
    written = places(build, source)
    base = hashlib.sha256()
    base.update(version)
    for path, name in written:
        dump = dump.replace(path, name)
    base.update(dump.encode())
    with open(os.path.abspath(__file__), "rb") as f:
        base.update(f.read())
    for path, name in written:
        # The header filter is matched against whole paths: a checkout or build folder whose
        # own path it matches reports headers another would not.
        try:
            base.update(b"%s matches: %d" % (name.encode(), bool(re.search(header_filter(dump), path + "/"))))
        except re.error:
            base.update(path.encode())
    base = base.digest()
    os.makedirs(cache, exist_ok=True)

    def check(unit):
        path, entry = unit
        key = file_key(entry, base, clangxx, extra, written)
        if key is not None:
            try:
                os.utime(os.path.join(cache, key))  # clean under this key before: kept in use
                return path, True, 0, ""
            except FileNotFoundError:
                pass
        proc = subprocess.run([clang_tidy, "-p", build, "-quiet", path], capture_output=True, text=True)
        out = COLOUR.sub("", proc.stdout + proc.stderr)
        findings = [line for line in out.splitlines() if FINDING.search(line)]
        if proc.returncode == 0 and not findings and key is not None:
            with open(os.path.join(cache, key), "w"):
                pass
        return path, False, proc.returncode, out if (proc.returncode or findings) else ""

    cached = failed = 0
    report = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, int(jobs))) as pool:
        for path, hit, rc, out in pool.map(check, units):
            cached += hit
            if rc or out:
                failed += 1
                lines = [line for line in out.splitlines() if re.search(r"(warning|error): ", line)]
                report.update(lines or ["%s: clang-tidy exited with %d\n%s" % (path, rc, out)])
    prune(cache, 60)
    for line in sorted(report):
        print(line, file=sys.stderr)
    print("tidy: %d files, %d unchanged since a clean check, %d checked, %d with findings"
          % (len(units), cached, len(units) - cached, failed), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
