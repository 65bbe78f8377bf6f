#!/usr/bin/env bash
# A mission through the real screens: the main job's run (tools/main_job.sh)
# with the mission scenario and input script; the test server answers the
# single-player room the client makes for the mission. It runs on a free
# loopback port, so it may run beside other jobs.
set -uo pipefail
BUILD=${1:?usage: mission_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/mission_job.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/mission_job.script
export YB_MAIN_JOB_WANTS=$HERE/testserver/scenarios/mission_job.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1
exec "$HERE/main_job.sh" "$BUILD"
