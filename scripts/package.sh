#!/usr/bin/env bash
# Builds the Debian package into build/ and checks it: the desktop entry and
# the AppStream metadata validate, both manual pages render without a
# warning, lintian finds no error and no warning; with --install the package
# installs with apt-get, its calculator, manual pages and metadata are there,
# and it is removed again. The package carries the web page (built by
# scripts/build-web.sh).
#   scripts/package.sh [--install]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/build.sh" -DZK_WEB_PAGE_DIR="$root/build-web"
desktop-file-validate "$root/packaging/zemitron-kalkulator.desktop"
desktop-file-validate "$build/packaging/zemitron-inzenjerske-provere.desktop"
appstreamcli validate --no-net "$root/packaging/rs.zemitron.kalkulator.metainfo.xml"
for page in "$root"/packaging/man/*.1; do
  warnings="$(LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 -K utf8 "$page" 2>&1)"
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
rm -f "$build"/zemitron-kalkulator_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/zemitron-kalkulator_*.deb | head -1)
echo "built $deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Depends):'
# Lintian as a distribution applies it: any error or warning fails.
lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb"
echo "lintian: no error, no warning"
if [ "${1:-}" = "--install" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # --reinstall: a package of the same version already there (a run that stopped
  # before removing it) is replaced by this one.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
  desktop-file-validate /usr/share/applications/zemitron-kalkulator.desktop
  # The page's own entry opens the installed page.
  desktop-file-validate /usr/share/applications/zemitron-inzenjerske-provere.desktop
  grep -qx 'Exec=xdg-open /usr/share/zemitron-kalkulator/web/zemitron-kalkulator.html' \
    /usr/share/applications/zemitron-inzenjerske-provere.desktop
  test -f /usr/share/icons/hicolor/32x32/apps/zemitron-kalkulator.png
  /usr/bin/zemitron-calc generator --separator , --json
  /usr/bin/zemitron-calc --version
  man -w zemitron-calc zemitron-kalkulator
  test -f /usr/share/metainfo/rs.zemitron.kalkulator.metainfo.xml
  grep -q '<title>ZEMITRON KALKULATOR</title>' /usr/share/zemitron-kalkulator/web/zemitron-kalkulator.html
  test -f /usr/share/zemitron-kalkulator/web/zemitron-core.mjs
  for f in index.html manifest.webmanifest sw.js icon-192.png icon-512.png; do
    test -f "/usr/share/zemitron-kalkulator/web/site/$f"
  done
  $sudo apt-get remove -y -qq zemitron-kalkulator >/dev/null
  echo "package installs, runs and is removed"
fi
