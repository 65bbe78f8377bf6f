#!/usr/bin/env bash
# Runs the transport's fuzz harnesses under libFuzzer for about the given
# number of seconds in total (default 60), each for its share, in a clang
# build of its own (build/fuzz). Fails on any finding.
#   tests/fuzz/run_fuzz.sh [seconds]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_TOTAL=${1:-60}
BUILD=$ROOT/build/fuzz
HARNESSES=(tcp_unpack udp_unpack decoders game_messages match_packets)
SHARE=$(( SECONDS_TOTAL / ${#HARNESSES[@]} ))
[ "$SHARE" -lt 1 ] && SHARE=1

cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYB_FUZZ=ON -DYB_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
targets=()
for h in "${HARNESSES[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$BUILD" --target "${targets[@]}" -j "$(nproc 2>/dev/null || echo 4)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for h in "${HARNESSES[@]}"; do
  work=$(mktemp -d)
  cp "$ROOT/tests/fuzz/corpus/$h/"* "$work/" 2>/dev/null || true
  echo "== fuzz_$h for ${SHARE}s"
  if ! (cd "$BUILD" && "$BUILD/tests/fuzz/fuzz_$h" -max_total_time="$SHARE" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$BUILD/fuzz_${h}_" "$work" >"$BUILD/fuzz_$h.log" 2>&1); then
    echo "fuzz_$h: finding (see $BUILD/fuzz_$h.log and $BUILD/fuzz_${h}_*)"
    tail -40 "$BUILD/fuzz_$h.log"
    status=1
  else
    grep -E "^Done|#[0-9]+.*DONE" "$BUILD/fuzz_$h.log" | tail -1 || true
  fi
  rm -rf "$work"
done
exit $status
