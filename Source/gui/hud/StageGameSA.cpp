/*
 * Runs the special-action bar: three item slots, a fourth for the ultimate action, and a window
 * whose scrolling grid holds the other items. Each frame Update works out whether a slot can be
 * used and enables its button to match; keys, pad and mouse read that button before acting through
 * the host. Item widgets carry their position as user data, 13 to 16 for the bar and 100 upwards
 * for the grid, and clicks and drags turn it into moves. A lent set is rearranged locally;
 * otherwise a request goes out and m_ready holds back the next until an answer.
 */
#include "gui/hud/StageGameSA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelHud.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/front/StageLogon.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;

// Builds a numbered widget name from a format with one integer, so N("game_sa_key%d", 2) gives
// "game_sa_key2". The buffer cuts a result off after 63 characters.
std::string N(const char* f, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, i);
  return buf;
}
// Gives null when the event is not a widget event, so callers test the result before reading a
// name, button or user data.
const BRELGUIX::CWidgetEventArgs* Args(const BRELGUI::CEventArgs& a) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
}
// Names the widgets that take no part in dragging: OnMouseDragStart refuses them as a source and
// OnMouseDragEnd as a target. The comparison is on the whole name, and the item icons of the
// window are deliberately absent from the list.
bool Excluded(const std::string& n) {
  static const char* const kNames[] = {"game_sa_key0", "game_sa_key1", "game_sa_key2", "game_sa_barbutton0",
                                       "game_sa_barbutton1", "game_sa_barbutton2", "game_sa_opensawnd", "game_sa_z",
                                       "game_sa_x", "game_sa_c", "game_sa_bg", "game_sa_OK", "game_sa_close",
                                       "game_sa_tooltip", "game_sa_scrollbar", "game_sa_scrollbar__auto_incbtn__",
                                       "game_sa_scrollbar__auto_decbtn__", "game_sa_scrollbar__auto_thumb__"};
  for (const char* k : kNames)
    if (n == k) return true;
  return false;
}
// These pick the skill set asked of the host and also match bar positions: 14 is the first of the
// three item slots (14 to 16), 13 the ultimate slot.
constexpr int kKindSA = 14, kKindUA = 13;
// An empty key's text, and the same naming the key.
constexpr int kTextEmptyKey = 4106;
constexpr int kTextEmptyKeyNamed = 4292;
}  // namespace

CStageGameSA::CStageGameSA(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnEnter(this, &CStageGameSA::OnMouseEnter),
      m_fnLeave(this, &CStageGameSA::OnMouseLeave),
      m_fnEnterIcon(this, &CStageGameSA::OnMouseEnterIcon),
      m_fnLeaveIcon(this, &CStageGameSA::OnMouseLeaveIcon),
      m_fnClickIcon(this, &CStageGameSA::OnMouseClickIcon),
      m_fnClose(this, &CStageGameSA::OnMouseClickClose),
      m_fnBarButton(this, &CStageGameSA::OnMouseClickBarButton),
      m_fnOpen(this, &CStageGameSA::OnMouseClickOpen),
      m_fnScroll(this, &CStageGameSA::OnMouseScrollBar),
      m_fnInputOff(this, &CStageGameSA::OnWorldInputOff),
      m_fnInputOn(this, &CStageGameSA::OnWorldInputOn),
      m_fnTipsEnter(this, &CStageGameSA::OnTipsEnter),
      m_fnTipsLeave(this, &CStageGameSA::OnTipsLeave),
      m_fnTipsMove(this, &CStageGameSA::OnTipsMove) {
  RegisterHandler("OnMouseEnter", &m_fnEnter);
  RegisterHandler("OnMouseLeave", &m_fnLeave);
  RegisterHandler("OnMouseEnterIcon", &m_fnEnterIcon);
  RegisterHandler("OnMouseLeaveIcon", &m_fnLeaveIcon);
  RegisterHandler("OnMouseClickIcon", &m_fnClickIcon);
  RegisterHandler("OnMouseClickClose", &m_fnClose);
  // The OK and close events share one functor, so both just close the window; moves have already
  // been made or requested by then.
  RegisterHandler("OnMouseClickOK", &m_fnClose);
  RegisterHandler("OnMouseClickBarButton", &m_fnBarButton);
  RegisterHandler("OnMouseClickOpenSAWndButton", &m_fnOpen);
  RegisterHandler("OnMouseScrollBar", &m_fnScroll);
  RegisterHandler("OnMouseEnterScrollBar", &m_fnInputOff);
  RegisterHandler("OnMouseLeaveScrollBar", &m_fnInputOn);
  RegisterHandler("TipsEnter", &m_fnTipsEnter);
  RegisterHandler("TipsLeave", &m_fnTipsLeave);
  RegisterHandler("TipsMove", &m_fnTipsMove);
}

// The view was given a raw pointer to the picture, so the picture is taken out of its parent
// before the unique_ptr frees it. ReleaseIcons empties its list, so running it here after OnClose
// releases nothing twice.
CStageGameSA::~CStageGameSA() {
  ReleaseIcons();
  if (m_uaGraphic && m_uaGraphic->GetParent()) m_uaGraphic->GetParent()->RemoveChild(m_uaGraphic.get());
}

const char* CStageGameSA::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Common/gui_layout_game_sa.xml";
  return m_strPath.c_str();
}

// Only the low four bits of the game type count: 0x13 and 0x23 both give 3 and so mean no items.
bool CStageGameSA::NoItems() const { return (m_panels.Host().GameTypeCode() & 0xF) == 3; }
SSkillSet* CStageGameSA::Set14() { return m_panels.Host().Skills(kKindSA); }
SSkillSet* CStageGameSA::Set13() { return m_panels.Host().Skills(kKindUA); }

