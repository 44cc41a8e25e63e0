#!/usr/bin/env bash
# Cross-builds the core's C libraries for 64-bit Windows (x86_64-w64-mingw32) from Debian's
# source packages into one prefix kept on the machine. A library is rebuilt only when its
# Debian version changes (the prefix keeps a stamp per library), so a second run takes seconds.
#   scripts/mingw-deps.sh [PREFIX]      (default: $QUOR_MINGW_PREFIX or /opt/quor-mingw)
# Needs deb-src entries for the machine's archive (scripts/setup.sh adds them), the mingw-w64
# cross compilers and Debian's libz-mingw-w64-dev (zlib is taken from that package).
# TLS is Windows' own (Schannel) and digests use Windows' CNG, so no OpenSSL is built.
set -euo pipefail

PREFIX=${1:-${QUOR_MINGW_PREFIX:-/opt/quor-mingw}}
WORK=$PREFIX/.work
HOST=x86_64-w64-mingw32
CC=$HOST-gcc-posix
CXX=$HOST-g++-posix
JOBS=${QUOR_MINGW_JOBS:-$(nproc)}
mkdir -p "$PREFIX/stamps" "$WORK"
# One run at a time: a second one (the test command's Windows run while its background
# refresh is still building) waits here, then finds the stamps current.
exec 9>"$PREFIX/.lock"
flock 9

log() { printf '[mingw-deps] %s\n' "$*" >&2; }

# The source of a package from the newest suite that really serves it (an index can name a
# security update whose files a mirror does not hold yet), unpacked with Debian's patches
# applied into $WORK/<pkg>; prints the version fetched.
fetch_newest() {
  local pkg=$1 dir=$WORK/$1 codename suite
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  for suite in "$codename-security" "$codename-updates" "$codename"; do
    rm -rf "$dir" && mkdir -p "$dir"
    if (cd "$dir" && apt-get source -qq "$pkg/$suite" >/dev/null 2>&1); then
      basename "$(ls "$dir"/*.dsc)" .dsc | sed 's/^[^_]*_//'
      return 0
    fi
  done
  return 1
}

