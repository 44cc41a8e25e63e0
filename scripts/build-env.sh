# Sourced by scripts/run.sh and scripts/test.sh: the one way the plain tree is configured, so
# the launcher that run.sh builds and the tests that test.sh builds share the build folder and
# the compiler cache, and neither command's later run rebuilds what the other compiled.

# As many processes as the cores this run may use (`nproc` honours a CPU affinity such as
# `taskset -c 0,1`): the builds, ctest's -j and the entries that start several processes of
# their own follow it.
jobs=$(nproc)

# Every tree compiles through ccache, whose cache lives in the user's cache folder
# (~/.cache/ccache), so a rerun, a fresh clone or a fresh build folder compiles only what
# changed. Paths below the checkout are hashed relative to it and the build folder is not part
# of the key, so another clone of the same sources finds the same objects.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  [ -n "${CCACHE_HASHDIR:-}" ] || export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

# The plain tree in build/, configured the same by both commands (a changed option would make
# the other command's next run reconfigure and rebuild).
configure_plain() {
  mkdir -p build
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" -DQUOR_TEST_JOBS="$jobs"
}
