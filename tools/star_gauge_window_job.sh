#!/usr/bin/env bash
# The menu bar's star gauge in the game window (an X server of xvfb-run
# when no display is set, else SDL's offscreen driver), pictured
# (tools/testserver/scenarios/star_gauge_window.*): a character with 15000
# star points, half of a full gauge, in the room list. Success: the console
# lines of star_gauge_window.wants (the gauge at rest at 300 of its 600);
# in the picture the star over the bar's big-star button (GUI 336,552
# 48x48) holds the fill's gold in its lower half and the empty star's dark
# in its upper half, where no gold shows.
#   tools/star_gauge_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: star_gauge_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="star gauge window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/star_gauge_window.scn YB_MAIN_JOB_SCRIPT=$S/star_gauge_window.script
export YB_MAIN_JOB_WANTS=$S/star_gauge_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_PERIOD=${YB_MAIN_JOB_PERIOD:-60}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=star_gauge_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/star_gauge_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" star_gauge_window
if [ "${#shots[@]}" -lt 1 ]; then
  echo "star gauge window job: no picture was saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
gold="255 204 40 60"
empty="48 54 78 40"
check "the fill's gold in the star's lower half" gui_colour $gold 60 344 578 32 14
check "the empty star's dark in its upper half" gui_colour $empty 30 350 556 20 16
check "no gold in the star's upper half" "$BIN/imagecheck" --away $(gui_box 352 556 16 14) $gold 97 "$f"
for what in "${failed[@]}"; do echo "star gauge window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "${#failed[@]}" -eq 0 ] && echo "star gauge window job: the star is half filled over the big-star button"
exit "$status"
