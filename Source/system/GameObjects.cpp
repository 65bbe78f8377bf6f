/*
 * Builds the global managers in fixed sequences and later deletes them in another fixed sequence,
 * reporting each step to an optional journal. Construction goes through Build, which relies on the
 * constructor to publish the object in its global pointer; destruction goes through Destroy, which
 * reads that same pointer. The system objects must come first, because they load the resource
 * groups and install the services before the GUI, data tables and modes are built. Installers that
 * hook into a mode sit between the Build calls, after the mode they serve.
 */
#include "system/GameObjects.h"

#include <new>

#include "Engine/app/BrelOutput.h"
#include "Platform/UrlOpener.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/PackedListHolder.h"
#include "game/Replay.h"
#include "game/SceneUpdater.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "net/client/GameClient.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/hud/MatchPresentation.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "mode/GameMode.h"
#include "present/GameModePresentation.h"
#include "gui/hud/StageMission.h"
#include "gui/hud/StageQuestPanels.h"
#include "mode/MissionMode.h"
#include "mode/PracticeMode.h"
#include "mode/QuestMode.h"
#include "net/lockstep/MatchComm.h"
#include "system/AssertHandler.h"
#include "gui/hud/ChatBubbleManager.h"
#include "system/GameApp.h"
#include "system/GameServices.h"
#include "system/GameSystem.h"
#include "system/MouseCursor.h"
#include "system/NetChannel.h"
#include "system/NetLocalSession.h"
#include "system/NetMatchSession.h"
#include "game/SoundManager.h"

namespace {

// Empty unless SetObjectJournal was called; Note then does nothing.
std::function<void(const std::string&)> g_journal;

void Note(const char* sign, const char* name) {
  if (g_journal) g_journal(std::string(sign) + name);
}

// Builds one manager; its constructor sets its global pointer, an
// allocation that fails leaves it empty.
template <typename T, typename... Args>
void Build(const char* name, Args... args) {
  // The result is not kept: the global pointer set in the constructor is the only handle left for
  // Destroy. The note follows the constructor, so "+Name" means that the object is complete.
  T* object = new (std::nothrow) T(args...);
  if (object) Note("+", name);
}

// Deletes the manager behind a global pointer and clears the pointer.
template <typename T>
void Destroy(T*& pointer, const char* name) {
  // An object that was never built, or is already gone, is skipped without a journal entry, so
  // shut-down also works after a partial start.
  if (!pointer) return;
  Note("-", name);
  T* object = pointer;
  // Cleared before the delete, so code reached from the destructor that tests the global pointer
  // finds null and not a half-destroyed object.
  pointer = nullptr;
  delete object;
}

}  // namespace

void SetObjectJournal(std::function<void(const std::string&)> journal) { g_journal = std::move(journal); }

void CreateSystemObjects() {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (!groups.IsExistsResourceGroup("System")) groups.CreateResourceGroup("System");
  // Stands outside the test above, so a group that already exists is loaded as well.
  groups.LoadResourceGroup("System");
  // Item icons: the common ones and the localized ones.
  if (!groups.IsExistsResourceGroup("Icon")) {
    groups.CreateResourceGroup("Icon");
    groups.AddResourceLocation("./Resource/icon/", "FileSystem", "Icon", true);
    // Without an application object the path becomes ./Resource/1033/icon/.
    const std::string localized = std::string(g_pGameApp ? GetResourceRoot() : "./Resource/1033") + "/icon/";
    groups.AddResourceLocation(localized.c_str(), "FileSystem", "Icon", true);
  }
  // Installed ahead of the first Build, so that assertions raised in the managers' constructors
  // already reach it.
  InstallAssertHandler();
  Build<CGameSetting>("CGameSetting");
  Build<CPackedListHolder>("CPackedListHolder");
  Build<CMouseCursor>("CMouseCursor");
  // The GUI's and the data tables' services, and the client's notice bar
  // (the cursor's) and chat panel views.
  InstallGameServices();
  Build<CGameSystem>("CGameSystem");
  Build<CNetMatchSession>("CNetMatchSession");
  Build<CNetLocalSession>("CNetLocalSession");
  Build<CNetChannelA>("CNetChannelA");
  Build<CNetChannelB>("CNetChannelB");
  Build<CNetChannelC>("CNetChannelC");
  // The setting is absent if its allocation failed, and then there is nothing to write the 800 x
  // 600 start size into.
  if (g_pGameSetting) {
    SETTINGS.screenWidth = 800;
    SETTINGS.screenHeight = 600;
  }
}

