#!/usr/bin/env bash
# The replay playback's control bar in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver), on the
# shipped official replay (replay_pack_job.scn, the official ticket put in
# use; tools/testserver/scenarios/replay_controls_window.*). Success: the
# console lines of replay_controls_window.wants, and in the pictures: at the
# first kick-off the half's name on its own line above the count (not drawn
# through it), both in the upper middle where a match shows them (the bar
# lies along the foot of the screen), the 1x
# speed's lit plate showing and the 4x one's covered by its button; after
# a click on 4x the 4x plate lit and the 1x covered (only the speed in use
# lit); after the number key 4 the half speed's plate lit and the 4x and
# 1x covered; the help page's words on its dark plate; the replay's Exit,
# answered yes, hands over to the loading state within a few frames.
#   tools/replay_controls_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: replay_controls_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="replay controls window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/replay_pack_job.scn YB_MAIN_JOB_SCRIPT=$S/replay_controls_window.script
export YB_MAIN_JOB_WANTS=$S/replay_controls_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=replay_controls_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/replay_controls_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" replay_controls_window
if [ "${#shots[@]}" -lt 4 ]; then
  echo "replay controls window job: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
. "$HERE/replay_bar_checks.sh"
# The kick-off's words are drawn over a dark shadow, above the own player;
# with the bar along the foot they stand where a match shows them: the
# half's name over the upper middle, the count on the line under it
# (centre GUI 400,162).
words() { gui_colour 255 242 153 30 $((w * h / 6000)) "$@"; }
use_picture "${shots[0]}"
check "the half's name in the upper middle, left of the count" words 310 102 70 48
check "the half's name in the upper middle, right of the count" words 425 102 55 48
check "the count under it" words 370 140 60 44
speed_plate_checks "${shots[0]}" "${shots[1]}" "${shots[2]}"
check "the 1x plate covered after the key" unlit $PLATE_1X
use_picture "${shots[3]}"
check "the help page's words" gui_colour 255 255 255 40 $((w * h / 8000)) 170 190 460 250
# The replay's Exit, answered yes (30 frames after the Exit's click): the
# match returns within a few frames, with no after-match seconds of pitch
# before the menus.
read -r quit back < <(sed 's/<[^>]*>//g' "$CONSOLE" | awk '
  /^screen walk: clicked gui_exit/ { q = 1; next }
  q && /^input script: mark [0-9]+ seen, its lines count from frame/ { f[++n] = $NF }
  END { print f[1] + 0, f[2] + 0 }')
echo "replay controls window job: Exit clicked at frame $quit, the match returned at frame $back"
[ "$quit" -gt 0 ] && [ "$back" -ge $((quit + 30)) ] && [ $((back - quit - 30)) -le 10 ] ||
  failed+=("the menus follow the replay's Exit at once")
for what in "${failed[@]}"; do echo "replay controls window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "replay controls window job: the kick-off's words apart, the bar's chosen speed and its help show" || status=1
exit "$status"
