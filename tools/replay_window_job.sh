#!/usr/bin/env bash
# The replay browser in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver) on world.scn, whose account
# has saved no match: the empty "My movies" tab, the official tab with the
# shipped replay and its information panel
# (tools/testserver/scenarios/replay_window.*). Success: the console lines
# of replay_window.wants, and in the pictures: the empty tab's white hint
# (how a match comes to be kept) in the middle of the list; the official
# row's league and player names in their own columns (the league names on
# one line, the player rows under them dark), its Info button's label
# under the map picture; the information panel's texts.
#   tools/replay_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: replay_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="replay window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/world.scn YB_MAIN_JOB_SCRIPT=$S/replay_window.script
export YB_MAIN_JOB_WANTS=$S/replay_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=replay_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/replay_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" replay_window
if [ "${#shots[@]}" -lt 3 ]; then
  echo "replay window job: ${#shots[@]} of 3 pictures were saved" >&2
  exit 1
fi
text() { gui_colour 0 0 0 70 $((w * h / 16000)) "$@"; }
use_picture "${shots[0]}"
check "my movies' hint" gui_colour 255 255 255 40 $((w * h / 4000)) 100 175 440 90
use_picture "${shots[1]}"
check "official row's league names" text 150 110 220 20
check "official row's first players" text 150 131 220 18
# The left league name on one line: its second word right of the first,
# not wrapped under it onto the first player's name.
check "official row's league name on one line" text 236 112 20 15
check "official row's Info label" text 80 172 56 18
use_picture "${shots[2]}"
check "information panel's texts" text 50 40 250 180
for what in "${failed[@]}"; do echo "replay window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "replay window job: the empty tab's hint, the official row and its information show" || status=1
exit "$status"
