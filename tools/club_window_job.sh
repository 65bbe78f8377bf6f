#!/usr/bin/env bash
# A club member's way into a room in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver): the
# character screen's main view and the room, pictured
# (tools/testserver/scenarios/club_window.*). Success: the console lines of
# club_window.wants, the club's emblem (the gold star symbol over the blue
# shield) on the character screen's info panel and beside the room's left
# team, and the room's places showing their marks: the captain's gold
# plate over the own figure and the free places' pictures.
#   tools/club_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: club_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="club window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/club_window.scn YB_MAIN_JOB_SCRIPT=$S/club_window.script
export YB_MAIN_JOB_WANTS=$S/club_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=club_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/club_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" club_window
if [ "${#shots[@]}" -lt 2 ]; then
  echo "club window job: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
# The club emblem: the blue shield behind, the gold star over it.
emblem() {
  check "$1 emblem's shape" gui_colour 40 90 200 50 20 "${@:2}"
  check "$1 emblem's symbol" gui_colour 250 200 40 50 10 "${@:2}"
}
use_picture "${shots[0]}"
emblem "character screen" 558 68 28 35
use_picture "${shots[1]}"
emblem "room" 182 43 40 40
# The places' marks: the captain's gold plate over the own place (left of
# the middle), and the next place's picture right of the middle (its dark
# ground, not the backdrop's blue, and the gold plus beside the waiting
# figure's outline).
check "captain's mark" gui_colour 250 200 40 50 300 285 102 105 32
check "free place's ground" gui_colour 30 50 90 15 1500 430 210 62 110
check "free place's plus" gui_colour 250 200 40 50 100 430 210 62 110
for what in "${failed[@]}"; do echo "club window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "club window job: the club's emblem and the places' marks show" || status=1
exit "$status"
