#!/usr/bin/env bash
# The create panel job (tools/testserver/scenarios/create_panel.*) in the
# game window (an X server of xvfb-run when no display is set, else SDL's
# offscreen driver), with Print Screen pressed once the first ground's 3D
# preview stands and once the right arrow has slid the next one in.
# Success: the create panel job's console lines, and the panel's window at
# the lower right shows the preview's ground in both pictures: the first
# map's brick land, then the second's beach sand (colours neither the sky
# nor the earth behind have).
#   tools/create_panel_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: create_panel_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="create panel window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/tips.scn YB_MAIN_JOB_SCRIPT=$S/create_panel_window.script
export YB_MAIN_JOB_WANTS=$S/create_panel.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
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
box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
failed=()
ground() {
  local f=$1 what=$2; shift 2
  read -r w h < <(size "$f")
  "$BIN/imagecheck" --colour "$@" $((w * h / 800)) --box $(box 470 380 260 95) "$f" || failed+=("$what")
}
ground "${shots[0]}" "the first map's preview" 150 60 50 40
ground "${shots[1]}" "the second map's preview" 220 200 140 35
for what in "${failed[@]}"; do echo "create panel window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "create panel window job: the ground preview shows in the panel's window" || status=1
exit "$status"
