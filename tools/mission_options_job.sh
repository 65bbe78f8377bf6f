#!/usr/bin/env bash
# The in-match options opened at rest in the mission mode and closed by the
# end of the process that ran under them (the mission job's scenario,
# mission_options_job.script and .wants).
set -uo pipefail
BUILD=${1:?usage: mission_options_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" mission_options_job "$BUILD" mission_job mission_options_job
