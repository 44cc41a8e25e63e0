#!/usr/bin/env python3
"""Only src/platform talks to the operating system.

    lint-boundary.py ROOT [ALLOW_FILE]
    lint-boundary.py --symbols BUILD_DIR ROOT [ALLOW_FILE]

The first form reads every tracked C++ file below ROOT/src except src/platform and fails on a
call or word that reaches the system past the platform layer. Comments are left out; string
literals are blanked.

The second form reads what the built objects of those files actually call: the undefined
symbols of every object that BUILD_DIR's compile_commands.json makes from a source below
ROOT/src outside src/platform (nm, demangled). A call reaches the same symbol however it is
spelt: unqualified and found through its argument, through another namespace alias or a using
declaration, behind a macro; and the symbol tells overloads apart (last_write_time's setter
from its getter). The text rules stay for what an object cannot show: per-system
conditionals, system headers, and code this system's build does not compile.

RULES below is the one list of both: each word with why it stays behind the platform layer,
its text pattern and its symbol pattern (either may be absent).

ALLOW_FILE (default ROOT/scripts/boundary-allow.txt) lists what may stay, one entry a line:
    PATH WORD  reason
PATH a file below ROOT, WORD one of RULES' words. An entry without a reason fails, and so does
one that no longer matches anything, so the list only shrinks: an entry of a word with a
symbol pattern is judged by the second form (used when either the text or the objects show
it), the others by the first.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from collections import namedtuple
from pathlib import Path

Rule = namedtuple("Rule", "why text symbol")

# The file-changing calls of std::filesystem, as the demangled symbol begins.
FS = r"^std::filesystem::(?:__cxx11::)?"
PATH_ARG = r"\(std::filesystem::(?:__cxx11::)?path const&"

RULES = {
    "fs::create_directories": Rule(
        "file changes go through the file layer, which has the tests' failure seam and the long-path form",
        r"\b(?:fs|filesystem)::create_director(?:y|ies)\s*\(",
        FS + r"create_director(?:y|ies)\("),
    "fs::remove": Rule(
        "as fs::create_directories; a removal also must not follow a link out of the data folder",
        r"\b(?:fs|filesystem)::remove(?:_all)?\s*\(",
        FS + r"remove(?:_all)?\("),
    "fs::copy": Rule(
        "as fs::create_directories",
        r"\b(?:fs|filesystem)::copy(?:_file|_symlink)?\s*\(",
        FS + r"copy(?:_file|_symlink)?\("),
    "fs::rename": Rule(
        "as fs::create_directories; a rename onto a file another program holds open needs the system's own form",
        r"\b(?:fs|filesystem)::rename\s*\(",
        FS + r"rename\("),
    "fs::link": Rule(
        "as fs::create_directories",
        r"\b(?:fs|filesystem)::create_(?:hard_link|symlink|directory_symlink)\s*\(",
        FS + r"create_(?:hard_link|symlink|directory_symlink)\("),
    "fs::permissions": Rule(
        "as fs::create_directories",
        r"\b(?:fs|filesystem)::(?:permissions|resize_file)\s*\(",
        FS + r"(?:permissions|resize_file)\("),
    "fs::last_write_time": Rule(
        "setting a file's time changes the file (reading it is a look and passes); the text cannot tell the two",
        None,
        FS + r"last_write_time" + PATH_ARG + r", std::chrono::"),
    "current folder": Rule(
        "the process's current folder is shared by every thread and every program it starts (reading it passes)",
        r"\b(?:_w)?chdir\s*\(",
        FS + r"current_path" + PATH_ARG + r"|^_?w?chdir$|^fchdir$"),
    "getenv": Rule(
        "the environment is read through the platform layer, which decodes it on every system and which tests replace",
        r"\b(?:_w|secure_)?(?:getenv|setenv|putenv|unsetenv)\s*\(|\b_?environ\b",
        r"^(?:secure_)?getenv$|^(?:setenv|putenv|unsetenv|clearenv)$|^_*environ$"),
    "pthread_": Rule(
        "threads and signals of the system's own API live in platform/threads.h",
        r"\bpthread_\w+",
        r"^pthread_(?:create|detach|kill|cancel|exit|sigmask|sigqueue|attr_\w+|setname_np|setaffinity_np)$"),
    "signal": Rule(
        "signal handling is the process's, set once in platform/threads.h",
        None,
        r"^(?:signal|sigaction|raise|sigprocmask|sigwait|sigwaitinfo|sigtimedwait|alarm|sigaltstack)$"),
    "detached thread": Rule(
        "a thread nobody joins may outlive the statics it uses; base::spawn_thread holds the program open until it ends",
        r"\.\s*detach\s*\(\s*\)",
        r"^std::thread::detach\(\)$"),
    "_WIN32": Rule(
        "what differs by system is in the per-system files of src/platform",
        r"\b(?:_WIN32|_WIN64|__linux__|__APPLE__|_MSC_VER|__MINGW32__)\b",
        None),
    "file stream": Rule(
        "files are opened through the file layer (its failure seam, long paths, no inherited handles)",
        r"\b(?:_w)?fopen\s*\(|\bstd::(?:[io]?fstream|remove|rename)\b(?!\s*<)",
        r"^std::basic_(?:[io]?fstream|filebuf)<|^_?w?fopen(?:64)?$|^f?reopen(?:64)?$|^fdopen$"),
    "file call": Rule(
        "as file stream: the C library's own file changes skip the file layer",
        None,
        r"^(?:remove|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|rmdir|chmod|fchmod|fchmodat|truncate(?:64)?|"
        r"link|linkat|symlink|symlinkat|creat(?:64)?|open(?:64)?|__open(?:64)?_2|openat(?:64)?|utimes?|utimensat)$"),
    "process": Rule(
        "programs are started through platform/process.h, which closes inherited handles and tracks the child",
        r"\b(?:popen|fork|execv\w*|execl\w*|posix_spawn\w*)\s*\(|\bstd::system\s*\(|::kill\s*\(",
        r"^(?:system|popen|pclose|fork|vfork|execv\w*|execl\w*|fexecve|posix_spawnp?|kill|killpg|waitpid|wait4?)$"),
    "shared library": Rule(
        "libraries are opened on demand through platform/shared_library.h",
        None,
        r"^dl(?:open|mopen|sym|vsym|close|error)$"),
    "system header": Rule(
        "the system's headers are included only by the platform layer",
        r"#\s*include\s*<(?:unistd\.h|windows\.h|pthread\.h|sys/[\w/]+\.h|fcntl\.h|signal\.h|csignal|dlfcn\.h|fstream)>",
        None),
}
TEXT = {word: re.compile(rule.text) for word, rule in RULES.items() if rule.text}
SYMBOL = {word: re.compile(rule.symbol) for word, rule in RULES.items() if rule.symbol}

STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"' + r"|'(?:[^'\\\n]|\\.)*'")


def code_lines(text):
    """The lines of a C++ file with comments removed and literals blanked, numbered from 1."""
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        out = []
        i = 0
        if line.lstrip().startswith("#include"):
            yield number, line
            continue
        line = STRING.sub('""', line)
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_block, i = False, end + 2
            elif line.startswith("//", i):
                break
            elif line.startswith("/*", i):
                in_block, i = True, i + 2
            else:
                out.append(line[i])
                i += 1
        yield number, "".join(out)


def read_allow(path):
    allowed, problems = {}, []
    if not path.exists():
        return allowed, problems
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        file = line.split()[0]
        rest = line[len(file):].strip()
        word = next((w for w in sorted(RULES, key=len, reverse=True) if rest.startswith(w + " ") or rest == w), None)
        if word is None:
            problems.append(f"{path.name}:{number}: names no known word ({', '.join(RULES)})")
            continue
        reason = rest[len(word):].strip()
        if not reason:
            problems.append(f"{path.name}:{number}: {file} {word} has no reason")
            continue
        allowed[(file, word)] = number
    return allowed, problems


def outside_platform(rel):
    return rel.startswith("src/") and not rel.startswith("src/platform/")


def tracked_sources(root):
    out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--", "src/*.cpp", "src/*.h", "src/*.in"],
                         check=True, capture_output=True).stdout
    return sorted(f for f in out.decode().split("\0") if f and outside_platform(f))


def text_findings(root):
    """(file, word, where) of every text rule's match."""
    for rel in tracked_sources(root):
        text = (root / rel).read_text(encoding="utf-8", errors="replace")
        for number, line in code_lines(text):
            for word, rx in TEXT.items():
                if rx.search(line):
                    yield rel, word, f"{rel}:{number}: {word} outside src/platform: {line.strip()}"


