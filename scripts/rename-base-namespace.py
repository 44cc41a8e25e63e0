#!/usr/bin/env python3
"""Moves the declarations of src/base from `namespace quor::app` into `namespace quor::base`
and rewrites their uses across src/, tests/ and bench/. Re-runnable: on a tree where base is
already moved it finds nothing to do.

  python3 rename-base-namespace.py [--root DIR] [--dry-run]

What it rewrites:
  1. src/base/* and tests/base/*: `namespace quor::app` -> `namespace quor::base` (openings
     and closing comments).
  2. Everywhere: `app::NAME` / `quor::app::NAME` -> `base::NAME` / `quor::base::NAME` when
     NAME is declared by base (the list is read from base's headers and printed).
  3. Code inside a `namespace quor::app` block outside base (the app module itself and forward
     declarations) uses base's names unqualified: those uses become `base::NAME`; names that
     are being declared there (a local `Clock& clock = ...`) are left alone. A file in such a
     block that uses `fs::` gets its own `namespace fs = std::filesystem;` (base's alias no
     longer reaches it).
  4. `using namespace quor::app;` / `using namespace app;` gain a `using namespace ...base;`
     beside them.
  5. `namespace app = quor::app;` gains `namespace base = quor::base;` beside it.
"""
import argparse
import os
import re
import sys

EXTS = (".h", ".cpp", ".hpp", ".in", ".def")
KINDS = {}  # base name -> 'namespace' | 'function' | 'other'
IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "return", "co_return", "co_await", "co_yield", "throw", "else", "case", "do", "new", "delete",
    "const", "constexpr", "static", "inline", "volatile", "typename", "mutable", "explicit",
    "virtual", "friend", "extern", "sizeof", "decltype", "noexcept", "template", "typedef",
    "not", "and", "or", "public", "private", "protected", "override", "final", "default",
}


def mask(text, comments=True):
    """Returns text of the same length with string/char literals (and comments) blanked, so
    positions found in it apply to the original."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            if comments:
                blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            if comments:
                blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                      or text[i - 1] in "u8LU"):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            blank(i + 2, j - 1)
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1:i + 2] != "u8'":
                i += 1  # digit separator 1'000
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def namespace_spans(masked):
    """Yields (start, end, full_name) for every namespace block."""
    spans = []
    stack = []  # entries: namespace name or None for other braces
    opener = re.compile(r"\bnamespace\s+([\w:]*)\s*\{")
    i = 0
    pending = {}
    for m in opener.finditer(masked):
        pending[m.end() - 1] = m.group(1)
    starts = {}
    for i, c in enumerate(masked):
        if c == "{":
            name = pending.get(i)
            stack.append(name)
            starts[len(stack)] = i
        elif c == "}":
            if not stack:
                continue
            name = stack.pop()
            if name is not None:
                full = "::".join(x for x in stack if x) + ("::" if any(stack) else "") + name
                spans.append((starts[len(stack) + 1], i, full.strip(":")))
    return spans


def skip_template(head):
    head = head.strip()
    while head.startswith("template"):
        k = head.find("<")
        depth, j = 0, k
        while j < len(head):
            if head[j] == "<":
                depth += 1
            elif head[j] == ">":
                depth -= 1
                if depth == 0:
                    break
            j += 1
        head = head[j + 1:].strip()
    return head


def declared_kind(head):
    """'namespace', 'function' or 'other' for a namespace-level declaration's head."""
    head = skip_template(head)
    if head.startswith("namespace"):
        return "namespace"
    if re.match(r"(class|struct|union|enum|using)\b", head):
        return "other"
    k = [head.find(c) for c in "(=[{"]
    k = [x for x in k if x >= 0]
    return "function" if k and head[min(k)] == "(" else "other"


