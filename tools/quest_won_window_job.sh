#!/usr/bin/env bash
# A quest won as a person plays it, by real X input events: under its own
# xvfb-run, xdotool logs in, opens the status screen, its quests button and
# the heart group, whose first quest ("Hold the Lead", a preset 2:0 lead on
# a short clock) is started; the person stays idle, the lead holds and the
# clock's end wins the quest. Print Screen pictures the result screen while
# it stands (tools/testserver/scenarios/quest_won_window.*, on the quest
# job's scenario).
# First the quest is given up and its result screen closed with its Close
# (the way back goes on at once), then the quest is started again from the
# status screen and won.
# Back at the menus the status screen is opened again and pictured: it
# shows the heart group with the points the win paid.
# Success: the console lines of quest_won_window.wants and the test
# server's of quest_won_window.server.wants (the win paid into the heart
# group); two pictures a second apart show the won quest's result screen
# at full light on its plate, its outcome's word on the success's plate
# and its reward digits.
# The pictures stay in build/<kind>/bin/quest_won_window_job/.
#   tools/quest_won_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: quest_won_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="quest won window job"
. "$HERE/xinput_common.sh"
start_client quest_won_window quest_job

shots() { console | grep -c '^screenshot: '; }
snap() { picture $(($(shots) + 1)); }
RESULT=() 
drive() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  click 44 13
  sleep 2
  step "status screen: 10 games" 30 247 13 || return 1
  sleep 2
  step "quest selection: 4 quests" 30 623 532 || return 1
  sleep 2
  # The heart group; its first quest is selected with it.
  click 160 63
  sleep 1
  click 576 503
  step "match started: mode 4" 120 576 503 || return 1
  # Given up first through the objectives' button and its question; the
  # result screen's Close, back to the quest selection.
  step "quest give-up asked" 60 748 148 || return 1
  sleep 1
  step "given up" 20 320 336 || return 1
  step "quest result screen:" 60 || return 1
  sleep 1
  step "Loading state: back to the menus" 120 400 426 || return 1
  step_count "room list: the own character stands beside the list" 2 60 || return 1
  # The menu bar's group is still in.
  sleep 2
  step_count "status screen: 10 games" 2 30 247 13 || return 1
  sleep 2
  step_count "quest selection: 4 quests" 2 30 623 532 || return 1
  sleep 2
  click 160 63
  sleep 1
  click 576 503
  step_count "match started: mode 4" 2 120 576 503 || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH * 2 / 3))
  step_count "quest result screen:" 2 120 || return 1
  # Two pictures a second apart: the screen stands, it does not flash by.
  local k
  for k in 1 2; do
    sleep 1
    snap || return 1
    RESULT+=("$(shots)")
  done
  step_count "Loading state: back to the menus" 2 120 || return 1
  # Back at the menus the status screen shows the heart group the win paid
  # into (its 20 points from level 0, whose need is 10: level 1 with 10 of
  # the next 11), pictured.
  step_count "room list: the own character stands beside the list" 3 60 || return 1
  sleep 2
  step_count "status screen: 10 games" 3 30 247 13 || return 1
  sleep 1
  snap || return 1
  STATUS=$(shots)
}
STATUS=
drive_client
status=$?
saved_pictures 1 || exit 1
mkdir -p "$BIN/quest_won_window_job" && cp -f "${SHOTS[@]}" "$BIN/quest_won_window_job/"
echo "$JOB: result pictures ${RESULT[*]}, status screen picture $STATUS"
[ "${#RESULT[@]}" -eq 2 ] || exit 1
use_picture() { f=$1; read -r w h < <(picture_size "$f"); }
gui_colour() {
  local r=$1 g=$2 b=$3 t=$4 n=$5
  "$BIN/imagecheck" --colour "$r" "$g" "$b" "$t" "$n" --box $(($6 * w / 800)) $(($7 * h / 600)) $(($8 * w / 800)) \
    $(($9 * h / 600)) "$f" >/dev/null
}
outcome() {
  local seen=$1 missed=$2
  shift 2
  if "$@"; then echo "$JOB: $seen"; else echo "$JOB: $missed" >&2; status=1; fi
}
# Both pictures, a second apart, show the screen at full light (it once
# stood two seconds, then dimmed away): its plate, the outcome's word on
# the success's green plate (163 x 37 from 455, 148) and the reward's
# digits (the quest's 50) in their light purple low on the right.
complete_plate() {
  gui_colour 40 120 70 30 $((163 * 37 * w * h / 480000 / 3)) 455 148 163 37 &&
    gui_colour 250 225 225 55 $((163 * 37 * w * h / 480000 / 40)) 455 148 163 37
}
for n in "${RESULT[@]}"; do
  use_picture "${SHOTS[$((n - 1))]}"
  outcome "picture $n: the result screen stands on its plate" "picture $n: no result screen's plate" \
    gui_colour 225 230 240 30 $((480 * 320 * w * h / 480000 / 2)) 160 90 480 320
  outcome "picture $n: the outcome reads on the success's plate" "picture $n: no outcome's word on a green plate" \
    complete_plate
  outcome "picture $n: the reward's digits show" "picture $n: no reward digits" \
    gui_colour 170 120 210 40 $((40 * 20 * w * h / 480000 / 7)) 527 371 40 20
done
exit "$status"
