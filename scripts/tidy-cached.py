#!/usr/bin/env python3
"""clang-tidy over the source files of one folder, re-checking only what changed.

    tidy-cached.py BUILD_DIR SOURCE_DIR JOBS CLANG_TIDY CACHE_DIR

Every translation unit under SOURCE_DIR in BUILD_DIR/compile_commands.json gets a key: a hash of
clang-tidy's version and configuration, this script, the file's compile command and the file's
preprocessed text with comments and macro definitions kept (`clang++ -E -C -dD`, with the same
arguments clang-tidy sees). The preprocessed text holds every header the file includes, so a
change to any of them, a generated header or a NOLINT comment changes the key. A file whose last
check was clean under the same key is not checked again; a file with findings is always checked
again. The cache keeps one key per source file in CACHE_DIR, so it never grows past the tree.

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


def file_key(entry, base, clangxx, extra):
    h = hashlib.sha256(base)
    args = strip_launcher(arguments(entry))
    h.update(json.dumps([entry["directory"], args]).encode())
    proc = subprocess.Popen(preprocess_command(args, clangxx, extra), cwd=entry["directory"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for chunk in iter(lambda: proc.stdout.read(1 << 20), b""):
        h.update(chunk)
    # A file the preprocessor cannot read has no key: it is always checked.
    return h.hexdigest() if proc.wait() == 0 else None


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
    base = hashlib.sha256()
    base.update(version)
    base.update(dump.encode())
    with open(os.path.abspath(__file__), "rb") as f:
        base.update(f.read())
    base = base.digest()
    os.makedirs(cache, exist_ok=True)

    def slot(path):
        return os.path.join(cache, hashlib.sha256(path.encode()).hexdigest()[:32])

    def check(unit):
        path, entry = unit
        key = file_key(entry, base, clangxx, extra)
        try:
            with open(slot(path)) as f:
                if key is not None and f.read() == key:
                    return path, True, 0, ""
        except FileNotFoundError:
            pass
        proc = subprocess.run([clang_tidy, "-p", build, "-quiet", path], capture_output=True, text=True)
        out = COLOUR.sub("", proc.stdout + proc.stderr)
        findings = [line for line in out.splitlines() if FINDING.search(line)]
        if proc.returncode == 0 and not findings and key is not None:
            tmp = slot(path) + ".%d.tmp" % os.getpid()
            with open(tmp, "w") as f:
                f.write(key)
            os.replace(tmp, slot(path))
        else:
            try:
                os.remove(slot(path))
            except FileNotFoundError:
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
    for line in sorted(report):
        print(line, file=sys.stderr)
    print("tidy: %d files, %d unchanged since a clean check, %d checked, %d with findings"
          % (len(units), cached, len(units) - cached, failed), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
