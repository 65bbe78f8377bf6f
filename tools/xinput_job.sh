#!/usr/bin/env bash
# A person's match driven by real X input events: under xvfb-run, xdotool
# types the login form and clicks through the character screen, the lobby,
# the room list and the room (its start) into a normal match against
# computer players (the test server's play.scn), then clicks on the pitch
# and rests the pointer on the window's right edge (the scroll camera).
# Each step waits for the console line of the screen it needs and clicks
# again while that line has not come. The input script (xinput.script)
# only quits, a minute after the kick-off. Success: the console shows every
# line of xinput.wants and the own player went toward the clicked points.
#   tools/xinput_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: xinput_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "xinput job: no installation folder in $BUILD" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "xinput job: $tool is missing" >&2; exit 1; }
done
# An X server of its own, so the events reach only this client.
if [ -z "${YB_XINPUT_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env YB_XINPUT_DISPLAY=1 "$0" "$@"
fi
DOCS=$(mktemp -d)
JOB=
cleanup() {
  [ -n "$JOB" ] && kill "$JOB" 2>/dev/null
  rm -rf "$DOCS"
}
trap cleanup EXIT
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_WORK_NOTE=$DOCS/work YB_MAIN_JOB_CONSOLE_COPY=$BIN/xinput_job.console.html
"$HERE/scenario_job.sh" xinput "$BUILD" play xinput &
JOB=$!

console() {
  [ -s "$DOCS/work" ] || return 0
  # The client opens its console log once the login is done.
  sed "s/<[^>]*>//g; s/&quot;/\"/g; s/&#39;/'/g" "$(cat "$DOCS/work")/install/console.html" 2>/dev/null
}
seen() { console | grep -qF -- "$1"; }
# The client's window and its size (it may change with the window record).
WIN= WW=1024 WH=768
find_window() {
  WIN=$(xdotool search --onlyvisible --classname yardball 2>/dev/null | head -1)
  [ -n "$WIN" ] || WIN=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)
  [ -n "$WIN" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=')"
  WW=$WIDTH WH=$HEIGHT
}
# A left click at a point of the GUI's 800 x 600 layout.
click() {
  find_window || return 1
  xdotool mousemove --window "$WIN" $(($1 * WW / 800)) $(($2 * WH / 600)) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
}
# Waits up to $2 seconds for a console line; with a point, clicks there
# every few seconds until the line comes.
step() {
  local want=$1 limit=$2 x=${3:-} y=${4:-} t=0
  while ! seen "$want"; do
    kill -0 "$JOB" 2>/dev/null || { echo "xinput job: the client ended before \"$want\"" >&2; return 1; }
    [ "$t" -ge "$((limit * 2))" ] && { echo "xinput job: no \"$want\" after $limit s" >&2; return 1; }
    [ -n "$x" ] && [ $((t % 6)) -eq 0 ] && click "$x" "$y"
    sleep 0.5
    t=$((t + 1))
  done
  echo "xinput job: $want"
}

drive() {
  # The login form (before the console log is opened): once the window is
  # up, the account field has the focus.
  for _ in $(seq 1 240); do find_window && break; sleep 0.5; done
  [ -n "$WIN" ] || { echo "xinput job: no window" >&2; return 1; }
  sleep 3
  # Without a window manager the keys go to the window under the pointer;
  # they go as the X server's own input (XTEST), not as sent events.
  xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2)) &&
    xdotool type --delay 50 tester && xdotool key Tab && xdotool type --delay 50 letmein && xdotool key Return
  step "Logged in to" 60 || return 1
  step "Character On.state 4" 60 || return 1
  sleep 2
  step "CStageLobby::SetState 0" 60 569 377 || return 1   # the character screen's play
  sleep 2
  step "CStageRoomlist:SetState 20" 60 480 487 || return 1   # the lobby's join
  sleep 2
  step "CStageRoom:SetState 3" 60 594 484 || return 1   # the room list's quick start
  sleep 2
  step "match started" 60 616 535 || return 1   # the room's start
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
}
drive
driven=$?
wait "$JOB"
status=$?
JOB=
[ "$driven" -eq 0 ] || status=1
moved=$("$HERE/moved_toward_clicks.sh" "$BIN/xinput_job.console.html")
echo "xinput job: the own player went toward $moved of the clicked points"
[ "$moved" -ge 2 ] || status=1
exit "$status"