def declared_name(head):
    head = skip_template(head)
    if not head:
        return None
    m = re.match(r"namespace\s+(\w+)", head)
    if m:
        return m.group(1)
    m = re.match(r"(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)", head)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", head)
    if m:
        return m.group(1)
    if head.startswith(("using ", "static_assert", "friend ", "extern \"")):
        return None
    if "operator" in head:
        return None
    cut = len(head)
    for ch in "(=[{;":
        k = head.find(ch)
        if 0 <= k < cut:
            cut = k
    m = re.search(r"(\w+(?:\s*::\s*\w+)*)\s*$", head[:cut])
    if not m or "::" in m.group(1) or head[:m.start()].rstrip().endswith("::"):
        return None  # nothing, or an out-of-class definition
    return m.group(1)


def base_names(root):
    names = set()
    base = os.path.join(root, "src", "base")
    for fn in sorted(os.listdir(base)):
        if not fn.endswith(".h"):
            continue
        text = open(os.path.join(base, fn), encoding="utf-8").read()
        masked = mask(text)
        for start, end, full in namespace_spans(masked):
            if full not in ("quor::app", "quor::base"):
                continue
            # walk the block's own level
            depth, head_start, i = 0, start + 1, start + 1
            head = None
            while i < end:
                c = masked[i]
                if c == "{":
                    if depth == 0:
                        head = masked[head_start:i]
                        name = declared_name(head)
                        if name and name not in KEYWORDS:
                            names.add(name)
                            KINDS[name] = declared_kind(head)
                        kind = skip_template(head)
                        is_type = re.match(r"(class|struct|union|enum)\b", kind) is not None
                    depth += 1
                elif c == "}":
                    depth -= 1
                    if depth == 0:
                        head_start = i + 1
                        if is_type:
                            # the declaration ends at the ';' after the body
                            j = masked.find(";", i)
                            head_start = j + 1
                            i = j
                elif c == ";" and depth == 0:
                    name = declared_name(masked[head_start:i])
                    if name and name not in KEYWORDS:
                        names.add(name)
                        KINDS[name] = declared_kind(masked[head_start:i])
                    head_start = i + 1
                i += 1
    names.discard("fs")  # base's alias for std::filesystem: each namespace keeps its own
    return names


def app_module_names(root):
    """Names the app module declares in quor::app, to report clashes with base's."""
    names = set()
    d = os.path.join(root, "src", "app")
    if not os.path.isdir(d):
        return names
    for fn in os.listdir(d):
        if fn.endswith(".h"):
            text = mask(open(os.path.join(d, fn), encoding="utf-8").read())
            for m in re.finditer(r"^(?:class|struct|enum class|using)\s+(\w+)|^[\w:<>,&* ]+?\b(\w+)\(", text, re.M):
                names.add(m.group(1) or m.group(2))
    return names


def in_spans(pos, spans):
    return any(a < pos < b for a, b in spans)


