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
    setup.looks.push_back(std::move(look));
  }
}

void CPracticeMode::Update() {
  if (IsPlayback() || !m_trigger) return;
  if (m_trigger(kScanR) == kKeyTrigPressed) TriggerRandomItems();
}

bool CPracticeMode::TriggerRandomItems() {
  return QueueOwnAction(matchinput::kItem,
                        SActionRecord{static_cast<uint8_t>(m_setup.ownId & 0xFF), 0, kItemRecordRandomItems});
}
