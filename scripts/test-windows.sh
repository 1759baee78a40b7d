#!/usr/bin/env bash
# CI's Windows steps, run after the Linux tests: the cross build with its unit tests
# (scripts/build-windows.sh --tests), then under Wine in a fresh prefix:
#   - the unit tests that need no window;
#   - velmora-cli.exe from the zip on the sample mod and on every script tree of
#     ../shared/corpora (VELMORA_CORPORA), its output compared byte for byte with the
#     Linux build's: scan, check, expand, merge, ini and a few generators;
#   - velmora.exe from the zip, offscreen, on the sample mod until its main window shows.
# Where ../shared/windows/qt6-mingw (VELMORA_WINDOWS_SDK) is absent it says so and ends
# with 0; where the corpora are absent, their comparison is skipped the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
sdk="${VELMORA_WINDOWS_SDK:-$root/../shared/windows}"
corpora="${VELMORA_CORPORA:-$root/../shared/corpora}"
jobs="${VELMORA_JOBS:-2}"
wine=/usr/lib/wine/wine64

if [ ! -d "$sdk/qt6-mingw" ]; then
  echo "Windows: no Qt for Windows at $sdk/qt6-mingw: the Windows build and its Wine tests are skipped."
  exit 0
fi

started=$SECONDS
lap=$SECONDS
step() {
  echo "== Windows: $* (after $((SECONDS - started)) s)"
}
timing=()
took() {
  timing+=("$1: $((SECONDS - lap)) s")
  lap=$SECONDS
}

step "cross build"
scripts/build-windows.sh --tests
host="$root/build/windows-host"
cmake --build "$host" -j "$jobs" --target velmora-cli velmora-grammar
took "build"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)"
name="velmora-$version-windows-x64"
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-windows.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
unset WINEPATH DISPLAY
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Unix path as Windows programs under Wine see it: drive Z:, backslashes.
winpath() {
  printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"
}

step "Wine prefix"
mkdir -p "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true
took "Wine prefix"

failed=()

# ---- the unit tests that need no window, with the DLLs from the SDK and the compiler
step "unit tests under Wine"
dlls="$(winpath "$(cd "$sdk/qt6-mingw/bin" && pwd)")"
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  dir="$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")"
  dlls="$dlls;$(winpath "$dir")"
done
if ! WINEPATH="$dlls" ctest --test-dir build/windows -j "$jobs" --output-on-failure; then
  failed+=("unit tests")
fi
took "unit tests"

# ---- the zip, unpacked as a user would
(cd "$work" && cmake -E tar xf "$root/build/windows/$name.zip")
pkg="$work/$name"
[ -f "$pkg/velmora.exe" ] || { echo "The zip holds no $name/velmora.exe" >&2; exit 1; }

