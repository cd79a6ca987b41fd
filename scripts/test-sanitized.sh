#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export ZK_BUILD_DIR="$root/build-asan"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DZK_SANITIZE=ON -DZK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$ZK_BUILD_DIR"
ctest --output-on-failure --no-tests=error -j"$(nproc)"
