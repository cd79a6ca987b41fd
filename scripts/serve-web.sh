#!/usr/bin/env bash
# Serves the page for a web address (build-web/site/, made by
# scripts/build-web.sh) on this computer only, for trying it: open the
# address it prints; a browser can install it from there and use it offline.
#   scripts/serve-web.sh [PORT]     (8080 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${ZK_WEB_DIR:-$root/build-web}/site"
port="${1:-8080}"
[ -f "$site/index.html" ] || { echo "no $site/index.html: run scripts/build-web.sh first" >&2; exit 1; }
echo "http://127.0.0.1:$port/"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
