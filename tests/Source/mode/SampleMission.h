#pragma once
// The tests' sample mission "Dribble Basics" (tests/Source/mode/data/mission)
// in the list's first place: the ball through the corner-flag gates in
// order, then the lent item. The shipped first mission is another task; the
// sample keeps the tests of the mission flow on one fixed drill.
#include <string>

#include "mode/MissionMode.h"
#include "data/MissionTable.h"

inline bool UseSampleMission(CMissionMode& mode) {
  const std::string root = std::string(YB_SOURCE_DIR) + "/tests/Source/mode/data/mission/";
  CMissionTable sample;
  if (!sample.LoadMissionInfoFrom(root + "MissionInfo.xml")) return false;
  SMissionInfo* first = mode.Table().GetMissionById(0);
  const SMissionInfo* drill = sample.GetMissionById(0);
  if (!first || !drill || drill->Name != "Dribble Basics") return false;
  *first = *drill;
  mode.SetScriptRoot(root + "script/");
  mode.SetXmlRoot(root + "xml/");
  return true;
}
