#!/usr/bin/env bash
# The practice's tutorial book in the game window by real X input events:
# under xvfb-run, xdotool logs in, opens the practice from the menu bar,
# opens the book from the practice screen's Tutorial button, presses Print
# Screen on the cover's spread, turns to the first controls spread and to
# the last controls spread (the right arrow key) with a picture of each,
# closes the book and leaves the practice through Stop and Yes
# (tools/testserver/scenarios/tutorial_window.*, on the tutorial book's
# scenario). Success: the console lines of tutorial_window.wants; in each
# picture both pages show their drawn picture (the pitch's green in the
# picture's box) and their lesson's dark text in the box under it
# (imagecheck --colour --box); the three spreads' pictures differ.
#   tools/tutorial_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: tutorial_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="tutorial window job"
. "$HERE/xinput_common.sh"
start_client tutorial_window tutorial_book

# The half time's fade dims the whole screen, the book with it: a picture
# taken in the half time waits for the second half's kick-off.
settled_picture() {
  if seen ": half time" && ! seen "kick-off (Second)"; then
    step "kick-off (Second)" 120 || return 1
    sleep 1
  fi
  picture "$1"
}

drive() {
  into_practice || return 1
  step "tutorial book opened" 30 750 36 || return 1   # the practice screen's Tutorial
  point 400 20
  sleep 1
  settled_picture 1 || return 1
  xdotool key Right
  step "tutorial book: pages 2 and 3" 20 || return 1
  sleep 1
  settled_picture 2 || return 1
  xdotool key Right
  step "tutorial book: pages 6 and 7" 20 || return 1
  sleep 1
  settled_picture 3 || return 1
  click 700 74   # the book's close button
  sleep 1
  click 680 36   # the practice screen's Stop
  sleep 1
  step "match ended with reason 1" 30 328 333 || return 1   # the question's Yes
  step "Loading state: back to the menus" 120 || return 1
}
drive_client
status=$?
saved_pictures 3 || exit 1
# The boxes of the 800 x 600 layout: each page's picture and the lesson
# under it (left page, right page).
for shot in "${SHOTS[@]}"; do
  read -r w h < <(picture_size "$shot")
  box() { echo $((w * $1 / 800)) $((h * $2 / 600)) $((w * $3 / 800)) $((h * $4 / 600)); }
  shown=0
  for b in "130 130 250 230" "418 130 250 230"; do
    # shellcheck disable=SC2046,SC2086
    "$BIN/imagecheck" --colour 50 150 50 70 $((w * h / 2000)) --box $(box $b) "$shot" >/dev/null && shown=$((shown + 1))
  done
  for b in "120 355 270 110" "408 355 270 110"; do
    # shellcheck disable=SC2046,SC2086
    "$BIN/imagecheck" --colour 0 0 0 70 $((w * h / 40000)) --box $(box $b) "$shot" >/dev/null && shown=$((shown + 1))
  done
  echo "$JOB: $(basename "$shot"): $shown of 4 (two pictures, two lessons)"
  [ "$shown" -eq 4 ] || status=1
done
if cmp -s "${SHOTS[0]}" "${SHOTS[1]}" || cmp -s "${SHOTS[1]}" "${SHOTS[2]}"; then
  echo "$JOB: two spreads' pictures are the same" >&2
  status=1
fi
mkdir -p "$BIN/tutorial_window_job" && cp -f "${SHOTS[@]}" "$BIN/tutorial_window_job/"
exit "$status"
