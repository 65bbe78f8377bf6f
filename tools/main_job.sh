#!/usr/bin/env bash
# The client's main job on the embedded default data: set up the Windows
# folder's fonts, start the client through the launcher from its
# installation folder (build/<kind>/bin) and show where it stopped.
#
# Until the login dialog exists the client is expected to pass every
# start-up check, build its network objects and stop at the login step:
# that is success. A start-up refusal (or any other end) is a failure.
set -uo pipefail
BUILD=${1:?usage: main_job.sh <build folder>}
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "main job: no installation folder in $BUILD" >&2; exit 1; }

# The Windows folder as the client finds it (YB_WINDOWS_DIR, else the XDG
# data folder); its Fonts/ must hold the font of the language.
if [ -n "${YB_WINDOWS_DIR:-}" ]; then
  WINDIR=$YB_WINDOWS_DIR
elif [ -n "${XDG_DATA_HOME:-}" ]; then
  WINDIR=$XDG_DATA_HOME/yardball/windows
elif [ -n "${HOME:-}" ]; then
  WINDIR=$HOME/.local/share/yardball/windows
else
  WINDIR=$BIN/../windows
  export YB_WINDOWS_DIR=$WINDIR
fi
FONT=/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
mkdir -p "$WINDIR/Fonts"
if [ ! -e "$WINDIR/Fonts/times.ttf" ]; then
  [ -e "$FONT" ] || { echo "main job: $FONT is missing (package fonts-liberation)" >&2; exit 1; }
  ln -sf "$FONT" "$WINDIR/Fonts/times.ttf"
fi

cd "$BIN"
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
./launcher ./yardball 2>&1 | tee "$LOG"
status=${PIPESTATUS[0]}

if [ "$status" -eq 0 ] && grep -q 'stopped at the login step' "$LOG"; then
  echo "main job: the client passed every start-up check and stopped at the login step, as expected"
  exit 0
fi
echo "main job: the client did not reach the login step (exit status $status)" >&2
exit 1
