#!/usr/bin/env bash
# A practice played and left by real X input events: under xvfb-run,
# xdotool logs in, opens the practice from the menu bar (its first group
# button, then the practice button), presses Print Screen on the pitch,
# turns the cameras by F1 and Home back to the side view, runs onto the ball and with it towards the camera to the end stand behind
# the own goal, beside its mouth, clicks the practice screen's Stop,
# presses Print Screen on its question and clicks Yes; the practice ends
# and the client comes back to the menus with Player's row closed, where
# one click on Player brings the row and one on its Friends opens the
# friend list, and then its Mission the mission
# screen, drawn (tools/testserver/scenarios/practice_window.*, on the tutorial book's
# scenario). Success: the console lines of practice_window.wants; the
# picture on the pitch shows the pitch's green over a good part of the
# screen; a picture's record has the stand in front of the ball faded and
# the grass shows through it beside the ball (or farther out on its row); in the picture of the question
# the Stop button, the question's Yes and No show their labels' dark text
# (imagecheck --colour --box) and the question leaves the view's middle; the goal count's dark plate shows its
# caption's white letters in the first picture; the first click on the bar
# after the practice is answered; Home's overhead view is named; the
# mission screen after the practice shows its pitch.
#   tools/practice_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: practice_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="practice window job"
. "$HERE/xinput_common.sh"
# Halves of a minute: time to take the ball to the stand before the break.
export YB_MAIN_JOB_PERIOD=120
start_client practice_window tutorial_book

