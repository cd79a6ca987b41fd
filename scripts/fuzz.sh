#!/usr/bin/env bash
# Fuzzes the number text, the page calculations, the extended type and the
# request protocol (every calculation) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [seconds-per-target] [target...]     (default: 60, all targets)
# The seed corpus in tests/fuzz/corpus stays as it is; new inputs go to
# build-fuzz/corpus. A finding fails the run: the script names the crashing
# input, which stays in build-fuzz/artifacts/<target>/, and exits non-zero.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse_fuzzer page_fuzzer extended_fuzzer request_fuzzer)
build="${ZK_FUZZ_BUILD_DIR:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_FUZZ=ON \
  -DZK_SANITIZE=ON -DZK_WERROR=ON -DZK_BUILD_UI=OFF -DZK_BUILD_CLI=OFF -DZK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  name="${target%_fuzzer}"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$target"
  log="$build/$target.log"
  mkdir -p "$corpus" "$artifacts"
  dirs=("$corpus")
  [ -d "$root/tests/fuzz/corpus/$name" ] && dirs+=("$root/tests/fuzz/corpus/$name")
  echo "== $target for ${seconds}s"
  rc=0
  (cd "$build" && "./tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "${dirs[@]}") >"$log" 2>&1 || rc=$?
  # The fuzzer's status is rc above; grep only shows the log's summary lines
  # and may find none (status 1), but an unreadable log (status 2) fails.
  grep -E '^(stat::|Done|INFO: Seed|#[0-9]+ +DONE)|ERROR|property violated|SUMMARY' "$log" || [ $? -eq 1 ]
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "FINDING in $target (exit $rc); full log: $log"
    found=0
    for input in "$artifacts"/*; do
      [ -f "$input" ] || continue
      found=1
      echo "reproducer: $input"
      echo "  replay with: $build/tests/fuzz/$target $input"
    done
    [ "$found" -eq 1 ] || echo "no crashing input was written; see the log"
  fi
done
exit $status
