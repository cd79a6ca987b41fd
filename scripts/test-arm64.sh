#!/usr/bin/env bash
# Cross-builds the number text, the calculations and their tests for arm64
# (where long double is binary128, so the software extended type is chosen by
# itself) and runs them under qemu-user. GoogleTest is built from Debian's
# sources in /usr/src/googletest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-arm64"
need=()
for p in g++-aarch64-linux-gnu qemu-user libgtest-dev cmake file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_UI=OFF -DZK_BUILD_CLI=OFF -DZK_WERROR=ON \
  -DZK_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$(nproc)" --target core_tests
cd "$build"
# The tests must really run on arm64 with the software type.
file tests/core_tests | grep -q 'ARM aarch64'
ctest --output-on-failure --no-tests=error -j"$(nproc)" -E '^number_text_reference$'
