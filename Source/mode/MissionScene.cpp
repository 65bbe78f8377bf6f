/*
 * Works out what a process gives the self player and the players it creates, and steps the mission
 * script as part of the match. The build functions only fill the structures passed to them, and
 * applying the result is left to the caller. Throughout, an attribute of 0 in the process data
 * means that a fallback value is used.
 */
#include "mode/MissionScene.h"

#include "data/GameSetting.h"
#include "game/MatchWorld.h"

void BuildSelfLoadout(const CMissionProcessInfo& p, const float (&base)[12], SMissionLentSet& lent,
                      SMissionSelfLoadout& self) {
  lent.Clear();
  // Both outputs are reset first, so nothing lent for an earlier process carries over.
  self = SMissionSelfLoadout{};
  for (int i = 0; i < 12; ++i) {
    if (i == 1) continue;
    self.attributes[i] = p.play.attributes[i] != 0.0f ? p.play.attributes[i] : base[i];
    self.attributeSet[i] = true;
  }
  self.furyFromAttribute = p.play.attributes[11] != 0.0f;
  if (p.play.skillType == 1) {
    lent.specialActions = true;
    self.ultimateId = p.play.slotV;
    const int32_t slots[4][3] = {{p.play.slotZ, kLentSpecialBag, 14},
                                 {p.play.slotX, kLentSpecialBag, 15},
                                 {p.play.slotC, kLentSpecialBag, 16},
                                 {p.play.slotV, kLentUltimateBag, 13}};
    // An empty slot is skipped without leaving a gap in the keys: with Z and C filled and X empty,
    // the keys are 0 and 1 while the equip slots are 14 and 16.
    for (const auto& s : slots)
      if (s[0] != 0)
        lent.items.push_back({static_cast<int32_t>(lent.items.size()), s[0], s[1], s[2]});
  }
  self.itemSlotCount = p.itemSlotCount;
  if (p.play.itemType == 1) {
    lent.matchItems = true;
    // Stops at the smaller of 3 and the slot count, so a count of 2 takes Slot_1 and Slot_2. An
    // item ID of 0 is still added, which keeps each item at its slot's position.
    for (int k = 1; k <= 3 && k <= p.itemSlotCount; ++k) self.carriedItems.push_back(p.play.itemSlots[k - 1]);
  }
}

SMissionAttributeDefaults SettingAttributeDefaults() {
  // The values are matched to the structure by position, so both lists must follow its declaration
  // order.
  if (const CGameSetting* g = g_pGameSetting)
    return {g->KickPowerMax,    g->WeakKickLimit,   g->PlayerLowSpeed,  g->StealBallMissRate, g->PlayerHighSpeed,
            g->PushMissRate,    g->AZoneEffectArea, g->AZoneActiveArea, g->furyIncrease,      g->furyInit};
  return {50.0f, 0.5f, 1.1f, 0.2f, 1.4f, 0.2f, 1.0f, 3.0f, 3.0f, 500.0f};
}

void BuildPlayerAttributes(const SMissionPlayInfo& play, const SMissionAttributeDefaults& d, float (&out)[12]) {
  // The order is that of ReadAttributes. The first default is a product: with the fallback
  // settings it is 50 * 0.5 = 25.
  const float defaults[12] = {d.kickPowerMax * d.weakKickLimit, 100.0f, d.kickPowerMax, 100.0f,
                              d.playerLowSpeed, d.stealBallMissRate, d.playerHighSpeed, d.pushMissRate,
                              d.azoneEffectArea, d.azoneActiveArea, d.furyIncrease, d.furyInit};
  for (int i = 0; i < 12; ++i) out[i] = play.attributes[i] != 0.0f ? play.attributes[i] : defaults[i];
}

int32_t MissionPlayerSex(const BrelString& group) {
  return group == "Boy" || group == "Man" || group == "Grandfa" ? 1 : 2;
}

void CMissionSceneActor::Step(CMatchWorld& world) {
  // The runner's commands reach the mode's tasks, screens and actors, which
  // a rollback does not undo: it runs on confirmed steps only.
  if (world.Confirmed()) m_runner.Step(m_host, m_processes);
}

void CMissionSceneActor::Describe(std::string& out) const {
  out += BrelString::Format("mission-script line %d running %d process %d/%d state %d", m_runner.Line(),
                            m_runner.Running() ? 1 : 0, m_runner.ProcessIndex(), m_runner.ProcessCount(),
                            m_runner.ProcessState());
}
