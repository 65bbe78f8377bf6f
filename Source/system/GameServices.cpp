/*
 * Fills the tables of callbacks through which the GUI and the data code reach the client, cursor,
 * sound, loading and window objects, and installs them. The lambdas capture nothing and look up
 * their target at each call, so a game client that is replaced later is still found. The views set
 * on the client itself are different: they go to the one client that exists when
 * InstallGameServices runs. The installer therefore has to run after that client is made.
 */
#include "system/GameServices.h"

#include <cstdlib>

#include <limits>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "data/MissionTable.h"
#include "gui/GUISystem.h"
#include "gui/community/StageClub.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLobbyScreens.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "net/client/GameClient.h"
#include "system/GameStartup.h"
#include "system/GameWindowHooks.h"
#include "system/LoginDialog.h"
#include "data/ItemResources.h"
#include "system/MouseCursor.h"
#include "system/MouseCursorNoticeView.h"
#include "system/GameLoadingLinks.h"
#include "system/Screenshot.h"
#include "data/SettingTable.h"
#include "game/SoundManager.h"

namespace {

// Gives null while the data manager is absent; callers test the result before they touch the
// record.
const SItemRecord* ItemRecord(int32_t itemId) {
  return g_pGameDataManager ? g_pGameDataManager->m_apItems.Get(itemId) : nullptr;
}

CNoticeTicker* CursorTicker() { return g_pMouseCursor ? g_pMouseCursor->Ticker() : nullptr; }

// The dynamic cast turns a slot that holds some other screen type into null, so callers handle "no
// club screen" and "not this kind of screen" alike.
const CStageClub* ClubScreen() {
  return g_pGUISystem ? dynamic_cast<const CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
}

}  // namespace

SGuiServices MakeGameGuiServices() {
  SGuiServices s;
  s.SendPlayerState = [](int state) {
    if (g_pGameClient) g_pGameClient->SendPlayerState(static_cast<uint16_t>(state));
  };
  s.IsRequestPending = [] { return g_pGameClient && g_pGameClient->m_nPendingRequests != 0; };
  // The room events that wait for the GUI: a replay does not look at them.
  s.ClearPendingNetEvents = [] {
    // The left-member index is reset together with its flag, so no old index remains for the next
    // member who leaves.
    if (!g_pGameClient) return;
    g_pGameClient->m_bMatchStarted = 0;
    g_pGameClient->m_bKickedOut = 0;
    g_pGameClient->m_bRoomExited = 0;
    g_pGameClient->m_bMemberLeft = 0;
    g_pGameClient->m_nLeftMemberIndex = 0;
  };
  s.IsInvitationForMe = [](int channelNumber, int32_t characterId) {
    if (!g_pGameDataManager) return false;
    const SCharacterRecord* me = g_pGameDataManager->GetCurCharacter();
    // Both the character and the current channel must match; an invitation for the same character
    // on another channel answers false.
    return me && me->GetCharacterId() == characterId &&
           g_pGameDataManager->m_Account.m_CurChannel.GetChannelNumber() == static_cast<uint32_t>(channelNumber);
  };
  s.AttachCursor = [](BrelNode* view) {
    if (g_pMouseCursor) g_pMouseCursor->AttachToScene(view);
  };
  s.DetachCursor = [] {
    if (g_pMouseCursor) g_pMouseCursor->DetachFromScene();
  };
  s.PlaceNotices = [](const SNoticePlace& place) {
    if (g_pMouseCursor) g_pMouseCursor->PlaceNotices(place);
  };
  s.NoticeLinesShown = [] {
    if (g_pMouseCursor == nullptr) return 0;
    const Brel2DRect* bar = g_pMouseCursor->NoticeBar();
    const Brel2DString* shot = g_pMouseCursor->ScreenshotMessage();
    // A bit set: 1 for the notice bar, 2 for the screenshot message. With both on screen the
    // answer is 3, with neither 0.
    return (bar && bar->IsRender() ? 1 : 0) | (shot && shot->IsRender() ? 2 : 0);
  };
  s.PushNoticeHint = [](const std::u16string& text) {
    if (g_pMouseCursor == nullptr || text.empty()) return;
    const BrelString hint(yb::Utf16ToUtf8(text).c_str());
    // A hint the cursor already carries is not pushed again, so repeated calls with the same text
    // do not pile up.
    if (!g_pMouseCursor->CarriesNotice(hint)) g_pMouseCursor->PushHintFirst(hint);
  };
  // Hands out the address of the ticker's own counter, so the caller reads and changes it in
  // place. The pointer is good only as long as the ticker lives; fetch it again rather than keep
  // it.
  s.ChatCountdown = []() -> int* {
    CNoticeTicker* t = CursorTicker();
    return t ? &t->m_nChatCountdown : nullptr;
  };
  s.MailCountdown = []() -> int* {
    CNoticeTicker* t = CursorTicker();
    return t ? &t->m_nMailCountdown : nullptr;
  };
  s.ChatBanCountdown = [](int kind) -> int* {
    CNoticeTicker* t = CursorTicker();
    // The range test must come before the index: valid kinds run from 0 to kChatBanKinds - 1, and
    // others get null.
    return t && kind >= 0 && kind < CNoticeTicker::kChatBanKinds ? &t->m_nChatBanCountdown[kind] : nullptr;
  };
  s.TakeScreenshot = [] { ::TakeScreenshot(); };
  s.PlaySystemSound = [](const char* path) {
    if (g_pSoundManager) g_pSoundManager->PlaySystemSe(path);
  };
  s.LoadSettingTable = [] { LoadSettingTable(); };
  s.GetResolution = [] { return CurrentResolutionChoice(); };
  s.CountResolutions = [] { return CLoginDlg::OfferedResolutions(); };
  s.SetResolution = [](int choice) { return ApplyResolutionChoice(choice); };
  s.LoadItemIcon = [](int32_t itemId, std::string& icon) {
    const SItemRecord* item = ItemRecord(itemId);
    // On failure the caller's icon text is left as it was; it is written only once the scheme has
    // loaded.
    if (!item || !LoadStageScheme(*item)) return false;
    icon = item->Icon;
    return true;
  };
  s.UnloadItemIcon = [](int32_t itemId) {
    if (const SItemRecord* item = ItemRecord(itemId)) UnloadStageScheme(*item);
  };
  s.ReleaseItemIconSchemes = [] {
    if (!g_pGameDataManager) return;
    // Walks the whole item table instead of tracking which icons were loaded.
    g_pGameDataManager->m_apItems.ForEach([](const SItemRecord& item) { UnloadSchemeByName(item); });
  };
  // The attribute record of a key is the bonus definition: the attribute it
  // raises and by how much.
  s.GetItemAttribute = [](int32_t key, int32_t& attributeId, int32_t& value) {
    // Both outputs are zeroed first, so a missing table or an unknown key reads as attribute 0
    // with value 0, not as leftovers from an earlier call.
    attributeId = 0;
    value = 0;
    if (!g_pGameDataManager) return;
    const auto it = g_pGameDataManager->m_mapBonus.find(key);
    if (it == g_pGameDataManager->m_mapBonus.end()) return;
    attributeId = it->second.Type;
    value = it->second.Plus;
  };
  s.ScheduleLoadingState = [](int nextCode, bool buildScene) {
    if (!g_pLoadingState) return;
    // The next state and the optional scene are set before Schedule, so the task is queued with
    // its destination known.
    g_pLoadingState->SetNextState(nextCode);
    if (buildScene) g_pLoadingState->BuildScene(true);
    g_pLoadingState->Schedule();
  };
  s.ScheduleSingleRoom = [](int mode) {
    if (!g_pSingleRoom) return;
    // State and mode are set before Schedule for the same reason: the room is queued fully set up.
    g_pSingleRoom->SetState(1);
    g_pSingleRoom->SetMode(mode);
    g_pSingleRoom->Schedule();
  };
  return s;
}

