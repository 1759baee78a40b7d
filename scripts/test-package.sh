#!/usr/bin/env bash
# Builds the .deb (CPack, dependencies computed by dpkg-shlibdeps), installs it with apt
# as a user would, checks the installed programs on the installed sample mod, and removes
# the package again. Needs root or sudo (it installs and removes the package).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS=0
scripts/install-deps.sh dpkg-dev desktop-file-utils appstream
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

desktop-file-validate packaging/velmora.desktop
appstreamcli validate --no-net packaging/de.velmora.Velmora.metainfo.xml

cmake --preset package >/dev/null
cmake --build --preset package -j2
(cd build/package && rm -f velmora_*.deb && cpack -G DEB >/dev/null)
deb="$(ls build/package/velmora_*.deb | head -n1)"
echo "package: $deb"
dpkg-deb -f "$deb" Depends

tmp="$(mktemp -d)"
cleanup() {
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq velmora >/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "./$deb" >/dev/null

# A new user: an empty home, no settings yet.
export VELMORA_SETTINGS="$tmp/settings.ini" HOME="$tmp" XDG_DATA_HOME="$tmp/.local/share"
unset VELMORA_HOME XDG_CONFIG_HOME
velmora --version
velmora --help | head -n 1
velmora-cli --help | head -n 1
sample=/usr/share/velmora/Sample/Content/Gothic.src
velmora-cli scan --counts "$sample"
velmora-cli check "$sample"
for f in applications/velmora.desktop icons/hicolor/scalable/apps/velmora.svg \
         icons/hicolor/48x48/apps/velmora.png metainfo/de.velmora.Velmora.metainfo.xml \
         mime/packages/velmora.xml doc/velmora/copyright doc/velmora/guide.md; do
  test -f "/usr/share/$f" || { echo "not installed: /usr/share/$f" >&2; exit 1; }
done
# Where the MIME database is kept up to date, the install registered our types.
if [ -f /usr/share/mime/globs2 ]; then
  for t in text/x-daedalus text/x-daedalus-srclist application/x-velmora-project; do
    grep -q ":$t:" /usr/share/mime/globs2 || { echo "MIME type not registered: $t" >&2; exit 1; }
  done
fi
QT_QPA_PLATFORM=offscreen VELMORA_EXIT_WHEN_SHOWN=60 velmora "$sample"
# The first start filled the user's program folder with every shipped file (all of data/
# and the grammar table built from it).
home="$tmp/.local/share/Velmora/Velmora"
while IFS= read -r f; do
  test -f "$home/$f" || { echo "missing in the program folder after the first start: $f" >&2; exit 1; }
done < <(cd data && find . -type f ! -name '.*' | sed 's|^\./||'; echo Daedalus.cgt)
echo "package check passed in ${SECONDS} s"
