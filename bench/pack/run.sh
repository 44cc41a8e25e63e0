#!/usr/bin/env bash
# Pack benchmark: a profile with 10,000 small files and a 600 MB world. Export against
# `zip -r -6` of the instance folder, import against `unzip -q` of the pack; best of two runs
# each, alternating. Prints times, ratios and the export's peak resident memory.
# Usage: bash bench/pack/run.sh [work-folder]   (needs ~2.5 GB free in the work folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/lib.sh"
build="$(bench_dir build-bench)"
bench_build "$build" -j2 bench_pack
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/quor-bench-pack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
bin="$build/bench/pack/bench_pack"
mkdir -p "$work/a" "$work/b"
echo '{"modrinth":"http://127.0.0.1:9"}' > "$work/endpoints.json"
export QUOR_ENDPOINTS_FILE="$work/endpoints.json"
HOME="$work/a" "$bin" gen "$work"
instance="$(echo "$work"/a/.quorlauncher/instances/*)"

now() { date +%s.%N; }
min() { python3 -c "import sys; print(min(float(x) for x in sys.argv[1:]))" "$@"; }
exp_t=(); zip_t=(); imp_t=(); unz_t=(); rss=0
for round in 1 2; do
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
e=$(min "${exp_t[@]}"); z=$(min "${zip_t[@]}"); i=$(min "${imp_t[@]}"); u=$(min "${unz_t[@]}")
python3 - "$e" "$z" "$i" "$u" "$rss" "$(stat -c %s "$work/p.quorpack")" "$(stat -c %s "$work/z.zip")" <<'PY'
import sys
e, z, i, u = map(float, sys.argv[1:5]); rss, pack, zipped = map(int, sys.argv[5:8])
print(f"export  {e:7.2f} s   zip -r -6 {z:7.2f} s   ratio {e / z:.2f} (target <= 1.30)")
print(f"import  {i:7.2f} s   unzip -q  {u:7.2f} s   ratio {i / u:.2f} (target <= 1.30)")
print(f"export peak memory {rss / 1024:.1f} MB (target < 150 MB); pack {pack / 1e6:.1f} MB, zip {zipped / 1e6:.1f} MB")
PY
