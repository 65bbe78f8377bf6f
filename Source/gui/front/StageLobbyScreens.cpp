/*
 * Joins the front-end screens and the network side of the running game through two adapters. One
 * takes the screens' requests and reads to the game client and the data manager; the other finds
 * the screens and room objects for code that has to call them. Both look up the game's global
 * objects on each call, so they can be built before those exist and answer with a default or null
 * until then. A screen reaches the first adapter through LobbyScreenClient(), which gives null
 * until SetLobbyScreenClient has been called.
 */
#include "gui/front/StageLobbyScreens.h"

#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "gui/GUISystem.h"
#include "gui/front/StageLobby.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLogon.h"
#include "gui/room/StageRoomlist.h"
#include "loading/LoadingState.h"
#include "mode/ModeRegistry.h"
#include "loading/SingleRoom.h"
#include "net/client/GameClient.h"

namespace {

// Not owned: the pointer is only stored, so an installed client must outlive its use by the
// screens.
ILobbyScreenClient* g_pLobbyClient = nullptr;

// Offsets in the 1096-byte character data block.
constexpr size_t kExperienceAt = 216;
// Experience is read as four little-endian bytes, 216 to 219, the privilege as the single byte
// 944. Nothing ties these numbers to the block's layout at compile time, so a change there must be
// carried over here by hand.
constexpr size_t kLobbyPrivilegeAt = 944;

// A request made without a game client is dropped silently, and the caller cannot tell it from one
// that was sent.
class CGameLobbyScreenClient : public ILobbyScreenClient {
 public:
  void SendMsg8090() override {
    if (g_pGameClient) g_pGameClient->SendMsg8090();
  }
  void SendEnterLobby() override {
    if (g_pGameClient) g_pGameClient->SendEnterLobby();
  }
  // The flag lives in this object and nothing here resets it, so it stays set after a channel is
  // left until a caller passes false.
  void SetBackToCharacterSelection(bool on) override { m_bBackToCharacterSelection = on; }
  bool BackToCharacterSelection() const override { return m_bBackToCharacterSelection; }
  void SendMsg80AE() override {
    if (g_pGameClient) g_pGameClient->SendMsg80AE();
  }
  void SendMsg3042() override {
    if (g_pGameClient) g_pGameClient->SendMsg3042();
  }
  void SendJoinLobby(uint16_t channel) override {
    if (g_pGameClient) g_pGameClient->SendJoinLobby(channel);
  }
  void SendLobbyEventRequest(uint16_t channel) override {
    if (g_pGameClient) g_pGameClient->SendLobbyEventRequest(channel);
  }
  void SendLobbyEventRequest2(uint16_t channel) override {
    if (g_pGameClient) g_pGameClient->SendLobbyEventRequest2(channel);
  }
  void SendLeaveToChannel() override {
    if (g_pGameClient) g_pGameClient->SendLeaveToChannel();
  }
  void SendRequestRoomPage(uint8_t mode, uint8_t page, uint8_t third) override {
    if (g_pGameClient) g_pGameClient->SendRequestRoomPage(mode, page, third);
  }
  void SendJoinRoom(uint16_t room, const char16_t* password) override {
    if (g_pGameClient) g_pGameClient->SendJoinRoom(room, password);
  }
  void SendQuickStart(uint16_t mode) override {
    if (g_pGameClient) g_pGameClient->SendQuickStart(mode);
  }
  void SendRoomRequest(const char16_t* name, const char16_t* password, int playerCode, uint16_t mapId,
                       uint16_t mode) override {
    if (g_pGameClient) g_pGameClient->SendRoomRequest(name, password, playerCode, mapId, mode);
  }
  bool IsConnected() const override { return g_pGameClient && g_pGameClient->IsConnected(); }
  int PlayerLevel() const override {
    const SCharacterRecord* me = Me();
    // Level 1 also stands for no character, so the result does not show whether one is chosen.
    if (!me || !g_pGameClient) return 1;
    // Below the table's first threshold (or without a table) is level 1.
    const int level = g_pGameClient->GetLevelByExp(yb::LoadLE<int32_t>(me->m_aData + kExperienceAt));
    return level < 1 ? 1 : level;
  }
  bool LobbyPrivileged() const override {
    const SCharacterRecord* me = Me();
    return me && me->m_aData[kLobbyPrivilegeAt] != 0;
  }
  int CurrentCharacter() const override { return g_pGameDataManager ? g_pGameDataManager->m_Account.m_iCurCharacter : -1; }
  int DefaultCharacterSlot() const override {
    // The signed cast turns a stored 255 into -1, which SetConfirmedCharacterSlot ignores.
    return g_pGameDataManager ? static_cast<int8_t>(g_pGameDataManager->m_Account.m_Record.GetLastSlot()) : 0;
  }
  void SetConfirmedCharacterSlot(int slot) override {
    // Without the character screen the default slot becomes the current
    // character; -1 leaves the choice to that screen.
    if (g_pGameDataManager && slot >= 0 && slot < 3) g_pGameDataManager->m_Account.m_iCurCharacter = slot;
  }
  void CharacterUpdateStates(int record, int& update, int& updateItem) const override {
    // Both outputs are written before the range check, so a bad record number still yields zeros.
    // updateItem stays 0 in every case.
    update = updateItem = 0;
    if (!g_pGameDataManager || record < 0 || record > 2) return;
    // The record's state: -1 an empty slot, 1 and up its data arrived.
    const int state = g_pGameDataManager->m_Account.m_aCharacters[record].m_iState;
    // For example, state -1 gives -1, states 1 and 5 give 2, and states 0 and -2 give 0.
    update = state == -1 ? -1 : state >= 1 ? 2 : 0;
  }
  // The level table and the club list count up the client's initial data.
  int FrontEndListCount() const override { return g_pGameClient ? g_pGameClient->m_nInitialDataCount : 0; }
  bool AccountDataArrived() const override {
    // Answers true without a data manager, so a caller that repeats the request on false does not
    // do so here.
    if (!g_pGameDataManager) return true;
    // Every record is at -2 until the first account data is applied.
    for (const SCharacterRecord& c : g_pGameDataManager->m_Account.m_aCharacters)
      if (c.m_iState != -2) return true;
    return false;
  }
  void SendAccountDataRequest() override {
    if (g_pGameClient) g_pGameClient->SendMsg3014();
  }
  CChannelInfo& CurrentChannel() override {
    // A reference needs an object that outlives the call. This fallback is shared, so anything
    // written to it is seen by later calls that also find no data manager.
    static CChannelInfo none;
    return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel : none;
  }
  std::vector<int> MapList(int type) const override {
    // The negative test must come before the cast to size_t below, where -1 would become a huge
    // index.
    if (!g_pGameDataManager || type < 0 || type >= static_cast<int>(g_pGameDataManager->m_aMapLists.size())) return {};
    const auto& list = g_pGameDataManager->m_aMapLists[static_cast<size_t>(type)];
    return std::vector<int>(list.begin(), list.end());
  }
  std::string MapIcon(int mapId) const override {
    if (!g_pGameDataManager) return {};
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    // find is used because operator[] would add an empty entry for an unknown id.
    return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.Icon.c_str());
  }
  std::string MapImage(int mapId) const override {
    const SMapEntry* m = Map(mapId);
    return m ? std::string(m->Image.c_str()) : std::string();
  }
  std::string MapTitle(int mapId) const override {
    const SMapEntry* m = Map(mapId);
    return m ? std::string(m->Name.c_str()) : std::string();
  }
  std::string MapCreatePreview(int mapId) const override {
    if (!g_pGameDataManager) return {};
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.PreViewCreate.c_str());
  }
  int FrameIndex() const override { return g_pGameClient ? g_pGameClient->m_nFrameIndex : 0; }
  // A setting of 0 counts as unset and gives 60, so the default never comes out as 0.
  int TuningFps() const override { return g_pGameSetting && g_pGameSetting->fps ? static_cast<int>(g_pGameSetting->fps) : 60; }

 private:
  // The result points into the data manager's own table; MapImage and MapTitle copy the text out
  // at once instead of keeping it.
  static const SMapEntry* Map(int mapId) {
    if (!g_pGameDataManager) return nullptr;
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    return it == g_pGameDataManager->m_mapMaps.end() ? nullptr : &it->second;
  }
  static const SCharacterRecord* Me() { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  bool m_bBackToCharacterSelection = false;
};

