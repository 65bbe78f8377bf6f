#!/usr/bin/env bash
# The mission screen's message box in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver): the stop
# button's question while the first basic mission runs, and, once it is
# won as the last of the six basic missions, the mission list's question
# to go back to the lobby, whose confirm leaves the missions
# (tools/testserver/scenarios/mission_question_window.*). Success: the
# console lines of mission_question_window.wants and the server's of its
# .server.wants; the screen walk of each question finds nothing on the box
# (every button labelled, none overlapped, its ground opaque); in each
# picture the box stands on its light ground with its question's dark
# text, and shows the two buttons the question offers; the mission's clock
# stands while the stop question is up.
#   tools/mission_question_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mission_question_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mission question window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/mission_question_window.scn YB_MAIN_JOB_SCRIPT=$S/mission_question_window.script
export YB_MAIN_JOB_WANTS=$S/mission_question_window.wants
export YB_MAIN_JOB_SERVER_WANTS=$S/mission_question_window.server.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=mission_question_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/mission_question_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" mission_question_window
if [ "${#shots[@]}" -lt 2 ]; then
  echo "$JOB: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
TEXT=$(sed 's/<[^>]*>//g; s/&quot;/"/g; s/&amp;/\&/g' "$CONSOLE")
# The walks' findings on the box (gui_mission_msg and its children).
if grep -E '^screen walk mission (quit|lobby) question: .*gui_mission_(msg|message)' <<<"$TEXT" >&2; then
  echo "$JOB: the screen walk finds the message box above wanting" >&2
  status=1
fi
# The box at (240, 210) 320 x 180 of the 800 x 600 GUI: its light ground
# round the text, the text's dark letters, and the two offered buttons'
# labels (yes and no apart in the middle, confirm and cancel on the right,
# each clear of the box's edges), the frame's left edge bare.
for i in 0 1; do
  use_picture "${shots[$i]}"
  check "the box's light ground (${shots[$i]})" "$BIN/imagecheck" --near $(gui_box 250 322 300 10) 212 224 240 40 80 "$f"
  check "the question's text (${shots[$i]})" gui_colour 0 0 0 70 40 256 219 288 99
done
use_picture "${shots[0]}"
check "yes" gui_colour 0 0 0 70 20 306 338 54 32
check "no" gui_colour 0 0 0 70 10 440 338 54 32
use_picture "${shots[1]}"
check "confirm" gui_colour 0 0 0 70 10 434 338 47 32
check "cancel" gui_colour 0 0 0 70 20 492 338 47 32
for i in 0 1; do
  use_picture "${shots[$i]}"
  check "no button at the box's left edge (${shots[$i]})" "$BIN/imagecheck" --near $(gui_box 246 338 40 32) 212 224 240 40 80 "$f"
done
# The mission stands while its stop question is up: the clock's time left
# when No takes the mission on is the time left when Stop asked.
paused=$(sed -n 's/^mission paused, clock at \([0-9-]*\) frames$/\1/p' <<<"$TEXT" | head -1)
resumed=$(sed -n 's/^mission resumed, clock at \([0-9-]*\) frames$/\1/p' <<<"$TEXT" | head -1)
echo "$JOB: the clock at the stop question ${paused:-?}, at its No ${resumed:-?} frames"
if ! { [ -n "$paused" ] && [ "$paused" -gt 0 ] && [ "$paused" = "$resumed" ]; }; then
  echo "$JOB: the mission's clock ran under the stop question" >&2
  status=1
fi
for what in "${failed[@]}"; do echo "$JOB: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "$status" -eq 0 ] && echo "$JOB: both questions shown on an opaque box with their buttons, the lobby's confirm taken"
exit "$status"
