# The real-input jobs' shared part, sourced after BUILD, HERE and JOB (the
# job's name in its messages) are set: under an X server of its own
# (tools/x_server.sh, the script runs itself again there) the scenario job runs in
# the game window while xdotool gives the person's input. Sets BIN and
# DOCS (the run's documents folder, removed at exit; the client's pictures
# go there) and exports the main job's console copy
# ($BIN/<name>_job.console.html). Functions: start_client <name> <scenario>
# [<script>] (runs tools/scenario_job.sh in the background; CLIENT its
# process), console, seen, find_window, point, click, step, step_count,
# picture,
# type_login, type_login_with, log_in, logged_in, has_ball, stop_practice, into_practice,
# into_room, keyboard_control, options_keyboard_control,
# drive_client (the job's drive function, then the client's end) and the
# picture checks saved_pictures, picture_size and shows_pitch.
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "$JOB: no installation folder in $BUILD" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$JOB: $tool is missing" >&2; exit 1; }
done
# An X server of its own, so the events reach only this client.
if [ -z "${YB_XINPUT_DISPLAY:-}" ]; then
  exec "$HERE/x_server.sh" 1024x768x24 env YB_XINPUT_DISPLAY=1 "$0" "$@"
fi
DOCS=$(mktemp -d)
CLIENT=
cleanup() {
  [ -n "$CLIENT" ] && kill "$CLIENT" 2>/dev/null
  rm -rf "$DOCS"
}
trap cleanup EXIT
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_WORK_NOTE=$DOCS/work

