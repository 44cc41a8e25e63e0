#!/usr/bin/env python3
"""Window start-up benchmark.

Measures, under one Xvfb server, the time from process start until the launcher page's
first command has been answered (the test build of the program, quorlauncher-test, reports
that moment), against the time a bare WebKitGTK program (bare_webview, set up with the
launcher's web-view settings and WebKit's default hardware-acceleration policy) needs to run
the same page, the launcher's own build (web/launcher/dist), from a private scheme up to the
first answer to it (every message answered at once with a null result). Both run the same
scripts before that answer, so the ratio is the cost of the launcher's shell and core. Prints
the medians and their ratio (the target is at most 1.15), then the idle memory of the real
program: the resident set (RSS) and the proportional set (PSS, shared pages divided among
their users) of the launcher and all its child processes (the web view's processes) a few
seconds after its web process started, beside the bare program's with the same page, as
medians of --idle-runs readings, and their ratios (the target is at most 1.1).

Each idle reading is also broken down per process (UI, web and network process): RSS, PSS
split into anonymous, file-backed and shared memory, and the thread count.

    bench/window/bench.py [--build BUILD_DIR] [--page PAGE_DIR] [--runs N (0: memory only)]
                          [--idle-runs N (0: start-up only)]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise SystemExit("no free X display number")


def timed(cmd, env, pattern):
    t0 = time.monotonic_ns()
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120).stdout
    m = re.search(pattern, out)
    if not m:
        raise SystemExit(f"{cmd[0]} did not report: {out[-500:]}")
    return (int(m.group(1)) - t0) / 1e6


ROLLUP_FIELDS = ("Rss", "Pss", "Pss_Anon", "Pss_File", "Pss_Shmem", "Anonymous")


def process_memory_kib(pid):
    """(name, {smaps_rollup field: kB, "Threads": n}) of one process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            name = re.search(r"Name:\s+(\S+)", f.read()).group(1)
        with open(f"/proc/{pid}/smaps_rollup") as f:
            rollup = f.read()
        threads = len(os.listdir(f"/proc/{pid}/task"))
    except (OSError, AttributeError):
        return None
    fields = {k: int(m.group(1)) if (m := re.search(rf"^{k}:\s+(\d+)", rollup, re.M)) else 0 for k in ROLLUP_FIELDS}
    fields["Threads"] = threads
    return name, fields


