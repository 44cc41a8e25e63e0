#!/usr/bin/env bash
# The platform boundary's check of what the objects call (scripts/lint-boundary.py --symbols)
# over a small tree compiled here: each spelling of a forbidden call that the text rules let
# through fails by the symbol it leaves, reads and the standard library's own use of threads
# pass, an object of src/platform may call anything, and the allow-list works as for the text.
#
#   boundary_symbols_test.sh CXX [NM]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cxx=${1:?the C++ compiler}
export NM=${2:-nm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/base" "$tmp/src/platform" "$tmp/build"
cat >"$tmp/src/platform/os_linux.cpp" <<'CPP'
#include <cstdlib>
const char* home() { return secure_getenv("HOME"); }
CPP
cat >"$tmp/build/compile_commands.json" <<JSON
[{"directory": "$tmp/build", "file": "$tmp/src/base/loud.cpp", "output": "loud.o", "command": "c++ -c loud.cpp"},
 {"directory": "$tmp/build", "file": "$tmp/src/platform/os_linux.cpp", "output": "os.o", "command": "c++ -c os_linux.cpp"}]
JSON
"$cxx" -std=c++20 -O1 -c "$tmp/src/platform/os_linux.cpp" -o "$tmp/build/os.o"
git -C "$tmp" init -q
lint() {
  git -C "$tmp" add -A && python3 "$repo/scripts/lint-boundary.py" --symbols "$tmp/build" "$tmp" "$tmp/allow.txt" 2>&1
}

failures=0
# case: the body of src/base/loud.cpp (after the includes; empty: the object is not built), the
# allow-list, expected status, text the output holds
check() {
  local name=$1 body=$2 allow=$3 want_rc=$4 want_text=$5 out rc=0
  printf '#include <cstdlib>\n#include <filesystem>\n#include <mutex>\n#include <thread>\n%b\n' "$body" >"$tmp/src/base/loud.cpp"
  printf '%b' "$allow" >"$tmp/allow.txt"
  rm -f "$tmp/build/loud.o"
  if [ -n "$body" ] && ! out=$("$cxx" -std=c++20 -O1 -c "$tmp/src/base/loud.cpp" -o "$tmp/build/loud.o" 2>&1); then
    echo "FAIL $name: the case does not compile:"
    echo "$out"
    failures=$((failures + 1))
    return
  fi
  out=$(lint) || rc=$?
  if [ "$rc" != "$want_rc" ] || ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL $name: status $rc (want $want_rc), output lacks '$want_text':"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
check "reads, looks and the library's own threads pass" \
  'namespace fs = std::filesystem;
   bool look(const fs::path& p) { return fs::exists(p) && fs::last_write_time(p) < fs::file_time_type::max(); }
   fs::path here() { return fs::current_path(); }
   void wait() { std::mutex m; std::lock_guard lk(m); std::thread t([] {}); t.join(); }' "" 0 "boundary symbols: ok (1 object(s)"
check "an unqualified remove(p)" \
  'void f(const std::filesystem::path& p) { remove(p); }' "" 1 \
  "src/base/loud.cpp: fs::remove outside src/platform: calls std::filesystem::remove("
check "another namespace alias" \
  'namespace stdfs = std::filesystem;
   void f(const stdfs::path& p) { stdfs::remove_all(p); }' "" 1 "fs::remove outside src/platform: calls std::filesystem::remove_all("
check "a using declaration" \
  'using std::filesystem::rename;
   void f(const std::filesystem::path& a, const std::filesystem::path& b) { rename(a, b); }' "" 1 \
  "fs::rename outside src/platform: calls std::filesystem::rename("
check "last_write_time as a setter" \
  'void f(const std::filesystem::path& p) { last_write_time(p, std::filesystem::file_time_type::clock::now()); }' "" 1 \
  "fs::last_write_time outside src/platform: calls std::filesystem::last_write_time("
check "current_path(p)" \
  'void f(const std::filesystem::path& p) { current_path(p); }' "" 1 \
  "current folder outside src/platform: calls std::filesystem::current_path("
check "secure_getenv" 'const char* f() { return secure_getenv("HOME"); }' "" 1 \
  "getenv outside src/platform: calls secure_getenv"
check "system" 'int f() { return system("true"); }' "" 1 "process outside src/platform: calls system"
check "environ" 'extern char** environ;
   char* f() { return environ[0]; }' "" 1 "getenv outside src/platform: calls environ"
check "a detached thread" 'void f() { std::thread([] {}).detach(); }' "" 1 \
  "detached thread outside src/platform: calls std::thread::detach()"
check "a C file call" 'int f(const char* p) { return std::remove(p); }' "" 1 "file call outside src/platform: calls remove"
check "an allowed use with its reason" 'void f() { std::thread([] {}).detach(); }' \
  'src/base/loud.cpp detached thread  a reason\n' 0 "1 allowed use"
check "an allow-list entry that matches nothing" 'int f() { return 0; }' \
  'src/base/loud.cpp fs::remove  once needed\n' 1 "matches nothing any more"
check "an object not built" "" "" 1 "is not built: build first"
[ "$failures" = 0 ] || exit 1
