#!/usr/bin/env bash
# A person alone plays with computer players, in the game window (an X
# server of xvfb-run when no display is set, else SDL's offscreen driver):
# the co-op channel's create panel, its Create, the room's computer player
# drawn by the person as captain and drawn anew by New AI, the room's
# Start and the match begun (tools/testserver/scenarios/coop_room.script).
# Success: the console lines of coop_room.wants and the server's of its
# .server.wants, and in the pictures: in the room, the two computer players'
# figures at their places 2 and 3 (their kits, blue or red)
# under their READY plates and the line that computer players take the
# free places, again after New AI; the speech bubble of the room's
# opening at the window's edge, off the places' names; in the match, the
# computer players' dots of both sides on the map beside the pitch.
#   tools/coop_room_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: coop_room_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="co-op room window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/coop_room.scn YB_MAIN_JOB_SCRIPT=$S/coop_room.script
export YB_MAIN_JOB_WANTS=$S/coop_room.wants YB_MAIN_JOB_SERVER_WANTS=$S/coop_room.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=coop_room_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/coop_room_window.console.html
run_in_window
status=$?
collect_shots "$BIN/coop_room_window.console.html" coop_room_window
if [ "${#shots[@]}" -lt 5 ]; then
  echo "$JOB: ${#shots[@]} of 5 pictures were saved" >&2
  exit 1
fi
# The pictures: the channel, the create panel, the room, the room after
# New AI, the match.
# A computer player's figure: its avatar's kit, blue or red, whichever
# the draw gave.
kit() { gui_colour 40 80 200 40 600 "$@" || gui_colour 200 40 40 40 600 "$@"; }
for i in 2 3; do
  use_picture "${shots[$i]}"
  check "the computer player's kit at place 2 ($f)" kit 230 225 60 70
  check "the computer player's kit at place 3 ($f)" kit 515 220 60 70
  check "the READY plate over place 3 ($f)" gui_colour 38 150 72 30 60 512 107 72 20
  # A room for one of a mode for two people: the line above the buttons
  # says that computer players take the free places.
  check "the line on the free places above the buttons ($f)" gui_colour 255 255 255 60 40 344 465 448 21
done
# The room as it opens: the computer player's speech bubble (its white
# box) at the window's left edge (8, 170, 110 x 100 of the GUI), none of it
# over the places' plates and names (150, 140, 500 x 85).
use_picture "${shots[2]}"
check "the speech bubble at the window's left edge ($f)" gui_colour 255 255 255 20 $((w * h / 2000)) 8 170 110 100
check "no speech bubble over the places' names ($f)" \
  "$BIN/imagecheck" --away $(gui_box 150 140 500 85) 255 255 255 20 97 "$f"
use_picture "${shots[4]}"
check "the red side's dots on the map ($f)" gui_colour 210 40 40 60 6 625 462 125 70
check "the blue side's dots on the map ($f)" gui_colour 40 80 220 60 6 625 462 125 70
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the computer players in the co-op room, drawn anew, and in the match, are seen"
exit "$status"
