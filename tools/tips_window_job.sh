#!/usr/bin/env bash
# The tips job (tools/testserver/scenarios/tips.*) in the game window (an X
# server of xvfb-run when no display is set, else SDL's offscreen driver),
# with Print Screen pressed while each tip shows. Success: the tips job's
# console lines, and in the picture taken after each tip line the middle of
# the box it names ("(box X,Y WxH)") is the tip's dark background.
#   tools/tips_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: tips_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="tips window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/tips.scn YB_MAIN_JOB_SCRIPT=$S/tips_window.script
export YB_MAIN_JOB_WANTS=$S/tips.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-480}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=tips_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/tips_window.console.html
run_in_window
status=$?
# Each tip line, then the first picture saved after it: the box's middle
# third (inside its frame, between the text lines' glyphs) must be dark.
checked=0
while read -r bx by bw bh file; do
  checked=$((checked + 1))
  # The box is in the GUI's 800 x 600 layout; the picture is the window's
  # (use_picture sets its w and h).
  use_picture "$file"
  read -r x y w h < <(gui_box "$bx" "$by" "$bw" "$bh")
  "$BIN/imagecheck" --dark $((x + w / 3)) $((y + h / 3)) $((w / 3)) $((h / 3)) "$file" || status=1
done < <(sed 's/<[^>]*>//g' "$BIN/tips_window.console.html" | awk '
  /^(tip 10|item tip): .*\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/ {
    match($0, /\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/); b = substr($0, RSTART + 5, RLENGTH - 6)
    gsub(/[,x]/, " ", b); pending = b; next }
  /^screenshot: / && pending != "" { print pending, substr($0, 13); pending = "" }')
echo "tips window job: $checked tip pictures checked"
[ "$checked" -ge 2 ] || status=1
exit "$status"
