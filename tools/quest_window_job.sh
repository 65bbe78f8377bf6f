#!/usr/bin/env bash
# A quest as a new player plays it, by real X input events: under its own
# xvfb-run, xdotool logs in, opens the status screen from the menu bar's
# button that names it and the quests (a picture of each), its quests button, the list's first row ("First Touch") and its start, and
# answers the price's question; Print Screen takes pictures through the
# intro's flight and the kick-off; the options' control page turns the
# keyboard control on, up is held with a picture each second, and the
# objectives' give-up button and its question end the quest on its result
# screen, until the client is back at the menus
# (tools/testserver/scenarios/quest_window.*, on the quest job's scenario).
# Success: the console lines of quest_window.wants; the pictures before the
# kick-off look through the flight's camera and no picture of the start
# shows a kick-off count; the start's pictures under the team-side view
# keep its settings' view, their eye at the one height it gives (by the
# record's place of the camera); the pictures with up
# held keep the own player in the team-side view, no camera inside a
# stand, and he stays inside the pitch's walls; the score reads the quest's preset 0:0 up to the first
# goal; the quest list names its columns and explains its marks, costs
# and wins, its groups show their levels over their bars' tracks; the
# objectives stand on their plate below the score plates, a strip
# for the one objective; the result screen stands on its plate, its
# outcome's word (FAILED) and the given-up stamp's words on it; the quest
# selection leaves the menu bar's coins and stars in sight; the menu bar's
# status button names the quests and the status screen shows its Quests
# button. The pictures stay in
# build/<kind>/bin/quest_window_job/.
#   tools/quest_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: quest_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="quest window job"
. "$HERE/xinput_common.sh"
start_client quest_window quest_job

shots() { console | grep -c '^screenshot: '; }
snap() { picture $(($(shots) + 1)); }
# The pictures' numbers (1 on) of each stage.
INTRO=() START=() UP=() RESULT= SELECTION= MENU= STATUS=
drive() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  click 44 13
  sleep 2
  snap || return 1
  MENU=$(shots)
  step "status screen:" 30 247 13 || return 1
  sleep 2
  snap || return 1
  STATUS=$(shots)
  step "quest selection: 4 quests" 30 623 532 || return 1
  sleep 2
  snap || return 1
  SELECTION=$(shots)
  # The list's first row, "First Touch", and start; its price's questions
  # are answered yes.
  click 276 111
  sleep 1
  click 576 503
  step "match started: mode 4" 120 328 330 || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH * 2 / 3))
  # Through the intro's flight, up to the kick-off and just after it.
  local k
  for k in $(seq 1 30); do
    seen "kick-off (" && break
    snap || return 1
    INTRO+=("$(shots)")
    sleep 0.5
  done
  step "kick-off (" 30 || return 1
  for k in 1 2 3; do
    snap || return 1
    START+=("$(shots)")
    sleep 1
  done
  # The arrows under keyboard control (the options' control page), then up
  # held: the own player runs up the picture; the camera keeps him.
  options_keyboard_control || return 1
  find_window && xdotool mousemove --window "$WIN" $((WW / 2)) $((WH * 2 / 3))
  xdotool keydown Up
  for k in $(seq 1 8); do
    sleep 1
    snap || { xdotool keyup Up; return 1; }
    UP+=("$(shots)")
  done
  xdotool keyup Up
  # Given up through the objectives' button and the question's yes: the
  # result screen, its failed half.
  step "quest give-up asked" 30 748 148 || return 1
  sleep 1
  step "given up" 20 320 336 || return 1
  step "quest result screen:" 60 || return 1
  sleep 1
  snap || return 1
  RESULT=$(shots)
  step "Loading state: back to the menus" 120 400 548 || return 1
}
drive_client
status=$?
saved_pictures 1 || exit 1
mkdir -p "$BIN/quest_window_job" && cp -f "${SHOTS[@]}" "$BIN/quest_window_job/"
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
echo "$JOB: menu $MENU, status $STATUS, intro pictures ${INTRO[*]}, start ${START[*]}, up held ${UP[*]}, result $RESULT"
[ -n "$MENU" ] && [ -n "$STATUS" ] && [ "${#INTRO[@]}" -gt 0 ] && [ "${#START[@]}" -gt 0 ] && [ "${#UP[@]}" -gt 0 ] &&
  [ -n "$RESULT" ] || exit 1
