/*
 * Joins the cells of the mission grid to mission records and asks the server for their results.
 * Links are keyed by position name and missions by id, so a cell lookup goes from name to link to
 * record. The two maps load independently, and a link may name a mission that has no record. The
 * state request needs only the links; its sender and optional character id source are shared by
 * all tables and must be installed before the request is made.
 */
#include "data/MissionTable.h"

#include <utility>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelStringUtil.h"
#include "common/XmlEntries.h"
#include "data/DataServices.h"
#include "data/DataText.h"
#include "data/GameDataManager.h"

using yb::data::TextToFloat;
using yb::data::TextToInt;

namespace {

// A function-local static is constructed on first use, so a sender can be installed even during
// static initialisation of another source file.
CMissionTable::StateRequestSender& Sender() {
  static CMissionTable::StateRequestSender sender;
  return sender;
}

std::function<int32_t()>& CharacterIdSource() {
  static std::function<int32_t()> source;
  return source;
}

// A list attribute: the pieces between ";" read as integers, in order (the
// engine's split skips empty pieces).
std::vector<int32_t> ReadIdList(const char* text) {
  std::vector<int32_t> ids;
  // A null attribute is treated as empty text; "3;;7" yields 3 and 7.
  for (const BrelString& piece : BrelStringUtil::Split(text ? text : "", ";")) ids.push_back(TextToInt(piece));
  return ids;
}

}  // namespace

void CMissionTable::SetStateRequestSender(StateRequestSender sender) { Sender() = std::move(sender); }

void CMissionTable::SetCharacterIdSource(std::function<int32_t()> source) { CharacterIdSource() = std::move(source); }

CMissionTable::CMissionTable() : m_NullMission(NullMissionInfo), m_strDataRoot(DataServices().GetResourceRoot()) {}

bool CMissionTable::LoadMissionLinks() { return LoadMissionLinksFrom(m_strDataRoot + "/map/mission/MissionLink.xml"); }

bool CMissionTable::LoadMissionInfo() { return LoadMissionInfoFrom(m_strDataRoot + "/map/mission/MissionInfo.xml"); }

bool CMissionTable::LoadMissionLinksFrom(const std::string& path) {
  // Cleared before the file is opened, so a failed read leaves no links rather than the old ones.
  m_mapLinks.clear();
  bool result = true;
  const bool read = yb::ForEachXmlEntry(path, "MISSIONLINKInfo", "MISSIONLINK", [&](const BREL_CXmlElem& e) {
    SMissionLink link;
    link.PosID = TextToInt(e["POSID"]);
    link.PositionName = e["POSITIONNAME"];
    link.MissionID = TextToInt(e["MISSIONID"]);
    // A repeated position makes the load return false, but reading goes on and the other entries
    // are still stored.
    if (!AddLink(link)) result = false;
  });
  return read && result;
}

bool CMissionTable::LoadMissionInfoFrom(const std::string& path) {
  // Clearing destroys the records, so pointers from earlier mission lookups must not be used after
  // a reload.
  m_mapMissions.clear();
  bool result = true;
  const bool read = yb::ForEachXmlEntry(path, "MissionInfo", "MissionInfo", [&](const BREL_CXmlElem& e) {
    SMissionInfo m;
    m.MissionID = TextToInt(e["MISSIONID"]);
    m.Name = e["Name"];
    m.MapRootName = e["MapRootName"];
    m.Desc = e["Desc"];
    m.Class = TextToInt(e["Class"]);
    m.MissionType = TextToInt(e["MissionType"]);
    m.Level = TextToInt(e["Level"]);
    m.Opened = TextToInt(e["Opened"]) != 0;
    m.ResultType = TextToInt(e["ResultType"]);
    m.Type = TextToInt(e["TYPE"]);
    m.Bronze = TextToFloat(e["BRONZE"]);
    m.Silver = TextToFloat(e["SILVER"]);
    m.Gold = TextToFloat(e["GOLD"]);
    m.BronzeGoal = e["BronzeGoal"];
    m.SilverGoal = e["SilverGoal"];
    m.GoldGoal = e["GoldGoal"];
    m.BronzeRewardDesc = e["BronzeRewardDesc"];
    m.SilverRewardDesc = e["SilverRewardDesc"];
    m.GoldRewardDesc = e["GoldRewardDesc"];
    m.BronzeRewardType = e["BronzeRewardType"];
    m.SilverRewardType = e["SilverRewardType"];
    m.GoldRewardType = e["GoldRewardType"];
    m.BronzeRewardValue = TextToInt(e["BronzeRewardValue"]);
    m.SilverRewardValue = TextToInt(e["SilverRewardValue"]);
    m.GoldRewardValue = TextToInt(e["GoldRewardValue"]);
    m.Time = TextToInt(e["Time"]);
    m.StageIDs = ReadIdList(e["StageID"]);
    m.InterfaceIDs = ReadIdList(e["InterfaceID"]);
    m.PlayerSAIDs = ReadIdList(e["PlayerSAID"]);
    m.PlayerUAIDs = ReadIdList(e["PlayerUAID"]);
    m.PlayItemIDs = ReadIdList(e["PlayItemID"]);
    m.Push = TextToInt(e["Push"]) != 0;
    m.MapTree = TextToInt(e["MapTree"]) != 0;
    // Not in the file: no results until the server sends them.
    m.Medal = -1;
    m.OwnResult = 0;
    m.ServerBest = 0;
    m.ServerBestHolder.clear();
    m.StateReceived = 0;
    m.Reserved1 = 0;
    m.Reserved2 = 0;
    if (!AddMission(m.MissionID, m)) result = false;
  });
  return read && result;
}

