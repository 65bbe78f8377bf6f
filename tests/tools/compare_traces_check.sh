#!/usr/bin/env bash
# tools/compare_traces.sh on small traces: equal matches pass; each way two
# matches can part fails and names the first frame where they do.
set -uo pipefail
COMPARE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/compare_traces.sh"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
# The reference: a live match to its end (frames after it are not compared)
# and its playback in the same file.
printf 'match live\n0 a0\n1 a1\n2 a2\n3 a3\nend 3\n4 x4\nmatch playback\n0 a0\n1 a1\n2 a2\n3 a3\nend 3\n' >"$DIR/ref"
failed=0
check() {  # <name> <trace text> <match> <expected status> <expected text>
  printf '%b' "$2" >"$DIR/other"
  out=$("$COMPARE" reference "$DIR/ref" 1 other "$DIR/other" "$3" 2>&1)
  rc=$?
  if [ "$rc" -ne "$4" ] || ! grep -q -- "$5" <<<"$out"; then
    echo "FAIL $1: status $rc, \"$out\" (wanted $4 and \"$5\")"
    failed=1
  else
    echo "ok $1: $out"
  fi
}
check "equal" 'match live\n0 a0\n1 a1\n2 a2\n3 a3\nend 3\n' 1 0 'equal on all 4 frames, 0 to 3'
check "second match of a file" 'match live\n0 b0\nend 0\nmatch playback\n0 a0\n1 a1\n2 a2\n3 a3\nend 3\n' 2 0 'equal on all 4 frames'
check "a hash differs" 'match live\n0 a0\n1 a1\n2 b2\n3 b3\nend 3\n' 1 1 'first divergent frame 2: reference hash a2, other hash b2'
check "a frame skipped" 'match live\n0 a0\n1 a1\n3 a3\nend 3\n' 1 1 'first divergent frame 2: reference steps frame 2, other frame 3'
check "cut short" 'match live\n0 a0\n1 a1\n' 1 1 'first divergent frame 2: other has no more frames'
check "ended early" 'match live\n0 a0\n1 a1\nend 1\n' 1 1 'first divergent frame 2: other ended on frame 1'
check "plays on" 'match live\n0 a0\n1 a1\n2 a2\n3 a3\n4 a4\nend 4\n' 1 1 'first divergent frame 4: reference ended on frame 3'
check "no such match" 'match live\n0 a0\nend 0\n' 2 1 'first divergent frame 0: other has no more frames'
exit "$failed"
