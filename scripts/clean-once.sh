#!/usr/bin/env bash
# Runs a check only when what it reads differs from what it once passed on.
#
#   scripts/clean-once.sh NAME PATH... -- COMMAND [ARG...]
#
# The key is a hash of NAME, the command line, Node's version and the contents and names of
# every file under the PATHs (node_modules, build output and the browser tests' page left out,
# but each node_modules' own lock file kept, so an upgraded package counts). A pass leaves a
# stamp of that key in QUOR_CHECK_CACHE (default ~/.cache/quorlauncher/clean-once), outside any
# checkout, so a rerun, a fresh clone or another worktree of the same text skips the check; a
# failure leaves none. The checks it guards read the types of whole packages (ESLint's type-aware
# rules, svelte-check), so any changed file re-runs the whole check: caching file by file would
# miss a change in one file that breaks another. Stamps unused for 60 days are removed.
set -euo pipefail
name=$1; shift
paths=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do paths+=("$1"); shift; done
[ "${1:-}" = -- ] || { echo "usage: clean-once.sh NAME PATH... -- COMMAND [ARG...]" >&2; exit 2; }
shift
cache=${QUOR_CHECK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorlauncher/clean-once}
mkdir -p "$cache"

key=$(
  {
    printf '%s\0' "$name" "$@"
    node --version 2>/dev/null || true
    find "${paths[@]}" \( -name node_modules -o -name dist -o -name .page \) -prune -o -type f -print0 | sort -z |
      xargs -0 -r sha256sum
    for p in "${paths[@]}"; do
      if [ -f "$p/node_modules/.package-lock.json" ]; then sha256sum "$p/node_modules/.package-lock.json"; fi
    done
  } | sed "s|$PWD/||g" | sha256sum | cut -c1-64
)
stamp=$cache/$name-$key
if [ -e "$stamp" ]; then
  touch "$stamp"
  echo "$name: unchanged since it last passed (stamp $stamp)"
  exit 0
fi
"$@"
: >"$stamp"
find "$cache" -type f -mtime +60 -delete 2>/dev/null || true
