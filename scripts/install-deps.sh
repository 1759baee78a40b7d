#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, test and run, and the extra
# packages named as arguments (scripts/build-windows.sh names its cross compilers).
# Does nothing when they are all present already.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libqscintilla2-qt6-dev qt6-multimedia-dev
      libsndfile1-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgl1-mesa-dev
      qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core pulseaudio pulseaudio-utils "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
