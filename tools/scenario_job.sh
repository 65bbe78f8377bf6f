#!/usr/bin/env bash
# The main job's run (tools/main_job.sh) with the scenario, input script
# and wanted console lines named <name>.scn, .script and .wants under
# testserver/scenarios, on a free loopback port, so it may run beside
# other jobs. A job that plays another job's scenario or input names them
# after the build folder (<scenario name> [<script name>]).
set -uo pipefail
NAME=${1:?usage: scenario_job.sh <name> <build folder> [<scenario name> [<script name>]]}
BUILD=${2:?usage: scenario_job.sh <name> <build folder> [<scenario name> [<script name>]]}
SCN=${3:-$NAME}
SCRIPT=${4:-$NAME}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/$SCN.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/$SCRIPT.script
export YB_MAIN_JOB_WANTS=$HERE/testserver/scenarios/$NAME.wants
# A second client (<name>.second.script and .second.wants; the named
# script's own .second.script before the job's) and the test server's log
# (<name>.server.wants) where the scenario has them.
S=$HERE/testserver/scenarios/$NAME
SECOND_SCRIPT=$HERE/testserver/scenarios/$SCRIPT.second.script
[ -e "$SECOND_SCRIPT" ] || SECOND_SCRIPT=$S.second.script
[ -e "$SECOND_SCRIPT" ] && export YB_MAIN_JOB_SECOND_SCRIPT=$SECOND_SCRIPT YB_MAIN_JOB_SECOND_WANTS=$S.second.wants
[ -e "$S.server.wants" ] && export YB_MAIN_JOB_SERVER_WANTS=$S.server.wants
# The halves' length in seconds where the scenario's match needs its own
# (<scenario name>.period): that match is then the same however the job is
# started, whatever YB_MAIN_JOB_PERIOD the caller has.
PERIOD_FILE=$HERE/testserver/scenarios/$SCN.period
if [ -e "$PERIOD_FILE" ]; then
  PERIOD=$(grep -v '^#' "$PERIOD_FILE" | tr -d '[:space:]')
  [[ $PERIOD =~ ^[1-9][0-9]{0,3}$ ]] || { echo "scenario job: $PERIOD_FILE names no length in seconds" >&2; exit 1; }
  export YB_MAIN_JOB_PERIOD=$PERIOD
fi
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1
export YB_MAIN_JOB_NAME=$NAME
exec "$HERE/main_job.sh" "$BUILD"