const SInventoryEntry* CStageGameSA::EntryAt(int32_t position) {
  SSkillSet* s = Set14();
  return s ? s->At(position) : nullptr;
}

// Returns the object number stored at a position, with 0 for both a free position and an absent
// set. The searches for a free place and the choice of request in OnMouseDragEnd rely on that 0.
int32_t CStageGameSA::ObjectAt(int32_t position) {
  SSkillSet* s = Set14();
  if (!s) return 0;
  auto it = s->positions.find(position);
  return it == s->positions.end() ? 0 : it->second;
}

void CStageGameSA::Init() {
  CStage::Init();
  // The ultra action's picture under its slot at the right edge, in the
  // own team's sheet, standing on the corner plate's top (none of it on
  // the plate); shown while the ultra action is available.
  if (Brel2DView* view = m_panels.Host().HudView(); view != nullptr && !m_uaGraphic) {
    // Built only once, so a second Init keeps the picture and the team sheet chosen the first
    // time. It starts with rendering and updating off; RefreshSlotStates turns both on when the
    // fury is full.
    m_uaGraphic = std::make_unique<Brel2DRect>(BrelString("ua_graphic"));
    m_uaGraphic->Dependent(false);
    if (m_panels.Host().SelfTeam() != 0) {
      m_uaGraphic->SetTexture("256psd02.png");
      m_uaGraphic->SetUV(0.70703125f, 0.421875f, 0.9765625f, 0.79296875f);
    } else {
      m_uaGraphic->SetTexture("new_blue.png");
      m_uaGraphic->SetUV(0.6953125f, 0.0f, 0.96484375f, 0.37109375f);
    }
    m_uaGraphic->SetAlignment(brelhud::kBottomRight);
    m_uaGraphic->SetXY(-70.0f, 243.0f, -1.0f, 148.0f);
    m_uaGraphic->EnableRender(false);
    m_uaGraphic->EnableUpdate(false);
    view->AddChild(m_uaGraphic.get());
  }
  m_scrollRow = 0;
  m_selection = -1;
}

// Puts the whole bar back to its starting condition: hover names, request lock, cursor, widget
// user data, scroll bar and closed window. Positions are written into the user data here because
// every later click, drag and selection mark reads them back from the widget.
void CStageGameSA::SetState(int state) {
  CStage::SetState(state);
  IInMatchHost& h = m_panels.Host();
  m_iconHover.clear();
  m_hover.clear();
  m_ready = true;
  m_cursor = 0;
  // A grid cell's position is 100 plus six per scrolled row plus its index: with m_scrollRow at 2,
  // cell 7 stands for 100 + 12 + 7 = 119.
  for (int i = 0; i < 18; ++i) CWidget(N("game_sa_downicon%d", i)).SetUserData(static_cast<uint32_t>(100 + 6 * m_scrollRow + i));
  for (int i = 0; i < 3; ++i) {
    for (const char* f : {"game_sa_key%d", "game_sa_upicon%d", "game_sa_barbutton%d"})
      CWidget(N(f, i)).SetUserData(static_cast<uint32_t>(14 + i));
  }
  CWidget("game_sa_key3").SetUserData(13);
  CWidget("game_sa_barbutton3").SetUserData(13);
  for (int i = 0; i < 4; ++i) {
    CWidget b(N("game_sa_barbutton%d", i));
    b.SetRiseOnClick(false);
    b.SetEnabled(false);
  }
  // The widgets below keep their number in the upper 16 bits with the lower half zero, so 82 is
  // stored as 5373952 and can't be mistaken for a bar or grid position.
  CWidget("game_tips_clock").SetUserData(82u * 65536u);
  CWidget("game_tips_power").SetUserData(84u * 65536u);
  for (int i = 0; i < 4; ++i) CWidget(N("game_tips_fury_%d", i)).SetUserData(89u * 65536u);
  CWidget("game_tips_focal").SetUserData(90u * 65536u);
  CWidget("game_tips_camera").SetUserData(91u * 65536u);
  for (int i = 0; i < 3; ++i) CWidget(N("game_sa_barcheckbox%d", i)).SetUserData(static_cast<uint32_t>(85 + i) * 65536u);
  CWidget("game_sa_opensawnd").SetUserData(88u * 65536u);
  CWidget("game_sa_barcheckbox3").SetUserData(92u * 65536u);
  BRELGUIX::CScrollbarWidget bar("game_sa_scrollbar");
  bar.SetDocumentSize(1);
  bar.SetPageSize(3);
  bar.SetStepSize(1);
  // Starting at one row matters to RefreshScrollBar: it follows growth only from more than two
  // rows, so the first fill does not scroll the grid down.
  m_docRows = 1.0f;
  // The thumb lies over the bar: the world keeps off the pointer there too
  // (subscribed once, though the bar is reset each time it shows).
  if (BRELGUI::CWindow* thumb = CWidget("game_sa_scrollbar__auto_thumb__").GetWindow();
      thumb && !thumb->IsSubscribed("MouseEnter")) {
    thumb->SubscribeEvent("MouseEnter", &m_fnInputOff);
    thumb->SubscribeEvent("MouseLeave", &m_fnInputOn);
  }
  for (const char* w : {"game_sa_tooltip", "game_sa_window"}) {
    CWidget(w).SetEnabled(false);
    CWidget(w).SetVisible(false);
  }
  // The background of the other team goes.
  const char* const other = h.SelfTeam() == 0 ? "game_sa_red_BG0%d" : "game_sa_blue_BG0%d";
  for (int i = 1; i <= 2; ++i) {
    CWidget(N(other, i)).SetEnabled(false);
    CWidget(N(other, i)).SetVisible(false);
  }
  CWidget("game_tips_clock").SetVisible(h.ModeKind() == 1 || h.ModeKind() == 4);
  // Read once per state change and kept. It decides whether moves are done locally by MoveSAOK or
  // sent as requests, so it has to be set before the player can touch an icon.
  m_lent = h.SkillsLent();
  RefreshScrollBar();
  RefreshIcons();
  CWidget ua("game_ua_bar");
  ua.SetEnabled(false);
  ua.SetVisible(false);
  if (m_uaGraphic) {
    m_uaGraphic->EnableRender(false);
    m_uaGraphic->EnableUpdate(false);
  }
  m_pending = m_dragSource = -1;
  m_windowOpen = false;
  m_stateText = m_stateTextFrames = 0;
  CWidget("game_sa_state_text").SetVisible(false);
  // This enabled flag is the one gate for opening the window: OpenSAWindow tests it, so the key
  // obeys the same rule as the button.
  CWidget("game_sa_opensawnd").SetEnabled(h.ModeKind() != 3 && !NoItems());
}

