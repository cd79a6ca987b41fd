#!/usr/bin/env bash
# Installs what is missing, builds, and runs the calculator (the generator calculation with the window's defaults).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ZK_BUILD_DIR:-$root/build}/cli/zemitron-calc" "${@:-generator}" --separator ,
