/*
 * Supplies the table of callable services through which the menu code reaches the rest of the
 * client. One shared table starts out filled with built-in versions that use the game's global
 * objects where they exist and otherwise answer with a default, do nothing or print a line.
 * SetGuiServices lays other implementations over it entry by entry, and ResetGuiServices puts the
 * built-ins back. Global objects are looked up when a service is called, not when the table is
 * made, so they may appear or go later.
 */
#include "gui/GuiServices.h"

#include <ctime>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSound.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "data/AppResources.h"
#include "common/SystemHooks.h"
#include "game/SoundManager.h"

// The last resort for text when the resources give none; an id not listed here yields an empty
// string, not an error.
std::u16string BuiltInGuiText(int id) {
  switch (id) {
    case 230: return u"You are disconnected from server.";
    case 231: return u"You are disconnected from server by msg error";
    case 1402: return u"Congratulations! This is a magical item!";
    default: return std::u16string();
  }
}

namespace {

SGuiServices BuiltIns() {
  SGuiServices s;
  // An empty resource string counts as missing, so the built-in text is used for it too.
  s.GetResString = [](int id) {
    if (AppResources()) {
      const char16_t* t = GetResString(id);
      if (t && *t) return std::u16string(t);
    }
    return BuiltInGuiText(id);
  };
  s.GetResourceRoot = []() -> std::string {
    const char* root = AppResources() ? GetResourceRoot() : nullptr;
    return root && *root ? std::string(root) : std::string("./Resource/1033");
  };
  s.GetAppDataFolder = [] { return AppResources() ? GetAppDataFolder() : std::u16string(); };
  s.GetMessageFont = []() -> std::string {
    // An empty font name in the settings falls through to the default just as missing settings do.
    if (g_pGameSetting && g_pGameSetting->fontName[3][0]) return g_pGameSetting->fontName[3];
    return "times_12";
  };
  // A width of 0 or less counts as unset and gives 800; the height below falls back to 600 in the
  // same way.
  s.GetScreenWidth = [] { return g_pGameSetting && g_pGameSetting->screenWidth > 0 ? g_pGameSetting->screenWidth : 800; };
  s.GetScreenHeight = [] {
    return g_pGameSetting && g_pGameSetting->screenHeight > 0 ? g_pGameSetting->screenHeight : 600;
  };
  s.SendPlayerState = [](int state) {
    BREL_Print(1, "Whereabouts %d not sent: no network client link\n", state);
  };
  // Takes the disconnection rather than just reading it: flag and kind are cleared, so one event
  // is reported once and the next call returns false. On false, kind is left untouched, so callers
  // must look at it only after true.
  s.TakeDisconnection = [](int& kind) {
    if (!g_pGameClient || !g_pGameClient->m_bDisconnected) return false;
    kind = g_pGameClient->m_nDisconnectKind;
    g_pGameClient->m_bDisconnected = 0;
    g_pGameClient->m_nDisconnectKind = 0;
    return true;
  };
  // Without a client the local clock stands in, so the value may jump when a client appears.
  s.GetServerTime = [] {
    return g_pGameClient ? g_pGameClient->GetServerTime64() : static_cast<int64_t>(std::time(nullptr));
  };
  // This and the next two have no network behind them: nothing is ever pending, there is nothing
  // to clear, and no invitation is for this player.
  s.IsRequestPending = [] { return false; };
  s.ClearPendingNetEvents = [] {};
  s.IsInvitationForMe = [](int, int32_t) { return false; };
  s.SetFrameRateControl = [](bool on) {
    if (ISystemHooks* hooks = SystemHooks()) hooks->SetFrameRateControl(on);
  };
  s.SetRenderRateTarget = [](float rate) {
    if (ISystemHooks* hooks = SystemHooks()) hooks->SetRenderRateTarget(rate);
  };
  // A null scene is dropped here, so the hooks are handed only real ones; ForgetScene does the
  // same.
  s.SetScene = [](BrelScene* scene) {
    ISystemHooks* hooks = SystemHooks();
    if (hooks && scene) hooks->SetScene(scene);
  };
  s.ForgetScene = [](BrelScene* scene) {
    ISystemHooks* hooks = SystemHooks();
    if (hooks && scene) hooks->ForgetScene(scene);
  };
  s.AttachCursor = [](BrelNode*) {};
  s.DetachCursor = [] {};
  s.PlaceNotices = [](const SNoticePlace&) {};
  s.PushNoticeHint = [](const std::u16string&) {};
  s.NoticeLinesShown = [] { return 0; };
  s.OpenDebugWindows = [] {
    if (ISystemHooks* hooks = SystemHooks()) hooks->OpenDebugWindows();
  };
  s.CloseDebugWindows = [] {
    if (ISystemHooks* hooks = SystemHooks()) hooks->CloseDebugWindows();
  };
  s.SetupImeWindows = [] {
    if (ISystemHooks* hooks = SystemHooks()) hooks->SetupImeWindows();
  };
  s.CloseImeWindows = [] {
    if (ISystemHooks* hooks = SystemHooks()) hooks->CloseImeWindows();
  };
  s.GetKeyTrigger = [](int code) -> uint8_t {
    const ISystemHooks* hooks = SystemHooks();
    if (!hooks) return 0;
    const SRawInput keys = hooks->RawInput(ISystemHooks::kKeyboard);
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // number. Codes at or past the reported size read as not triggered.
    return code >= 0 && static_cast<uint32_t>(code) < keys.size ? keys.trigger[code] : 0;
  };
  s.PlayBgmByName = [](const char* name) {
    // A null name is passed on as an empty string, so the sound manager doesn't receive a null
    // pointer.
    if (g_pSoundManager) g_pSoundManager->PlayBgmByName(name ? name : "");
  };
  s.PlayCurrentBgm = [](int flag) {
    if (g_pSoundManager) g_pSoundManager->PlayCurrentBgm(flag != 0);
  };
  s.PlayRollingBgm = [](bool on) {
    if (!g_pSoundManager) return;
    if (on) g_pSoundManager->PlayBgm(g_pSoundManager->m_nRollingBgm, true);
    else g_pSoundManager->StopBgm(g_pSoundManager->m_nRollingBgm);
  };
  s.PlaySystemSound = [](const char*) {};
  s.GetGameModeKind = [] { return g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0; };
  s.SetGameModeKind = [](int kind) {
    if (g_pGameDataManager) g_pGameDataManager->m_eGameModeKind = static_cast<GameModeKind>(kind);
  };
  s.GetReplayFlag = [] { return g_pGameDataManager && g_pGameDataManager->m_bReplay != 0; };
  s.SetReplayFlag = [](bool on) {
    if (g_pGameDataManager) g_pGameDataManager->m_bReplay = on ? 1 : 0;
  };
  s.ClearLogoutFlag = [] {};
  s.GetOption = [](int index) { return g_pGameDataManager ? g_pGameDataManager->GetOption(index) : 0; };
  // Only option 4 is accepted, and just the two lowest bits of the value are kept: 3 stays 3,
  // while 6 becomes 2. Other indexes are ignored without a message.
  s.ApplyGraphicOption = [](int index, int value) {
    if (g_pGameDataManager && index == 4) g_pGameDataManager->SetOption(4, static_cast<uint32_t>(value) & 3u);
  };
  s.ReplaceOptionBits = [](int index, int set, int mask) {
    if (g_pGameDataManager) g_pGameDataManager->ReplaceOptionBits(index, set, mask);
  };
  s.LoadSettingTable = [] {};
  // The three resolution services agree with each other: there is one choice, it is number 0 and
  // it is current, so setting any other returns false.
  s.GetResolution = [] { return 0; };
  s.CountResolutions = [] { return 1; };
  s.SetResolution = [](int choice) { return choice == 0; };
  s.LoadItemIcon = [](int32_t, std::string&) { return false; };
  s.UnloadItemIcon = [](int32_t) {};
  s.ReleaseItemIconSchemes = [] {};
  // Both outputs are written even though there is no attribute to report, so callers don't read
  // uninitialised values.
  s.GetItemAttribute = [](int32_t, int32_t& id, int32_t& value) {
    id = 0;
    value = 0;
  };
  s.ScheduleLoadingState = [](int code, bool) {
    BREL_Print(1, "Loading state (code %d) not scheduled: no loading state link\n", code);
  };
  s.ScheduleSingleRoom = [](int mode) {
    BREL_Print(1, "Single-player room (mode %d) not scheduled: no single-room link\n", mode);
  };
  s.ClearReplayMatchSetup = [] {};
  // Null means there is no counter to read, so callers of the three countdown services must test
  // the pointer before using it.
  s.ChatCountdown = []() -> int* { return nullptr; };
  s.MailCountdown = []() -> int* { return nullptr; };
  s.ChatBanCountdown = [](int) -> int* { return nullptr; };
  s.TakeScreenshot = [] { BREL_Print(1, "Screenshot not taken: no application link\n"); };
  // Effects and music are muted first and match communication is stopped before the application is
  // told to quit.
  s.QuitApplication = [] {
    BREL_SetSeVolAllEx(0);
    BREL_SetBgmVolAllEx(0);
    if (g_pMatchComm) g_pMatchComm->Stop();
    BREL_QuitApp();
  };
  return s;
}

// The table is created on the first call, so it is ready even for code that runs during static
// initialisation, whatever the order of the source files.
SGuiServices& Current() {
  static SGuiServices s = BuiltIns();
  return s;
}

// An empty source leaves the destination alone, which is what makes a partly filled table usable
// as an overlay.
template <class F>
void Take(F& dst, const F& src) {
  if (src) dst = src;
}

}  // namespace

