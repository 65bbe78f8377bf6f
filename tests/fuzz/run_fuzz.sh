#!/usr/bin/env bash
# Runs every fuzz harness under libFuzzer, in a clang build of its own
# (build/fuzz), for about the given number of seconds of wall time in all
# (default 60): the harnesses run a few at a time (YB_FUZZ_JOBS, default
# half the cores, at most 4) and share the time evenly. Fails on any finding.
#   tests/fuzz/run_fuzz.sh [seconds]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_TOTAL=${1:-60}
BUILD=$ROOT/build/fuzz
HARNESSES=(tcp_unpack udp_unpack decoders game_messages community_messages client_connection match_packets
  xml_tables gui_files map_files data_pack input_script profile_file settings_store resource_library
  scene_model scene_animation scene_collision event_script actor_script mission_files npc_files
  replay_files replay_edit pictures fonts movies sound_files login_setup shell_files match_files)
CORES=$(nproc 2>/dev/null || echo 4)
JOBS=${YB_FUZZ_JOBS:-$(( CORES / 2 ))}
[ "$JOBS" -gt 4 ] && JOBS=4
[ "$JOBS" -lt 1 ] && JOBS=1
ROUNDS=$(( (${#HARNESSES[@]} + JOBS - 1) / JOBS ))
SHARE=$(( SECONDS_TOTAL / ROUNDS ))
[ "$SHARE" -lt 1 ] && SHARE=1

cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYB_FUZZ=ON -DYB_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow" >/dev/null
targets=()
for h in "${HARNESSES[@]}"; do targets+=("fuzz_$h"); done
# Other targets of the same clang tree (./yb test builds the golden tests here).
read -r -a extra <<<"${YB_FUZZ_EXTRA_TARGETS:-}"
targets+=("${extra[@]}")
cmake --build "$BUILD" --target "${targets[@]}" -j "$CORES"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "fuzzing ${#HARNESSES[@]} harnesses, $JOBS at a time, ${SHARE}s each"

run_one() {  # <harness>; its result in $BUILD/fuzz_<h>.status
  local h=$1 work
  work=$(mktemp -d)
  cp "$ROOT/tests/fuzz/corpus/$h/"* "$work/" 2>/dev/null || true
  # Each harness runs in a folder of its own: readers write scratch files.
  if (cd "$work" && "$BUILD/tests/fuzz/fuzz_$h" -max_total_time="$SHARE" -timeout=10 -rss_limit_mb=1536 \
        -artifact_prefix="$BUILD/fuzz_${h}_" "$work" >"$BUILD/fuzz_$h.log" 2>&1); then
    echo ok >"$BUILD/fuzz_$h.status"
  else
    echo finding >"$BUILD/fuzz_$h.status"
  fi
  rm -rf "$work"
}

status=0
for ((i = 0; i < ${#HARNESSES[@]}; i += JOBS)); do
  batch=("${HARNESSES[@]:i:JOBS}")
  for h in "${batch[@]}"; do run_one "$h" & done
  wait
  for h in "${batch[@]}"; do
    if [ "$(cat "$BUILD/fuzz_$h.status")" = ok ]; then
      echo "fuzz_$h: $(grep -E "^Done" "$BUILD/fuzz_$h.log" | tail -1 || true)"
    else
      echo "fuzz_$h: finding (see $BUILD/fuzz_$h.log and $BUILD/fuzz_${h}_*)"
      tail -40 "$BUILD/fuzz_$h.log"
      status=1
    fi
  done
done
exit $status
