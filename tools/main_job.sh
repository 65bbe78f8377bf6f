#!/usr/bin/env bash
# The client's main job on the embedded default data: start the loopback
# test server (the login server and front end of the scenario
# tools/testserver/scenarios/login.scn, on the port server.cfg names), then
# start the client through the launcher from its installation folder
# (build/<kind>/bin) with an input script that logs in with the scenario's
# test account, lets the game run briefly and quits. Success: the client
# ends normally, logged in, with the login in its console log.
#
# The credentials are in the input script, never on a command line.
set -uo pipefail
BUILD=${1:?usage: main_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "main job: no installation folder in $BUILD" >&2; exit 1; }
SCENARIO=$HERE/testserver/scenarios/login.scn
SCRIPT=$HERE/testserver/scenarios/login.script
for f in "$BIN/yardball" "$BIN/launcher" "$BIN/testserver" "$SCENARIO" "$SCRIPT" "$BIN/server.cfg"; do
  [ -e "$f" ] || { echo "main job: $f is missing" >&2; exit 1; }
done

# The Windows folder as the client finds it (YB_WINDOWS_DIR, else the XDG
# data folder); its Fonts/ must hold the font of the language.
if [ -n "${YB_WINDOWS_DIR:-}" ]; then
  WINDIR=$YB_WINDOWS_DIR
elif [ -n "${XDG_DATA_HOME:-}" ]; then
  WINDIR=$XDG_DATA_HOME/yardball/windows
else
  WINDIR=$HOME/.local/share/yardball/windows
fi
FONT=/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
mkdir -p "$WINDIR/Fonts"
if [ ! -e "$WINDIR/Fonts/times.ttf" ]; then
  [ -e "$FONT" ] || { echo "main job: $FONT is missing (package fonts-liberation)" >&2; exit 1; }
  ln -sf "$FONT" "$WINDIR/Fonts/times.ttf"
fi

WORK=$(mktemp -d)
SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The login port: the first server line of server.cfg.
PORT=$(awk 'NR > 1 && $3 != "" { print $3; exit }' "$BIN/server.cfg")
[ -n "$PORT" ] && [ "$PORT" -gt 0 ] 2>/dev/null || { echo "main job: no server port in server.cfg" >&2; exit 1; }

# The server's own files (its socket error report) stay in the run's folder.
(cd "$WORK" && exec "$BIN/testserver" --scenario "$SCENARIO" --port "$PORT" --port-file "$WORK/port" \
  --log "$WORK/server.log" --duration-ms 120000) &
SERVER_PID=$!
for _ in $(seq 1 100); do
  [ -s "$WORK/port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.05
done
[ -s "$WORK/port" ] || { echo "main job: the test server did not start on port $PORT" >&2; cat "$WORK/server.log" >&2; exit 1; }

# The remembered login settings go to a folder of this run, not the user's.
cd "$BIN"
rm -f console.html
XDG_CONFIG_HOME=$WORK/config YB_INPUT_SCRIPT=$SCRIPT timeout 120 ./launcher ./yardball 2>&1 | tee "$WORK/client.log"
status=${PIPESTATUS[0]}
echo "--- test server"
cat "$WORK/server.log"

LINE=$(sed 's/<[^>]*>//g' console.html 2>/dev/null | grep -m1 'Logged in to')
if [ "$status" -eq 0 ] && [ -n "$LINE" ]; then
  echo "main job: the client logged in and ended normally; console log: $LINE"
  exit 0
fi
echo "main job: the client did not log in (exit status $status)" >&2
exit 1
