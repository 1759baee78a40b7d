#!/usr/bin/env bash
# Installs what is missing, builds Velmora with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${VELMORA_PRESET:-asan}"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
