#include "gui/hud/InMatchPanels.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/community/ChatPanel.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "gui/hud/InMatchScreens.h"
#include "gui/hud/StageGameMessage.h"

CInMatchPanels::CInMatchPanels(IInMatchHost& host) : m_host(host) {}

CInMatchPanels::~CInMatchPanels() { Close(); }

namespace {

// The in-match screens' pictures: each mode's scheme (file and scheme
// name), loaded with its screens; the menus' schemes go with the menus.
struct SModeScheme {
  const char* file;
  const char* name;
};
SModeScheme ModeScheme(int kind) {
  switch (kind) {
    case 1: return {"/gamegui/GUI_Game_scheme.xml", "Game_Scheme"};
    case 2: return {"/gamegui/GUI_Practise_scheme.xml", "Practise_Scheme"};
    case 3: return {"/gamegui/GUI_Mission_scheme.xml", "Mission_Common_Scheme"};
    case 4: return {"/gamegui/GUI_Quest_scheme.xml", "Quest_Scheme"};
    default: return {nullptr, nullptr};
  }
}

}  // namespace

void CInMatchPanels::Build() {
  BRELGUI::CGuiSystem& gs = BRELGUI::CGuiSystem::Get();
  const SModeScheme scheme = ModeScheme(m_host.ModeKind());
  m_schemeName.clear();
  if (scheme.file && BRELGUIX::LoadScheme((GuiServices().GetResourceRoot() + scheme.file).c_str()))
    m_schemeName = scheme.name;
  BRELGUIX::CWidget root(m_rootName);
  if (!root.IsValid()) {
    root = BRELGUIX::CWidget("DefaultWindow", m_rootName.c_str());
    m_ownRoot = true;
    if (BRELGUI::CWindow* top = gs.GetRoot())
      BRELGUIX::CWidget(top).AddChild(root);
    else
      root.SetRoot();
  }
  BuildInMatchScreens(*this);
  // The chat panel and the tips go with the match GUI; the chat shows in
  // its match placement (not over a replay), with the lines the match has
  // said since its start (which emptied it of the menus').
  if (g_pGlobalGUI) {
    g_pGlobalGUI->AttachRoot(root);
    m_globalAttached = true;
    CChatPanel::Place(CChatPanel::PLACE_MATCH, !m_host.IsReplay());
  }
}

void CInMatchPanels::Install(int slot, CStage* stage) {
  if (slot < 0 || slot >= kSlots) {
    delete stage;
    return;
  }
  SSlot& s = m_slots[static_cast<size_t>(slot)];
  if (s.stage) s.stage->OnClose();
  s.stage.reset(stage);
  s.visible = s.active = false;
  if (!stage) return;
  stage->LoadLayout(true, m_rootName.c_str());
  stage->Init();
  stage->Show(false, false);
}

void CInMatchPanels::Show(int slot, bool visible) {
  if (slot < 0 || slot >= kSlots) return;
  SSlot& s = m_slots[static_cast<size_t>(slot)];
  if (!s.stage) return;
  if (visible) s.stage->SetState(0);
  s.stage->Show(visible, visible);
  s.visible = s.active = visible;
}

void CInMatchPanels::Update() {
  for (SSlot& s : m_slots)
    if (s.stage && s.visible && s.active) s.stage->Update();
  // The global panels hang under the match's root: their chat and tip
  // count down here, as the menus' GUI system does for them outside.
  if (m_globalAttached && g_pGlobalGUI) g_pGlobalGUI->Update();
}

void CInMatchPanels::Close() {
  for (SSlot& s : m_slots) {
    if (s.stage) s.stage->OnClose();
    s.stage.reset();
    s.visible = s.active = false;
  }
  if (!m_schemeName.empty()) BRELGUIX::UnloadScheme(m_schemeName.c_str());
  m_schemeName.clear();
  m_noticeUp = false;
  if (m_globalAttached && g_pGlobalGUI) {
    if (CTipsPanel* tips = g_pGlobalGUI->GetTipsPanel()) tips->ClearTip();
    g_pGlobalGUI->ShowPanel(0, false);
    if (CChatPanel* chat = g_pGlobalGUI->GetChatPanel()) chat->ClearOutput();
    g_pGlobalGUI->DetachRoot(BRELGUIX::CWidget(m_rootName));
  }
  m_globalAttached = false;
  if (m_ownRoot) {
    BRELGUIX::CWidget root(m_rootName);
    if (BRELGUI::CWindow* w = root.GetWindow()) {
      if (BRELGUI::CGuiSystem::Get().GetRoot() == w) BRELGUI::CGuiSystem::Get().SetRoot(nullptr);
      BRELGUI::CGuiSystem::Get().DestroyWindow(w);
    }
    m_ownRoot = false;
  }
}

