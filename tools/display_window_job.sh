#!/usr/bin/env bash
# Full screen at the chosen resolution in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver): the login
# form's resolution list set to 1024 x 768 with the windowed box clear, the
# character screen pictured, then the options' graphics page picks
# 800 x 600 (tools/testserver/scenarios/display_window.*). Success: the
# window opened at 1024 x 768 already for the login form (the size its
# list starts on on this screen); the
# console lines of display_window.wants; the first two pictures are
# 1024 x 768 and the last 800 x 600, each filled by the GUI to its edges
# (the character screen's sky at both top corners, the options' panel in
# the middle, not black borders round an 800 x 600 picture).
#   tools/display_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: display_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="display window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/window.scn YB_MAIN_JOB_SCRIPT=$S/display_window.script
export YB_MAIN_JOB_WANTS=$S/display_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=display_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/display_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window | tee "$DOCS/client.out"
status=${PIPESTATUS[0]}
collect_shots "$CONSOLE" display_window
# The window opens at the size the login form's list starts on (1024 x 768
# on this screen), not at 800 x 600 to grow after the login.
check "the login form's window opened at 1024 x 768" grep -qF "window: opened at 1024 x 768 for the login form" "$DOCS/client.out"
if [ "${#shots[@]}" -lt 3 ]; then
  echo "display window job: ${#shots[@]} of 3 pictures were saved" >&2
  exit 1
fi
sizes=(1024x768 1024x768 800x600)
for i in 0 1 2; do
  use_picture "${shots[$i]}"
  check "picture $((i + 1)) is ${sizes[$i]} (${w}x$h)" test "${w}x$h" = "${sizes[$i]}"
done
# The character screen's sky in both top corners of the GUI: drawn to the
# window's edges.
use_picture "${shots[0]}"
check "character screen's sky at the top left" gui_colour 40 150 230 60 200 0 60 30 30
check "character screen's sky at the top right" gui_colour 40 150 230 60 200 770 100 30 30
# The options' graphics page in the middle, its resolution boxes' labels
# dark on its light ground.
use_picture "${shots[1]}"
check "graphics page's resolution labels" gui_colour 0 0 0 80 40 230 330 340 80
for what in "${failed[@]}"; do echo "display window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "display window job: full screen at 1024 x 768, then 800 x 600 from the options" || status=1
exit "$status"
