#!/usr/bin/env bash
# The screen walk in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): screen_walk.script opens
# every screen of the menus on world.scn and lists, for each, the visible
# clickable widgets without a label or a sign, those overlapping another
# one or reaching past the window and the panels drawn see-through
# ("screen walk <screen>: ..."), with a picture of each screen. The
# findings, without their places, go to
# build/<kind>/bin/screen_walk_job/findings.txt beside the pictures.
# Success: every screen walked (screen_walk.wants) and the findings are
# those screen_walk.findings still lists: a new one fails, and so does a
# listed one that is gone (its line goes with the mend); the lobby's, the
# room list's, the skill screen's, the club's and the room pop-ups' pictures
# pass their checks below.
#   tools/screen_walk_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: screen_walk_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="screen walk job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/world.scn YB_MAIN_JOB_SCRIPT=$S/screen_walk.script
export YB_MAIN_JOB_WANTS=$S/screen_walk.wants YB_MAIN_JOB_SERVER_WANTS=$S/screen_walk.server.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-600}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=screen_walk
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/screen_walk.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
OUT=$BIN/screen_walk_job
rm -rf "$OUT" && mkdir -p "$OUT"
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
# Each screen's picture under its number and name, in the walk's order.
mapfile -t names < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screen walk \([^:]*\): [0-9]* clickable widgets.*$/\1/p')
for i in "${!shots[@]}"; do
  name=${names[$i]:-extra}
  cp -f "${shots[$i]}" "$OUT/$(printf '%02d' $((i + 1)))_${name// /_}.jpg"
done
# Each finding without its place (the rectangle moves with any layout
# change; what is found where does not).
sed 's/<[^>]*>//g; s/&quot;/"/g; s/&amp;/\&/g' "$CONSOLE" |
  sed -n 's/^\(screen walk [^:]*: \(unlabelled\|overlap\|past the window\|see-through\) .*\) at ([-0-9]*, [-0-9]*) [0-9]* x [0-9]*.*$/\1/p' |
  sort -u > "$OUT/findings.txt"
# What the pictures must show beyond the findings: the lobby's load light
# (its lit lamps green on the first row, at 383, 159, 46 x 25 of the GUI),
# the words of the row's mark beside it
# and its ground over the whole window, so the character screen it opens
# over (its info panel's edge at 724, 100) stays out of sight; the room's
# clothes, skills and items pop-ups clear of the own figure's shirt, in
# his own red (316, 226, 48 x 40); the words (white) on the wardrobe's status bar of
# the selected piece (200, 378, 64 x 24) and on the backpack's plate of the
# selected ticket's state (288, 467, 56 x 45).
picture() { ls "$OUT"/[0-9][0-9]_"$1".jpg 2>/dev/null | head -1; }
if [ -n "$(picture lobby)" ]; then
  use_picture "$(picture lobby)"
  check "the lobby's load light" gui_colour 60 200 80 50 30 383 159 46 25
  # The chosen row's mark says the channel's load in white words.
  check "the words on the lobby's row mark" gui_colour 255 255 255 40 $((w * h / 40000)) 440 161 32 22
  check "the lobby's ground over the character screen" \
    "$BIN/imagecheck" --near $(gui_box 724 100 40 150) 32 58 102 25 90 "$f"
fi
# The WORLD tab, beyond the character's level: the reason Join is greyed
# on its line beside Join (99, 475, 320 x 24 of the GUI) and the way in on
# the line under it (99, 502, 576 x 24), both in red, neither running
# into the other (the reason's second line would start at 493).
if [ -n "$(picture lobby_world)" ]; then
  use_picture "$(picture lobby_world)"
  check "the lobby's reason Join is greyed" gui_colour 176 0 0 60 $((w * h / 20000)) 99 477 320 20
  check "the lobby's way in under it" gui_colour 176 0 0 60 $((w * h / 20000)) 99 504 576 20
  check "the reason on one line" "$BIN/imagecheck" --away $(gui_box 99 496 320 5) 176 0 0 60 97 "$f"
fi
for popup in clothes skills items; do
  [ -n "$(picture room_$popup)" ] || continue
  use_picture "$(picture room_$popup)"
  # His own red shirt (the room shows what he wears; the match draws his
  # side's kit over it), though he stands on team 0's side.
  check "the own figure beside the $popup pop-up" gui_colour 200 40 40 45 200 316 226 48 40
