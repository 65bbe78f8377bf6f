#pragma once
// The room skill pop-up (slot 22): the special actions (three slots, keys
// 14 to 16) and the ultimate action (slot 13) the match will offer, a bag of
// owned actions of the shown kind, equipped by right click or drag and drop.
// Slot frames carry 0 to 3 for the positions 13 to 16.
#include "gui/room/RoomPopup.h"

class CStageRoomSkill : public CRoomPopup {
 public:
  static constexpr int kSpecialTab = 14;
  static constexpr int kUltimateTab = 13;

  CStageRoomSkill();

  void OnGameEquipOK(int32_t, int32_t, uint32_t) override { RequestRedraw(); }
  void OnGameEquipError(int32_t, int32_t, uint32_t) override;
  void OnGameUnloadOK(int32_t, int32_t, int32_t, uint32_t) override { RequestRedraw(); }
  void OnGameUnloadError(int32_t, int32_t) override;
  void OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) override;
  void OnGameMoveItemError(int32_t, int32_t, uint32_t) override;

 protected:
  int DefaultTab() const override { return kSpecialTab; }
  void MemberSetUp() override;
  void RefreshBagDone() override;
  void RefreshWorn() override;
  int WornKeyOf(uint32_t data) const override { return static_cast<int>(data) + 13; }
  void OnTabChosen() override { m_bRedrawWorn = true; }
  void Drop(uint32_t source, uint32_t target) override;

 private:
  bool OnSkillClick(const BRELGUI::CEventArgs& e);
  bool OnSelectClick(const BRELGUI::CEventArgs& e);

  CMemberEventFunctor<CStageRoomSkill> m_fnSkill, m_fnSelect;
};
