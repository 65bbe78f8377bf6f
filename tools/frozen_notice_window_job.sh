#!/usr/bin/env bash
# The own player frozen in an ice block, in the game window (an X server
# of xvfb-run when no display is set, else SDL's offscreen driver): two
# clients play on the same side with no opponent on the pitch, and the
# first's ice cream, used at the first kick-off, freezes its own player
# (the nearest opponent's ice, with none its user's)
# (tools/testserver/scenarios/frozen_notice_window.*).
# Success: the console lines of frozen_notice_window.wants and of its
# .second.wants; the frozen notice's text is the shipped line; in each of
# the two pictures taken while he stands in the block the notice bar under
# the score plate (layout rows 86 to 98) shows its gold words.
#   tools/frozen_notice_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: frozen_notice_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="frozen notice window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/frozen_notice_window.scn YB_MAIN_JOB_SCRIPT=$S/frozen_notice_window.script
export YB_MAIN_JOB_WANTS=$S/frozen_notice_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_SECOND_SCRIPT=$S/frozen_notice_window.second.script
export YB_MAIN_JOB_SECOND_WANTS=$S/frozen_notice_window.second.wants
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=frozen_notice_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/frozen_notice_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" frozen_notice_window
if [ "${#shots[@]}" -lt 2 ]; then
  echo "$JOB: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
plain=$(sed 's/<[^>]*>//g; s/&quot;/"/g; s/&amp;/\&/g' "$CONSOLE")
told=$(echo "$plain" | sed -n 's/^frozen notice: \(.*\)$/\1/p' | head -1)
echo "$JOB: the notice bar was told: ${told:-nothing}"
[ "$told" = "Frozen in ice! It melts soon; a rush into it breaks it." ] || status=1
for shot in "${shots[0]}" "${shots[1]}"; do
  use_picture "$shot"
  check "the notice bar's line while frozen ($shot)" gui_colour 215 145 30 75 60 111 86 689 12
  # Whole: none of it in the bar's last 16 columns, where a text too long
  # for the bar is cut. It stands against the bar's right end, so the
  # frozen line, longer than the kick-off's control hint that was on the
  # bar when he froze, begins left of where that hint would.
  check "the frozen line whole on the bar ($shot)" eval '! gui_colour 215 145 30 75 3 784 86 16 12'
  check "the frozen line, not another hint, on the bar ($shot)" gui_colour 215 145 30 75 25 160 86 60 19
done
for what in "${failed[@]}"; do echo "$JOB: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "$status" -eq 0 ] && echo "$JOB: the frozen own player is told so on the notice bar, pictured"
exit "$status"
