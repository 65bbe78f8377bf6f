#!/usr/bin/env bash
# The assertion dialog in the game window by real X input events: under
# xvfb-run the client runs from an installation whose opening movie is
# missing, so loading it after the login is a failed engine assertion.
# xdotool types the login form, ticks its opening movie, presses Print Screen on the dialog (its
# details hidden), clicks its Detail button, presses Print Screen again,
# clicks Detail once more, presses Print Screen a third time and closes the
# dialog with its close box (tools/testserver/scenarios/assert_window.*, on
# the play scenario). Success: the console lines of assert_window.wants,
# the client's exit status 255 (-1); in the first and third pictures the
# message's box is the window's dark ground under a dialog cut short, in
# the second it is the white box holding the message's dark text
# (imagecheck --colour --box, at the places the dialog's console line
# gives in window pixels).
#   tools/assert_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: assert_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="assert window job"
. "$HERE/xinput_common.sh"
export YB_MAIN_JOB_MISSING=movie/Opening.mpg YB_MAIN_JOB_STATUS=255
start_client assert_window play assert_window

# "X,Y WxH" after NAME in the console's last line of the dialog in STATE:
# the rectangle's X Y W H (the running client's console, or once it ended
# the copy it left).
dialog_box() {
  { if [ -n "$CLIENT" ]; then console; else sed 's/<[^>]*>//g' "$YB_MAIN_JOB_CONSOLE_COPY"; fi; } |
    grep "^assert dialog: details $1" | tail -1 | sed -n "s/.*$2 \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\).*/\1 \2 \3 \4/p"
}
# Waits up to $2 seconds for the console's $1-th line of the dialog with
# its details hidden (each click on Detail lays it out again).
hidden_again() {
  local t=0
  until [ "$(console | grep -c '^assert dialog: details hidden')" -ge "$1" ]; do
    kill -0 "$CLIENT" 2>/dev/null || { echo "$JOB: the client ended before the details were hidden again" >&2; return 1; }
    [ "$t" -ge "$(($2 * 2))" ] && { echo "$JOB: the details were not hidden again after $2 s" >&2; return 1; }
    sleep 0.5
    t=$((t + 1))
  done
  echo "$JOB: assert dialog: details hidden again"
}
# A left click at the middle of a rectangle of window pixels.
click_box() {
  find_window || return 1
  xdotool mousemove --window "$WIN" $(($1 + $3 / 2)) $(($2 + $4 / 2)) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
}

# The login form's "Opening movie" check box (a fresh installation's is
# clear): its row stands 63 pixels over the form's middle, which is the
# window's.
check_opening_movie() {
  xdotool mousemove --window "$WIN" $((WW / 2 - 100)) $((WH / 2 - 63)) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
  sleep 0.5
}

drive() {
  type_login check_opening_movie || return 1
  step "assert dialog: details hidden" 120 || return 1
  read -r -a button < <(dialog_box hidden "details button")
  [ "${#button[@]}" -eq 4 ] || { echo "$JOB: no details button in the console" >&2; return 1; }
  sleep 1
  picture 1 || return 1
  click_box "${button[@]}"
  step "assert dialog: details shown" 20 || return 1
  sleep 1
  picture 2 || return 1
  # The same button shuts the details again.
  read -r -a button < <(dialog_box shown "details button")
  [ "${#button[@]}" -eq 4 ] || { echo "$JOB: no details button in the console" >&2; return 1; }
  click_box "${button[@]}"
  hidden_again 2 20 || return 1
  sleep 1
  picture 3 || return 1
  read -r -a close < <(dialog_box hidden "close box")
  [ "${#close[@]}" -eq 4 ] || { echo "$JOB: no close box in the console" >&2; return 1; }
  click_box "${close[@]}"
  step "assert dialog: closed" 20 || return 1
}
drive_client
status=$?
saved_pictures 3 || exit 1
read -r -a box < <(dialog_box shown "message box")
[ "${#box[@]}" -eq 4 ] || { echo "$JOB: no message box in the console" >&2; exit 1; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what"); }
# The inside of the message's box (window pixels; the pictures are the
# window's size).
inner=("$((box[0] + 4))" "$((box[1] + 4))" "$((box[2] - 8))" "$((box[3] - 8))")
area=$((inner[2] * inner[3]))
has() { "$BIN/imagecheck" --colour "$1" "$2" "$3" "$4" "$5" --box "${inner[@]}" "$6" >/dev/null; }
# Details hidden, before and after they were shown: the window's dark
# ground (no white box, no text).
for i in 0 2; do
  check "hidden (picture $((i + 1))): ground" has 13 20 31 12 $((area * 9 / 10)) "${SHOTS[$i]}"
  ! has 255 255 255 12 1 "${SHOTS[$i]}" ||
    { echo "$JOB: the message's box shows with the details hidden (picture $((i + 1)))" >&2; status=1; }
done
# Details shown: the white box over most of it, the message's dark text.
check "shown: white box" has 255 255 255 12 $((area / 2)) "${SHOTS[1]}"
check "shown: text" has 13 13 20 60 $((area / 200)) "${SHOTS[1]}"
[ "${#failed[@]}" -eq 0 ] || { echo "$JOB: failed: ${failed[*]}" >&2; status=1; }
mkdir -p "$BIN/assert_window_job" && cp -f "${SHOTS[@]}" "$BIN/assert_window_job/"
exit "$status"
