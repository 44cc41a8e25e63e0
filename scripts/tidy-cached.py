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

Files whose key is not in the cache are checked together, a few at a time: the files of one
folder compiled with the same flags are included into one translation unit (a "batch"), so the
headers they share (the standard library, the JSON library, asio) are parsed and walked by the
checks once per batch instead of once per file. Those headers are most of every file's text, and
walking them is most of clang-tidy's time, so a batch costs little more than its largest file.
A batch that does not compile as one unit (two files defining the same name in their anonymous
namespaces, a macro one file leaves defined) is split in halves and checked again, down to single
files, which are checked exactly as on their own. Every file of a batch that was checked clean
gets its own key in the cache; a batch with findings caches none of its files. What a batch
cannot see: a using-declaration one file leaves unused that a later file of its batch uses.

Prints the findings (sorted, without repeats) and exits 1 when there are any or clang-tidy fails.
"""
import concurrent.futures
import tempfile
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


def compile_flags(entry):
    """The compile command without the compiler, its output and its source: what files must share
    to be checked in one batch."""
    out, skip = [], False
    for a in strip_launcher(arguments(entry))[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-MD", "-MMD") or a.startswith("-o"):
            continue
        out.append(a)
    return out


def unity_arguments(args):
    """A file's compile command turned into the flags after clang-tidy's `--` for a batch (the
    batch's own file is named before the `--`)."""
    return compile_flags({"arguments": args})


def config_for(path):
    """The .clang-tidy that clang-tidy itself would use for a file: the nearest one above it."""
    folder = os.path.dirname(path)
    while True:
        candidate = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(candidate):
            return candidate
        parent = os.path.dirname(folder)
        if parent == folder:
            raise SystemExit("tidy: no .clang-tidy above %s" % path)
        folder = parent


# A batch holds at most this many files: larger ones would leave cores idle while one batch runs.
BATCH_FILES = 8


def batches(todo, workers):
    """The files to check, grouped by folder and compile flags, in batches small enough that every
    worker has one."""
    groups = {}
    for (path, entry), key in todo:
        group = (entry["directory"], os.path.dirname(path), json.dumps(compile_flags(entry)))
        groups.setdefault(group, []).append(((path, entry), key))
    size = max(1, min(BATCH_FILES, -(-len(todo) // max(1, workers))))
    out = []
    for group in sorted(groups):
        files = groups[group]
        out += [files[i:i + size] for i in range(0, len(files), size)]
    # The largest first, so a long batch does not start last.
    return sorted(out, key=len, reverse=True)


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

    def key_of(unit):
        path, entry = unit
        key = file_key(entry, base, clangxx, extra, written)
        if key is not None:
            try:
                os.utime(os.path.join(cache, key))  # clean under this key before: kept in use
                return unit, key, True
            except FileNotFoundError:
                pass
        return unit, key, False

    workers = max(1, int(jobs))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        keyed = list(pool.map(key_of, units))
    cached = sum(1 for _, _, hit in keyed if hit)
    todo = [(unit, key) for unit, key, hit in keyed if not hit]

    unity_dir = tempfile.mkdtemp(prefix="tidy-batch-")

    def run_tidy(batch):
        """clang-tidy over one batch: (exit status, output, whether it failed to compile)."""
        (path, entry), _ = batch[0]
        if len(batch) == 1:
            cmd = [clang_tidy, "-p", build, "-quiet", path]
            cwd = None
        else:
            fd, unity = tempfile.mkstemp(suffix=".cpp", dir=unity_dir)
            with os.fdopen(fd, "w") as f:
                for (p, _), _ in batch:
                    f.write('#include "%s" // NOLINT(bugprone-suspicious-include)\n' % p)
            args = unity_arguments(strip_launcher(arguments(entry)))
            # The batch's file lies outside the tree, where clang-tidy would find no configuration.
            cmd = [clang_tidy, "-quiet", "--config-file=" + config_for(path), unity, "--"] + args
            cwd = entry["directory"]
        proc = subprocess.run(cmd, capture_output=True, text=True, cwd=cwd)
        out = COLOUR.sub("", proc.stdout + proc.stderr)
        return proc.returncode, out, len(batch) > 1 and "[clang-diagnostic-error]" in out

    def check(batch):
        """Results of one batch as (files, exit status, findings text) parts, split on a failed compile."""
        rc, out, broken = run_tidy(batch)
        if broken:
            half = len(batch) // 2
            return check(batch[:half]) + check(batch[half:])
        findings = [line for line in out.splitlines() if FINDING.search(line)]
        if rc == 0 and not findings:
            for _, key in batch:
                if key is not None:
                    with open(os.path.join(cache, key), "w"):
                        pass
            return [(batch, 0, "")]
        return [(batch, rc, out)]

    failed = 0
    report = set()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            for parts in pool.map(check, batches(todo, workers)):
                for batch, rc, out in parts:
                    if not (rc or out):
                        continue
                    failed += len(batch)
                    lines = [line for line in out.splitlines() if re.search(r"(warning|error): ", line)]
                    names = ", ".join(p for (p, _), _ in batch)
                    report.update(lines or ["%s: clang-tidy exited with %d\n%s" % (names, rc, out)])
    finally:
        for name in os.listdir(unity_dir):
            os.remove(os.path.join(unity_dir, name))
        os.rmdir(unity_dir)
    prune(cache, 60)
    for line in sorted(report):
        print(line, file=sys.stderr)
    print("tidy: %d files, %d unchanged since a clean check, %d checked, %d with findings"
          % (len(units), cached, len(units) - cached, failed), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
