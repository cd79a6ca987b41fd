#!/usr/bin/env bash
# The number text, the calculations and the command-line calculator once more,
# every test of them, with the software extended type forced on (as on
# processors without the x87 format): each must give the same results. Every
# test binary then compiles only where Extended really is the software type
# (ZK_TEST_EXPECT_SOFT_EXTENDED, tests/extended_choice.cpp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-soft"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_SOFT_EXTENDED=ON -DZK_BUILD_UI=OFF \
  -DZK_TEST_EXPECT_SOFT_EXTENDED=ON -DZK_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)"
