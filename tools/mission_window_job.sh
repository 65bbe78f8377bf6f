#!/usr/bin/env bash
# The mission job in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): the first basic mission
# from the mission screen, with Print Screen pressed on its pitch (first
# as the coach speaks in his bubble) and on its open Esc menu
# (tools/testserver/scenarios/mission_window.*).
# Success: the console lines of mission_window.wants; the pictures taken
# on the pitch show something and the pitch's green over a good part of
# the screen (imagecheck --colour), the first the coach's bubble; the
# picture of the open menu shows its
# labels' dark text on the menu's buttons (imagecheck --colour --box) and
# the coach's words gone from beside it; the mission panel's text in
# dark ink and its reward boxes showing MOVE's star points, the coach's
# bubble below the clock and counter along the top,
# the coach's words the guide left up gone once the person plays,
# the clock standing while the Guide's description is up (in the first
# mission by the console, in SHOOT also by two pictures), the won
# mission's medal in the list (its picture and its count) and its
# panel's ticks on the goals that medal reached, the result
# panel's labelled rows, the locked
# rows' icons grey and their rows veiled at rest, the list's closing
# line inside its box, SHOOT's start showing its ball through the own
# player standing before it, its target box on the grass before the far
# goal and the coach's words along the left edge clear of the HUD's bars.
#   tools/mission_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mission_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mission window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/mission_job.scn YB_MAIN_JOB_SCRIPT=$S/mission_window.script
export YB_MAIN_JOB_WANTS=$S/mission_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=mission_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/mission_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
# The pictures in the order the script takes them: the mission's panel,
# two on the pitch, the open menu, its Graphics page, the pitch again once
# it closed, the Guide's description, the result panel, the mission list
# once the mission is won, then SHOOT's play as it starts, its Guide as it
# opens and two seconds on, and MOVE's panel once SHOOT is stopped.
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
if [ "${#shots[@]}" -lt 13 ]; then
  echo "mission window job: ${#shots[@]} of 13 pictures were saved" >&2
  exit 1
fi
# A picture's size, from imagecheck's first line ("<file>: WxH, ...").
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
for f in "${shots[1]}" "${shots[2]}" "${shots[5]}"; do
  read -r w h < <(size "$f")
  # The pitch's grass: at least a fortieth of the picture (a mission
  # drawn as one colour shows none).
  "$BIN/imagecheck" "$f" >/dev/null && "$BIN/imagecheck" --colour 50 150 50 60 $((w * h / 40)) "$f" || status=1
done
# The coach's bubble at the kick-off: its light paper (255, 255, 240 at
# the top to 205, 205, 190 at the bottom; the pitch's lines are white, the
# sky blue) over a few thousand pixels.
read -r w h < <(size "${shots[1]}")
if ! "$BIN/imagecheck" --colour 230 230 215 30 $((w * h / 80)) "${shots[1]}" >/dev/null; then
  echo "mission window job: the coach's bubble does not show as he speaks" >&2
  status=1
fi
# The open menu (its main panel in the middle of the 800 x 600 GUI, drawn
# scaled to the window): each of its six shown buttons holds its label's
# dark text, which an unlabelled button (a plain box) does not.
read -r w h < <(size "${shots[3]}")
labelled=0
for y in 138 185 232 278 325 372; do
  "$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 24000)) --box $((w * 310 / 800)) $((h * (y + 4) / 600)) \
    $((w * 180 / 800)) $((h * 32 / 600)) "${shots[3]}" >/dev/null && labelled=$((labelled + 1))
done
echo "mission window job: $labelled of 6 buttons of the open menu show a label"
[ "$labelled" -eq 6 ] || status=1
# The coach's words gone from the left edge once the person played (the
# crates clicked before the menu opened): no light plate of the talk box
# beside the open menu, where it stood until his first click; and the
# open menu whole above the pitch: its ground opaque across the band
# where the words stood before.
read -r w h < <(size "${shots[3]}")
if "$BIN/imagecheck" --near $((w * 20 / 800)) $((h * 180 / 600)) $((w * 200 / 800)) $((h * 60 / 600)) \
    224 230 242 30 50 "${shots[3]}" >/dev/null; then
  echo "mission window job: the coach's words stay up after the person's first play" >&2
  status=1
