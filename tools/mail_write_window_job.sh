#!/usr/bin/env bash
# The mailbox's writing page in the game window (an X server of xvfb-run
# when no display is set, else SDL's offscreen driver): the mail writing
# job's two clients (tools/testserver/scenarios/mail_write.*), the first
# pictured on the filled page before Send. Success: the console lines of
# the job's wants files, and in the picture the page's opaque ground over
# the room list behind it, the receiver box a field holding the typed name
# beside its "To:" label, which stands on the page's ground inside its
# frame, the text box's caption and typed line, and Send and Back carrying
# their labels.
#   tools/mail_write_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: mail_write_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="mail write window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/mail_write.scn YB_MAIN_JOB_SCRIPT=$S/mail_write.script
export YB_MAIN_JOB_WANTS=$S/mail_write.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-420}
export YB_MAIN_JOB_SECOND_SCRIPT=$S/mail_write.second.script YB_MAIN_JOB_SECOND_WANTS=$S/mail_write.second.wants
export YB_MAIN_JOB_SERVER_WANTS=$S/mail_write.server.wants
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=mail_write_window
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/mail_write_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" mail_write_window
if [ "${#shots[@]}" -lt 1 ]; then
  echo "mail write window job: no picture was saved" >&2
  exit 1
fi
use_picture "${shots[0]}"
# Dark letters inside a text's box.
dark() { gui_colour 0 0 0 70 $((w * h / 16000)) "$@"; }
# The page's light ground left of Send, where the room list's chat view
# lies behind it.
check "page's ground" "$BIN/imagecheck" --near $(gui_box 150 488 150 28) 224 230 241 22 95 "$f"
check "receiver field's white" "$BIN/imagecheck" --near $(gui_box 260 88 120 20) 255 255 255 10 80 "$f"
check "receiver's name" dark 172 88 80 20
check "To: label" dark 138 86 26 18
# The label stands on the page's light ground inside its frame, clear of
# the frame's edge and of the receiver's field.
check "To: label on the page's ground" "$BIN/imagecheck" --near $(gui_box 136 84 30 20) 224 230 241 22 70 "$f"
check "text box's caption" dark 150 114 190 16
check "typed line" dark 150 136 220 16
check "Send's label" dark 470 490 50 22
check "Back's label" dark 594 490 50 22
for what in "${failed[@]}"; do echo "mail write window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "mail write window job: the writing page shows its fields and labels" || status=1
exit "$status"
