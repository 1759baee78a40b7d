#!/usr/bin/env bash
# Start-up, opening the largest script and opening 1000 scripts: medians of several runs.
set -euo pipefail
bin="${VELMORA_BIN:?}/bench_foundation"
tree="${VELMORA_CORPORA:?}/g2-notr-de/_work/Data/Scripts"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen VELMORA_HOME="$tmp/home" VELMORA_SETTINGS="$tmp/settings.ini"
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

s=$(for i in 1 2 3 4 5 6 7; do "$bin" startup 2>/dev/null; done | median)
echo "start to main window shown (offscreen, no file, through the scan window's \"Abbrechen\"): median ${s} ms of 7 (goal <= 300 ms)"

if [ -d "$tree" ]; then
  o=$("$bin" open "$tree/System/PFX/PfxInstMagic.d" 9 2>/dev/null)
  echo "open and show System/PFX/PfxInstMagic.d: median ${o} ms of 9 (goal <= 50 ms)"
  rm -f "$tmp/many"
  for i in 1 2 3; do "$bin" openmany "$tree" 1000 2>/dev/null >>"$tmp/many"; done
  t=$(awk '{print $2}' "$tmp/many" | median)
  m=$(awk '{print $3}' "$tmp/many" | median)
  c=$(awk '{print $5}' "$tmp/many" | median)
  n=$(awk 'NR==1{print $1}' "$tmp/many")
  echo "open ${n} scripts one after another: median ${t} s wall (${c} s CPU), peak memory ${m} MB of 3 runs (goal <= 10 s, <= 500 MB)"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (wall times grow when other jobs share the cores)"
else
  echo "no script tree at $tree: open benchmarks skipped"
fi
