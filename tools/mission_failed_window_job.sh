#!/usr/bin/env bash
# SHOOT (the second basic mission) in the game window, left alone until
# its clock runs out (an X server of xvfb-run when no display is set, else
# SDL's offscreen driver; the engine's clock runs eight times faster, so
# its two and a half minutes pass in seconds): Print Screen on its
# countdown before the play, on the play's start and on its failed panel
# (tools/testserver/scenarios/mission_failed_window.*).
# Success: the console lines of mission_failed_window.wants (the failed
# panel names what the run reached and what was needed); the countdown's
# count on its plate over the upper middle while the clock still stands;
# the target box's yellow frame on the grass before the far goal; the
# failed panel on its light ground with the reached and needed line in
# dark text.
#   tools/mission_failed_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mission_failed_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mission failed window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/mission5_job.scn YB_MAIN_JOB_SCRIPT=$S/mission_failed_window.script
export YB_MAIN_JOB_WANTS=$S/mission_failed_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_CLOCK_SCALE=${YB_MAIN_JOB_CLOCK_SCALE:-8}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=mission_failed_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/mission_failed_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" mission_failed_window
if [ "${#shots[@]}" -lt 3 ]; then
  echo "$JOB: ${#shots[@]} of 3 pictures were saved" >&2
  exit 1
fi
# The countdown: its count's light figure on its dark plate over the upper
# middle (the screen's height x 0.27, under the goal), the clock above it
# standing at the mission's whole time.
use_picture "${shots[0]}"
check "the countdown's plate over the upper middle" gui_colour 31 34 43 25 $((w * h / 4000)) 370 140 60 50
check "the countdown's figure" gui_colour 255 242 153 40 $((w * h / 20000)) 370 140 60 50
# The play: the target box's yellow frame on the grass before the far goal
# (under the clock's digits, right of the coach's words).
use_picture "${shots[1]}"
check "the target box before the goal" gui_colour 245 222 52 45 $((w * h / 8000)) 340 115 150 50
# The failed panel (gui_mission_failed, at 240, 180, 320 x 240 of the GUI,
# its picture's light blue ground in the upper half): its line of what was
# reached in dark text, and right of it what was needed.
use_picture "${shots[2]}"
check "the failed panel's ground" gui_colour 83 171 211 45 $((w * h / 100)) 273 193 254 118
check "the failed panel's reached line" gui_colour 0 0 0 80 $((w * h / 10000)) 288 228 120 32
check "the failed panel's need beside it" gui_colour 0 0 0 80 $((w * h / 20000)) 415 228 90 32
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: %s\n' "$JOB" "${failed[@]}" >&2
  status=1
fi
exit "$status"
