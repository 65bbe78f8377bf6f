/*
 * Shows up to three carried items of the local player on a bar and lets the first be used by Ctrl,
 * joystick or mouse click. Update sets the enabled state of the use button from the host, and the
 * input handlers read that state before they call UseItem. RefreshBar compares the items with the
 * ids kept in the labels' user data and redraws slots that differ, but only when m_dirty is set.
 * Icons are borrowed from the host: m_icons has one entry for each reference still held, and the
 * destructor returns them, so the panels object must outlive this stage.
 */
#include "gui/hud/StageGameItem.h"

#include <algorithm>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/StageGameMessage.h"

namespace {
constexpr int32_t kFirstMatchItem = 6000;
constexpr int32_t kLastMatchItem = 8033;
std::string Name(const char* f, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, i);
  return buf;
}
// Gives null when the event is not a widget event, so callers test the result before using it.
const BRELGUIX::CWidgetEventArgs* Args(const BRELGUI::CEventArgs& a) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
}
}  // namespace

// The handlers are bound to this object and registered by address, so the stage must not move in
// memory while they are registered.
CStageGameItem::CStageGameItem(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnEnter(this, &CStageGameItem::OnMouseEnter),
      m_fnLeave(this, &CStageGameItem::OnMouseLeave),
      m_fnClick(this, &CStageGameItem::OnClickBarButton),
      m_fnTips(this, &CStageGameItem::OnTips),
      m_fnTipsLeave(this, &CStageGameItem::OnTipsLeave),
      m_fnTipsMove(this, &CStageGameItem::OnTipsMove) {
  RegisterHandler("OnMouseEnter", &m_fnEnter);
  RegisterHandler("OnMouseLeave", &m_fnLeave);
  RegisterHandler("OnMouseClickBarButton", &m_fnClick);
  RegisterHandler("TipsEnter", &m_fnTips);
  RegisterHandler("TipsLeave", &m_fnTipsLeave);
  RegisterHandler("TipsMove", &m_fnTipsMove);
}

CStageGameItem::~CStageGameItem() { ReleaseIcons(); }

const char* CStageGameItem::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Common/gui_layout_game_item.xml";
  return m_strPath.c_str();
}

void CStageGameItem::Init() {
  CStage::Init();
  BRELGUIX::CWidget(GetName()).SetProperty("BasePoint", "3");
}

void CStageGameItem::SetState(int state) {
  CStage::SetState(state);
  m_hover.clear();
  m_dirty = true;
  IInMatchHost& h = m_panels.Host();
  // Without a local player the limit is 0, which hides and disables all three slots.
  const int32_t limit = h.HasSelf() ? h.SelfItemLimit() : 0;
  for (int i = 0; i < 3; ++i) {
    BRELGUIX::CWidget win(Name("game_item_barbutton%d_window", i));
    const bool on = i < limit;
    win.SetVisible(on);
    win.SetEnabled(on);
    if (on) {
      win.SetRiseOnClick(false);
      char alpha[16];
      // Later slots are fainter: 1, 0.7 and 0.4.
      std::snprintf(alpha, sizeof alpha, "%g", 1.0 - 0.3 * i);
      win.SetProperty("Alpha", alpha);
      BRELGUIX::CWidget(Name("game_item_barbutton%d_label", i)).SetUserData(0);
      // The slot's tooltip: the first slot is the use button's.
      win.SetUserData(static_cast<uint32_t>(i == 0 ? 83 : CTipsPanel::kCarriedItemTip) * 65536u);
    }
  }
  BRELGUIX::CWidget use("game_item_barbutton0");
  // The tooltip kind sits in the upper 16 bits, which is why OnMouseLeave takes a value above
  // 0xFFFF as a sign that the widget has a tooltip.
  use.SetUserData(83u * 65536u);
  BRELGUIX::CWidget("game_item_ctrlkey").SetUserData(83u * 65536u);
  // The button stays off until the next Update has asked the host whether an item may be used.
  use.SetEnabled(false);
  RefreshBar();
}

void CStageGameItem::Update() {
  IInMatchHost& h = m_panels.Host();
  EnableBarButton0(h.HasSelf() && h.SelfCanUseItem() && h.ItemUseAllowed());
  if (m_dirty) RefreshBar();
}

void CStageGameItem::EnableBarButton0(bool on) { m_useButton->SetEnabled(on); }

bool CStageGameItem::IsBarButton0Enabled() const {
  BRELGUIX::CWidget w("game_item_barbutton0");
  return w.IsValid() && w.IsEnabled();
}

// Gives back one reference. The same item in two slots has two entries in m_icons, and only one is
// removed here, so the other slot keeps its picture. Ids that are stored lie within 6000 to 8033
// and so fit 16 bits.
void CStageGameItem::DropRef(uint32_t old) {
  if (old < 1 || old > 100000) return;
  auto it = std::find(m_icons.begin(), m_icons.end(), static_cast<uint16_t>(old));
  if (it == m_icons.end()) return;
  m_panels.Host().ReleaseIcon(static_cast<int32_t>(old));
  m_icons.erase(it);
}

