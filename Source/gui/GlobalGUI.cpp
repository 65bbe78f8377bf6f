/*
 * Builds the chat and tips panels under one shared widget root, then passes updates and input to
 * whichever of them is visible. The panel objects exist from construction, but the root comes only
 * with CreateRoot; until then attaching, detaching and placing it do nothing. Visibility is kept
 * in the panels themselves and is checked again on every update and input call.
 */
#include "gui/GlobalGUI.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/community/ChatPanel.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"

CGlobalGUI* g_pGlobalGUI = nullptr;

CGlobalGUI::CGlobalGUI() : CSingleton<CGlobalGUI>(g_pGlobalGUI, this) {
  m_pChatPanel = new CChatPanel;
  m_pTipsPanel = new CTipsPanel;
}

CGlobalGUI::~CGlobalGUI() {
  delete m_pChatPanel;
  delete m_pTipsPanel;
  m_pChatPanel = nullptr;
  m_pTipsPanel = nullptr;
  // Null when CreateRoot never ran. Destroy has to come before the delete, as it is called through
  // this object.
  if (m_pRoot) {
    m_pRoot->Destroy();
    delete m_pRoot;
    m_pRoot = nullptr;
  }
}

void CGlobalGUI::LoadScheme() {
  const std::string root = GuiServices().GetResourceRoot();
  BrelResourceGroupManager& rg = BrelResourceGroupManager::GetSingleton();
  rg.CreateResourceGroup("GlobalGUI");
  rg.AddResourceLocation(root + "/GlobalGUI/", "FileSystem", "GlobalGUI", true);
  rg.AddResourceLocation("./Resource/Global/", "FileSystem", "GlobalGUI", true);
  rg.LoadResourceGroup("GlobalGUI");
  BRELGUIX::LoadScheme((root + "/GlobalGUI/GlobalGUI_scheme.xml").c_str());
}

void CGlobalGUI::CreateRoot() {
  // A second call stops here, before the scheme is loaded again or a new root overwrites the
  // pointer to the first.
  if (m_pRoot) {
    BREL_Print(1, "CGlobalGUI::CreateRoot: the global root exists already\n");
    return;
  }
  // The scheme and its resources are loaded first, so they are in place when the root and the
  // layouts create their widgets.
  LoadScheme();
  m_pRoot = new BRELGUIX::CWidget("DefaultWindow", kRootName);
  m_pChatPanel->LoadLayout(*m_pRoot);
  m_pTipsPanel->LoadLayout(*m_pRoot);
}

void CGlobalGUI::AttachRoot(const BRELGUIX::CWidget& parent) {
  if (!m_pRoot) return;
  BRELGUIX::CWidget p = parent;
  p.AddChild(*m_pRoot);
  m_pRoot->SetZOrderingEnabled(false);
}

void CGlobalGUI::DetachRoot(const BRELGUIX::CWidget& parent) {
  if (!m_pRoot) return;
  BRELGUIX::CWidget p = parent;
  p.RemoveChild(*m_pRoot);
}

void CGlobalGUI::KeepRootBeside(const char* sibling, bool inFront) {
  if (m_pRoot) m_pRoot->KeepBeside(sibling, inFront);
}

// An index other than 0 or 1 gives null, which ShowPanel ignores.
CGlobalPanel* CGlobalGUI::GetPanel(int index) const {
  if (index == 0) return m_pChatPanel;
  if (index == 1) return m_pTipsPanel;
  return nullptr;
}

void CGlobalGUI::ShowPanel(int index, bool visible) {
  if (CGlobalPanel* p = GetPanel(index)) p->SetVisible(visible);
}

void CGlobalGUI::Update() {
  if (m_pChatPanel && m_pChatPanel->IsVisible()) m_pChatPanel->Update();
  if (m_pTipsPanel && m_pTipsPanel->IsVisible()) m_pTipsPanel->Update();
}

namespace {
// A handler that returns 0 has consumed the event, and the early return keeps it from the chat
// panel. If tips returns 1 and chat 0, the result is 0; with both hidden no handler runs and the
// result is 1.
template <class Fn>
int Offer(CGlobalPanel* tips, CGlobalPanel* chat, Fn call) {
  if (tips && tips->IsVisible() && call(tips) == 0) return 0;
  if (chat && chat->IsVisible() && call(chat) == 0) return 0;
  return 1;
}
}  // namespace

int CGlobalGUI::OnKeyboardKeyUp(const BREL_UEvent& e) {
  return Offer(m_pTipsPanel, m_pChatPanel, [&](CGlobalPanel* p) { return p->OnKeyboardKeyUp(e); });
}
int CGlobalGUI::OnKeyboardChar(const BREL_UEvent& e) {
  return Offer(m_pTipsPanel, m_pChatPanel, [&](CGlobalPanel* p) { return p->OnKeyboardChar(e); });
}
int CGlobalGUI::OnMouseClick(const BREL_UEvent& e) {
  return Offer(m_pTipsPanel, m_pChatPanel, [&](CGlobalPanel* p) { return p->OnMouseClick(e); });
}
int CGlobalGUI::OnMouseMove(const BREL_UEvent& e) {
  return Offer(m_pTipsPanel, m_pChatPanel, [&](CGlobalPanel* p) { return p->OnMouseMove(e); });
}
int CGlobalGUI::OnMouseDoubleClick(const BREL_UEvent& e) {
  return Offer(m_pTipsPanel, m_pChatPanel, [&](CGlobalPanel* p) { return p->OnMouseDoubleClick(e); });
}
