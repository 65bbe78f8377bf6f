#pragma once
// The main menu bar (slot 16), a permanent overlay. Not built yet beyond
// what the GUI state and the message pop-ups use of it: its camera state,
// the invitation entry point, the per-frame waiting-box step, switching to
// the shop screens by menu id and the balance reply.
#include <cstdint>

#include "Engine/gui/GuiEvents.h"
#include "Engine/scene/BrelWString.h"
#include "gui/EmptyStage.h"
#include "net/client/ScreenInterfaces.h"

class CStageMenu : public CEmptyStage, public IStageMenuEvents {
 public:
  CStageMenu();
  ~CStageMenu() override;
  void Update() override;
  // Invitations: none are kept until the menu bar is built.
  bool AddInvite(const std::u16string& inviter, const void* roomRecord);
  // Switches the current menu screen: 33 to 35 the item shop (the id is
  // its shop selector), 39 the charge page, any other id the slot itself.
  // Nothing happens when the target is already the current screen.
  void OpenMenuStage(int menuId);
  // The balance reply: coins, star points and full stars; -1 keeps one.
  void OnMSG_SelfBalance(uint32_t coins, uint32_t starPoints, uint32_t fullStars) override;

  int m_nCameraState = 0;  // 5 while GUI camera 0 moves, 6 when it arrived
  int m_nReturnScreen = 0;

 private:
  // The shop buttons: the menu id is the button's user data.
  bool OnMenuButton(const BRELGUI::CEventArgs& e);
  BRELGUI::CEventFunctor* m_pMenuButton = nullptr;
};
