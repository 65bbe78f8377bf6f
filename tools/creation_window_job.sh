#!/usr/bin/env bash
# A new character made in the game window (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver): on creation.scn the
# character screen's empty slot starts the creation, the default figure's
# profile shows in its tips panel, Back returns to the first view and the
# creation starts again, the name is typed straight into the
# field, checked, confirmed and created
# (tools/testserver/scenarios/creation_window.*). Success: the console
# lines of creation_window.wants, the test server's of
# creation_window.server.wants (the typed name checked and kept), and in
# the pictures: the tips panel opaque with its captions and profile texts,
# the girl in front and the boy beside her each in their own kit and hair,
# a dream of two lines clear of the row under it, the row's Previous and
# Next labelled beside Choose; after Back from the row, the first view
# again (no close-up of the empty slot's post);
# before a name is typed, Check greyed and the line saying what it does;
# the name panel opaque with its caption and the typed name in its field;
# the confirmation's caption and name; the new character's name on its
# info panel once it stands in its slot, the camera back on every slot
# with each name under its figure; after Back on the default
# figures of the last empty slot, that slot's create panel in the main
# view; the delete dialog with its code beside the info panel that names
# the character it deletes, and still up with a wrong code's red line;
# Esc's exit question in the middle of the
# window, as the other message boxes; Play lit under the pointer and
# Delete darker while held down.
#   tools/creation_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: creation_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="creation window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/creation.scn YB_MAIN_JOB_SCRIPT=$S/creation_window.script
export YB_MAIN_JOB_WANTS=$S/creation_window.wants YB_MAIN_JOB_SERVER_WANTS=$S/creation_window.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=creation_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/creation_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" creation_window
if [ "${#shots[@]}" -lt 12 ]; then
  echo "creation window job: ${#shots[@]} of 12 pictures were saved" >&2
  exit 1
fi
# The panels' light ground over most of a rectangle free of widgets.
ground() { "$BIN/imagecheck" --near $(gui_box "$@") 224 230 241 22 90 "$f" >/dev/null; }
# Dark glyphs inside a text's box.
text() { gui_colour 0 0 0 70 $((w * h / 16000)) "$@"; }
# The tips panel: its ground right of a short profile text, the captions' column and
# the values' column.
use_picture "${shots[0]}"
check "tips panel's ground" ground 200 112 50 24
check "tips panel's captions" text 30 66 70 110
check "tips panel's profile texts" text 112 66 140 110
# A dream of two lines keeps clear of the favourite's row under it.
text 112 214 140 14 && failed+=("the dream's second line on the favourite's row")
# The row's buttons under the figure: Previous, Choose and Next, each with
# its label.
check "Previous's label" text 190 525 90 20
check "Choose's label" text 330 525 140 20
check "Next's label" text 520 525 90 20
# The right arrow (its yellow) in the gap between the figure in front and
# the next one, none of it on that figure's shirt (from 700 of the GUI).
check "the right arrow between the figures" gui_colour 240 200 40 60 200 545 285 75 65
check "no arrow on the next figure" "$BIN/imagecheck" --away $(gui_box 700 230 60 120) 240 200 40 60 97 "$f"
# The figure in front (a girl) and the next one (a boy) each in their own
# record's look: her red kit and auburn long hair, his blue kit and brown
# short hair, none of either's colours on the other.
near() { gui_colour "$1" "$2" "$3" 40 $((w * h / 1500)) "${@:4}"; }
check "the girl's red shirt" near 200 40 40 380 250 40 40
check "the boy's blue shirt" near 40 80 200 725 250 40 40
near 40 80 200 380 250 40 40 && failed+=("the girl in front wears the boy's blue")
near 200 40 40 725 250 40 40 && failed+=("the boy beside her wears her red")
check "the girl's auburn hair" near 150 60 30 387 152 55 16
near 150 60 30 734 156 50 12 && failed+=("the boy wears the girl's auburn hair")
# Back from the row: the first view, where the empty middle slot's post
# stands small in the distance, not the close-up of its post (its light
# grey blue high in the middle of the picture).
use_picture "${shots[1]}"
"$BIN/imagecheck" --colour 150 169 199 20 $((w * h / 1500)) --box $(gui_box 392 290 16 50) "$f" >/dev/null &&
  failed+=("Back from the row leaves the camera on the empty slot's post")
