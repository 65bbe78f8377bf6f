#include "gui/StageMenu.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GUISystem.h"
#include "gui/StageMessage.h"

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
