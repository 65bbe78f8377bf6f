/*
 * Drives the level-up screen by a numeric state: entering 1 or 3 resets the selection and the
 * groups, and Show then works out levels and prices from the character record and repaints.
 * Hovering records a widget name, a click turns that name into the selected group, and the message
 * box carries the action its Yes button performs. Yes sends the two requests but changes no level
 * itself; the record is edited when OnGameLevelUpOK brings an answer. m_groups and m_nSelected are
 * shared by the computing, painting and sending steps.
 */
#include "gui/front/StageLevelUp.h"

#include "Engine/app/BrelOutput.h"
#include "data/AccountData.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/FrontClient.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiServices.h"
#include "gui/StageModel.h"
#include "gui/WidgetArgs.h"
#include "net/client/ItemBlock.h"

namespace {

using BRELGUIX::CWidget;
using widget_args::Args;
using widget_args::Left;
using widget_args::Name;
using L = SLevelupTable;

// A bit, not a count: it is ORed into the GUI flags so that the other flags stay as they are.
constexpr uint32_t kBusyPlain = 2;  // the plain waiting box
constexpr int kConfirmAction = 1;
constexpr int kTextQuestion = 2400;
constexpr int kTextGroupFirst = 2401;

// A level's row of a level-table column; null for levels without one.
const SLevelupEntry* Row(int column, int level) {
  // Levels count from 1 and rows from 0, so level 3 reads index 2. Level 0 has no row, and callers
  // must expect null.
  if (level < 1 || level > L::kLevelCount) return nullptr;
  return &FrontClient()->Levelup().attributes[column][level - 1];
}

// Level 0 has no row yet still reads "0%"; another level outside the table gives an empty text.
std::string Percent(int column, int level) {
  if (level == 0) return "0%";
  const SLevelupEntry* r = Row(column, level);
  return r ? std::to_string(r->first) + "%" : std::string();
}

void SetText(const std::string& name, const std::string& text) { CWidget(name).SetText(text.c_str()); }

}  // namespace

// Here a and b index the level bytes of the character record and are also the numbers sent with a
// raise, while tableA and tableB choose level-table columns. A row's position is the group number
// found in widget names, m_nSelected and the text numbers, so reordering the rows changes all of
// these.
const CStageLevelUp::SGroupAttributes CStageLevelUp::kGroupAttributes[kGroups] = {
    {2, L::KICKPOWER, 10, L::FURYINC},
    {1, L::STARPOINTUP, 3, L::KICKPREISION},
    {4, L::DRIBBLESPEED, 6, L::RUNNINGSPEED},
    {5, L::KEEPING, 7, L::BALANCE}};

CStageLevelUp::CStageLevelUp() {
  using H = bool (CStageLevelUp::*)(const BRELGUI::CEventArgs&);
  static const std::pair<const char*, H> kHandlers[] = {
      {"OnMouseClickDone", &CStageLevelUp::OnMouseClickDone},
      {"OnMouseClickAttribute", &CStageLevelUp::OnMouseClickAttribute},
      {"OnMouseEnterAttribute", &CStageLevelUp::OnMouseEnterAttribute},
      {"OnMouseLeaveAttribute", &CStageLevelUp::OnMouseLeaveAttribute},
      {"OnMouseClickLevelup", &CStageLevelUp::OnMouseClickLevelup},
      {"OnMouseClickMsgBoxOK", &CStageLevelUp::OnMouseClickNothing},
      {"OnMouseClickMsgBoxCancel", &CStageLevelUp::OnMouseClickNothing},
      {"OnMouseClickMsgBoxYes", &CStageLevelUp::OnMouseClickMsgBoxYes},
      {"OnMouseClickMsgBoxNo", &CStageLevelUp::OnMouseClickMsgBoxNo}};
  // RegisterHandler gets pointers into this vector. The space is reserved first because growing
  // later would move the functors and leave those pointers dangling.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
}

CStageLevelUp::~CStageLevelUp() { stage_model::Delete(m_pModel); }

