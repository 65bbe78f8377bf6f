#!/usr/bin/env bash
# The tips job (tools/testserver/scenarios/tips.*) in the game window (an X
# server of xvfb-run when no display is set, else SDL's offscreen driver),
# with Print Screen pressed while each tip shows, twice: in the window the
# login list preselects (1024 x 768) and in the largest the X server's
# screen allows (1280 x 960, the list's third row). Success, at each size:
# the tips job's console lines; each box the tip lines name ("(box X,Y
# WxH)", GUI pixels) inside the GUI's 800 x 600, so inside the window; and
# in the picture taken after each tip line the middle of that box is the
# tip's dark background.
#   tools/tips_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: tips_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="tips window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/tips.scn YB_MAIN_JOB_WANTS=$S/tips.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420} YB_MAIN_JOB_FREE_PORT=1
# The larger window's script: the same, with the login list's third row.
sed 's/^2 press 1$/1 press 201 2\n&/' "$S/tips_window.script" > "$DOCS/tips_window_1280.script"
grep -q '^1 press 201 2$' "$DOCS/tips_window_1280.script" || { echo "$JOB: no login line to choose the size at" >&2; exit 1; }
status=0
for size in 1024x768 1280x960; do
  name=tips_window
  script=$S/tips_window.script
  [ "$size" = 1024x768 ] || name=tips_window_$size script=$DOCS/tips_window_1280.script
  export YB_MAIN_JOB_SCRIPT=$script YB_MAIN_JOB_NAME=$name YB_MAIN_JOB_CONSOLE_COPY=$BIN/$name.console.html
  run_in_window || status=1
  collect_shots "$BIN/$name.console.html" "$name"
  # Each tip line, then the first picture saved after it: the box's middle
  # third (inside its frame, between the text lines' glyphs) must be dark.
  checked=0
  while read -r bx by bw bh file; do
    checked=$((checked + 1))
    if [ $((bx + bw)) -gt 800 ] || [ $((by + bh)) -gt 600 ]; then
      echo "$JOB ($size): the box $bx,$by ${bw}x$bh leaves the GUI's 800 x 600" >&2
      status=1
    fi
    # The box is in the GUI's 800 x 600 layout; the picture is the window's
    # (use_picture sets its w and h).
    use_picture "$file"
    [ "${w}x$h" = "$size" ] || { echo "$JOB: $file is ${w}x$h, not $size" >&2; status=1; }
    read -r x y pw ph < <(gui_box "$bx" "$by" "$bw" "$bh")
    "$BIN/imagecheck" --dark $((x + pw / 3)) $((y + ph / 3)) $((pw / 3)) $((ph / 3)) "$file" || status=1
  done < <(sed 's/<[^>]*>//g' "$BIN/$name.console.html" | awk '
    /^(tip 10|item tip): .*\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/ {
      match($0, /\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/); b = substr($0, RSTART + 5, RLENGTH - 6)
      gsub(/[,x]/, " ", b); pending = b; next }
    /^screenshot: / && pending != "" { print pending, substr($0, 13); pending = "" }')
  echo "tips window job: $size: $checked tip pictures checked"
  [ "$checked" -ge 2 ] || status=1
done
exit "$status"