def rewrite(path, rel, text, names):
    is_base = rel.startswith(("src/base/", "tests/base/"))
    edits = []  # (start, end, replacement)
    strings_masked = mask(text, comments=False)
    full_masked = mask(text)

    # 1. base's own namespace
    if is_base:
        for m in re.finditer(r"\bnamespace quor::app\b", text):
            edits.append((m.start(), m.end(), "namespace quor::base"))

    # 2. qualified uses
    qual = re.compile(r"(?<![\w:])((?:::)?(?:quor::)?)app::(\w+)\b")
    for m in qual.finditer(strings_masked):
        if m.group(2) in names:
            edits.append((m.start(), m.end(), m.group(1) + "base::" + m.group(2)))

    # 3. unqualified uses inside quor::app blocks outside base
    added_alias = []
    if not is_base:
        spans = [(a, b) for a, b, full in namespace_spans(full_masked)
                 if full == "quor::app" or full.startswith("quor::app::")]
        if spans:
            word = re.compile(r"\b(" + "|".join(sorted(names, key=len, reverse=True)) + r")\b")
            for m in word.finditer(full_masked):
                if not in_spans(m.start(), spans):
                    continue
                before = full_masked[:m.start()].rstrip()
                if before.endswith(("::", ".", "->", "~")):
                    continue
                prev = re.search(r"(\w+)\s*$", before)
                prev_tok = prev.group(1) if prev else None
                if prev_tok in ("class", "struct", "enum", "namespace", "union", "using", "goto"):
                    continue
                if prev_tok and prev_tok not in KEYWORDS:
                    continue  # `Type NAME`: a declaration of that name
                if re.search(r"\w\s*[&*]+\s*$", before) and not re.search(r"(return|[=(,])\s*[&*]+\s*$", before):
                    continue  # `Type& NAME`
                after = full_masked[m.end():].lstrip()
                kind = KINDS.get(m.group(1), "other")
                if kind == "namespace" and not after.startswith("::"):
                    continue  # a variable of the same name
                if kind == "function" and not after.startswith(("(", "<")):
                    continue  # a variable of the same name; base's functions are called here
                if after.startswith("=") and not after.startswith("=="):
                    continue
                if after.startswith(":") and not after.startswith("::") and before.endswith(("{", ";", "}")):
                    continue  # a label
                edits.append((m.start(), m.end(), "base::" + m.group(1)))
            if re.search(r"(?<![\w:])fs::", full_masked) and not re.search(r"namespace\s+fs\s*=", full_masked):
                for a, b in spans:
                    block = full_masked[a:b]
                    if re.search(r"(?<![\w:])fs::", block):
                        # after the first namespace opening that uses fs::
                        edits.append((a + 1, a + 1, "\nnamespace fs = std::filesystem;"))
                        added_alias.append(a)
                        break

    # 4. using-directives
    for m in re.finditer(r"^([ \t]*)using namespace (::)?(quor::)?app;[ \t]*$", full_masked, re.M):
        repl_ns = (m.group(2) or "") + (m.group(3) or "") + "base"
        if re.search(r"using namespace (::)?(quor::)?base;", full_masked):
            continue
        edits.append((m.end(), m.end(), "\n" + m.group(1) + "using namespace " + repl_ns + ";"))

    # 5. a namespace alias for app: the rewritten uses need one for base beside it
    for m in re.finditer(r"^([ \t]*)namespace (\w+) = (::)?quor::app;[ \t]*$", full_masked, re.M):
        if re.search(r"namespace base = (::)?quor::base;", full_masked):
            continue
        if any(r.startswith("base::") for _, _, r in edits) or re.search(r"(?<![\w:])base::", full_masked):
            edits.append((m.end(), m.end(), "\n" + m.group(1) + "namespace base = quor::base;"))

    if not edits:
        return text
    edits.sort(key=lambda e: (e[0], e[1]))
    out, last = [], 0
    for a, b, r in edits:
        if a < last:
            continue
        out.append(text[last:a])
        out.append(r)
        last = b
    out.append(text[last:])
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--dry-run", action="store_true")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    names = base_names(root)
    if not names:
        print("no declarations of base found in quor::app or quor::base", file=sys.stderr)
        return 1
    clash = names & app_module_names(root)
    print("base names (%d): %s" % (len(names), " ".join(sorted(names))))
    if clash:
        print("warning: declared by both base and app: %s" % " ".join(sorted(clash)), file=sys.stderr)
    changed = 0
    for top in ("src", "tests", "bench"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            if "node_modules" in dirpath:
                continue
            for fn in files:
                if not fn.endswith(EXTS):
                    continue
                path = os.path.join(dirpath, fn)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                text = open(path, encoding="utf-8").read()
                new = rewrite(path, rel, text, names)
                if new != text:
                    changed += 1
                    if not args.dry_run:
                        with open(path, "w", encoding="utf-8", newline="") as f:
                            f.write(new)
    print("%s %d files" % ("would change" if args.dry_run else "changed", changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
