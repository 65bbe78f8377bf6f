/*
 * Reads four XML exports into in-memory tables and answers small queries on duty rights and
 * uniform rows. The four loaders share no state, so each can also run alone to refresh its own
 * table. The three map loaders assign by id, so the last node with an id wins, while the uniform
 * loader writes into a fixed two-row array.
 */
#include "data/GuildTables.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelString.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;

// The loaders' results are dropped, so a file that fails does not keep the following ones from
// loading.
void CGuildTables::Load(const std::string& dataRoot) {
  LoadDuty(dataRoot + "/Export/GUILD_Duty.xml");
  LoadLevel(dataRoot + "/Export/GUILD_Level.xml");
  LoadPower(dataRoot + "/Export/GUILD_Power.xml");
  LoadAvatar(dataRoot + "/Export/GUILD_Avatar.xml");
}

bool CGuildTables::LoadDuty(const std::string& path) {
  m_mapGuildDuty.clear();
  return yb::ForEachXmlEntry(path, "GUILD_Duty", "Node", [&](const BREL_CXmlElem& n) {
    m_mapGuildDuty[TextToInt(n["GUILD_Duty_id"])] = TextToInt(n["GUILD_Duty_right"]);
  });
}

bool CGuildTables::LoadLevel(const std::string& path) {
  m_mapGuildLevel.clear();
  return yb::ForEachXmlEntry(path, "GUILD_Level", "Node", [&](const BREL_CXmlElem& n) {
    SGuildLevelInfo level;
    level.Name = BrelString(n["GUILD_Level_name"]).ToWString();
    level.ReqNum = TextToInt(n["GUILD_Level_reqnum"]);
    level.ReqPoint = TextToInt(n["GUILD_Level_reqpoint"]);
    level.ReqItem = TextToInt(n["GUILD_Level_reqitem"]);
    level.ReqItemCount = TextToInt(n["GUILD_Level_reqitemcount"]);
    level.MaxNum = TextToInt(n["GUILD_Level_maxnum"]);
    // Attribute names count from 1 and the array from 0: GUILD_Prop_1_max goes to PropMax[0],
    // GUILD_Prop_8_max to PropMax[7].
    for (size_t p = 0; p < level.PropMax.size(); ++p) {
      char name[100];
      std::snprintf(name, sizeof(name), "GUILD_Prop_%d_max", static_cast<int>(p + 1));
      level.PropMax[p] = static_cast<uint8_t>(TextToInt(n[name]));
    }
    m_mapGuildLevel[TextToInt(n["GUILD_Level_id"])] = std::move(level);
  });
}

bool CGuildTables::LoadPower(const std::string& path) {
  m_mapGuildPower.clear();
  return yb::ForEachXmlEntry(path, "GUILD_Power", "Node", [&](const BREL_CXmlElem& n) {
    SGuildPowerInfo power;
    power.P[0] = 0;
    power.C[0] = 0;
    // Here the number in the name is the key itself: p_level_3 goes to P[3] and c_level_3 to C[3].
    for (int level = 1; level <= 10; ++level) {
      char name[100];
      std::snprintf(name, sizeof(name), "p_level_%d", level);
      power.P[level] = TextToInt(n[name]);
      std::snprintf(name, sizeof(name), "c_level_%d", level);
      power.C[level] = TextToInt(n[name]);
    }
    m_mapGuildPower[TextToInt(n["id"])] = std::move(power);
  });
}

bool CGuildTables::LoadAvatar(const std::string& path) {
  // The order is the column order of m_aGuildAvatar: hair lands in column 0, a_back in column 11.
  // Reordering the names changes what a reader of GetAvatarRow finds at each position.
  static const char* const kSlots[kAvatarSlots] = {"hair",   "face",   "upper",  "lower", "shoe",   "pr",
                                                   "a_face", "a_body", "a_hand", "a_arm", "a_foot", "a_back"};
  return yb::ForEachXmlEntry(path, "GUILD_Avatar", "Node", [&](const BREL_CXmlElem& n) {
    const int32_t sex = TextToInt(n["sex"]);
    // The value becomes a row index into a two-row array, so anything else has to be stopped
    // before the writes below.
    if (sex < 0 || sex > 1) {
      BREL_Print(1, "%s: uniform node with sex %d (not 0 or 1) skipped", path.c_str(), sex);
      return;
    }
    for (int s = 0; s < kAvatarSlots; ++s) m_aGuildAvatar[sex][s] = TextToInt(n[kSlots[s]]);
  });
}

int32_t CGuildTables::GetDutyRight(int32_t dutyId) const {
  auto it = m_mapGuildDuty.find(dutyId);
  return it == m_mapGuildDuty.end() ? 0 : it->second;
}

bool CGuildTables::CanUseClubChat(int32_t dutyId) const {
  // An unknown duty has mask 0 and is refused. Only bit 16 counts: 0x30000 passes, 0x0FFFF does
  // not.
  return (static_cast<uint32_t>(GetDutyRight(dutyId)) & kClubChatRight) != 0;
}

const int32_t* CGuildTables::GetAvatarRow(int32_t sex) const {
  if (sex < 0 || sex > 1) return nullptr;
  return m_aGuildAvatar[sex];
}
