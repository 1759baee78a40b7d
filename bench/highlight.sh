#!/usr/bin/env bash
# Highlighting build, word completion key-up, styling and restyling of a large script,
# with the keyword store filled from each real script tree.
set -euo pipefail
BIN="${VELMORA_BIN:-$(cd "$(dirname "$0")/.." && pwd)/build/release/bin}"
CORP="${VELMORA_CORPORA:-$(cd "$(dirname "$0")/../.." && pwd)/shared/corpora}"
found=0
while IFS= read -r src; do
  found=1
  root="$(dirname "$(dirname "$src")")"
  big="$(find "$root" -ipath '*System/PFX/PfxInstMagic.d' | head -n1)"
  [ -z "$big" ] && big="$(find "$root" -iname '*.d' -printf '%s %p\n' | sort -rn | head -n1 | cut -d' ' -f2-)"
  echo "-- $src"
  "$BIN/bench_highlight" "$src" "$big"
done < <(find "$CORP" -iname 'Gothic.src' -path '*Content*' 2>/dev/null | sort)
[ "$found" = 1 ] || echo "no script trees in $CORP: skipped"
