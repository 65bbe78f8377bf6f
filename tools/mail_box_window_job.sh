#!/usr/bin/env bash
# The mailbox as a person walks it, by real X input events
# (tools/testserver/scenarios/mail_box_window.*, on the chat and mail
# window job's scenario of three mails): under xvfb-run xdotool logs in,
# opens the mailbox from the menu bar, rests the pointer on a row, whose
# tip says a double click reads it, pictured, and opens its first row (the
# unread mail) by its envelope, pictured; Reply, a line typed into the reply's box, pictured, and Send;
# the message that it was sent closed; the list's first row opened again
# and deleted (Delete, then Yes in the question, pictured); Delete all
# and Yes: the list empty, pictured; the club tab, pictured; the mailbox
# closed. Success: the
# console lines of mail_box_window.wants and the server's of
# mail_box_window.server.wants; in the pictures the row's tip, light
# letters on its dark plate where its console line puts it, the read page's text and
# its Reply, Delete and Back labels dark on their faces, the typed reply
# dark in its box, the question's Yes and No labelled over the page, no
# row left on the emptied list, and the shown list's tab (and only it)
# marked by its bar.
#   tools/mail_box_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mail_box_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mail box window job"
. "$HERE/xinput_common.sh"
rm -f "$BIN/mail_box_window_job.console.html"
start_client mail_box_window chat_mail_window

# The mail pane lies at 120,60 560x480 of the GUI: the read page's
# Reply, Delete and Back at 372, 495 and 618 on y 501, the reply's box
# around 400,288 and its Send at 495,501; the list's first row's open
# button at 153,120 and Delete all at 366,492; the mailbox's question's
# Yes at 336,330; the common message's OK at 400,345; the club tab at
# 310,77.
drive() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  click 416 576   # the menu bar's mail button
  step "mailbox: list 0, 3 rows" 30 || return 1
  # The pointer resting on a row says how the mail opens.
  point 330 156 && step "tip 223: Double-click to read this mail." 30 || return 1
  sleep 0.5
  picture 1 || return 1
  click 153 120
  step "mailbox: mail 3 from Keeper read: see you on the pitch" 30 || return 1
  point 700 570 && sleep 1
  picture 2 || return 1
  click 372 501   # Reply
  sleep 1
  click 400 288 && xdotool type --delay 50 "thanks, the same to you" || return 1
  point 700 570 && sleep 1
  picture 3 || return 1
  click 495 501   # Send
  step "mailbox: mail to 8001 sent" 30 || return 1
  step "message box: Sent." 30 || return 1
  click 400 345
  step "message box: closed" 30 || return 1
  sleep 1
  click 153 120
  step_count "mailbox: mail " 2 30 || return 1
  sleep 1
  click 495 501   # Delete
  sleep 1
  point 700 570 && sleep 0.5
  picture 4 || return 1
  click 336 330   # Yes
  step "mailbox: list 0, 2 rows" 30 || return 1
  sleep 1
  click 366 492   # Delete all
  sleep 1
  click 336 330   # Yes
  step "mailbox: list 0, 0 rows" 30 || return 1
  point 700 570 && sleep 1
  picture 5 || return 1
  click 310 77    # the club list's tab
  step "mailbox: list 1, 0 rows" 30 || return 1
  point 700 570 && sleep 1
  picture 6 || return 1
  click 607 492   # the mailbox's Close
  step "mailbox: closed" 30 || return 1
  # A last line of one's own, with which the script ends the run.
  click 140 541 && xdotool type --delay 50 bye && xdotool key Return
  step "chat line of type 1: [Monkey]:>bye" 30 || return 1
}
drive_client
status=$?
saved_pictures 6 || exit 1
# YB_KEEP_DOCS set: the pictures stay for a look (the run's documents go).
if [ -n "${YB_KEEP_DOCS:-}" ]; then
  KEPT=$(mktemp -d) && cp "${SHOTS[@]}" "$KEPT"/ && echo "$JOB: pictures kept in $KEPT"
fi
f=
w=0 h=0
use_shot() { f=$1; read -r w h < <(picture_size "$f"); }
gui_box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# Dark ink over at least a few pixels of a GUI box.
dark() { "$BIN/imagecheck" --colour 0 0 0 80 "$5" --box $(gui_box "$1" "$2" "$3" "$4") "$f" >/dev/null; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what"); }
use_shot "${SHOTS[0]}"
# The row's tip (the pointer at 330,156): in the box its console line
# names (placed clear of the list's other rows and what a person reads)
# its dark plate, light letters in it; the pointed row's name still shows
# in its colour.
read -r tx ty tw th < <(sed 's/<[^>]*>//g' "$YB_MAIN_JOB_CONSOLE_COPY" |
  sed -n 's/^tip 223: .*(box \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\))$/\1 \2 \3 \4/p' | tail -1)
tip_box() { [ -n "${th:-}" ] && "$BIN/imagecheck" --near $(gui_box $((tx + 6)) $((ty + 7)) $((tw - 12)) $((th - 14))) 12 16 24 16 40 "$f" >/dev/null; }
tip_text() { [ -n "${th:-}" ] && "$BIN/imagecheck" --colour 255 255 255 60 40 --box $(gui_box $((tx + 6)) $((ty + 8)) $((tw - 12)) $((th - 16))) "$f" >/dev/null; }
row_name() { "$BIN/imagecheck" --colour 240 180 60 50 60 --box $(gui_box 232 140 110 18) "$f" >/dev/null; }
check "the row's tip box" tip_box
check "the row's tip text" tip_text
check "the pointed row's name beside the tip" row_name
use_shot "${SHOTS[1]}"
check "the read mail's text" dark 150 140 300 30 20
for b in "Reply 340" "Delete 463" "Back 586"; do
  read -r name x <<< "$b"
  check "the read page's $name label" dark "$x" 492 64 20 10
done
use_shot "${SHOTS[2]}"
check "the typed reply in its box" dark 150 140 300 40 20
use_shot "${SHOTS[3]}"
check "the question's Yes label" dark 310 320 52 22 6
check "the question's No label" dark 438 320 52 22 6
# The shown list's tab marked by its bar along the foot of its button
# (Mail at 131, Club at 254, from y 88), the other tab's bar not there.
bar() { "$BIN/imagecheck" --colour 42 111 208 40 $((w * h / 4000)) --box $(gui_box "$1" 86 112 8) "$f" >/dev/null; }
no_bar() { ! bar "$1"; }
use_shot "${SHOTS[4]}"
check "no row left on the emptied list" "$BIN/imagecheck" --away $(gui_box 200 100 250 20) 0 0 0 80 99 "$f"
check "the mail list's tab marked" bar 131
check "the club list's tab not marked" no_bar 254
use_shot "${SHOTS[5]}"
check "the club list's tab marked" bar 254
check "the mail list's tab not marked" no_bar 131
for what in "${failed[@]}"; do echo "$JOB: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "$JOB: read, reply, delete and delete all as a person walks them" || status=1
exit "$status"
