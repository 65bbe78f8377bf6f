#!/usr/bin/env bash
# What the person wears, in the room, and the room list's way back to the
# channel list, in the game window (an X server of xvfb-run when no display
# is set, else SDL's offscreen driver): the tracksuit bought and worn in the
# item shop, Print Screen in the room after a quick start, and after the
# room list's Back on the channel list drawn again
# (tools/testserver/scenarios/room_look_window.script). Success: the
# console lines of room_look_window.wants and the server's of its
# .server.wants, and in the pictures: the tracksuit's green on the room's
# figure, top and trousers; the channel list's first row drawn.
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
if [ "${#shots[@]}" -lt 2 ]; then
  echo "$JOB: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
# The person's figure stands at the room's first place, left of the middle.
check "the tracksuit's top on the room's figure ($f)" gui_colour 40 140 70 40 1000 317 232 46 42
# The trousers down to the feet, the whole figure above the chat panel.
check "the tracksuit's trousers on the room's figure ($f)" gui_colour 40 140 70 40 500 322 272 36 46
# The channel list's first row: its pale gold ground under the channel's name.
use_picture "${shots[1]}"
check "the channel list's first row ($f)" gui_colour 250 224 146 30 3000 100 157 280 28
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the tracksuit on the room's figure, and the channel list after the room list's Back, are seen"
exit "$status"
