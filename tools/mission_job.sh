#!/usr/bin/env bash
# A mission through the real screens (scenario_job.sh with mission_job.*):
# the test server answers the single-player room the client makes for the
# mission.
set -uo pipefail
BUILD=${1:?usage: mission_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" mission_job "$BUILD"
