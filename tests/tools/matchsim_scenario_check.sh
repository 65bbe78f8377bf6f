#!/usr/bin/env bash
# matchsim --scenario on the goal job's scenario: its seed prints the lines
# of the goal job's wants that the match itself prints (the keepers' score
# corrections after the goal), and a sweep of two seeds for a line no match
# prints names it missing for each and ends with exit status 4.
#
#   matchsim_scenario_check.sh <matchsim> <scenario.scn>
set -uo pipefail
MATCHSIM=${1:?usage: matchsim_scenario_check.sh <matchsim> <scenario.scn>}
SCN=${2:?usage: matchsim_scenario_check.sh <matchsim> <scenario.scn>}
WANTS=${SCN%.scn}.wants
args=()
while IFS= read -r line; do args+=(--want "$line"); done < <(grep '^score correction: ' "$WANTS")
[ ${#args[@]} -gt 0 ] || { echo "matchsim scenario check: no keeper line in $WANTS" >&2; exit 1; }
out=$("$MATCHSIM" --scenario "$SCN" "${args[@]}")
rc=$?
echo "$out"
[ $rc -eq 0 ] && grep -q '^seed [0-9]*: every wanted line$' <<<"$out" || { echo "matchsim scenario check: the job's seed misses a wanted line (exit $rc)" >&2; exit 1; }
out=$("$MATCHSIM" --scenario "$SCN" --seeds 1-2 --want 'no such line')
rc=$?
echo "$out"
[ $rc -eq 4 ] && [ "$(grep -c '^seed [12]: "no such line" missing$' <<<"$out")" -eq 2 ] ||
  { echo "matchsim scenario check: a sweep without the wanted line did not say so (exit $rc)" >&2; exit 1; }