// Maps a slot state to its message, and 0 means no message. State 4 gives 4106 for an item slot
// but 4107 for the ultimate one, while state 5 gives 4108 for both; an unknown kind or a state
// outside 0 to 5 gives 0.
int32_t CStageGameSA::StateTextId(int kind, int state) {
  static const int32_t kSA[6] = {0, 4100, 4101, 4102, 4106, 4108};
  static const int32_t kUA[6] = {0, 4103, 4104, 4105, 4107, 4108};
  if (state < 0 || state > 5 || (kind != kKindSA && kind != kKindUA)) return 0;
  return kind == kKindSA ? kSA[state] : kUA[state];
}

int32_t CStageGameSA::BlockTextId(int block) {
  switch (block) {
    case kBlockNotRunning: return 4130;
    case kBlockEmpty: return 4106;
    case kBlockEmptyInMission: return 4131;
    case kBlockEffect: return 4132;
    case kBlockBusy: return 4133;
    case kBlockAlone: return 4134;
    default: return 0;
  }
}

// Shows why a slot refused, or hides the line when the state has no text. The text goes from
// general to specific: first the state, then the block reason, then the key's name, and a step
// whose localized text is empty leaves the earlier one in place.
void CStageGameSA::ShowStateText(int kind, int state, int block, int slot) {
  m_stateText = StateTextId(kind, state);
  // "Can't be used right now" says why when the bar knows.
  if (state == 5 && BlockTextId(block) != 0 && !m_panels.Host().Text(BlockTextId(block)).empty())
    m_stateText = BlockTextId(block);
  CWidget w("game_sa_state_text");
  if (m_stateText == 0) {
    m_stateTextFrames = 0;
    w.SetVisible(false);
    return;
  }
  std::u16string text = m_panels.Host().Text(m_stateText);
  // An empty key says which one it is, as its cap on the bar reads.
  if (m_stateText == kTextEmptyKey && slot >= 0 && slot < 3) {
    static const char16_t* const kKeyCaps[3] = {u"Z", u"X", u"C"};
    const std::u16string named = m_panels.Host().Text(kTextEmptyKeyNamed);
    if (!named.empty()) text = FormatLocalized(named, {kKeyCaps[slot]});
  }
  w.SetTextW(text);
  w.SetVisible(true);
  // Counted in frames and run down by Update: at 60 frames per second the text gets 120 updates,
  // about two seconds.
  m_stateTextFrames = 2 * m_panels.Host().Fps();
}

// Compares a skill's ball rule with the player's hold state and returns a slot state. Rule -1 fits
// any hold, rule 0 needs hold 0 and otherwise gives 3, and another rule needs the same value: rule
// 1 with hold 0 gives 2, with hold 1 it gives 0.
int CStageGameSA::BallRuleState(int32_t rule) const {
  const int32_t hold = m_panels.Host().SelfHoldState();
  if (rule == -1) return 0;
  if (rule == 0) return hold != 0 ? 3 : 0;
  return rule == hold ? 0 : 2;
}

