#!/usr/bin/env bash
# The first basic mission by real X input events: under xvfb-run, xdotool
# logs in, opens the mission mode from the menu bar (its first group
# button, then the mission button), picks "Collect Boxes" on the mission
# list, opens its panel and starts it, presses Print Screen on the pitch,
# plays it (a click on each crate of the ring in turn), presses Print
# Screen on the result panel once it is won, and leaves through the result
# panel's Quit and the list's exit back to the menus (the mission job's scenario,
# tools/testserver/scenarios/mission_xinput.*). Success: the console lines
# of mission_xinput.wants (a medal among them); the picture on the
# pitch shows the pitch's green and the corner flags' orange;
# the result's picture is taken while the result panel shows.
#   tools/mission_xinput_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mission_xinput_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mission xinput job"
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-360}
. "$HERE/xinput_common.sh"
start_client mission_xinput mission_job

drive() {
  log_in || return 1
  step "room list: the own character stands beside the list" 60 || return 1
  # The menu bar's first group button; once its group has slid in, its
  # mission button.
  click 44 13
  sleep 2
  step "Loading state: starting game mode 3" 120 295 13 || return 1
  step "mission states received" 60 || return 1
  sleep 3
  click 248 131   # the first basic mission on the list
  sleep 1
  click 506 510   # its panel
  sleep 1
  step 'mission 0 "Collect Boxes" started' 30 485 491 || return 1   # the panel's start
  step "script effect eff_crate_glow shown" 90 || return 1
  sleep 1
  picture 1 || return 1
  # The person plays: a click on the pitch sends the own player through the
  # next crate (the camera follows him: each click is the crate's place on
  # the screen from where he stopped, half a step past the last one).
  # Each crate is looked for every 0.1 s, so the next click comes as soon
  # as he has stopped.
  local k=0 p t
  for p in "281 250" "243 250" "286 236" "551 236" "557 250" "584 300" "612 367" "625 395" "230 395" "188 367"; do
    k=$((k + 1))
    # shellcheck disable=SC2086
    click $p
    t=0
    until seen "mission counter: $k/10"; do
      [ "$t" -ge 200 ] && { echo "$JOB: crate $k was not collected" >&2; return 1; }
      sleep 0.1
      t=$((t + 1))
    done
    sleep 0.15
  done
  # The result panel shows for its last five seconds of match frames,
  # which a fast window runs in less: its picture is taken on its mark,
  # and checked below to come before the list is back.
  step "mission result panel:" 240 || return 1
  picture 2 || return 1
  step "mission result panel closed" 30 549 468 || return 1   # the result panel's Quit
  step "Loading state: back to the menus" 120 628 510 || return 1   # the list's exit
}
drive_client
status=$?
saved_pictures 2 || exit 1
# The result's picture is the result's: its console line comes after the
# result panel's and before the mission states that bring the list back
# (the second answer after the panel: the panel asks for its mission's
# record first, the way back to the coach for them all).
plain_console() { sed "s/<[^>]*>//g" "$YB_MAIN_JOB_CONSOLE_COPY"; }
awk '/^mission result panel:/ { r = 1 } /^screenshot: / { n++; if (n == 2) { exit !(r && states < 2) } }
  r && /^mission states received/ { states++ }' < <(plain_console) || {
  echo "$JOB: the result's picture was taken after the list came back" >&2
  status=1
}
# The pitch's grass, and the corner flags' orange cloths (a few pixels each
# at the far corners).
shows_pitch "${SHOTS[0]}" || status=1
"$BIN/imagecheck" --colour 250 120 20 50 8 "${SHOTS[0]}" >/dev/null || {
  echo "$JOB: no flag in ${SHOTS[0]}" >&2
  status=1
}
mkdir -p "$BIN/mission_xinput_job" && cp -f "${SHOTS[@]}" "$BIN/mission_xinput_job/"
exit "$status"
