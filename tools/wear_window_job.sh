#!/usr/bin/env bash
# The tracksuit bought and worn, in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver): the
# bought-and-worn job's scenario and road with Print Screen on the buy
# question, the wardrobe, the backpack and the wardrobe after the backpack
# (tools/testserver/scenarios/wear_window.script). Success: the console
# lines of wear_bought.wants, and in the pictures: the buy question's box
# drawn opaque between its two buttons; the tracksuit's green on the
# figure's trousers as on its top in the wardrobe before and after the
# backpack, and in the backpack; the buy-success box opaque; on the
# wardrobe the menu bar whole above
# its panel, the Gear row's five labels apart, the shown part tab's gold picture face, the tracksuit's icon
# in its worn slot, the selected tracksuit turning in the preview window
# beside the figure and the menu bar's "Star points" caption on its dark
# plate; on the backpack the caption on its dark plate over the light
# panel, the figures' captions under the panel after a click into it, the
# line that says the items bag is empty above its cells, and the shown
# bag's tab alone in a gold rim.
#   tools/wear_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: wear_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="wear window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/wear_bought.scn YB_MAIN_JOB_SCRIPT=$S/wear_window.script
export YB_MAIN_JOB_WANTS=$S/wear_bought.wants YB_MAIN_JOB_SERVER_WANTS=$S/wear_bought.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=wear_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/wear_window.console.html
run_in_window
status=$?
collect_shots "$BIN/wear_window.console.html" wear_window
if [ "${#shots[@]}" -lt 5 ]; then
  echo "$JOB: ${#shots[@]} of 5 pictures were saved" >&2
  exit 1
fi
# The question's box: its panel's pale grey between Yes and No.
use_picture "${shots[0]}"
check "the buy question's box between its buttons (${shots[0]})" gui_colour 220 225 235 25 400 388 318 24 24
# The success box after it on the same opaque ground (the shop's scene and
# try slots showed between its buttons).
use_picture "${shots[1]}"
check "the buy-success box between its buttons (${shots[1]})" gui_colour 220 225 235 25 400 388 318 24 24
# The figure (right of the panel) in the tracksuit's green on the top and
# on the trousers.
for k in 2 3 4; do
  use_picture "${shots[$k]}"
  check "the tracksuit's top ($f)" gui_colour 40 140 70 60 400 640 320 80 60
  check "the tracksuit's trousers ($f)" gui_colour 40 140 70 60 400 645 450 70 60
done
# The wardrobe below the menu bar: the Shop group button's green face
# whole (left of its label, in its lower half); the upper-body tab shown on
# its gold face (right of the pointer resting on it); the worn upper-body
# slot showing the tracksuit's icon (its white garment), not an empty well.
for k in 2 4; do
  use_picture "${shots[$k]}"
  check "the menu bar over the wardrobe ($f)" "$BIN/imagecheck" --near $(gui_box 150 14 8 9) 30 120 80 40 60 "$f"
  # The Gear row's five labels (Emblem, Skills, Clothes, Extras, Backpack)
  # each on its own: a gap of three letter gaps or more between neighbours
  # (Backpack ran into Extras).
  words=$("$BIN/imagecheck" --words $(gui_box 225 6 390 16) 255 255 255 60 $((w / 85)) "$f" | sed -n 's/^.*: words \([0-9]*\):.*$/\1/p')
  echo "$JOB: $words separate labels on the Gear row ($f)"
  [ "$words" = 5 ] || failed+=("the Gear row's five labels apart ($f)")
  check "the wardrobe's shown tab on gold ($f)" "$BIN/imagecheck" --near $(gui_box 196 44 10 28) 200 175 85 45 60 "$f"
  check "the tracksuit's icon in its worn slot ($f)" gui_colour 255 255 255 40 $((w * h / 4800)) 152 81 56 51
  # The selected worn piece turns in the preview window beside the figure
  # (inside its gold rim, clear of the figure), and the menu bar's "Star
  # points" caption shows on its dark plate in the bar's foot below it.
  check "the tracksuit turning in the preview window ($f)" gui_colour 40 140 70 60 $((w * h / 2400)) 480 274 100 112
  check "the star points caption's dark plate below the wardrobe ($f)" "$BIN/imagecheck" --near $(gui_box 445 567 60 18) 24 32 56 40 50 "$f"
done
# The caption in the bar's foot below the backpack's panel: its dark plate
# shows round its pale words.
use_picture "${shots[3]}"
check "the star points caption's dark plate below the backpack ($f)" "$BIN/imagecheck" --near $(gui_box 445 567 60 18) 24 32 56 40 50 "$f"
# A click into the backpack brought its panel in front of the menu bar: the
# figures' captions in their line under the panel still show whole (the
# panel over them left half their glyphs' light).
check "the coins caption under the backpack ($f)" gui_colour 255 236 160 60 $((w * h / 18000)) 16 561 76 12
check "the full stars caption under the backpack ($f)" gui_colour 255 236 160 60 $((w * h / 18000)) 253 561 80 12
# Nothing lies in the items bag's cells: its line says so above them.
check "the empty bag's line above its cells ($f)" gui_colour 0 0 0 70 $((w * h / 8000)) 45 75 270 36
# The shown bag's tab, and only that one, in a gold rim.
rims=0
for x in 40 120 200; do
  gui_colour 250 200 40 60 $((w * h / 4000)) "$x" 30 76 30 >/dev/null 2>&1 && rims=$((rims + 1))
done
echo "$JOB: $rims of the backpack's tabs in a gold rim"
[ "$rims" -eq 1 ] || failed+=("one backpack tab in a gold rim ($f)")
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: not seen: %s\n' "$JOB" "${failed[@]}" >&2
  exit 1
fi
echo "$JOB: the question's box, and the tracksuit on the figure before and after the backpack, are seen"
exit "$status"
