#!/usr/bin/env bash
# The mouse control's held button, by real X input events: under
# xvfb-run, xdotool logs in and opens the practice from the menu bar; with
# the ball loose away from the own player and at rest, a picture's record
# says where the ball is drawn, and the person presses the left button there and
# holds it, the pointer at rest, until the own player has the ball. Then he
# kicks it away with Space and holds on its new place again, pressing Home
# while he holds (the top view comes with the pointer at rest, and with it
# another point under the pointer); the held run keeps its pitch point and
# he takes the ball again. A third time the ball lies off to his side as he
# starts holding. Then the practice's Stop and its question's Yes
# (tools/testserver/scenarios/mouse_aim_window.*, on the tutorial book's
# scenario). Success: the console lines of mouse_aim_window.wants, and each
# hold ends with the own player holding the ball, near where the picture
# showed it. The pictures stay in build/<kind>/bin/mouse_aim_window_job/.
#   tools/mouse_aim_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mouse_aim_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mouse aim window job"
. "$HERE/xinput_common.sh"
export YB_MAIN_JOB_PERIOD=120
start_client mouse_aim_window tutorial_book mouse_aim_window

# The ball's place in the last picture's record, in the layout's 800 x 600
# points ("match view: ... ball 0.512 0.431 in; ..."); nothing when the
# ball is not in the picture.
ball_point() {
  console | grep '^match view:' | tail -1 | sed -n 's/.* ball \([-0-9.]*\) \([-0-9.]*\) in;.*/\1 \2/p' |
    awk '{ printf "%d %d\n", $1 * 800, $2 * 600 }'
}
# The own player's place (sim) on the last line that says he has the ball.
HOLDS=0
# Holds the left button on the ball's drawn place until the own player has
# the ball (at most $1 seconds); $2 "home": Home pressed during the hold.
hold_on_ball() {
  local limit=$1 home=${2:-} n bx= by= px py k t=0 taken=
  # A ball still rolling would have left the place he points at: pictures
  # a second apart until it is drawn where it was (the own player standing
  # too, so the view rests).
  for k in $(seq 1 10); do
    px=${bx:-} py=${by:-}
    n=$(console | grep -c '^screenshot: ')
    picture $((n + 1)) || return 1
    read -r bx by < <(ball_point)
    if [ -n "${bx:-}" ] && [ -n "$px" ] && [ $(((bx - px) * (bx - px) + (by - py) * (by - py))) -le 9 ]; then
      break
    fi
    sleep 1
  done
  [ -n "${bx:-}" ] || { echo "$JOB: the ball is not in picture $((n + 1))" >&2; return 1; }
  local before
  before=$(console | grep -c '^own control: own player has the ball')
  point "$bx" "$by" || return 1
  xdotool sleep 0.2 mousedown 1
  echo "$JOB: the left button held on the ball's drawn place ($bx, $by)${home:+, Home pressed while held}"
  while [ "$t" -lt "$((limit * 4))" ]; do
    if [ "$(console | grep -c '^own control: own player has the ball')" -gt "$before" ]; then
      taken=1
      break
    fi
    [ -n "$home" ] && [ "$t" -eq 2 ] && xdotool key Home
    sleep 0.25
    t=$((t + 1))
  done
  xdotool mouseup 1
  n=$(console | grep -c '^screenshot: ')
  picture $((n + 1)) || return 1
  if [ -z "$taken" ]; then
    echo "$JOB: the own player did not reach the ball in $limit s of the held button" >&2
    return 1
  fi
  HOLDS=$((HOLDS + 1))
  echo "$JOB: the own player reached the ball and has it: $(console | grep '^own control: own player has the ball' | tail -1)"
}
# The ball loose, away from the own player: a kick with Space when he has
# it, then a wait for it to roll out.
free_ball() {
  local k
  for k in 1 2 3; do
    has_ball || return 0
    xdotool key space
    sleep 2.5
  done
  has_ball && { echo "$JOB: the own player keeps the ball after three kicks" >&2; return 1; }
  return 0
}

drive() {
  into_practice || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  free_ball || return 1
  hold_on_ball 15 || return 1
  free_ball || return 1
  hold_on_ball 15 home || return 1
  # Back from the top view with Home when it is still on; then the ball
  # kicked away once more and a run to the side first, so the ball lies
  # off to a side of him as the held button starts (the view's pull
  # towards it and its lead then slide the pitch under the pointer askew).
  if console | grep '^match presentation: camera caption' | tail -1 | grep -q overhead; then
    xdotool key Home
    sleep 1
  fi
  free_ball || return 1
  click 120 330
  sleep 1.5
  hold_on_ball 15 || return 1
  sleep 1
  stop_practice
}
drive_client
status=$?
saved_pictures 2 || exit 1
echo "$JOB: $HOLDS of 3 holds on the ball reached it"
[ "$HOLDS" -eq 3 ] || status=1
mkdir -p "$BIN/mouse_aim_window_job" && cp -f "${SHOTS[@]}" "$BIN/mouse_aim_window_job/"
exit "$status"
