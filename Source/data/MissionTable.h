#pragma once
// The missions of the mission mode: which mission sits at which cell of the
// mission screen's grid (MissionLink.xml) and the mission records
// (MissionInfo.xml), both under the localized data root. The mission mode
// owns one table and fills it when it loads its scene. A lookup never fails:
// where there is no mission it hands out the table's default record, which
// callers recognise by name (SMissionInfo::NameDiffers).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/MissionInfo.h"

struct SMissionLink {
  int32_t PosID = -1;
  BrelString PositionName;  // row letter then column digit, "A1"
  int32_t MissionID = -1;   // -1: no mission at this cell
};

class CMissionTable {
 public:
  // The server takes at most this many ids in one mission-state request.
  static constexpr int kMaxRequestedMissions = 100;

  // Sends the mission-state request (message 0x8067): the character id and
  // the mission ids. Installed by the game client; without one the request
  // is only built.
  using StateRequestSender = std::function<void(int32_t characterId, const std::vector<int32_t>& missionIds)>;
  static void SetStateRequestSender(StateRequestSender sender);
  // Where the request takes the current character's id from; without one,
  // the data manager's current character (0 when there is none).
  static void SetCharacterIdSource(std::function<int32_t()> source);

  CMissionTable();

  // The localized data root the two files are read under (the data
  // services' root at construction unless set).
  void SetDataRoot(const std::string& root) { m_strDataRoot = root; }
  const std::string& GetDataRoot() const { return m_strDataRoot; }

  // Each replaces its map from its file. True when the file parsed and no
  // key repeated (the first entry of a repeated key stays).
  bool LoadMissionLinks();
  bool LoadMissionInfo();
  bool LoadMissionLinksFrom(const std::string& path);
  bool LoadMissionInfoFrom(const std::string& path);

  // False, and nothing changes, when the key is present.
  bool AddLink(const SMissionLink& link);
  bool AddMission(int32_t id, const SMissionInfo& info);

  int GetMissionCount() const { return static_cast<int>(m_mapMissions.size()); }
  int CountMissionsByMedal(int32_t medal) const;
  SMissionInfo* GetMissionById(int32_t id);
  // Position id of the first link (by position name) showing the mission;
  // -1 when none.
  int32_t GetPositionOfMission(int32_t missionId) const;
  static BrelString MakePositionName(int row, int column);
  SMissionInfo* FindMission(const BrelString& positionName);
  SMissionInfo* GetMissionAt(int row, int column);

  // The ids of every linked mission, in position-name order, at most
  // kMaxRequestedMissions of them.
  std::vector<int32_t> CollectLinkedMissionIds() const;
  // Asks the server for the current character's result of every linked
  // mission.
  void RequestMissionStates() const;

  const std::map<int32_t, SMissionInfo>& Missions() const { return m_mapMissions; }
  const std::map<BrelString, SMissionLink, BrelStringLess>& Links() const { return m_mapLinks; }

 private:
  SMissionInfo* DefaultRecord();

  std::map<int32_t, SMissionInfo> m_mapMissions;
  std::map<BrelString, SMissionLink, BrelStringLess> m_mapLinks;
  // What lookups without a mission return: a copy of NullMissionInfo, reset
  // on every such lookup, so a careless write through the pointer neither
  // reaches the global default nor outlives the next lookup.
  SMissionInfo m_NullMission;
  std::string m_strDataRoot;
};