template <class F>
int CInMatchPanels::Walk(F call) {
  for (int i = kSlots - 1; i >= 0; --i) {
    SSlot& s = m_slots[static_cast<size_t>(i)];
    if (s.stage && s.visible && s.active && call(*s.stage) == 0) return 0;
  }
  return 1;
}

bool CInMatchPanels::CloseOptions() {
  SSlot& options = m_slots[kOptions];
  if (!options.stage || !options.visible || !InMatchOptionsMainVisible(*options.stage)) return false;
  Show(kOptions, false);
  m_host.SetWorldInput(true);
  return true;
}

int CInMatchPanels::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // Esc from the options' main menu closes them, on the leave or quit
  // question standing in its place it answers No; the open screen consumes
  // every key release, so this comes before the walk (a page stays open).
  SSlot& options = m_slots[kOptions];
  if (e.code == 1 && options.stage && options.visible) {
    if (InMatchOptionsBackFromQuestion(*options.stage)) return 0;
    if (CloseOptions()) {
      m_host.OptionsShown(false);
      BREL_Print("in-match options: closed by Esc\n");
    }
    return 0;
  }
  if (Walk([&](CStage& s) { return s.OnKeyboardKeyUp(e); }) == 0) return 0;
  // Esc opens the options where the mode allows it.
  if (e.code == 1 && options.stage) {
    if (!m_host.OptionsMayOpen()) return 1;
    Show(kOptions, true);
    m_host.SetWorldInput(false);
    m_host.OptionsShown(true);
    return 0;
  }
  return 1;
}
int CInMatchPanels::OnKeyboardKeyDown(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnKeyboardKeyDown(e); });
}
int CInMatchPanels::OnJoystickKeyUp(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnJoystickKeyUp(e); });
}
int CInMatchPanels::OnJoystickKeyDown(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnJoystickKeyDown(e); });
}
int CInMatchPanels::OnMouseDragStart(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnMouseDragStart(e); });
}
int CInMatchPanels::OnMouseDragMove(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnMouseDragMove(e); });
}
int CInMatchPanels::OnMouseDragEnd(const BREL_UEvent& e) {
  return Walk([&](CStage& s) { return s.OnMouseDragEnd(e); });
}
int CInMatchPanels::OnMouseWheelRoll(const BREL_UEvent& e) {
  SSlot& s = m_slots[kSpecialBar];
  return s.stage && s.visible && s.active ? s.stage->OnMouseWheelRoll(e) : 1;
}
int CInMatchPanels::OnMouseClick(const BREL_UEvent& e) {
  if (m_slots[kOptions].visible || m_slots[kMessage].visible) return 1;
  // A replay has no special bar; its control bar takes the click (its end
  // goes back on one).
  SSlot& s = m_slots[m_host.IsReplay() ? kPanel3 : kSpecialBar];
  return s.stage && s.visible && s.active ? s.stage->OnMouseClick(e) : 1;
}

void CInMatchPanels::ShowNotice(const std::u16string& text, int purpose, const std::string& font, int kind) {
  auto* box = dynamic_cast<CStageGameMessage*>(Get(kMessage));
  if (box == nullptr || box->Purpose() != 0) return;
  Show(kMessage, true);
  box->ShowMessage(text, font, purpose, kind);
  m_noticeUp = true;
}

void CInMatchPanels::CloseNotice(int purpose) {
  auto* box = dynamic_cast<CStageGameMessage*>(Get(kMessage));
  if (!m_noticeUp || box == nullptr || box->Purpose() != purpose) return;
  box->SetPurpose(0);
  Show(kMessage, false);
  m_noticeUp = false;
}

namespace inmatch_tips {
namespace {
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
}  // namespace

namespace {
// The tip the widget's user data names in its high half, by the pointer.
void EnterWith(const BRELGUI::CEventArgs& a, void (CTipsPanel::*set)(int, int, int)) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  CTipsPanel* tips = Tips();
  if (!w || !tips || w->GetUserData() <= 0xFFFFu) return;
  const BRELGUIX::SGuiPoint p = w->GetMousePosition();
  (tips->*set)(static_cast<int>(w->GetUserData() >> 16), static_cast<int>(p.x), static_cast<int>(p.y));
}
}  // namespace

void Enter(const BRELGUI::CEventArgs& a) { EnterWith(a, &CTipsPanel::SetTip); }
void EnterText(const BRELGUI::CEventArgs& a) { EnterWith(a, &CTipsPanel::SetTextTip); }

void Leave() {
  if (CTipsPanel* tips = Tips()) tips->ClearTip();
}

void Move(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  CTipsPanel* tips = Tips();
  if (!w || !tips) return;
  const BRELGUIX::SGuiPoint p = w->GetMousePosition();
  tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
}
}  // namespace inmatch_tips