// The reference is to the live table, so a caller that keeps it sees later replacements too.
const SGuiServices& GuiServices() { return Current(); }

// Overlays add up: setting a table with only PlaySystemSound and then one with only GetOption
// leaves both in force. An entry can't be emptied this way. A service added to the struct needs a
// line here as well, or an implementation passed in for it would be silently ignored.
void SetGuiServices(const SGuiServices& in) {
  SGuiServices& s = Current();
  Take(s.GetResString, in.GetResString);
  Take(s.GetResourceRoot, in.GetResourceRoot);
  Take(s.GetAppDataFolder, in.GetAppDataFolder);
  Take(s.GetMessageFont, in.GetMessageFont);
  Take(s.GetScreenWidth, in.GetScreenWidth);
  Take(s.GetScreenHeight, in.GetScreenHeight);
  Take(s.SendPlayerState, in.SendPlayerState);
  Take(s.TakeDisconnection, in.TakeDisconnection);
  Take(s.GetServerTime, in.GetServerTime);
  Take(s.IsRequestPending, in.IsRequestPending);
  Take(s.ClearPendingNetEvents, in.ClearPendingNetEvents);
  Take(s.IsInvitationForMe, in.IsInvitationForMe);
  Take(s.SetFrameRateControl, in.SetFrameRateControl);
  Take(s.SetRenderRateTarget, in.SetRenderRateTarget);
  Take(s.SetScene, in.SetScene);
  Take(s.ForgetScene, in.ForgetScene);
  Take(s.AttachCursor, in.AttachCursor);
  Take(s.DetachCursor, in.DetachCursor);
  Take(s.PlaceNotices, in.PlaceNotices);
  Take(s.PushNoticeHint, in.PushNoticeHint);
  Take(s.NoticeLinesShown, in.NoticeLinesShown);
  Take(s.OpenDebugWindows, in.OpenDebugWindows);
  Take(s.CloseDebugWindows, in.CloseDebugWindows);
  Take(s.SetupImeWindows, in.SetupImeWindows);
  Take(s.CloseImeWindows, in.CloseImeWindows);
  Take(s.GetKeyTrigger, in.GetKeyTrigger);
  Take(s.PlayBgmByName, in.PlayBgmByName);
  Take(s.PlayCurrentBgm, in.PlayCurrentBgm);
  Take(s.PlayRollingBgm, in.PlayRollingBgm);
  Take(s.PlaySystemSound, in.PlaySystemSound);
  Take(s.GetGameModeKind, in.GetGameModeKind);
  Take(s.SetGameModeKind, in.SetGameModeKind);
  Take(s.GetReplayFlag, in.GetReplayFlag);
  Take(s.SetReplayFlag, in.SetReplayFlag);
  Take(s.ClearLogoutFlag, in.ClearLogoutFlag);
  Take(s.GetOption, in.GetOption);
  Take(s.ApplyGraphicOption, in.ApplyGraphicOption);
  Take(s.ReplaceOptionBits, in.ReplaceOptionBits);
  Take(s.LoadSettingTable, in.LoadSettingTable);
  Take(s.GetResolution, in.GetResolution);
  Take(s.CountResolutions, in.CountResolutions);
  Take(s.SetResolution, in.SetResolution);
  Take(s.LoadItemIcon, in.LoadItemIcon);
  Take(s.UnloadItemIcon, in.UnloadItemIcon);
  Take(s.ReleaseItemIconSchemes, in.ReleaseItemIconSchemes);
  Take(s.GetItemAttribute, in.GetItemAttribute);
  Take(s.ScheduleLoadingState, in.ScheduleLoadingState);
  Take(s.ScheduleSingleRoom, in.ScheduleSingleRoom);
  Take(s.ClearReplayMatchSetup, in.ClearReplayMatchSetup);
  Take(s.ChatCountdown, in.ChatCountdown);
  Take(s.MailCountdown, in.MailCountdown);
  Take(s.ChatBanCountdown, in.ChatBanCountdown);
  Take(s.TakeScreenshot, in.TakeScreenshot);
  Take(s.QuitApplication, in.QuitApplication);
}

// Assigns into the same table instead of making a new one, so references from GuiServices stay
// valid; all earlier overlays are lost.
void ResetGuiServices() { Current() = BuiltIns(); }
