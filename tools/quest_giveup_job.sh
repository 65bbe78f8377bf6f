#!/usr/bin/env bash
# A quest given up (the quest job's scenario, quest_giveup_job.script and
# .wants): the objectives panel's give-up button asks in the match's
# message box, yes gives the quest up (0x8081) and the client goes back to
# the menus.
set -uo pipefail
BUILD=${1:?usage: quest_giveup_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" quest_giveup_job "$BUILD" quest_job quest_giveup_job
