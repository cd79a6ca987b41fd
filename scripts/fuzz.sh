#!/usr/bin/env bash
# Fuzzes the number text and the page calculations with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [seconds-per-target] [target...]     (default: 60, all targets)
# The seed corpus in tests/fuzz/corpus stays as it is; new inputs go to
# build-fuzz/corpus. A finding stops the run with the crashing input saved in
# build-fuzz/ and a non-zero exit code.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse_fuzzer page_fuzzer)
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_FUZZ=ON \
  -DZK_SANITIZE=ON -DZK_BUILD_UI=OFF -DZK_BUILD_CLI=OFF -DZK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/${target%_fuzzer}"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  (cd "$build" && "./tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 "$corpus" "$root/tests/fuzz/corpus/${target%_fuzzer}") 2>&1 |
    grep -E '^(stat::|Done|INFO: Seed|#[0-9]+ +DONE)|ERROR|property violated|SUMMARY' || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
