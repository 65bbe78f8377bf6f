#!/usr/bin/env bash
# The room's READY plate in the game window (an X server of xvfb-run when
# no display is set, else SDL's offscreen driver): two clients quick-start
# into a room for six; the second presses ready, and the first (the
# captain) pictures the room before and after
# (tools/testserver/scenarios/room_ready_window.*). Success: the console
# lines of room_ready_window.wants, and in the pictures taken once the
# READY plate shows: the room's title and main buttons still there, the
# green READY plate over the second member's place, the gold CAPTAIN
# plate over the first's, and the six places framed by the room's camera
# between the title line and the bottom panels: the four free places'
# pictures in their columns and both team signs' boards beside the plates;
# over the main buttons the reason the captain's start waits; with the
# pointer on the Attacker role button, its role card shows the role (the
# attacker's red in its icon and title) and says its aim and reward (dark
# words on the card's light ground).
#   tools/room_ready_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: room_ready_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="room ready window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/room_ready_window.scn YB_MAIN_JOB_SCRIPT=$S/room_ready_window.script
export YB_MAIN_JOB_WANTS=$S/room_ready_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_SECOND_SCRIPT=$S/room_ready_window.second.script
export YB_MAIN_JOB_SECOND_WANTS=$S/room_ready_window.second.wants
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=room_ready_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/room_ready_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
mkdir -p "$BIN/room_ready_window_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/room_ready_window_job/"
if [ "${#shots[@]}" -lt 4 ]; then
  echo "room ready window job: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# At least one pixel in DIVISOR of the picture within a tolerance of a
# colour inside a rectangle of the 800 x 600 GUI.
colour() {
  local r=$1 g=$2 b=$3 t=$4 n=$5
  shift 5
  "$BIN/imagecheck" --colour "$r" "$g" "$b" "$t" $((w * h / n)) --box $(box "$@") "$f" >/dev/null
}
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what ($f)"); }
for f in "${shots[1]}" "${shots[2]}"; do
  read -r w h < <(size "$f")
  # The title's dark letters; the settings button's blue face, the exit
  # button's red one, the start button's white label.
  check "room title" colour 0 0 0 70 2000 16 27 240 24
  check "settings button" colour 45 90 170 50 2600 451 561 96 31
  check "exit button" colour 170 50 40 50 2600 688 513 96 43
  check "start button's label" colour 255 255 255 50 24000 560 513 112 43
  # The marks: READY over place 1 (right of the middle), CAPTAIN over
  # place 0 (left of it), each over its place's icons and name.
  check "READY plate" colour 40 150 70 40 1000 420 102 85 32
  check "CAPTAIN plate" colour 250 200 40 50 1000 285 102 105 32
  # The free places 4, 2, 3 and 5 from left to right, whole above the
  # chat panel (from row 336) and the buttons, and the team signs' boards.
  for cx in 171 255 545 628; do check "free place at column $cx" colour 30 50 90 15 300 $((cx - 25)) 215 50 95; done
  check "left team's sign" colour 40 80 200 40 800 228 80 70 40
  check "right team's sign" colour 200 40 40 40 800 500 80 75 40
  # The room of six holds two: the captain's start waits, and says why
  # (white words over the main buttons).
  check "start button's reason" colour 255 255 255 40 1000 264 487 520 22
done
# The role card (at 16, 162, 240 x 168 of the GUI): its icon (28, 170,
# 48 x 42) on the attacker's red plate and its title (88, 170, 156 x 34)
# in the attacker's red, not figures; its aim's first line
# (28, 221, 216 x 20) and its reward's (28, 271, 216 x 20) dark.
f=${shots[3]}
read -r w h < <(size "$f")
check "role card's icon" colour 170 50 35 45 3000 28 170 48 42
check "role card's title" colour 170 50 35 45 2000 88 170 156 34
check "role card's aim" colour 40 30 20 40 6000 28 221 216 20
check "role card's reward" colour 40 30 20 40 6000 28 271 216 20
for what in "${failed[@]}"; do echo "room ready window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "room ready window job: the READY plate shows with the room's title and buttons, the six places framed, the role card named" || status=1
exit "$status"