bool CMissionTable::AddLink(const SMissionLink& link) { return m_mapLinks.emplace(link.PositionName, link).second; }

// The key is not compared with info.MissionID. FindMission goes by the key while GetMissionById
// goes by the field, so callers should pass the same value for both.
bool CMissionTable::AddMission(int32_t id, const SMissionInfo& info) { return m_mapMissions.emplace(id, info).second; }

// Passing -1 counts the missions without a medal, which includes each one freshly read from the
// file.
int CMissionTable::CountMissionsByMedal(int32_t medal) const {
  int count = 0;
  for (const auto& [id, m] : m_mapMissions)
    if (m.Medal == medal) ++count;
  return count;
}

SMissionInfo* CMissionTable::DefaultRecord() {
  // Handed out afresh each time: whatever a caller wrote into it before is gone.
  m_NullMission = NullMissionInfo;
  // Every miss in this table returns the same address, so a later miss also resets what an earlier
  // caller still points to.
  return &m_NullMission;
}

// Scans the records' own MissionID instead of using the map key; if several match, the one with
// the lowest key wins.
SMissionInfo* CMissionTable::GetMissionById(int32_t id) {
  for (auto& [key, m] : m_mapMissions)
    if (m.MissionID == id) return &m;
  return DefaultRecord();
}

// Searching for -1 matches the first cell without a mission and returns that cell's position id.
int32_t CMissionTable::GetPositionOfMission(int32_t missionId) const {
  for (const auto& [name, link] : m_mapLinks)
    if (link.MissionID == missionId) return link.PosID;
  return -1;
}

BrelString CMissionTable::MakePositionName(int row, int column) {
  // Sized to two characters first so that both can be assigned by index. Row 2, column 4 gives
  // "C5"; the letter and digit form holds for rows 0 to 25 and columns 0 to 8.
  BrelString name(2, '\0');
  name[0] = static_cast<char>('A' + row);
  name[1] = static_cast<char>('1' + column);
  return name;
}

SMissionInfo* CMissionTable::FindMission(const BrelString& positionName) {
  auto link = m_mapLinks.find(positionName);
  // The -1 test comes before the record lookup, so an empty cell gives the default record whatever
  // the mission map holds.
  if (link == m_mapLinks.end() || link->second.MissionID == -1) return DefaultRecord();
  auto mission = m_mapMissions.find(link->second.MissionID);
  if (mission == m_mapMissions.end()) return DefaultRecord();
  return &mission->second;
}

SMissionInfo* CMissionTable::GetMissionAt(int row, int column) { return FindMission(MakePositionName(row, column)); }

std::vector<int32_t> CMissionTable::CollectLinkedMissionIds() const {
  std::vector<int32_t> ids;
  int skipped = 0;
  for (const auto& [name, link] : m_mapLinks) {
    if (link.MissionID == -1) continue;
    // Ids are not made unique: a mission linked from two cells takes two of the 100 places. With
    // 102 linked cells, the last two by name are counted as skipped.
    if (static_cast<int>(ids.size()) < kMaxRequestedMissions)
      ids.push_back(link.MissionID);
    else
      ++skipped;
  }
  if (skipped > 0)
    BREL_Print(1, "MissionLink.xml: %d linked missions beyond the first %d left out of the state request", skipped,
               kMaxRequestedMissions);
  return ids;
}

void CMissionTable::RequestMissionStates() const {
  std::vector<int32_t> ids = CollectLinkedMissionIds();
  int32_t characterId = 0;
  // An installed source decides alone, even when it returns 0; the data manager is asked only if
  // there is none.
  if (CharacterIdSource()) {
    characterId = CharacterIdSource()();
  } else if (g_pGameDataManager) {
    if (const SCharacterRecord* current = g_pGameDataManager->GetCurCharacter())
      characterId = current->GetCharacterId();
  }
  // The sender is called even when the id list is empty or the character id is 0.
  if (Sender()) Sender()(characterId, ids);
}
