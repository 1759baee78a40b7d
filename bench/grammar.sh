#!/usr/bin/env bash
# Grammar check: the build of Daedalus.cgt from data/Daedalus.grm (time and table sizes);
# velmora-cli check over each tree's Gothic.src beside the floor, cat of the same listed
# files to /dev/null, measured in turns in the same run; the phases of the check; its
# largest file. Goal: the check of a tree within 2.5 times the cat of its files.
set -uo pipefail
BIN="${VELMORA_BIN:-$(dirname "$0")/../build/release/bin}"
CORPORA="${VELMORA_CORPORA:-$(dirname "$0")/../../shared/corpora}"
LIBRARIES="${VELMORA_LIBRARIES:-$(dirname "$0")/../../shared/libraries/ikarus-lego}"
GRM="$(dirname "$0")/../data/Daedalus.grm"
RUNS="${RUNS:-11}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.1f", m}'; }
# Wall time of a command in milliseconds, with a fraction.
ms_of() {
  local a b
  a=$(date +%s%N); "$@" >/dev/null 2>&1; b=$(date +%s%N)
  awk -v d=$(( b - a )) 'BEGIN {printf "%.1f", d / 1000000}'
}
# CPU time (user + system) of a command in milliseconds.
cpu_of() {
  /usr/bin/time -f "%U %S" -o "$TMP/t" "$@" >/dev/null 2>&1
  awk '{printf "%d", ($1 + $2) * 1000}' "$TMP/t"
}

ms=(); for _ in $(seq 9); do ms+=( $(ms_of "$BIN/velmora-grammar" --quiet "$GRM" "$TMP/Daedalus.cgt") ); done
echo "build of Daedalus.cgt: $(printf '%s\n' "${ms[@]}" | median) ms (median of 9)"
"$BIN/velmora-grammar" "$GRM" "$TMP/Daedalus.cgt" 2>&1 | sed 's/^.*cgt: /  table: /'
echo "  file size: $(stat -c %s "$TMP/Daedalus.cgt") bytes"

check_tree() { # SRC LABEL
  local src="$1" label="$2"
  "$BIN/bench_grammar" --list "$src" > "$TMP/files"
  local n bytes
  n=$(wc -l < "$TMP/files")
  bytes=$(tr '\n' '\0' < "$TMP/files" | xargs -0 cat | wc -c)
  local result
  result=$("$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src" 2>&1 >/dev/null | tail -1)
  echo "check $label: $n scripts, $bytes bytes ($result)"
  # cat and check take turns, so that both meet the same load of the machine.
  local cat_ms=() chk_ms=() ratio=() cpu=()
  for _ in $(seq "$RUNS"); do
    local c k
    c=$(ms_of bash -c "tr '\n' '\0' < '$TMP/files' | xargs -0 cat")
    k=$(ms_of "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src")
    cat_ms+=( "$c" ); chk_ms+=( "$k" )
    ratio+=( $(awk -v k="$k" -v c="$c" 'BEGIN {printf "%.2f", k / c}') )
    [ -x /usr/bin/time ] && cpu+=( $(cpu_of "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$src") )
  done
  local C K R
  C=$(printf '%s\n' "${cat_ms[@]}" | median)
  K=$(printf '%s\n' "${chk_ms[@]}" | median)
  R=$(printf '%s\n' "${ratio[@]}" | median)
  echo "  cat of the listed files (floor): median ${C} ms"
  echo "  velmora-cli check:               median ${K} ms wall$([ ${#cpu[@]} -gt 0 ] && echo ", $(printf '%s\n' "${cpu[@]}" | median) ms CPU, in steps of 10 ms") on $(nproc) cores"
  echo "  check / cat: $(awk -v k="$K" -v c="$C" 'BEGIN {printf "%.2f", k / c}') of the medians, ${R} median of the $RUNS turns (goal <= 2.5)"
  echo "  load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "  phases: $("$BIN/bench_grammar" --phases "$TMP/Daedalus.cgt" "$src")"
}

found=0
for src in $(find "$CORPORA" -maxdepth 6 -iname gothic.src 2>/dev/null | sort); do
  found=1
  check_tree "$src" "${src#$CORPORA/}"
  magic=$(find "$(dirname "$src")/.." -ipath '*system/pfx/pfxinstmagic.d' | head -1)
  if [ -n "$magic" ]; then
    ms=(); for _ in $(seq 21); do ms+=( $(ms_of "$BIN/velmora-cli" check --table "$TMP/Daedalus.cgt" "$magic") ); done
    echo "check PfxInstMagic.d ($(stat -c %s "$magic") bytes): $(printf '%s\n' "${ms[@]}" | median) ms wall (median of 21; goal <= 30 ms)"
  fi
done
[ "$found" = 1 ] || echo "no script trees under $CORPORA: check benchmarks skipped"
if [ -f "$LIBRARIES/Content/Gothic.src" ]; then
  check_tree "$LIBRARIES/Content/Gothic.src" "Ikarus and LeGo"
else
  echo "no script libraries at $LIBRARIES: skipped"
fi