# The name panel before a name is typed: Check greyed (no dark glyphs on
# it) beside Random's label, and the line under them that says what Check
# does.
use_picture "${shots[2]}"
text 285 466 86 18 && failed+=("Check not greyed before a name is typed")
check "Random's label beside the greyed Check" text 429 466 86 18
check "the line that says what Check does" text 272 502 240 20
# The name panel: its ground right of the buttons' row, its caption and
# the typed name in the field.
use_picture "${shots[3]}"
check "name panel's ground" ground 250 515 300 30
check "name panel's caption" text 272 380 180 22
check "typed name in the field" text 274 410 60 22
# The confirmation: its caption and the name.
use_picture "${shots[4]}"
check "confirmation's caption" text 272 380 180 22
check "confirmation's name" text 272 410 60 22
# The new character on its info panel.
use_picture "${shots[5]}"
check "new character's name on the info panel" text 520 64 150 26
# ...seen from the first view again: the other character's name and the new
# one's, each under its figure at the window's usual size, and the last
# empty slot's post at the right.
plate() { gui_colour 255 245 199 40 $((w * h / 8000)) "$@"; }
check "the other character's name under its figure after the create" plate 55 485 90 40
check "the new character's name under its figure after the create" plate 360 485 80 40
check "the empty slot's post in sight after the create" gui_colour 150 169 199 20 $((w * h / 1000)) 682 360 20 80
# Back from the default figures: the main view again, the empty slot's
# create panel with its button's label, no info panel.
use_picture "${shots[6]}"
check "create panel after Back" text 560 108 140 26
text 530 66 60 20 && failed+=("no info panel after Back")
# The delete dialog across the middle of the window below the info panel:
# its light box (the dialog every message box wears), its code, and the
# character's name on the info panel above it.
use_picture "${shots[8]}"
check "delete dialog's box" gui_colour 232 236 245 24 $((w * h / 300)) 556 286 36 160
check "delete dialog's code" text 236 306 70 20
check "deleted character's name beside the dialog" text 530 66 60 20
# Esc's exit question: the box in the middle of the window (its light
# ground right of the middle, between its text and its buttons) and its
# question's dark text.
use_picture "${shots[7]}"
check "exit question's box right of the middle" gui_colour 232 236 245 24 $((w * h / 600)) 470 309 110 14
check "exit question's text" text 230 205 340 30
# The info panel's buttons answer the pointer: Play under it lighter with
# a blue rim, Delete plain beside it; Delete held down darker, Play plain
# again once the pointer left it.
lit() { gui_colour 238 244 255 14 $((w * h / 6000)) "$@"; }
held() { gui_colour 160 172 196 14 $((w * h / 6000)) "$@"; }
# A wrong code keeps the dialog, its reason in red under the field.
use_picture "${shots[9]}"
check "delete dialog still up after a wrong code" gui_colour 232 236 245 24 $((w * h / 300)) 556 286 36 160
check "the wrong code's red line under the field" gui_colour 176 24 24 60 $((w * h / 8000)) 240 396 320 26
use_picture "${shots[10]}"
check "Play lit under the pointer" lit 514 240 106 22
check "Play's blue rim under the pointer" gui_colour 60 110 220 40 $((w * h / 8000)) 510 236 114 29
lit 644 240 106 22 && failed+=("Delete lit without the pointer")
use_picture "${shots[11]}"
check "Delete darker while held" held 644 240 106 22
lit 514 240 106 22 && failed+=("Play still lit after the pointer left it")
for what in "${failed[@]}"; do echo "creation window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "creation window job: the profile, the typed name, the new character, the main view after Back and the delete dialog show" || status=1
exit "$status"
