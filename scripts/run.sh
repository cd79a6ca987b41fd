#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZEMITRON KALKULATOR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DZK_WERROR=OFF
exec "${ZK_BUILD_DIR:-$root/build}/ui/zemitron-kalkulator" "$@"
