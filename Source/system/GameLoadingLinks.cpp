/*
 * Two stateless adapters turn the loading interfaces into calls on the GUI state and on the
 * network match session's hooks. Both are function-local statics that read the global pointer on
 * each call, so they can be installed before those objects exist and stay valid after they are
 * deleted. With the object absent, a build step answers -1 and the other GUI and session questions
 * answer false.
 */
#include "system/GameLoadingLinks.h"

#include "Engine/app/BrelTask.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/front/StageQuest.h"
#include "gui/room/StageRoom.h"
#include "system/NetMatchSession.h"

namespace {

class CGameLoadingScreens : public ILoadingScreens {
 public:
  int BuildStep() override { return g_pGUISystem ? g_pGUISystem->BuildScene() : -1; }
  bool StartMenus(bool coverOn) override {
    if (!g_pGUISystem) return false;
    g_pGUISystem->StartCoverFade(coverOn);
    g_pGUISystem->ResetStep();
    // The match's panels are down: a replay's menus say again what they said.
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->RestoreMenuLines();
    // The fade and the step reset come before this, so the GUI task is queued with its step count
    // already back at the start.
    BREL_ScheduleTaskS(2, g_pGUISystem, 0, 0, 1, nullptr);
    return true;
  }
  bool PeerLatencyReady() override { return RoomPeerLatencyReady(); }
  bool SelectedQuestRoom(int32_t& questId, uint16_t& mapId, uint16_t& gameTypeIndex) override {
    // The leading :: is needed: without it the name would find this member and call itself without
    // end.
    return ::SelectedQuestRoom(questId, mapId, gameTypeIndex);
  }
};

class CGameMatchSessionLink : public IMatchSessionLink {
 public:
  bool BuildMatchWorld() override { return g_pNetMatchSession && g_pNetMatchSession->Hooks().PrepareMatchWorld(); }
  bool BuildMatchScene() override { return g_pNetMatchSession && g_pNetMatchSession->Hooks().PrepareMatchScene(); }
  bool BeginMatch(CGameModeBase*& running) override {
    // Cleared before the first test, so a false return cannot leave the caller an old mode
    // pointer.
    running = nullptr;
    if (!g_pNetMatchSession) return false;
    CNetMatchSessionHooks& hooks = g_pNetMatchSession->Hooks();
    // The session may have begun it already in this frame's poll.
    if (!hooks.MatchStarted() && !hooks.BeginMatch()) return false;
    running = hooks.RunningMode();
    return true;
  }
};

}  // namespace

ILoadingScreens& GameLoadingScreens() {
  static CGameLoadingScreens screens;
  return screens;
}

IMatchSessionLink& GameMatchSessionLink() {
  static CGameMatchSessionLink session;
  return session;
}

void InstallGameLoadingLinks() { SetLoadingLinks({&GameLoadingScreens(), &GameMatchSessionLink()}); }
