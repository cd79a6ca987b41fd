#!/usr/bin/env bash
# The number text, the calculations and the command-line calculator once more,
# every test of them, with the software extended type forced on (as on
# processors without the x87 format): each must give the same results.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-soft"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_SOFT_EXTENDED=ON -DZK_BUILD_UI=OFF \
  -DZK_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)"
