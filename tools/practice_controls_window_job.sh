#!/usr/bin/env bash
# A practice's controls as a person meets them, by real X input events (the
# way of tools/practice_window_job.sh, on the tutorial book's scenario):
# on the pitch under the default mouse control an arrow key runs nothing
# and the notice bar says once how to run with the keys; a click up the
# pitch runs him to the middle, and there a click on the far wall runs
# him to it, where he stands; Esc opens the
# in-match options, whose greyed quit says under it how the practice is
# left; the control page's Keyboard is confirmed and Esc closes the menu,
# and with no click since, a held arrow key runs the own player; an arrow
# pressed while the options show runs him once Esc closes them; Space
# taps kick one each, a held Space (the keyboard's auto-repeat) once; the
# tutorial book's control spread then teaches the keyboard's keys; the
# practice is left through the practice screen's Stop and Yes.
# Success: the console lines of practice_controls_window.wants; the
# pictures: the pitch's green over a good part of the screen, the own
# player standing at the far wall, the menu's note under its greyed quit
# (its dark text), the arrows' hint on the notice bar's plate under the goal count;
# the fifth pictures the control page (kept for a look); the sixth the
# main menu its Confirm comes back to, with the line under it that says
# the change was taken; the seventh the book's keyboard spread, both
# pictures and both lessons.
#   tools/practice_controls_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: practice_controls_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="practice controls window job"
. "$HERE/xinput_common.sh"
# Halves of two minutes: the whole drive within the first.
export YB_MAIN_JOB_PERIOD=120
start_client practice_controls_window tutorial_book

# The console's lines with $1 (a count).
count() { console | grep -c -- "$1"; }
# Waits until more than $2 lines match $1, up to $3 seconds.
more_than() {
  local t=0
  until [ "$(count "$1")" -gt "$2" ]; do
    kill -0 "$CLIENT" 2>/dev/null || return 1
    [ "$t" -ge $(($3 * 2)) ] && return 1
    sleep 0.5
    t=$((t + 1))
  done
}
KICKS= TAPS=4 HELD_KICKS= RUNS= WALL_X=
drive() {
  into_practice || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  sleep 2
  picture 1 || return 1
  # Mouse control: an arrow runs nothing, the notice bar says how.
  xdotool key Right
  step "own control: an arrow key under mouse control; told" 10 || return 1
  sleep 1
  picture 2 || return 1
  xdotool key Left
  # A click on the far wall (the grey band above the pitch, beside the far
  # goal) is a point on its face: he runs there and stands, none beyond it
  # to run into the wall for.
  local runs
  # Kicked off thirteen strides before his own goal line, the far end
  # stands small at the picture's top: a run up to the middle line first,
  # from where the far wall beside the goal is a wider band to click.
  runs=$(count '^own control: kind 0 at')
  click 400 244
  more_than '^own control: kind 0 at' "$runs" 10 || { echo "$JOB: the click up the pitch ran nothing" >&2; return 1; }
  sleep 5
  runs=$(count '^own control: kind 0 at')
  click 284 116
  more_than '^own control: kind 0 at' "$runs" 10 || { echo "$JOB: the click on the far wall ran nothing" >&2; return 1; }
  WALL_X=$(console | grep '^own control: kind 0 at' | tail -1 | sed 's/^own control: kind 0 at (\([-0-9.]*\),.*$/\1/')
  echo "$JOB: the click on the far wall: a run to x = $WALL_X"
  sleep 6
  picture 3 || return 1
  # The options: the greyed quit and its note.
  xdotool key Escape
  step "in-match options: the main menu shows" 10 || return 1
  sleep 1
  picture 4 || return 1
  click 400 158   # Control
  sleep 1
  # The control page: the Mouse column says the arrows do not run there.
  picture 5 || return 1
  CONFIRMED_PICTURE=6 keyboard_control || return 1
  # No click since: a held arrow runs at once (a run, then its stop).
  local stops
  runs=$(count '^own control: kind 0 at')
  stops=$(count '^own control: kind 2 at')
  xdotool keydown Right
  more_than '^own control: kind 0 at' "$runs" 10 || { xdotool keyup Right; echo "$JOB: the held arrow ran nothing" >&2; return 1; }
  sleep 1
  xdotool keyup Right
  more_than '^own control: kind 2 at' "$stops" 10 || { echo "$JOB: the arrow's release stopped nothing" >&2; return 1; }
  RUNS=$(($(count '^own control: kind 0 at') - runs))
  echo "$JOB: the held arrow ran the own player ($RUNS run records)"
  # An arrow that went down while the options showed runs as soon as Esc
  # closes them, with no new press; its release stops.
  xdotool key Escape
  step_count "in-match options: the main menu shows" 2 10 || return 1
  sleep 1
  runs=$(count '^own control: kind 0 at')
  stops=$(count '^own control: kind 2 at')
  xdotool keydown Left
  sleep 0.5
  xdotool key Escape
  step_count "in-match options: closed by Esc" 2 10 || { xdotool keyup Left; return 1; }
  more_than '^own control: kind 0 at' "$runs" 10 ||
    { xdotool keyup Left; echo "$JOB: the arrow held across the options' closing ran nothing" >&2; return 1; }
  sleep 1
  xdotool keyup Left
  more_than '^own control: kind 2 at' "$stops" 10 || { echo "$JOB: that arrow's release stopped nothing" >&2; return 1; }
  echo "$JOB: the arrow held across the options' closing ran the own player"
  # Space: each tap one kick; a held Space one.
  local k0 i
  k0=$(count '^own control: kind 12 at')
  for i in $(seq 1 "$TAPS"); do
    xdotool key space
    sleep 0.7
  done
  more_than '^own control: kind 12 at' $((k0 + TAPS - 1)) 5
  KICKS=$(($(count '^own control: kind 12 at') - k0))
  echo "$JOB: $KICKS kicks for $TAPS Space taps"
  k0=$(count '^own control: kind 12 at')
  xdotool keydown space
  sleep 2
  xdotool keyup space
  sleep 1
  HELD_KICKS=$(($(count '^own control: kind 12 at') - k0))
  echo "$JOB: $HELD_KICKS kicks for a Space held two seconds"
  # The tutorial book now teaches the keyboard: its control spread (the
  # next arrow from the cover) names the keys; its close button shuts it.
  step "tutorial book opened" 30 750 20 || return 1   # the practice screen's Tutorial
  step "tutorial book: the control pages teach the keyboard control" 5 || return 1
  click 467 478   # the next arrow under the spread
  step "tutorial book: pages 2 and 3" 20 || return 1
  sleep 0.3
  picture 7 || return 1
  click 700 74   # the book's close button
  sleep 1
  # Out the practice screen's way: Stop, then its question's Yes.
  seen "match ended with reason" && { echo "$JOB: the practice ended before its Stop" >&2; return 1; }
  click 680 20
  sleep 1
  step "match ended with reason 1" 30 576 189 || return 1
  step "Loading state: back to the menus" 120 || return 1
}
drive_client
status=$?
saved_pictures 4 || exit 1
shows_pitch "${SHOTS[0]}" || status=1
read -r w h < <(picture_size "${SHOTS[0]}")
box() { echo $((w * $1 / 800)) $((h * $2 / 600)) $((w * $3 / 800)) $((h * $4 / 600)); }
# The note under the greyed quit (the main menu's last button; the note
# from 0.82 to 0.95 of the menu's height, 280 to 520 across): its dark text.
# shellcheck disable=SC2046
"$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 6000)) --box $(box 300 417 200 45) "${SHOTS[3]}" >/dev/null ||
  { echo "$JOB: no note under the greyed quit in ${SHOTS[3]}" >&2; status=1; }