# The ball taken to the near stand, the end stand behind the own goal: the
# person runs onto the ball where the last picture's record saw it and,
# once he has it, on with it beside the goal mouth and then to the
# picture's bottom edge (towards the camera, whatever side it stands on),
# a picture after each run, until a record has the stand between the
# camera and the ball faded with the ball in the picture (THROUGH: that
# picture's number).
THROUGH=
to_near_stand() {
  local n k view z eye last= bottom=585
  while ! seen "match ended with reason"; do
    view=$(console | grep '^match view:' | tail -1)
    # A click at the picture's bottom edge meets no ground when the view
    # stands over the gap between the ground's end and the end stand (the
    # view unchanged after it): the next one goes a little higher.
    eye=$(sed -n 's/.* eye \([-0-9. ]*\);.*/\1/p' <<<"$view")
    if [ -n "$eye" ] && [ "$eye" = "$last" ]; then
      bottom=$((bottom > 495 ? bottom - 30 : 585))
    else
      bottom=585
    fi
    last=$eye
    if [[ $view == *" ball "*" in;"*" in front of ball: "*" faded;"* ]]; then
      THROUGH=$(console | grep -c '^screenshot: ')
      return 0
    fi
    if has_ball; then
      # Off to the side of the goal mouth (posts at z = -2 and 2) until the
      # own player is well clear of it, a point ahead and beside him above
      # the bottom's panels: straight on he would run into his own goal,
      # his keeper takes the ball and the net hides the grass.
      z=$(console | sed -n 's/^own control: .*at ([-0-9.]*, \([-0-9.]*\))$/\1/p' | tail -1)
      # shellcheck disable=SC2046
      click $(sed -n 's/.* own \([-0-9.]*\) \([-0-9.]*\) in;.*/\1 \2/p' <<<"$view" | awk -v z="${z:-0}" -v b="$bottom" '
        { x = $1 * 800; y = $2 * 600 } END {
          if (NR == 0) { x = 400; y = 300 }
          if (z > -4.5 && z < 4.5) { x += 120; y += 60; if (y > 440) y = 440 } else y = b
          printf "%d %d\n", (x > 790 ? 790 : x), y }')
      # The run to the clicked point and the camera's glide after it take
      # some 80 steps (30 a second): a picture sooner can catch the camera
      # on its way back from the stand, the end line across the ball's row.
      sleep 2.6
    else
      # shellcheck disable=SC2046
      click $(sed -n 's/.* ball \([-0-9.]*\) \([-0-9.]*\) in;.*/\1 \2/p' <<<"$view" |
        awk '{ printf "%d %d\n", $1 * 800, $2 * 600 } END { if (NR == 0) print "400 300" }')
      for k in $(seq 1 48); do
        has_ball && continue 2
        sleep 0.25
      done
    fi
    n=$(console | grep -c '^screenshot: ')
    picture $((n + 1)) || return 1
  done
  echo "$JOB: no picture has the stand in front of the ball faded" >&2
  return 1
}

drive() {
  into_practice || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  picture 1 || return 1
  # The camera keys, round to the view they started from: F1 through the
  # tracking and follow views back to the side view, Home there and back.
  for k in F1 F1 F1 Home Home; do
    xdotool key "$k"
    sleep 0.6
  done
  if ! seen 'camera caption "Camera: overhead'; then
    echo "$JOB: the practice's Home brought no overhead view's caption" >&2
    return 1
  fi
  to_near_stand || return 1
  click 680 20   # the practice screen's Stop
  sleep 1
  xdotool mousemove --window "$WIN" $((WW * 400 / 800)) $((WH * 500 / 600))
  sleep 0.5
  picture $(($(console | grep -c '^screenshot: ') + 1)) || return 1
  QUESTION=$(console | grep -c '^screenshot: ')
  local rests
  rests=$(console | grep -c '^menu bar: group 0 follows the screen shown')
  step "match ended with reason 1" 30 576 189 || return 1   # the question's Yes
  step "Loading state: back to the menus" 120 || return 1
  # Back on the menus the way back closes Player's row, as every close
  # does over the room list; then the bar's first clicks are answered: one
  # click on Player (no second try) brings its row, whose Friends, one
  # click (none again), opens the friend list.
  step_count "menu bar: group 0 follows the screen shown" $((rests + 1)) 20 || return 1
  sleep ${YB_PRACTICE_MENU_WAIT:-0.5}
  local opened
  click 44 13
  sleep 1
  opened=$(console | grep -c '^GUI: screen 15 opened')
  click 391 13
  local friends=
  for _ in $(seq 1 20); do
    [ "$(console | grep -c '^GUI: screen 15 opened')" -gt "$opened" ] && { friends=1; break; }
    sleep 0.25
  done
  if [ -z "$friends" ]; then
    echo "$JOB: the first clicks on the menu bar's Player and Friends after the practice opened nothing" >&2
    return 1
  fi
  # The mission screen after a practice whose camera keys were pressed: it
  # draws its pitch behind the mission list. The friend list's Close first
  # (its veil covers the bar); back on the room list no group is lit, so
  # Player opens its row again before its Mission.
  sleep 1
  click 484 79
  sleep 1.5
  click 44 13    # the bar's Player
  sleep 1.5
  click 309 13   # the bar's Mission
  step "match started: mode 3" 120 || return 1
  sleep 4
  picture $(($(console | grep -c '^screenshot: ') + 1)) || return 1
  MISSION=$(console | grep -c '^screenshot: ')
}
QUESTION=
MISSION=
drive_client
status=$?
saved_pictures 2 || exit 1
[ -n "$QUESTION" ] && [ -n "$MISSION" ] || exit 1
shows_pitch "${SHOTS[0]}" || status=1
# The mission screen after the practice is drawn, its pitch round the list.
shows_pitch "${SHOTS[$((MISSION - 1))]}" || status=1
read -r w h < <(picture_size "${SHOTS[0]}")
# The pitch seen through the faded stand: beside the ball on its row (60
# of the layout's units to either side, where the stand's long box stands
# in front too), the grass's green, not the stand's grey and blue seats.
if [ -n "$THROUGH" ]; then
  f=${SHOTS[$((THROUGH - 1))]}
  read -r BX BY < <(sed 's/<[^>]*>//g' "$YB_MAIN_JOB_CONSOLE_COPY" | awk -v n="$THROUGH" -v w="$w" -v h="$h" '
    /^screenshot: / { ++k; next }
    /^match view:/ && k == n && match($0, / ball [-0-9.]+ [-0-9.]+ in;/) {
      split(substr($0, RSTART + 6, RLENGTH - 10), b, " "); printf "%d %d\n", b[1] * w, b[2] * h; exit }')
  grass=0
  for dx in -60 60; do
    n=$("$BIN/imagecheck" --colour 50 140 70 40 0 --box $((BX + dx * w / 800 - 7)) $((BY - 7)) 14 14 "$f" |
      sed -n 's/.*: \([0-9]*\) pixels near.*/\1/p')
    [ "${n:-0}" -ge 98 ] && grass=$((grass + 1))
  done
  # Close over the end line the own player's rings stand beside the ball and
  # the ball's row lies wholly in the stand: there, farther out, the faded
  # stand's seats over the grass (half the one, half the other), which an
  # opaque stand's blue seats are not.
  mixed=0
  if [ "$grass" -lt 2 ]; then
    for dx in -150 150; do
      n=$("$BIN/imagecheck" --colour 49 92 85 25 0 --box $((BX + dx * w / 800 - 7)) $((BY - 7)) 14 14 "$f" |
        sed -n 's/.*: \([0-9]*\) pixels near.*/\1/p')
      [ "${n:-0}" -ge 98 ] && mixed=$((mixed + 1))
    done
  fi
  echo "$JOB: picture $THROUGH has the stand in front of the ball faded, the grass through it on $grass of 2 sides of the ball at ($BX, $BY) and on $mixed of 2 farther out"
  [ "$grass" -eq 2 ] || [ "$mixed" -eq 2 ] || status=1
else
  status=1
fi
# The question's picture: each button (Stop, Yes, No; boxes of the 800 x
# 600 layout) holds its label's dark text.
box() { echo $((w * $1 / 800)) $((h * $2 / 600)) $((w * $3 / 800)) $((h * $4 / 600)); }
labelled=0
for b in "650 8 50 24" "532 178 92 24" "669 178 92 24"; do
  # shellcheck disable=SC2046,SC2086
  "$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 24000)) --box $(box $b) "${SHOTS[$((QUESTION - 1))]}" >/dev/null &&
    labelled=$((labelled + 1))
done
echo "$JOB: $labelled of 3 buttons show a label"
[ "$labelled" -eq 3 ] || status=1
# The question stands right of the goal count, not over the middle of the
# view where the own player runs: no box's light ground there.
# shellcheck disable=SC2046
if "$BIN/imagecheck" --near $(box 330 210 140 120) 224 230 242 40 50 "${SHOTS[$((QUESTION - 1))]}" >/dev/null; then
  echo "$JOB: the stop question stands over the middle of the view" >&2
  status=1
fi
# The goal count's caption on its plate at the top's middle, in the first
# picture on the pitch: the word's white letters on the plate's dark,
# which covers most of the caption's box (without the plate the stands,
# the sky or the goal's net show there).
cap=$(box 321 26 62 24)
read -r _ _ cw ch <<<"$cap"
# shellcheck disable=SC2086
if "$BIN/imagecheck" --colour 255 255 255 40 $((w * h / 12000)) --box $cap "${SHOTS[0]}" >/dev/null &&
  "$BIN/imagecheck" --colour 40 45 60 50 $((cw * ch * 3 / 5)) --box $cap "${SHOTS[0]}" >/dev/null; then
  echo "$JOB: the goal count shows its caption on its plate"
else
  echo "$JOB: the goal count's captioned plate is not in the first picture" >&2
  status=1
fi
mkdir -p "$BIN/practice_window_job" && cp -f "${SHOTS[@]}" "$BIN/practice_window_job/"
exit "$status"
