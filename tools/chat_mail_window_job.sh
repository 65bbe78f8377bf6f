#!/usr/bin/env bash
# The room list's chat pop-ups and the mailbox's rows by real X input
# events (tools/testserver/scenarios/chat_mail_window.*): under xvfb-run
# xdotool logs in, and on the room list clicks the chat's channel button,
# its emotion button and its option button, right-clicks the name of
# another character's line (the function list opens on it), clicks the
# input (the list closes) and the menu bar's mail button, with Print
# Screen once the console shows each pop-up or the rows; then it opens the
# first mail, goes back to the list, closes the mailbox, clicks the room
# list's ground and pictures the room list again; then a quick start into
# a room, the chat's channel list and the room's Settings pictured there,
# out of the room (the room list pictured), the list's Back, the channel
# joined again, a row and a mode tab of the list clicked and the room list pictured. Success: the
# console lines of chat_mail_window.wants; in the pictures, inside the boxes the console gives for the pop-ups: each of
# the channel list's four buttons its word's dark ink on its light face
# and the fifth place empty; the first and the last faces of the emotion
# window (yellow and blue); each option's tick and its dark word; each of
# the five functions' word on its face and the ground's lower half under
# the fifth; in the mailbox the three rows' senders (dark, the system
# mail's orange), the unread row's gold letters, the read rows' white ones
# and no fourth row, and none of the other character's line where the
# mailbox lies over the chat; in the room the fifth channel button's word
# (team) and none of that line where the Settings lie over the chat; back
# on the room list, each time, the chat's view still over it with the
# other character's line (out of the room too: leaving it keeps the chat).
#   tools/chat_mail_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: chat_mail_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="chat mail window job"
. "$HERE/xinput_common.sh"
# No pictures of an earlier run are taken for this one's.
rm -f "$BIN/chat_mail_window_job.console.html"
start_client chat_mail_window chat_mail_window

# The pop-up's box in window pixels from the console's line "chat: the
# WHAT shows at X,Y WxH: ..." (the running client's console).
popup_box() {
  console | grep "^chat: the $1 shows at " | tail -1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\):.*/\1 \2 \3 \4/p'
}
# A right click at a point of the GUI's 800 x 600 layout.
right_click() { point "$1" "$2" && xdotool sleep 0.1 mousedown 3 sleep 0.1 mouseup 3; }
# Waits for the pop-up's console line, keeps its box in the array named
# $3, with the pointer at $4 $5 of the GUI (off the pop-up) pictures it
# as picture $2.
popup_picture() {
  step "chat: the $1 shows at" 30 || return 1
  local -n box=$3
  read -r -a box < <(popup_box "$1")
  [ "${#box[@]}" -eq 4 ] || { echo "$JOB: no box of the $1 in the console" >&2; return 1; }
  point "$4" "$5" && sleep 0.5
  picture "$2"
}

