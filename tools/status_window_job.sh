#!/usr/bin/env bash
# The status and quest screens in the game window (an X server of xvfb-run
# when no display is set, else SDL's offscreen driver): the quest job's way
# to the status screen, with Print Screen pressed on its simple and complex
# panels, on the quest selection and on its confirmation box
# (tools/testserver/scenarios/status_window.*). Success: the console lines
# of status_window.wants, and in each picture the screen's panel is opaque
# (its light ground, not the sky behind it, over a strip free of widgets)
# and its texts show as dark glyphs inside their boxes; the status screen's
# figure and charts show over its panel; the menu bar's buttons show dimmed
# over the status screen; the quest selection's group tabs show their
# pictures.
#   tools/status_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: status_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="status window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/quest_job.scn YB_MAIN_JOB_SCRIPT=$S/status_window.script
export YB_MAIN_JOB_WANTS=$S/status_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=status_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/status_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
mkdir -p "$BIN/status_window_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/status_window_job/"
if [ "${#shots[@]}" -lt 4 ]; then
  echo "status window job: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
# A picture's size, from imagecheck's first line ("<file>: WxH, ...").
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
# A rectangle of the 800 x 600 GUI in a picture's pixels.
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# The panels' light ground (the generated panel pictures' gradient) over
# most of a rectangle no widget covers: drawn opaque, not the sky behind.
ground() { "$BIN/imagecheck" --near $(box "$@") 224 230 241 22 90 "$f" >/dev/null; }
# Dark text inside a text's box: at least a few glyph pixels (none: next
# to none, where a wrapped line would fall).
dark() { "$BIN/imagecheck" --colour 0 0 0 70 "$1" --box $(box "$2" "$3" "$4" "$5") "$f" >/dev/null; }
text() { dark $((w * h / 16000)) "$@"; }
none() { ! dark 10 "$@"; }
# A selected row's pale gold highlight (not a dark bar under dark text).
light() { "$BIN/imagecheck" --near $(box "$@") 250 225 145 40 80 "$f" >/dev/null; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what"); }
# The status screen's two panels: the ground right of the ability rows'
# foot, the name, the rank emblem's name and the statistics' first row's
# caption (its letters right of where a value would start).
# Over the panel: the own figure (its red shirt) left of the grade bar, and
# the two charts centred at (376, 139) in the gap between the emblems and
# the ability rows (anchored at the view's top-left corner: at its centre
# they reached past the panel's right edge), the famous player's blue round
# the character's gold middle (the test character's groups are all at
# level 0).
# The menu bar over the status screen: its buttons dimmed under the cover's
# veil, not hidden by it (the "Player" group button's green face, the
# "Status" button's blue one).
over() { local what=$1; shift; "$BIN/imagecheck" --colour "$@" "$f" >/dev/null || failed+=("$what ($f)"); }
bar() { "$BIN/imagecheck" --near $(box "$1" "$2" "$3" "$4") "$5" "$6" "$7" 35 "$8" "$f" >/dev/null; }
for f in "${shots[0]}" "${shots[1]}"; do
  read -r w h < <(size "$f")
  check "status ground ($f)" ground 540 430 160 70
  over "status figure" 205 35 35 45 $((w * h / 2000)) --box $(box 460 360 60 50)
  over "status star chart" 150 185 232 30 $((w * h / 2400)) --box $(box 325 100 50 80)
  over "status own chart" 245 215 120 40 $((w * h / 48000)) --box $(box 366 129 20 20)
  check "menu bar's group button under the veil ($f)" bar 20 6 50 16 35 90 70 60
  check "menu bar's status button under the veil ($f)" bar 230 5 36 18 35 60 110 30
  check "status name ($f)" text 39 40 230 26
  check "status rank name ($f)" text 93 136 92 21
  check "status statistics caption ($f)" dark 12 50 310 20 22
done
# The quest selection: the ground left of the charts above the group levels,
# the charts there (the star's blue, the own gold middle at (644, 133)), the
# star's name and the free quests' caption below them, the first row's
# name, its price, the amount "50" (two digits: fewer glyph pixels than a
# word), on one line (nothing dark in the row's lower part under the
# price) and the groups' captions left of their points.
f=${shots[2]}
read -r w h < <(size "$f")
check "quest ground" ground 532 96 50 72
over "quest star chart" 150 185 232 30 $((w * h / 2400)) --box $(box 593 93 50 80)
over "quest own chart" 245 215 120 40 $((w * h / 48000)) --box $(box 634 123 20 20)
check "quest star name" text 528 390 160 30
check "quest free quests caption" text 528 459 112 24
check "quest row name" text 64 92 150 22
check "quest price" dark $((w * h / 32000)) 410 92 50 20
check "quest price on one line" none 410 114 50 14
check "quest group caption" dark 12 528 180 60 18
# The group tabs at the top right: the heart's red on the first.
tab() { "$BIN/imagecheck" --near $(box 545 57 14 12) 210 40 60 50 40 "$f" >/dev/null; }
check "quest heart tab" tab
# The confirmation box: opaque between its text and its buttons, its text
# dark; the selected row's name dark on its light highlight.
f=${shots[3]}
read -r w h < <(size "$f")
check "confirmation ground" ground 262 282 276 24
check "confirmation text" text 259 228 282 40
check "selected row name" text 64 92 150 22
check "selected row light" light 150 96 50 30
for what in "${failed[@]}"; do echo "status window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "status window job: the panels are opaque, their texts, the figure and the charts show" || status=1
exit "$status"
