#!/usr/bin/env bash
# The wardrobe and the skill screen in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver): a
# character in the test server's base look (plain short hair, high boots)
# opens the backpack by a quick click on the Gear row while it slides in,
# goes back to the wardrobe and wears the spiky hair, then the ankle bands, then equips a special action
# on the skill screen (tools/testserver/scenarios/wardrobe_window.script).
# Success: the console lines of wardrobe_window.wants, and in the pictures:
# the worn hair's face in skin colour, not white, and its blond tufts over the
# crown; the ankle bands' orange on both feet over the boots with no
# button face over them; the actions' icons in framed cells, no bare check
# boxes; after Equip the action's icon in the Z slot; the fix panel of the
# worn-out shorts on its opaque ground over the wardrobe's cells.
#   tools/wardrobe_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: wardrobe_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="wardrobe window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/wardrobe_window.scn YB_MAIN_JOB_SCRIPT=$S/wardrobe_window.script
export YB_MAIN_JOB_WANTS=$S/wardrobe_window.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=wardrobe_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/wardrobe_window.console.html
run_in_window
status=$?
collect_shots "$BIN/wardrobe_window.console.html" wardrobe_window
if [ "${#shots[@]}" -lt 5 ]; then
  echo "$JOB: ${#shots[@]} of 5 pictures were saved" >&2
  exit 1
fi
# none WHAT R G B TOLERANCE N X Y W H: fewer than N such pixels in the box.
none() {
  local what=$1
  shift
  if gui_colour "$@"; then failed+=("$what"); fi
}
# The hair worn: its face (right of the panel, on the figure's head) in the
# skin tone; the untextured face was a white square there.
use_picture "${shots[0]}"
check "the worn hair's face in skin colour ($f)" gui_colour 228 195 158 30 $((w * h / 3000)) 682 288 25 25
# The spiky hair's blond tufts stand over the crown, where the base look's
# plain (brown) short hair ends.
check "the spiky hair's tufts over the head ($f)" gui_colour 225 175 60 40 $((w * h / 6000)) 665 255 42 14
none "a white square on the worn hair's face ($f)" 255 255 255 20 $((w * h / 6000)) 682 288 25 25
# The ankle bands worn: orange on each foot, and no button face (Reset and
# Back stood over the feet) in the feet's strip.
use_picture "${shots[1]}"
check "the left ankle band ($f)" gui_colour 250 120 20 60 $((w * h / 60000)) 658 490 32 18
check "the right ankle band ($f)" gui_colour 250 120 20 60 $((w * h / 60000)) 693 490 32 18
none "a button over the figure's feet ($f)" 220 225 235 12 $((w * h / 6000)) 658 483 67 28
# The skill screen: the first action's icon (its green) in the first cell,
# and an empty cell (the second row's third, clear of the pointed action's
# tip over the first row) on the slot face of its frame where a bare check
# box drew a small white square on the screen's ground.
use_picture "${shots[2]}"
check "the first action's icon in its cell ($f)" gui_colour 88 208 185 50 $((w * h / 1000)) 78 115 55 58
check "an empty cell's frame ($f)" "$BIN/imagecheck" --near $(gui_box 240 195 45 45) 232 236 244 20 50 "$f"
# After Equip the action's icon stands in the Z slot and its cell is empty.
use_picture "${shots[3]}"
check "the equipped action's icon in the Z slot ($f)" gui_colour 88 208 185 50 $((w * h / 1000)) 90 390 70 74
none "the equipped action's icon still in its cell ($f)" 88 208 185 50 $((w * h / 4000)) 78 115 55 58
# The fix panel over the list's second and third rows of cells: its light
# ground between the duration and the buttons, none of the cells' frames
# or the wardrobe's teal showing through.
use_picture "${shots[4]}"
check "the fix panel's ground ($f)" "$BIN/imagecheck" --near $(gui_box 420 270 110 36) 224 230 241 14 90 "$f"
check "the fix panel's price ($f)" gui_colour 150 95 210 45 $((w * h / 20000)) 430 228 30 30
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the worn hair's face, the ankle bands clear of the buttons, the actions' icons and the fix panel are seen"
exit "$status"
