#!/usr/bin/env bash
# Both kick-offs' counts as a person sees them in the game window: the
# goal job's match (goal_job.scn), pictured every 20 match steps through
# the first half's count and through the second half's, which begins under
# half time's black cover (tools/testserver/scenarios/kickoff_window.*).
# Success: the console lines of kickoff_window.wants; at least one picture
# of each count shows the count's digit on its plate over the upper middle
# (the plate's gold rim and the digit's light face, GUI 365,145 70 x 50,
# under the half's name),
# with the ball on the centre spot and the own player clear of the HUD's
# plates and bars under the team-side view,
# however slowly the window draws: the count follows the match's frames;
# the own player's side arrow and foot ring show in his team's blue; the
# team-side view of both kick-offs keeps its settings' view, its eye at
# the one height that gives (by the record's place of the camera); and
# the first kick-off's hint of the mouse control stands whole on the
# notice bar, as do the keyboard control's keys once the second half's
# options chose Keyboard; the tracking view chosen in the first half (F1)
# gives way to the team-side view for the whole second half's count, which
# pictures the own player, standing for the kick-off, on its middle column
# (the camera takes his place of the step it shows).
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
# The own player's marks in his team's colour (team 0 blue) where the
# match view's record puts him in the pictures of the first half's play
# (the counts' plates stand over his head): the side arrow over his head
# and the ring at his feet, each in most of them (a figure passing in
# front may cover one).
marks=0 arrows=0 rings=0
while IFS='|' read -r file ox oy; do
  use_picture "$BIN/kickoff_window_job/$(basename "$file")"
  x=$(awk -v v="$ox" 'BEGIN { printf "%d", v * 800 }') y=$(awk -v v="$oy" 'BEGIN { printf "%d", v * 600 }')
  dark=$("$BIN/imagecheck" --dark 0 0 "$w" "$h" "$f" | sed -n 's/^.* \([0-9.]*\)% dark$/\1/p')
  awk -v d="${dark:-0}" 'BEGIN { exit !(d > 80) }' && continue
  marks=$((marks + 1))
  gui_colour 42 88 233 40 40 $((x - 30)) $((y - 150)) 60 120 && arrows=$((arrows + 1))
  gui_colour 32 97 225 45 30 $((x - 40)) "$y" 80 70 && rings=$((rings + 1))
