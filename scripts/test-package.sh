#!/usr/bin/env bash
# Builds the .deb (CPack, dependencies computed by dpkg-shlibdeps), installs it with apt
# as a user would, checks the installed programs on the installed sample mod, and removes
# the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
for p in dpkg-dev desktop-file-utils appstream; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
    || { $SUDO apt-get update -qq; DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$p"; }
done

desktop-file-validate packaging/velmora.desktop
appstreamcli validate --no-net packaging/de.velmora.Velmora.metainfo.xml

cmake --preset package >/dev/null
cmake --build --preset package
(cd build/package && cpack -G DEB >/dev/null)
deb="$(ls build/package/velmora_*.deb | head -n1)"
echo "package: $deb"
dpkg-deb -f "$deb" Depends

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "./$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq velmora >/dev/null || true' EXIT

tmp="$(mktemp -d)"
export VELMORA_SETTINGS="$tmp/settings.ini" HOME="$tmp"
velmora --version
velmora --help | head -n 1
velmora-cli --help | head -n 1
sample=/usr/share/velmora/Sample/Content/Gothic.src
velmora-cli scan --counts "$sample"
velmora-cli check "$sample"
test -f /usr/share/applications/velmora.desktop
test -f /usr/share/icons/hicolor/scalable/apps/velmora.svg
test -f /usr/share/metainfo/de.velmora.Velmora.metainfo.xml
QT_QPA_PLATFORM=offscreen VELMORA_EXIT_WHEN_SHOWN=60 velmora "$sample"
rm -rf "$tmp"
echo "package check passed"
