#!/usr/bin/env bash
# Installs what is missing, builds the window alone, and starts ZEMITRON KALKULATOR.
# The build is build-run/, a user's build (no tests, warnings as warnings);
# scripts/test.sh builds into build/ with other options, so that neither
# script reconfigures or rebuilds the other's tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-run"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_TESTS=OFF -DZK_WERROR=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target zemitron-kalkulator
exec "$build/ui/zemitron-kalkulator" "$@"