// Null if there is no GUI system, the slot is empty or its stage is not a T, so callers must test
// the result.
template <typename T>
T* Slot(int index) {
  return g_pGUISystem ? dynamic_cast<T*>(g_pGUISystem->GetStage(index)) : nullptr;
}

class CGameRoomScreens : public IRoomScreens {
 public:
  bool IsGuiActive() const override { return g_pGUISystem && g_pGUISystem->m_bActive; }
  int CurrentModeKind() const override {
    return g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0;
  }
  bool SingleRoomBusy() const override { return g_pSingleRoom && g_pSingleRoom->m_bRequestInProgress != 0; }
  // The mode of the kind while it runs (the result, kicks, leavers).
  IRoomModeView* RunningMode(int kind) override { return RunningRoomMode(kind); }
  IStageLogonRoomView* Logon() override { return Slot<CStageLogon>(GUI_STAGE_LOGIN); }
  IStageLobbyView* Lobby() override { return Slot<CStageLobby>(GUI_STAGE_LOBBY); }
  IStageRoomlistRooms* Roomlist() override { return Slot<CStageRoomlist>(GUI_STAGE_ROOMLIST); }
  // The room screen, the invitations, the single-player room and the
  // loading state answer once they take these calls.
  IStageRoomView* Room() override { return Slot<IStageRoomView>(GUI_STAGE_ROOM); }
  // The run-time cast gives null both when the object does not exist and when its class does not
  // implement the interface.
  IGuiInviteView* Invites() override { return dynamic_cast<IGuiInviteView*>(g_pGUISystem); }
  ISingleRoomView* SingleRoom() override { return dynamic_cast<ISingleRoomView*>(g_pSingleRoom); }
  ILoadingStateView* Loading() override { return dynamic_cast<ILoadingStateView*>(g_pLoadingState); }
};

}  // namespace

ILobbyScreenClient* LobbyScreenClient() { return g_pLobbyClient; }
// Replaces the earlier client without deleting it; null uninstalls.
void SetLobbyScreenClient(ILobbyScreenClient* client) { g_pLobbyClient = client; }

// Built at the first call and the same object afterwards, which keeps its character-selection
// flag. Calling this does not install it; that takes SetLobbyScreenClient.
ILobbyScreenClient& GameLobbyScreenClient() {
  static CGameLobbyScreenClient client;
  return client;
}

IRoomScreens& GameRoomScreens() {
  static CGameRoomScreens screens;
  return screens;
}
