#!/usr/bin/env bash
# Screenshots of the real window's three pages, for the README:
#   scripts/screenshots.sh [build-dir]  ->  docs/page-izbor.png, docs/page-zemitron.png, docs/page-ds.png
# Needs xvfb, xdotool and imagemagick; uses display :91.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs"
mkdir -p "$out"
export DISPLAY=:91
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
LC_ALL=C.UTF-8 "$build/ui/zemitron-kalkulator" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^ZEMITRON KALKULATOR$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5
shoot() { import -window "$window" "$out/$1"; }
tab() { xdotool mousemove --window "$window" "$1" 26 click 1; sleep 0.5; }
shoot page-izbor.png
tab 144; shoot page-zemitron.png
tab 280; shoot page-ds.png
echo "screenshots in $out"
