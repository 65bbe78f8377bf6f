#!/usr/bin/env bash
# The chat in the game window (an X server of xvfb-run when no display is
# set, else SDL's offscreen driver), pictured
# (tools/testserver/scenarios/chat_window.*): the room list's chat view
# after a channel line with an emotion face, a whisper to oneself and the
# refused team channel; then the training ground's match until the coach has
# given his second tip, then the refused yelling channel and a whisper
# typed there. Success: the console lines of chat_window.wants (the
# coach's line without a label), no line of the coach with "(#"; in the
# picture the chat view holds the normal line's black, the whisper's pink,
# the system line's blue and the face's yellow, and the tab of the view on
# show is held down; a line the flood limit refused stays in the input on
# the selection's blue, and the input typed full has a red edge; in the
# match's picture the game view holds the coach's white, the system line's
# blue and the whisper's pink.
#   tools/chat_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: chat_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="chat window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/chat_window.scn YB_MAIN_JOB_SCRIPT=$S/chat_window.script
export YB_MAIN_JOB_WANTS=$S/chat_window.wants YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_PERIOD=${YB_MAIN_JOB_PERIOD:-60}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=chat_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/chat_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
run_in_window
status=$?
collect_shots "$CONSOLE" chat_window
if [ "${#shots[@]}" -lt 1 ]; then
  echo "chat window job: no picture was saved" >&2
  exit 1
fi
if sed 's/<[^>]*>//g' "$CONSOLE" | grep '^chat line of type [0-9]*: (#' >/dev/null; then
  echo "chat window job: a chat line is labelled with an emotion code" >&2
  status=1
fi
# The room list's chat view (its "all" view, 7,357 323x141 of the GUI).
use_picture "${shots[0]}"
check "normal line's black" gui_colour 0 0 0 40 40 7 357 323 141
check "whisper's pink" gui_colour 228 0 225 70 40 7 357 323 141
check "system line's blue" gui_colour 0 12 255 70 40 7 357 323 141
check "emotion face's yellow" gui_colour 255 214 60 50 20 7 357 323 141
# The "all" tab, on show, is held down (the pushed face) with its mark
# along its foot (the tab row from 3,336, the tab 64 x 18).
check "the shown tab held down" gui_colour 158 168 189 12 150 3 336 64 18
check "the shown tab's mark" gui_colour 42 86 198 30 40 3 348 64 6
# The refused line stays in the input (50,527 185x27), marked on the
# selection's blue; typed over past the limit, the full input's edge.
if [ "${#shots[@]}" -lt 3 ]; then
  failed+=("no pictures of the refused line and the full input")
else
  use_picture "${shots[1]}"
  check "the refused line marked" gui_colour 64 115 217 30 60 50 527 185 27
  use_picture "${shots[2]}"
  check "the full input's edge" gui_colour 227 56 26 40 60 48 525 189 31
fi
# The training match's closed chat: its game view over the pitch at the
# left (14,278 320x180 of the GUI) holds the coach's tip in its white, the
# refused yelling channel's system line in the light blue the pitch takes
# for it and the whisper's pink.
if [ "${#shots[@]}" -lt 4 ]; then
  failed+=("no picture of the match's game view")
else
  use_picture "${shots[3]}"
  check "the coach's white in the game view" gui_colour 255 255 255 40 80 14 278 320 180
  check "the system line's light blue in the game view" gui_colour 156 210 255 40 40 14 278 320 180
  check "the whisper's pink in the game view" gui_colour 228 0 225 70 40 14 278 320 180
fi
for what in "${failed[@]}"; do echo "chat window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] || status=1
[ "${#failed[@]}" -eq 0 ] && echo "chat window job: the chat view shows each line in its colour and the face; the shown tab, the refused line and the full input are marked; the match's game view shows the coach's, the system's and the whisper's lines in their colours"
exit "$status"
