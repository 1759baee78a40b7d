#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it on the bundled sample mod.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
sample="$(pwd)/data/Sample/Content/Gothic.src"
if [ -f "$sample" ]; then
  exec build/release/bin/velmora "$sample" "$@"
else
  exec build/release/bin/velmora "$@"
fi
