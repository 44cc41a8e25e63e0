#!/usr/bin/env bash
# Every program the README tells a reader to run from the build folder (`build/NAME`) is one
# that scripts/run.sh, the README's first command, builds: a reader who ran only that command
# otherwise meets "No such file or directory". A program is a NAME that this build made as an
# executable file at the build folder's top (the whole build has run before the tests);
# folders and logs under build/ are not programs.
#   run_targets_test.sh BUILD_DIR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
line=$(grep -E '^cmake --build build .*--target ' "$repo/scripts/run.sh") || {
  echo "FAIL scripts/run.sh: no 'cmake --build build ... --target' line"
  exit 1
}
built=" ${line#*--target } "
missing=()
checked=()
for name in $(grep -oE 'build/[A-Za-z0-9_.-]+' "$repo/README.md" | sed 's|^build/||' | sort -u); do
  [ -f "$build/$name" ] && [ -x "$build/$name" ] || continue
  checked+=("$name")
  [[ $built == *" $name "* ]] || missing+=("$name")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL the README runs build/{${missing[*]}}, which scripts/run.sh does not build (it builds:${built% })"
  exit 1
fi
echo "ok   scripts/run.sh builds every program the README runs: ${checked[*]}"
