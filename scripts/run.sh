#!/usr/bin/env bash
# Sets up the machine, builds the launcher and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# Without a session bus the window's helpers (keyring, accessibility) would start their own
# bus daemons that outlive the window; dbus-run-session ends them with it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null 2>&1; then
  exec dbus-run-session -- build/quorlauncher "$@"
fi
exec build/quorlauncher "$@"
