/*
 * Connects the room screen to the running program: CStageRoom talks to an IRoomWorld, and the
 * class here turns those calls into work on the game client, the data manager, the GUI system, the
 * chat panel and the match communication. It has no data members; the global pointers are read at
 * the time of each call, so an object created or replaced later is picked up without any
 * re-binding. Room commands go out through the client's command stream, some other requests
 * through the client itself. At a game start the stage clears the match flags, then calls
 * PrepareMatch, HandOverToMatch and SetMatchPlayers in that order.
 */
#include "gui/room/RoomWorld.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "gui/community/ChatPanel.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageFriendList.h"
#include "gui/GuiServices.h"
#include "gui/room/StageRoom.h"
#include "loading/LoadingHost.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"

namespace {

constexpr int kTextSystem = 1206;
// Shared by the chat sent to the members and by the local system line, so both carry the same
// message type.
constexpr uint8_t kChatTypeSystem = 7;
// The wire's one-byte length counts bytes with the terminator: 126
// characters is the longest text it holds whole.
constexpr size_t kMaxChatChars = 126;

// Builds the path with forward slashes and exactly one file name after the folder: a folder
// "C:\Data" gives "C:/Data/role.ini". With an empty folder the result is plain "role.ini",
// relative to the working directory; the empty check also keeps back() from being called on an
// empty string.
std::string RoleIniPath() {
  std::u16string folder = GuiServices().GetAppDataFolder();
  if (!folder.empty()) {
    for (char16_t& c : folder)
      if (c == u'\\') c = u'/';
    if (folder.back() != u'/') folder += u'/';
  }
  return yb::Utf16ToUtf8(folder) + "role.ini";
}

// A room text as commands 16 and 17 carry it: 32 UTF-16 units, at most 31
// of the text, the rest zeros, packed two to a little-endian word.
const uint32_t* TextWords(const std::u16string& text, uint32_t (&words)[16]) {
  // "AB" gives words[0] = 0x00420041 and zeros after it. In the last round, i = 15, the low half
  // may take unit 30 but the high half is unit 31, which fails the test, so the field ends in a
  // zero even for a text of 40 characters.
  for (size_t i = 0; i < 16; ++i) {
    const char16_t lo = 2 * i < text.size() && 2 * i < 31 ? text[2 * i] : 0;
    const char16_t hi = 2 * i + 1 < text.size() && 2 * i + 1 < 31 ? text[2 * i + 1] : 0;
    words[i] = static_cast<uint32_t>(lo) | static_cast<uint32_t>(hi) << 16;
  }
  // This is the caller's own array, handed back so the call can stand inside an argument list; it
  // must live until the send returns.
  return words;
}

class CClientRoomWorld : public IRoomWorld {
 public:
  static CGameClient* Client() { return g_pGameClient; }

  const RoomSlotInfo* Slot(int slot) const override { return Client() ? Client()->GetRoomSlot(slot) : nullptr; }
  const RoomSlotInfo* SlotAtSeat(int seat) const override {
    return Client() ? Client()->GetRoomSlotBySeat(seat) : nullptr;
  }
  // -1 fails the stage's seat >= 0 tests, so without a client the player counts as not seated and
  // no ready or unready goes out.
  int LocalSeat() const override { return Client() ? Client()->GetLocalSeat() : -1; }
  uint8_t SeatState(int seat) const override { return Client() ? Client()->GetSeatReady(seat) : 0; }
  int32_t SeatRole(int seat) const override { return Client() ? Client()->GetSeatRole(seat) : 1; }
  int32_t LocalSlotIndex() const override { return Client() ? Client()->GetLocalSlotIndex() : -1; }
  uint32_t LocalPlayerId() const override { return Client() ? Client()->GetLocalPlayerId() : 0; }
  // CalPing takes a value below 1 as no measurement and stores it as it is, and IsP2PLatencyReady
  // refuses a stored value below 0, so the -3 fallback can't pass for a good connection.
  int32_t PeerPing(uint32_t playerId) const override { return Client() ? Client()->GetPeerPing(playerId) : -3; }
  bool PeerToPeer() const override { return Client() && Client()->m_nMatchLinkMode == 2; }
  int32_t SetAiSlotInfo(int32_t mode, uint16_t aiPosition, const SAiSlotRecord& record) override {
    // -2 lies outside the positions 0 to 5, so SetAiInfo reports an error and leaves its slot
    // record as it was.
    return Client() ? Client()->SetAiSlotInfo(mode, aiPosition, record) : -2;
  }
  void ResetRoomSlots() override {
    if (Client()) Client()->ResetRoomSlots();
  }

