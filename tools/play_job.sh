#!/usr/bin/env bash
# A person's match in the game window, as tools/play.sh starts it, driven
# by the input script play.script through the window's input: the login
# form, the menus into the room, the room's start, a normal match against
# computer players at the game's real speed and clicks on the pitch that
# run the own player (tools/scenario_job.sh with play.scn, .script and
# .wants; under xvfb-run when no display is set, else SDL's offscreen
# driver). It passes when the console shows every line of play.wants, the
# own player went toward the clicked points and the pictures of the match
# show something; they stay in
# build/<kind>/bin/play_job/.
#   tools/play_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: play_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "play job: no installation folder in $BUILD" >&2; exit 1; }
DOCS=$(mktemp -d)
trap 'rm -rf "$DOCS"' EXIT
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_CONSOLE_COPY=$BIN/play.console.html
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  "$HERE/x_server.sh" 1024x768x24 "$HERE/scenario_job.sh" play "$BUILD"
else
  [ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
  "$HERE/scenario_job.sh" play "$BUILD"
fi
status=$?
# The own player goes where the pointer clicked.
moved=$("$HERE/moved_toward_clicks.sh" "$YB_MAIN_JOB_CONSOLE_COPY")
echo "play job: the own player went toward $moved of the clicked points"
[ "$moved" -ge 2 ] || status=1
shots=("$DOCS"/VORA/*.jpg)
[ -e "${shots[0]}" ] || { echo "play job: no screenshot was saved" >&2; exit 1; }
shown=0
for f in "${shots[@]}"; do "$BIN/imagecheck" "$f" >/dev/null && shown=$((shown + 1)); done
echo "play job: $shown of ${#shots[@]} pictures show something"
mkdir -p "$BIN/play_job" && cp -f "${shots[@]}" "$BIN/play_job/"
[ "$status" -eq 0 ] && [ $((2 * shown)) -gt ${#shots[@]} ]
