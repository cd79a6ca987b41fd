#!/usr/bin/env bash
# Builds the Debian package into build/ and checks it: the desktop entry
# validates, and with --install the package installs with apt-get, its
# calculator runs from the system, and it is removed again.
#   scripts/package.sh [--install]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
desktop-file-validate "$root/packaging/zemitron-kalkulator.desktop"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/zemitron-kalkulator_*.deb | head -1)
echo "built $deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Depends):'
if [ "${1:-}" = "--install" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
  desktop-file-validate /usr/share/applications/zemitron-kalkulator.desktop
  test -f /usr/share/icons/hicolor/32x32/apps/zemitron-kalkulator.png
  /usr/bin/zemitron-calc generator --separator , --json
  $sudo apt-get remove -y -qq zemitron-kalkulator >/dev/null
  echo "package installs, runs and is removed"
fi
