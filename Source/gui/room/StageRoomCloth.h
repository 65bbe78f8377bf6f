#pragma once
// The room costume pop-up (slot 21): the owned costumes of one part at a
// time, the twelve worn parts, opening packages, putting on, taking off and
// rearranging by right click or drag and drop. The menu bar opens it with
// the shop kind 36 (costumes) or 37 (accessories).
#include "gui/room/RoomPopup.h"

class CStageRoomCloth : public CRoomPopup {
 public:
  CStageRoomCloth();
  // The rate image of a bag item from its set marker and bonus sum.
  std::string RateImage(uint32_t item, bool setMarkerCounts) const;

  void OnGameEquipOK(int32_t, int32_t, uint32_t) override { RequestRedraw(); }
  void OnGameEquipError(int32_t, int32_t, uint32_t) override;
  void OnGameUnloadOK(int32_t, int32_t, int32_t, uint32_t) override { RequestRedraw(); }
  void OnGameUnloadError(int32_t, int32_t) override;
  void OnGameOpenPackageOK(int32_t, uint32_t) override { m_bRedrawBag = true; }
  void OnGameOpenPackageError(int32_t, uint32_t) override;
  void OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) override;
  void OnGameMoveItemError(int32_t, int32_t, uint32_t) override;

 protected:
  int DefaultTab() const override { return 0; }
  void MemberSetUp() override;
  void RefreshBagExtras(int cell, int key, uint32_t item) override;
  void RefreshBagDone() override;
  void RefreshWorn() override;
  int WornCategory(int key) const override { return key; }
  int TipsCategory(bool worn, int key) const override { return worn ? key : m_nTab; }
  int EmptyWornTip(int key) const override;
  uint32_t TabOfLabel(uint32_t data) const override { return data & 0xFFFF; }
  void Drop(uint32_t source, uint32_t target) override;

 private:
  bool OnClothClick(const BRELGUI::CEventArgs& e);
  bool OnSelectClick(const BRELGUI::CEventArgs& e);
  bool OnClothRest(const BRELGUI::CEventArgs& e);
  bool OnTipsEnter(const BRELGUI::CEventArgs& e);
  bool OnTipsLeave(const BRELGUI::CEventArgs& e);
  bool OnTipsMove(const BRELGUI::CEventArgs& e);
  void Equip(uint32_t item);

  CMemberEventFunctor<CStageRoomCloth> m_fnCloth, m_fnSelect, m_fnRest, m_fnTipsEnter, m_fnTipsLeave, m_fnTipsMove;
};
