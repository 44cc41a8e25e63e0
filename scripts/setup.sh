#!/usr/bin/env bash
# Installs every Debian package the build and the tests need on a fresh Debian 12 machine,
# then the front ends' npm packages. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"

PKGS=(
  build-essential cmake ninja-build pkg-config git ca-certificates ccache
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev libarchive-dev libbrotli-dev brotli
  libwebkit2gtk-4.1-dev libgtk-3-dev libsecret-1-dev libicu-dev libasio-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libnghttp2-dev zlib1g-dev libgoogle-gson-java
  zstd xz-utils bzip2 zip unzip curl
  default-jdk-headless
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14
  mingw-w64 libz-mingw-w64-dev wine64 dpkg-dev icu-devtools
  nodejs npm
  xvfb xauth openbox x11-utils imagemagick
  chromium-headless-shell fonts-noto-color-emoji fonts-noto-cjk
  gnome-keyring libsecret-tools dbus dbus-x11
)

need=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# node/npm may come from elsewhere on the machine; do not fight an existing install.
if command -v node >/dev/null 2>&1; then
  filtered=(); for p in "${need[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done; need=("${filtered[@]}")
fi
if command -v javac >/dev/null 2>&1; then
  filtered=(); for p in "${need[@]}"; do [[ "$p" == default-jdk-headless ]] || filtered+=("$p"); done; need=("${filtered[@]}")
fi
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi

# The Windows build's libraries are cross-built from Debian's source packages, which apt
# offers only with deb-src entries: the same archives as the machine's deb entries. The
# libraries themselves are built by scripts/test-windows.sh deps (the test command starts it
# in the background), which rebuilds one only when its Debian version changes.
if ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee /etc/apt/sources.list.d/quor-deb-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/quor-deb-src.list >/dev/null
  fi
  $SUDO apt-get update
fi

# An install is only redone when node_modules is missing or older than the lock file: npm ci
# takes a while and needs the registry, and an up-to-date folder gains nothing from it.
needs_install() {
  local d=$1 lock=$1/package-lock.json
  [ -f "$lock" ] || lock=$d/package.json
  [ ! -d "$d/node_modules" ] || [ "$lock" -nt "$d/node_modules" ]
}
for d in web web/shared web/launcher web/kilnworks tests/web; do
  [ -f "$d/package.json" ] || continue
  needs_install "$d" || continue
  if [ -f "$d/package-lock.json" ]; then (cd "$d" && npm ci --no-audit --no-fund)
  else (cd "$d" && npm install --no-audit --no-fund); fi
  # npm ci leaves the folder's own time as it was; mark it as fresh for the next run.
  touch "$d/node_modules"
done
