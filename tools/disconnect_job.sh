#!/usr/bin/env bash
# A connection lost in the middle of a normal match (scenario_job.sh with
# disconnect_job.*): the test server closes the client's links; the match
# ends once, the disconnection notice shows and its OK ends the client.
set -uo pipefail
BUILD=${1:?usage: disconnect_job.sh <build folder>}
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scenario_job.sh" disconnect_job "$BUILD"