// Works out state and block reason for all four slots and enables the buttons accordingly. State 0
// is usable; the input handlers look at the button, then at m_states and m_blocks for the refusal
// text, so all three have to be updated together.
void CStageGameSA::RefreshSlotStates() {
  IInMatchHost& h = m_panels.Host();
  const uint32_t mask = h.SelfActionMask(), effects = h.SelfEffectFlags();
  // Two item ids are shut off by effect bits of their own: bit 1 stops 1001 and bit 2 stops 1000.
  // Other ids pass this test.
  const auto blockedById = [&](int32_t u) { return (u == 1001 && (effects & 1)) || (u == 1000 && (effects & 2)); };
  for (int i = 0; i < 3; ++i) {
    // Starts as not usable and is changed only if play allows skills, the slot is filled and
    // neither the action mask nor an effect forbids it.
    int state = 5;
    const SInventoryEntry* e = EntryAt(14 + i);
    SSkillInfo info;
    const bool empty = e == nullptr || e->itemId == 0;
    if (h.SkillsUsable() && !empty && (mask & 0x1000) == 0 && !blockedById(e->itemId)) {
      const bool known = h.SkillInfo(e->itemId, info);
      // The sign of the cost is ignored, so a stored -30 needs 30 fury just as 30 does. Fury is
      // tested before the ball rule, so a player short of both is told about the fury.
      if (known && h.SelfFury() < std::fabs(info.furyCost))
        state = 1;
      else
        state = BallRuleState(known ? info.ballRule : -1);
    }
    m_states[i] = state;
    // A mission's bar opens no menu (Tab is off there): its empty key names
    // the keys the mission plays with instead.
    m_blocks[i] = state != 5                ? kBlockNone
                  : !h.SkillsUsable()       ? kBlockNotRunning
                  : !empty                  ? kBlockEffect
                  : h.ModeKind() == 3       ? kBlockEmptyInMission
                                            : kBlockEmpty;
    m_frame.barButton[i]->SetEnabled(state == 0);
  }
  // Below full fury the ultimate slot stays at state 1 and its bar and picture are hidden. At full
  // fury they show even if something else still prevents its use.
  int ua = 1;
  int block = kBlockNone;
  bool shown = false;
  if (h.SelfFury() >= h.FuryMax()) {
    ua = 0;
    shown = true;
    if (h.SelfAnimationBusy() || (effects & 0x88) != 0 || !h.SkillsUsable()) {
      ua = 5;
      block = h.SelfAnimationBusy() ? kBlockBusy : (effects & 0x88) != 0 ? kBlockEffect : kBlockNotRunning;
    } else {
      SSkillSet* s = Set13();
      const SInventoryEntry* e = s ? s->At(13) : nullptr;
      const int32_t u = e ? e->itemId : 0;
      SSkillInfo info;
      // Item 5002 depends on team size alone: with one player in the smaller team it gives state
      // 5, otherwise 0. It skips the mask, the id effects and the ball rule tested for the others.
      if (u == 5002) {
        ua = h.SmallerTeamSize() == 1 ? 5 : 0;
        block = kBlockAlone;
      } else if (u == 0) {
        ua = 4;
      } else if ((mask & 0x1000) || blockedById(u)) {
        ua = 5;
        block = kBlockEffect;
      } else {
        ua = BallRuleState(h.SkillInfo(u, info) ? info.ballRule : -1);
      }
    }
  }
  m_states[3] = ua;
  // A reason is kept only with state 5. This drops the kBlockAlone that the 5002 branch sets even
  // when the action is usable.
  m_blocks[3] = ua == 5 ? block : kBlockNone;
  m_frame.barButton[3]->SetEnabled(ua == 0);
  m_frame.uaBar->SetEnabled(shown);
  m_frame.uaBar->SetVisible(shown);
  if (m_uaGraphic) {
    m_uaGraphic->EnableRender(shown);
    m_uaGraphic->EnableUpdate(shown);
  }
}

// Sets up the numbered widgets that the per-frame code uses, so Update and RefreshSlotStates need
// not format their names again on each pass.
CStageGameSA::SFrameWidgets::SFrameWidgets() {
  for (int i = 0; i < 4; ++i) barButton[i] = CCachedWidget(N("game_sa_barbutton%d", i));
  for (int i = 0; i < 3; ++i) barCheck[i] = CCachedWidget(N("game_sa_barcheckbox%d", i));
  for (int i = 0; i < 3; ++i) upIcon[i] = CCachedWidget(N("game_sa_upicon%d", i));
  for (int i = 0; i < 18; ++i) downIcon[i] = CCachedWidget(N("game_sa_downicon%d", i));
}

// Runs once per frame. Slot states come first, then the marks for cursor and selection, and the
// window's icons are gone through only while the window is visible.
void CStageGameSA::Update() {
  RefreshSlotStates();
  for (int i = 0; i < 3; ++i) m_frame.barCheck[i]->SetProperty("Selected", i == m_cursor ? "True" : "False");
  if (m_frame.window->IsVisible()) {
    for (CCachedWidget* icons : {m_frame.upIcon, m_frame.downIcon})
      for (int i = 0; i < (icons == m_frame.upIcon ? 3 : 18); ++i) {
        CWidget& w = icons[i].Get();
        w.SetProperty("Selected", static_cast<int32_t>(w.GetUserData()) == m_selection ? "True" : "False");
      }
  }
  // Opening the options panel abandons a drag, so a later drop can't act on the old source.
  if (m_panels.IsShown(CInMatchPanels::kOptions)) m_dragSource = -1;
  if (m_stateTextFrames > 0 && --m_stateTextFrames == 0) CWidget("game_sa_state_text").SetVisible(false);
}

void CStageGameSA::OnClose() { ReleaseIcons(); }

// Returns the image property for an entry and takes an icon reference for it. Each successful call
// adds the id to m_icons, duplicates included, so ReleaseIcons gives back exactly as many as were
// taken. Icon 1023 becomes "set:01023 image:01023"; an empty entry or a failed request gets the
// default image and no reference.
std::string CStageGameSA::ImageOf(const SInventoryEntry* e) {
  SSkillInfo info;
  uint32_t icon = 0;
  if (e && (e->itemId & 0xFFFF) != 0 && m_panels.Host().AcquireIcon(e->itemId, icon)) {
    m_icons.push_back(static_cast<uint16_t>(e->itemId));
    char image[48];
    std::snprintf(image, sizeof image, "set:%05u image:%05u", icon, icon);
    return image;
  }
  return "set:Default image:image";
}