plain=$(sed "s/<[^>]*>//g; s/&#39;/'/g" "$CONSOLE")
# The picture checked next (w, h its size) and a colour's pixels in a box
# of the 800 x 600 GUI: gui_colour R G B TOLERANCE N X Y W H.
use_picture() { f=$1; read -r w h < <(picture_size "$f"); }
gui_colour() {
  local r=$1 g=$2 b=$3 t=$4 n=$5
  "$BIN/imagecheck" --colour "$r" "$g" "$b" "$t" "$n" --box $(($6 * w / 800)) $(($7 * h / 600)) $(($8 * w / 800)) \
    $(($9 * h / 600)) "$f" >/dev/null
}
# A picture's record: the "match view:" line after its screenshot line.
view_of() { echo "$plain" | awk -v f="$1" '$0 == "screenshot: " f { n = 1; next } n && /^match view:/ { print; exit }'; }
# The start: the intro's pictures look through the flight's camera, and no
# picture of the start shows a kick-off count (the count's gold plate with
# its light digit in the upper middle).
flight=0
for n in "${INTRO[@]}"; do [[ $(view_of "${SHOTS[$((n - 1))]}") == "match view: camera 12 "* ]] && flight=$((flight + 1)); done
echo "$JOB: $flight of ${#INTRO[@]} pictures before the kick-off fly over the map"
[ "$flight" -gt 0 ] || status=1
for n in "${INTRO[@]}" "${START[@]}"; do
  use_picture "${SHOTS[$((n - 1))]}"
  if gui_colour 242 199 51 45 40 365 145 70 50 && gui_colour 255 242 153 50 60 365 145 70 50; then
    echo "$JOB: picture $n of the start shows a kick-off count" >&2
    status=1
  fi
done
# The start under the team-side view: the settings' view on the own
# player (20 back at 25 degrees, its eye 8.45 up) or that view looking a
# little flatter to show the far goal under the top plates (no more than
# 10 degrees: 5.18 up), its eye at about one height (the flatter look
# eases with his place, a few tenths over a run from the kick-off place);
# pinned to the goal line it swung up and down by units with each run and
# dropped low behind him. The first
# picture may catch the end of the glide from the flight's view: one in
# five.
fronts=0 swung=0 heights=()
for n in "${START[@]}"; do
  v=$(view_of "${SHOTS[$((n - 1))]}")
  [[ $v == "match view: camera 0 "* ]] || continue
  y=$(sed -n 's/^.* eye [-0-9.]* \([-0-9.]*\) [-0-9.]*;.*$/\1/p' <<< "$v")
  fronts=$((fronts + 1))
  heights+=("${y:-none}")
done
swung=$(printf '%s\n' "${heights[@]}" | awk '
  { h[NR] = $1; if ($1 == "none") next; k = sprintf("%.1f", $1); if (++c[k] > best) { best = c[k]; mode = $1 } }
  END { for (i = 1; i <= NR; i++) { if (h[i] == "none") { n++; continue }; d = h[i] - mode; if (d < 0) d = -d
    if (d > 0.5 || h[i] < 5.08 || h[i] > 8.55) n++ }; print n + 0 }')
[ "$fronts" -gt 0 ] || swung=0
echo "$JOB: heights of the start's team-side pictures: ${heights[*]}"
echo "$JOB: $swung of $fronts pictures of the start look from other than one height within the settings' and the flatter look's"
[ "$fronts" -gt 0 ] && [ $((5 * swung)) -le "$fronts" ] || status=1
# Up held: every picture under the team-side view has the own player in it
# and no camera inside a stand; he stays inside the pitch's walls.
kept=0
for n in "${UP[@]}"; do
  v=$(view_of "${SHOTS[$((n - 1))]}")
  [[ $v == "match view: camera 0 "* ]] || continue
  if [[ $v == *" own "*" in;"* ]] && [[ $v != *"camera inside"* ]]; then kept=$((kept + 1)); else
    echo "$JOB: picture $n: $v" >&2
    status=1
  fi
done
echo "$JOB: $kept pictures with up held keep the own player in view"
[ "$kept" -gt 0 ] || status=1
out=$(echo "$plain" | sed -n 's/^own control: .*own player at (\([-0-9.]*\), \([-0-9.]*\))$/\1 \2/p' |
  awk '{ x = $1 < 0 ? -$1 : $1; z = $2 < 0 ? -$2 : $2; if (x > 22.5 || z > 13.5) n++ } END { print n + 0 }')
echo "$JOB: $out of the own player's recorded places lie outside the pitch's walls"
[ "$out" -eq 0 ] || status=1
# The score plates: the quest's preset, 0:0, until the first goal.
first=$(echo "$plain" | sed -n 's/^match [0-9]*: goal for team [01], score \([0-9]*\):\([0-9]*\)$/\1 \2/p' | head -1)
[ -n "$first" ] || first=$(echo "$plain" | sed -n 's/^match [0-9]*: match over (reason [0-9]*), score \([0-9]*\):\([0-9]*\)$/\1 \2/p' | head -1)
read -r a b <<<"$first"
echo "$JOB: the first score after the kick-off: ${a:-?}:${b:-?}"
[ -n "$first" ] && [ $((a + b)) -le 1 ] || status=1
# The objectives on their plate right of the pitch, below the score plates
# (in the 1024 x 768 window the plates reach 62 of the GUI's 600 rows): a
# strip for the quest's one objective, the pitch free below it.
use_picture "${SHOTS[$((START[0] - 1))]}"
if gui_colour 225 230 240 30 $((220 * 16 * w * h / 480000 * 3 / 5)) 550 106 220 16; then
  echo "$JOB: the objectives stand on their plate below the score plates"
else
  echo "$JOB: no plate under the objectives below the score plates" >&2
  status=1
fi
if gui_colour 225 230 240 30 $((220 * 100 * w * h / 480000 / 5)) 550 160 220 100; then
  echo "$JOB: the objectives' plate covers the pitch below its one row" >&2
  status=1
fi
# The quest selection leaves the menu bar's balance along the bottom in
# sight: its panel's light ground ends above the star points' plate and
# the coins' and stars' captions (at 532 of the GUI's 600 rows and below).
use_picture "${SHOTS[$((SELECTION - 1))]}"
near_ground() { "$BIN/imagecheck" --near $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)) \
  218 225 237 22 60 "$f" >/dev/null; }
