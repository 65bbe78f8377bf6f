#!/usr/bin/env bash
# The goals of a normal match as the program credits them (the main job's
# scenario and input with goal_job.wants): the goal broadcast names the
# scorer, the result comes and the career counters count the match.
set -uo pipefail
BUILD=${1:?usage: goal_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/match_job.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/match_job.script
export YB_MAIN_JOB_WANTS=$HERE/testserver/scenarios/goal_job.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1
exec "$HERE/main_job.sh" "$BUILD"