void CStageGameSA::RefreshIcons() {
  if (NoItems()) {
    CWidget("game_sa_opensawnd").SetEnabled(false);
    return;
  }
  // The images painted before are replaced: their references go first, so
  // a refresh never piles them up until the bar closes.
  ReleaseIcons();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) {
      const int i = 6 * r + c;
      // Row 1, column 2 is widget 8; scrolled down by 3 rows it shows position 100 + 6 * 4 + 2 =
      // 126. User data and image change together, so a click acts on the item that is seen.
      const int32_t p = 100 + 6 * (m_scrollRow + r) + c;
      CWidget(N("game_sa_downicon%d", i)).SetUserData(static_cast<uint32_t>(p));
      CWidget(N("game_sa_downicon%d_label", i)).SetProperty("Image", ImageOf(EntryAt(p)).c_str());
    }
  for (int j = 0; j < 3; ++j) {
    // The window's upper row and the bar show the same item, so one image string, and one icon
    // reference, serves both widgets.
    const std::string image = ImageOf(EntryAt(14 + j));
    CWidget(N("game_sa_upicon%d_label", j)).SetProperty("Image", image.c_str());
    CWidget(N("game_sa_barbutton%d_label", j)).SetProperty("Image", image.c_str());
  }
  SSkillSet* ua = Set13();
  const std::string image = ImageOf(ua ? ua->At(13) : nullptr);
  CWidget("game_sa_barbutton3_label").SetProperty("Image", image.c_str());
  if (image != "set:Default image:image") BREL_Print("[2DRefList Num]=%d\n", static_cast<int>(m_icons.size()));
}

void CStageGameSA::ReleaseIcons() {
  for (uint16_t id : m_icons) m_panels.Host().ReleaseIcon(id);
  m_icons.clear();
}

// Sizes the grid from the highest occupied position and keeps the scroll row inside it. It doesn't
// repaint, so callers run RefreshIcons afterwards, which reads the m_scrollRow set here.
void CStageGameSA::RefreshScrollBar() {
  SSkillSet* s = Set14();
  int32_t highest = 100;
  if (s)
    for (const auto& [p, o] : s->positions) highest = std::max(highest, p);
  const int32_t h = highest - 100;
  // Leaves room for at least one free cell after the last item, with three rows as the minimum:
  // highest position 116 gives 17 / 6 + 1 = 3 rows, 117 gives 18 / 6 + 1 = 4.
  const int32_t rows = std::max(17, h + 1) / 6 + 1;
  BRELGUIX::CScrollbarWidget bar("game_sa_scrollbar");
  const int32_t old = static_cast<int32_t>(std::lround(m_docRows));
  m_docRows = static_cast<float>(rows);
  bar.SetDocumentSize(m_docRows);
  // When the grid grows, the view moves down by the added rows: from 3 to 4 rows it goes from row
  // 0 to row 1.
  if (old < rows && old > 2) {
    m_scrollRow += rows - old;
    bar.SetScrollPosition(static_cast<float>(m_scrollRow));
  }
  const int32_t page = 3;
  // When the grid shrinks, the view is pulled back so that three rows are filled: 3 rows with the
  // view at row 1 returns it to row 0.
  if (rows < page + m_scrollRow) {
    m_scrollRow = std::max(0, rows - page);
    bar.SetScrollPosition(static_cast<float>(m_scrollRow));
  }
  bar.SetVisible(rows > 3);
  bar.SetEnabled(rows > 3);
}

void CStageGameSA::EnableBar(bool enable, int kind) {
  if (kind == kKindSA) CWidget("game_sa_bar").SetEnabled(enable);
  if (kind == kKindUA) CWidget("game_ua_bar").SetEnabled(enable);
}

void CStageGameSA::OpenSAWindow() {
  CWidget open("game_sa_opensawnd");
  // The button is disabled while the window is open and in modes without it, so a call in either
  // case does nothing.
  if (!open.IsEnabled()) return;
  CWidget w("game_sa_window");
  w.SetVisible(true);
  w.SetEnabled(true);
  open.SetEnabled(false);
  m_windowOpen = true;
}

void CStageGameSA::CloseSAWindow() {
  CWidget w("game_sa_window");
  w.SetVisible(false);
  w.SetEnabled(false);
  CWidget("game_sa_opensawnd").SetEnabled(true);
  m_windowOpen = false;
  // A drag can't outlive the window: its source would otherwise make OnMouseDragStart refuse the
  // next one.
  m_dragSource = -1;
}

// Triggers the item at a position, or the ultimate action, and tells whether it did. For an item
// it checks only that the slot is filled; fury, ball rule and effects are the callers' task, done
// by testing the button. The ultimate branch tests its button itself and ignores the position.
bool CStageGameSA::UseSlot(int32_t position, int kind) {
  if (NoItems()) return false;
  IInMatchHost& h = m_panels.Host();
  if (kind == kKindSA) {
    const SInventoryEntry* e = EntryAt(position);
    if (!e || e->itemId == 0) return false;
    h.TriggerSpecialAction(e->itemId);
    return true;
  }
  if (kind == kKindUA) {
    if (!CWidget("game_sa_barbutton3").IsEnabled()) return false;
    h.TriggerUltimateAction();
    return true;
  }
  return false;
}

// Swaps two positions of a lent set without asking the server. The source has to hold an object,
// which callers ensure by checking its entry first. With object 7 at 14 and 9 at 100, the result
// is 9 at 14 and 7 at 100; with 100 free, 14 becomes free.
bool CStageGameSA::MoveSAOK(int32_t source, int32_t target) {
  SSkillSet* s = Set14();
  if (!m_lent || !s) {
    BREL_Print("SA move outside the lent set refused\n");
    return false;
  }
  const int32_t a = ObjectAt(source), b = ObjectAt(target);
  // Both old places are erased before either is written, so a free target leaves no entry behind
  // at the source. The position map and each item's own position are changed together to stay in
  // agreement.
  s->positions.erase(source);
  s->positions.erase(target);
  if (b != 0) {
    s->positions[source] = b;
    s->items[b].position = source;
  }
  s->positions[target] = a;
  s->items[a].position = target;
  m_selection = target;
  RefreshScrollBar();
  RefreshIcons();
  BREL_Print("MoveSAOK.\n");
  m_dragSource = -1;
  return true;
}

