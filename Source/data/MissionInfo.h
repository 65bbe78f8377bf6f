#pragma once
// One mission of the single-player mission mode, as read from
// MissionInfo.xml, plus the results the server sends for it. The mission
// table, the mission mode and the mission screens pass it around; a copy is
// deep.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"

struct SMissionInfo {
  int32_t MissionID = 0;
  BrelString Name;  // the record's identity: the default record is "NULLMISSION"
  BrelString MapRootName;
  BrelString Desc;
  int32_t Class = 0;
  int32_t Medal = 0;  // best medal: -1 none, 0 gold, 1 silver, 2 bronze
  int32_t MissionType = 0;
  int32_t Level = 0;
  uint8_t Reserved1 = 0;
  uint8_t StateReceived = 0;  // completed: the server's results name this mission
  uint8_t Opened = 0;
  uint8_t Reserved2 = 0;
  int32_t ResultType = 0;  // the mission task treats 1 specially
  int32_t Type = 0;
  float Bronze = 0.0f;
  float Silver = 0.0f;
  float Gold = 0.0f;
  BrelString BronzeGoal;
  BrelString SilverGoal;
  BrelString GoldGoal;
  BrelString BronzeRewardDesc;
  BrelString SilverRewardDesc;
  BrelString GoldRewardDesc;
  BrelString BronzeRewardType;
  BrelString SilverRewardType;
  BrelString GoldRewardType;
  int32_t BronzeRewardValue = 0;
  int32_t SilverRewardValue = 0;
  int32_t GoldRewardValue = 0;
  float OwnResult = 0.0f;   // the player's best result, from the server (0: none yet)
  float ServerBest = 0.0f;  // best result on the server (0: none yet)
  BrelWString ServerBestHolder;
  std::vector<int32_t> ExtraIDs;  // never in the file
  int32_t Time = 0;               // hundredths of a second
  std::vector<int32_t> StageIDs;
  std::vector<int32_t> InterfaceIDs;
  std::vector<int32_t> PlayerSAIDs;
  std::vector<int32_t> PlayerUAIDs;
  std::vector<int32_t> PlayItemIDs;
  uint8_t Push = 0;
  uint8_t MapTree = 0;

  // True when the names differ. Only the names count: this is how every
  // caller tells a real mission from the default record.
  bool NameDiffers(SMissionInfo other) const;
  // True when this record is (named like) the default record.
  bool IsNullMission() const;
};

// The default record: mission id 1, name "NULLMISSION", everything else 0,
// false or empty. Lookups that find no mission hand out a copy owned by
// their table, so no caller can alter this one.
extern const char kNullMissionName[];
const SMissionInfo& NullMissionInfoRecord();
inline const SMissionInfo& NullMissionInfo = NullMissionInfoRecord();
