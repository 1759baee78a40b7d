#!/usr/bin/env bash
# The symbol index on each real tree: built from nothing against cat of the same listed
# files (medians of several runs, all in this run), peak memory of the whole program
# with the index, one saved file read again, go to definition, all references of a
# much used function, and the symbol box filtering per typed key. Where a step takes a
# few milliseconds, the CPU time it cost is printed beside the wall time: on a busy
# machine a single wall time can include a time slice given to another process.
set -euo pipefail
BIN="${VELMORA_BIN:?set VELMORA_BIN}"
CORPORA="${VELMORA_CORPORA:?set VELMORA_CORPORA}"
RUNS=7

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms_of() { # runs "$@" and prints its wall time in ms
  local s e
  s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
  echo $(( (e - s) / 1000000 ))
}

mapfile -t LISTS < <(find "$CORPORA" -iname gothic.src -type f | sort)
if [ ${#LISTS[@]} -eq 0 ]; then echo "no Gothic.src under $CORPORA"; exit 0; fi

for SRC in "${LISTS[@]}"; do
  echo "tree: ${SRC#$CORPORA/}"
  FILES=$(mktemp)
  "$BIN/bench_symbols" --list "$SRC" > "$FILES"
  echo "  scripts: $(wc -l < "$FILES"), bytes: $(tr '\n' '\0' < "$FILES" | xargs -0 cat | wc -c)"
  cat_ms=(); idx_ms=(); proc_ms=(); cli_ms=()
  for i in $(seq $RUNS); do
    cat_ms+=( $(ms_of bash -c "tr '\n' '\0' < '$FILES' | xargs -0 cat > /dev/null") )
    s=$(date +%s%N)
    idx_ms+=( $("$BIN/bench_symbols" --index "$SRC" 2>/dev/null) )
    e=$(date +%s%N)
    proc_ms+=( $(( (e - s) / 1000000 )) )
    cli_ms+=( $(ms_of "$BIN/velmora-cli" symbols --no-externals "$SRC") )
  done
  C=$(printf '%s\n' "${cat_ms[@]}" | median)
  I=$(printf '%s\n' "${idx_ms[@]}" | median)
  P=$(printf '%s\n' "${proc_ms[@]}" | median)
  L=$(printf '%s\n' "${cli_ms[@]}" | median)
  echo "  cat of the listed files (floor):             median ${C} ms"
  echo "  index from nothing (list, read, index):      median ${I} ms, $(awk -v a="$I" -v b="$C" 'BEGIN {printf "%.2f", a / b}')x cat (goal <= 3x)"
  echo "  the same as a process of its own:            median ${P} ms, $(awk -v a="$P" -v b="$C" 'BEGIN {printf "%.2f", a / b}')x cat"
  echo "  velmora-cli symbols --no-externals (output): median ${L} ms"
  "$BIN/bench_symbols" --index "$SRC" 2>&1 >/dev/null | sed 's/^/  /'
  echo "  load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"

  peak=()
  for i in 1 2 3; do peak+=( $("$BIN/bench_symbols" --program "$SRC" 2>/dev/null) ); done
  echo "  whole program on the tree (scan, main window, index): peak $(printf '%s\n' "${peak[@]}" | median) MB (goal <= 150 MB)"

  VATRAS=$(grep -i '/DIA_VLK_439_Vatras\.d$' "$FILES" | head -n1 || true)
  [ -z "$VATRAS" ] && VATRAS=$(tr '\n' '\0' < "$FILES" | xargs -0 ls -S | head -n1)
  NAME=$(basename "$VATRAS")
  read -r RM RX RC < <("$BIN/bench_symbols" --refresh "$SRC" "$NAME" 51)
  echo "  one saved file read again ($NAME): median $RM ms, most $RX ms, CPU most $RC ms (goal <= 10 ms)"
  echo "  go to definition in $NAME: $("$BIN/bench_symbols" --goto "$SRC" "$NAME" 2>/dev/null) (goal <= 5 ms)"
  if read -r FM SM N NF < <("$BIN/bench_symbols" --refs "$SRC" B_GiveInvItems 21 2>/dev/null) && [ "$N" != 0 ]; then
    echo "  all references of B_GiveInvItems ($N places in $NF files): median $FM ms; with the look at changed files $SM ms (goal <= 50 ms)"
  fi
  echo "  symbol box, typing and deleting b_giveinvitems: $("$BIN/bench_symbols" --filter "$SRC" b_giveinvitems 5 2>/dev/null) (goal <= 10 ms per key)"
  rm -f "$FILES"
done
