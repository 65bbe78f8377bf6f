#!/usr/bin/env bash
# The mission's play view at the own goal line and in the corner beside it,
# in the game window (an X server of xvfb-run when no display is set, else
# SDL's offscreen driver): mission 10 ("Assist Sander"), the ball taken,
# then the person holds the left button low at the picture's left and runs
# back over his own goal line into the corner there, Print Screen pressed
# on the way, on the line and in the corner
# (tools/testserver/scenarios/mission_goal_line_window.*). There the view
# had stood behind the goal and the end stand: the net and a faded band of
# stand over the picture's lower half, the void past the stadium's ground
# under it, the ball at the bottom under the HUD.
# Success: the console lines of mission_goal_line_window.wants, and for each
# of the six pictures the match view's record (written with it) and the
# picture: the mission's view (camera 11); the own player and the ball in
# the picture, between the top plates (a tenth down) and the HUD's bottom
# bars (the lowest sixth); the camera in no stand or figure and no more than
# ten metres behind his goal line; and the pitch's
# grass over most of the picture's middle (its rows from a fifth to half way
# down, the middle half of its width), where the play before him shows.
# (Against the end board in the corner the stand behind him still shows,
# faded, under him: the view looks up the pitch from behind him.)
#   tools/mission_goal_line_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mission_goal_line_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mission goal line window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/mission10_job.scn YB_MAIN_JOB_SCRIPT=$S/mission_goal_line_window.script
export YB_MAIN_JOB_WANTS=$S/mission_goal_line_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=mission_goal_line_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/mission_goal_line_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" mission_goal_line_window
if [ "${#shots[@]}" -lt 6 ]; then
  echo "$JOB: ${#shots[@]} of 6 pictures were saved" >&2
  exit 1
fi
# The match view's record written with each picture, in order.
mapfile -t views < <(sed 's/<[^>]*>//g' "$CONSOLE" | grep '^match view:')
if [ "${#views[@]}" -lt 6 ]; then
  echo "$JOB: ${#views[@]} of 6 views were recorded" >&2
  exit 1
fi
# A point's row from the top ("what X Y in;"), empty when it is out.
row() { sed -n "s/.* $1 [-0-9.]* \([-0-9.]*\) in;.*/\1/p" <<<"$2" | head -1; }
between() { awk -v y="$1" 'BEGIN { exit !(y > 0.1 && y < 5 / 6) }'; }
for i in 0 1 2 3 4 5; do
  v=${views[$i]}
  use_picture "${shots[$i]}"
  what="picture $((i + 1))"
  check "$what: the mission's view" grep -q ' camera 11 ' <<<"$v"
  own=$(row own "$v")
  ball=$(row ball "$v")
  check "$what: the own player in the picture over the bars (row ${own:-out})" between "${own:-9}"
  check "$what: the ball in the picture over the bars (row ${ball:-out})" between "${ball:-9}"
  check "$what: the camera in no stand or figure" bash -c '! grep -q "camera inside" <<<"$1"' _ "$v"
  # The eye over the end stand behind his goal line (x = -20), no more than
  # ten metres past it: the view that stood 19 past it, behind that stand,
  # showed the net and the stand's band over the picture.
  eye=$(sed -n 's/.* eye \([-0-9.]*\) .*/\1/p' <<<"$v" | head -1)
  check "$what: the eye no more than ten metres past his goal line (x ${eye:-none})" \
    awk -v x="${eye:--99}" 'BEGIN { exit !(x >= -30) }'
  # The play before him: the grass over at least half of the picture's
  # middle, not the void past the ground or a faded stand.
  x0=$((w / 4)) y0=$((h / 5)) bw=$((w / 2)) bh=$((h * 3 / 10))
  check "$what: the grass fills the picture's middle" \
    "$BIN/imagecheck" --colour 50 150 50 60 $((bw * bh / 2)) --box $x0 $y0 $bw $bh "$f"
  echo "$JOB: $what: own row ${own:-out}, ball row ${ball:-out}"
done
if [ "${#failed[@]}" -gt 0 ]; then
  printf '%s: %s\n' "$JOB" "${failed[@]}" >&2
  status=1
fi
exit $status
