#!/usr/bin/env bash
# The club screen in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): the leader of a club of
# three opens it from the menu bar and Print Screen pictures its board,
# the chat's channel list there, its member list and its club list
# (tools/testserver/scenarios/club_screen_window.*, on the club list job's
# scenario). Success: the
# console lines of club_screen_window.wants, and in the pictures the pages'
# ground opaque where the scene's figure stands behind it, the board's
# "Club Notes" title clear of the note boxes under it, Mail, Help and Close
# in their row under the menu bar (none of their faces over it), the
# chat's tabs and its view inside the information panel's lower part (no
# tabs left in the middle of the screen), the channel list's four buttons
# (the official channel's last) labelled, the member list's and club
# list's column titles each on one line inside its header, their rows on
# a light ground, on the
# attributes tab the levels' +/- and the leader's Emblem and Club
# attributes buttons labelled, on the uniform tab the club's figure drawn
# beside the pages with skin, not the bare body's red, on its forearms,
# and with the wearer's hair, the uniform editor's uppers' icons each in
# its jersey's colour, the chosen cell framed in gold and the chosen
# one's icon under the table, its try-on
# box and the
# kick-out question each on its own ground over the page under it, the
# tried shirt shaded by the light and named under it, the partner's
# jersey's icon its own lime, the figure wearing that jersey once the
# club bought it, and the tried badge a quarter turn on still showing a
# face, not its edge.
#   tools/club_screen_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: club_screen_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="club screen window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/club_list.scn YB_MAIN_JOB_SCRIPT=$S/club_screen_window.script
export YB_MAIN_JOB_WANTS=$S/club_screen_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-330}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=club_screen_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/club_screen_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" club_screen_window
if [ "${#shots[@]}" -lt 11 ]; then
  echo "club screen window job: ${#shots[@]} of 11 pictures were saved" >&2
  exit 1
fi
# The pages' light ground over at least PERCENT of a rectangle, and a
# rectangle with at least PERCENT of it off the ground (something drawn).
ground() { "$BIN/imagecheck" --near $(gui_box "${@:2}") 224 230 241 22 "$1" "$f" >/dev/null; }
# Dark letters inside a text's box.
dark() { gui_colour 0 0 0 70 $((w * h / 16000)) "$@"; }
# Few of a button's light grey face in a rectangle.
no_face() { "$BIN/imagecheck" --away $(gui_box "$@") 222 226 236 14 92 "$f" >/dev/null; }
use_picture "${shots[0]}"
# The board: the ground hides the figure standing behind the notes' foot
# and between the notes and New message (right of the menu bar's star
# points, whose plate stands over the board's lower left corner).
check "board's ground under the notes" ground 96 380 482 270 10
check "board's ground left of New message" ground 96 460 500 190 40
check "Club Notes title" dark 376 210 100 20
# The title's band holds none of the first note box's white.
check "Club Notes clear of the note box" "$BIN/imagecheck" --away $(gui_box 376 210 320 20) 255 255 255 8 98 "$f"
# Mail, Help and Close under the menu bar: their faces are not over it,
# their labels in their own row.
check "no button face over the menu bar" no_face 556 2 232 16
check "Mail's label" dark 575 40 52 20
check "Help's label" dark 647 40 52 20
check "Close's label" dark 719 40 52 20
# The chat in the information panel's lower part: its tabs at its top
# right, beside no line of information (the lines end above them), its
# view under them.
check "chat's tabs in the panel" dark 200 297 130 16
check "no line of information beside the chat's tabs" ground 96 16 294 170 20
check "chat view's white" "$BIN/imagecheck" --near $(gui_box 20 345 300 140) 255 255 255 10 95 "$f"
# The chat's channel list on the club screen, in its box of the GUI's
# 800 x 600 from the console: the normal, whisper, club and official
# channels' words dark on their light faces in the first four places (0.05
# in, from 0.12 down every 0.17, 0.9 x 0.15 of the list), the fifth place
# empty.
use_picture "${shots[1]}"
read -r -a L < <(sed 's/<[^>]*>//g' "$CONSOLE" | grep '^chat: the channel list shows at ' | tail -1 |
  sed -n 's/.* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\):.*/\1 \2 \3 \4/p')
if [ "${#L[@]}" -ne 4 ]; then
  failed+=("the channel list's box in the console")
else
  for k in 1 2 3 4 5; do
    read -r -a b <<< "$((L[0] + L[2] * 50 / 1000)) $((L[1] + L[3] * (120 + 170 * (k - 1)) / 1000)) $((L[2] * 900 / 1000)) $((L[3] * 150 / 1000))"
    if [ "$k" -le 4 ]; then
      check "channel button $k's word" gui_colour 40 30 20 60 10 "${b[@]}"
      check "channel button $k's face" gui_colour 226 230 240 20 100 "${b[@]}"
    else
      ! gui_colour 40 30 20 60 10 "${b[@]}" || failed+=("no fifth channel button")
    fi
  done
fi
use_picture "${shots[2]}"
# The member list: the ground under the rows hides the figure; each title
# on one line (nothing of it below its header's middle line).
check "member list's ground under the rows" ground 96 380 365 390 85
for t in "Level 384 60" "Emblem 458 52" "Nickname 518 80" "Class 618 50" "Player_Points 680 90"; do
  read -r name x wd <<< "$t"
  check "member list's ${name/_/ } title" dark "$x" 97 "$wd" 14
  check "member list's ${name/_/ } title on one line" "$BIN/imagecheck" --away $(gui_box "$x" 115 "$wd" 5) 0 0 0 70 99 "$f"