fi
if ! "$BIN/imagecheck" --near $((w * 290 / 800)) $((h * 430 / 600)) $((w * 220 / 800)) $((h * 20 / 600)) \
    224 230 242 30 97 "${shots[3]}" >/dev/null; then
  echo "mission window job: the pitch shows through the in-match options" >&2
  status=1
fi
# The Graphics page (at 200, 120, 400 x 360 of the GUI) on its opaque light
# ground: the pitch does not show through the free band under its scroll
# bar.
read -r w h < <(size "${shots[4]}")
if ! "$BIN/imagecheck" --near $((w * 260 / 800)) $((h * 310 / 600)) $((w * 280 / 800)) $((h * 80 / 600)) \
    224 230 242 30 90 "${shots[4]}" >/dev/null; then
  echo "mission window job: the in-match options' Graphics page lets the match show through" >&2
  status=1
fi
# The mission list once the first mission is won, SHOOT clicked on its
# label and the pointer resting on the locked PASS's picture: SHOOT's row
# in the chosen row's highlight (right of its pictures, where MOVE's row
# shows the panel's ground), and a tip with the reason on its dark plate
# on the row it explains, across its band (the rows touch: below it the
# tip hid the next mission, which shows whole).
read -r w h < <(size "${shots[8]}")
at() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
"$BIN/imagecheck" --near $(at 332 168 47 23) 143 180 162 30 80 "${shots[8]}" >/dev/null &&
  ! "$BIN/imagecheck" --near $(at 332 118 47 23) 143 180 162 30 20 "${shots[8]}" >/dev/null ||
  { echo "mission window job: the list does not highlight the row its label's click chose" >&2; status=1; }
{ "$BIN/imagecheck" --near $(at 20 210 280 42) 12 16 24 16 20 "${shots[8]}" >/dev/null &&
  "$BIN/imagecheck" --colour 255 255 255 60 $((w * h / 4000)) --box $(at 20 210 280 42) "${shots[8]}" >/dev/null; } ||
  { echo "mission window job: pointing at a locked mission shows no reason on its row" >&2; status=1; }
"$BIN/imagecheck" --near $(at 30 262 150 14) 12 16 24 16 20 "${shots[8]}" >/dev/null &&
  { echo "mission window job: the locked mission's reason covers the next row" >&2; status=1; }
# The result panel in its rows: each of its four labels (this run, own
# best, reward, best of all players) in dark text down the left, the run's
# medal beside its score.
read -r w h < <(size "${shots[7]}")
rows=0
for y in 161 216 271 325; do
  "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 8000)) --box $(at 179 "$y" 163 34) "${shots[7]}" >/dev/null &&
    rows=$((rows + 1))
done
echo "mission window job: $rows of 4 rows of the result panel show their label"
[ "$rows" -eq 4 ] || status=1
"$BIN/imagecheck" --colour 220 170 50 50 $((w * h / 8000)) --box $(at 347 159 38 38) "${shots[7]}" >/dev/null ||
  { echo "mission window job: the result panel shows no medal beside the run's score" >&2; status=1; }
read -r w h < <(size "${shots[8]}")
# The won mission's medal in its row, as the server's states gave it back
# after the result: the medal's gold right of MOVE's label (SHOOT's row,
# not won, shows none there), and the list's count of medals one.
"$BIN/imagecheck" --colour 220 170 50 50 $((w * h / 8000)) --box $(at 336 112 42 40) "${shots[8]}" >/dev/null &&
  ! "$BIN/imagecheck" --colour 220 170 50 50 $((w * h / 8000)) --box $(at 336 162 42 40) "${shots[8]}" >/dev/null ||
  { echo "mission window job: the list does not show the won mission's medal" >&2; status=1; }
medals=$(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n '/^mission result panel:/,$p' |
  sed -n 's/^mission list: medals \([0-9]*\) gold, \([0-9]*\) silver, \([0-9]*\) bronze$/\1 \2 \3/p' | head -1)
