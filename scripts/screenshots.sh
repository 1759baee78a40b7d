#!/usr/bin/env bash
# Makes the pictures of docs/guide.md again: starts Velmora once per picture on the sample
# mod, under its own X server (Xvfb) with a window manager (openbox), brings the window up
# through the program's VELMORA_SHOW steps (see src/app/showsteps.h) and grabs it with its
# frame into docs/images/. A window this build does not have is skipped with a note.
#
#   scripts/screenshots.sh [NAME...]     all pictures, or only the named ones
#
# Needs: Xvfb, openbox, xdotool, xprop and xwininfo, ImageMagick (Debian: xvfb openbox
# xdotool x11-utils imagemagick);
# uses pngquant and optipng when they are there to make the files smaller. Installs nothing.
# VELMORA_BIN names the program (default build/dev/bin/velmora), SCREENSHOT_DISPLAY the
# X display to start (default :99).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
SECONDS=0

missing=()
for tool in Xvfb openbox xdotool xprop xwininfo import; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "screenshots.sh needs ${missing[*]}; on Debian: apt-get install xvfb openbox xdotool x11-utils imagemagick" >&2
  exit 1
fi
bin="${VELMORA_BIN:-$root/build/dev/bin/velmora}"
if [ ! -x "$bin" ]; then
  echo "no program at $bin: build it first (cmake --preset dev && cmake --build --preset dev -j2)" >&2
  exit 1
fi
display="${SCREENSHOT_DISPLAY:-:99}"
if [ -e "/tmp/.X${display#:}-lock" ]; then
  echo "display $display is taken; choose another with SCREENSHOT_DISPLAY=:N" >&2
  exit 1
fi

# The sample mod where a modder keeps the scripts, at a path that is the same on every
# machine, so that the pictures do not change with the folder of the clone. (Under
# /var/tmp: the folder tree of the search window shows the folders beside it, and few
# stand there after it.)
work=/var/tmp/velmora-guide
scripts="$work/Gothic II/_work/Data/Scripts"
sample="$scripts/Content/Gothic.src"
dialog="$scripts/Content/Story/Dialoge/DIA_VLM_100_Hinrik.d"
# An older state of that dialog, outside the tree, for the comparison.
older="$scripts/Alt/DIA_VLM_100_Hinrik.d"
out="$root/docs/images"
mkdir -p "$out"

# One picture a line: file name | window title (a regular expression; the main window's
# ends in "Velmora") | file argument ("-" for none) | VELMORA_SHOW steps | a command run
# once the window is active, before the grab (optional). Windows still to come are listed
# too: their rows are skipped while the program lacks them.
shots=(
  "scan-window|^Syntax-filter$|-||"
  "main-window|Velmora$|$sample|open:$dialog;caret:DIA_Hinrik_Brunnen_Info|"
  "completion|Velmora$|$sample|open:$dialog;caret:Log_CreateTopic|xdotool key Up End Tab type --delay 120 Npc_Kn"
  "snippet-bar|Velmora$|$sample|open:$dialog;mnuSD;VEK2/Npc=Hinrik  VLM_100_Bauer_Hinrik;VEK2/DiaName=Brunnen|"
  "teacher|^Lehrer Dialog$|$sample|open:$dialog;mnuSD;VEK2/Command12|"
  "search-in-files|^Dateien Durchsuchen$|$sample|mnuEditSearch;SuchenInDateien/SuchWort=Brunnen;SuchenInDateien/Command1|"
  "file-comparison|^Dateien vergleichen$|$sample|mnuToolDateiVergleich;file:$older;file:$dialog;DateiVergleich/Command1;DateiVergleich/Command2|"
  "source-list|^Gothic.src erstellen$|$sample|mnuSrcErstellen;srcErstellen/Endung=.bak|"
  "merged-script|^Gothic.d erstellen$|$sample|mnuToolRiesenDScript;file:$sample;RiesenScript/SrcAuswählen|"
  "mod-ini|Velmora$|$sample|mnuToolsINIerstellen|"
  "parser|^Deadalus Parser$|$sample|open:$dialog;mnuParserParsen;TestForm/cmdParse|"
  "symbol-search|^Gehe zu Symbol$|$sample|open:$dialog;mnuEditGotoSymbol;GeheZuSymbol/SymbolFilter=Hinrik|"
  "references|Velmora$|$sample|open:$dialog;caret:DIA_Hinrik_Hallo;mnuEditReferences;caret:DIA_Hinrik_Hallo|"
  "outline|Velmora$|$sample|open:$dialog;mnuEditOutline|"
  "npc-editor|^NpcManager$|$sample|open:$dialog;mnuEditNpc;NpcManager/Name1=Bauer Hinrik;NpcManager/ID=100|"
  "routine-builder|^NpcManager$|$sample|open:$dialog;mnuEditNpc;NpcManager/SSTab1=1|"
  "item-editor|^Itemmanager$|$sample|open:$dialog;mnuEditItem|"
  "dialog-editor|^Dialogmanager$|$sample|open:$dialog;PasteDialog|"
  "svm-recording|^SVM aufnehmen$|$sample|mnuToolsSVM|"
  "ai-output-recording|^AI_Outputs aufnehmen$|$sample|open:$dialog;mnuParserAIO|"
  "clean-up|^Highlight-hilfe zum Scripte bereinigen$|$sample|mnuToolsClearScripts|"
  "problems|Velmora$|$sample|open:$dialog;caret:FUNC VOID DIA_Hinrik_Brunnen_Info;mnuParserProbleme|xdotool key Down Down End Return type --delay 60 'AI_Output (self, other, \"DIA_Hinrik_Hallo_01_02\"); DIA_Hinrik_Hallo_Condition(1)'; sleep 1"
)

