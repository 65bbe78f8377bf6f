#!/usr/bin/env bash
# The heap allocations of a match's warm frames: the same match run for two
# lengths with --stats, the longer run's frame-loop allocations less the
# shorter's (what the frames past the shorter end allocated; start-up and
# first uses cancel). Prints both stats lines and the difference; exits 0
# when it is 0, 1 when not, 2 when a run fails.
#   tools/matchsim/warm_allocations.sh MATCHSIM SHORT LONG [matchsim options...]
# Run it in the folder that holds the game's Resource/ (matchsim's own).
set -u
sim=$1 short=$2 long=$3
shift 3
run() {  # <seconds> [options...]: the stats line of that run
  local seconds=$1
  shift
  "$sim" "$@" --seconds "$seconds" --hash-every 0 --stats 2>&1 >/dev/null | grep '^stats '
}
a=$(run "$short" "$@") || { echo "the $short s run failed"; exit 2; }
b=$(run "$long" "$@") || { echo "the $long s run failed"; exit 2; }
echo "$short s: $a"
echo "$long s: $b"
na=$(echo "$a" | sed -n 's/.* allocations \([0-9]*\) .*/\1/p')
nb=$(echo "$b" | sed -n 's/.* allocations \([0-9]*\) .*/\1/p')
[ -n "$na" ] && [ -n "$nb" ] || { echo "no allocation count in the stats lines"; exit 2; }
echo "warm-frame allocations: $((nb - na))"
[ "$nb" -eq "$na" ]