start_client() {
  export YB_MAIN_JOB_CONSOLE_COPY=$BIN/$1_job.console.html
  "$HERE/scenario_job.sh" "$1" "$BUILD" "$2" "${3:-$1}" &
  CLIENT=$!
}
# Runs the job's drive function, then waits for the client's end: 1 when
# either failed.
drive_client() {
  drive
  local driven=$?
  wait "$CLIENT"
  local status=$?
  CLIENT=
  [ "$driven" -eq 0 ] || status=1
  return "$status"
}
console() {
  [ -s "$DOCS/work" ] || return 0
  # The client opens its console log once the login is done.
  sed "s/<[^>]*>//g; s/&quot;/\"/g; s/&#39;/'/g; s/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g" "$(cat "$DOCS/work")/install/console.html" 2>/dev/null
}
# Not grep -q: under pipefail its early exit fails the pipe (the producer
# gets SIGPIPE) once more than a pipe's buffer follows the line.
seen() { console | grep -F -- "$1" >/dev/null; }
# The client's window and its size (it may change with the window record).
WIN= WW=1024 WH=768
find_window() {
  WIN=$(xdotool search --onlyvisible --classname yardball 2>/dev/null | head -1)
  [ -n "$WIN" ] || WIN=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)
  [ -n "$WIN" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=')"
  WW=$WIDTH WH=$HEIGHT
}
# The pointer to a point of the GUI's 800 x 600 layout.
point() {
  find_window || return 1
  xdotool mousemove --window "$WIN" $(($1 * WW / 800)) $(($2 * WH / 600))
}
# A left click there.
click() { point "$1" "$2" && xdotool sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; }
# Waits up to $2 seconds for a console line; with a point, clicks there
# every few seconds until the line comes.
step() { step_count "$1" 1 "$2" "${3:-}" "${4:-}"; }
# The same until the console holds $2 lines with $1 (a line seen again).
step_count() {
  local want=$1 n=$2 limit=$3 x=${4:-} y=${5:-} t=0 which=
  [ "$n" -gt 1 ] && which=" ($n)"
  until [ "$(console | grep -cF -- "$want")" -ge "$n" ]; do
    kill -0 "$CLIENT" 2>/dev/null || { echo "$JOB: the client ended before \"$want\"$which" >&2; return 1; }
    [ "$t" -ge "$((limit * 2))" ] && { echo "$JOB: no \"$want\"$which after $limit s" >&2; return 1; }
    [ -n "$x" ] && [ $((t % 6)) -eq 0 ] && click "$x" "$y"
    sleep 0.5
    t=$((t + 1))
  done
  echo "$JOB: $want$which"
}
# Print Screen; waits for the picture's console line (the Nth).
picture() {
  xdotool key Print
  local t=0
  until [ "$(console | grep -c '^screenshot: ')" -ge "$1" ]; do
    [ "$t" -ge 60 ] && { echo "$JOB: picture $1 was not saved" >&2; return 1; }
    sleep 0.5
    t=$((t + 1))
  done
}
# The pictures the client saved, in order, into the array SHOTS; fails
# when fewer than $1 were saved.
saved_pictures() {
  mapfile -t SHOTS < <(sed 's/<[^>]*>//g' "$YB_MAIN_JOB_CONSOLE_COPY" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
  [ "${#SHOTS[@]}" -ge "$1" ] || { echo "$JOB: ${#SHOTS[@]} of $1 pictures were saved" >&2; return 1; }
}
# A picture's width and height, from imagecheck's first line.
picture_size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
# The pitch's grass over at least a fortieth of a picture.
shows_pitch() {
  local w h
  read -r w h < <(picture_size "$1")
  "$BIN/imagecheck" --colour 50 150 50 60 $((w * h / 40)) "$1" >/dev/null || { echo "$JOB: no pitch in $1" >&2; return 1; }
}
# The login form typed in (before the console log is opened: once the
# window is up, the account field has the focus) and sent; a command given
# runs before the Return that sends it (the pointer back in the middle).
type_login() { type_login_with letmein "$@"; }
# The same with the password $1.
type_login_with() {
  local password=$1
  shift
  for _ in $(seq 1 240); do find_window && break; sleep 0.5; done
  [ -n "$WIN" ] || { echo "$JOB: no window" >&2; return 1; }
  sleep 3
  # Without a window manager the keys go to the window under the pointer;
  # they go as the X server's own input (XTEST), not as sent events.
  xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2)) &&
    xdotool type --delay 50 tester && xdotool key Tab && xdotool type --delay 50 "$password" || return 1
  if [ "$#" -gt 0 ]; then
    "$@" || return 1
    xdotool mousemove --window "$WIN" $((WW / 2)) $((WH / 2))
  fi
  xdotool key Return
}
# The login, then the character screen's play and the lobby's join, up to
# the room list.
log_in() {
  type_login || return 1
  logged_in
}
# The steps after the login form was sent: up to the room list.
logged_in() {
  step "Logged in to" 60 || return 1
  step "Character On.state 4" 60 || return 1
  sleep 2
  step "CStageLobby::SetState 0" 60 566 260 || return 1   # the character screen's play
  sleep 2
  step "CStageRoomlist:SetState 20" 60 480 487 || return 1   # the lobby's join
  sleep 2
}
# The login, then the practice from the menu bar (its first group button
# and, once its group has slid in, its practice button), up to the pitch.
# The own player holds the ball (the console's last word on it says so).
has_ball() {
  console | grep -E '^own control: own player (has|lost) the ball' | tail -1 | grep -q 'has the ball'
}
# The practice left by its screen's Stop and its question's Yes, back to
# the menus.
stop_practice() {
  click 680 20   # the practice screen's Stop
  sleep 1
  step "match ended with reason 1" 30 576 189 || return 1   # the question's Yes
  step "Loading state: back to the menus" 120
}
into_practice() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  click 44 13
  sleep 2
  step "match started: mode 2" 120 343 13 || return 1
  sleep 3
}
# On the in-match options' control page: Keyboard and Confirm, then Esc
# closes the options.
keyboard_control() {
  click 494 192   # Keyboard
  sleep 1
  click 270 444   # Confirm
  step "in-match options: control type 1 applied" 10 || return 1
  sleep 1
  # Back on the main menu: a job's picture of it (CONFIRMED_PICTURE, its number).
  if [ -n "${CONFIRMED_PICTURE:-}" ]; then picture "$CONFIRMED_PICTURE" || return 1; fi
  xdotool key Escape
  step "in-match options: closed by Esc" 10 || return 1
  sleep 1
}
# From play: Esc opens the in-match options, their Control page, then
# keyboard_control.
options_keyboard_control() {
  xdotool key Escape
  step "in-match options: the main menu shows" 10 || return 1
  sleep 1
  click 400 158   # Control
  sleep 1
  keyboard_control
}
# Of an open tutorial book's spread, how many of four things a picture
# shows: each page's drawn picture (the pitch's green in its box) and its
# lesson's dark text in the box under it (boxes of the 800 x 600 layout,
# left page, right page).
book_spread_shown() {
  local shot=$1 w h b x y bw bh shown=0
  read -r w h < <(picture_size "$shot")
  for b in "50 150 50 2000 130 130 250 230" "50 150 50 2000 418 130 250 230" \
           "0 0 0 40000 120 332 270 100" "0 0 0 40000 408 332 270 100"; do
    # shellcheck disable=SC2086
    set -- $b
    x=$((w * $5 / 800)) y=$((h * $6 / 600)) bw=$((w * $7 / 800)) bh=$((h * $8 / 600))
    "$BIN/imagecheck" --colour "$1" "$2" "$3" 70 $((w * h / $4)) --box "$x" "$y" "$bw" "$bh" "$shot" >/dev/null &&
      shown=$((shown + 1))
  done
  echo "$shown"
}
# The login, then the room list's quick start into a room.
into_room() {
  log_in || return 1
  step "CStageRoom:SetState 3" 60 594 484 || return 1   # the room list's quick start
}
