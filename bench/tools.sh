#!/usr/bin/env bash
# Script-tree tools: search in files against grep, merge against cat, file comparison.
# Uses $VELMORA_BIN and $VELMORA_CORPORA (set by bench/run). Prints medians.
set -euo pipefail
BIN="${VELMORA_BIN:?}"
CORP="${VELMORA_CORPORA:?}"
TREE="$CORP/g2-notr-de"
CONTENT="$TREE/_work/Data/Scripts/Content"
if [ ! -f "$CONTENT/Gothic.src" ]; then
  echo "tools: no tree at $TREE, skipped"
  exit 0
fi
RUNS=7
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

median_ms() { # command... : median wall time in ms over $RUNS runs
  local times=()
  for _ in $(seq "$RUNS"); do
    local s e
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    e=$(date +%s%N)
    times+=($(( (e - s) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# Search: the same run warms the cache for both.
grep -rniF --include='*.d' instance "$TREE" >/dev/null || true
OURS=$("$BIN/bench_tools" search "$TREE" instance "$RUNS")
GREP=$(median_ms grep -rniF --include='*.d' instance "$TREE")
OURS_MS=$(echo "$OURS" | sed -E 's/.*median ([0-9.]+) ms.*/\1/')
echo "$OURS"
echo "search: grep -rniF --include='*.d' instance: median $GREP ms"
awk -v a="$OURS_MS" -v b="$GREP" 'BEGIN {printf "search: ratio %.2f x grep (goal <= 1.5)\n", a / b}'

# Merge of Gothic.src against cat of the same files.
"$BIN/bench_tools" mergefiles "$CONTENT/Gothic.src" >"$TMP/files"
mapfile -t FILES <"$TMP/files"
MERGE=$(median_ms "$BIN/velmora-cli" merge "$TMP/merged.d" "$CONTENT/Gothic.src")
catfiles() { cat "${FILES[@]}" >"$TMP/cat.d"; }
CAT=$(median_ms catfiles)
echo "merge: velmora-cli merge Gothic.src (${#FILES[@]} scripts, $(stat -c %s "$TMP/merged.d") bytes): median $MERGE ms"
echo "merge: cat of the same files: median $CAT ms"
awk -v a="$MERGE" -v b="$CAT" 'BEGIN {printf "merge: ratio %.2f x cat (goal <= 2)\n", a / b}'

# Comparison.
"$BIN/bench_tools" compare "$CONTENT/Story/Dialoge/DIA_VLK_439_Vatras.d" 15
"$BIN/bench_tools" bigcompare 5
