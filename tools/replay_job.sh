#!/usr/bin/env bash
# A replay from the match's question to the browser's playback
# (replay_job.scn, .script and .wants): the character uses the replay
# ticket in the backpack, plays the goal job's normal match (running,
# shooting and kicking through the first half), answers yes
# to the save question at its end, leaves the room, picks the saved file
# in the replay browser and plays it. Besides the wanted console lines,
# the playback's trace (the digest over every frame's state hash to the
# end of the match) must equal the live match's, and so must every frame's
# state hash (the first frame where they part is named): the playback went
# through the person's commands and his item.
set -uo pipefail
BUILD=${1:?usage: replay_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CONSOLE=$(mktemp)
TRACE=$(mktemp)
trap 'rm -f "$CONSOLE" "$TRACE" "$TRACE".first' EXIT
export YB_MAIN_JOB_CONSOLE_COPY=$CONSOLE YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-340} YB_MAIN_JOB_TRACE_COPY=$TRACE
"$HERE/scenario_job.sh" replay_job "$BUILD"
status=$?
[ "$status" -eq 0 ] || exit "$status"
# Frame by frame first: a divergence is named by its first frame.
grep -q '^match playback' "$TRACE.first" || { echo "replay job: no playback in the frame trace" >&2; exit 1; }
"$HERE/compare_traces.sh" "live match" "$TRACE.first" 1 "replay" "$TRACE.first" 2 || exit 1
mapfile -t traces < <(sed -e 's/<[^>]*>//g' "$CONSOLE" | grep -o 'match trace: .*')
printf 'replay job: %s\n' "${traces[@]}"
if [ "${#traces[@]}" -ne 2 ]; then
  echo "replay job: ${#traces[@]} match traces, not the live match's and the playback's" >&2
  exit 1
fi
if [ "${traces[0]}" != "${traces[1]}" ]; then
  echo "replay job: the playback's trace differs from the live match's" >&2
  exit 1
fi
echo "replay job: the playback went through the live match's states"
