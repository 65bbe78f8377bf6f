#!/usr/bin/env bash
# A normal match's goal as a person sees it in the game window (an X
# server of xvfb-run when no display is set, else SDL's offscreen driver):
# the goal job's match (goal_job.scn, its seed's goal for the person's
# side), pictured once play is on and as the goal is announced
# (tools/testserver/scenarios/goal_window.*). Success: the console lines of
# goal_window.wants; the kick-off count's picture shows its words on their
# plate over the upper middle, none over the own player at the centre;
# the special-action slots in the bottom left corner and the item slots
# low on the kick gauge, none on the pitch round the own player, the kick
# gauge's full-power mark unlit;
# the picture before the goal shows no goal plate at the right; those taken while the broadcast holds (15 and 45 steps after
# it) show its "GOAL!" plate there: the caption's gold over the plate's
# dark blue, right of the screen's middle under the top; the half time
# rest's picture and the goal's first show their announcement ("Half
# Time" over the upper middle, "GOAL!" at the centre) in light words on a
# dark plate; the
# plate names the scorer in his team's blue; the goal camera's first shot
# (the goal's first picture) holds the gate scored in well inside its
# picture, its second (the goal's second) the scorer and that gate, and
# neither stands inside a figure, by the console's record of each
# picture's view.
#   tools/goal_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: goal_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="goal window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/goal_job.scn YB_MAIN_JOB_SCRIPT=$S/goal_window.script
export YB_MAIN_JOB_WANTS=$S/goal_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-270}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=goal_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/goal_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" goal_window
if [ "${#shots[@]}" -lt 5 ]; then
  echo "goal window job: ${#shots[@]} pictures were saved, not the five of the kick-off, the first half, half time and the goal" >&2
  exit 1
fi
# The plate's caption (GUI 546,121, 150 x 32) and its ground.
gold="250 200 40 60"
navy="20 32 80 30"
# The kick-off's half name and count (GUI 400,180 their centre): their
# plates above the middle, where the own player stands, not over him.
use_picture "${shots[0]}"
check "the kick-off's plates over the upper middle" gui_colour 12 16 42 30 3000 300 90 200 120
check "no kick-off plate over the own player" eval '! gui_colour 12 16 42 30 1500 310 260 180 80'
# The slots keep off the pitch round the own player: the special-action
# slots in the bottom left corner (the Z slot's gold frame), none in the
# row right of the middle; the item slots' grey low on the kick gauge,
# none above it.
check "the special-action slots in the bottom left corner" gui_colour 235 195 45 50 200 10 515 90 75
check "no special-action slot right of the middle" eval '! gui_colour 235 195 45 50 100 430 360 370 90'
check "no item slot above the kick gauge's band" eval '! gui_colour 175 160 170 30 200 280 440 260 55'
check "the item slots on the kick gauge's top" gui_colour 175 160 170 30 400 290 500 180 45
# The kick gauge's full-power mark at the bar's end (GUI 415,541, 81 x 48,
# under the item bar's Ctrl key) stays unlit while no kick is held: the
# pitch shows through it, no block of the lit mark's gold.
check "no lit full-power mark with no kick held" eval '! gui_colour 250 200 40 45 400 415 541 81 48'
use_picture "${shots[1]}"
check "no goal plate before the goal" "$BIN/imagecheck" --away $(gui_box 546 121 150 32) $gold 97 "$f"
for k in 3 4; do
  use_picture "${shots[$k]}"
  check "the caption's gold in picture $((k + 1))" gui_colour $gold 150 546 121 150 32
  check "the plate's ground in picture $((k + 1))" gui_colour $navy 400 546 121 236 58
  # The scorer's name on its row under the caption, in his team's blue.
  check "the scorer's name in his team's blue in picture $((k + 1))" gui_colour 92 174 255 50 40 552 152 150 26
done
# The console's record of a picture's view (the line after its name).
view_of() { sed 's/<[^>]*>//g' "$CONSOLE" | awk -v f="$1" '$0 == "screenshot: " f { n = 1; next } n && /^match view:/ { print; exit }'; }
# Whether that record holds a pattern (read whole first: a grep that stops
# early would fail the pipe).
view_has() { local v; v=$(view_of "$1"); grep -Eq "$2" <<< "$v"; }
# A point of that record (" gate 0.512 0.431 in;") within the picture's
# middle: a fifth of its width and height off each edge.
amid() { view_has "$1" " $2 0\.([2-7][0-9]*|80*) 0\.([2-7][0-9]*|80*) in;"; }
check "the goal camera's first shot in picture 4" view_has "${shots[3]}" " camera 4 .* shot 0;"
check "the gate scored in amid picture 4" amid "${shots[3]}" gate
check "the goal camera's second shot in picture 5" view_has "${shots[4]}" " camera 4 .* shot 1;"
check "the scorer amid picture 5" amid "${shots[4]}" scorer
check "the gate scored in amid picture 5" amid "${shots[4]}" gate
for k in 3 4; do
  check "the goal camera outside every figure in picture $((k + 1))" eval "! view_has '${shots[$k]}' ' camera inside figure '"
done
# The screen's announcements, "Half Time" in the rest over the upper
# middle (GUI 310,137, where a half's name stands at its kick-off, off the
# own player's label) and "GOAL!" at the centre (GUI 310,275) as the goal's
# camera cuts in: light words on their dark plate (180 x 50), whatever glow
# or pitch lies behind.
for k in 2 3; do
  use_picture "${shots[$k]}"
  top=275; [ "$k" -eq 2 ] && top=137
  check "the announcement's plate in picture $((k + 1))" gui_colour 12 16 42 30 3000 310 $top 180 50
  check "the announcement's words in picture $((k + 1))" gui_colour 255 242 153 60 500 310 $top 180 50
done
for what in "${failed[@]}"; do echo "goal window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "${#failed[@]}" -eq 0 ] && echo "goal window job: the goal's plate shows while the broadcast holds it, the announcements on their plates"
exit "$status"
