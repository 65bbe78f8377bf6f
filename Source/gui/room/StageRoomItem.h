#pragma once
// The room item pop-up (slot 23): the stackable match items of the bag with
// their stack numbers and the three item slots, kept packed from the first
// slot. An equipped slot holds one piece: equipping from a stack splits one
// off first and equips it when the split arrives; an unloaded piece joins a
// stack of its kind when one is there.
#include "gui/room/RoomPopup.h"

class CStageRoomItem : public CRoomPopup {
 public:
  static constexpr int kCategory = 15;
  static constexpr int kFirstSlot = 17;

  CStageRoomItem();
  void SetState(int state) override;
  // The digit images a stack count shows: tens (or the default picture), units.
  static void StackDigits(int16_t count, std::string& tens, std::string& units);
  int PendingEquipSlot() const { return m_nPendingEquipSlot; }
  int MergeKey() const { return m_nMergeKey; }

  void OnGameEquipOK(int32_t, int32_t, uint32_t) override;
  void OnGameEquipError(int32_t, int32_t, uint32_t) override;
  void OnGameUnloadOK(int32_t character, int32_t newPosition, int32_t oldPosition, uint32_t item) override;
  void OnGameUnloadError(int32_t, int32_t) override;
  void OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) override;
  void OnGameMoveItemError(int32_t, int32_t, uint32_t) override;
  void OnGameSeparateItemOK(int32_t character, uint32_t source, int32_t count, const ItemBlockBytes* record,
                            const int32_t* values, size_t valueCount) override;
  void OnGameSeparateItemError(uint32_t, int32_t, int32_t) override;
  void OnGameStackUpItemOK(int32_t, uint32_t, int32_t remaining, uint32_t target, int32_t) override;
  void OnGameStackUpItemError(int32_t, uint32_t, uint32_t) override;

 protected:
  int DefaultTab() const override { return kCategory; }
  void MemberSetUp() override;
  void RefreshBagExtras(int cell, int key, uint32_t item) override;
  void RefreshBagDone() override;
  void RefreshWorn() override;
  void OnTabChosen() override { m_bRedrawWorn = true; }
  void Drop(uint32_t source, uint32_t target) override;

 private:
  bool OnItemClick(const BRELGUI::CEventArgs& e);
  bool OnSelectClick(const BRELGUI::CEventArgs& e);
  void FindFreeItemSlot();
  uint32_t IndexOf(uint32_t item) const;  // the item-table id, 0 for none
  int16_t CountOf(uint32_t item) const;
  void PaintCount(const char* tensFormat, const char* unitsFormat, int i, uint32_t item);

  CMemberEventFunctor<CStageRoomItem> m_fnItem, m_fnSelect;
  int m_nPendingEquipSlot = -1;
  int m_nMergeKey = -1;
};