def object_of(entry):
    """The object a compile command writes: its "output", else the argument after -o."""
    if "output" in entry:
        return entry["output"]
    args = entry.get("arguments") or shlex.split(entry.get("command", ""))
    for flag, value in zip(args, args[1:]):
        if flag == "-o":
            return value
    return next((a[2:] for a in args if a.startswith("-o") and len(a) > 2), None)


def built_objects(build, root):
    """{object path: source below ROOT} of the compile commands; problems when they cannot be read."""
    commands = build / "compile_commands.json"
    if not commands.exists():
        return {}, [f"{commands} is missing: configure and build first"]
    objects, problems = {}, []
    for entry in json.loads(commands.read_text(encoding="utf-8")):
        source = Path(entry["directory"], entry["file"]).resolve()
        if "/Unity/" in source.as_posix():
            problems.append(f"{source}: a unity build joins sources into one object; the check needs one object a source")
            continue
        try:
            rel = source.relative_to(root).as_posix()
        except ValueError:
            continue
        if not outside_platform(rel):
            continue
        output = object_of(entry)
        if output is None:
            problems.append(f"{commands} names no object for {rel}")
            continue
        obj = Path(entry["directory"], output)
        if not obj.exists():
            problems.append(f"{rel}: its object {obj} is not built: build first")
            continue
        objects[str(obj)] = rel
    if not objects and not problems:
        problems.append(f"{commands} compiles no source of src/ outside src/platform")
    return objects, problems