read -r g s b <<<"${medals:-0 0 0}"
echo "mission window job: the list after the won mission counts ${g} gold, ${s} silver, ${b} bronze"
[ $((g + s + b)) -eq 1 ] || status=1
# The won mission's panel ticks the goals its medal reached, as its record
# says: a gold medal all three, silver the first two, bronze the first; the
# goals beyond it stay without a tick (the tick's green in the box left of
# each goal's line).
# goal_rows R G B X W PICTURE: how many of a mission panel's three goal
# rows show the colour in their box from X, W wide (w and h the picture's).
goal_rows() {
  local n=0 y
  for y in 231 277 323; do
    "$BIN/imagecheck" --colour "$1" "$2" "$3" 50 $((w * h / 16000)) --box $(at "$4" "$y" "$5" 37) "$6" >/dev/null &&
      n=$((n + 1))
  done
  echo "$n"
}
read -r w h < <(size "${shots[12]}")
want=$((g * 3 + s * 2 + b))
ticked=$(goal_rows 30 140 50 106 34 "${shots[12]}")
echo "mission window job: MOVE's panel ticks $ticked of its 3 goals (its medal reached $want)"
[ "$ticked" -eq "$want" ] || status=1
read -r w h < <(size "${shots[8]}")
# A locked row's kind icon is grey through and through: no gold of the
# item box on the locked basic ITEM (where the open one has it).
"$BIN/imagecheck" --colour 240 200 70 45 $((w * h / 20000)) --box $(at 115 314 47 35) "${shots[8]}" >/dev/null &&
  { echo "mission window job: the locked ITEM row's icon shows its open colours" >&2; status=1; }
# A locked row looks locked at rest, under its veil: the open SKILL row's
# label would be as yellow as the open SHOOT's, the locked one is not.
"$BIN/imagecheck" --colour 230 190 50 40 $((w * h / 4000)) --box $(at 180 168 130 24) "${shots[8]}" >/dev/null &&
  ! "$BIN/imagecheck" --colour 230 190 50 40 $((w * h / 4000)) --box $(at 180 268 130 24) "${shots[8]}" >/dev/null ||
  { echo "mission window job: the locked SKILL row looks as open as SHOOT's" >&2; status=1; }
# The line under the basic missions (finish the first six, then the
# lobby) inside its box left of the medals: its dark text there, none in
# the strip under the box where a third line would fall.
"$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 6000)) --box $(at 108 460 340 36) "${shots[8]}" >/dev/null &&
  ! "$BIN/imagecheck" --colour 0 0 0 80 20 --box $(at 108 497 340 14) "${shots[8]}" >/dev/null ||
  { echo "mission window job: the list's closing line does not fit its box" >&2; status=1; }
# The mission's panel: its text (the mission's description) in dark ink,
# not the pale of a disabled box.
read -r w h < <(size "${shots[0]}")
"$BIN/imagecheck" --colour 20 20 32 70 $((w * h / 6000)) --box $(at 108 127 365 91) "${shots[0]}" >/dev/null ||
  { echo "mission window job: the mission panel's text is not in dark ink" >&2; status=1; }
# MOVE's three rewards are star points: each reward box beside its line
# shows the star points' violet star, not an empty box.
rewards=$(goal_rows 150 95 210 400 48 "${shots[0]}")
echo "mission window job: $rewards of MOVE's 3 reward boxes show the star points' mark"
[ "$rewards" -eq 3 ] || status=1
# The Guide's description stands along the left edge, its paper there
# (SHOOT's title, goal, guide and lesson ink some fifth of it), and
# leaves the middle of the view, where the own player stands, to the
# pitch (in the first mission and in SHOOT).
for f in "${shots[6]}" "${shots[10]}"; do
  read -r w h < <(size "$f")
  "$BIN/imagecheck" --near $(at 20 90 300 300) 255 255 255 12 75 "$f" >/dev/null &&
    ! "$BIN/imagecheck" --near $(at 370 200 60 250) 255 255 255 12 50 "$f" >/dev/null ||
    { echo "mission window job: the Guide's description is not beside the own player" >&2; status=1; }