done
# The delete dialog across the middle below the info panel: its title
# (dark blue words over the code on the light dialog ground, 240, 282,
# 104 x 14 of the GUI), and none of that ground at the lower left where it
# once stood.
if [ -n "$(picture character_delete_dialog)" ]; then
  use_picture "$(picture character_delete_dialog)"
  check "the delete dialog's title" gui_colour 30 50 100 60 $((w * h / 20000)) 240 282 104 14
  check "no dialog at the lower left" "$BIN/imagecheck" --away $(gui_box 70 420 110 40) 232 236 245 12 90 "$f"
fi
# Each figure's name and level in pale gold on the floor before its stand:
# the left one's on the first view (60, 470, 150 x 45 of the GUI), the
# right-hand one's when it is chosen (655, 470, 140 x 45, below).
if [ -n "$(picture character)" ]; then
  use_picture "$(picture character)"
  check "the left figure's name on the stage" gui_colour 255 245 200 40 $((w * h / 8000)) 60 470 150 45
fi
# The second character chosen: the info panel (its light ground), Play and
# Delete on its last row, ends above the right-hand figure's head (662,
# 286, 46 x 20 of the GUI) with a gap before it (600, 273, 150 x 8), and the gold ring of the chosen slot lies on
# that figure's stand (650, 455, 100 x 12); the lottery's page shown marked
# by the purple bar under its tab (40, 67, 110 x 5).
if [ -n "$(picture second_character)" ]; then
  use_picture "$(picture second_character)"
  check "the info panel above the chosen figure's head" \
    "$BIN/imagecheck" --away $(gui_box 662 286 46 20) 214 222 235 30 90 "$f"
  check "a gap between the info panel's foot and that head" \
    "$BIN/imagecheck" --away $(gui_box 600 273 150 8) 214 222 235 30 90 "$f"
  check "the chosen slot's gold ring" gui_colour 250 220 60 50 $((w * h / 8000)) 650 455 100 12
  check "the right-hand figure's name on the stage" gui_colour 255 245 200 40 $((w * h / 8000)) 655 470 140 45
fi
if [ -n "$(picture lottery)" ]; then
  use_picture "$(picture lottery)"
  check "the bar under the lottery's page tab" gui_colour 155 105 200 40 $((w * h / 4000)) 40 67 110 5
  # The page tabs (disabled) write their words dark, not in disabled grey.
  check "the lottery's tab words" gui_colour 20 24 40 50 $((w * h / 20000)) 44 32 112 32
fi
# After a draw the prize turns in its window beside the figure (474, 268,
# 112 x 124 of the GUI) and the ball (its red) rests above that window.
if [ -n "$(picture lottery_prize)" ]; then
  use_picture "$(picture lottery_prize)"
  check "no ball in the lottery's prize window" \
    "$BIN/imagecheck" --away $(gui_box 478 272 104 116) 240 60 60 50 98 "$f"
  check "the ball above the prize window" gui_colour 240 60 60 50 $((w * h / 4000)) 440 140 150 120
fi
# The emblem screen: the selected emblem's text box (a white field) ends
# above the figure's head (650, 230, 60 x 40 of the GUI), and Back's face
# stays off the menu bar's "Coin" caption (16, 561, 60 x 12).
if [ -n "$(picture emblems)" ]; then
  use_picture "$(picture emblems)"
  check "the figure's head beside the emblem's text" \
    "$BIN/imagecheck" --away $(gui_box 650 230 60 40) 255 255 255 20 90 "$f"
  check "the coin caption clear of the emblem screen's Back" \
    "$BIN/imagecheck" --away $(gui_box 16 561 60 12) 209 214 224 20 90 "$f"
  # Its ground (the panel's light picture) where no widget is: under the
  # emblem grid (60, 395, 300 x 14 of the GUI).
  check "the emblem screen's ground" "$BIN/imagecheck" --near $(gui_box 60 395 300 14) 224 230 241 30 80 "$f"
fi
# The item shop stands on a ground (the panel's light picture) where no
# widget is: below its goods (60, 200, 300 x 180 of the GUI).
if [ -n "$(picture item_shop)" ]; then
  use_picture "$(picture item_shop)"
  check "the item shop's ground" "$BIN/imagecheck" --near $(gui_box 60 200 300 180) 224 230 241 30 80 "$f"
