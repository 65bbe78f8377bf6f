#!/usr/bin/env bash
# The replay's goal at four times speed in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver), on the
# shipped official replay (replay_pack_job.scn, the official ticket put in
# use; tools/testserver/scenarios/replay_goal_window.*). Success: the
# console lines of replay_goal_window.wants, and the screen's "GOAL!" (light
# words on their dark plate at the centre) in each of the pictures 10, 40
# and 55 drawn frames after the goal: the words age by the drawn frames in
# a fast playback, so they stand their normal time while the match runs
# four frames a drawn one.
#   tools/replay_goal_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: replay_goal_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="replay goal window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/replay_pack_job.scn YB_MAIN_JOB_SCRIPT=$S/replay_goal_window.script
export YB_MAIN_JOB_WANTS=$S/replay_goal_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=replay_goal_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/replay_goal_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" replay_goal_window
if [ "${#shots[@]}" -lt 3 ]; then
  echo "replay goal window job: ${#shots[@]} of 3 pictures were saved" >&2
  exit 1
fi
# The announcement at the centre of the GUI's 800 x 600 (310,275): light
# words on their dark plate (180 x 50), as the goal window job sees it in
# a match.
for i in 0 1 2; do
  use_picture "${shots[$i]}"
  check "the announcement's plate in picture $((i + 1)) after the goal" gui_colour 12 16 42 30 3000 310 275 180 50
  check "the announcement's words in picture $((i + 1)) after the goal" gui_colour 255 242 153 60 500 310 275 180 50
done
for what in "${failed[@]}"; do echo "replay goal window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "replay goal window job: the goal's words stand through the pictures at four times speed" || status=1
exit "$status"