// Like the two senders below, this clears m_ready before the request leaves. Until Replied or
// Failed sets it again, icon clicks and new drags are ignored, so only one such request is under
// way.
void CStageGameSA::SendEquip(int32_t position, int32_t object) {
  m_ready = false;
  m_panels.Host().SetEquipRequest(true);
  m_panels.Host().SendEquip(position, object);
}
void CStageGameSA::SendUnload(int32_t position, int32_t target) {
  m_ready = false;
  m_panels.Host().SetEquipRequest(true);
  m_panels.Host().SendUnload(position, target);
}
void CStageGameSA::SendMove(int32_t object, int32_t target) {
  m_ready = false;
  m_panels.Host().SetEquipRequest(true);
  m_panels.Host().SendMove(object, target);
}

// Common end of the three successful answers. The lock is lifted whichever character is named, but
// the grid is rebuilt and the selection moved only for the player's own.
void CStageGameSA::Replied(int32_t character, int32_t selection) {
  m_ready = true;
  if (!m_lent) m_panels.Host().SetEquipRequest(false);
  if (character != m_panels.Host().CharacterId()) return;
  RefreshScrollBar();
  RefreshIcons();
  m_dragSource = -1;
  // A position noted by OnMouseDragEnd wins over the one in the answer, and is used once.
  if (m_pending != -1) {
    m_selection = m_pending;
    m_pending = -1;
  } else {
    // Only the low 16 bits count and are read as signed, so 65535 becomes -1, which is no
    // selection.
    m_selection = static_cast<int16_t>(selection);
  }
}

void CStageGameSA::OnGameEquipOK(int32_t character, int32_t slot, uint32_t) {
  Replied(character, slot);
  BREL_Print("OnGameEquipOK.\n");
}
void CStageGameSA::OnGameUnloadOK(int32_t character, int32_t, int32_t oldPosition, uint32_t) {
  Replied(character, oldPosition);
  BREL_Print("OnGameUnloadOK.\n");
}
void CStageGameSA::OnGameMoveItemOK(int32_t character, int32_t, uint32_t, int32_t positionB, uint32_t) {
  Replied(character, positionB);
  BREL_Print("OnGameMoveItemOK.\n");
}
namespace {
// Common end of the three refused requests: unlocks input and forgets the drag, leaving items and
// icons as they were. It is a free function, so the members it changes come in by reference.
void Failed(bool lent, IInMatchHost& h, bool& ready, int32_t& drag, const char* line) {
  ready = true;
  if (!lent) h.SetEquipRequest(false);
  drag = -1;
  BREL_Print("%s", line);
}
}  // namespace
void CStageGameSA::OnGameEquipError(int32_t, int32_t, uint32_t) {
  Failed(m_lent, m_panels.Host(), m_ready, m_dragSource, "OnGameEquipError.\n");
}
void CStageGameSA::OnGameUnloadError(int32_t, int32_t) {
  Failed(m_lent, m_panels.Host(), m_ready, m_dragSource, "OnGameUnloadError.\n");
}
void CStageGameSA::OnGameMoveItemError(int32_t, int32_t, uint32_t) {
  Failed(m_lent, m_panels.Host(), m_ready, m_dragSource, "OnGameMoveItemError.\n");
}

// ------------------------------------------------------------------ input

void CStageGameSA::KeySlotRelease(int slot) {
  m_cursor = slot;
  CWidget b(N("game_sa_barbutton%d", slot));
  if (b.IsEnabled())
    UseSlot(static_cast<int32_t>(b.GetUserData()), kKindSA);
  else {  // 1: too little fury, 2 and 3: the ball rule, 5: no usable action
    BREL_Print("special-action bar: key of slot %d refused (state %d)\n", slot, SlotState(slot));
    ShowStateText(kKindSA, SlotState(slot), SlotBlock(slot), slot);
  }
  CWidget(N("game_sa_key%d", slot)).SetProperty("MandatoryStateImagery", "Normal");
}

void CStageGameSA::UaRelease() {
  if (CWidget("game_sa_barbutton3").IsEnabled())
    UseSlot(13, kKindUA);
  else {  // 1: too little fury, 2 and 3: the ball rule, 4: nothing on V, 5: not usable now
    BREL_Print("special-action bar: ultimate key refused (state %d)\n", SlotState(3));
    ShowStateText(kKindUA, SlotState(3), SlotBlock(3));
  }
  CWidget("game_sa_key3").SetProperty("MandatoryStateImagery", "Normal");
}

// Pressing only paints the key as pushed; the action waits for the release in OnKeyboardKeyUp.
// Both switches have to list the same codes for a slot, or a cap would stay pushed.
int CStageGameSA::OnKeyboardKeyDown(const BREL_UEvent& e) {
  int key = -1;
  switch (e.code) {
    case 44: case 211: key = 0; break;
    case 45: case 207: key = 1; break;
    case 46: case 209: key = 2; break;
    case 47: key = 3; break;
    default: break;
  }
  if (key >= 0) CWidget(N("game_sa_key%d", key)).SetProperty("MandatoryStateImagery", "Pushed");
  return 1;
}

