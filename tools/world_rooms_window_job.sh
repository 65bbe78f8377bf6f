#!/usr/bin/env bash
# The play world's channels and its room, in the game window (an X server
# of xvfb-run when no display is set, else SDL's offscreen driver), on
# world.scn (tools/testserver/scenarios/world_rooms_window.script): the
# Striker (Lv.5) on the lobby's co-op tab, Print Screen on its greyed Join;
# the event tab, Print Screen on its title; the all-levels tab, Print Screen
# on its list; an all-levels channel joined, Print Screen on the room list,
# its Users, Print Screen on the channel's users and on the first one's
# whereabouts tip; the room list's ITEM tab, Print Screen on its empty
# page; 999 typed as the room to join, Print Screen on the refusal; the
# room list's quick start, Print Screen in the room, and again while the
# room counts down to its start.
# Success: the console lines of world_rooms_window.wants and the server's of
# its .server.wants, and in the pictures: the lines beside and under the
# greyed Join (why, and the way in: a character of the channel's levels);
# the event tab's own panel; the ALL tab's rows of every level kind; the
# room list's row of the quick-start room and no co-op room beside it (the
# co-op channel's room is for the co-op channel's levels); the three users of the channel (the Striker and the two players
# the world holds on line); the whereabouts tip beside its row, not over
# the name; the empty page's words and no figure behind the list's
# grounds; the refusal of the room that does not exist in the message box;
# in the room the title line, the line that no computer player is chosen
# here, and the countdown's blue lines in the room's chat and its own
# line over the buttons.
#   tools/world_rooms_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: world_rooms_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="world rooms window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/world.scn YB_MAIN_JOB_SCRIPT=$S/world_rooms_window.script
export YB_MAIN_JOB_WANTS=$S/world_rooms_window.wants YB_MAIN_JOB_SERVER_WANTS=$S/world_rooms_window.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=world_rooms_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/world_rooms_window.console.html
run_in_window
status=$?
collect_shots "$BIN/world_rooms_window.console.html" world_rooms_window
if [ "${#shots[@]}" -lt 10 ]; then
  echo "$JOB: ${#shots[@]} of 10 pictures were saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
check "the red line beside the greyed Join ($f)" gui_colour 176 0 0 70 40 99 475 320 24
check "the red line under it, the way in ($f)" gui_colour 176 0 0 70 40 99 502 560 24
use_picture "${shots[1]}"
# The event tab's panel of rules on the right (its light boxes).
check "the event tab's panel ($f)" gui_colour 255 255 255 30 2000 510 180 150 200
use_picture "${shots[2]}"
# The ALL tab lists the world's five channels of every level kind: a name
# on its second row (the co-op channel) and on its fifth (the top levels').
check "the ALL tab's second channel ($f)" gui_colour 0 0 0 70 40 107 190 200 28
check "the ALL tab's fifth channel ($f)" gui_colour 0 0 0 70 40 107 291 200 28
use_picture "${shots[3]}"
# The list of all modes: the quick-start room's row and, right of it, no
# name: an all-levels channel lists no co-op room.
check "the quick-start room's row ($f)" gui_colour 0 0 0 70 40 240 122 110 20
! gui_colour 0 0 0 70 40 580 122 110 20 || failed+=("a co-op room listed in the all-levels channel ($f)")
use_picture "${shots[4]}"
# The channel's users: a name on the third row (the second one held on
# line), and the fourth row empty on the list's light ground.
check "the third user's name ($f)" gui_colour 0 0 0 70 30 150 170 90 22
not() { ! "$@"; }
check "no fourth user ($f)" not gui_colour 0 0 0 70 10 150 204 90 22
# The first user's whereabouts tip beside his row (its dark box right of
# the row, which ends at 420 of the GUI, where the console says it
# stands), the row's name in sight.
use_picture "${shots[5]}"
read -r bx by bw bh < <(sed 's/<[^>]*>//g' "$BIN/world_rooms_window.console.html" |
  sed -n 's/^tip words: L: .*(box \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\))$/\1 \2 \3 \4/p' | tail -1)
check "the whereabouts tip right of the row ($f)" test "${bx:-0}" -ge 420
check "the whereabouts tip's dark box ($f)" gui_colour 0 0 0 40 $((w * h / 20000)) $((${bx:-0} + 8)) $((${by:-0} + 8)) 60 $((${bh:-20} - 16))
# The name (blue words) has none of the tip's black box over it.
check "the first user's name clear of its tip ($f)" not gui_colour 0 0 0 40 $((w * h / 8000)) 150 104 90 20
# The ITEM tab's empty page says so in dark words over the rows' place,
# and the own figure is not drawn behind the list's grounds (its red shirt
# at their right edge, 760, 310, 40 x 110).
use_picture "${shots[6]}"
check "the empty page's words ($f)" gui_colour 48 56 72 50 $((w * h / 20000)) 80 190 480 26
check "no figure behind the list's grounds ($f)" not gui_colour 205 35 35 60 $((w * h / 40000)) 760 310 40 110
# The room number that names no room: the message box says so.
use_picture "${shots[7]}"
check "the refusal's words in the message box ($f)" gui_colour 0 0 0 70 $((w * h / 20000)) 226 204 340 18
use_picture "${shots[8]}"
check "the room's title line ($f)" gui_colour 0 0 0 50 40 16 27 248 18
check "the line that no computer player is chosen here ($f)" gui_colour 255 255 255 60 40 344 465 448 21
use_picture "${shots[9]}"
check "the countdown under the entry line in the room's chat ($f)" gui_colour 0 12 255 60 40 8 380 240 45
# The same count in whole seconds over the room's lines on who plays, in
# its light yellow.
check "the count to the automatic start over the buttons ($f)" gui_colour 255 255 128 50 40 344 441 448 21
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the greyed Join's reason, the room list's two rooms, the channel's three users and a whereabouts tip beside its row, the empty page's words, the refused room number, the room's title and computer-player line, and its countdown in its chat are seen"
exit "$status"
