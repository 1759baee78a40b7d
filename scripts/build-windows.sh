#!/usr/bin/env bash
# Cross-builds Velmora for 64-bit Windows with MinGW-w64 against the Qt and QScintilla in
# ../shared/windows (VELMORA_WINDOWS_SDK names another folder), lays out the folder a
# Windows user copies (the programs, the DLLs they import, the Qt plugins, share/velmora)
# and zips it:
#   build/windows/velmora-VERSION-windows-x64/      the folder
#   build/windows/velmora-VERSION-windows-x64.zip   the zip
# With --tests the unit tests that need no window are built too (scripts/test-windows.sh
# runs them under Wine). VELMORA_JOBS sets the parallel jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
sdk="${VELMORA_WINDOWS_SDK:-$root/../shared/windows}"
jobs="${VELMORA_JOBS:-2}"
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON

if [ ! -f "$sdk/mingw-toolchain.cmake" ] || [ ! -d "$sdk/qt6-mingw" ]; then
  echo "No Qt for Windows at $sdk (mingw-toolchain.cmake and qt6-mingw/ are needed)." >&2
  exit 1
fi
sdk="$(cd "$sdk" && pwd)"

# The host build's packages (its Qt tools generate code for the cross build too), then
# the cross compilers, their runtime DLLs and Wine.
scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools wine64

# 1. velmora-grammar for this machine: the cross build runs it to make the grammar table.
host="$root/build/windows-host"
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$host" -j "$jobs" --target velmora-grammar

# 2. The Windows programs (voice windows left out: the SDK has no Qt Multimedia).
out="$root/build/windows"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/mingw-toolchain.cmake" \
  -DVELMORA_HOST_GRAMMAR="$host/bin/velmora-grammar" \
  -DVELMORA_VOICE=OFF -DVELMORA_WERROR=ON -DVELMORA_BUILD_BENCH=OFF \
  -DVELMORA_BUILD_TESTS="$tests" -DVELMORA_WINDOW_TESTS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-test.sh" >/dev/null
cmake --build "$out" -j "$jobs"

# 3. The folder and the zip.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
name="velmora-$version-windows-x64"
rm -rf "${out:?}/$name" "$out/$name.zip"
cmake --install "$out" --prefix "$out/$name"
(cd "$out" && cpack -G ZIP >/dev/null)
echo "Windows folder: build/windows/$name"
echo "Windows zip:    build/windows/$name.zip"