int CStageGameSA::OnKeyboardKeyUp(const BREL_UEvent& e) {
  switch (e.code) {
    case 15:
      if (CWidget("game_sa_window").IsVisible())
        CloseSAWindow();
      else
        OpenSAWindow();
      break;
    case 44: case 211: KeySlotRelease(0); break;
    case 45: case 207: KeySlotRelease(1); break;
    case 46: case 209: KeySlotRelease(2); break;
    case 47: UaRelease(); break;
    default: break;
  }
  return 1;
}

int CStageGameSA::OnJoystickKeyUp(const BREL_UEvent& e) {
  switch (e.code) {
    case 1: KeySlotRelease(2); break;
    case 2: KeySlotRelease(0); break;
    case 3: KeySlotRelease(1); break;
    // The cursor wraps round the three item slots: back from 0 goes to 2, forward from 2 goes to
    // 0. The ultimate slot is never under it.
    case 4: m_cursor = m_cursor == 0 ? 2 : m_cursor - 1; break;
    case 5: m_cursor = m_cursor == 2 ? 0 : m_cursor + 1; break;
    case 6: UaRelease(); break;
    case 11: KeySlotRelease(m_cursor); break;
    default: break;
  }
  return 1;
}

int CStageGameSA::OnMouseWheelRoll(const BREL_UEvent& e) {
  if (e.wheel > 0) m_cursor = m_cursor == 0 ? 2 : m_cursor - 1;
  if (e.wheel < 0) m_cursor = m_cursor == 2 ? 0 : m_cursor + 1;
  return 1;
}

int CStageGameSA::OnMouseClick(const BREL_UEvent& e) {
  const auto useCursor = [&] {
    CWidget b(N("game_sa_barbutton%d", m_cursor));
    if (b.IsEnabled())
      UseSlot(static_cast<int32_t>(b.GetUserData()), kKindSA);
    else
      ShowStateText(kKindSA, SlotState(m_cursor), SlotBlock(m_cursor), m_cursor);
  };
  // Button 0 acts only with the pointer on a bar slot, known from m_hover, and takes the cursor
  // there first. Buttons 1 and 2 use the slot already under the cursor, and only with the control
  // types tested here.
  if (e.code == 0) {
    for (int i = 0; i < 3; ++i)
      if (m_hover == N("game_sa_barcheckbox%d", i)) {
        m_cursor = i;
        useCursor();
      }
    if (m_hover == "game_sa_barcheckbox3") UaRelease();
  } else if (e.code == 1) {
    if (m_panels.Host().ControlType() == 1) useCursor();
  } else if (e.code == 2) {
    const int32_t t = m_panels.Host().ControlType();
    if (t == 0 || t == 1) useCursor();
  }
  return 1;
}

int CStageGameSA::OnMouseDragStart(const BREL_UEvent& e) {
  BREL_Print("Drag Start.\n");
  if (e.code != 0 || !m_ready) return 0;
  // A drag starts only over an item icon in the open window and with no other drag running. The
  // entry check below adds that the position must be filled, which MoveSAOK and the requests
  // depend on.
  if (m_iconHover.empty() || !CWidget("game_sa_window").IsVisible() || m_dragSource != -1 || Excluded(m_iconHover))
    return 0;
  const int32_t p = static_cast<int32_t>(CWidget(m_iconHover).GetUserData());
  const SInventoryEntry* entry = EntryAt(p);
  if (!entry || entry->itemId == 0) return 0;
  m_dragSource = p;
  BREL_Print("Drag Start Success.\n");
  return 0;
}

int CStageGameSA::OnMouseDragMove(const BREL_UEvent& e) {
  return e.code == 0 && m_dragSource != -1 && CWidget("game_sa_window").IsVisible() ? 0 : 1;
}

// Turns a drop into a local move or one request, chosen by which sides of 100 source and target
// lie on: below is the bar, from 100 up the grid.
int CStageGameSA::OnMouseDragEnd(const BREL_UEvent& e) {
  BREL_Print("Drag End.\n");
  if (e.code != 0 || !m_ready || m_iconHover.empty() || !CWidget("game_sa_window").IsVisible() || m_dragSource == -1) {
    m_dragSource = -1;
    return 1;
  }
  // A drop that sends nothing ends the drag too: a source left behind would
  // refuse every later drag and act on the next drop.
  if (Excluded(m_iconHover)) {
    m_dragSource = -1;
    return 0;
  }
  const int32_t t = static_cast<int32_t>(CWidget(m_iconHover).GetUserData());
  const int32_t s = m_dragSource;
  if (t == s) {
    m_dragSource = -1;
    return 0;
  }
  if (m_lent) {
    MoveSAOK(s, t);
  } else {
    const int32_t a = ObjectAt(s), b = ObjectAt(t);
    if (s < 100) {
      if (t >= 100 && b == 0) {
        SendUnload(s, t);
      } else if (t >= 100) {
        // Dropping a bar item on a filled grid cell is sent as equipping that cell's object into
        // the bar slot. Dragging 14 onto 105 holding object 9 sends SendEquip(14, 9), and
        // m_pending makes the selection land on 105 instead of the slot in the answer.
        SendEquip(s, b);
        m_pending = t;
      } else {
        SendMove(a, t);
      }
    } else if (t >= 100) {
      SendMove(a, t);
    } else {
      SendEquip(t, a);
    }
  }
  BREL_Print("Drag End Success.\n");
  return 0;
}

// ---------------------------------------------------------------- events

