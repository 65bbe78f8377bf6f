#!/usr/bin/env bash
# A person leaves a room match from its in-match options, by real X input
# events (the way of tools/xinput_job.sh, on tools/testserver's play.scn: a
# room for one person, computer players on the other seats). Into the room
# and its start; once play is on, Esc: the options' last button leaves the
# match, the note under it says what that costs; its question says it
# again and waits for the answer: No plays on, Yes closes the options and
# sends the room's leave, the server's answer ends the match as a room
# left (no result, no result screen), its notice "You quit the room."
# stands over the match for its three seconds and the person comes back
# to the menus and on to the room list.
# Success: the console lines of match_leave_window.wants, the server's log
# of the leave and no result for the match (match_leave_window.server.wants);
# the options' picture shows the note's text under the button, the
# question's its text in the box, the picture taken a second after the
# notice came the notice's text in its box, the one taken once the room
# list is reached the list and the menu bar.
#   tools/match_leave_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: match_leave_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="match leave window job"
. "$HERE/xinput_common.sh"
start_client match_leave_window play match_leave_window

drive() {
  into_room || return 1
  sleep 2
  step "match started" 150 616 535 || return 1   # the room's start
  step "kick-off (First)" 150 || return 1
  sleep 1
  xdotool key Escape
  step "in-match options: the main menu shows" 30 || return 1
  sleep 0.5
  picture 1 || return 1
  click 400 391   # Leave the match
  step "in-match options: the leave question is asked" 20 || return 1
  sleep 0.5
  picture 2 || return 1
  click 502 355   # No: the match goes on
  step "in-match options: the leave question answered No" 20 || return 1
  sleep 1
  click 400 391
  step_count "in-match options: the leave question is asked" 2 20 || return 1
  sleep 0.5
  click 400 355   # Yes
  step "in-match options: the leave question answered Yes" 20 || return 1
  step "notice 3303: You quit the room." 20 || return 1
  sleep 1
  picture 3 || return 1
  step "match over (reason 4)" 60 || return 1
  # The list's second coming (the first was on the way into the room).
  step_count "CStageRoomlist:SetState 20" 2 120 || return 1
  sleep 1
  picture 4 || return 1
  sleep 1
}
drive_client
status=$?
saved_pictures 4 && mkdir -p "$BIN/match_leave_window_job" && rm -f "$BIN/match_leave_window_job"/*.jpg &&
  cp -f "${SHOTS[@]}" "$BIN/match_leave_window_job/" || status=1
if [ "${#SHOTS[@]}" -ge 4 ]; then
  read -r w h < <(picture_size "${SHOTS[0]}")
  # The note under the leave button (its dark text in the note's box, 304,
  # 415, 192 x 47 of the GUI).
  "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 4000)) --box $((w * 304 / 800)) $((h * 415 / 600)) \
    $((w * 192 / 800)) $((h * 47 / 600)) "${SHOTS[0]}" >/dev/null ||
    { echo "$JOB: the options show no note of what leaving costs" >&2; status=1; }
  # The question's text in its box (256, 219, 288 x 99 of the GUI).
  "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 2000)) --box $((w * 256 / 800)) $((h * 219 / 600)) \
    $((w * 288 / 800)) $((h * 99 / 600)) "${SHOTS[1]}" >/dev/null ||
    { echo "$JOB: the leave question shows no text" >&2; status=1; }
  # A second into the end the notice still stands: the message box's white
  # field (224, 210, 352 x 98 of the GUI) with its text in it.
  notice_box=($((w * 224 / 800)) $((h * 210 / 600)) $((w * 352 / 800)) $((h * 98 / 600)))
  { "$BIN/imagecheck" --colour 255 255 255 30 $((w * h / 20)) --box "${notice_box[@]}" "${SHOTS[2]}" >/dev/null &&
    "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 4000)) --box "${notice_box[@]}" "${SHOTS[2]}" >/dev/null; } ||
    { echo "$JOB: the room left's notice is not on screen" >&2; status=1; }
  # Back on the room list, drawn: its pale list field (50, 200, 700 x 110
  # of the GUI) and the menu bar's green buttons (15, 3, 190 x 20), not the
  # bare floor a move whose end was never reported left.
  "$BIN/imagecheck" --near $((w * 50 / 800)) $((h * 200 / 600)) $((w * 700 / 800)) $((h * 110 / 600)) \
    205 220 235 25 80 "${SHOTS[3]}" >/dev/null ||
    { echo "$JOB: back from the match, the room list is not on screen" >&2; status=1; }
  "$BIN/imagecheck" --colour 40 140 100 45 $((w * h / 2000)) --box $((w * 15 / 800)) $((h * 3 / 600)) \
    $((w * 190 / 800)) $((h * 20 / 600)) "${SHOTS[3]}" >/dev/null ||
    { echo "$JOB: back from the match, the menu bar is not on screen" >&2; status=1; }
fi
exit "$status"
