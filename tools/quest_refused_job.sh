#!/usr/bin/env bash
# A quest whose rules refuse an action (the quest job's scenario,
# quest_refused_job.script and .wants): the sample quest allows no items,
# so the person's item key brings the quest's refusal as a system line
# and the item stays; the quest plays on to its result.
set -uo pipefail
BUILD=${1:?usage: quest_refused_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" quest_refused_job "$BUILD" quest_job quest_refused_job
