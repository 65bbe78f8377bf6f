#!/usr/bin/env bash
# The goals of a normal match as the program credits them (goal_job.scn,
# .script and .wants: the main job's match on a seed with a goal, the
# person idle so every run plays the same): the goal broadcast names the
# scorer, the result comes and the career counters count the match.
set -uo pipefail
BUILD=${1:?usage: goal_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" goal_job "$BUILD"
