#!/usr/bin/env bash
# The code's formatter and linters.
#
#   scripts/lint.sh --fix            format every C++ file (.clang-format) and every web source
#                                    file (Prettier) in place
#   scripts/lint.sh [STEP...]        check; STEP is format, boundary, symbols, tidy or web (all five
#                                    when none given)
#
# format: clang-format over the C++ of src/, tests/, bench/ and companion/; fails on any file
#         that --fix would change.
# boundary: no code of src/ outside src/platform calls the system itself (file-changing
#         std::filesystem calls, environment, pthread, per-system conditionals, file streams,
#         process starts, system headers; scripts/lint-boundary.py), but what
#         scripts/boundary-allow.txt lists with its reason.
# symbols: the same boundary in what the build's objects call: the undefined symbols of every
#         object of src/ outside src/platform (nm; NM chooses the tool) against the same rules
#         and allow-list, so no spelling of a call slips past the text (an unqualified name, an
#         alias, a using declaration, a setter overload). Needs the build (BUILD_DIR).
# tidy:   clang-tidy (.clang-tidy) over every source file of src/, in parallel, with the build's
#         compile_commands.json (BUILD_DIR, default build/); the build must have run first, since
#         some headers are generated. Fails on any finding. A file is checked again only when
#         its preprocessed text (every header included), its compile command or the
#         configuration changed since its last clean check (scripts/tidy-cached.py; the keys
#         live in TIDY_CACHE, default ~/.cache/quorlauncher/lint-tidy, outside any checkout:
#         another clone, worktree or fresh build folder of the same text finds them), so a
#         rerun costs little more than running the preprocessor over src/.
# web:    Prettier over web/shared, web/launcher and web/kilnworks (web/.prettierrc.json; fails on
#         any file `scripts/lint.sh --fix` would change), ESLint over the same with its type-aware
#         rules (web/eslint.config.js; fails on any finding), then each front end's own type check
#         (`npm run check`: svelte-check with the package's tsconfig.json). The test command runs
#         the same checks as the web_format, web_lint and web_*_check entries.
# JOBS (default: number of cores) sets the parallel clang-format and clang-tidy processes.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
CLANG_TIDY=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}
TIDY_CACHE=${TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorlauncher/lint-tidy}

# Tracked files only: build folders, node_modules and generated sources stay out.
cxx_files() {
  git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'companion/*.cpp'
}

run_format() {
  local mode=$1
  if [ "$mode" = fix ]; then
    cxx_files | xargs -0 -n 40 -P "$JOBS" "$CLANG_FORMAT" -i --style=file
  else
    cxx_files | xargs -0 -n 40 -P "$JOBS" "$CLANG_FORMAT" --dry-run --Werror --style=file
  fi
}

run_tidy() {
  if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
    echo "lint: $BUILD_DIR/compile_commands.json is missing: configure and build first" >&2
    return 1
  fi
  python3 scripts/tidy-cached.py "$BUILD_DIR" src "$JOBS" "$CLANG_TIDY" "$TIDY_CACHE"
}

run_web() {
  local d rc=0
  if [ ! -x web/node_modules/.bin/prettier ]; then
    echo "lint: web has no node_modules (scripts/setup.sh installs them)" >&2
    rc=1
  else
    (cd web && npm run --silent format:check) || rc=1
    (cd web && npm run --silent lint) || rc=1
  fi
  for d in web/shared web/launcher web/kilnworks; do
    if [ ! -x "$d/node_modules/.bin/svelte-check" ]; then
      echo "lint: $d has no node_modules (scripts/setup.sh installs them)" >&2
      rc=1
      continue
    fi
    (cd "$d" && npm run --silent check) || rc=1
  done
  return $rc
}

if [ "${1:-}" = --fix ]; then
  run_format fix
  (cd web && npm run --silent format)
  exit 0
fi

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(format boundary symbols tidy web)
failed=()
for step in "${steps[@]}"; do
  case "$step" in
    format) run_format check || failed+=(format) ;;
    boundary) python3 scripts/lint-boundary.py . || failed+=(boundary) ;;
    symbols) python3 scripts/lint-boundary.py --symbols "$BUILD_DIR" . || failed+=(symbols) ;;
    tidy) run_tidy || failed+=(tidy) ;;
    web) run_web || failed+=(web) ;;
    *) echo "lint: unknown step '$step' (format, boundary, symbols, tidy, web or --fix)" >&2; exit 2 ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