def undefined_symbols(objects, nm):
    """(object, demangled symbol) of every undefined symbol, strong or weak."""
    names = sorted(objects)
    for start in range(0, len(names), 200):
        batch = names[start:start + 200]
        out = subprocess.run([nm, "--undefined-only", "--demangle", "--print-file-name", *batch],
                             check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            obj, sep, rest = line.partition(": ")
            if not sep or obj not in objects:
                continue
            parts = rest.split(None, 1)
            if len(parts) == 2:
                yield obj, parts[1]


def symbol_findings(build, root, nm):
    objects, problems = built_objects(build, root)
    findings = [(None, None, p) for p in problems]
    for obj, symbol in undefined_symbols(objects, nm):
        for word, rx in SYMBOL.items():
            if rx.search(symbol):
                rel = objects[obj]
                findings.append((rel, word, f"{rel}: {word} outside src/platform: calls {symbol}"))
    return findings, len(objects)


def main():
    args = sys.argv[1:]
    build = None
    if args[:1] == ["--symbols"]:
        build, args = Path(args[1]).resolve(), args[2:]
    root = Path(args[0]).resolve()
    allow_path = Path(args[1]) if len(args) > 1 else root / "scripts" / "boundary-allow.txt"
    allowed, problems = read_allow(allow_path)

    texts = list(text_findings(root))
    if build is None:
        findings, judged, name, seen = texts, lambda word: word not in SYMBOL, "boundary", ""
    else:
        findings, count = symbol_findings(build, root, os.environ.get("NM", "nm"))
        judged, name, seen = lambda word: word in SYMBOL, "boundary symbols", f"{count} object(s), "
    used = set()
    for rel, word, text in findings:
        if rel is not None and (rel, word) in allowed:
            used.add((rel, word))
        elif text not in problems:
            problems.append(text)
    used.update((rel, word) for rel, word, _ in texts if (rel, word) in allowed)
    for (file, word), number in allowed.items():
        if judged(word) and (file, word) not in used:
            problems.append(f"{allow_path.name}:{number}: {file} {word} matches nothing any more")
    for p in problems:
        print("FAIL " + p)
    if problems:
        print(f"{name}: {len(problems)} problem(s); move the call into src/platform or allow it with a reason")
        return 1
    print(f"{name}: ok ({seen}{len(used)} allowed use(s))")
    return 0


if __name__ == "__main__":
    sys.exit(main())
