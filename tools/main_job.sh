#!/usr/bin/env bash
# The client's main job on the embedded default data: start the client from
# its installation folder and show where it stopped.
set -euo pipefail
BUILD=${1:?build folder}
cd "$BUILD/bin"
./yardball
