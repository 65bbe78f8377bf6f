#!/usr/bin/env bash
# How many clicks on the pitch the own player went toward, from a console
# log: from one click's record to the next one (a second or two later, the
# same half) he stands closer to the first click's point than he stood
# when it was made.
#   tools/moved_toward_clicks.sh <console.html>
sed 's/<[^>]*>//g' "${1:?usage: moved_toward_clicks.sh <console.html>}" 2>/dev/null |
  sed -n 's/^own control: kind 0 at (\([-0-9.]*\), [-0-9.]*, \([-0-9.]*\)) flag [0-9]*, frame \([0-9]*\), own player at (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4 \5/p' |
  awk '{
    if (have && $3 - frame < 150) {
      before = (tx - px) ^ 2 + (tz - pz) ^ 2; after = (tx - $4) ^ 2 + (tz - $5) ^ 2
      if (before > 1 && after < before) closer++
    }
    tx = $1; tz = $2; frame = $3; px = $4; pz = $5; have = 1
  } END { print closer + 0 }'
