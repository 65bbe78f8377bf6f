#!/usr/bin/env bash
# Play by hand: the loopback test server with the scenario world.scn (the
# account "tester", password "letmein", two characters, owned clothes,
# tickets and an action, goods in the shops, a club with a second member,
# a player on line ("Rover") to add as a friend by name, missions played,
# a lobby and a room for one person whose start begins a normal match
# against computer players at the game's real speed) on the port
# server.cfg names, for as long as the client runs, and the client in its
# window.
#   tools/play.sh [build folder]     (build/release by default)
# Without a display the window opens under xvfb-run when it is installed.
set -uo pipefail
BUILD=${1:-build/release}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" 2>/dev/null && pwd)" || { echo "play: no installation folder in $BUILD (build it first)" >&2; exit 1; }
for f in "$BIN/yardball" "$BIN/launcher" "$BIN/testserver" "$BIN/server.cfg"; do
  [ -e "$f" ] || { echo "play: $f is missing" >&2; exit 1; }
done
PORT=$(awk 'NR > 1 && $3 != "" { print $3; exit }' "$BIN/server.cfg")
[ -n "$PORT" ] || { echo "play: no server port in server.cfg" >&2; exit 1; }

# The fonts the client looks for in the Windows folder.
WINDIR=${YB_WINDOWS_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/yardball/windows}
FONT=/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
mkdir -p "$WINDIR/Fonts"
[ -e "$WINDIR/Fonts/times.ttf" ] || ln -sf "$FONT" "$WINDIR/Fonts/times.ttf"

LOG=$(mktemp -d)
# A day: the server outlasts any session (it ends with this script).
(cd "$LOG" && exec "$BIN/testserver" --scenario "$HERE/testserver/scenarios/world.scn" --port "$PORT" \
  --port-file "$LOG/port" --log "$LOG/server.log" --duration-ms 86400000) &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; rm -rf "$LOG"' EXIT
for _ in $(seq 1 100); do
  [ -s "$LOG/port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.05
done
[ -s "$LOG/port" ] || { echo "play: the test server did not start on port $PORT" >&2; cat "$LOG/server.log" >&2; exit 1; }
echo "play: log in as \"tester\" with the password \"letmein\""
cd "$BIN"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" ./launcher ./yardball --window
else
  ./launcher ./yardball --window
fi
