#!/usr/bin/env bash
# The menu bar's GM help button in the game window (an X server of
# xvfb-run when no display is set, else SDL's offscreen driver), pictured
# (tools/testserver/scenarios/gm_mail_window.*, on the star gauge window
# job's scenario): the pointer on the button shows its tip, a click opens
# the GM mail pop-up, and the mail typed there is sent. Success: the
# console lines of gm_mail_window.wants and the server's of
# gm_mail_window.server.wants; in the first picture the button (GUI
# 736,2 28x21) shows its "GM" speech bubble, white with dark letters and
# none of the mailbox envelope's flap; in the second the pop-up's panel
# lies opaque over the room list and the chat panel beside it, with its
# title above the boxes and the typed subject dark in its box.
#   tools/gm_mail_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: gm_mail_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="GM mail window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/star_gauge_window.scn YB_MAIN_JOB_SCRIPT=$S/gm_mail_window.script
export YB_MAIN_JOB_WANTS=$S/gm_mail_window.wants YB_MAIN_JOB_SERVER_WANTS=$S/gm_mail_window.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-240}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=gm_mail_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/gm_mail_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" gm_mail_window
if [ "${#shots[@]}" -lt 2 ]; then
  echo "GM mail window job: ${#shots[@]} of 2 pictures were saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
check "the GM bubble's white in the button" gui_colour 255 255 255 40 40 739 4 22 12
check "the bubble's dark letters" gui_colour 40 30 20 50 6 741 5 18 10
check "no envelope flap in the button" "$BIN/imagecheck" --away $(gui_box 739 4 22 12) 60 60 80 18 97 "$f"
use_picture "${shots[1]}"
check "the pop-up's panel opaque over the chat panel, below its body box" "$BIN/imagecheck" --near $(gui_box 214 432 190 22) 224 230 241 26 80 "$f"
check "the typed subject dark in its box" gui_colour 0 0 0 90 20 222 150 120 26
check "the pop-up's title over its boxes" gui_colour 26 42 108 60 20 220 84 200 26
for what in "${failed[@]}"; do echo "GM mail window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "${#failed[@]}" -eq 0 ] && echo "GM mail window job: the GM help button shows its bubble and opens the GM mail pop-up"
exit "$status"