void CStageGameItem::RefreshBar() {
  if (!m_dirty) return;
  m_dirty = false;
  IInMatchHost& h = m_panels.Host();
  if (!h.HasSelf()) return;
  // The bar has three widgets, so a limit of 5 still fills only 3.
  const int32_t n = std::min(h.SelfItemLimit(), 3);
  const std::vector<int32_t> items = h.SelfItems();
  for (int i = 0; i < n; ++i) {
    BRELGUIX::CWidget label(Name("game_item_barbutton%d_label", i));
    const uint32_t old = label.GetUserData();
    // A slot beyond the end of the item list counts as 0, meaning empty, and is cleared below if
    // it showed something.
    const int32_t now = static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : 0;
    if (static_cast<uint32_t>(now) == old) continue;
    if (now == 0) {
      DropRef(old);
      label.SetProperty("Image", "");
      label.SetUserData(0);
      continue;
    }
    // A bad id is only reported, and the slot keeps its earlier picture and reference: 5000 prints
    // the first message, 100001 the second.
    if (now < kFirstMatchItem || now > kLastMatchItem) {
      BREL_Print(now <= 100000 ? "<<<ID[%d] is not ItemID>>>\n" : "<<<ID[%d] overflowed>>>\n", now);
      continue;
    }
    // The old reference goes back before the new one is taken, while the label's former id is
    // still at hand in old.
    DropRef(old);
    uint32_t icon = 0;
    if (h.AcquireIcon(now, icon)) {
      m_icons.push_back(static_cast<uint16_t>(now));
      char image[48];
      // The icon number names both image set and image, padded to five digits: 42 gives "set:00042
      // image:00042".
      std::snprintf(image, sizeof image, "set:%05u image:%05u", icon, icon);
      label.SetProperty("Image", image);
      label.SetUserData(static_cast<uint32_t>(now));
    } else {
      BREL_Print("<<<Request failed>>>\n");
      label.SetUserData(0);
    }
  }
}

void CStageGameItem::ReleaseIcons() {
  for (uint16_t id : m_icons) m_panels.Host().ReleaseIcon(id);
  m_icons.clear();
}

// Only passes the request to the host. The bar itself changes later, when RefreshBar finds a
// different item list.
void CStageGameItem::UseItem() {
  IInMatchHost& h = m_panels.Host();
  if (!h.HasSelf() || h.SelfItems().empty()) return;
  h.TriggerUseItem();
}

namespace {
bool IsCtrl(int code) { return code == 29 || code == 157; }
}  // namespace

// The item is used on release, not on press; pressing only changes the look of the key. The
// joystick pair below works the same way with code 0.
int CStageGameItem::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (IsCtrl(e.code) && IsBarButton0Enabled()) {
    BRELGUIX::CWidget("game_item_ctrlkey").SetProperty("MandatoryStateImagery", "Normal");
    UseItem();
  }
  return 1;
}

int CStageGameItem::OnKeyboardKeyDown(const BREL_UEvent& e) {
  if (IsCtrl(e.code) && IsBarButton0Enabled())
    BRELGUIX::CWidget("game_item_ctrlkey").SetProperty("MandatoryStateImagery", "Pushed");
  return 1;
}

int CStageGameItem::OnJoystickKeyDown(const BREL_UEvent& e) {
  if (e.code == 0 && IsBarButton0Enabled())
    BRELGUIX::CWidget("game_item_ctrlkey").SetProperty("MandatoryStateImagery", "Pushed");
  return 1;
}

int CStageGameItem::OnJoystickKeyUp(const BREL_UEvent& e) {
  if (e.code == 0 && IsBarButton0Enabled()) {
    BRELGUIX::CWidget("game_item_ctrlkey").SetProperty("MandatoryStateImagery", "Normal");
    UseItem();
  }
  return 1;
}

// World input is off while the pointer is over the widget, and OnMouseLeave turns it on again, so
// the two must be bound as a pair.
bool CStageGameItem::OnMouseEnter(const BRELGUI::CEventArgs& a) {
  m_panels.Host().SetWorldInput(false);
  const auto* w = Args(a);
  m_hover = w ? w->GetWidgetName() : std::string();
  inmatch_tips::Enter(a);
  return true;
}

bool CStageGameItem::OnMouseLeave(const BRELGUI::CEventArgs& a) {
  m_panels.Host().SetWorldInput(true);
  m_hover.clear();
  const auto* w = Args(a);
  if (w && w->GetUserData() > 0xFFFFu) inmatch_tips::Leave();
  return true;
}

bool CStageGameItem::OnClickBarButton(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a) && IsBarButton0Enabled()) UseItem();
  return true;
}

// The three tooltip handlers only forward the event; unlike OnMouseEnter and OnMouseLeave, they
// leave world input and m_hover alone.
bool CStageGameItem::OnTips(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Enter(a);
  return true;
}
bool CStageGameItem::OnTipsLeave(const BRELGUI::CEventArgs&) {
  inmatch_tips::Leave();
  return true;
}
bool CStageGameItem::OnTipsMove(const BRELGUI::CEventArgs& a) {
  inmatch_tips::Move(a);
  return true;
}