done
# The coach's bubble leaves the clock and the counter along the top alone:
# none of its paper in the top 80 of the GUI's rows right of the control
# bar's light buttons.
read -r w h < <(size "${shots[1]}")
"$BIN/imagecheck" --colour 230 230 215 30 $((w * h / 600)) --box $(at 300 0 500 80) "${shots[1]}" >/dev/null &&
  { echo "mission window job: the coach's bubble covers the clock or the counter" >&2; status=1; }
# The clock stands while the Guide's description is up: the same time left
# when it closes (two seconds on) as when it opened.
plain=$(sed 's/<[^>]*>//g' "$CONSOLE")
opened=$(echo "$plain" | sed -n 's/^mission guide shown, clock at \([0-9-]*\) frames$/\1/p' | head -1)
closed=$(echo "$plain" | sed -n 's/^mission guide closed, clock at \([0-9-]*\) frames$/\1/p' | head -1)
echo "mission window job: the clock at the Guide's opening ${opened:-?}, at its closing ${closed:-?} frames"
[ -n "$opened" ] && [ "$opened" = "$closed" ] || status=1
# And in SHOOT, whose play has the ball and the goals: the same time left
# at the Guide's closing as at its opening, and the clock's digits along
# the top (MM:SS.hh from x 300 to 577, y 20 to 60 of the window, with room
# for a scaled HUD) alike in the two pictures taken two seconds apart
# under it.
opened=$(echo "$plain" | sed -n 's/^mission guide shown, clock at \([0-9-]*\) frames$/\1/p' | sed -n 2p)
closed=$(echo "$plain" | sed -n 's/^mission guide closed, clock at \([0-9-]*\) frames$/\1/p' | sed -n 2p)
echo "mission window job: SHOOT's clock at the Guide's opening ${opened:-?}, at its closing ${closed:-?} frames"
{ [ -n "$opened" ] && [ "$opened" -gt 0 ] && [ "$opened" = "$closed" ]; } ||
  { echo "mission window job: SHOOT's clock ran under its Guide" >&2; status=1; }
"$BIN/imagecheck" --same 290 15 460 65 40 97 "${shots[10]}" "${shots[11]}" ||
  { echo "mission window job: SHOOT's clock moved between the pictures under its Guide" >&2; status=1; }
# SHOOT's start has the coach's words up: their dark ink along the left
# edge under the control bar, clear of the HUD's bars along the bottom
# (over the kick gauge and the special-action slots they could not be
# read).
read -r w h < <(size "${shots[9]}")
"$BIN/imagecheck" --colour 0 0 0 60 $((w * h / 8000)) --box $(at 4 122 320 130) "${shots[9]}" >/dev/null ||
  { echo "mission window job: SHOOT's words of the coach are not along the left edge, clear of the HUD's bars" >&2; status=1; }
# SHOOT's start has its target box on the grass: the yellow frame before
# the far goal, under the clock's digits and right of the coach's words.
"$BIN/imagecheck" --colour 255 217 38 45 $((w * h / 8000)) --box $(at 340 115 150 50) "${shots[9]}" >/dev/null ||
  { echo "mission window job: SHOOT's start shows no target box before the goal" >&2; status=1; }
# SHOOT's start puts the ball a step before the own player under the view
# from behind him: the picture of its start has the ball in view and the
# own player drawn see-through over it (the console's line before it).
start=$(echo "$plain" | sed -n '/^mission 5 &quot;Auto Shoot&quot; started/,$p')
view=$(echo "$start" | sed -n '/^screenshot: /{n;p;q}')
echo "mission window job: SHOOT's start: ${view:0:120}"
if ! echo "$view" | grep -q ' ball [0-9.]* [0-9.]* in'; then
  echo "mission window job: SHOOT's start does not show the ball" >&2
  status=1
fi
echo "$view" | grep -q ' own alpha 0\.[0-9]*;' ||
  { echo "mission window job: the own player hid the ball at SHOOT's start" >&2; status=1; }
mkdir -p "$BIN/mission_window_job" && cp -f "${shots[@]}" "$BIN/mission_window_job/"
exit "$status"
