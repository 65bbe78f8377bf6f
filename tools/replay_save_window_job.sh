#!/usr/bin/env bash
# A match's replay kept in the game window (an X server of xvfb-run when
# no display is set, else SDL's offscreen driver) on world.scn: both replay
# tickets used in turn from the backpack, a whole match against the
# computer players, the save question at its end answered Yes, and the
# saved match listed among my movies
# (tools/testserver/scenarios/replay_save_window.*). Success: the console
# lines of replay_save_window.wants, and in the pictures: the question's
# box in front of the ended match, its text and its yes and no buttons,
# still up a second later with its countdown; my movies' row of the saved
# match.
#   tools/replay_save_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: replay_save_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="replay save window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/world.scn YB_MAIN_JOB_SCRIPT=$S/replay_save_window.script
export YB_MAIN_JOB_WANTS=$S/replay_save_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-600}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=replay_save_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/replay_save_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" replay_save_window
if [ "${#shots[@]}" -lt 4 ]; then
  echo "$JOB: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
text() { gui_colour 0 0 0 70 $((w * h / 16000)) "$@"; }
# The question's box: its light dialog ground, the white text field with the
# question, the white tick of yes and cross of no on their buttons; the
# second picture (two seconds later) shows it still up.
for i in 0 1; do
  use_picture "${shots[$i]}"
  check "the question's frame ($i)" gui_colour 232 236 245 24 $((w * h / 400)) 202 195 20 170
  check "the question's field ($i)" gui_colour 255 255 255 30 $((w * h / 40)) 230 225 340 80
  check "the question's text ($i)" text 225 212 220 20
  check "the yes button's tick ($i)" gui_colour 255 255 255 40 $((w * h / 8000)) 260 320 120 32
  check "the no button's cross ($i)" gui_colour 255 255 255 40 $((w * h / 8000)) 420 320 120 32
done
# My movies' row of the kept match: its name in the maker's own blue, its
# date, maker, mode and map.
use_picture "${shots[3]}"
check "my movies' row name" gui_colour 76 98 194 60 $((w * h / 20000)) 176 86 80 18
check "my movies' row texts" text 176 108 150 82
for what in "${failed[@]}"; do echo "$JOB: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "$JOB: the save question shows over the ended match and my movies list the kept match" || status=1
exit "$status"