# The chat lies 36 pixels of the GUI higher on the room list than its
# layout has it: its channel button at 27,541, the emotion and option
# buttons at 296,541 and 319,541, the input at 140,541, the "all" view's
# first line at y 364 with the sender's name from x 12.
drive() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  step "chat line of type 1: [Keeper]:>hello from the keeper" 30 || return 1
  click 27 541
  popup_picture "channel list" 1 LIST 600 300 || return 1
  click 296 541   # the emotions (the channel list closes)
  popup_picture "emotion window" 2 FACES 600 300 || return 1
  click 319 541   # the options (the emotions close)
  popup_picture "options panel" 3 OPTIONS 600 300 || return 1
  click 319 541   # the options close
  sleep 0.5
  right_click 24 364
  popup_picture "function list" 4 FUNCTIONS 600 300 || return 1
  click 140 541   # the input: the function list closes
  sleep 0.5
  click 416 576   # the menu bar's mail button
  step "mailbox: list 0, 3 rows" 30 || return 1
  point 600 560 && sleep 1
  picture 5 || return 1
  click 153 120   # the first row's open button
  step "mailbox: mail 3 from Keeper read" 30 || return 1
  # Back to the list (its rows told a third time: on opening, on the
  # read, on coming back), closed, and a click on the room list's ground:
  # the chat still lies over the room list.
  click 618 501
  local t=0
  until [ "$(console | grep -c '^mailbox: list 0, 3 rows')" -ge 3 ]; do
    [ "$t" -ge 60 ] && { echo "$JOB: the mailbox's list did not come back" >&2; return 1; }
    sleep 0.5
    t=$((t + 1))
  done
  click 607 492   # the mailbox's Close
  step "mailbox: closed" 30 || return 1
  click 600 300
  point 600 200 && sleep 0.5
  picture 6 || return 1
  # The way that once buried the chat under the room list: a quick start
  # into a room (the chat's channel list there, with its team channel, and
  # the room's Settings over the chat pictured), out of the room, the list's Back to the channels, the
  # channel joined again and clicks on the list's buttons (a row, a mode
  # tab): the chat still lies over the list's panel.
  click 594 484   # the quick start
  step "CStageRoom:SetState 3" 60 || return 1
  step_count "---CStageRoom:OnCameraAnimaionOver" 1 60 || return 1
  sleep 1
  click 27 541    # the chat's channel button
  step_count "chat: the channel list shows at" 2 30 || return 1
  read -r -a ROOMCH < <(popup_box "channel list")
  point 600 300 && sleep 0.5
  picture 7 || return 1
  click 27 541    # the channel list closes
  sleep 0.5
  click 499 577   # the room's Settings, which reach over the chat
  sleep 1.5
  point 600 300 && sleep 0.5
  picture 8 || return 1
  click 567 433   # their Close
  sleep 0.5
  local lists lobbies
  lists=$(console | grep -cF "CStageRoomlist:SetState 20")
  lobbies=$(console | grep -cF "CStageLobby::SetState 0")
  click 736 535   # the room's exit
  step_count "CStageRoomlist:SetState 20" $((lists + 1)) 60 || return 1
  sleep 2
  # Back from the room the list's chat still holds what was said before.
  point 600 200 && sleep 0.5
  picture 9 || return 1
  click 702 483   # the list's Back
  step_count "CStageLobby::SetState 0" $((lobbies + 1)) 60 || return 1
  sleep 2
  click 480 487   # the channel's join
  step_count "CStageRoomlist:SetState 20" $((lists + 2)) 60 || return 1
  sleep 3
  click 420 140   # the first row's button
  sleep 0.5
  click 470 101   # a mode tab
  sleep 0.5
  point 600 200 && sleep 0.5
  picture 10 || return 1
  # A last line of one's own, with which the script ends the run.
  click 140 541 && xdotool type --delay 50 bye && xdotool key Return
  step "chat line of type 1: [Monkey]:>bye" 30 || return 1
}
drive_client
status=$?
saved_pictures 10 || exit 1
failed=()
check() { local what=$1; shift; "$@" >/dev/null || failed+=("$what"); }
# At least N pixels near a colour in a box of window pixels of picture F.
near() { "$BIN/imagecheck" --colour "$2" "$3" "$4" "$5" "$6" --box "$7" "$8" "$9" "${10}" "$1"; }
none() { ! near "$@"; }
# A part of a pop-up's box: FX FY FW FH as thousandths of the box.
part() {
  local -n b=$1
  echo $((b[0] + b[2] * $2 / 1000)) $((b[1] + b[3] * $3 / 1000)) $((b[2] * $4 / 1000)) $((b[3] * $5 / 1000))
}
INKC="40 30 20 60"
# The channel list: a button in each of its first four places (0.05 in,
# from 0.12 down every 0.17, 0.9 x 0.15 of the list), its word's ink on
# the light face; the fifth place holds no word.
# In the room the fifth place holds the team channel's button.
channel_buttons() {
  local f=$1 box=$2 words=$3 where=$4
  for k in 1 2 3 4 5; do
    read -r -a b < <(part "$box" 50 $((120 + 170 * (k - 1))) 900 150)
    if [ "$k" -le "$words" ]; then
      check "$where: channel button $k's word" near "$f" $INKC 10 "${b[@]}"
      check "$where: channel button $k's face" near "$f" 226 230 240 20 100 "${b[@]}"
    else
      check "$where: no channel button $k" none "$f" $INKC 10 "${b[@]}"
    fi
  done
}
channel_buttons "${SHOTS[0]}" LIST 4 "room list"
channel_buttons "${SHOTS[6]}" ROOMCH 5 "room"
# The emotion window: the first face's yellow in its first cell, the last
# (27th) face's blue in its cell, and the cell after it blank.
read -r -a first < <(part FACES 20 20 150 150)
read -r -a last < <(part FACES 340 660 150 150)
read -r -a blank < <(part FACES 500 660 150 150)
check "first emotion face's yellow" near "${SHOTS[1]}" 255 214 60 40 100 "${first[@]}"
check "last emotion face's blue" near "${SHOTS[1]}" 140 200 255 40 100 "${last[@]}"
check "no 28th face" none "${SHOTS[1]}" 255 214 60 60 20 "${blank[@]}"
check "no 28th face" none "${SHOTS[1]}" 140 200 255 40 20 "${blank[@]}"
# The options: rows from 0.05 down every 0.2, the tick (0.05 in, 0.15
# wide) green, the word (0.24 in, 0.72 wide) dark.
for k in 1 2 3 4; do
  read -r -a t < <(part OPTIONS 50 $((50 + 200 * (k - 1))) 150 150)
  read -r -a word < <(part OPTIONS 240 $((50 + 200 * (k - 1))) 720 150)
  check "option $k's tick" near "${SHOTS[2]}" 30 120 50 50 10 "${t[@]}"
  check "option $k's word" near "${SHOTS[2]}" 0 0 0 70 10 "${word[@]}"
