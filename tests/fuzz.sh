#!/usr/bin/env bash
# Mutates real inputs for a while and feeds them to the readers of outside data under
# AddressSanitizer and UndefinedBehaviorSanitizer: the source-list reader, the
# declaration scanner, the parse engine, the grammar table reader, the grammar builder.
#
#   tests/fuzz.sh [SECONDS]      (default 120; seeds from VELMORA_CORPORA)
#
# A crash leaves its input in build/asan/fuzz-crash.bin.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
corpora="${VELMORA_CORPORA:-$(cd .. && pwd)/shared/corpora}"
cmake --preset asan >/dev/null
cmake --build --preset asan --target fuzz velmora_grammar_table >/dev/null
cd build/asan
ASAN_OPTIONS=abort_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
  timeout $(( seconds + 120 )) ./bin/fuzz "$seconds" "$corpora" ../../tests/fixtures ../../../shared/grammars \
  --table share/velmora/Daedalus.cgt --grammar ../../data/Daedalus.grm
