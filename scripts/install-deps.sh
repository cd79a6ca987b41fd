#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, skipping those
# already present, and any packages named as arguments (for a script that
# needs more). Uses sudo when not run as root.
#   scripts/install-deps.sh [package ...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool python3-xlib openbox
  dbus at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  desktop-file-utils dpkg-dev file lintian appstream man-db groff-base
  clang libclang-rt-14-dev
  fonts-liberation
  emscripten node-acorn chromium chromium-l10n poppler-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with Node.js from some sources and as a package of its own on
# Debian: installed only where there is none (the package would conflict
# with a Node.js that brings its own).
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