done
# The rows' light ground, on which the rows' inks read (the member's
# blue, grey and orange, the club list's black): the first row right of
# its points (the rows were dark grey).
check "member row's light ground" "$BIN/imagecheck" --near $(gui_box 720 132 50 14) 236 240 247 22 90 "$f"
# A member's level (his rank's name) on one line of its cell.
check "member's rank on one line" "$BIN/imagecheck" --away $(gui_box 380 146 64 5) 240 140 40 60 99 "$f"
use_picture "${shots[3]}"
for t in "Rank 382 80" "Club_Name 482 120" "Points 624 50" "Number 692 70"; do
  read -r name x wd <<< "$t"
  check "club list's ${name/_/ } title" dark "$x" 96 "$wd" 14
  check "club list's ${name/_/ } title on one line" "$BIN/imagecheck" --away $(gui_box "$x" 112 "$wd" 5) 0 0 0 70 99 "$f"
done
check "club row's light ground" "$BIN/imagecheck" --near $(gui_box 545 130 55 15) 236 240 247 22 90 "$f"
use_picture "${shots[4]}"
# The attributes tab: a level's - and + (the first and the last row; grey
# while disabled, all levels being 0) in the middle of their faces, and the
# leader's two buttons under the expiry lines, their labels dark.
for t in "minus0 688 110" "plus0 738 110" "minus7 688 409" "plus7 738 409"; do
  read -r name x y <<< "$t"
  check "attribute's $name label" gui_colour 100 100 100 70 3 "$x" "$y" 16 14
done
check "leader's Emblem label" dark 390 514 48 18
check "leader's Club attributes label" dark 472 514 80 18
# The members' uniform page: the club's figure, which stands in the
# screen's 2D root beside the pages, over the backdrop, its shirt's red
# where its chest is.
use_picture "${shots[5]}"
check "uniform figure's shirt on the uniform page" gui_colour 210 30 40 60 $((w * h / 1000)) 455 258 68 50
# Its forearms below the short sleeves are skin: the bare body's red arm
# under the shirt showed there as a band.
for arm in "left 450" "right 509"; do
  read -r side x <<< "$arm"
  ! gui_colour 210 30 40 60 $((w * h / 13000)) "$x" 297 15 13 || failed+=("red on the uniform figure's $side forearm")
done
# Its head keeps the wearer's own brown hair where the default uniform
# names none (the head was bare).
check "uniform figure's hair" gui_colour 90 55 25 30 $((w * h / 4000)) 467 219 41 17
# The uniform editor's icon table: the boys' uppers each in its own colour,
# the red jersey's icon red and the blue one's blue (they were alike white
# outlines).
use_picture "${shots[6]}"
check "the red jersey's icon red" gui_colour 200 40 40 40 $((w * h / 4000)) 380 132 52 52
check "the blue jersey's icon blue" gui_colour 40 80 200 40 $((w * h / 4000)) 446 132 52 52
# The chosen (first) cell framed in gold over its icon, the others not (the
# frame lay under the icon's picture).
check "the chosen cell's gold frame" gui_colour 250 200 40 60 $((w * h / 8000)) 378 130 56 56
! gui_colour 250 200 40 40 30 446 132 52 52 || failed+=("a gold frame on a cell not chosen")
# The partner's jersey has its own icon, lime (it was the red jersey's).
check "the partner's jersey's icon lime" gui_colour 150 205 35 40 $((w * h / 4000)) 512 132 52 52
! gui_colour 200 40 40 40 30 512 132 52 52 || failed+=("red in the partner's jersey's icon")
# The chosen shirt's icon under the table, not a scrap of it showing
# between the first row's cells.
check "the chosen shirt's icon under the icon table" gui_colour 200 40 40 40 $((w * h / 4000)) 409 355 71 72
! gui_colour 200 40 40 40 30 434 129 9 58 || failed+=("a chosen piece's icon between the icon table's cells")
# The uniform editor's try-on box on its ground over the icon table (its
# first row's coloured uppers hidden under it), its OK labelled.
use_picture "${shots[7]}"
check "try-on box's ground over the icon table" ground 95 384 160 150 28
check "try-on box's OK label" dark 380 446 40 24
# The tried item's name under it, over OK.
check "try-on box's item name" dark 256 406 200 24
# The tried shirt turning upright, lit from one side: past its front the
# turned side shaded darker than the lit front (not one flat patch).
check "try-on shirt's shaded side" gui_colour 110 22 22 25 $((w * h / 200)) 309 215 184 168
# The partner's jersey bought: the uniform page's figure wears it, lime
# where the default red was.
use_picture "${shots[8]}"
check "uniform figure in the bought partner's jersey" gui_colour 150 205 35 50 $((w * h / 1000)) 455 258 68 50
! gui_colour 210 30 40 60 $((w * h / 1000)) 455 258 68 50 || failed+=("the default red shirt still on the uniform figure")
# The kick-out question on its ground over the member rows, its Yes and No
# labelled.
use_picture "${shots[9]}"
check "question's ground over the member rows" ground 97 380 250 170 45
check "question's Yes label" dark 316 316 40 24
check "question's No label" dark 444 316 40 24
# The badge tried on, a quarter turn on: the turntable turns every piece
# about the vertical axis, and a flat patch there showed a strip of its
# edge; the badge's gold covers a face's breadth.
use_picture "${shots[10]}"
check "try-on badge's face at a quarter turn" gui_colour 250 200 40 40 $((w * h / 60)) 309 215 184 168
for what in "${failed[@]}"; do echo "club screen window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "club screen window job: the club screen's pages are opaque and legible" || status=1
exit "$status"