void CreateGameObjects() {
  Build<CSoundManager>("CSoundManager", 0);
  Build<CGameDataManager>("CGameDataManager");
  Build<CReplay>("CReplay");
  Build<CGlobalGUI>("CGlobalGUI");
  Build<CChatBubbleManager>("CChatBubbleManager");
  Build<CGUISystem>("CGUISystem");
  Build<CLoadingState>("CLoadingState");
  Build<CSingleRoom>("CSingleRoom");
  // The modes' scenes, cameras and effects come from the layer above them.
  InstallModePresentation();
  Build<CGameMode>("CGameMode");
  Build<CPracticeMode>("CPracticeMode");
  Build<CMissionMode>("CMissionMode");
  // Follows the mission mode's construction; shut-down mirrors this by uninstalling the screen
  // before it deletes the mode.
  InstallMissionScreen();
  Build<CQuestMode>("CQuestMode");
  InstallQuestPanels();
  Build<CSceneUpdater>("CSceneUpdater");
  // The HUD, in-match screens and players' display parts of a running match.
  Build<CMatchPresentation>("CMatchPresentation");
}

void InitSound() {
  if (g_pSoundManager) g_pSoundManager->Init();
}

// The order is not the reverse of construction: CGameMode, for example, is built before
// CSceneUpdater and also deleted before it. Keep the sequence as a list of its own when adding a
// manager.
void DestroyGameObjects() {
  Destroy(g_pMatchPresentation, "CMatchPresentation");
  Destroy(g_pGameMode, "CGameMode");
  Destroy(g_pPracticeMode, "CPracticeMode");
  UninstallMissionScreen();
  Destroy(g_pMissionMode, "CMissionMode");
  UninstallQuestPanels();
  Destroy(g_pQuestMode, "CQuestMode");
  Destroy(g_pSceneUpdater, "CSceneUpdater");
  Destroy(g_pGUISystem, "CGUISystem");
  Destroy(g_pLoadingState, "CLoadingState");
  Destroy(g_pNetChannelC, "CNetChannelC");
  Destroy(g_pNetChannelB, "CNetChannelB");
  Destroy(g_pNetChannelA, "CNetChannelA");
  // Start-up makes this object with a plain new, so the journal shows "-CMatchComm" without a
  // matching "+CMatchComm" from Build.
  Destroy(g_pMatchComm, "CMatchComm");
  Destroy(g_pNetLocalSession, "CNetLocalSession");
  Destroy(g_pNetMatchSession, "CNetMatchSession");
  Destroy(g_pSoundManager, "CSoundManager");
  Destroy(g_pMouseCursor, "CMouseCursor");
  Destroy(g_pReplay, "CReplay");
  Destroy(g_pGameDataManager, "CGameDataManager");
  Destroy(g_pPackedListHolder, "CPackedListHolder");
  Destroy(g_pGameSetting, "CGameSetting");
  Destroy(g_pGlobalGUI, "CGlobalGUI");
  Destroy(g_pChatBubbleManager, "CChatBubbleManager");
  Destroy(g_pSingleRoom, "CSingleRoom");
  Destroy(g_pGameSystem, "CGameSystem");
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  groups.UnloadResourceGroup("Icon");
  // The icon group is destroyed as well as unloaded, so a later CreateSystemObjects would add its
  // two locations again. The system group below is only unloaded.
  groups.DestroyResourceGroup("Icon");
  groups.UnloadResourceGroup("System");
  if (g_pGameApp) yb::OpenUrl(GetResStringA(42));
}
