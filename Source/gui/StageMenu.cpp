/*
 * Handles the menu bar's screen changes and passes other GUI state on. A button click carries a
 * menu id to OpenMenuStage, which leaves the current stage before opening the target. Update
 * drives the message screen's waiting box each frame, and balance replies go to the shop's stored
 * values.
 */
#include "gui/StageMenu.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "gui/GUISystem.h"
#include "gui/ShopCommon.h"
#include "gui/StageMessage.h"

CStageMenu::CStageMenu() : CEmptyStage(16, "menu", "CStageMenu") {
  m_pMenuButton = new CMemberEventFunctor<CStageMenu>(this, &CStageMenu::OnMenuButton);
  RegisterHandler("OnMenuButton", m_pMenuButton);
}

CStageMenu::~CStageMenu() { delete m_pMenuButton; }

bool CStageMenu::OnMenuButton(const BRELGUI::CEventArgs& e) {
  if (shop::ButtonOf(e) == 0) OpenMenuStage(static_cast<int>(shop::UserDataOf(e)));
  return true;
}

void CStageMenu::Update() {
  if (!g_pGUISystem) return;
  if (auto* message = dynamic_cast<CStageMessage*>(g_pGUISystem->GetStage(29))) {
    message->UpdateWaitingBox(g_pGUISystem->m_nFlags);
  }
}

bool CStageMenu::AddInvite(const std::u16string&, const void*) {
  BREL_Print(1, "Invitation received: the menu bar's invitation list is not built yet\n");
  return false;
}

void CStageMenu::OpenMenuStage(int menuId) {
  if (!g_pGUISystem) return;
  CGUISystem& gui = *g_pGUISystem;
  // Text 150 holds the language number; text that is not a number reads as 0, which bars no menu
  // id.
  const int language = std::atoi(shop::TextUtf8(150).c_str());
  if ((language == 1 && menuId == 34) || (language == 3 && (menuId == 20 || menuId == 34))) {
    shop::ShowGuiMessage(shop::Text(1101));
    return;
  }
  if (menuId == 39) {
    gui.OpenLink(shop::TextUtf8(619));
    return;
  }
  int target = menuId;
  // All three ids share one stage, so the shop kind decides whether anything changes. Going from
  // 33 to 34 inside the shop skips the leaving step below and reopens the same stage with the new
  // kind.
  if (menuId >= 33 && menuId <= 35) {
    target = GUI_STAGE_COMMON_SHOP;
    if (gui.m_nCurrentStage == target && gui.m_nShopKind == menuId) return;
    gui.m_nShopKind = menuId;
  } else if (gui.m_nCurrentStage == target) {
    return;
  }
  if (!gui.GetStage(target)) return;
  const int left = gui.m_nCurrentStage;
  if (left != target) {
    if (CStage* s = gui.GetStage(left)) s->SetState(left == GUI_STAGE_ROOMLIST ? -1 : 4);
    gui.SetStageFlag(left, false);
  }
  gui.OpenStage(target, left == GUI_STAGE_ROOMLIST ? 0 : 3);
}

void CStageMenu::OnMSG_SelfBalance(uint32_t coins, uint32_t starPoints, uint32_t fullStars) {
  // 0xFFFFFFFF is -1 as an unsigned value; each balance is tested separately.
  if (coins != 0xFFFFFFFFu) shop::StoreBalance(2, static_cast<int32_t>(coins));
  if (starPoints != 0xFFFFFFFFu) shop::StoreBalance(0, static_cast<int32_t>(starPoints));
  if (fullStars != 0xFFFFFFFFu) shop::StoreBalance(1, fullStars);
}
