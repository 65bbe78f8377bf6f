#!/usr/bin/env bash
# The headless match of a scenario is the program's: the shipped client
# plays the scenario's room match through the main job (tools/main_job.sh)
# with its per-frame state trace kept, then matchsim --scenario plays the
# same scenario, the own person's item used on the frame the client's
# console names for it ("confirmed record: item ... frame F"; none when the
# client used none), and the two traces must agree on every frame to the
# match's end (tools/compare_traces.sh).
#
#   matchsim_trace_job.sh <build folder> [<scenario> [<input script> [<seconds a half>]]]
#
# Defaults: the river cyclist's map scenario with the summons input (its
# NPCs, cars, item dropper's drops and the person's carried item), halves
# of 15 seconds.
set -uo pipefail
BUILD=${1:?usage: matchsim_trace_job.sh <build folder> [<scenario> [<input script> [<seconds a half>]]]}
SCN=${2:-map_river_cyclist}
SCRIPT=${3:-map_summon}
PERIOD=${4:-15}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "matchsim trace job: no installation folder in $BUILD" >&2; exit 1; }
[ -x "$BIN/matchsim" ] || { echo "matchsim trace job: $BIN/matchsim is missing" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/$SCN.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/$SCRIPT.script
export YB_MAIN_JOB_PERIOD=$PERIOD
export YB_MAIN_JOB_FREE_PORT=1
export YB_MAIN_JOB_NAME=matchsim_trace_$SCN
export YB_MAIN_JOB_TRACE_COPY=$WORK/client
export YB_MAIN_JOB_CONSOLE_COPY=$WORK/console.html
"$HERE/main_job.sh" "$BUILD" || { echo "matchsim trace job: the client's match did not run through" >&2; exit 1; }
ITEM=$(sed -e 's/<[^>]*>//g' "$WORK/console.html" |
  sed -n 's/^confirmed record: item [0-9]* of .*, frame \([0-9]*\)$/\1/p' | head -n 1)
echo "matchsim trace job: the client's item use: ${ITEM:-none}"
(cd "$BIN" && ./matchsim --scenario "$YB_MAIN_JOB_SCENARIO" --period "$PERIOD" ${ITEM:+--item-at "$ITEM"} \
  --trace "$WORK/matchsim") || { echo "matchsim trace job: matchsim failed" >&2; exit 1; }
"$HERE/compare_traces.sh" client "$WORK/client.first" 1 matchsim "$WORK/matchsim" 1