  void SendReady() override {
    if (Client()) Client()->RoomCommandStream().SendReady(LocalSeat(), SeatState(LocalSeat()));
  }
  void SendUnready() override {
    if (Client()) Client()->RoomCommandStream().SendUnready(LocalSeat(), SeatState(LocalSeat()));
  }
  void SendSettings(int16_t mapId, uint16_t mode) override {
    // Mode in the high half, map in the low half: map 5 with mode 17 gives 0x00110005. The map id
    // may be -1 (the random button sets it), and the cast to uint16_t keeps it to 0x0000FFFF;
    // sign-extended to 32 bits it would overwrite the mode with ones. ReadSettingsBlock reads the
    // same layout back, map first and then mode.
    if (Client())
      Client()->RoomCommandStream().SendRoomCommand19(static_cast<uint32_t>(mode) << 16 |
                                                      static_cast<uint16_t>(mapId));
  }
  void RequestMoveSeat(int seat, int mode) override {
    if (Client()) Client()->RoomCommandStream().RequestMoveSeat(seat, mode, LocalSeat(), LocalSlotIndex());
  }
  void SendPositionChange(uint8_t clientSlot) override {
    if (Client()) Client()->RoomCommandStream().SendRoomCommand20(clientSlot);
  }
  void SendRole(uint32_t role) override {
    if (Client()) Client()->RoomCommandStream().SendSelectRole(static_cast<int32_t>(role));
  }
  void SendUserLimit(uint8_t limit) override {
    if (Client()) Client()->RoomCommandStream().SendChangePlayerCount(limit);
  }
  void SendRoomName(const std::u16string& name) override {
    uint32_t words[16];
    if (Client()) Client()->RoomCommandStream().SendSetRoomOption(TextWords(name, words));
  }
  void SendRoomPassword(const std::u16string& password) override {
    // An empty password becomes sixteen zero words, which is what the settings panel sends when
    // its password box is unchecked.
    uint32_t words[16];
    if (Client()) Client()->RoomCommandStream().SendSetRoomOption2(TextWords(password, words));
  }
  void SendUseItem(uint32_t serial) override {
    if (!Client()) return;
    // Or-ed in, so requests already pending stay marked; the bit differs from the 0x800 of
    // SendUseItemToChar, which lets the two be told apart.
    Client()->m_nPendingRequests |= 0x400;
    Client()->SendUseItem(serial);
  }
  void SendUseItemToChar(uint32_t serial, uint32_t characterId) override {
    if (!Client()) return;
    Client()->m_nPendingRequests |= 0x800;
    Client()->SendUseItemToChar(serial, characterId);
  }
  void WhisperTo(const std::u16string& name) override {
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->SetWhisperTarget(name);
  }
  void AddFriend(uint32_t characterId) override {
    // The stage comes back as a base pointer; the cast gives null when that slot holds no friend
    // list, and the request is then dropped.
    auto* friends = g_pGUISystem ? dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
    if (friends) friends->RequestAddEnemy(characterId, false);
  }
  void SendKick(int clientSlot) override {
    if (Client()) Client()->SendKickPlayer(clientSlot);
  }
  void SendLeaveRoom() override {
    if (Client()) Client()->SendLeaveRoom();
  }
  void SendAiChange(uint32_t room, uint32_t aiId, uint16_t index, uint8_t aiPosition) override {
    if (Client()) Client()->SendAiChange(room, aiId, index, aiPosition);
  }
  void SendPlayerState(uint16_t location) override {
    if (Client()) Client()->SendPlayerState(location);
  }
  // A text the string table lacks comes out empty: nothing is sent or shown.
  void SendRoomChat(const std::vector<uint32_t>& recipients, const std::u16string& text) override {
    if (!Client() || recipients.empty() || text.empty()) return;
    const std::vector<uint8_t> bytes = RoomChatBytes(text);
    // The byte count fits its one-byte parameter because RoomChatBytes cuts the text: 126
    // characters and the terminator make 254 bytes. One character more would make 256, which the
    // cast would turn into 0.
    Client()->SendChatToPlayers(static_cast<uint32_t>(recipients.size()), recipients.data(), bytes.data(),
                                static_cast<uint8_t>(bytes.size()), kChatTypeSystem);
  }
  void SystemLine(const std::u16string& text) override {
    if (!text.empty()) ChatLine(Text(kTextSystem), text, kChatTypeSystem);
  }
  void DropChatLines(const std::vector<std::u16string>& texts) override {
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->DropLines(texts);
  }
  // Calls the client's chat message handler directly instead of a send method, so the line is put
  // into this client's chat and no request goes to the server from here. The type is narrowed to
  // one byte, and without a client the line is lost.
  void ChatLine(const std::u16string& sender, const std::u16string& text, int type) override {
    if (Client()) Client()->OnMSG_BREL_CHAT2F2C_MSG(0, sender.c_str(), text.c_str(), 0, static_cast<uint8_t>(type));
  }
  // Also covers a settings object whose fps is still 0, which would otherwise reach callers as a
  // frame rate of zero.
  int FrameRate() const override { return g_pGameSetting && g_pGameSetting->fps ? static_cast<int>(g_pGameSetting->fps) : 60; }
  std::u16string Text(int id) override { return GuiServices().GetResString(id); }