# cli_case LABEL INPUT WANT ARGS...: runs velmora-cli with ARGS on Linux and the zip's
# velmora-cli.exe under Wine, INPUT on standard input. In ARGS, @SIDE@ stands for
# "linux" or "windows", and an argument starting with / is given to Windows as a
# Windows path. Standard output and the exit code must be equal on both, and the exit
# code WANT unless WANT is "-".
clihome_l="$work/home-linux"
clihome_w="$work/home-windows"
mkdir -p "$clihome_l" "$clihome_w"
cli_case() {
  local label=$1 input=$2 want=$3
  shift 3
  local largs=() wargs=() a lrc=0 wrc=0
  for a in "$@"; do
    largs+=("${a//@SIDE@/linux}")
    a="${a//@SIDE@/windows}"
    case $a in
      /*) wargs+=("$(winpath "$a")") ;;
      *) wargs+=("$a") ;;
    esac
  done
  VELMORA_HOME="$clihome_l" "$host/bin/velmora-cli" "${largs[@]}" <"$input" >"$work/l.out" 2>"$work/l.err" \
    || lrc=$?
  VELMORA_HOME="$(winpath "$clihome_w")" "$wine" "$pkg/velmora-cli.exe" "${wargs[@]}" <"$input" \
    >"$work/w.out" 2>"$work/w.err" || wrc=$?
  if [ "$lrc" != "$wrc" ] || { [ "$want" != - ] && [ "$wrc" != "$want" ]; } \
    || ! cmp -s "$work/l.out" "$work/w.out"; then
    echo "FAIL $label: exit $lrc on Linux, $wrc on Windows (wanted $want);" \
      "output $(wc -c <"$work/l.out") and $(wc -c <"$work/w.out") bytes"
    cmp "$work/l.out" "$work/w.out" || true
    echo "-- Windows' standard error:"
    head -c 2000 "$work/w.err"
    failed+=("$label")
  else
    echo "ok   $label (exit $wrc, $(wc -c <"$work/w.out") bytes)"
  fi
}

# json NAME TEXT: an input file for the generators.
json() {
  printf '%s' "$2" >"$work/$1.json"
  printf '%s' "$work/$1.json"
}

step "velmora-cli.exe against the Linux build"
none="$(json none "")"
sample="$root/data/Sample/Content/Gothic.src"
cli_case "scan sample" "$none" 0 scan --no-externals "$sample"
cli_case "scan --counts sample" "$none" 0 scan --counts --no-externals "$sample"
cli_case "check sample" "$none" 0 check "$sample"
cli_case "ini" "$none" 0 ini
cli_case "missing list" "$none" 1 scan --no-externals "$root/data/Sample/Content/Fehlt.src"

# expand and merge write files: each side into its own copy of the sample; the copies
# must end byte for byte alike.
for side in linux windows; do
  cp -r "$root/data/Sample" "$work/tree-$side"
done
cli_case "merge sample" "$none" 0 merge "$work/tree-@SIDE@/Gothic.d" "$work/tree-@SIDE@/Content/Gothic.src"
cli_case "expand sample" "$none" 0 expand "$work/tree-@SIDE@/Content/Gothic.src"
if diff -r "$work/tree-linux" "$work/tree-windows" >/dev/null; then
  echo "ok   merged and expanded files alike"
else
  diff -rq "$work/tree-linux" "$work/tree-windows" || true
  failed+=("merged and expanded files")
fi

# A few generators, umlauts included (Windows-1252 on standard output).
cli_case "generate gate-guard" "$(json gate '{"npcText":"Torwache Süd"}')" 0 generate gate-guard
cli_case "generate pickpocket" "$(json pick '{"npcName":"Händler Jörg","npcInstance":"VLK_1_Joerg","level":60}')" \
  0 generate pickpocket
cli_case "generate teacher" "$(json teacher '{"npcName":"Lee","npcInstance":"SLD_800_Lee",
  "categories":["Stärke","Runen","Schleichen"],"items":{"Runen":["SPL_Firebolt","SPL_ChargeZap"]}}')" \
  0 generate teacher
item='{"steps":[{"field":"Instance_name","value":"ItRw_Jagdbogen"},{"field":"name1","value":"Jagdbogen"},
  {"field":"Mainflag1","value":"Fernkampfwaffen"},{"field":"Flags1","value":"Bogen"},
  {"field":"Flags2","value":["Stapelbar","Missionsgegenstand"]}]}'
cli_case "generate item" "$(json item "$item")" 0 generate item
cli_case "generate item --derived" "$work/item.json" 0 generate item --derived
cli_case "generate dialog" "$(json dialog '{"steps":[{"field":"person","value":"Lares"},
  {"field":"Instance","value":"VLK_449_Lares"},{"field":"DiaName","value":"Hallo"},{"field":"nr","value":"1"},
  {"field":"Text1","value":"Wer bist du?"},{"field":"Dialog(0)","value":"Wer bist du?"},
  {"field":"SO(0)","value":"other,self"},{"field":"choice(1)","value":"Weiter"},
  {"field":"Choice_text(1)","value":"\"Weiter\""}]}')" 0 generate dialog
npc='{"steps":[{"field":"Name1","value":"Jörg"},{"field":"ID","value":"1001"},{"select":"Gilde","value":1},
  {"field":"Fatness","value":-0.35},{"field":"name2","value":"Jörg"},
  {"field":"TA(0)","value":"TA_Stand_Guarding"},{"field":"WP(0)","value":"NW_CITY_01"},{"press":"Command1"}]}'
cli_case "generate npc" "$(json npc "$npc")" 0 generate npc
cli_case "generate routine --grid" "$work/npc.json" 0 generate routine --grid
cli_case "generate: bad input" "$(json bad '{"level":"hoch"}')" 1 generate pickpocket

# The real script trees.
trees=()
if [ -d "$corpora" ]; then
  while IFS= read -r list; do
    trees+=("$list")
  done < <(find "$corpora" -maxdepth 6 -iname gothic.src -type f | sort)
fi
if [ ${#trees[@]} -eq 0 ]; then
  echo "Windows: no script trees under $corpora: their comparison is skipped."
fi
for list in "${trees[@]}"; do
  rel="${list#"$corpora"/}"
  cli_case "scan $rel" "$none" 0 scan --no-externals "$list"
  cli_case "check $rel" "$none" 0 check "$list"
done
took "velmora-cli.exe"

# ---- velmora.exe from the zip, as a new user starts it: no program folder, no settings
# yet (a fresh prefix); offscreen, on the sample, until its main window shows.
step "velmora.exe on the sample, offscreen"
wrc=0
QT_QPA_PLATFORM=offscreen VELMORA_EXIT_WHEN_SHOWN=240 \
  timeout 300 "$wine" "$pkg/velmora.exe" "$(winpath "$sample")" >"$work/gui.out" 2>"$work/gui.err" || wrc=$?
shown="$(grep -a "Hauptfenster gezeigt" "$work/gui.out" || true)"
if [ "$wrc" = 0 ] && [[ "$shown" =~ \(([1-9][0-9]*)\ Funktionen ]]; then
  echo "ok   velmora.exe: $shown"
else
  echo "FAIL velmora.exe: exit $wrc"
  head -c 2000 "$work/gui.out" "$work/gui.err"
  failed+=("velmora.exe")
fi
ver="$("$wine" "$pkg/velmora.exe" --version 2>/dev/null | tr -d '\r' || true)"
if [ "$ver" = "velmora $version" ]; then
  echo "ok   velmora.exe --version: $ver"
else
  echo "FAIL velmora.exe --version: \"$ver\""
  failed+=("velmora.exe --version")
fi
took "velmora.exe"

echo "== Windows: times: ${timing[*]}; all $((SECONDS - started)) s"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'Windows: FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "Windows: all steps passed"