def tree_processes(pid):
    """[(name, fields)] of the process and all its descendants."""
    children = {}
    for p in os.listdir("/proc"):
        if not p.isdigit():
            continue
        try:
            with open(f"/proc/{p}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(ppid, []).append(int(p))
        except (OSError, IndexError, ValueError):
            pass
    out, stack = [], [pid]
    while stack:
        p = stack.pop()
        if (m := process_memory_kib(p)) is not None:
            out.append(m)
        stack.extend(children.get(p, []))
    return out


def tree_memory_kib(pid):
    """(RSS, PSS, per-process readings) of the process and all its descendants."""
    procs = tree_processes(pid)
    return sum(f["Rss"] for _, f in procs), sum(f["Pss"] for _, f in procs), procs


def idle_memory(cmd, env, settle):
    """Reads the tree `settle` seconds after its web process exists: on a loaded machine a fixed
    wait from the start could read a program whose page is not there yet."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while "WebKitWebProces" not in (name for name, _ in tree_processes(proc.pid)):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise SystemExit(f"{cmd[0]} started no web process")
        time.sleep(0.2)
    time.sleep(settle)
    reading = tree_memory_kib(proc.pid)
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return reading


def print_breakdown(label, runs):
    """Per process (by name), the medians over the runs of its rollup fields, in MiB: where a
    difference between the two programs lives (UI, web or network process; anonymous memory
    such as heaps, stacks and backing stores vs file-backed library and font pages)."""
    by_name = {}
    for _, _, procs in runs:
        for name, fields in procs:
            by_name.setdefault(name, []).append(fields)
    for name in sorted(by_name):
        readings = by_name[name]
        med = {k: statistics.median(r[k] for r in readings) for k in (*ROLLUP_FIELDS, "Threads")}
        print(f"  {label[:8]:<8} {name[:16]:<16}: RSS {med['Rss'] / 1024:6.1f}  PSS {med['Pss'] / 1024:6.1f} "
              f"(anon {med['Pss_Anon'] / 1024:6.1f}, file {med['Pss_File'] / 1024:5.1f}, "
              f"shmem {med['Pss_Shmem'] / 1024:5.1f})  anon RSS {med['Anonymous'] / 1024:6.1f}  "
              f"threads {med['Threads']:.0f}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"),
                    help="a build with the window (read only; nothing is built or written there)")
    ap.add_argument("--page", default=os.path.join(HERE, "..", "..", "web", "launcher", "dist"),
                    help="the launcher page's build the bare program runs (the build makes it)")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--idle-runs", type=int, default=3)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    bare = os.path.join(build, "bench", "bare_webview")
    app_test = os.path.join(build, "quorlauncher-test")
    app = os.path.join(build, "quorlauncher")
    for p in (bare, app_test, app):
        if not os.path.exists(p):
            raise SystemExit(f"missing {p}: build the targets bare_webview, quorlauncher-test and quorlauncher")
    page = os.path.abspath(args.page)
    if not os.path.exists(os.path.join(page, "index.html")):
        raise SystemExit(f"no page in {page}: build the launcher first")
    if not shutil.which("Xvfb"):
        raise SystemExit("Xvfb is not installed")

    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="quor-bench-")
    try:
        time.sleep(1.0)
        print(f"machine load at the start   : {' '.join(f'{x:.1f}' for x in os.getloadavg())} on {os.cpu_count()} cores")
        env = dict(os.environ, DISPLAY=display, HOME=home)
        ma = mb = None
        if args.runs > 0:
            # One warm-up each so both start from the same file-system cache.
            timed([bare, page], env, r"first_reply_ns (\d+)")
            timed([app_test], dict(env, QUOR_TEST_FIRST_REPLY="1"), r'"first_reply_ns":(\d+)')
            bare_ms, app_ms = [], []
            for _ in range(args.runs):
                bare_ms.append(timed([bare, page], env, r"first_reply_ns (\d+)"))
                app_ms.append(timed([app_test], dict(env, QUOR_TEST_FIRST_REPLY="1"), r'"first_reply_ns":(\d+)'))
            mb, ma = statistics.median(bare_ms), statistics.median(app_ms)
            # Each launcher run follows a bare run; on a shared machine the load moves between
            # pairs more than within one, so the median of the pairs' ratios is the steadier figure.
            paired = statistics.median(a / b for a, b in zip(app_ms, bare_ms))
            print(f"bare WebKitGTK, same page: median {mb:8.1f} ms  runs {[round(x) for x in bare_ms]}")
            print(f"launcher first invoke      : median {ma:8.1f} ms  runs {[round(x) for x in app_ms]}")
            print(f"ratio                      : {ma / mb:.2f} of the medians, {paired:.2f} median of the pairs "
                  f"(target <= 1.15)")
        # Start-up times under a loaded machine spread widely; the load says how far to trust them.
        print(f"machine load (1, 5, 15 min): {' '.join(f'{x:.1f}' for x in os.getloadavg())} on {os.cpu_count()} cores")

        startup_ok = ma is None or ma <= 1.15 * mb
        if args.idle_runs <= 0:
            return 0 if startup_ok else 1
        idle = {}
        for label, cmd in (("launcher", [app]), ("bare WebKitGTK", [bare, page, "--stay"])):
            runs = [idle_memory(cmd, env, 8.0) for _ in range(args.idle_runs)]
            rss = statistics.median(r[0] for r in runs)
            pss = statistics.median(r[1] for r in runs)
            print(f"idle {label:<21}: RSS {rss / 1024:6.1f} MiB  PSS {pss / 1024:6.1f} MiB  "
                  f"RSS runs {[round(r[0] / 1024) for r in runs]}")
            print_breakdown(label, runs)
            idle[label] = (rss, pss)
        l, b = idle["launcher"], idle["bare WebKitGTK"]
        print(f"idle ratio                 : RSS {l[0] / b[0]:.2f}  PSS {l[1] / b[1]:.2f} (target <= 1.10)")
        return 0 if startup_ok and l[0] <= 1.1 * b[0] else 1
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
