#!/usr/bin/env bash
# Pack benchmark on two generated profiles: 10,000 small files with a 600 MB world, and
# 70,000 small files. Export against `zip -r -6` of the instance folder, import against
# `unzip -q` of the pack; three rounds each, alternating, medians. Prints times, ratios and
# the export's peak resident memory. Then the unit test that writes and reads back a
# 70,000-entry zip, timed as the test suite runs it (the suite itself asserts no time).
# Usage: bash bench/pack/run.sh [work-folder]   (needs ~2.5 GB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" -j2 bench_pack test_util
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-pack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
bin="$build/bench/pack/bench_pack"
echo '{"modrinth":"http://127.0.0.1:9"}' > "$work/endpoints.json"
export QUOR_ENDPOINTS_FILE="$work/endpoints.json"

now() { date +%s.%N; }
median() { python3 -c "import sys, statistics; print(statistics.median(float(x) for x in sys.argv[1:]))" "$@"; }

# scenario TITLE GEN_MODE
scenario() {
  rm -rf "$work/a" "$work/b" "$work/u" "$work/z.zip" "$work/p.quorpack"
  mkdir -p "$work/a" "$work/b"
  HOME="$work/a" "$bin" "$2" "$work" >/dev/null
  local instance exp_t=() zip_t=() imp_t=() unz_t=() rss=0 t0 t1 secs kb
  instance="$(echo "$work"/a/.quorlauncher/instances/*)"
  for round in 1 2 3; do
    rm -f "$work/z.zip"
    t0=$(now); (cd "$instance" && zip -r -6 -q "$work/z.zip" .); t1=$(now)
    zip_t+=("$(python3 -c "print($t1 - $t0)")")
    read -r _ secs kb < <(HOME="$work/a" "$bin" export "$work/p.quorpack")
    exp_t+=("$secs"); [ "$kb" -gt "$rss" ] && rss=$kb
    rm -rf "$work/u"
    t0=$(now); unzip -q "$work/p.quorpack" -d "$work/u"; t1=$(now)
    unz_t+=("$(python3 -c "print($t1 - $t0)")")
    rm -rf "$work/b/.quorlauncher"
    read -r _ secs _ < <(HOME="$work/b" "$bin" import "$work/p.quorpack")
    imp_t+=("$secs")
  done
  echo "$1 (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  python3 - "$(median "${exp_t[@]}")" "$(median "${zip_t[@]}")" "$(median "${imp_t[@]}")" "$(median "${unz_t[@]}")" \
    "$rss" "$(stat -c %s "$work/p.quorpack")" "$(stat -c %s "$work/z.zip")" "${exp_t[*]}" "${zip_t[*]}" "${imp_t[*]}" \
    "${unz_t[*]}" <<'PY'
import sys
e, z, i, u = map(float, sys.argv[1:5]); rss, pack, zipped = map(int, sys.argv[5:8])
runs = lambda k: ", ".join(f"{float(x):.2f}" for x in sys.argv[k].split())
print(f"  export  {e:7.2f} s   zip -r -6 {z:7.2f} s   ratio {e / z:.2f} vs zip -r -6 (target <= 1.30)   runs [{runs(8)}] / [{runs(9)}]")
print(f"  import  {i:7.2f} s   unzip -q  {u:7.2f} s   ratio {i / u:.2f} vs unzip -q (target <= 1.30)   runs [{runs(10)}] / [{runs(11)}]")
print(f"  export peak memory {rss / 1024:.1f} MB (target < 150 MB); pack {pack / 1e6:.1f} MB, zip {zipped / 1e6:.1f} MB")
PY
}

scenario "10,000 small files and a 600 MB world" gen
scenario "70,000 small files" gen-many

many_zip_test() {
  local t0 t1 runs=()
  for round in 1 2 3; do
    t0=$(now)
    "$build/tests/test_util" --gtest_filter=ZipFileWriter.ManyEntriesGetZip64RecordsAndReadBack >/dev/null
    t1=$(now)
    runs+=("$(python3 -c "print($t1 - $t0)")")
  done
  echo "70,000-entry zip test, no yardstick: the goal is an absolute time (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  printf '  median %.2f s (target < 10 s)   runs [%s]\n' "$(median "${runs[@]}")" "$(printf '%.2f ' "${runs[@]}")"
}
many_zip_test
