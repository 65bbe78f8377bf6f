#!/usr/bin/env bash
# The room list's create panel in the game window (an X server of xvfb-run
# when no display is set, else SDL's offscreen driver): the create panel
# job's way, with Print Screen pressed on the panel's first ground and on
# the next one the right map arrow brings (create_panel_window.*). Success:
# the console lines of create_panel_window.wants, and in each picture the
# map's picture (its pitch) and its title's dark letters on it, and the
# panel's window at the lower right shows the 3D preview's ground: the
# first map's brick land, then the second's beach sand (colours neither
# the sky nor the earth behind have); the second picture shows the beach
# ground's sea in the map picture, which the first does not, and the
# first the Item mode's marks (items and keepers in play) in words and
# the greyed password box's caption.
#   tools/create_panel_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: create_panel_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="create panel window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/tips.scn YB_MAIN_JOB_SCRIPT=$S/create_panel_window.script
export YB_MAIN_JOB_WANTS=$S/create_panel_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=create_panel_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/create_panel_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
mapfile -t shots < <(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
mkdir -p "$BIN/create_panel_window_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/create_panel_window_job/"
if [ "${#shots[@]}" -lt 2 ]; then
  echo "create panel window job: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
size() { "$BIN/imagecheck" "$1" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p'; }
# A rectangle of the 800 x 600 GUI in a picture's pixels.
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# The map picture lies at (76, 204), 360 x 216: its pitch's grass in the
# lower half, its title along the top, the beach's sea in the band above
# the pitch.
grass() { "$BIN/imagecheck" --near $(box 130 330 250 60) 55 150 65 40 60 "$f" >/dev/null; }
title() { "$BIN/imagecheck" --colour 20 24 40 60 $((w * h / 12000)) --box $(box 84 208 340 34) "$f" >/dev/null; }
sea() { "$BIN/imagecheck" --near $(box 96 250 300 24) 40 130 200 40 40 "$f" >/dev/null; }
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what"); }
for f in "${shots[0]}" "${shots[1]}"; do
  read -r w h < <(size "$f")
  check "map picture's pitch ($f)" grass
  check "map title ($f)" title
done
f=${shots[0]}; read -r w h < <(size "$f")
check "no sea on the first ground" eval '! sea'
# The Item mode's marks (472, 180, 94 x 28): items and keepers in play, on
# their green plates.
marks() { "$BIN/imagecheck" --colour 45 140 75 40 $((w * h / 4000)) --box $(box 472 180 94 28) "$f" >/dev/null; }
check "the mode's items and keepers marks" marks
# The greyed password box beside Lock (155, 132, 216 x 28) says what it is
# in light letters.
caption() { "$BIN/imagecheck" --colour 232 232 232 30 $((w * h / 8000)) --box $(box 160 134 200 22) "$f" >/dev/null; }
check "the greyed password box's caption" caption
# The team-size box (472, 228, 216 x 22) reads as a choice to open: a
# white field with the dark drop mark at its right end.
sizes() { "$BIN/imagecheck" --colour 255 255 255 8 $((w * h / 1200)) --box $(box 474 230 150 18) "$f" >/dev/null; }
check "the team-size box's field" sizes
dropmark() { "$BIN/imagecheck" --colour 51 61 82 40 $((w * h / 40000)) --box $(box 664 230 22 16) "$f" >/dev/null; }
check "the team-size box's drop mark" dropmark
f=${shots[1]}; read -r w h < <(size "$f")
check "the beach ground's sea" sea
ground() {
  local f=$1 what=$2; shift 2
  read -r w h < <(size "$f")
  "$BIN/imagecheck" --colour "$@" $((w * h / 800)) --box $(box 470 380 260 95) "$f" >/dev/null || failed+=("$what")
}
ground "${shots[0]}" "the first map's 3D preview" 150 60 50 40
ground "${shots[1]}" "the second map's 3D preview" 220 200 140 35
for what in "${failed[@]}"; do echo "create panel window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "create panel window job: the map's picture and title and the 3D ground preview show" || status=1
exit "$status"
