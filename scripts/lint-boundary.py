#!/usr/bin/env python3
"""Only src/platform talks to the operating system.

    lint-boundary.py ROOT [ALLOW_FILE]

Reads every tracked C++ file below ROOT/src except src/platform and fails on a call or word that
reaches the system past the platform layer: file-changing std::filesystem calls (they skip the
file layer's failure seam and its long-path handling), environment reads, threads and signals
of the system's own API, per-system conditionals, C and C++ file streams, process starts and
the system headers behind them. Comments are left out; string literals are blanked.

ALLOW_FILE (default ROOT/scripts/boundary-allow.txt) lists what may stay, one entry a line:
    PATH WORD  reason
PATH a file below ROOT, WORD one of the names below as it is matched. An entry without a
reason, or one that no longer matches anything, fails too, so the list only shrinks.
"""
import re
import subprocess
import sys
from pathlib import Path

# word: what matches it. Each word is what an allow-list entry names.
RULES = {
    "fs::create_directories": r"\b(?:fs|filesystem)::create_director(?:y|ies)\s*\(",
    "fs::remove": r"\b(?:fs|filesystem)::remove(?:_all)?\s*\(",
    "fs::copy": r"\b(?:fs|filesystem)::copy(?:_file|_symlink)?\s*\(",
    "fs::rename": r"\b(?:fs|filesystem)::rename\s*\(",
    "fs::link": r"\b(?:fs|filesystem)::create_(?:hard_link|symlink|directory_symlink)\s*\(",
    "fs::permissions": r"\b(?:fs|filesystem)::(?:permissions|resize_file)\s*\(",
    "getenv": r"\b(?:_w)?(?:getenv|setenv|putenv|unsetenv)\s*\(",
    "pthread_": r"\bpthread_\w+",
    "_WIN32": r"\b(?:_WIN32|_WIN64|__linux__|__APPLE__|_MSC_VER|__MINGW32__)\b",
    "file stream": r"\b(?:_w)?fopen\s*\(|\bstd::(?:[io]?fstream|remove|rename)\b(?!\s*<)",
    "process": r"\b(?:popen|fork|execv\w*|execl\w*|posix_spawn\w*)\s*\(|\bstd::system\s*\(|::kill\s*\(",
    "system header": r"#\s*include\s*<(?:unistd\.h|windows\.h|pthread\.h|sys/[\w/]+\.h|fcntl\.h|signal\.h|csignal|dlfcn\.h|fstream)>",
}
COMPILED = {word: re.compile(rx) for word, rx in RULES.items()}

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


def tracked_sources(root):
    out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--", "src/*.cpp", "src/*.h", "src/*.in"],
                         check=True, capture_output=True).stdout
    files = [f for f in out.decode().split("\0") if f]
    return sorted(f for f in files if not f.startswith("src/platform/"))


def main():
    root = Path(sys.argv[1]).resolve()
    allow_path = Path(sys.argv[2]) if len(sys.argv) > 2 else root / "scripts" / "boundary-allow.txt"
    allowed, problems = read_allow(allow_path)
    used = set()
    for rel in tracked_sources(root):
        text = (root / rel).read_text(encoding="utf-8", errors="replace")
        for number, line in code_lines(text):
            for word, rx in COMPILED.items():
                if not rx.search(line):
                    continue
                if (rel, word) in allowed:
                    used.add((rel, word))
                else:
                    problems.append(f"{rel}:{number}: {word} outside src/platform: {line.strip()}")
    for (file, word), number in allowed.items():
        if (file, word) not in used:
            problems.append(f"{allow_path.name}:{number}: {file} {word} matches nothing any more")
    for p in problems:
        print("FAIL " + p)
    if problems:
        print(f"boundary: {len(problems)} problem(s); move the call into src/platform or allow it with a reason")
        return 1
    print(f"boundary: ok ({len(used)} allowed use(s))")
    return 0


if __name__ == "__main__":
    sys.exit(main())
