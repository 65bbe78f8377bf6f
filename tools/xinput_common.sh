# The real-input jobs' shared helpers (tools/xinput_job.sh,
# tools/match_window_job.sh), sourced once JOB (the job's name in its
# messages), HERE, BUILD and BIN are set.
#   start_client NAME SCRIPT SECONDS
#                      DOCS (the run's documents folder, removed at exit),
#                      the leak check's suppression, the window, and the
#                      main job of scenario play.scn with the input script
#                      SCRIPT under the name NAME in the background (its
#                      pid CLIENT, killed at exit; its console kept as
#                      $BIN/NAME_job.console.html)
#   drive_and_wait     runs the job's drive, then waits for the client: 0
#                      when both went well
#   console            the client's console log so far, as plain text
#   seen LINE          whether the console shows LINE
#   find_window        WIN, WW, WH: the client's window and its size
#   point X Y          the pointer to a point of the GUI's 800 x 600 layout
#   click X Y          a left click there
#   step LINE S [X Y]  waits up to S seconds for LINE; with a point, clicks
#                      there every few seconds until it comes
start_client() {
  DOCS=$(mktemp -d)
  CLIENT=
  trap 'if [ -n "$CLIENT" ]; then kill "$CLIENT" 2>/dev/null; fi; rm -rf "$DOCS"' EXIT
  printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
  export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-$3}
  export YB_MAIN_JOB_WORK_NOTE=$DOCS/work YB_MAIN_JOB_CONSOLE_COPY=$BIN/$1_job.console.html
  "$HERE/scenario_job.sh" "$1" "$BUILD" play "$2" &
  CLIENT=$!
}
drive_and_wait() {
  drive
  local driven=$? client
  wait "$CLIENT"
  client=$?
  CLIENT=
  [ "$driven" -eq 0 ] && [ "$client" -eq 0 ]
}
console() {
  [ -s "$DOCS/work" ] || return 0
  # The client opens its console log once the login is done.
  sed "s/<[^>]*>//g; s/&quot;/\"/g; s/&#39;/'/g" "$(cat "$DOCS/work")/install/console.html" 2>/dev/null
}
seen() { console | grep -qF -- "$1"; }
WIN= WW=1024 WH=768
find_window() {
  WIN=$(xdotool search --onlyvisible --classname yardball 2>/dev/null | head -1)
  [ -n "$WIN" ] || WIN=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)
  [ -n "$WIN" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=')"
  WW=$WIDTH WH=$HEIGHT
}
point() {
  find_window || return 1
  xdotool mousemove --window "$WIN" $(($1 * WW / 800)) $(($2 * WH / 600))
}
click() { point "$1" "$2" && xdotool sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; }
step() {
  local want=$1 limit=$2 x=${3:-} y=${4:-} t=0
  while ! seen "$want"; do
    kill -0 "$CLIENT" 2>/dev/null || { echo "$JOB: the client ended before \"$want\"" >&2; return 1; }
    [ "$t" -ge "$((limit * 2))" ] && { echo "$JOB: no \"$want\" after $limit s" >&2; return 1; }
    [ -n "$x" ] && [ $((t % 6)) -eq 0 ] && click "$x" "$y"
    sleep 0.5
    t=$((t + 1))
  done
  echo "$JOB: $want"
}
# The login form (before the console log is opened): once the window is
# up, the account field has the focus; then the character screen's play,
# the lobby's join and the room list's quick start, each once the console
# shows its screen.
into_room() {
  for _ in $(seq 1 240); do find_window && break; sleep 0.5; done
  [ -n "$WIN" ] || { echo "$JOB: no window" >&2; return 1; }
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
}
