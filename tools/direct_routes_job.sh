#!/usr/bin/env bash
# Two clients on one machine in a peer-to-peer match over direct routes
# (scenario_job.sh with direct_routes.*). A UDP port of 127.0.0.1 is held
# for the whole run, as another program would, and both clients are told
# to try it first (YB_UDP_PORT): each reports it taken and binds the next
# free one, the UDP login names that port, the server's peer lists carry
# it, and the match data goes over the clients' own sockets.
set -uo pipefail
BUILD=${1:?usage: direct_routes_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
NOTE=$(mktemp)
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
with open(sys.argv[1], "w") as f:
    f.write(str(s.getsockname()[1]))
time.sleep(int(sys.argv[2]))
' "$NOTE" 400 &
HOLDER=$!
trap 'kill "$HOLDER" 2>/dev/null; wait "$HOLDER" 2>/dev/null; rm -f "$NOTE"' EXIT
for _ in $(seq 1 100); do
  [ -s "$NOTE" ] && break
  sleep 0.05
done
[ -s "$NOTE" ] || { echo "direct routes job: no UDP port could be held" >&2; exit 1; }
export YB_UDP_PORT=$(cat "$NOTE")
echo "direct routes job: UDP port $YB_UDP_PORT held"
"$HERE/scenario_job.sh" direct_routes "$BUILD"