  void ReArmGameStart() override {
    if (Client()) Client()->m_bGameStarting = 0;
  }
  // m_bGameStarting is not among these flags: ReArmGameStart resets it separately, when the room
  // screen is entered and when it resumes.
  void ClearMatchFlags() override {
    if (!Client()) return;
    Client()->m_bKickedOut = 0;
    Client()->m_bRoomExited = 0;
    Client()->m_bMemberLeft = 0;
    Client()->m_nLeftMemberIndex = 0;
    Client()->m_bMatchStarted = 0;
  }
  void StartGameWhenPeersReady() override {
    if (Client()) Client()->StartGameWhenPeersReady();
  }

  std::vector<int32_t> MapList(int type) const override {
    // The negative test must come before the index is cast to size_t, where -1 would become a huge
    // number. An empty result is a normal answer: StepMap then keeps the current map, and the
    // co-op redraw after a match is skipped.
    if (!g_pGameDataManager || type < 0 || type >= static_cast<int>(g_pGameDataManager->m_aMapLists.size())) return {};
    return g_pGameDataManager->m_aMapLists[static_cast<size_t>(type)];
  }
  std::string MapImage(int32_t mapId) const override {
    if (!g_pGameDataManager) return {};
    // find rather than operator[], which would add an empty entry to the shared table for an id it
    // lacks. RefreshGameInfo keeps the picture already shown when it gets an empty name.
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.Image);
  }
  std::string MapPreviewFolder(int32_t mapId) const override {
    if (!g_pGameDataManager) return {};
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.PreViewRoom);
  }
  // Both outputs are written only on success; on false they keep what the caller had in them.
  bool MapGoalkeeper(int32_t mapId, std::string& model, std::string& folder) const override {
    if (!g_pGameDataManager) return false;
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    if (it == g_pGameDataManager->m_mapMaps.end()) return false;
    model = it->second.GKModel;
    folder = it->second.GKModelDir;
    return true;
  }
  std::u16string ClubName(int32_t clubId) const override {
    const CStageClub* club = g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
    return club ? club->GetClubName(clubId) : std::u16string();
  }
  uint32_t ClubEmblem(int32_t clubId) const override {
    const CStageClub* club = g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
    return club ? static_cast<uint32_t>(club->GetClubEmblem(clubId)) : 0;
  }
  SCharacterRecord* CurrentRecord() override { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  uint32_t CurrentCharacterId() const override {
    const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    return c ? static_cast<uint32_t>(c->GetCharacterId()) : 0;
  }
  uint32_t LobbyKind() const override {
    return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel.m_uId : 0;
  }
  uint32_t EventRole() const override {
    // The role is the four bytes from offset 76 of the channel's event data; EventId reads the two
    // bytes right after them, at 80.
    return g_pGameDataManager ? yb::LoadLE<uint32_t>(g_pGameDataManager->m_Account.m_CurChannel.m_EventRoomData + 76)
                              : 1;
  }
  int16_t EventId() const override {
    return g_pGameDataManager ? yb::LoadLE<int16_t>(g_pGameDataManager->m_Account.m_CurChannel.m_EventRoomData + 80)
                              : -1;
  }
  std::vector<int32_t> AiListIndices() const override {
    std::vector<int32_t> keys;
    if (g_pGameDataManager)
      for (const auto& [key, entry] : g_pGameDataManager->m_mapAIList) keys.push_back(key);
    return keys;
  }
  // The table finders take text keys, so an Attribute_Index of 12 is looked up as "12". A null
  // entry means the list index is unknown and the other fields keep their defaults, so callers
  // must test it first, as SetAiInfo does. The pointers lead into the data manager's tables: the
  // caller doesn't own them and shouldn't keep them past a change of those tables.
  SRoomAiTables AiTables(int32_t listIndex) const override {
    SRoomAiTables t;
    if (!g_pGameDataManager) return t;
    auto it = g_pGameDataManager->m_mapAIList.find(listIndex);
    if (it == g_pGameDataManager->m_mapAIList.end()) return t;
    t.entry = &it->second;
    t.attribute = g_pGameDataManager->FindQuestAIAttribute(std::to_string(t.entry->Attribute_Index)) != nullptr;
    t.avatar = g_pGameDataManager->FindQuestAIAvatar(std::to_string(t.entry->Avatar_Index));
    t.item = g_pGameDataManager->FindQuestAIItem(std::to_string(t.entry->Item_Index)) != nullptr;
    t.emblem = g_pGameDataManager->FindQuestAIEmblem(std::to_string(t.entry->Emblem_Index));
    return t;
  }

  uint32_t ReadRole(uint32_t characterId) override {
    const int role = yb::GetPrivateProfileInt("RoleInfo", std::to_string(characterId).c_str(), 1,
                                              RoleIniPath().c_str());
    // The file can hold any number, so a stored 7 or -4 also falls back to 1; the stage sends this
    // value to the room as the player's role.
    return role >= 0 && role <= 2 ? static_cast<uint32_t>(role) : 1;
  }
  // Uses the same section and key as ReadRole and stores the role unchecked, since the range is
  // tested on reading. A failed write is only logged: the match goes on and the next read finds
  // the older value or the default.
  void WriteRole(uint32_t characterId, uint32_t role) override {
    if (!yb::WritePrivateProfileString("RoleInfo", std::to_string(characterId), std::to_string(role), RoleIniPath()))
      BREL_Print(1, "role.ini could not be written: %s\n", RoleIniPath().c_str());
  }

  void SetCoopFlag(bool on) override {
    if (g_pGameDataManager) g_pGameDataManager->m_bSpecialMapGame = on ? 1 : 0;
  }
  void SetGameModeKind(int kind) override { GuiServices().SetGameModeKind(kind); }
  void PrepareMatch(const SRoomMatchSetup& m, int seats) override {
    const SNormalMatchRoom room = NormalMatchRoomOf(m, seats);
    SRoomAiSlot computers[kMatchRoomSlots];
    for (const auto& [position, p] : m.computers) {
      // The position is used as an array index below, so an entry outside the match's slots is
      // left out.
      if (position < 0 || position >= kMatchRoomSlots) continue;
      SRoomAiSlot& a = computers[position];
      a.occupied = 1;
      a.kind = 1;
      a.networkId = static_cast<int32_t>(p.id);
      a.playerId = a.networkId;
      // If the look can't be assigned, the character is cleared, but the slot stays occupied and
      // the computer player keeps his place.
      if (!a.character.Assign(p.look.data(), p.look.size())) a.character.Clear();
      a.emblemIds[0] = static_cast<int32_t>(p.icons[0]);
    }
    PrepareNormalMatch(room, &computers);
  }
  void HandOverToMatch() override {
    if (!g_pGUISystem) return;
    // The stages are suspended before the GUI moves a step on. OnMSG_GameStart has set game mode
    // kind 1 by then, which CStageRoom::SuspendCB requires before it saves the menu camera.
    g_pGUISystem->SuspendStages();
    g_pGUISystem->NextStep();
  }
  // The index is players per team less one, so six seats give 2. The ids come in room order, with
  // -1 where the stage found nobody.
  void SetMatchPlayers(uint32_t teamSizeIndex, const int32_t (&ids)[6]) override {
    if (g_pMatchComm) g_pMatchComm->SetPlayers(teamSizeIndex, ids);
  }
};

}  // namespace

