/*
 * Holds the item data of one match and builds its item actors on a restore. Load copies the
 * set-up, takes the tuning values and fills two maps keyed by id, from the data manager or,
 * without one, from files. The lookups read those maps and answer null or 0 for an unknown id, so
 * Load or the setters have to come first. Pointers they hand out lead into the maps and end with
 * the next Load.
 */
#include "actor/ItemSystem.h"

#include <iterator>

#include "Engine/app/BrelOutput.h"
#include "actor/ActorContext.h"
#include "actor/ItemActors.h"
#include "actor/SpecialObjects.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "data/ItemTable.h"

SSpecialSettings SSpecialSettings::Current() {
  SSpecialSettings s;
  if (g_pGameSetting == nullptr) return s;
  const CGameSetting& g = *g_pGameSetting;
  s.taskKickDelay = g.TaskKickDelay;
  s.taskLoopKickDelay = g.TaskLoopKickDelay;
  s.taskSuddenKickDelay = g.TaskSuddenKickDelay;
  s.taskSuperKickDelay = g.TaskSuperKickDelay;
  s.taskHeadHoldContinue = g.TaskHeadHoldContinue;
  s.taskPassSignDelay = g.TaskPassSignDelay;
  s.suddenKickRate = g.SuddenKickRate;
  s.usingSAPointDivisor = g.UsingSAPointDivisor;
  s.usingUAPointDivisor = g.UsingUAPointDivisor;
  s.airFriction = g.airFriction;
  return s;
}

void CMatchItems::Load(const SMatchItemSetup& setup, int32_t fps) {
  m_setup = setup;
  m_tuning = SSpecialSettings::Current();
  // Load may run again: entries left by an earlier Load or by SetSetting and SetRecord go here.
  m_settings.clear();
  m_records.clear();
  const auto take = [this](const CItemTable& table) {
    // Keyed by Index, so a later record with the same Index replaces the earlier one.
    table.ForEach([&](const SItemRecord& r) { m_records[r.Index] = SMatchItemRecord{r.Fury, r.HasBall}; });
  };
  // The game's tables, as the data manager loaded them at start-up.
  if (g_pGameDataManager != nullptr) {
    m_settings = g_pGameDataManager->m_mapActionItemSettings;
    take(g_pGameDataManager->m_apItems);
    // An empty table is only reported; with a data manager present the files are not tried.
    if (m_settings.empty()) BREL_Print("match items: the data manager holds no action-item settings\n");
    return;
  }
  // Headless tools have no data manager: the same files under the set-up's
  // folder, the item table under the localized data root.
  const std::string root = setup.dataRoot.empty() ? std::string(".") : setup.dataRoot;
  // An fps of 0 or less counts as 60. A failed load prints a line and the match goes on without
  // those settings.
  if (!LoadActionItemSettings(root + "/" + CGameDataManager::kActionItemFile,
                              static_cast<uint32_t>(fps > 0 ? fps : 60), m_settings))
    BREL_Print("match items: no action-item settings under %s\n", root.c_str());
  std::string itemFile = CGameDataManager::kItemInfoFile;
  // The file name has to contain "%s": without it find gives npos and replace throws
  // std::out_of_range.
  itemFile.replace(itemFile.find("%s"), 2, DataServices().GetResourceRoot());
  CItemTable table;
  if (!table.LoadItemInfo(root + "/" + itemFile)) BREL_Print("match items: no item table under %s\n", root.c_str());
  take(table);
}

const SActionItemSetting* CMatchItems::Setting(int32_t id) const {
  const auto it = m_settings.find(id);
  return it != m_settings.end() ? &it->second : nullptr;
}

const SMatchItemRecord* CMatchItems::Record(int32_t id) const {
  const auto it = m_records.find(id);
  return it != m_records.end() ? &it->second : nullptr;
}

int32_t CMatchItems::Duration(int32_t id) const {
  const SActionItemSetting* s = Setting(id);
  return s != nullptr ? s->Effects[0].Time : 0;
}

int32_t CMatchItems::UltimateOf(int32_t playerId) const {
  const SMatchPlayerItems* p = m_setup.Find(playerId);
  return p != nullptr ? p->ultimateId : 0;
}

SMatchItemSetup SampleMatchItems(const std::vector<int32_t>& playerIds) {
  SMatchItemSetup s;
  s.enabled = true;
  s.roomRule = 1;
  for (int32_t id : {6000, 6000, 6002, 6005, 6006, 6007, 6009, 6010, 6011, 6012, 6015, 6017, 6018}) s.dropList.push_back(id);
  s.dropDistance = 3.0f;
  s.dropperRule = "./Resource/map/default/xml/transport.xml";
  s.dropperPosition = "0 0 6";
  static constexpr int32_t kStart[][3] = {
      {6010, 6011, 6000}, {6017, 6018, 6002}, {6009, 6012, 6005}, {6015, 6016, 6006}, {6013, 6014, 6007}};
  for (size_t i = 0; i < playerIds.size(); ++i) {
    SMatchPlayerItems p;
    p.playerId = playerIds[i];
    // Both choices wrap: the sixth player (i = 5) gets ultimate 5001 and the first row again,
    // 6010, 6011 and 6000.
    p.ultimateId = 5000 + static_cast<int32_t>(i % 4);
    for (int k = 0; k < 3; ++k) p.items[k] = kStart[i % std::size(kStart)][k];
    s.players.push_back(p);
  }
  return s;
}

// The ids of -1 and the null wall argument are placeholders until RestoreState fills the actor.
// Callers must expect null for an unknown kind or subtype.
std::unique_ptr<CCharacter> CreateItemActorForRestore(SActorContext& ctx, int32_t kind, int32_t id) {
  if (kind == 1001) return std::make_unique<CDefenseWall>(ctx, nullptr);
  if (kind == 1002 && id == kItemTypeBox) return std::make_unique<CItemBox>(ctx, -1, 0, BrelVec3(), false);
  if (kind != 1000) return nullptr;
  switch (id) {
    case kItemTypeBanana: return std::make_unique<CBananaObject>(ctx, -1, 0);
    case kItemTypeGasTrap: return std::make_unique<CGasTrapObject>(ctx, -1, -1, 0);
    case kItemTypeFakeBox: return std::make_unique<CItemModelObject>(ctx, -1, 0);
    case kItemTypeShoutWord: return std::make_unique<CShoutWord>(ctx, -1);
    default: return nullptr;
  }
}
