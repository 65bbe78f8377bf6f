#!/usr/bin/env bash
# The main job in the game window: the same login, room, match, result and
# way back (tools/main_job.sh), windowed (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver), its input script pressing
# Print Screen every few seconds. Success: the main job's checks pass,
# the first pictures (three of the character screen, three of the shop) all
# show something and so do most of the others (imagecheck; fades are
# plain), every picture of the loading screen and the result screen too.
#   tools/window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "window job: no installation folder in $BUILD" >&2; exit 1; }
[ -x "$BIN/imagecheck" ] || { echo "window job: $BIN/imagecheck is missing" >&2; exit 1; }
DOCS=$(mktemp -d)
trap 'rm -rf "$DOCS"' EXIT
# A sanitized build's leak check: the desktop bus library keeps a buffer
# for the process's life.
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/match_job_window.script
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-400}
# Its own port and console copy, so it can run beside the other jobs.
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=window YB_MAIN_JOB_CONSOLE_COPY=$BIN/window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" "$HERE/main_job.sh" "$BUILD"
else
  [ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
  "$HERE/main_job.sh" "$BUILD"
fi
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
# The result screen's pictures (taken between the end of its opening fade
# and the loading state's end; its opening names the score the server
# sent) show it, not a plain colour.
score=$(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^result screen: [0-9]* players, \(goals [0-9]*:[0-9]*\)$/\1/p' | head -1)
# A podium player's name plate is drawn in its side's colour (blue for the
# first slot): its text's pixels show the plate, and a picture taken
# before the panels come in shows the screen by its plate.
results=0 resultShown=0 plates=0
while read -r f; do
  results=$((results + 1))
  plate=0
  "$BIN/imagecheck" --colour 0 0 255 60 40 "$f" >/dev/null && plate=1 && plates=$((plates + 1))
  { "$BIN/imagecheck" "$f" >/dev/null || [ "$plate" -eq 1 ]; } && resultShown=$((resultShown + 1))
done < <(sed 's/<[^>]*>//g' "$CONSOLE" |
  sed -n "/^Loading state: the cover over the result screen is off/,/^Loading state: loading type 3 done/s/^screenshot: \(.*\.jpg\)$/\1/p")
echo "window job: the result screen (${score:-no score}): $resultShown of $results pictures show it"
echo "window job: the result screen's name plate shows in $plates of $results pictures"
[ "$results" -gt 0 ] && [ "$resultShown" -eq "$results" ] && [ "$plates" -gt 0 ] || status=1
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
# Keep the pictures beside the installation for a look afterwards.
mkdir -p "$BIN/window_job" && cp -f "${shots[@]}" "$BIN/window_job/"
[ "$status" -eq 0 ] && [ $((2 * shown)) -gt ${#shots[@]} ] && [ "$menus" -eq "$MENU_SHOTS" ]
