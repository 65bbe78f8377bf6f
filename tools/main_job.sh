#!/usr/bin/env bash
# The client's main job on the embedded default data: start the loopback
# test server (the login server and front end of the scenario
# tools/testserver/scenarios/match_job.scn, on the port server.cfg names),
# then start the client through the launcher from a copy of its
# installation folder (build/<kind>/bin) whose settings make a short match,
# with an input script that logs in with the scenario's test account and
# goes into a room. The server starts a normal match there; the client
# fills the empty seats with computer players, plays the match to its
# result and comes back to the room; then the script quits. Success: the
# client ends normally and its console log shows the login, the kick-off,
# the end of the match, the result and the way back to the room.
#
# The credentials are in the input script, never on a command line.
set -uo pipefail
BUILD=${1:?usage: main_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "main job: no installation folder in $BUILD" >&2; exit 1; }
# YB_MAIN_JOB_SCENARIO and YB_MAIN_JOB_SCRIPT name another scenario and
# input script, YB_MAIN_JOB_SECONDS another time limit (the windowed job's,
# which draws every frame) and YB_MAIN_JOB_WANTS a file of the console
# lines that must appear instead of the match's (one a line), and
# YB_MAIN_JOB_PERIOD another length of each half in seconds (20) and
# YB_MAIN_JOB_CONSOLE_COPY where the console log is kept afterwards and
# YB_MAIN_JOB_WORK_NOTE a file that takes the run's folder (whose
# install/console.html grows as the client prints) and
# YB_MAIN_JOB_NAME the name the test server's kept log takes (main_job) and
# YB_MAIN_JOB_TRACE_COPY a path whose ".first" (and ".second", with a second
# client) take each client's per-frame match trace (YB_MATCH_TRACE) and
# YB_MAIN_JOB_MISSING a data file (<folder>/<file> under Resource) the
# run's copy lacks, as in a damaged installation, and YB_MAIN_JOB_STATUS
# the client's wanted exit status (0) and YB_MAIN_JOB_CLOCK_SCALE how many
# times faster than real time the clients' engine clocks and the test
# server's scenario timers run (1; the time limit stays real seconds).
SCENARIO=${YB_MAIN_JOB_SCENARIO:-$HERE/testserver/scenarios/match_job.scn}
SCRIPT=${YB_MAIN_JOB_SCRIPT:-$HERE/testserver/scenarios/match_job.script}
SCALE=${YB_MAIN_JOB_CLOCK_SCALE:-1}
[[ $SCALE =~ ^([1-9]|1[0-6])$ ]] || { echo "main job: YB_MAIN_JOB_CLOCK_SCALE=$SCALE is no factor in 1..16" >&2; exit 1; }
LIMIT=${YB_MAIN_JOB_SECONDS:-170}
for f in "$BIN/yardball" "$BIN/launcher" "$BIN/testserver" "$SCENARIO" "$SCRIPT" "$BIN/server.cfg" \
         "$BIN/Resource/xml/setting.xml"; do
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

