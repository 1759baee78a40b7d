#!/usr/bin/env bash
# An audio server for the recording test: PulseAudio with a 440 Hz sine source as the
# default input. "start" starts it (as root it warns and runs) unless one is running
# already; "stop" ends it again. Never fails: without a server the test skips.
#   scripts/audio-server.sh start   prints "started" when it started a server
#   scripts/audio-server.sh stop
set -u
case "${1:-}" in
start)
  command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1 || {
    echo "audio-server: pulseaudio/pactl fehlen, der Aufnahmetest wird übersprungen" >&2; exit 0; }
  if ! pactl info >/dev/null 2>&1; then
    pulseaudio -D --exit-idle-time=-1 >/dev/null 2>&1 || {
      echo "audio-server: PulseAudio startet nicht, der Aufnahmetest wird übersprungen" >&2; exit 0; }
    for _ in 1 2 3 4 5 6 7 8 9 10; do pactl info >/dev/null 2>&1 && break; sleep 0.3; done
    echo started
  fi
  if ! pactl list short sources 2>/dev/null | grep -q sine_input; then
    pactl load-module module-sine-source frequency=440 >/dev/null 2>&1 || true
  fi
  pactl set-default-source sine_input >/dev/null 2>&1 || true
  ;;
stop)
  pulseaudio --kill >/dev/null 2>&1 || true
  ;;
*)
  echo "Aufruf: $0 start|stop" >&2
  ;;
esac
exit 0
