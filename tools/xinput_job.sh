#!/usr/bin/env bash
# A person's match driven by real X input events: under xvfb-run, xdotool
# types the login form with a wrong password (the refusal's box in the
# window holds the login until Return closes it), then the right one, and
# clicks through the character screen, the lobby,
# the room list and the room (its start) into a normal match against
# computer players (the test server's play.scn), then clicks on the pitch
# and rests the pointer on the window's right edge (the scroll camera);
# then chooses keyboard control in the options and presses Space with the
# pointer on the pitch (the kick's record carries no point).
# Each step waits for the console line of the screen it needs and clicks
# again while that line has not come. The input script (xinput.script)
# only quits, a minute after the kick-off. Success: the console shows every
# line of xinput.wants and the own player went toward the clicked points.
#   tools/xinput_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: xinput_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="xinput job"
. "$HERE/xinput_common.sh"
start_client xinput play xinput

# The client's own output (its console log opens only after the login).
client_log() { cat "$(cat "$DOCS/work")/client.log" 2>/dev/null; }
wait_client_log() {
  local t=0
  until client_log | grep -F -- "$1" >/dev/null; do
    [ "$t" -ge 120 ] && { echo "$JOB: no \"$1\" from the client after 60 s" >&2; return 1; }
    sleep 0.5
    t=$((t + 1))
  done
}

drive() {
  # A wrong password first: the window shows the refusal's box, which holds
  # the login until Return closes it; the password field is then empty and
  # keeps the focus, and the right password logs in.
  type_login_with wrongpass || return 1
  wait_client_log "Your ID or Password is wrong." || return 1
  sleep 3
  client_log | grep -F "message box closed" >/dev/null && { echo "$JOB: the box did not wait for its OK" >&2; return 1; }
  xdotool key Return
  wait_client_log "message box closed: Your ID or Password is wrong." || return 1
  sleep 1
  xdotool type --delay 50 letmein && xdotool key Return || return 1
  logged_in || return 1
  step "CStageRoom:SetState 3" 60 594 484 || return 1   # the room list's quick start
  sleep 2
  step "match started" 150 616 535 || return 1   # the room's start
  step "kick-off (First)" 120 || return 1
  # Clicks on the pitch around the own player, each a second and a half
  # apart, once the kick-off's wait is over.
  sleep 10
  for p in "650 300" "150 300" "400 150" "400 450" "650 450" "150 150" "650 300" "150 300" "400 150" "400 450"; do
    # shellcheck disable=SC2086
    click $p
    sleep 1.5
  done
  # The pointer at the window's right edge scrolls the view; back in the
  # middle, the view returns to the camera it left.
  find_window || return 1
  xdotool mousemove --window "$WIN" $((WW - 1)) $((WH / 2))
  step "camera: the scroll camera takes over at the screen's edge 0" 10 || return 1
  sleep 1
  xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  step "camera: back from the scroll camera" 10 || return 1
  # Keyboard control from the options, the pointer resting on the pitch to
  # the own player's left: Space kicks (or tackles) by the player's own aim,
  # a record with no point, never one at the pointer.
  options_keyboard_control || return 1
  point 150 300 || return 1
  sleep 1
  xdotool key space
  step "own control: kind 12 at (0.00, 0.00, 0.00) flag 0" 10 || return 1
}
drive_client
status=$?
moved=$("$HERE/moved_toward_clicks.sh" "$YB_MAIN_JOB_CONSOLE_COPY")
echo "xinput job: the own player went toward $moved of the clicked points"
[ "$moved" -ge 2 ] || status=1
exit "$status"
