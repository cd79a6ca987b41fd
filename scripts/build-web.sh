#!/usr/bin/env bash
# Builds the calculator for the web into build-web/:
#   zemitron-core.mjs          the core as an ES module, WebAssembly inlined
#   zemitron-kalkulator.html   the page: one file, everything inlined, works from disk
#   site/                      the page for a web address, installable on a phone
#                              (index.html, manifest, icons, service worker);
#                              scripts/serve-web.sh serves it for trying
# Needs Debian's emscripten (and node-acorn, which emcc needs on Debian 12).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${ZK_WEB_DIR:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs  # emcc's own scripts find acorn there
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_WEB=ON -DZK_BUILD_UI=OFF \
  -DZK_BUILD_CLI=OFF -DZK_BUILD_TESTS=OFF ${ZK_WERROR:+-DZK_WERROR=$ZK_WERROR} >/dev/null
cmake --build "$out/cmake" -j"$(nproc)" --target zemitron-core
/usr/bin/python3 "$root/web/assemble.py" core "$out/cmake/web/zemitron-core.mjs" "$out/cmake/web/zemitron-core.wasm" \
  "$out/zemitron-core.mjs"
# The forms are made from the calculations' descriptions, as the core itself gives them.
node "$root/web/describe.mjs" "$out/zemitron-core.mjs" >"$out/description.json"
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
/usr/bin/python3 "$root/web/assemble.py" page "$root/web" "$out/zemitron-core.mjs" "$out/description.json" \
  "$root/ui/artwork/banner.jpg" "$version" "$out/zemitron-kalkulator.html"
rm -rf "$out/site"
/usr/bin/python3 "$root/web/assemble.py" site "$root/web" "$out/zemitron-core.mjs" "$out/description.json" \
  "$root/ui/artwork/banner.jpg" "$version" "$root/ui/artwork/mainicon.bmp" "$out/site"
ls -l "$out/zemitron-core.mjs" "$out/zemitron-kalkulator.html" "$out/site"