// The path is kept in a member because the returned pointer must outlive the call; the next call
// replaces it.
const char* CStageLevelUp::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_tc.xml";
  return m_strPath.c_str();
}

void CStageLevelUp::Rebuild3DScene() {
  m_pModel = stage_model::BuildBeside(*this, m_pModel, FrontClient()->Character(), "player_shop_node");
}

void CStageLevelUp::OnClose() { stage_model::Delete(m_pModel); }

// States above 4 are dropped before the base class hears of them. States 1 and 3 are set up alike,
// 2 leaves for the room list, and 0 and 4 hide the widgets, with 0 also rebuilding the scene.
void CStageLevelUp::SetState(int state) {
  if (state > 4) return;
  CStage::SetState(state);
  switch (state) {
    case 0:
      SetWidgetChildrenVisible(GetName(), false);
      Rebuild3DScene();
      break;
    case 1:
    case 3:
      SetWidgetChildrenVisible(GetName(), true);
      Rebuild3DScene();
      // A name left from an earlier visit would let a click select a group that the pointer is not
      // on.
      m_strHovered.clear();
      m_nSelected = 0;
      for (int i = 0; i < 7; ++i) {
        BRELGUIX::CEditboxWidget box(Name("tc_lv_%d_text", i));
        box.SetText("");
        box.SetReadOnly(true);
      }
      for (int g = 0; g < kGroups; ++g) {
        // The checkbox carries its group number as user data; OnMouseClickAttribute and
        // PaintSelection read it back from there.
        CWidget(Name("tc_attrgroup%d_checkbox", g)).SetUserData(static_cast<uint32_t>(g));
        m_groups[static_cast<size_t>(g)] = SGroup{};
        for (int t = 0; t < 3; ++t)
          BRELGUIX::CEditboxWidget(Name("tc_attrgroup%d_", g) + std::to_string(t) + "_text").SetReadOnly(true);
      }
      // Comes after the children were made visible, which would include the box. ShowMsgBox
      // refuses to open while the box is visible, so leaving it shown would block the question.
      CWidget("tc_msg").SetVisible(false);
      break;
    case 2:
      if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
      SetWidgetChildrenVisible(GetName(), false);
      if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 16);
      break;
    case 4:
      SetWidgetChildrenVisible(GetName(), false);
      break;
    default:
      break;
  }
}

void CStageLevelUp::OnCameraAnimaionOver(int camera) {
  if (stage_model::FinishShopCameraMove(camera, GetState(), GUI_STAGE_TC)) SetState(1);
}

void CStageLevelUp::Show(bool visible, bool active) {
  CStage::Show(visible, active);
  // In the other states the panel is not in use, so nothing is computed or painted.
  if (GetState() != 1 && GetState() != 3) return;
  PaintSelection();
  ComputeGroups();
  PaintGroups();
}

void CStageLevelUp::ComputeGroups() {
  const SCharacterRecord* c = FrontClient()->Character();
  if (!c) return;
  const uint8_t* levels = c->m_aData + profile::kAttributes;
  for (int g = 0; g < kGroups; ++g) {
    const SGroupAttributes& at = kGroupAttributes[g];
    SGroup& group = m_groups[static_cast<size_t>(g)];
    // A group has one level and one price, so both attributes must stand at the same level.
    // Between the two answers to one raise they differ, and the group then keeps its last level
    // and price but cannot be raised.
    if (levels[at.a] != levels[at.b]) {
      group.canRaise = false;
      continue;
    }
    group.level = levels[at.a];
    const SLevelupEntry* a = Row(at.tableA, group.level);
    const SLevelupEntry* b = Row(at.tableB, group.level);
    // A level without a row has no price to pay, so it cannot be raised.
    group.kind = a ? a->kind : 1;
    // The price is the sum of both rows. With rows costing 4 and 6 the price is 10, so a balance
    // of 10 is enough and 9 is not. The currency comes from the first attribute's row alone.
    group.price = a && b ? static_cast<int32_t>(a->second + b->second) : 0;
    // Starts at 0, so a kind other than 1 or 2 can cover no price above 0.
    int64_t balance = 0;
    if (group.kind == 1) balance = yb::LoadLE<uint16_t>(c->m_aData + CCharacterBlock::kFullStars);
    else if (group.kind == 2) balance = FrontClient()->Coins();
    group.canRaise = a && b && balance >= group.price && group.level < kMaxLevel;
  }
}