# The control page's Confirm comes back to the main menu, and the line
# under the menu (280 to 520 across, 486 to 522 down) says in dark text
# that the change was taken.
# shellcheck disable=SC2046
if [ "${#SHOTS[@]}" -ge 6 ] &&
  "$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 6000)) --box $(box 290 490 220 28) "${SHOTS[5]}" >/dev/null; then
  echo "$JOB: the control page's Confirm came back to the main menu, which says the change was taken"
else
  echo "$JOB: no line under the main menu after the control page's Confirm" >&2
  status=1
fi
# The far end wall's face is x = 22: a run's point on it, not beyond.
awk -v x="${WALL_X:-99}" 'BEGIN { exit !(x > 21 && x <= 22.01) }' ||
  { echo "$JOB: the click on the far wall ran to x = ${WALL_X:-none}, not to the wall (x = 22)" >&2; status=1; }
[ "${KICKS:-0}" -eq "$TAPS" ] || { echo "$JOB: ${KICKS:-0} kicks for $TAPS taps" >&2; status=1; }
[ "${HELD_KICKS:-0}" -eq 1 ] || { echo "$JOB: ${HELD_KICKS:-0} kicks for one held Space" >&2; status=1; }
# The book's keyboard spread: both pages' pictures (the pitch's green) and
# their lessons' dark text under them.
if [ "${#SHOTS[@]}" -ge 7 ]; then
  shown=$(book_spread_shown "${SHOTS[6]}")
  echo "$JOB: the book's keyboard spread: $shown of 4 (two pictures, two lessons)"
  [ "$shown" -eq 4 ] || status=1
else
  echo "$JOB: no picture of the book's keyboard spread" >&2
  status=1
fi
mkdir -p "$BIN/practice_controls_window_job" && cp -f "${SHOTS[@]}" "$BIN/practice_controls_window_job/"
exit "$status"
