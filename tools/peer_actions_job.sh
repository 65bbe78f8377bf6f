#!/usr/bin/env bash
# Two clients of one match (peer_actions.scn: peer to peer, through a relay
# that loses and delays their match data; peer_actions_paced.scn, the
# second argument: paced by the server, each client running steps ahead of
# the frames it holds and rolling them back): the first person uses a
# special action, carried items and the ultimate, the second an item; the
# first saves the match's replay and plays it in the replay browser.
# Besides the wanted console lines of both (peer_actions.wants and
# .second.wants), the per-frame state hashes of the second client and of
# the replay's playback must equal the first client's on every frame to
# the match's end; the first frame where they part fails the job and is
# named.
set -uo pipefail
BUILD=${1:?usage: peer_actions_job.sh <build folder> [peer_actions_paced]}
SCN=${2:-peer_actions}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TRACE=$(mktemp)
CONSOLE=$(mktemp)
trap 'rm -f "$TRACE" "$TRACE".first "$TRACE".second "$CONSOLE"' EXIT
# Halves of 90 seconds: the person's fury fills for the ultimate.
export YB_MAIN_JOB_TRACE_COPY=$TRACE YB_MAIN_JOB_CONSOLE_COPY=$CONSOLE YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-840} \
  YB_MAIN_JOB_PERIOD=${YB_MAIN_JOB_PERIOD:-90}
# The paced match's scripts (peer_actions_paced.script and .second.script)
# time it in its steps: a loaded client catches up several steps a frame.
"$HERE/scenario_job.sh" peer_actions "$BUILD" "$SCN" "$SCN"
status=$?
[ "$status" -eq 0 ] || exit "$status"
console=$(sed -e 's/<[^>]*>//g' "$CONSOLE")
if [ "$SCN" = peer_actions ]; then
  grep -q 'match link 2: frame-rate control on' <<<"$console" ||
    { echo "peer actions job: the match was not played peer to peer" >&2; exit 1; }
else
  # The server-paced match ran steps ahead and rolled them back.
  pacing=$(grep -o 'match pacing: .*' <<<"$console" | head -n 1)
  echo "peer actions job: $pacing"
  grep -q 'match pacing: [1-9][0-9]* steps run ahead of their frames, [1-9][0-9]* rollbacks' <<<"$pacing" ||
    { echo "peer actions job: no step ran ahead and was rolled back" >&2; exit 1; }
fi
"$HERE/compare_traces.sh" "first client" "$TRACE.first" 1 "second client" "$TRACE.second" 1 || exit 1
"$HERE/compare_traces.sh" "live match" "$TRACE.first" 1 "replay" "$TRACE.first" 2 || exit 1
grep -q '^match playback' "$TRACE.first" || { echo "peer actions job: the replay played no match" >&2; exit 1; }
echo "peer actions job: both clients and the replay went through the same states"
