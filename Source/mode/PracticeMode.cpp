#include "mode/PracticeMode.h"

#include "mode/MatchKeys.h"

CPracticeMode* g_pPracticeMode = nullptr;

CPracticeMode::CPracticeMode() : CGameModeBase(2), CSingleton<CPracticeMode>(g_pPracticeMode, this) {}

CPracticeMode::~CPracticeMode() = default;

void CPracticeMode::AdjustSetup(SMatchSetup& setup) {
  setup.intro = false;
  // The local player's room gives one slot; the partners join under slots
  // 1 and 2 with ids no player of the set-up uses.
  if (setup.slots.size() != 1) return;
  // The partners' sex and costume come from a generator of their own,
  // seeded by the match seed: every client and every replay dresses them
  // alike (the sex picks animations), and the match's draws stay put.
  CMatchRandom dress;
  dress.SetSeed(setup.seed ^ kDressSeedMix);
  int32_t next = 1;
  for (int i = 1; i <= 2; ++i) {
    while (next == setup.slots[0].playerId) ++next;
    setup.slots.push_back({next, i % 2});
    // The partner's position: one synchronised draw each. It is his
    // formation row on the map's start list, his entry his slot.
    m_partnerPosition[i - 1] = World().Random().Rand() % 3;
    SMatchPlayerLook look;
    look.playerId = next++;
    look.slot = i;
    look.row = m_partnerPosition[i - 1];
    look.name = i == 1 ? u"Player1" : u"Player2";
    DressPartner(dress, look);
    setup.looks.push_back(std::move(look));
  }
}

void CPracticeMode::DressPartner(CMatchRandom& dress, SMatchPlayerLook& look) {
  const bool male = dress.Rand() % 2 == 1;
  const int32_t costume = dress.Rand() % 6;
  look.sex = male ? 1 : 2;
  const int32_t parts[6] = {male ? 10000 : 15000, (male ? 50000 : 51000) + costume, male ? 20000 : 25000,
                            male ? 30000 : 35000, male ? 40000 : 45000, 60000};
  for (int k = 0; k < 12; ++k) look.parts[k] = k < 6 ? parts[k] : 0;
}

void CPracticeMode::Update() {
  if (IsPlayback()) return;
  m_keys.Update(*this);
  if (KeyTrigger(kScanR, m_trigger) == kKeyTrigPressed) TriggerRandomItems();
}

bool CPracticeMode::TriggerRandomItems() {
  return QueueOwnAction(matchinput::kItem,
                        SActionRecord{static_cast<uint8_t>(m_setup.ownId & 0xFF), 0, kItemRecordRandomItems});
}
