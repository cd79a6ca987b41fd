#!/usr/bin/env bash
# The builds a user or a packager would make, each in a directory of its own:
#   release   - CMAKE_BUILD_TYPE=Release (-O3), warnings as errors, and its
#               unit tests run: the optimiser's view of the code is checked;
#   debflags  - Debian's own flags from dpkg-buildflags (hardening, -O2,
#               format checks), warnings left as warnings, as a distribution
#               builds it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

echo "== Release build"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DZK_WERROR=ON >/dev/null
cmake --build "$root/build-release" -j"$(nproc)"
(cd "$root/build-release" && ctest --output-on-failure --no-tests=error -j"$(nproc)" -R '^(Cli|SizeDosingPumps|ParseQuantity|FormatQuantity|DosingPage|GeneratorPage|number_text_reference)')

echo "== Debian's build flags"
(
  eval "$(dpkg-buildflags --export=sh)"
  cmake -S "$root" -B "$root/build-debflags" -DCMAKE_BUILD_TYPE=None -DZK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build-debflags" -j"$(nproc)"
)
echo "both builds passed"
