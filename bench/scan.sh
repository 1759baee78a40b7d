#!/usr/bin/env bash
# The declaration scan of a whole tree: velmora-cli scan --counts --no-externals on each
# Gothic.src under the corpora folder, median of 5 runs and peak memory, beside the floor
# (cat of the same listed files to /dev/null), and the same scan through the scan window
# with its progress shown (offscreen).
set -euo pipefail
BIN="${VELMORA_BIN:?set VELMORA_BIN}"
CORPORA="${VELMORA_CORPORA:?set VELMORA_CORPORA}"
RUNS=5

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms_of() { # runs "$@" and prints its wall time in ms
  local s e
  s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N)
  echo $(( (e - s) / 1000000 ))
}

mapfile -t LISTS < <(find "$CORPORA" -iname gothic.src -type f | sort)
if [ ${#LISTS[@]} -eq 0 ]; then echo "no Gothic.src under $CORPORA"; exit 0; fi

for SRC in "${LISTS[@]}"; do
  echo "tree: ${SRC#$CORPORA/}"
  FILES=$(mktemp)
  "$BIN/bench_scan" --list "$SRC" > "$FILES"
  NFILES=$(wc -l < "$FILES")
  BYTES=$(tr '\n' '\0' < "$FILES" | xargs -0 cat | wc -c)
  echo "  scripts: $NFILES, bytes: $BYTES"

  cat_ms=(); scan_ms=(); cpu_ms=(); win_ms=(); peak=()
  for i in $(seq $RUNS); do
    cat_ms+=( $(ms_of bash -c "tr '\n' '\0' < '$FILES' | xargs -0 cat > /dev/null") )
    TV=$(mktemp)
    s=$(date +%s%N)
    /usr/bin/time -v -o "$TV" "$BIN/velmora-cli" scan --counts --no-externals "$SRC" > /dev/null
    e=$(date +%s%N)
    scan_ms+=( $(( (e - s) / 1000000 )) )
    peak+=( $(awk -F: '/Maximum resident set size/ {gsub(/ /,"",$2); print $2}' "$TV") )
    cpu_ms+=( $(awk -F: '/User time|System time/ {gsub(/ /,"",$2); t += $2} END {printf "%d", t * 1000}' "$TV") )
    rm -f "$TV"
    win_ms+=( $("$BIN/bench_scan" --window "$SRC" 2>/dev/null) )
  done
  rm -f "$FILES"
  C=$(printf '%s\n' "${cat_ms[@]}" | median)
  S=$(printf '%s\n' "${scan_ms[@]}" | median)
  W=$(printf '%s\n' "${win_ms[@]}" | median)
  P=$(printf '%s\n' "${peak[@]}" | median)
  U=$(printf '%s\n' "${cpu_ms[@]}" | median)
  echo "  cat of the listed files (floor):          median ${C} ms"
  echo "  velmora-cli scan --counts --no-externals: median ${S} ms, CPU ${U} ms, peak memory $((P / 1024)) MB (goal <= 100 ms, <= 60 MB)"
  echo "  load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) (wall times grow with it; CPU time does not)"
  echo "  scan window, progress shown (scan only):  median ${W} ms ($(awk -v w="$W" -v s="$S" 'BEGIN {printf "%.2f", w / s}')x the command; goal <= 1.5x)"
done
