#!/usr/bin/env bash
# Screenshots of the real window's three pages:
#   scripts/screenshots.sh [--dpi N] [build-dir]
# At 96 dpi (the default) they are the README's pictures, docs/page-izbor.png,
# docs/page-zemitron.png and docs/page-ds.png; at any other dpi they go to
# <build-dir>/screenshots-<N>dpi/ and docs/ is left alone. Runs on an X
# server of its own (Xvfb on a free display); installs what it uses.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dpi=96
if [ "${1:-}" = "--dpi" ]; then
  dpi="${2:?--dpi needs a number}"
  shift 2
fi
case "$dpi" in ''|*[!0-9]*) echo "--dpi needs a whole number, not '$dpi'" >&2; exit 2 ;; esac
build="${1:-$root/build}"
"$root/scripts/install-deps.sh" imagemagick
if [ "$dpi" -eq 96 ]; then out="$root/docs"; else out="$build/screenshots-${dpi}dpi"; fi
mkdir -p "$out"
work=$(mktemp -d)
app="" xvfb=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-

# Waits up to three minutes (a loaded machine is slow) for a command to succeed.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1800); do
    "$@" && return 0
    sleep 0.1
  done
  echo "gave up waiting for $what" >&2
  exit 1
}
has_display() { [ -s "$work/display" ]; }
wait_for "the X server" has_display
export DISPLAY=":$(head -1 "$work/display")"
LC_ALL=C.UTF-8 QT_FONT_DPI="$dpi" "$build/ui/zemitron-kalkulator" >/dev/null 2>&1 &
app=$!
window=""
find_window() { window=$(xdotool search --onlyvisible --name '^ZEMITRON KALKULATOR$' 2>/dev/null | head -1) && [ -n "$window" ]; }
wait_for "the window" find_window
# Without a window manager the window takes its stored outer size (967 × 552
# at every dpi) once it has waited in vain for a frame.
stored_size() { xwininfo -id "$window" | tr -s ' ' | grep -qzE 'Width: 967.*Height: 552'; }
wait_for "the window at its stored size" stored_size

# A picture is taken once the window shows the same image twice in a row,
# and, after a page change, an image other than the page before.
grab() { import -window "$window" "$work/$1"; }
settled() {
  grab now.png
  if [ -f "$work/last.png" ] && cmp -s "$work/now.png" "$work/last.png" && ! cmp -s "$work/now.png" "$work/before.png"; then
    return 0
  fi
  mv "$work/now.png" "$work/last.png"
  return 1
}
shoot() {
  rm -f "$work/last.png"
  wait_for "the page $1 drawn" settled
  cp "$work/now.png" "$out/$1"
  cp "$work/now.png" "$work/before.png"
}
: >"$work/before.png"
# The page tabs keep their place at every dpi: the window scales its
# contents, and the tab bar's height follows the font.
tab() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
tabs_y=$(( 26 * dpi / 96 ))
shoot page-izbor.png
tab $(( 144 * dpi / 96 )) "$tabs_y"; shoot page-zemitron.png
tab $(( 280 * dpi / 96 )) "$tabs_y"; shoot page-ds.png
echo "screenshots in $out"
