#pragma once
// The login screen (slot 0): plays the login camera flight, asks the server
// for the channel list and the data the next screens need, and hands over
// to the character screen once everything arrived or when the player
// presses the enter button after the channel list came. It also asks the
// quit question. The "disconnected" notice follows the link: it is shown
// when the link is down, at once or when the 90-second wait runs out.
#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"
#include "net/client/RoomScreenInterfaces.h"

class CStageLogon : public CStage, public IStageLogonRoomView {
 public:
  static constexpr int kTextQuit = 300;
  static constexpr int kTextDisconnected = 230;
  static constexpr int kWaitSeconds = 90;

  CStageLogon();
  // Built only when the layout load is forced (the first build).
  int DefersLayout() override { return 1; }
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  const char* GetName() override { return "gui_login"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_login.xml"; }

  void OnMSG_ChannelInfoUpdateOK() override;
  void EnterGame();
  void AskQuit();

  bool m_bChannelListReceived = false;
  bool m_bEntered = false;
  // The camera's flight from the login to the characters has been played:
  // a later channel list (each opening of the lobby asks for one) leaves
  // the camera to the screens that own it by then.
  bool m_bFlownIn = false;
  bool m_bEnterKeyArmed = true;
  int m_nAutoEnterCountdown = -1;
  int m_nDisconnectCountdown = -1;
  bool m_bDisconnectShown = false;

 private:
  // The record states last written to the log: the check runs every frame,
  // its lines only when a state changed.
  int m_loggedStates[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  bool MBU_exit(const BRELGUI::CEventArgs& a);
  bool MBU_enter(const BRELGUI::CEventArgs& a);
  bool MC_msg_yes(const BRELGUI::CEventArgs& a);
  bool MC_msg_no(const BRELGUI::CEventArgs& a);
  void ShowDisconnected();

  CMemberEventFunctor<CStageLogon> m_fnExit, m_fnEnter, m_fnYes, m_fnNo;
};

// The left mouse button of a widget event (events without one count too).
bool IsLeftButton(const BRELGUI::CEventArgs& a);
