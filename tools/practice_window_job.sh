#!/usr/bin/env bash
# A practice played and left by real X input events: under xvfb-run,
# xdotool logs in, opens the practice from the menu bar (its first group
# button, then the practice button), presses Print Screen on the pitch,
# clicks the practice screen's Stop, presses Print Screen on its question
# and clicks Yes; the practice ends and the client comes back to the menus
# (tools/testserver/scenarios/practice_window.*, on the tutorial book's
# scenario). Success: the console lines of practice_window.wants; the
# picture on the pitch shows the pitch's green over a good part of the
# screen; in the picture of the question the Stop button, the question's
# Yes and No show their labels' dark text (imagecheck --colour --box).
#   tools/practice_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: practice_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="practice window job"
. "$HERE/xinput_common.sh"
start_client practice_window tutorial_book

drive() {
  into_practice || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  picture 1 || return 1
  click 680 36   # the practice screen's Stop
  sleep 1
  xdotool mousemove --window "$WIN" $((WW * 400 / 800)) $((WH * 500 / 600))
  sleep 0.5
  picture 2 || return 1
  step "match ended with reason 1" 30 328 333 || return 1   # the question's Yes
  step "Loading state: back to the menus" 120 || return 1
}
drive_client
status=$?
saved_pictures 2 || exit 1
shows_pitch "${SHOTS[0]}" || status=1
# The question's picture: each button (Stop, Yes, No; boxes of the 800 x
# 600 layout) holds its label's dark text.
read -r w h < <(picture_size "${SHOTS[1]}")
box() { echo $((w * $1 / 800)) $((h * $2 / 600)) $((w * $3 / 800)) $((h * $4 / 600)); }
labelled=0
for b in "650 20 50 30" "282 322 92 24" "426 322 92 24"; do
  # shellcheck disable=SC2046,SC2086
  "$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 24000)) --box $(box $b) "${SHOTS[1]}" >/dev/null &&
    labelled=$((labelled + 1))
done
echo "$JOB: $labelled of 3 buttons show a label"
[ "$labelled" -eq 3 ] || status=1
mkdir -p "$BIN/practice_window_job" && cp -f "${SHOTS[@]}" "$BIN/practice_window_job/"
exit "$status"