void CStageLevelUp::PaintGroups() {
  for (int g = 0; g < kGroups; ++g) {
    const SGroup& group = m_groups[static_cast<size_t>(g)];
    // At level 10 there is no next level, so its number and price are left blank and the "max"
    // mark is shown.
    const bool maxed = group.level >= kMaxLevel;
    const std::string stem = Name("tc_attrgroup%d_", g);
    SetText(stem + "0_text", std::to_string(group.level));
    SetText(stem + "1_text", maxed ? std::string() : std::to_string(group.level + 1));
    SetText(stem + "2_text", maxed ? std::string() : std::to_string(group.price));
    if (group.kind == 1) CWidget(stem + "icon").SetVisible(!maxed);
    CWidget(stem + "max").SetVisible(maxed);
  }
}

void CStageLevelUp::PaintSelection() {
  const bool valid = ValidSelection();
  for (int g = 0; g < kGroups; ++g) {
    BRELGUIX::CCheckboxWidget box(Name("tc_attrgroup%d_checkbox", g));
    box.SetSelected(static_cast<int32_t>(box.GetUserData()) == m_nSelected);
    const bool mine = g == m_nSelected;
    for (const char* part : {"grouptitle", "attrtitle0", "attrtitle1"})
      CWidget(Name("tc_attrgroup%d_", g) + part).SetVisible(mine);
  }
  CWidget button("tc_levelup");
  button.SetVisible(valid);
  // The validity test must stand first: it keeps an index outside the four groups from reaching
  // m_groups.
  button.SetEnabled(valid && m_groups[static_cast<size_t>(m_nSelected)].canRaise);
  if (!valid) {
    for (int i = 0; i < 7; ++i) SetText(Name("tc_lv_%d_text", i), "");
    return;
  }
  const SGroup& group = m_groups[static_cast<size_t>(m_nSelected)];
  const SGroupAttributes& at = kGroupAttributes[m_nSelected];
  const int lv = group.level;
  const bool maxed = lv >= kMaxLevel;
  SetText("tc_lv_0_text", std::to_string(lv));
  SetText("tc_lv_1_text", maxed ? std::string() : std::to_string(lv + 1));
  SetText("tc_lv_2_text", maxed ? std::string() : std::to_string(group.price));
  // Texts 3 and 4 hold the first attribute's percentage now and after a raise, 5 and 6 the
  // second's. At level 4 they come from the rows of levels 4 and 5.
  SetText("tc_lv_3_text", Percent(at.tableA, lv));
  SetText("tc_lv_4_text", maxed ? std::string() : Percent(at.tableA, lv + 1));
  SetText("tc_lv_5_text", Percent(at.tableB, lv));
  SetText("tc_lv_6_text", maxed ? std::string() : Percent(at.tableB, lv + 1));
  CWidget("tc_attrgroup_icon").SetVisible(!maxed);
  CWidget("tc_attrgroup_max").SetVisible(maxed);
}

void CStageLevelUp::ShowMsgBox(const std::u16string& text, const char* font, int buttons, int action) {
  CWidget box("tc_msg");
  // The first message wins: while the box is open, a further call changes neither its text nor its
  // action.
  if (box.IsVisible()) return;
  box.SetVisible(true);
  box.SetUserData(static_cast<uint32_t>(action));
  BRELGUIX::CMultiLineEditboxWidget message("tc_message_text");
  message.SetReadOnly(true);
  if (font) message.SetFont(font);
  message.SetTextW(text);
  const char* const kButtons[] = {"tc_message_ok", "tc_message_yes", "tc_message_no", "tc_message_cancel"};
  // Bit 0 is OK, bit 1 Yes, bit 2 No and bit 3 Cancel. A value of 6 is 2 + 4 and shows Yes and No.
  for (int b = 0; b < 4; ++b) CWidget(kButtons[b]).SetVisible((buttons >> b) & 1);
}

