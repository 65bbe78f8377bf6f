#!/usr/bin/env bash
# The shipped official replay played after a mission in the same session,
# in the game window (an X server of xvfb-run when no display is set, else
# SDL's offscreen driver; the engine's clock runs eight times faster, so
# SHOOT's clock runs out in seconds): SHOOT (mission 5) left alone until
# its failed panel, back to the room list, then the replay controls window
# job's way to the official replay
# (tools/testserver/scenarios/replay_after_mission_window.*). The mission's
# match leaves the server stream's link behind; the replay must still get
# its game frames. Success: the console lines of
# replay_after_mission_window.wants, and in the pictures: the 1x plate lit
# at the first kick-off, the 4x plate lit (and the 1x covered) after a
# click on 4x, the half speed's after the number key 4, and the progress
# bar's blue reaching further in each picture than in the one before.
#   tools/replay_after_mission_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: replay_after_mission_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="replay after mission window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/replay_after_mission_window.scn YB_MAIN_JOB_SCRIPT=$S/replay_after_mission_window.script
export YB_MAIN_JOB_WANTS=$S/replay_after_mission_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-480}
export YB_MAIN_JOB_CLOCK_SCALE=${YB_MAIN_JOB_CLOCK_SCALE:-8}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=replay_after_mission_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/replay_after_mission_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" replay_after_mission_window
if [ "${#shots[@]}" -lt 4 ]; then
  echo "replay after mission window job: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
. "$HERE/replay_bar_checks.sh"
# The progress bar's blue (gui_bar_blue) grows from GUI x 169 on the bar's
# top line: the last 8-pixel column holding it.
reach() {
  local x last=0
  for x in $(seq 169 8 720); do gui_colour 60 140 230 40 20 "$x" 521 8 12 && last=$x; done
  echo "$last"
}
reached=()
for i in 0 1 2 3; do
  use_picture "${shots[$i]}"
  reached+=("$(reach)")
done
echo "replay after mission window job: the progress bar reaches GUI x ${reached[*]}"
speed_plate_checks "${shots[0]}" "${shots[1]}" "${shots[2]}"
[ "${reached[0]}" -gt 169 ] || failed+=("the progress bar begun at the first kick-off")
for i in 1 2 3; do
  [ "${reached[$i]}" -gt "${reached[$((i - 1))]}" ] || failed+=("the progress bar moved on by picture $i")
done
for what in "${failed[@]}"; do echo "replay after mission window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "replay after mission window job: after the mission the replay's bar lights the chosen speed and its progress moves on" || status=1
exit "$status"
