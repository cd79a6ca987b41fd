#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# The web page and its core (WebAssembly), and the browser tests' packages.
ZK_WERROR=ON "$root/scripts/build-web.sh" >/dev/null
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
"$root/scripts/build.sh" -DZK_WERROR=ON -DZK_TEST_WEB=ON "$@"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)"