void CStageLevelUp::OnGameLevelUpOK(int32_t, int32_t attribute, int32_t price) {
  const int16_t index = static_cast<int16_t>(attribute);
  const uint16_t cost = static_cast<uint16_t>(price);
  BREL_Print("LevelUp OK!\n");
  SCharacterRecord* c = FrontClient()->Character();
  // The index becomes an offset into the record, so a negative one or one past the last attribute
  // must change nothing.
  if (!c || index < 0 || index >= profile::kAttributeCount) return;
  uint8_t& level = c->m_aData[profile::kAttributes + static_cast<size_t>(index)];
  ++level;
  CCharacterBlock block(c->m_aData);
  // Stops at 0 instead of wrapping: 30 stars less a cost of 12 leave 18, but 5 less 12 would
  // become 65529 in 16 bits.
  block.SetFullStars(cost < block.FullStars() ? static_cast<uint16_t>(block.FullStars() - cost) : 0);
}

void CStageLevelUp::OnGameLevelUpError(int32_t, int32_t) { BREL_Print("LevelUp Error...\n"); }

bool CStageLevelUp::OnMouseClickDone(const BRELGUI::CEventArgs& e) {
  if (Left(e)) SetState(2);
  return true;
}

bool CStageLevelUp::OnMouseClickAttribute(const BRELGUI::CEventArgs& e) {
  // The group is taken from the widget last entered, not from the click event, so a click with no
  // hover recorded selects nothing.
  if (Left(e) && !m_strHovered.empty()) m_nSelected = static_cast<int32_t>(CWidget(m_strHovered).GetUserData());
  return true;
}

bool CStageLevelUp::OnMouseEnterAttribute(const BRELGUI::CEventArgs& e) {
  if (const auto* a = Args(e)) m_strHovered = a->GetWidgetName();
  return true;
}

bool CStageLevelUp::OnMouseLeaveAttribute(const BRELGUI::CEventArgs&) {
  m_strHovered.clear();
  return true;
}

bool CStageLevelUp::OnMouseClickLevelup(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || !ValidSelection()) return true;
  const SGuiServices& svc = GuiServices();
  // The group's name follows the question; group 2 takes text 2403.
  const std::u16string text =
      svc.GetResString(kTextQuestion) + u" " + svc.GetResString(kTextGroupFirst + m_nSelected) + u" ";
  ShowMsgBox(text, svc.GetMessageFont().c_str(), 6, kConfirmAction);
  return true;
}

bool CStageLevelUp::OnMouseClickNothing(const BRELGUI::CEventArgs&) { return true; }

bool CStageLevelUp::OnMouseClickMsgBoxYes(const BRELGUI::CEventArgs& e) {
  CWidget box("tc_msg");
  if (!Left(e) || !box.IsVisible()) return true;
  if (static_cast<int>(box.GetUserData()) != kConfirmAction) {
    box.SetVisible(false);
    return true;
  }
  const SCharacterRecord* c = FrontClient()->Character();
  // The question opens for any valid selection, so this is where canRaise decides whether requests
  // go out. It reflects the last ComputeGroups.
  if (!c || !ValidSelection() || !m_groups[static_cast<size_t>(m_nSelected)].canRaise) return true;
  const SGroupAttributes& at = kGroupAttributes[m_nSelected];
  FrontClient()->SendLevelUp(c->GetCharacterId(), static_cast<uint16_t>(at.a));
  FrontClient()->SendLevelUp(c->GetCharacterId(), static_cast<uint16_t>(at.b));
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kBusyPlain;
  box.SetVisible(false);
  return true;
}

bool CStageLevelUp::OnMouseClickMsgBoxNo(const BRELGUI::CEventArgs& e) {
  if (Left(e)) CWidget("tc_msg").SetVisible(false);
  return true;
}
