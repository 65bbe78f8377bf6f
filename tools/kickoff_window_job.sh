#!/usr/bin/env bash
# Both kick-offs' counts as a person sees them in the game window: the
# goal job's match (goal_job.scn), pictured every 20 match steps through
# the first half's count and through the second half's, which begins under
# half time's black cover (tools/testserver/scenarios/kickoff_window.*).
# Success: the console lines of kickoff_window.wants; at least one picture
# of each count shows the count's digit on its plate over the upper middle
# (the plate's gold rim and the digit's light face, GUI 365,145 70 x 50,
# under the half's name),
# however slowly the window draws: the count follows the match's frames.
#   tools/kickoff_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: kickoff_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="kickoff window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/goal_job.scn YB_MAIN_JOB_SCRIPT=$S/kickoff_window.script
export YB_MAIN_JOB_WANTS=$S/kickoff_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-270}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=kickoff_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/kickoff_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" kickoff_window
# The pictures taken after each count's mark: the console's screenshot
# lines between the two marks, and after the second.
plain=$(sed "s/<[^>]*>//g; s/&#39;/'/g" "$CONSOLE")
mapfile -t first < <(echo "$plain" | sed -n "/the first half's name and the kick-off count show/,/the second half's name and the kick-off count show/s/^screenshot: \(.*\.jpg\)$/\1/p")
mapfile -t second < <(echo "$plain" | sed -n "/the second half's name and the kick-off count show/,\$s/^screenshot: \(.*\.jpg\)$/\1/p")
# A count's plate: its gold rim and the digit's light face in the upper
# middle under the half's name, in any of the half's pictures.
count_shown() {
  local p
  for p in "$@"; do
    use_picture "$p"
    gui_colour 242 199 51 45 40 365 145 70 50 && gui_colour 255 242 153 50 60 365 145 70 50 && return 0
  done
  return 1
}
for half in first second; do
  declare -n list=$half
  if [ "${#list[@]}" -eq 0 ]; then
    echo "$JOB: no pictures of the $half half's kick-off count" >&2
    status=1
  elif ! count_shown "${list[@]}"; then
    echo "$JOB: none of the ${#list[@]} pictures of the $half half's kick-off shows its count" >&2
    status=1
  else
    echo "$JOB: the $half half's kick-off count shows (${#list[@]} pictures)"
  fi
  unset -n list
done
exit "$status"
