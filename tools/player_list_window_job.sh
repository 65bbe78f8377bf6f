#!/usr/bin/env bash
# The player list in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): two clients at the room
# list, the first opens the channel's user list there, right-clicks the
# other character's row, asks for its information from the row's menu and
# opens the Friends tab, with Print Screen pressed after each; before the
# right click the pointer rests on the first row's whereabouts mark, whose
# tip says where that player is
# (tools/testserver/scenarios/player_list_window.*). Success: the console
# lines of player_list_window.wants (the mark's tip among them), and in the pictures the list's panel
# is opaque (its light ground, not the room list behind it), the tabs show
# plain faces (the Users tab gold while the users show, the Friends tab
# rimmed in gold while the friends show), no row menu shows until a row is
# right-clicked and then only that row's, and the info panel shows the
# character's figure in the band between its comment and its statistics
# (y 208 to 321 of the 800 x 600 layout), its texts legible round it.
#   tools/player_list_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: player_list_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="player list window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/player_list_window.scn YB_MAIN_JOB_SCRIPT=$S/player_list_window.script
export YB_MAIN_JOB_WANTS=$S/player_list_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_SECOND_SCRIPT=$S/player_list_window.second.script
export YB_MAIN_JOB_SECOND_WANTS=$S/player_list_window.second.wants
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=player_list_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/player_list_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
mkdir -p "$BIN/player_list_window_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/player_list_window_job/"
if [ "${#shots[@]}" -lt 4 ]; then
  echo "player list window job: ${#shots[@]} of 4 pictures were saved" >&2
  exit 1
fi
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# The panel's light ground over most of a rectangle (at least PERCENT).
ground() { "$BIN/imagecheck" --near $(box "$2" "$3" "$4" "$5") 224 230 241 22 "$1" "$f" >/dev/null; }
# The selected tab's gold face (the Users tab at the list's top left).
gold() { "$BIN/imagecheck" --near $(box 110 62 100 20) 245 210 115 40 60 "$f" >/dev/null; }
# The gold rim that marks the Friends tab (233,58 128 x 30) while the
# friends show.
rim() { "$BIN/imagecheck" --colour 250 200 40 40 $((w * h / 8000)) --box $(box 233 58 128 30) "$f" >/dev/null; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what ($f)"); }
# The list alone: ground below the menus' column, no row's menu (the
# column right of the rows all ground), the Users tab gold.
f=${shots[0]}; read -r w h < <(size "$f")
check "list ground" ground 95 440 470 200 30
check "no row menu" ground 99 430 140 260 300
check "users tab" gold
check "friends tab unmarked" eval "! rim"
# The right-clicked second row: its menu only (the rows' band beside it
# holds buttons, the column below stays ground).
f=${shots[1]}; read -r w h < <(size "$f")
check "second row's menu" eval "! ground 95 430 140 260 30"
check "no other row menu" ground 99 430 180 260 260
# The other character's information: the figure stands in the band
# between the comment row and the statistics (the panel's ground above
# and below it in its column, the figure inside), and the texts round it
# keep their dark letters: the name, the rank's name, the birthday and
# both statistics rows.
f=${shots[2]}; read -r w h < <(size "$f")
dark() { "$BIN/imagecheck" --colour 0 0 0 70 $((w * h / 16000)) --box $(box "$@") "$f" >/dev/null; }
check "figure in its band" eval "! ground 80 545 214 55 100"
check "nothing of the figure over the comment" ground 97 545 180 55 27
# (under the figure, left of the second column's labels)
check "nothing of the figure over the statistics" ground 97 545 322 25 24
check "info name" dark 450 98 150 24
check "info rank name" dark 450 128 150 20
check "info birthday" dark 515 152 150 22
check "info statistics" dark 450 322 200 20
check "info second statistics" dark 450 356 200 20
# The Friends tab: the Users tab no longer gold, the Friends tab marked
# by its rim, the ground still opaque.
f=${shots[3]}; read -r w h < <(size "$f")
check "list ground" ground 95 440 470 200 30
check "users tab unselected" eval "! gold"
check "friends tab marked" rim
for what in "${failed[@]}"; do echo "player list window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "player list window job: the panel is opaque, the tabs legible, one row menu at a time, the figure in its band" || status=1
exit "$status"