if ! near_ground 340 495 100 10; then
  echo "$JOB: the quest selection's panel is not where its check looks" >&2
  status=1
elif near_ground 340 532 100 16 || near_ground 0 558 330 12; then
  echo "$JOB: the quest selection covers the menu bar's coins and stars" >&2
  status=1
else
  echo "$JOB: the quest selection leaves the menu bar's coins and stars in sight"
fi
# The list's column names over its rows and, under them, the lines that
# say what its marks and its cost and win words mean (dark text on the
# panel's light ground, where nothing else is drawn).
if gui_colour 0 0 0 90 40 60 79 470 11 && gui_colour 0 0 0 90 120 60 358 430 36; then
  echo "$JOB: the quest list names its columns and explains its marks, costs and wins"
else
  echo "$JOB: the quest list's column names or its explanation lines are not seen" >&2
  status=1
fi
# The groups' levels beside the list: each group's bar lies over its
# track, the whole way to the next level, under the line that names the
# group's level and the next (the track's grey across the bar's place,
# a third of it at least where no points fill it yet).
use_picture "${SHOTS[$((SELECTION - 1))]}"
tracks=0
for y in 204 252 300 348; do
  gui_colour 140 150 170 24 $((206 * 8 * w * h / 480000 / 3)) 537 "$y" 207 8 && tracks=$((tracks + 1))
done
echo "$JOB: $tracks of the 4 groups show their level's track"
[ "$tracks" -eq 4 ] || status=1
# The way to the quests says where it leads: the menu bar's status button
# names the quests, its label's light letters across the button from its
# left quarter to its right one (a bare "Status" stays in the middle);
# the status screen's own button to them shows its dark word.
# outcome SEEN MISSED COMMAND...: the line of what the command found.
outcome() {
  local seen=$1 missed=$2
  shift 2
  if "$@"; then echo "$JOB: $seen"; else echo "$JOB: $missed" >&2; status=1; fi
}
label_across() { gui_colour 255 255 255 70 6 207 4 14 14 && gui_colour 255 255 255 70 6 252 4 14 14; }
use_picture "${SHOTS[$((MENU - 1))]}"
outcome "the menu bar's status button names the quests" "the menu bar's status button does not name the quests" \
  label_across
use_picture "${SHOTS[$((STATUS - 1))]}"
outcome "the status screen's Quests button shows its word" "the status screen shows no Quests button" \
  gui_colour 0 0 0 90 30 590 520 64 22
# The result's texts on their plate in the middle, not over the pitch.
use_picture "${SHOTS[$((RESULT - 1))]}"
if gui_colour 225 230 240 30 $((480 * 320 * w * h / 480000 / 2)) 160 90 480 320; then
  echo "$JOB: the result screen stands on its plate"
else
  echo "$JOB: the result screen's plate is not in its picture" >&2
  status=1
fi
# A plate at the result's right (163 x 37 from 455 across, $4 down) in its
# ground's colour ($1 $2 $3) with white letters on it.
plate_words() {
  gui_colour "$1" "$2" "$3" 40 $((163 * 37 * w * h / 480000 / 3)) 455 "$4" 163 37 &&
    gui_colour 250 225 225 55 $((163 * 37 * w * h / 480000 / 40)) 455 "$4" 163 37
}
# Given up: the stamp beside the objective says so, white letters on its
# red plate (a bare bar there read as nothing); over it the outcome in
# words on the failure's plate (a result with no word for its outcome read
# as nothing).
outcome "the given-up quest's stamp reads on its plate" "the given-up quest's stamp shows no words on its plate" \
  plate_words 200 40 50 190
outcome "the result's outcome reads FAILED on its plate" "the result shows no word for its outcome" \
  plate_words 170 40 50 148
exit "$status"
