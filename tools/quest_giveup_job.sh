#!/usr/bin/env bash
# A quest given up (the quest job's scenario, quest_giveup_job.script and
# .wants): the objectives panel's give-up button asks in the match's
# message box, yes gives the quest up (0x8081) and the client goes back to
# the menus.
set -uo pipefail
BUILD=${1:?usage: quest_giveup_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/quest_job.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/quest_giveup_job.script
export YB_MAIN_JOB_WANTS=$HERE/testserver/scenarios/quest_giveup_job.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1
exec "$HERE/main_job.sh" "$BUILD"
