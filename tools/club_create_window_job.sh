#!/usr/bin/env bash
# A club's creation in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): a character of no club who
# holds a founding card goes through the four steps, pictured on each
# (tools/testserver/scenarios/club_create_window.*, on the club creation
# job's scenario). Success: the console lines of club_create_window.wants,
# and in the pictures the step marks on the left saying which step is
# shown (the current step's two marks blue, the other steps' brown), the
# emblem step's Symbol or Shape tab and the uniform step's Upper or Badge
# tab marked by its strip, the other tabs not.
#   tools/club_create_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: club_create_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="club create window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/club_create.scn YB_MAIN_JOB_SCRIPT=$S/club_create_window.script
export YB_MAIN_JOB_WANTS=$S/club_create_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=club_create_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/club_create_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" club_create_window
if [ "${#shots[@]}" -lt 6 ]; then
  echo "club create window job: ${#shots[@]} of 6 pictures were saved" >&2
  exit 1
fi
# The step marks down the left (two a step, 30 x 41 of the GUI from x 38,
# a step every 62 down from y 181): the current step's blue plate, the
# others' brown one.
steps() {
  local on=$1 k y
  for k in 1 2 3 4; do
    y=$((181 + (k - 1) * 62))
    if [ "$k" -eq "$on" ]; then
      check "step $on: its own mark blue" gui_colour 125 142 185 30 $((w * h / 1500)) 38 "$y" 30 41
      ! gui_colour 191 132 105 30 30 38 "$y" 30 41 || failed+=("step $on: its own mark brown")
    else
      check "step $on: step $k's mark brown" gui_colour 191 132 105 30 $((w * h / 1500)) 38 "$y" 30 41
      ! gui_colour 125 142 185 30 30 38 "$y" 30 41 || failed+=("step $on: step $k's mark blue")
    fi
  done
}
# A tab's strip along its foot (the GUI's X and Y, 4 high): grey under the
# tab on show, none under the others.
strip() { gui_colour 40 80 170 40 $((w * h / 4000)) "$1" "$2" "$3" 4; }
tabs() {
  local what=$1 on=$2 y=$3 name x wd
  shift 3
  for t in "$@"; do
    read -r name x wd <<< "$t"
    if [ "$name" = "$on" ]; then
      check "$what: the $name tab's strip" strip "$x" "$y" "$wd"
    else
      ! gui_colour 40 80 170 40 30 "$x" "$y" "$wd" 4 || failed+=("$what: a strip under the $name tab")
    fi
  done
}
emblem_tabs=("Symbol 361 84" "Shape 453 84")
uniform_tabs=("Upper 525 71" "Lower 605 71" "Badge 685 71")
use_picture "${shots[0]}"
steps 1
use_picture "${shots[1]}"
steps 2
tabs "the emblem's symbols" Symbol 104 "${emblem_tabs[@]}"
use_picture "${shots[2]}"
steps 2
tabs "the emblem's shapes" Shape 104 "${emblem_tabs[@]}"
use_picture "${shots[3]}"
steps 3
tabs "the boys' uppers" Upper 100 "${uniform_tabs[@]}"
# The emblem made on step 2 stays on its own step: its star showed beside
# the chosen pieces.
! gui_colour 250 210 40 40 100 481 344 118 77 || failed+=("step 3: the emblem in progress over the uniform's page")
use_picture "${shots[4]}"
steps 3
tabs "the boys' badges" Badge 100 "${uniform_tabs[@]}"
use_picture "${shots[5]}"
steps 4
for what in "${failed[@]}"; do echo "club create window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "club create window job: each step's marks show which step and tab is on" || status=1
exit "$status"
