#!/usr/bin/env bash
# The main job in the game window: the same login, room, match, result and
# way back (tools/main_job.sh), windowed (an X server of xvfb-run when no
# display is set, else SDL's offscreen driver), its input script pressing
# Print Screen every few seconds. Success: the main job's checks pass and
# the screenshots saved during the match show something (imagecheck).
#   tools/window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "window job: no installation folder in $BUILD" >&2; exit 1; }
[ -x "$BIN/imagecheck" ] || { echo "window job: $BIN/imagecheck is missing" >&2; exit 1; }
DOCS=$(mktemp -d)
trap 'rm -rf "$DOCS"' EXIT
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/match_job_window.script
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-400}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" "$HERE/main_job.sh" "$BUILD"
else
  [ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
  "$HERE/main_job.sh" "$BUILD"
fi
status=$?
shots=("$DOCS"/VORA/*.jpg)
[ -e "${shots[0]}" ] || { echo "window job: no screenshot was saved" >&2; exit 1; }
echo "window job: ${#shots[@]} screenshots"
"$BIN/imagecheck" "${shots[@]}"
shown=$?
# Keep the pictures beside the installation for a look afterwards.
mkdir -p "$BIN/window_job" && cp -f "${shots[@]}" "$BIN/window_job/"
[ "$status" -eq 0 ] && [ "$shown" -eq 0 ]
