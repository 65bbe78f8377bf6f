#!/usr/bin/env bash
# The friend list in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): two clients at the room
# list; the first opens its empty list, pictured, adds the other's
# character as a friend by name and left-clicks his row, which shows his
# information with his figure, pictured, and at last shows the empty
# Blocked tab, pictured; at last a name nobody has is refused with its
# reason, pictured; last a third account's player, on line without a
# client of his, is added by name beside the first friend, pictured
# (tools/testserver/scenarios/friend_list_window.*).
# Success: the console lines of friend_list_window.wants; in the empty
# tabs' pictures the line that says the tab is empty; in the second the
# figure stands in the info panel's right column (x 671 to 771, y 125 to
# 339 of the 800 x 600 layout), where it covers no text: the texts beside
# it and above it keep their dark letters on the panel's light ground; the
# friend's row shows his name in dark letters on that ground, and the tabs,
# the page arrows, the buttons under the list and at the info panel's foot
# carry their labels; the row's menu shows each of its buttons' labels
# whole; the refusal's message shows its reason under its common text.
#   tools/friend_list_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: friend_list_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="friend list window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/friend_list_window.scn YB_MAIN_JOB_SCRIPT=$S/friend_list_window.script
export YB_MAIN_JOB_WANTS=$S/friend_list_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_SECOND_SCRIPT=$S/friend_list_window.second.script
export YB_MAIN_JOB_SECOND_WANTS=$S/friend_list_window.second.wants
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=friend_list_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/friend_list_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
mkdir -p "$BIN/friend_list_window_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/friend_list_window_job/"
if [ "${#shots[@]}" -lt 2 ]; then
  echo "friend list window job: ${#shots[@]} pictures were saved, fewer than the first two" >&2
  exit 1
fi
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# The panel's light ground over at least PERCENT of a rectangle.
ground() { "$BIN/imagecheck" --near $(box "$2" "$3" "$4" "$5") 224 230 241 22 "$1" "$f" >/dev/null; }
# Dark letters inside a text's box.
dark() { "$BIN/imagecheck" --colour 0 0 0 70 $((w * h / 16000)) --box $(box "$@") "$f" >/dev/null; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what ($f)"); }
# The empty friends tab and, last, the empty blocked tab: each says so in
# dark letters over the list's ground, where its rows would be.
f=${shots[0]}; read -r w h < <(size "$f")
check "the empty friends tab's line" dark 110 235 300 30
if [ "${#shots[@]}" -lt 5 ]; then
  failed+=("no picture of the empty blocked tab")
else
  f=${shots[4]}; read -r w h < <(size "$f")
  check "the empty blocked tab's line" dark 110 235 300 30
fi
f=${shots[1]}; read -r w h < <(size "$f")
# The figure inside its column, the ground above it (under the comment)
# and between the texts' column and it.
check "figure in its column" eval "! ground 85 680 150 82 185"
check "nothing of the figure over the comment" ground 97 680 100 82 22
check "nothing of the figure over the texts' column" ground 97 660 125 10 214
# The texts: the name and the comment above, the birthday and the
# statistics in the left column beside the figure.
check "name" dark 536 70 120 24
check "birthday" dark 536 125 130 24
check "statistics" dark 536 150 60 135
check "win rate" dark 536 287 80 24
# The friend's row: dark letters on the light ground, no tip over it.
check "row's name" dark 114 107 120 30
check "row's name on the ground" ground 85 114 107 120 30
# Labels: dark letters inside a button, its edge left out (a blank face
# has none); grey ones on a disabled button (the arrows of a single page,
# Add with an empty name), whose thin "<" and ">" leave few such pixels.
inner() { box $(($1 + 4)) $(($2 + 4)) $(($3 - 8)) $(($4 - 8)); }
label() { "$BIN/imagecheck" --colour 0 0 0 70 8 --box $(inner "$@") "$f" >/dev/null; }
greyed() { "$BIN/imagecheck" --colour 128 128 135 35 3 --box $(inner "$@") "$f" >/dev/null; }
check "Friends tab" label 89 65 88 29
check "Blocked tab" label 185 65 88 29
check "Close" label 458 65 53 29
check "page arrow left" greyed 212 439 35 29
check "page arrow right" greyed 353 439 35 29
check "Add" greyed 318 482 88 38
check "Options" label 414 482 88 38
check "Comment" label 541 384 102 29
check "info panel's Close" label 669 384 102 29
# The privacy panel (Options): each check mark's text beside it.
if [ "${#shots[@]}" -lt 3 ]; then
  failed+=("no picture of the privacy panel")
else
  f=${shots[2]}; read -r w h < <(size "$f")
  row=0
  for y in 78 132 186 240 294; do
    check "privacy row $row's text" dark 579 "$y" 200 36
    row=$((row + 1))
  done
  check "privacy panel's OK" label 554 366 90 36
fi
# The row's menu (right of the row's name, 300,103 211x38): two lines of
# three buttons, each label whole inside its button.
if [ "${#shots[@]}" -lt 4 ]; then
  failed+=("no picture of the row's menu")
else
  f=${shots[3]}; read -r w h < <(size "$f")
  for b in "Info 302 105" "Whisper 372 105" "Memo 302 124" "Block 372 124" "Delete 441 124"; do
    set -- $b
    check "row menu's $1" label "$2" "$3" 67 17
  done
  # Join is greyed: the friend is not on a ground.
  check "row menu's greyed Join" greyed 441 105 67 17
fi
# Picture N checked next, or WHAT noted as missing: shot N WHAT.
shot() {
  if [ "${#shots[@]}" -le "$1" ]; then failed+=("no picture of $2"); return 1; fi
  f=${shots[$1]}; read -r w h < <(size "$f")
}
# The refusal of a name nobody has: its reason on the line under the
# common text of the message box.
if shot 5 "the refused add"; then
  check "the refusal's common text" dark 226 204 220 16
  check "the refusal's reason under it" dark 226 222 220 16
fi
# Rover, on line with no client of his, added by name: the list keeps its
# first friend on row 0 and shows him on row 1 (41 pixels lower).
if shot 6 "the list after the on-line player's add"; then
  check "the first friend's row kept" dark 114 107 120 30
  check "the added player's row" dark 114 148 120 30
  check "the added player's name on the ground" ground 85 114 148 120 30
fi
for what in "${failed[@]}"; do echo "friend list window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "friend list window job: the figure stands clear of the info panel's texts; the row's name, the buttons' labels and the privacy marks' texts show" || status=1
exit "$status"
