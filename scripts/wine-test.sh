#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the cross build's emulator). QtTest
# on Windows writes its log to a console only, so nothing would reach CTest's pipe: the
# log goes to a file, printed when the program has ended.
set -u
log="$(mktemp "${TMPDIR:-/tmp}/velmora-wine-test.XXXXXX")"
"${VELMORA_WINE:-/usr/lib/wine/wine64}" "$@" -o "Z:$log,txt"
rc=$?
cat "$log"
rm -f "$log"
exit $rc