done < <(echo "$plain" | sed -n "/^own control: mouse control told at the kick-off/,/the second half's name and the kick-off count show/p" |
  awk '/^screenshot: /{ f = $2; next }
  /^match view:/{ if (f != "" && match($0, / own [-0-9.]+ [-0-9.]+ in;/)) {
      split(substr($0, RSTART + 5, RLENGTH - 9), o, " "); print f "|" o[1] "|" o[2] }; f = "" }')
echo "$JOB: of $marks pictures with the own player in view, the blue side arrow over him shows in $arrows, the blue ring at his feet in $rings"
[ "$marks" -gt 0 ] && [ $((2 * arrows)) -ge "$marks" ] && [ $((2 * rings)) -ge "$marks" ] || status=1
# The kick-offs under the team-side view: the settings' view on the own
# player (20 back at 25 degrees, its eye 8.45 up) or that view looking a
# little flatter to show the far goal under the top plates (no more than
# 10 degrees: 5.18 up), its eye at one height in every picture, in either
# half; pinned to his goal line it had swung up and down with each run and
# looked down at his feet, the far goal lost over the top.
views=$(echo "$plain" | grep -c '^match view: camera 0 ')
swung=$(echo "$plain" | sed -n 's/^match view: camera 0 .* eye [-0-9.]* \([-0-9.]*\) [-0-9.]*;.*$/\1/p' |
  awk '{ h[NR] = $1; k = sprintf("%.1f", $1); if (++c[k] > best) { best = c[k]; mode = $1 } }
    END { for (i = 1; i <= NR; i++) { d = h[i] - mode; if (d < 0) d = -d
      if (d > 0.1 || h[i] < 5.08 || h[i] > 8.55) n++ }; print n + 0 }')
placed=$(echo "$plain" | grep '^match view: camera 0 ' | grep -c ' eye [-0-9.]* [-0-9.]* [-0-9.]*;')
echo "$JOB: $swung of $views pictures under the team-side view look from other than one height within its settings' and the flatter look's"
# The first picture of a count may catch the end of the glide from the
# fly-over's or the other side's picture: one in five.
[ "$views" -gt 0 ] && [ "$placed" -eq "$views" ] && [ $((5 * swung)) -le "$views" ] || status=1
# Both counts under the team-side view show the ball on the centre spot
# and the own player standing for the kick-off clear of the HUD: under the
# top plates' eighth of the picture and over the bottom bars' sixth (the
# view had looked down at his feet from over his goal line, the ball under
# the score plates).
clear=$(echo "$plain" | sed -n "/the first half's name and the kick-off count show/,/^own control: mouse control told/p;/the second half's name and the kick-off count show/,/kick-off (Second)/p" |
  grep '^match view: camera 0 ' | sed -n 's/^.* own [0-9.-]* \([0-9.-]*\) [a-z]*;\( own alpha [0-9.]*;\)\{0,1\} ball [0-9.-]* \([0-9.-]*\) in.*$/\1 \3/p')
kicks=$(echo "$plain" | sed -n "/the first half's name and the kick-off count show/,/^own control: mouse control told/p;/the second half's name and the kick-off count show/,/kick-off (Second)/p" |
  grep -c '^match view: camera 0 ')
hidden=$(echo "$clear" | awk 'NF == 2 { if ($1 < 0.125 || $1 > 0.833 || $2 < 0.125 || $2 > 0.833) n++ } END { print n + 0 }')
shown=$(echo "$clear" | grep -c .)
echo "$JOB: of $kicks kick-off pictures under the team-side view, $shown show the ball, $hidden have it or the own player under the HUD"
[ "$kicks" -gt 0 ] && [ "$shown" -eq "$kicks" ] && [ "$hidden" -eq 0 ] || status=1
# The tracking view chosen after the first kick-off's hint, then the
# team-side view in every picture of the second half's count, the own
# player (at rest for the kick-off) on its middle column.
tracking=$(echo "$plain" | sed -n "/^own control: mouse control told at the kick-off/,/the second half's name and the kick-off count show/p" |
  grep -c '^match view: camera 1 ')
echo "$JOB: $tracking pictures under the tracking view chosen in the first half"
[ "$tracking" -gt 0 ] || status=1
secondViews=$(echo "$plain" | sed -n "/the second half's name and the kick-off count show/,/^in-match options: the main menu shows/p" | grep '^match view: ')
if [ -z "$secondViews" ] || grep -qv '^match view: camera 0 ' <<<"$secondViews"; then
  echo "$JOB: the second half's count is not all under the team-side view" >&2
  status=1
else
  off=$(echo "$secondViews" | sed -n 's/^.* own \([0-9.]*\) [0-9.]* in;.*$/\1/p' |
    awk '{ d = $1 - 0.5; if (d < 0) d = -d; if (d > 0.03) n++ } END { print n + 0 }')
  echo "$JOB: the second half's count under the team-side view, the own player off its middle column in $off pictures"
  # The view glides to its new side as the second half begins (its yaw
  # turns half a circle): a loaded machine's picture may catch the glide's
  # last frames, so one picture in five may show him off the column.
  count=$(echo "$secondViews" | grep -c ' own [0-9.]* [0-9.]* in;')
  [ "$count" -gt 0 ] && [ $((5 * off)) -le "$count" ] || status=1
fi
# A control's hint on the notice bar: a picture once it was told ($1, the
# console line's start) shows its gold words on the bar under the score
# plate (layout rows 86 to 98), none in the bar's last 16 columns, where a
# text too long for it is cut.
hint_whole() {
  local told=$1 what=$2 hint
  hint=$(echo "$plain" | sed -n "/^$told/,\$s/^screenshot: \(.*\.jpg\)$/\1/p" | head -1)
  if [ -z "$hint" ]; then
    echo "$JOB: no picture after $what was told" >&2
    return 1
  fi
  use_picture "$BIN/kickoff_window_job/$(basename "$hint")"
  if gui_colour 215 145 30 75 60 111 86 689 12 && ! gui_colour 215 145 30 75 3 784 86 16 12; then
    echo "$JOB: $what shows whole on the notice bar"
  else
    echo "$JOB: $what is not whole on the notice bar" >&2
    return 1
  fi
}
# The mouse control's hint at the first kick-off; the keyboard control's
# keys once Keyboard is chosen in the second half.
hint_whole "own control: mouse control told at the kick-off" "the mouse control's hint" || status=1
hint_whole "own control: keyboard control's keys told" "the keyboard control's keys" || status=1
exit "$status"
