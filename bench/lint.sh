#!/usr/bin/env bash
# Problems of scripts: velmora-cli lint over each tree's Gothic.src against cat of the
# same listed files, taking turns in the same run (medians; goal: within 4 times cat);
# the check of DIA_VLK_439_Vatras.d in the main window after one typed character: the
# worker's time (goal <= 30 ms) and the key handling on the main thread (goal <= 2 ms),
# split into the handling proper (the key events and the listeners they start) and the
# painting of the window that follows.
set -uo pipefail
BIN="${VELMORA_BIN:-$(dirname "$0")/../build/release/bin}"
CORPORA="${VELMORA_CORPORA:-$(dirname "$0")/../../shared/corpora}"
LIBRARIES="${VELMORA_LIBRARIES:-$(dirname "$0")/../../shared/libraries/ikarus-lego}"
RUNS="${RUNS:-11}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export VELMORA_HOME="$TMP/home"
mkdir -p "$VELMORA_HOME"
cp "$BIN/../share/velmora/Daedalus.cgt" "$BIN/../share/velmora/Externals.d" "$VELMORA_HOME/"

median() { sort -n | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.1f", m}'; }
ms_of() {
  local a b
  a=$(date +%s%N); "$@" >/dev/null 2>&1; b=$(date +%s%N)
  awk -v d=$(( b - a )) 'BEGIN {printf "%.1f", d / 1000000}'
}

lint_tree() { # LABEL FILES-LIST PATH...
  local label="$1" files="$2"; shift 2
  local n bytes
  n=$(wc -l < "$files")
  bytes=$(tr '\n' '\0' < "$files" | xargs -0 cat | wc -c)
  echo "lint $label: $n scripts, $bytes bytes"
  "$BIN/velmora-cli" lint --summary "$@" 2>&1 | sed 's/^/  /'
  local cat_ms=() lint_ms=() ratio=()
  for _ in $(seq "$RUNS"); do
    local c k
    c=$(ms_of bash -c "tr '\n' '\0' < '$files' | xargs -0 cat")
    k=$(ms_of "$BIN/velmora-cli" lint --summary "$@")
    cat_ms+=( "$c" ); lint_ms+=( "$k" )
    ratio+=( $(awk -v k="$k" -v c="$c" 'BEGIN {printf "%.2f", k / c}') )
  done
  local C K R
  C=$(printf '%s\n' "${cat_ms[@]}" | median)
  K=$(printf '%s\n' "${lint_ms[@]}" | median)
  R=$(printf '%s\n' "${ratio[@]}" | median)
  echo "  cat of the listed files (floor): median ${C} ms"
  echo "  velmora-cli lint --summary:      median ${K} ms on $(nproc) cores"
  echo "  lint / cat: $(awk -v k="$K" -v c="$C" 'BEGIN {printf "%.2f", k / c}') of the medians, ${R} median of the $RUNS turns (goal <= 4)"
  echo "  load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
}

found=0
for src in $(find "$CORPORA" -maxdepth 6 -iname gothic.src 2>/dev/null | sort); do
  found=1
  "$BIN/bench_lint" --list "$src" > "$TMP/files"
  lint_tree "${src#$CORPORA/}" "$TMP/files" "$src"
  if [ -f "$LIBRARIES/Content/Gothic.src" ]; then
    "$BIN/bench_lint" --list "$LIBRARIES/Content/Gothic.src" >> "$TMP/files"
    lint_tree "${src#$CORPORA/} with Ikarus and LeGo" "$TMP/files" "$src" "$LIBRARIES/Content/Gothic.src"
  fi
  if read -r KM KP KX CM CP CX WM WP WX NP HM HP HX PM PP PX EM LM < <("$BIN/bench_lint" --live "$src" DIA_VLK_439_Vatras.d 31 2>/dev/null); then
    echo "live check of DIA_VLK_439_Vatras.d after one typed character (31 times, $NP problems shown):"
    echo "  worker time: median $WM ms, p90 $WP ms, most $WX ms (goal <= 30 ms)"
    echo "  key handling: wall median $KM ms, p90 $KP ms, most $KX ms; CPU median $CM ms, p90 $CP ms, most $CX ms (goal <= 2 ms)"
    echo "    of it (CPU): handling proper median $HM ms, p90 $HP ms, most $HX ms (key events median $EM ms, listeners median $LM ms); painting median $PM ms, p90 $PP ms, most $PX ms"
  fi
  if read -r KM KP KX CM CP CX _ _ _ _ HM HP HX PM PP PX EM LM < <("$BIN/bench_lint" --keys "$src" DIA_VLK_439_Vatras.d 31 2>/dev/null); then
    echo "  the same keys without the check as you type: wall median $KM ms, p90 $KP ms, most $KX ms; CPU median $CM ms, p90 $CP ms, most $CX ms"
    echo "    of it (CPU): handling proper median $HM ms, p90 $HP ms, most $HX ms (key events median $EM ms, listeners median $LM ms); painting median $PM ms, p90 $PP ms, most $PX ms"
  fi
done
[ "$found" = 1 ] || echo "no script trees under $CORPORA: lint benchmarks skipped"
