#!/usr/bin/env bash
# Page benchmarks in Chromium, none of them a test: 50,000 game lines into the console with no
# page task over 50 ms; the studio's start with a 5 MB store within 1.5 times reading and
# parsing that text plus drawing the first list; the block, item, entity, gameplay and GUI
# editors on screen within 100 ms of the click on a project of 500 elements. Each prints its
# figures and fails when one misses its goal. Needs tests/web's packages (scripts/setup.sh);
# builds its own copy of the page (tests/web/.page, as the browser tests do). Run it on an
# otherwise quiet machine: a task's length is what the machine's other work leaves it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root/tests/web"
# One file at a time: files side by side would take the CPU from the page each one measures.
QUOR_BENCH=1 exec npm exec --no -- vitest run --config perf.vitest.config.ts --no-file-parallelism "$@"
