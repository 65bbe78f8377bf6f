#!/usr/bin/env bash
# Compares two matches' per-frame state hashes, frame by frame, as the
# client writes them to the file YB_MATCH_TRACE names ("match live" or
# "match playback", then "<frame> <hash>" for every confirmed frame, then
# "end <frame>" on the match's last frame).
#
#   compare_traces.sh <label> <file> <match> <label> <file> <match>
#
# <match> is the match's place in its file (1 the first). Success (0): both
# matches reached their end, on the same frame, through the same states.
# Otherwise (1) the line names the first frame where they part: a hash that
# differs, a frame one of them lacks, or an end the other did not reach.
set -uo pipefail
[ $# -eq 6 ] || { echo "usage: compare_traces.sh <label> <file> <match> <label> <file> <match>" >&2; exit 2; }
LA=$1 FA=$2 MA=$3 LB=$4 FB=$5 MB=$6
for f in "$FA" "$FB"; do
  [ -r "$f" ] || { echo "compare traces: $f is missing" >&2; exit 1; }
done
# The frames of one match: "<frame> <hash>" lines, then "end <frame>" when
# it reached its end.
frames_of() {
  awk -v want="$2" '
    $1 == "match" { n++; next }
    n == want && $1 == "end" { print; exit }
    n == want && NF == 2 { print }
    n > want { exit }' "$1"
}
paste -d ' ' <(frames_of "$FA" "$MA"; echo "eof") <(frames_of "$FB" "$MB"; echo "eof") |
  awk -v la="$LA" -v lb="$LB" '
    function fail(text) { print "compare traces: " text; bad = 1; exit 1 }
    {
      fa = $1; ha = $2; fb = $3; hb = $4
      if (fa == "eof" && fb == "eof") fail(la " and " lb ": no end of the match")
      if (fa == "eof") fail("first divergent frame " fb ": " la " has no more frames (" lb " has " hb ")")
      if (fb == "eof") fail("first divergent frame " fa ": " lb " has no more frames (" la " has " ha ")")
      if (fa == "end" || fb == "end") {
        if (fa == "end" && fb == "end" && ha == hb) { ends = ha; exit 0 }
        if (fa == "end") fail("first divergent frame " fb ": " la " ended on frame " ha ", " lb " plays on")
        fail("first divergent frame " fa ": " lb " ended on frame " hb ", " la " plays on")
      }
      if (fa != fb) fail("first divergent frame " (fa < fb ? fa : fb) ": " la " steps frame " fa ", " lb " frame " fb)
      if (ha != hb) fail("first divergent frame " fa ": " la " hash " ha ", " lb " hash " hb)
      if (count++ == 0) first = fa
    }
    END {
      if (bad) exit 1
      if (ends == "") { print "compare traces: " la " and " lb ": no frames"; exit 1 }
      printf "compare traces: %s and %s equal on all %d frames, %s to %s (the end)\n", la, lb, count, first, ends
    }'
