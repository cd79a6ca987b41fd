#!/usr/bin/env bash
# Screenshots of the real window's three pages:
#   scripts/screenshots.sh [--dpi N] [build-dir]
# At 96 dpi (the default) they are the README's pictures, docs/page-izbor.png,
# docs/page-zemitron.png and docs/page-ds.png; at any other dpi they go to
# <build-dir>/screenshots-<N>dpi/ and docs/ is left alone.
# Needs xvfb, xdotool and imagemagick; uses display :91.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dpi=96
if [ "${1:-}" = "--dpi" ]; then
  dpi="${2:?--dpi needs a number}"
  shift 2
fi
case "$dpi" in ''|*[!0-9]*) echo "--dpi needs a whole number, not '$dpi'" >&2; exit 2 ;; esac
build="${1:-$root/build}"
if [ "$dpi" -eq 96 ]; then out="$root/docs"; else out="$build/screenshots-${dpi}dpi"; fi
mkdir -p "$out"
export DISPLAY=:91
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
LC_ALL=C.UTF-8 QT_FONT_DPI="$dpi" "$build/ui/zemitron-kalkulator" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^ZEMITRON KALKULATOR$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5
shoot() { import -window "$window" "$out/$1"; }
# The page tabs keep their place at every dpi: the window scales its
# contents, and the tab bar's height follows the font.
tab() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
tabs_y=$(( 26 * dpi / 96 ))
shoot page-izbor.png
tab $(( 144 * dpi / 96 )) "$tabs_y"; shoot page-zemitron.png
tab $(( 280 * dpi / 96 )) "$tabs_y"; shoot page-ds.png
echo "screenshots in $out"