xvfb_pid=""
wm_pid=""
app_pid=""
home=""
stop() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$home" ] && rm -rf "$home"
  rm -rf "$work"
  return 0
}
trap stop EXIT
rm -rf "$work"
mkdir -p "$scripts"
cp -r "$root/data/Sample/Content" "$scripts/"
mkdir -p "$(dirname "$older")"
sed -e 's/= 999;/= 99;/' -e '/AI_StopProcessInfos/d' "$dialog" >"$older"

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

made=0
skipped=()
for row in "${shots[@]}"; do
  IFS='|' read -r name title arg steps keys <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  # Every picture starts afresh, as the second start of a modder who has chosen the
  # sample's Gothic.src in the scan window once ("Durchsuchen" keeps it in the settings).
  home="$(mktemp -d)"
  log="$home/log"
  : >"$log"
  printf '[VEK2]\nGothic_SRC\\SRC=%s\n' "$sample" >"$home/settings.ini"
  args=()
  [ "$arg" != "-" ] && args=("$arg")
  env -u VELMORA_HOME HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home" VELMORA_SETTINGS="$home/settings.ini" QT_QPA_PLATFORM=xcb \
    VELMORA_SHOW="$steps" "$bin" "${args[@]}" >"$log" 2>&1 &
  app_pid=$!
  # Ready once the steps have run (without steps: at once) and the window is shown.
  wid=""
  for _ in $(seq 600); do
    if [ -z "$steps" ] || grep -q "Velmora: Schritte ausgeführt" "$log"; then
      wid="$(xdotool search --onlyvisible --name "$title" 2>/dev/null | tail -n1 || true)"
      [ -n "$wid" ] && break
    fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    why="$(grep -m1 "Velmora:" "$log" || true)"
    skipped+=("$name (${why:-window \"$title\" not shown})")
  else
    if [ -n "$keys" ]; then
      xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
      eval "$keys"
    fi
    sleep 0.7
    # The screen area of the window with its frame (the window manager's extents around
    # it), so that a popup over the window (the completion list) is in the picture too.
    read -r x y w h < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                                                  /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    read -r fl fr ft fb < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',' ; echo)
    fl=${fl:-0} fr=${fr:-0} ft=${ft:-0} fb=${fb:-0}
    x=$((x - fl)) y=$((y - ft)) w=$((w + fl + fr)) h=$((h + ft + fb))
    [ "$x" -lt 0 ] && { w=$((w + x)); x=0; }
    [ "$y" -lt 0 ] && { h=$((h + y)); y=0; }
    import -window root -crop "${w}x${h}+${x}+${y}" +repage -strip "$out/$name.png"
    made=$((made + 1))
  fi
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  rm -rf "$home"
  home=""
done

if command -v pngquant >/dev/null; then
  pngquant --force --skip-if-larger --strip --quality=80-98 --ext .png "$out"/*.png 2>/dev/null || true
fi
if command -v optipng >/dev/null; then
  optipng -quiet -o2 -strip all "$out"/*.png
fi
echo "$made pictures in docs/images ($(du -ch "$out"/*.png | tail -n1 | cut -f1)), ${SECONDS} s"
for s in "${skipped[@]}"; do echo "skipped: $s"; done
