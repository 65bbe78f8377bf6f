/*
 * Turns clicks and drops in the skill pop-up into item positions and asks the client to equip,
 * unload or move what lies there. Widget numbers below 100 stand for worn slots and are shifted by
 * 13; numbers from 100 on stand for bag cells and are counted from m_nFirstKey. Nothing worn or
 * owned is changed here: the OnGame handlers receive the outcome and either ask for a redraw or
 * print an error.
 */
#include "gui/room/StageRoomSkill.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"

namespace {

using BRELGUIX::CWidget;

constexpr const char* kDefaultImage = "set:Default image:image";

const CRoomPopup::SMember kMember = {
    GUI_STAGE_ROOM_SKILL, "gui_room_skill", "gui_layout_room_skill.xml", "gui_room_skill_select%d",
    "gui_room_skill_select_label%d", 12, 4, "gui_room_skill_say_select%d", 4, 0, "gui_room_skill_scroll_big",
    "gui_room_skill_info", "gui_room_skill_bg01",
    {{"gui_room_skill_bg01", "set:room_skill_01 image:red_bg01"},
     {"gui_room_skill_bg02", "set:room_skill_04 image:red_bg02"},
     {"gui_room_skill_ua_red_bg01", "set:room_skill_05 image:ua_red_bg01"},
     {nullptr, nullptr}},
    {{"gui_room_skill_bg01", "set:room_skill_02 image:blue_bg01"},
     {"gui_room_skill_bg02", "set:room_skill_04 image:blue_bg02"},
     {"gui_room_skill_ua_red_bg01", "set:room_skill_06 image:ua_blue_bg01"},
     {nullptr, nullptr}}};

}  // namespace

CStageRoomSkill::CStageRoomSkill()
    : CRoomPopup(kMember),
      m_fnSkill(this, &CStageRoomSkill::OnSkillClick),
      m_fnSelect(this, &CStageRoomSkill::OnSelectClick) {
  RegisterHandler("MouseSkillClick", &m_fnSkill);
  RegisterHandler("MouseSelectClick", &m_fnSelect);
}

void CStageRoomSkill::MemberSetUp() {
  // Label 0 gets 14, the special tab, and label 1 gets 13, the ultimate tab. RefreshBagDone lights
  // the big labels by the same 14 - i, so the two must change together.
  for (int i = 0; i < 2; ++i) CWidget(PopupName("gui_room_skill_lab%d", i)).SetUserData(static_cast<uint32_t>(14 - i));
}

void CStageRoomSkill::RefreshBagDone() {
  CWidget("gui_room_skill_root_sa").SetVisible(m_nTab == kSpecialTab);
  CWidget("gui_room_skill_root_ua").SetVisible(m_nTab != kSpecialTab);
  for (int i = 0; i < 2; ++i) CWidget(PopupName("gui_room_skill_big_lab%d", i)).SetVisible(i == 14 - m_nTab);
}

void CStageRoomSkill::RefreshWorn() {
  for (int i = 0; i < 4; ++i) {
    // Slot 0 is position 13 under the ultimate tab, slots 1 to 3 are positions 14 to 16 under the
    // special tab. Both kinds are drawn whichever tab the bag shows.
    const uint32_t item = ItemAt(i == 0 ? kUltimateTab : kSpecialTab, 13 + i);
    CWidget(PopupName("gui_room_skill_say_select_label%d", i))
        .SetProperty("Image", item ? IconImage(item, m_vecWornIcons).c_str() : kDefaultImage);
  }
}

bool CStageRoomSkill::OnSkillClick(const BRELGUI::CEventArgs& e) {
  // With m_nFirstKey at 30, the cell numbered 102 selects key 32.
  m_nSelected = m_nFirstKey + static_cast<int>(PopupUserData(e)) - 100;
  HideTips();
  const uint32_t action = ItemAt(m_nTab, m_nSelected);
  if (PopupButton(e) == 1 && action) {
    int target = 13;
    if (m_nTab == kSpecialTab) {
      target = 14;
      // The first empty special slot is taken. With all three filled the target stays 14.
      for (int p = 14; p <= 16; ++p)
        if (!ItemAt(kSpecialTab, p)) {
          target = p;
          break;
        }
    }
    Client().SendEquip(static_cast<int16_t>(target), action);
  }
  EndClickDrag();
  return true;
}

bool CStageRoomSkill::OnSelectClick(const BRELGUI::CEventArgs& e) {
  const int p = static_cast<int>(PopupUserData(e)) + 13;
  HideTips();
  if (PopupButton(e) == 1 && ItemAt(m_nTab, p)) {
    // An unload has to name a bag key for the item, and the selection follows it there.
    const int16_t k = FirstFreeKey(m_nTab);
    Client().SendUnload(static_cast<int16_t>(p), k);
    m_nSelected = k;
  } else {
    m_nSelected = p;
  }
  m_nWantTab = m_nTab;
  m_bRedrawWorn = true;
  EndClickDrag();
  return true;
}

void CStageRoomSkill::Drop(uint32_t s, uint32_t t) {
  auto position = [this](uint32_t data) { return data < 100 ? static_cast<int>(data) + 13 : m_nFirstKey + static_cast<int>(data) - 100; };
  const int from = position(s), to = position(t);
  const uint32_t moved = ItemAt(m_nTab, from);
  if (!moved) return;
  if (s >= 100) {
    if (t < 100) Client().SendEquip(static_cast<int16_t>(to), moved);
    else Client().SendMove(moved, static_cast<int16_t>(to));
    return;
  }
  if (t < 100) {
    Client().SendMove(moved, static_cast<int16_t>(to));
  } else if (const uint32_t other = ItemAt(m_nTab, to)) {
    // Dropped on a filled cell, a worn action is not unloaded: the cell's action is equipped into
    // the slot the drag started from. An unload is sent only when the cell is empty.
    Client().SendEquip(static_cast<int16_t>(from), other);
  } else {
    Client().SendUnload(static_cast<int16_t>(from), static_cast<int16_t>(to));
  }
}

void CStageRoomSkill::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) {
  m_nSelected = static_cast<int16_t>(positionB);
  RequestRedraw();
}

void CStageRoomSkill::OnGameEquipError(int32_t, int32_t, uint32_t) { BREL_Print("Room skill equip error!\n"); }
void CStageRoomSkill::OnGameUnloadError(int32_t, int32_t) { BREL_Print("Room skill unload error!\n"); }
void CStageRoomSkill::OnGameMoveItemError(int32_t, int32_t, uint32_t) { BREL_Print("Room skill move error!\n"); }
