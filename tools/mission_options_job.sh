#!/usr/bin/env bash
# The in-match options opened over a running mission, pausing its process
# until "Back to the game", then the process lost (the mission job's scenario,
# mission_options_job.script and .wants).
set -uo pipefail
BUILD=${1:?usage: mission_options_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" mission_options_job "$BUILD" mission_job mission_options_job
