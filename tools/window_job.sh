#!/usr/bin/env bash
# The main job in the game window: the same login, room, match, result and
# way back (tools/main_job.sh), windowed (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver), its input script pressing
# Print Screen every few seconds. Success: the main job's checks pass,
# the first pictures (three of the character screen, three of the shop) all
# show something and so do most of the others (imagecheck; fades are
# plain), every picture of the loading screen and the result screen too,
# the loading screen's cover while it loads, the result's earth, clouds and
# opaque board and star ring and the played map's preview behind the
# podium, the menu bar shows its labels and the
# hovered button's rim, and back in the room no co-op bubble shows, nothing
# covers the menu bar's strip and the main buttons show their faces.
#   tools/window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="window job"
. "$HERE/window_job_common.sh"
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/match_job_window.script
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-400}
# Its own port and console copy, so it can run beside the other jobs.
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=window YB_MAIN_JOB_CONSOLE_COPY=$BIN/window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
shots=("$DOCS"/VORA/*.jpg)
[ -e "${shots[0]}" ] || { echo "window job: no screenshot was saved" >&2; exit 1; }
# Loading screens and fades are rightly plain; most pictures must not be.
shown=0
for f in "${shots[@]}"; do "$BIN/imagecheck" "$f" && shown=$((shown + 1)); done
echo "window job: $shown of ${#shots[@]} screenshots show something"
# The menu pictures the input script takes before the room.
MENU_SHOTS=6
menus=0
for f in "${shots[@]:0:$MENU_SHOTS}"; do "$BIN/imagecheck" "$f" >/dev/null && menus=$((menus + 1)); done
echo "window job: $menus of $MENU_SHOTS character screen and shop pictures show something"
# The menu bar in the first shop picture (the shop's row shown, the
# pointer still on the "Shop" group button it clicked): the buttons'
# white labels along the bar, the hovered button's gold rim.
bar=0
"$BIN/imagecheck" --colour 255 255 255 60 150 --box 0 0 880 30 "${shots[3]}" &&
  "$BIN/imagecheck" --colour 250 200 40 70 30 --box 176 0 88 34 "${shots[3]}" && bar=1
echo "window job: the menu bar's labels and hover rim show: $bar"
# The notice board on the character screen: its picture (the cup's gold
# in its gold frame) at the top left, the notice's second line under its
# first and the linked line blue; the picture's and the linked line's
# clicks open their pages (headless: logged, not launched).
board=0
"$BIN/imagecheck" --colour 250 200 40 40 300 --box 20 31 123 72 "${shots[0]}" &&
  "$BIN/imagecheck" --colour 0 0 0 70 40 --box 156 55 240 16 "${shots[0]}" &&
  "$BIN/imagecheck" --colour 0 0 255 80 40 --box 156 80 192 24 "${shots[0]}" && board=1
for page in cup news; do
  grep -q "open url (headless, not launched): https://yardball.example/$page" "$CONSOLE" || board=0
done
echo "window job: the notice board's picture and texts show and its two pages open: $board"
# The result screen's pictures (taken between the end of its opening fade
# and the start of its closing one; its opening names the score the server
# sent) show it, not a plain colour.
score=$(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^result screen: [0-9]* players, \(goals [0-9]*:[0-9]*\)$/\1/p' | head -1)
# A podium player's name plate is drawn in its side's jersey colour (blue,
# 2850C8, for the first slot): its text's pixels show the plate (the clouds behind the
# see-through panel soften its edges in the JPEG), and a picture taken
# before the panels come in shows the screen by its plate.
# Behind the panels the result's scene shows: the turning earth at the
# bottom middle (not the clear sky colour), the clouds in the sky left of
# the panel (near white). The closing fade may darken the last pictures.
# Once its boards slide in they are opaque and light (not the see-through
# blank over the sky): the left part of the board, right of the middle.
# Behind the podium the played map's preview (the room's map 1, its
# folder's five models): its brick houses on the left land, right of the
# person's own counters' plate (which stands from the first picture) until
# the big board slides in, its pitch's grass in the middle where no board
# covers it.
results=0 resultShown=0 plates=0 earths=0 clouds=0 boards=0 rings=0 lands=0 pitches=0
while read -r f; do
  results=$((results + 1))
  "$BIN/imagecheck" --near 790 100 150 400 224 230 241 20 60 "$f" >/dev/null && boards=$((boards + 1))
  plate=0
  "$BIN/imagecheck" --colour 40 80 200 60 40 "$f" >/dev/null && plate=1 && plates=$((plates + 1))
  { "$BIN/imagecheck" "$f" >/dev/null || [ "$plate" -eq 1 ]; } && resultShown=$((resultShown + 1))
  "$BIN/imagecheck" --away 400 600 460 160 0 148 245 30 90 "$f" >/dev/null && earths=$((earths + 1))
  "$BIN/imagecheck" --near 0 140 230 360 245 245 250 40 3 "$f" >/dev/null && clouds=$((clouds + 1))
  # The star ring in the top left corner: its dark track and its star,
  # gold or (before any point) grey.
  "$BIN/imagecheck" --colour 30 40 80 30 1000 --box 4 0 88 80 "$f" >/dev/null &&
    { "$BIN/imagecheck" --colour 250 200 40 50 300 --box 4 0 88 80 "$f" >/dev/null ||
      "$BIN/imagecheck" --colour 200 200 210 30 300 --box 4 0 88 80 "$f" >/dev/null; } && rings=$((rings + 1))
  "$BIN/imagecheck" --colour 170 70 50 45 1000 --box 232 440 60 100 "$f" >/dev/null && lands=$((lands + 1))
  "$BIN/imagecheck" --colour 60 150 60 40 400 --box 380 462 260 16 "$f" >/dev/null && pitches=$((pitches + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" |
  sed -n "/^Loading state: the cover over the result screen is off/,/^Loading state: the cover closes over the result screen/s/^screenshot: \(.*\.jpg\)$/\1/p")
echo "window job: the result screen (${score:-no score}): $resultShown of $results pictures show it"
echo "window job: the result screen's name plate shows in $plates of $results pictures"
echo "window job: the result screen's earth shows in $earths and its clouds in $clouds of $results pictures"
echo "window job: the result screen's opaque board shows in $boards of $results pictures"
echo "window job: the result screen's star ring shows in $rings of $results pictures"
echo "window job: the map preview's land shows in $lands and its pitch in $pitches of $results pictures"
grep -q "result screen: map 1's preview from ./Resource/preview/preview_room_01/: 5 of 5 models" \
  < <(sed 's/<[^>]*>//g; s/&#39;/'"'"'/g' "$CONSOLE") || { echo "window job: no map preview was built" >&2; status=1; }
[ "$rings" -gt 0 ] && [ "$lands" -gt 0 ] && [ "$pitches" -gt 0 ] || status=1
[ "$results" -gt 0 ] && [ "$resultShown" -eq "$results" ] && [ "$plates" -gt 0 ] && [ "$boards" -gt 0 ] || status=1
# Back in the room the co-op bubbles (white boxes over the places) wait
# for their cue (looked for right of the role picker's panel).
rooms=0 roomClear=0
while read -r f; do
  rooms=$((rooms + 1))
  "$BIN/imagecheck" --away 300 120 600 67 255 255 255 40 70 "$f" >/dev/null && roomClear=$((roomClear + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n '/back to the room (seat/,$s/^screenshot: \(.*\.jpg\)$/\1/p')
echo "window job: the room's bubble places are clear in $roomClear of $rooms pictures"
[ "$rooms" -gt 0 ] && [ "$roomClear" -eq "$rooms" ] || status=1
# Back in the room the menu bar's strip is not covered by a white box
# (most of it off white), and the room's main buttons show their faces:
# the settings button (under the move button, clear of the chat panel)
# blue, the exit button red, the start button (grey
# while the room is not full) its white label.
roomBars=0 roomButtons=0
while read -r f; do
  "$BIN/imagecheck" --away 0 0 1024 36 255 255 255 40 70 "$f" >/dev/null && roomBars=$((roomBars + 1))
  "$BIN/imagecheck" --colour 45 90 170 50 300 --box 578 718 123 40 "$f" >/dev/null &&
    "$BIN/imagecheck" --colour 170 50 40 50 300 --box 881 657 123 55 "$f" >/dev/null &&
    "$BIN/imagecheck" --colour 255 255 255 50 20 --box 717 657 143 55 "$f" >/dev/null &&
    roomButtons=$((roomButtons + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n '/back to the room (seat/,$s/^screenshot: \(.*\.jpg\)$/\1/p')
echo "window job: the room's menu bar strip is uncovered in $roomBars and its main buttons show in $roomButtons of $rooms pictures"
[ "$roomBars" -eq "$rooms" ] && [ "$roomButtons" -eq "$rooms" ] || status=1
[ $((2 * earths)) -gt "$results" ] && [ $((2 * clouds)) -gt "$results" ] || status=1
# Lines a normal run must not print: the animation switch's error block,
# the GUI build's per-step count, missing animations.
noise=$(sed 's/<[^>]*>//g; s/&quot;/"/g' "$CONSOLE" |
  grep -E 'NULL POINTER ACCESS TO ANIMCTRL|m_nLoadStep|no animation "' | sort | uniq -c)
if [ -n "$noise" ]; then
  echo "window job: the console shows lines a normal run must not print:" >&2
  echo "$noise" >&2
  status=1
fi
# The match's loading screen (its pictures, gauge and player list) shows
# in every picture taken while it is up.
loads=0 loadShown=0
while read -r f; do
  loads=$((loads + 1))
  "$BIN/imagecheck" "$f" >/dev/null && loadShown=$((loadShown + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" |
  sed -n '/^loading screen: shown for loading type 1$/,/^Loading state: loading type 1 done/s/^screenshot: \(.*\.jpg\)$/\1/p')
echo "window job: the loading screen: $loadShown of $loads pictures show it"
[ "$loads" -gt 0 ] && [ "$loadShown" -eq "$loads" ] || status=1
# Until it waits for the others, its half-black cover dims the background
# (the top band, where only the background picture lies): no channel
# above half.
covers=0 covered=0
while read -r f; do
  covers=$((covers + 1))
  "$BIN/imagecheck" --near 0 0 1024 80 64 64 64 68 98 "$f" >/dev/null && covered=$((covered + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" |
  sed -n '/^loading screen: shown for loading type 1$/,/^loading screen: waiting for the other players$/s/^screenshot: \(.*\.jpg\)$/\1/p')
echo "window job: the loading screen's cover dims $covered of $covers pictures taken while it loads"
[ "$covers" -gt 0 ] && [ "$covered" -eq "$covers" ] || status=1
# Keep the pictures beside the installation for a look afterwards.
mkdir -p "$BIN/window_job" && cp -f "${shots[@]}" "$BIN/window_job/"
[ "$status" -eq 0 ] && [ $((2 * shown)) -gt ${#shots[@]} ] && [ "$menus" -eq "$MENU_SHOTS" ] && [ "$bar" -eq 1 ] &&
  [ "$board" -eq 1 ]
