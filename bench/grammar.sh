#!/usr/bin/env bash
# Grammar check: velmora-cli check over the real tree's Gothic.src and over its largest
# file, and the build of Daedalus.cgt from data/Daedalus.grm (time and table sizes).
# Prints medians; goals: tree <= 0.5 s, file <= 30 ms.
set -uo pipefail
BIN="${VELMORA_BIN:-$(dirname "$0")/../build/release/bin}"
CORPORA="${VELMORA_CORPORA:-$(dirname "$0")/../../shared/corpora}"
GRM="$(dirname "$0")/../data/Daedalus.grm"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Median CPU time (user + system) in milliseconds of N runs, where /usr/bin/time exists:
# on a machine shared with other work the wall time says more about the others.
median_cpu_ms() {
  local n="$1"; shift
  [ -x /usr/bin/time ] || { echo "n/a"; return; }
  for _ in $(seq "$n"); do
    /usr/bin/time -f "%U %S" -o "$TMP/t" "$@" >/dev/null 2>&1
    awk '{printf "%d\n", ($1 + $2) * 1000}' "$TMP/t"
  done | sort -n | awk '{v[NR]=$1} END {printf "%d", v[int((NR+1)/2)]}'
}

# Median wall time in milliseconds of N runs of a command.
median_ms() {
  local n="$1"; shift
  for _ in $(seq "$n"); do
    local a b
    a=$(date +%s%N)
    "$@" >/dev/null 2>&1
    b=$(date +%s%N)
    echo $(( (b - a) / 1000 ))
  done | sort -n | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.1f", m / 1000}'
}

echo "build of Daedalus.cgt: $(median_ms 9 "$BIN/velmora-grammar" --quiet "$GRM" "$TMP/Daedalus.cgt") ms (median of 9)"
"$BIN/velmora-grammar" "$GRM" "$TMP/Daedalus.cgt" 2>&1 | sed 's/^.*cgt: /  table: /'
echo "  file size: $(stat -c %s "$TMP/Daedalus.cgt") bytes"

found=0
for src in $(find "$CORPORA" -maxdepth 6 -iname gothic.src 2>/dev/null | sort); do
  found=1
  tree="$(dirname "$src")"
  files=$("$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src" 2>&1 >/dev/null | tail -1)
  ms=$(median_ms 7 "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src")
  cpu=$(median_cpu_ms 7 "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src")
  echo "check ${src#$CORPORA/}: $ms ms wall, $cpu ms CPU (medians of 7; goal <= 500 ms; $files)"
  magic=$(find "$tree/.." -ipath '*system/pfx/pfxinstmagic.d' | head -1)
  if [ -n "$magic" ]; then
    ms=$(median_ms 21 "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$magic")
    cpu=$(median_cpu_ms 21 "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$magic")
    echo "check PfxInstMagic.d ($(stat -c %s "$magic") bytes): $ms ms wall, $cpu ms CPU (medians of 21; goal <= 30 ms)"
  fi
done
[ "$found" = 1 ] || echo "no script trees under $CORPORA: check benchmarks skipped"
