#!/usr/bin/env bash
# The river map's match in matchsim runs its car task as the program's
# match does: registered at the scene link, cars setting off from both ends
# of the road and leaving it where it ends, for the whole match. A match of
# 20 minutes, longer than the default settings' match (37740 frames), still
# sends cars in its last minute.
#
#   matchsim_river_cars_check.sh <matchsim>   (started in the folder with Resource/)
set -uo pipefail
MATCHSIM=${1:?usage: matchsim_river_cars_check.sh <matchsim>}
out=$("$MATCHSIM" --actors --map 6 --seconds 1200 --hash-every 0 --console 2>&1)
rc=$?
status=0
[ "$rc" -eq 0 ] || { echo "matchsim river: exit $rc"; status=1; }
for want in '^=====GAME REGISTER CAR TASK FOR HANRIVER MAP!=====$' \
  '^map NPC Car: a bg01_[a-z]* sets off along the road from its north end' \
  '^map NPC Car: a bg01_[a-z]* sets off along the road from its south end' \
  '^map NPC Car: the car leaves the road'; do
  grep -q "$want" <<<"$out" || { echo "matchsim river: no line $want"; status=1; }
done
frames=$(sed -n 's/^result .* frames \([0-9]*\) hash .*/\1/p' <<<"$out")
last=$(sed -n 's/^map NPC Car: .* sets off .*(frame \([0-9]*\))$/\1/p' <<<"$out" | tail -n 1)
cars=$(grep -c '^map NPC Car: .* sets off' <<<"$out")
echo "matchsim river: $cars cars in $frames frames, the last setting off on frame ${last:-none}"
if [ -z "$frames" ] || [ -z "$last" ] || [ "$last" -le $((frames - 3600)) ]; then
  echo "matchsim river: no car in the match's last minute"
  status=1
fi
exit $status
