#!/usr/bin/env bash
# Runs a command under an X server of its own: x_server.sh WxHxD command [args...]
# The server takes a free display itself (-displayfd) and the command gets
# it in DISPLAY with a cookie of its own. (xvfb-run -a picks its number
# before its server holds it: two jobs started together could share one
# server, the second client meeting the first's cookie or screen size.)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 WxHxD command [args...]" >&2; exit 2; }
screen=$1; shift
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "x_server.sh: $tool is missing" >&2; exit 1; }
done
dir=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
cookie=$(mcookie)
# The server reads every cookie of the file whatever display it names; the
# client's entry is added once the display is known.
xauth -q -f "$dir/auth" add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$dir/auth" 3>"$dir/display" 2>"$dir/server.log" &
server=$!
for _ in $(seq 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "x_server.sh: the X server did not start:" >&2; cat "$dir/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "x_server.sh: no display from the X server in 30 s" >&2; exit 1; }
display=$(tr -dc 0-9 < "$dir/display")
xauth -q -f "$dir/auth" add ":$display" . "$cookie"
export DISPLAY=":$display" XAUTHORITY="$dir/auth"
rc=0
"$@" || rc=$?
exit $rc
