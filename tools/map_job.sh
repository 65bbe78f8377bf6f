#!/usr/bin/env bash
# A room match on one map with NPCs (the scenario map_<name>.scn names the
# room's map and what the test character carries), played by the shipped
# program through the main job (tools/main_job.sh) with halves of 60
# seconds, on a free loopback port. The input is map_match.script (hands
# off: the match follows its seed alone), or map_summon.script (the item
# key pressed) when the scenario gives the character an item, or the map's
# own map_<name>.script where it has one. A room for two people (no
# computer players) names its second client's input map_<name>.second.script
# or else takes map_people.second.script, the second person standing idle
# (map_<name>.second.wants, where there is one, the lines that client must
# show). Success: every line of map_<name>.wants is in the console log:
# what the map's NPCs and crowds did in the match; and the views of play
# (the match view's record every 30 steps, YB_VIEW_RECORD_STEPS: a run
# without a window takes no pictures) under a camera that follows the own
# player have him inside the view in four fifths of them.
set -uo pipefail
MAP=${1:?usage: map_job.sh <map name> <build folder>}
BUILD=${2:?usage: map_job.sh <map name> <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export YB_MAIN_JOB_SCENARIO=$HERE/testserver/scenarios/map_$MAP.scn
export YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/map_match.script
grep -q '^item ' "$YB_MAIN_JOB_SCENARIO" && YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/map_summon.script
[ -e "$HERE/testserver/scenarios/map_$MAP.script" ] && YB_MAIN_JOB_SCRIPT=$HERE/testserver/scenarios/map_$MAP.script
export YB_MAIN_JOB_WANTS=$HERE/testserver/scenarios/map_$MAP.wants
if grep -q '^extra_account ' "$YB_MAIN_JOB_SCENARIO"; then
  SECOND=$HERE/testserver/scenarios/map_$MAP.second.script
  [ -e "$SECOND" ] || SECOND=$HERE/testserver/scenarios/map_people.second.script
  export YB_MAIN_JOB_SECOND_SCRIPT=$SECOND
  [ -e "$HERE/testserver/scenarios/map_$MAP.second.wants" ] &&
    export YB_MAIN_JOB_SECOND_WANTS=$HERE/testserver/scenarios/map_$MAP.second.wants
fi
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_PERIOD=${YB_MAIN_JOB_PERIOD:-60}
export YB_MAIN_JOB_FREE_PORT=1
export YB_MAIN_JOB_NAME=map_$MAP
export YB_MAIN_JOB_CONSOLE_COPY=${YB_MAIN_JOB_CONSOLE_COPY:-$(cd "$BUILD/bin" && pwd)/console_map_$MAP.html}
export YB_VIEW_RECORD_STEPS=${YB_VIEW_RECORD_STEPS:-30}
"$HERE/main_job.sh" "$BUILD"
status=$?
# The team-side, tracking and follow views keep him in the picture
# wherever he runs: by a stand or a goal line the view had swung and
# zoomed, and left him behind the net or under the picture.
read -r followed seen < <(sed 's/<[^>]*>//g' "$YB_MAIN_JOB_CONSOLE_COPY" | awk '
  /^match view: camera [016] 1 / { n++; if (match($0, / own [-0-9.]+ [-0-9.]+ in;/)) s++ }
  END { print n + 0, s + 0 }')
echo "map_$MAP: the own player is in $seen of the $followed views of play whose camera follows him"
[ "$followed" -gt 0 ] && [ $((5 * seen)) -ge $((4 * followed)) ] || status=1
exit $status
