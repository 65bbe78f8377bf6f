#!/usr/bin/env bash
# A quest through the real screens (scenario_job.sh with quest_job.*): the
# test server answers the quest records and the single-player room the
# client makes for the quest.
set -uo pipefail
BUILD=${1:?usage: quest_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" quest_job "$BUILD"
