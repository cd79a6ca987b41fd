#!/usr/bin/env bash
# scripts/fuzz.sh must fail when a target finds a crash, print where the
# crashing input is, and keep that input. Runs it on a target that crashes at
# once; passes only when all three hold.
set -uo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
ZK_FUZZ_BUILD_DIR="$root/build-fuzz" "$root/scripts/fuzz.sh" 20 crashing_fuzzer >"$out" 2>&1
rc=$?
cat "$out"
fail() { echo "fuzz script test FAILED: $1"; exit 1; }
[ "$rc" -ne 0 ] || fail "the script exited 0 on a crashing target"
reproducer="$(sed -n 's/^reproducer: //p' "$out" | head -1)"
[ -n "$reproducer" ] || fail "no reproducer path printed"
[ -s "$reproducer" ] || fail "the reproducer $reproducer was not kept"
rm -rf "$root/build-fuzz/artifacts/crashing_fuzzer"
echo "fuzz script test passed: exit $rc, reproducer kept"