src_dir() { find "$WORK/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

# Configures, builds and installs a CMake project for Windows.
cmake_cross() {
  cmake_configure_cross "$@"
  cmake --build "$2" -j"$JOBS" >&2
  cmake --install "$2" >&2
}

cmake_configure_cross() {
  local src=$1 build=$2; shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$CC -DCMAKE_CXX_COMPILER=$CXX \
    -DCMAKE_RC_COMPILER=$HOST-windres -DCMAKE_FIND_ROOT_PATH="$PREFIX;/usr/$HOST" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/$HOST/include "$@" >&2
}

build_zstd() {
  local s; s=$(src_dir libzstd)
  cmake_cross "$s/build/cmake" "$s/_win" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
    -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
}

build_brotli() {
  local s; s=$(src_dir brotli)
  cmake_cross "$s" "$s/_win" -DBROTLI_DISABLE_TESTS=ON
}

# mingw has both clock_gettime (winpthread) and GetTickCount64; with both found, this version's
# clock code takes GetTickCount64's branch for one half and clock_gettime's for the other,
# leaving the fallback it calls undefined. GetTickCount64 is Windows' own monotonic clock.
build_nghttp2() {
  local s; s=$(src_dir nghttp2)
  cmake_cross "$s" "$s/_win" -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=ON -DENABLE_SHARED_LIB=OFF \
    -DENABLE_DOC=OFF -DWITH_JEMALLOC=OFF -DHAVE_CLOCK_GETTIME=OFF
}

# liblzma, for libarchive's xz and lzma filters (and 7-Zip's LZMA).
build_xz_utils() {
  local s; s=$(src_dir xz-utils)
  cmake_cross "$s" "$s/_win"
}

# bzip2 builds with a plain Makefile meant for the build machine; its library is seven files.
build_bzip2() {
  local s f; s=$(src_dir bzip2)
  mkdir -p "$s/_win" "$PREFIX/lib" "$PREFIX/include"
  for f in blocksort huffman crctable randtable compress decompress bzlib; do
    $CC -O2 -D_FILE_OFFSET_BITS=64 -c "$s/$f.c" -o "$s/_win/$f.o"
  done
  rm -f "$PREFIX/lib/libbz2.a"
  $HOST-ar rc "$PREFIX/lib/libbz2.a" "$s"/_win/*.o
  install -m 644 "$s/bzlib.h" "$PREFIX/include/"
}

build_libarchive() {
  local s; s=$(src_dir libarchive)
  # Its zlib calling-convention probe runs a program, which a cross build cannot (CMake
  # crashes on it); Debian's mingw zlib is built without ZLIB_WINAPI or ZLIB_DLL.
  perl -0pi -e 's/IF\(WIN32 AND NOT CYGWIN\)(\s*#\s*# Test if ZLIB_WINAPI)/IF(FALSE)$1/' "$s/CMakeLists.txt"
  cmake_configure_cross "$s" "$s/_win" -DENABLE_ZLIB=ON -DENABLE_ZSTD=ON -DENABLE_LZMA=ON -DENABLE_BZip2=ON \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LZ4=OFF \
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_LIBB2=OFF -DENABLE_ICONV=OFF -DENABLE_CNG=ON \
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF -DENABLE_ACL=OFF \
    -DENABLE_XATTR=OFF -DENABLE_WERROR=OFF
  # Only the static library is wanted (an import library would win the link), so only it is
  # built: the DLL would double the library's build time. Its install rule would build both,
  # so the library and its two public headers are installed by hand.
  cmake --build "$s/_win" -j"$JOBS" --target archive_static >&2
  rm -f "$PREFIX/lib/libarchive.dll.a" "$PREFIX/bin/libarchive.dll"
  install -m 644 "$s/_win/libarchive/libarchive_static.a" "$PREFIX/lib/"
  install -m 644 "$s/libarchive/archive.h" "$s/libarchive/archive_entry.h" "$PREFIX/include/"
}

build_curl() {
  local s; s=$(src_dir curl)
  cmake_cross "$s" "$s/_win" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DCURL_BROTLI=ON -DCURL_ZSTD=ON -DUSE_NGHTTP2=ON \
    -DHTTP_ONLY=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_STATICLIB=ON -DENABLE_MANUAL=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none -DCMAKE_C_FLAGS=-DNGHTTP2_STATICLIB
}

# The tests' framework, for the Windows test programs run under Wine.
build_googletest() {
  local s; s=$(src_dir googletest)
  cmake_cross "$s" "$s/_win" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
}

# Debian ships cpp-httplib split into a declaring header and a library; the library's code is
# split off the source's single header the same way and compiled (no TLS: only loopback use).
build_cpp_httplib() {
  local s; s=$(src_dir cpp-httplib)
  python3 "$s/split.py" -o "$s/_win"
  $CXX -std=c++17 -O2 -c "$s/_win/httplib.cc" -I"$s/_win" -o "$s/_win/httplib.o"
  rm -f "$PREFIX/lib/libcpp-httplib.a"
  $HOST-ar rc "$PREFIX/lib/libcpp-httplib.a" "$s/_win/httplib.o"
}

# ICU cross-builds against a build of its own tools for this machine (they pack the data).
# Debian's icu-devtools are those tools when their version is the source's: then a folder of
# links to them stands in for the native build, which saves half of ICU's build time. The data
# comes packed with the source (source/data/in), so it is not rebuilt from its sources.
icu_host_tools() {
  local s=$1 host=$1/_host ver tools
  ver=$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' "$s/source/common/unicode/uvernum.h")
  tools=$(dpkg-query -W -f='${Version}' icu-devtools 2>/dev/null | sed 's/-.*//')
  mkdir -p "$host/config" "$host/bin" "$host/lib"
  if [ "$tools" == "$ver" ]; then
    log "ICU: using Debian's icu-devtools $tools as the build machine's tools"
    for t in $(dpkg -L icu-devtools | grep -E '/s?bin/'); do ln -sf "$t" "$host/bin/"; done
    printf 'CROSS_ICU_VERSION=%s\nTOOLEXEEXT=\nTOOLBINDIR=$(cross_buildroot)/bin\nTOOLLIBDIR=$(cross_buildroot)/lib\nINVOKE=\nPKGDATA_INVOKE=\n' \
      "$ver" > "$host/config/icucross.mk"
    echo "CURR_FULL_DIR?=\$(shell pwd | sed 's/ /\\\\ /g')" > "$host/config/icucross.inc"
  else
    (cd "$host" && ../source/configure --disable-tests --disable-samples --disable-extras \
       --disable-shared --enable-static && make -j"$JOBS")
  fi
}

# Of ICU the core uses the common library alone (character properties, case mapping, grapheme
# breaks, charset converters); i18n (collation, formatting, regular expressions) is not built.
# Of its data it reads the converters and their aliases and the root break rules (the grapheme
# rules, kept with the other rules and dictionaries its root bundle names); the properties and
# case mapping are compiled into the common library. The packed data is cut to those before it
# is turned into a library: 8.6 MB instead of 31.
ICU_DATA_KEEP='cnvalias.icu *.cnv brkitr/res_index.res brkitr/root.res brkitr/*.brk brkitr/*.dict'
# Runs inside build_one's `if`, where `set -e` does not act: each step is checked itself.
icu_trim_data() {
  local s=$1 icupkg=$1/_host/bin/icupkg dat all=$1/_data
  dat=$(ls "$s"/source/data/in/icudt*l.dat) || return 1
  rm -rf "$all" && mkdir -p "$all" && "$icupkg" -d "$all" -x '*' "$dat" || return 1
  # shellcheck disable=SC2086 # the list's patterns are meant to expand inside the unpacked data
  (cd "$all" && ls -d $ICU_DATA_KEEP) > "$all/keep.lst" || return 1
  # The package's name inside is its file's name, which the data build checks.
  mkdir -p "$all/kept" && "$icupkg" -tl -s "$all" -a "$all/keep.lst" new "$all/kept/${dat##*/}" \
    && mv -f "$all/kept/${dat##*/}" "$dat"
}

build_icu() {
  local s; s=$(src_dir icu)
  icu_host_tools "$s" && icu_trim_data "$s" || return 1
  # ICU's top-level make would make the build's lib and bin folders; only two of its parts run.
  mkdir -p "$s/_win/lib" "$s/_win/bin"
  (cd "$s/_win" && CC=$CC CXX=$CXX ../source/configure --host=$HOST --prefix="$PREFIX" \
     --with-cross-build="$s/_host" --enable-static --disable-shared --with-data-packaging=static \
     --disable-tests --disable-samples --disable-extras --disable-tools --disable-icuio --disable-layoutex \
     CPPFLAGS=-DU_STATIC_IMPLEMENTATION CXXFLAGS=-std=c++17 \
   && make -j"$JOBS" -C common && make -j"$JOBS" -C data) || return 1
  # What an earlier recipe installed (i18n and its headers) goes, so nothing links it by mistake.
  rm -rf "$PREFIX/include/unicode" "$PREFIX"/lib/libsicu*.a "$PREFIX/lib/pkgconfig/icu-i18n.pc"
  make -C "$s/_win/common" install && make -C "$s/_win/data" install || return 1
  # Its data library is installed as a DLL's companion (bin/sicudt.a); the link wants it in lib.
  mv -f "$PREFIX/bin/sicudt.a" "$PREFIX/lib/libsicudt.a"
}

# One library: rebuilt when the version listed for its source package differs from the one
# its stamp holds. The build's output goes to $WORK/<pkg>.log, shown when it fails.
# A change to a library's recipe gets a mark here, so prefixes built with the old one rebuild it.
declare -A RECIPE=([curl]=+nghttp2-static [nghttp2]=+tickcount [libarchive]=+xz-bzip2 [icu]=+common-only)
build_one() {
  local pkg=$1 listed ver start
  listed=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$listed" ] || { log "no source package $pkg (are the deb-src entries there?)"; return 1; }
  listed+=${RECIPE[$pkg]:-}
  if [ "$(sed -n 2p "$PREFIX/stamps/$pkg" 2>/dev/null)" == "$listed" ]; then return 0; fi
  start=$(date +%s)
  ver=$(fetch_newest "$pkg") || { log "cannot fetch the source of $pkg"; return 1; }
  log "building $pkg $ver"
  if ! (case $pkg in libzstd) build_zstd ;; *) "build_${pkg//-/_}" ;; esac) > "$WORK/$pkg.log" 2>&1; then
    tail -40 "$WORK/$pkg.log" >&2
    log "$pkg failed (whole output: $WORK/$pkg.log)"
    return 1
  fi
  printf '%s\n%s\n' "$ver" "$listed" > "$PREFIX/stamps/$pkg"
  log "$pkg done in $(( $(date +%s) - start )) s"
  rm -rf "${WORK:?}/$pkg" "$WORK/$pkg.log"
}

# Chains side by side, each in dependency order: zstd first (curl and libarchive both link
# it), then libarchive after its other compressors beside curl after its own; ICU and
# GoogleTest need nothing of the others. Much of each library's time is its configure step,
# which runs one check after another, so the chains side by side shorten the whole.
# QUOR_MINGW_PACKAGES limits the run to the packages named.
chain() {
  local pkg
  for pkg in "$@"; do
    if [ -n "${QUOR_MINGW_PACKAGES:-}" ] && [[ " $QUOR_MINGW_PACKAGES " != *" $pkg "* ]]; then continue; fi
    build_one "$pkg" || return 1
  done
}
compressors_then_users() {
  local x y failed=0
  chain libzstd || return 1
  chain xz-utils bzip2 libarchive & x=$!
  chain brotli nghttp2 curl & y=$!
  wait "$x" || failed=1
  wait "$y" || failed=1
  return $failed
}
compressors_then_users & a=$!
chain icu & b=$!
chain googletest cpp-httplib & c=$!
failed=0
for p in $a $b $c; do wait "$p" || failed=1; done
exit $failed