SDataServices MakeGameDataServices() {
  SDataServices s;
  // The anti-aliasing option ("off", "2x" ... "8x") on the game window.
  s.ApplyDisplayMode = [](int, int, const std::string& fsaa) {
    const GameWindowOps& ops = GetGameWindowOps();
    // atoi reads the leading digits only: "8x" gives 8 and "off" gives 0. The hook may be unset,
    // and then the option has no effect.
    if (ops.setAntialiasing) ops.setAntialiasing(std::atoi(fsaa.c_str()));
  };
  s.GetLevelByExp = [](int64_t exp) -> int {
    // Without a client there is no level table: an experience of 0 or less counts as level 1, and
    // a positive one gives 0.
    if (!g_pGameClient) return exp <= 0 ? 1 : 0;
    // The level table holds 32-bit thresholds; larger values count as the top.
    const int64_t clamped = exp < std::numeric_limits<int32_t>::min()   ? std::numeric_limits<int32_t>::min()
                            : exp > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                        : exp;
    // The clamp makes this cast keep its meaning: 3000000000 becomes 2147483647, where a direct
    // cast would turn it into -1294967296.
    return g_pGameClient->GetLevelByExp(static_cast<int32_t>(clamped));
  };
  s.GetClubEmblem = [](int32_t clubId) {
    const CStageClub* club = ClubScreen();
    return club ? club->GetClubEmblem(clubId) : 0;
  };
  s.SetBgmVolume = [](int level) {
    if (g_pSoundManager) g_pSoundManager->SetBgmVolume(level);
  };
  s.SetSeVolume = [](int level) {
    if (g_pSoundManager) g_pSoundManager->SetSeVolume(level);
  };
  // A local line through the client's chat handler, as the server's lines
  // arrive; nothing goes to the server.
  s.ShowChatLine = [](const std::u16string& sender, const std::u16string& text, int kind) {
    // The kind is narrowed to 8 bits, so only 0 to 255 pass through unchanged.
    if (g_pGameClient)
      g_pGameClient->OnMSG_BREL_CHAT2F2C_MSG(0, sender.c_str(), text.c_str(), 0, static_cast<uint8_t>(kind));
  };
  return s;
}

void InstallGameServices() {
  SetGuiServices(MakeGameGuiServices());
  InstallGameLoadingLinks();
  SetDataServices(MakeGameDataServices());
  CMissionTable::SetStateRequestSender([](int32_t characterId, const std::vector<int32_t>& ids) {
    if (!g_pGameClient) return;
    // Copied because the message takes unsigned values. An id of -1 goes out as 4294967295, and an
    // empty list is sent with a count of 0.
    std::vector<uint32_t> values(ids.begin(), ids.end());
    g_pGameClient->SendMsg8067(static_cast<uint32_t>(characterId), static_cast<uint32_t>(values.size()),
                               values.data());
  });
  SetLobbyScreenClient(&GameLobbyScreenClient());
  // Skipped when no client exists; the services above are installed all the same and find a client
  // made later.
  if (g_pGameClient) {
    g_pGameClient->SetRoomScreens(&GameRoomScreens());
    g_pGameClient->SetNoticeBar(&MouseCursorNoticeView());
  }
}
