#!/usr/bin/env bash
# Sets up the machine, builds the launcher and the headless tool and starts the launcher. Only
# the programs and what they need are built (no test), in the same build folder and through the
# same compiler cache as scripts/test.sh, so a later test run reuses all of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
configure_plain
# The window and the headless tool the README's next sections run (build/quorctl hands each
# command to build/quorctl-core, and `serve` on to build/quorctl-serve), in one ninja run so
# they build side by side.
cmake --build build -j"$jobs" --target quorlauncher quorctl quorctl-core quorctl-serve
# Without a session bus the window's helpers (keyring, accessibility) would start their own
# bus daemons that outlive the window; dbus-run-session ends them with it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null 2>&1; then
  exec dbus-run-session -- build/quorlauncher "$@"
fi
exec build/quorlauncher "$@"