bool CStageGameSA::OnMouseEnter(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Enter(a);
  m_panels.Host().SetWorldInput(false);
  const auto* w = Args(a);
  // The name is kept for OnMouseClick, which has no widget of its own to ask. Match input is off
  // while the pointer is here, so a click on the bar doesn't also reach the field.
  m_hover = w ? w->GetWidgetName() : std::string();
  BREL_Print("%s Enter....\n", m_hover.c_str());
  return true;
}

bool CStageGameSA::OnMouseLeave(const BRELGUI::CEventArgs& a) {
  m_panels.Host().SetWorldInput(true);
  const auto* w = Args(a);
  BREL_Print("%s Leave____\n", w ? w->GetWidgetName().c_str() : "");
  m_hover.clear();
  return true;
}

bool CStageGameSA::OnMouseEnterIcon(const BRELGUI::CEventArgs& a) {
  m_panels.Host().SetWorldInput(false);
  const auto* w = Args(a);
  // Kept apart from m_hover: this name gives drags their source and target. It is set before the
  // early return, so it is valid even when no tooltip follows.
  m_iconHover = w ? w->GetWidgetName() : std::string();
  BREL_Print("%s Enter....\n", m_iconHover.c_str());
  if (NoItems() || !w) return true;
  const SInventoryEntry* e = EntryAt(static_cast<int32_t>(w->GetUserData()));
  SSkillInfo info;
  if (e && e->itemId >= 1 && e->itemId <= 100000 && m_panels.Host().SkillInfo(e->itemId, info)) {
    CWidget tip("game_sa_tooltip");
    const BRELGUIX::SGuiPoint p = CWidget(m_iconHover).GetPosition();
    tip.SetPosition(p.x + 0.0375f, p.y - 0.05f);
    tip.SetText(info.name.c_str());
    tip.SetVisible(true);
    tip.SetEnabled(true);
  }
  return true;
}

bool CStageGameSA::OnMouseLeaveIcon(const BRELGUI::CEventArgs&) {
  m_panels.Host().SetWorldInput(true);
  BREL_Print("%s Leave____\n", m_iconHover.c_str());
  m_iconHover.clear();
  CWidget tip("game_sa_tooltip");
  tip.SetVisible(false);
  tip.SetEnabled(false);
  return true;
}

// The left button selects an icon; the right one sends its item to the other side, from bar to
// grid or back, without a drag.
bool CStageGameSA::OnMouseClickIcon(const BRELGUI::CEventArgs& a) {
  if (!m_ready || !CWidget("game_sa_window").IsVisible()) return false;
  const auto* w = Args(a);
  if (!w || m_iconHover.empty()) return true;
  const int32_t p = static_cast<int32_t>(w->GetUserData());
  if (w->GetMouseButton() == 0) {
    m_selection = p;
  } else if (w->GetMouseButton() == 1) {
    const SInventoryEntry* e = EntryAt(p);
    if (!e || e->itemId == 0) return true;
    if (p < 100) {
      // Takes the first free grid position from 100 up. The search ends because the set holds a
      // finite number of positions, and an absent set reads as free at once.
      int32_t g = 100;
      while (ObjectAt(g) != 0) ++g;
      if (m_lent)
        MoveSAOK(p, g);
      else
        SendUnload(p, g);
    } else {
      // Takes the first free bar slot: with 14 and 15 filled it is 16. With all three filled slot
      // 14 is used, and in a lent set its old item moves to the clicked position.
      int32_t g = 14;
      while (g <= 16 && ObjectAt(g) != 0) ++g;
      if (g > 16) g = 14;
      if (m_lent)
        MoveSAOK(p, g);
      else
        SendEquip(g, ObjectAt(p));
    }
  }
  return true;
}

bool CStageGameSA::OnMouseClickClose(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) CloseSAWindow();
  return true;
}

bool CStageGameSA::OnMouseClickBarButton(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  CWidget b(N("game_sa_barbutton%d", m_cursor));
  if (b.IsEnabled()) UseSlot(static_cast<int32_t>(b.GetUserData()), kKindSA);
  for (int i = 0; i < 3; ++i)
    if (m_iconHover == N("game_sa_barcheckbox%d", i)) m_cursor = i;
  return true;
}

bool CStageGameSA::OnMouseClickOpen(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) OpenSAWindow();
  return true;
}

bool CStageGameSA::OnMouseScrollBar(const BRELGUI::CEventArgs&) {
  BRELGUIX::CScrollbarWidget bar("game_sa_scrollbar");
  // The bar can rest between rows while the grid moves by whole ones, so 1.4 counts as row 1.
  // After a change the bar is set to the exact row; m_scrollRow already holds it by then, so a
  // repeated event for that row changes nothing.
  const int32_t row = static_cast<int32_t>(std::lround(bar.GetScrollPosition()));
  if (row != m_scrollRow) {
    m_scrollRow = row;
    RefreshIcons();
    bar.SetScrollPosition(static_cast<float>(row));
  }
  return true;
}

// Serves both the scroll bar and its thumb, which SetState subscribes separately.
bool CStageGameSA::OnWorldInputOff(const BRELGUI::CEventArgs&) {
  m_panels.Host().SetWorldInput(false);
  return true;
}

bool CStageGameSA::OnWorldInputOn(const BRELGUI::CEventArgs&) {
  m_panels.Host().SetWorldInput(true);
  return true;
}

bool CStageGameSA::OnTipsEnter(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Enter(a);
  return true;
}
bool CStageGameSA::OnTipsLeave(const BRELGUI::CEventArgs&) {
  inmatch_tips::Leave();
  return true;
}
bool CStageGameSA::OnTipsMove(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Move(a);
  return true;
}
