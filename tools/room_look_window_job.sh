#!/usr/bin/env bash
# What the person wears, in the room, and the room list's way back to the
# channel list, in the game window (an X server of xvfb-run when no display
# is set, else SDL's offscreen driver): the tracksuit bought and worn in the
# item shop, Print Screen in the room after a quick start, and after the
# room list's Back on the channel list drawn again, and after the channel
# list's Back the character screen as on its first entry
# (tools/testserver/scenarios/room_look_window.script). Success: the
# console lines of room_look_window.wants and the server's of its
# .server.wants, and in the pictures: the tracksuit on the room's figure,
# top and trousers, in its own green (the room shows what he put on; the
# match draws his side's kit over it); each keeper, on the pitch before
# his side's goal, his shirt in his side's light shade and his shorts in
# its colour; the sign
# of his role in his name plate's bubble; the channel list's first row
# drawn; on the
# character screen the figure's name on the stage, its info panel's
# ground, and no close-up of the figure.
#   tools/room_look_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: room_look_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="room look window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/room_look_window.scn YB_MAIN_JOB_SCRIPT=$S/room_look_window.script
export YB_MAIN_JOB_WANTS=$S/room_look_window.wants YB_MAIN_JOB_SERVER_WANTS=$S/room_look_window.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=room_look_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/room_look_window.console.html
run_in_window
status=$?
collect_shots "$BIN/room_look_window.console.html" room_look_window
if [ "${#shots[@]}" -lt 3 ]; then
  echo "$JOB: ${#shots[@]} of 3 pictures were saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
# The person's figure stands at the room's first place, left of the middle,
# on team 0's side: the tracksuit's folds in its own green, not his side's blue.
check "the tracksuit's top on the room's figure in its green ($f)" gui_colour 45 140 72 45 1000 317 232 46 42
# The trousers down to the feet, the whole figure above the chat panel.
check "the tracksuit's trousers on the room's figure in its green ($f)" gui_colour 45 140 72 45 500 322 272 36 46
# The keepers on the map preview's pitch, each before his side's goal:
# team 0's on the left in a light blue shirt and blue shorts, team 1's on
# the right in a light red shirt and red shorts (Resource/xml/TeamKit.xml).
check "the left keeper's light blue shirt ($f)" gui_colour 127 168 255 40 150 284 236 26 24
check "the left keeper's blue shorts ($f)" gui_colour 28 56 139 40 40 286 266 22 14
check "the right keeper's light red shirt ($f)" gui_colour 255 127 127 40 150 489 236 26 24
check "the right keeper's red shorts ($f)" gui_colour 139 28 28 40 40 491 266 22 14
# Over him his name plate's role bubble (under the rank badge) shows its
# role's sign in dark ink, not an empty square.
check "the role's sign in the name plate's bubble ($f)" gui_colour 35 35 45 30 15 316 153 23 22
# The channel list's first row: its pale gold ground under the channel's name.
use_picture "${shots[1]}"
check "the channel list's first row ($f)" gui_colour 250 224 146 30 3000 100 157 280 28
# Back from the channel list: every slot in sight, as on the first entry.
# The left figure's name and level in pale gold on the floor before its
# stand (60, 470, 150 x 45 of the GUI), inside the window; the info panel's
# light ground right of its values (700, 135, 60 x 30); the figure (its
# tracksuit's green) at its own stand at the left, not close up in the
# middle of the window (350, 230, 100 x 120).
use_picture "${shots[2]}"
check "the figure's name on the character screen's stage ($f)" gui_colour 255 245 200 40 $((w * h / 8000)) 60 470 150 45
check "the character info panel's ground ($f)" "$BIN/imagecheck" --near $(gui_box 700 135 60 30) 224 230 241 22 80 "$f"
check "no close-up of the figure after the channel list's Back ($f)" \
  "$BIN/imagecheck" --away $(gui_box 350 230 100 120) 40 140 70 40 97 "$f"
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the tracksuit on the room's figure, the channel list after the room list's Back and the character screen's first view after its Back are seen"
exit "$status"