# The run's folder sits beside the installation, so its copy of the
# programs can be hard links.
WORK=$(mktemp -d "$BIN/../main_job.XXXXXX")
[ -n "${YB_MAIN_JOB_WORK_NOTE:-}" ] && echo "$WORK" > "$YB_MAIN_JOB_WORK_NOTE"
SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The installation's copy: every file linked, the data folder mirrored by
# links except the settings, which make a match of two 20-second halves
# with a 4-second break (the client runs from its own folder, so the copy
# is what it reads).
# YB_MAIN_JOB_SECOND_SCRIPT starts a second client beside the first, from
# its own copy and settings folder, with that input script; its console log
# must show each line of YB_MAIN_JOB_SECOND_WANTS.
make_install() {
  local run=$1
  mkdir -p "$run"
  for f in "$BIN"/*; do
    name=$(basename "$f")
    [ "$name" = Resource ] && continue
    [ "$name" = console.html ] && continue
    # The options and the mission's control types a client saves beside
    # itself (one played by hand in the folder leaves them): linked, the
    # job's own client would write through to them for every later job.
    case "$name" in KJPOption.dat | missioncontrol.ini) continue ;; esac
    ln "$f" "$run/$name" 2>/dev/null || cp -a "$f" "$run/$name"
  done
  mkdir -p "$run/Resource/xml"
  for f in "$RES"/*; do
    case "$(basename "$f")" in
      xml) ;;
      # The official replays are opened for writing and locked while the
      # browser lists them: each run its own copy, never the shipped files.
      Replay) cp -a "$f" "$run/Resource/Replay" ;;
      *) ln -s "$f" "$run/Resource/$(basename "$f")" ;;
    esac
  done
  if [ -n "${YB_MAIN_JOB_MISSING:-}" ]; then
    local folder=${YB_MAIN_JOB_MISSING%%/*}
    rm -f "$run/Resource/$folder"
    mkdir -p "$run/Resource/$folder"
    for f in "$RES/$folder"/*; do
      [ "$folder/$(basename "$f")" = "$YB_MAIN_JOB_MISSING" ] || ln -s "$f" "$run/Resource/$folder/$(basename "$f")"
    done
  fi
  for f in "$RES"/xml/*; do
    [ "$(basename "$f")" = setting.xml ] || ln -s "$f" "$run/Resource/xml/$(basename "$f")"
  done
  sed -e "s/name=\"periodTime\" value=\"[0-9]*\"/name=\"periodTime\" value=\"${YB_MAIN_JOB_PERIOD:-20}\"/" \
      -e 's/name="halfTime" value="[0-9]*"/name="halfTime" value="4"/' \
      "$RES/xml/setting.xml" > "$run/Resource/xml/setting.xml"
}
RES=$(readlink -f "$BIN/Resource")
RUN=$WORK/install
make_install "$RUN"
SECOND=${YB_MAIN_JOB_SECOND_SCRIPT:-}
RUN2=$WORK/install2
[ -n "$SECOND" ] && make_install "$RUN2"

# The login port: the first server line of server.cfg; with
# YB_MAIN_JOB_FREE_PORT=1 a free one, written into the copy's server.cfg
# (so runs side by side do not meet on the same port).
PORT=$(awk 'NR > 1 && $3 != "" { print $3; exit }' "$BIN/server.cfg")
[ -n "$PORT" ] && [ "$PORT" -gt 0 ] 2>/dev/null || { echo "main job: no server port in server.cfg" >&2; exit 1; }
[ "${YB_MAIN_JOB_FREE_PORT:-0}" = 1 ] && PORT=0

# The server's own files (its socket error report) stay in the run's folder.
(cd "$WORK" && exec "$BIN/testserver" --scenario "$SCENARIO" --port "$PORT" --port-file "$WORK/port" \
  --log "$WORK/server.log" --duration-ms "${LIMIT}000" --clock-scale "$SCALE") &
SERVER_PID=$!
for _ in $(seq 1 100); do
  [ -s "$WORK/port" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || break
  sleep 0.05
done
[ -s "$WORK/port" ] || { echo "main job: the test server did not start on port $PORT" >&2; cat "$WORK/server.log" >&2; exit 1; }
if [ "$PORT" = 0 ]; then
  for run in "$RUN" ${SECOND:+"$RUN2"}; do
    rm -f "$run/server.cfg"
    awk -v port="$(cat "$WORK/port")" 'NR > 1 && $3 != "" && !done { $3 = port; done = 1 } { print }' \
      "$BIN/server.cfg" > "$run/server.cfg"
  done
fi

# Each client writes its matches' per-frame hashes into its own folder.
[ -n "${YB_MAIN_JOB_TRACE_COPY:-}" ] && export YB_MATCH_TRACE=match_trace.txt

# The remembered login settings go to a folder of this run, not the user's.
# The login server hands out player ids in the order the clients come, and
# the ids are the match's (its slots, kick-off and draws): the second
# client starts once the first is logged in, so the first always takes the
# scenario's player id and the second the next, however loaded the machine.
# The first client's own time limit bounds the wait. Each client keeps its
# settings and its user data (info.ini: the beginners' offers taken) in the
# run's folder: what another job's run left there would change the screens
# this one sees.
[ "$SCALE" != 1 ] && export YB_CLOCK_SCALE=$SCALE
# A job opens no browser: the pages it meets are only logged.
export YB_NO_BROWSER=${YB_NO_BROWSER:-1}
cd "$RUN"
(XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data YB_WINDOWS_DIR=$WINDIR YB_INPUT_SCRIPT=$SCRIPT timeout "$LIMIT" ./launcher ./yardball 2>&1 | tee "$WORK/client.log"
 exit "${PIPESTATUS[0]}") &
FIRST_PID=$!
SECOND_PID=
if [ -n "$SECOND" ]; then
  until grep -q 'login accepted' "$WORK/server.log" 2>/dev/null; do
    kill -0 "$FIRST_PID" 2>/dev/null || break
    sleep 0.05
  done
  (cd "$RUN2" && XDG_CONFIG_HOME=$WORK/config2 XDG_DATA_HOME=$WORK/data2 YB_WINDOWS_DIR=$WINDIR YB_INPUT_SCRIPT=$SECOND exec timeout "$LIMIT" ./launcher ./yardball \
    > "$WORK/client2.log" 2>&1) &
  SECOND_PID=$!
fi
wait "$FIRST_PID"
status=$?
# A wanted status other than 0 (a run that ends through a failure report).
if [ -n "${YB_MAIN_JOB_STATUS:-}" ] && [ "$YB_MAIN_JOB_STATUS" != 0 ]; then
  if [ "$status" -eq "$YB_MAIN_JOB_STATUS" ]; then status=0; else echo "main job: exit status $status, not $YB_MAIN_JOB_STATUS" >&2; status=1; fi
fi
if [ -n "$SECOND_PID" ]; then
  wait "$SECOND_PID"
  status2=$?
  [ "$status" -eq 0 ] && status=$status2
  echo "--- second client"
  cat "$WORK/client2.log"
fi
# The console log and the test server's log stay in the installation folder
# for a look afterwards (named after the job, so jobs side by side keep
# their own); the summary below names them.
cp -f "$RUN/console.html" "${YB_MAIN_JOB_CONSOLE_COPY:-$BIN/console.html}" 2>/dev/null
if [ -n "${YB_MAIN_JOB_TRACE_COPY:-}" ]; then
  cp -f "$RUN/match_trace.txt" "$YB_MAIN_JOB_TRACE_COPY.first" 2>/dev/null
  [ -n "$SECOND" ] && cp -f "$RUN2/match_trace.txt" "$YB_MAIN_JOB_TRACE_COPY.second" 2>/dev/null
fi
SERVER_LOG=$BIN/${YB_MAIN_JOB_NAME:-main_job}.server.log
cp -f "$WORK/server.log" "$SERVER_LOG" 2>/dev/null

# A console log's lines as they were printed: tags stripped and the escaped
# characters back.
console_text() {
  sed -e 's/<[^>]*>//g' -e 's/&quot;/"/g' -e "s/&#39;/'/g" -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' "$1" 2>/dev/null
}
CONSOLE=$(console_text "$RUN/console.html")
missing=()
wants=('Logged in to' 'Normal match prepared' 'match started: mode 1' 'kick-off' 'match over'
       'match result received: valid' 'Back from the match' 'back to the room')
if [ -n "${YB_MAIN_JOB_WANTS:-}" ]; then
  [ -e "$YB_MAIN_JOB_WANTS" ] || { echo "main job: $YB_MAIN_JOB_WANTS is missing" >&2; exit 1; }
  mapfile -t wants < <(grep -v '^#' "$YB_MAIN_JOB_WANTS" | grep -v '^$')
fi
# A wanted line starting with "!" must not appear (here, in a second
# client's wanted lines and in YB_MAIN_JOB_SERVER_WANTS, the test server's
# log); one starting with "!>" must not appear after the first line that
# shows the wanted line before it.
last=
for want in "${wants[@]}"; do
  case "$want" in
    '!>'*)
      at=$(grep -n -m1 -- "$last" <<<"$CONSOLE" | cut -d: -f1)
      [ -n "$last" ] && [ -n "$at" ] && tail -n +"$at" <<<"$CONSOLE" | grep -- "${want#!>}" >/dev/null &&
        missing+=("must not show after $last: ${want#!>}") ;;
    '!'*) grep -q -- "${want#!}" <<<"$CONSOLE" && missing+=("must not show: ${want#!}") ;;
    *) grep -q -- "$want" <<<"$CONSOLE" || missing+=("$want"); last=$want ;;
  esac
done
# Lines no run may print, whatever the job: a missing animation's empty
# stand-in, a layout binding an event to no handler, a screen or reply
# that is not built yet, a result whose goals are not the match's.
while IFS= read -r line; do
  missing+=("must not show: $line")
done < <(grep -E 'no animation ".*"; using an empty one|which the screen does not handle|is not built yet|the server.s result counts the goals' <<<"$CONSOLE" |
  sort -u | head -n 20)
check_wants() {
  local file=$1 text=$2 label=$3 line
  [ -n "$file" ] || return 0
  while IFS= read -r line; do
    case "$line" in
      '' | '#'*) ;;
      '!'*) grep -q -- "${line#!}" <<<"$text" && missing+=("$label must not show: ${line#!}") ;;
      *) grep -q -- "$line" <<<"$text" || missing+=("$label: $line") ;;
    esac
  done <"$file"
}
[ -n "$SECOND" ] && check_wants "${YB_MAIN_JOB_SECOND_WANTS:-}" "$(console_text "$RUN2/console.html")" "second client"
check_wants "${YB_MAIN_JOB_SERVER_WANTS:-}" "$(cat "$WORK/server.log")" "test server"
if [ "$status" -eq 0 ] && [ ${#missing[@]} -eq 0 ] && [ -n "${YB_MAIN_JOB_WANTS:-}" ]; then
  echo "main job: every line of $YB_MAIN_JOB_WANTS is in the console log (test server's log: $SERVER_LOG)"
  exit 0
fi
if [ "$status" -eq 0 ] && [ ${#missing[@]} -eq 0 ]; then
  echo "main job: the client logged in, played a normal match against computer players and came back to the room:"
  grep -E 'Logged in to|Normal match prepared|match started|match [0-9]+: |match result received|Back from the match|back to the room' \
    <<<"$CONSOLE" | sed 's/^/  /'
  # The person's input (how many presses land depends on the pacing).
  grep -E '^own control: kind' <<<"$CONSOLE" | head -n 8 | sed 's/^/  /'
  echo "  (the console log: ${YB_MAIN_JOB_CONSOLE_COPY:-$BIN/console.html}; the test server's log: $SERVER_LOG)"
  exit 0
fi
# A failed run shows the end of the server's log, which is where a
# conversation that went wrong shows first.
echo "--- test server (last 80 lines of $SERVER_LOG)" >&2
tail -n 80 "$WORK/server.log" >&2
echo "main job: exit status $status; missing from the console log: ${missing[*]}" >&2
exit 1