fi
# The status screen over the room: the own figure (its red shirt) in the
# free place left of the grade bar (460, 360, 60 x 50 of the GUI), as over
# the room list, and none of it over the foot group's rows (450, 262, 300
# x 36): camera 0 stands elsewhere in the room.
if [ -n "$(picture room_status)" ]; then
  use_picture "$(picture room_status)"
  check "the own figure left of the status screen's grade bar" gui_colour 205 35 35 45 $((w * h / 2000)) 460 360 60 50
  check "no figure over the status screen's foot rows" \
    "$BIN/imagecheck" --away $(gui_box 450 262 300 36) 205 35 35 45 99 "$f"
fi
if [ -n "$(picture wardrobe)" ]; then
  use_picture "$(picture wardrobe)"
  check "the words on the wardrobe's status bar" gui_colour 255 255 255 40 $((w * h / 10000)) 200 378 64 24
fi
if [ -n "$(picture backpack)" ]; then
  use_picture "$(picture backpack)"
  check "the words on the backpack's ticket plate" gui_colour 255 255 255 40 $((w * h / 10000)) 288 467 56 45
fi
# The room list's header names the channel: white letters on the kind's
# plate (54, 35, 144 x 30 of the GUI) and the number's digits after it
# (206, 35, 65 x 30); the label place without a mode (538, 72, 97 x 37)
# shows no tab face; the room number box beside Enter says what it takes
# in dark words above it (496, 384, 150 x 20).
if [ -n "$(picture room_list)" ]; then
  use_picture "$(picture room_list)"
  check "the room list's channel kind plate" gui_colour 255 255 255 40 $((w * h / 16000)) 54 35 144 30
  check "the room list's channel number" gui_colour 255 255 255 40 $((w * h / 8000)) 206 35 65 30
  check "no face on the room list's empty label place" \
    "$BIN/imagecheck" --away $(gui_box 542 76 89 29) 108 118 128 24 95 "$f"
  check "the room number box's label" gui_colour 0 0 0 70 $((w * h / 16000)) 496 384 150 20
fi
# The skill screen: the tab buttons' dark labels (Special at 64, 60, 100 x
# 28) under the shown tab's mark (its panel's ground is the walk's own
# see-through finding).
if [ -n "$(picture skills)" ]; then
  use_picture "$(picture skills)"
  check "the skill screen's tab labels" gui_colour 0 0 0 80 $((w * h / 20000)) 64 60 100 28
fi
# The menu bar's star-point plate (its mark, caption and figure from 446,
# 568 of the GUI, 136 x 16, in the bar's foot after the mail button) stands
# below the screens' panels: its words (pale yellow) on the club screen,
# whose panels end above the foot, on the status screen, the mailbox and
# the wardrobe's combining page, whose bottom edges it used to cover.
for screen in club status mailbox wardrobe_combine; do
  [ -n "$(picture $screen)" ] || continue
  use_picture "$(picture $screen)"
  check "the star-point plate's words below the $screen panel" gui_colour 255 236 160 60 $((w * h / 20000)) 446 568 136 16
done
for what in "${failed[@]}"; do echo "screen walk job: the picture check failed: $what" >&2; status=1; done
walked=$(sed 's/<[^>]*>//g' "$CONSOLE" | grep -c '^screen walk [^:]*: [0-9]* clickable widgets')
echo "screen walk job: $walked screens walked, $(wc -l < "$OUT/findings.txt") findings, ${#shots[@]} pictures in $OUT"
grep -v '^#' "$S/screen_walk.findings" | grep -v '^$' | sort -u > "$DOCS/listed.txt"
new=$(comm -13 "$DOCS/listed.txt" "$OUT/findings.txt")
gone=$(comm -23 "$DOCS/listed.txt" "$OUT/findings.txt")
if [ -n "$new" ]; then
  echo "screen walk job: findings screen_walk.findings does not list:" >&2
  echo "$new" >&2
  status=1
fi
if [ -n "$gone" ]; then
  echo "screen walk job: listed findings that are gone (remove their lines from screen_walk.findings):" >&2
  echo "$gone" >&2
  status=1
fi
[ "${#shots[@]}" -ge "$walked" ] || { echo "screen walk job: $walked screens but ${#shots[@]} pictures" >&2; status=1; }
exit "$status"