done
# The function list: its buttons in places 0.02 down every 0.16 (0.05 in,
# 0.9 x 0.15 of the list), five of them; the sixth place shows the
# ground's lower half, no word.
for k in 1 2 3 4 5 6; do
  read -r -a b < <(part FUNCTIONS 50 $((20 + 160 * (k - 1))) 900 150)
  if [ "$k" -le 5 ]; then
    check "function $k's word" near "${SHOTS[3]}" $INKC 10 "${b[@]}"
    check "function $k's face" near "${SHOTS[3]}" 226 230 240 20 100 "${b[@]}"
  else
    check "function list's lower ground" near "${SHOTS[3]}" 229 234 244 20 100 "${b[@]}"
    check "no sixth function" none "${SHOTS[3]}" $INKC 10 "${b[@]}"
  fi
done
# The mailbox's rows (boxes of the 800 x 600 GUI: open buttons at x 131,
# icons at 187, senders at 232, rows 36 apart from y 103).
read -r w h < <(picture_size "${SHOTS[4]}")
g() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
M=${SHOTS[4]}
check "first row's sender dark" near "$M" 0 0 0 60 20 $(g 232 103 280 34)
check "system mail's sender orange" near "$M" 240 176 30 45 8 $(g 232 139 280 34)
check "system mail's sender not dark" none "$M" 0 0 0 60 20 $(g 232 139 280 34)
check "third row's sender dark" near "$M" 0 0 0 60 20 $(g 232 175 280 34)
check "no fourth row" none "$M" 0 0 0 60 20 $(g 232 211 280 34)
# The mailbox lies over the chat: none of Keeper's line shows where the
# mailbox's ground covers the chat's view.
check "the mailbox over the chat's line" none "$M" 0 0 0 60 20 $(g 140 360 70 16)
check "unread row's gold open button" near "$M" 250 200 40 40 20 $(g 131 103 45 34)
check "unread row's gold icon" near "$M" 250 200 40 40 20 $(g 187 103 34 34)
for r in 1 2; do
  y=$((103 + 36 * r))
  check "read row $r's white open button" near "$M" 255 255 255 20 20 $(g 131 $y 45 34)
  check "read row $r's open button not gold" none "$M" 250 200 40 40 20 $(g 131 $y 45 34)
  check "read row $r's icon not gold" none "$M" 250 200 40 40 20 $(g 187 $y 34 34)
done
# Back on the room list after the mailbox and a click on its ground, out
# of the room, and after the channels and the list's buttons: the chat's
# "all" view (7,357 323 x 141) still over it, its white ground and
# Keeper's line dark in it.
# The room's Settings lie over the chat: none of Keeper's line shows where
# their ground covers the chat's view.
check "the room's Settings over the chat's line" none "${SHOTS[7]}" 0 0 0 60 20 $(g 165 360 45 16)
for C in "${SHOTS[5]}" "${SHOTS[8]}" "${SHOTS[9]}"; do
  check "chat's view over the room list in ${C##*/}" near "$C" 255 255 255 12 $((w * h / 40)) $(g 7 357 323 141)
  check "Keeper's line in the chat in ${C##*/}" near "$C" 0 0 0 60 40 $(g 7 357 323 20)
done
for what in "${failed[@]}"; do echo "$JOB: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "$JOB: the channel list, the emotions, the options, the function list and the mail rows show" || status=1
mkdir -p "$BIN/chat_mail_window_job" && cp -f "${SHOTS[@]}" "$BIN/chat_mail_window_job/"
exit "$status"