std::vector<uint8_t> RoomChatBytes(const std::u16string& text) {
  const std::u16string cut = text.substr(0, kMaxChatChars);
  // One unit more than the text, all zero at first; the loop never writes the last one, which
  // stays as the terminator. "Hi" gives the six bytes 48 00 69 00 00 00, and an empty text gives
  // two zero bytes.
  std::vector<uint8_t> bytes((cut.size() + 1) * 2, 0);
  for (size_t i = 0; i < cut.size(); ++i) yb::StoreLE<uint16_t>(bytes.data() + 2 * i, cut[i]);
  return bytes;
}

SNormalMatchRoom NormalMatchRoomOf(const SRoomMatchSetup& m, int seats) {
  SNormalMatchRoom room;
  // A map id of -1 turns into 65535 here.
  room.mapId = static_cast<uint16_t>(m.mapId);
  room.roomNumber = m.roomId;
  room.name = m.roomName;
  // The room's mode is the match's game type: its rule decides the items
  // (drops, the dropper, forbidden), the result and the co-op layouts.
  room.gameTypeIndex = m.mode;
  room.startValue = static_cast<int32_t>(m.startValue);
  room.channelKind = static_cast<int32_t>(m.lobbyKind);
  // Passed in by the caller because it can differ from the room's user limit: a room for one
  // person outside co-op plays with six seats.
  room.seats = seats;
  return room;
}

IRoomWorld& ProgramRoomWorld() {
  // Built on the first call and shared from then on. CStageRoom keeps its address and returns to
  // it when SetWorld gets null, so nobody may delete it.
  static CClientRoomWorld world;
  return world;
}
