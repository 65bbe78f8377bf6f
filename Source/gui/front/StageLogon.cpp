#include "gui/front/StageLogon.h"

#include <utility>

#include "Engine/app/BrelOutput.h"
#include "gui/EmptyStage.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/community/StageClub.h"
#include "gui/front/StageLobbyClient.h"

namespace {
constexpr int kKeyEsc = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;

bool RecordDone(int update, int updateItem) { return update == 2 || (update == 1 && updateItem != 0) || update == -1; }
}  // namespace

bool IsLeftButton(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  return !w || w->GetMouseButton() <= 0;
}

CStageLogon::CStageLogon()
    : m_fnExit(this, &CStageLogon::MBU_exit),
      m_fnEnter(this, &CStageLogon::MBU_enter),
      m_fnYes(this, &CStageLogon::MC_msg_yes),
      m_fnNo(this, &CStageLogon::MC_msg_no) {
  RegisterHandler("MBU_exit", &m_fnExit);
  RegisterHandler("MBU_enter", &m_fnEnter);
  RegisterHandler("MC_msg_yes", &m_fnYes);
  RegisterHandler("MC_msg_no", &m_fnNo);
}

const char* CStageLogon::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_login.xml";
  return m_strPath.c_str();
}

void CStageLogon::Init() {
  CStage::Init();
  m_bChannelListReceived = false;
  m_bEntered = false;
  m_bFlownIn = false;
  m_nAutoEnterCountdown = -1;
}

void CStageLogon::SetState(int state) {
  BREL_Print(1, "**************CStageLogon::SetState state:%d\n", state);
  CStage::SetState(state);
  if (state != 0) return;
  // State 0 follows the login's answer.
  if (g_pGUISystem) g_pGUISystem->NoteLoginAnswered();
  ILobbyScreenClient* c = LobbyScreenClient();
  if (c) c->SendMsg8090();
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_login", true);
  if (c) {
    c->SendEnterLobby();
    c->SendMsg80AE();
    // A reply that came before the menus took it would leave the login
    // screen waiting for the character records for ever.
    if (!c->AccountDataArrived()) c->SendAccountDataRequest();
  }
  m_nDisconnectCountdown = kWaitSeconds * (c ? c->TuningFps() : 60);
  m_bDisconnectShown = false;
}

void CStageLogon::OnCameraAnimaionOver(int camera) {
  if (camera == 0 && GetState() == 0) m_nAutoEnterCountdown = 5;
}

void CStageLogon::ShowDisconnected() {
  if (m_bDisconnectShown || !g_pGUISystem) return;
  m_bDisconnectShown = true;
  g_pGUISystem->ShowSystemMessageW(GuiServices().GetResString(kTextDisconnected), GuiServices().GetMessageFont().c_str());
}

void CStageLogon::Update() {
  ILobbyScreenClient* c = LobbyScreenClient();
  if (m_nAutoEnterCountdown > 0) --m_nAutoEnterCountdown;
  if (m_nAutoEnterCountdown == 0) {
    int done = 0;
    int states[3][2] = {};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
      if (c) c->CharacterUpdateStates(i, states[i][0], states[i][1]);
      if (RecordDone(states[i][0], states[i][1])) ++done;
      changed = changed || states[i][0] != m_loggedStates[i][0] || states[i][1] != m_loggedStates[i][1];
    }
    if (changed) {
      BREL_Print(1, "\n---------\n");
      for (int i = 0; i < 3; ++i) {
        BREL_Print(1, "[%d]m_iUpdate:%d m_iUpdateItem:%d\n", i, states[i][0], states[i][1]);
        m_loggedStates[i][0] = states[i][0];
        m_loggedStates[i][1] = states[i][1];
      }
      BREL_Print(1, "---------\n");
    }
    // The check goes on until the hand-over happened: everything else may
    // be there before the channel list.
    if (done == 3 && c && c->FrontEndListCount() == 2) {
      EnterGame();
      if (m_bEntered) m_nAutoEnterCountdown = -1;
    }
  }
  // The notice says the link is gone: a slow server alone does not show it.
  const bool linkDown = c && !c->IsConnected();
  if (m_nDisconnectCountdown > 0) {
    --m_nDisconnectCountdown;
    if (linkDown && !m_bEntered) ShowDisconnected();
    if (m_nDisconnectCountdown == 0 && linkDown) ShowDisconnected();
  }
}

void CStageLogon::EnterGame() {
  ILobbyScreenClient* c = LobbyScreenClient();
  BREL_Print(1, "CStageLogon::EnterGame: channel list %s\n", m_bChannelListReceived ? "arrived" : "not arrived yet");
  if (m_bChannelListReceived && g_pGUISystem) {
    SetWidgetChildrenVisible("gui_login", false);
    // Until the character screen is built its slot holds a placeholder: the
    // account's default character goes straight on to the lobby.
    const bool characterScreen = dynamic_cast<CEmptyStage*>(g_pGUISystem->GetStage(GUI_STAGE_CHARACTER)) == nullptr;
    if (c) c->SetConfirmedCharacterSlot(characterScreen ? -1 : c->DefaultCharacterSlot());
    // Once only: the lobby asks for the channel list itself, and a list
    // that reopened the next screen would put it back over the lobby (and
    // have the lobby ask again).
    if (characterScreen && !m_bEntered) {
      g_pGUISystem->OpenStage(GUI_STAGE_CHARACTER, 0);
    } else if (!characterScreen && !m_bEntered) {
      g_pGUISystem->SetStageFlag(GUI_STAGE_LOGIN, false);
      g_pGUISystem->OpenStage(GUI_STAGE_LOBBY, 0);
    }
    if (c && c->FrontEndListCount() == 2 && !std::exchange(m_bFlownIn, true)) {
      char anim[48];
      snprintf(anim, sizeof anim, "camera_login_player%d", static_cast<int8_t>(c->DefaultCharacterSlot()));
      g_pGUISystem->PlayCameraAnimation(0, anim, true);
    }
    m_bEntered = true;
    // From now on the club results change the club records.
    if (auto* club = dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB))) club->AcceptResults(true);
  }
  m_bEnterKeyArmed = false;
}

void CStageLogon::OnMSG_ChannelInfoUpdateOK() {
  BREL_Print(1, "CStageLogon: the channel list arrived\n");
  m_bChannelListReceived = true;
  if (m_bEntered) EnterGame();
}

int CStageLogon::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (GetState() != 1) return 1;
  const int key = e.code;
  if (key == kKeyEsc) AskQuit();
  if ((key == kKeyEnter || key == kKeyPadEnter) && m_bEnterKeyArmed) EnterGame();
  return 1;
}

void CStageLogon::AskQuit() {
  SetWidgetVisible("gui_login_msg", true);
  BRELGUIX::CWidget("gui_login_msg_text").SetTextW(GuiServices().GetResString(kTextQuit));
}

bool CStageLogon::MBU_exit(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) AskQuit();
  return true;
}

bool CStageLogon::MBU_enter(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) EnterGame();
  return true;
}

bool CStageLogon::MC_msg_yes(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) {
    BREL_Print(1, "Quit from the login screen\n");
    if (GuiServices().QuitApplication) GuiServices().QuitApplication();
  }
  return true;
}

bool CStageLogon::MC_msg_no(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) SetWidgetVisible("gui_login_msg", false);
  return true;
}
