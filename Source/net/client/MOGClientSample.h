#pragma once
// MOGClientSample: the network library's game-level client. Over the base
// client it keeps the room the player sits in (six member slots, six seats,
// six computer-player slots), the level table, one send operation per game
// request (ids 0x8000 and above) and one handler operation per game message
// (MOGClientSampleHandlers.h). It holds no screen logic: every event ends in
// a virtual operation that the game's client overrides. Main thread only.
//
// Requests are little-endian with fields at fixed offsets; most begin with
// the local player id; bytes that carry nothing are sent as 0; names travel
// as UTF-16 in 64-byte areas.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/InventoryItem.h"
#include "net/client/LevelTable.h"
#include "net/client/MOGClient.h"
#include "net/client/MOGClientSampleHandlers.h"

// One seat of the room screen.
struct RoomSeat {
  int8_t slot = -1;  // room slot seated here, -1 when free
  uint8_t ready = 0;
  int32_t role = 1;  // 0 attacker, 1 helper, 2 defender
};

// One room member (or computer player) as the screens read it.
struct RoomSlotInfo {
  static constexpr size_t kBlockSize = 464;
  uint8_t occupied = 0;
  uint32_t playerId = 0;
  uint32_t characterId = 0;
  uint8_t slotIndex = 0;
  int8_t seat = -1;
  uint8_t captain = 0;
  uint8_t hasLook = 0;
  uint8_t block[kBlockSize] = {};  // the character block as the server sends it
};

// The 480-byte computer-player record the room screen hands SetAiSlotInfo:
// +0 occupied, +4 player id, +8 character id, +12 slot index, +13 seat,
// +14 captain, +15 has look, +16 the 464-byte character block.
struct SAiSlotRecord {
  static constexpr size_t kSize = 480;
  static constexpr size_t kSeatOffset = 13;
  uint8_t bytes[kSize] = {};
};
static_assert(sizeof(SAiSlotRecord) == 480, "the computer-player record is 480 bytes");

// A shop's contents (BREL_DB2X_SHOPINFO).
struct SShopEntry {
  uint32_t key = 0;
  uint8_t a = 0;
  uint8_t b = 0;
  bool operator==(const SShopEntry&) const = default;
};
struct SShopRecord {
  uint32_t shopId = 0;
  char16_t texts[3][33] = {};  // three 64-byte areas (32 characters each), always terminated
  std::map<uint32_t, SShopEntry> entries;
};

// The club record SendGuildCreate takes: bytes 0 to 63 a name area, 64 to
// 159 the club data, 160 a 32-bit value.
struct SGuildCreateRecord {
  static constexpr size_t kSize = 164;
  uint8_t bytes[kSize] = {};
};
static_assert(sizeof(SGuildCreateRecord) == 164, "the club creation record is 164 bytes");

// The 48-byte set record of the set split and combine requests.
struct SSetItemRecord {
  static constexpr size_t kSize = 48;
  uint8_t bytes[kSize] = {};
};
static_assert(sizeof(SSetItemRecord) == 48, "the set record is 48 bytes");

class MOGClientSample : public MOGClient {
 public:
  static constexpr int kSlots = 6;
  static constexpr uint16_t kHelloValue = 9930;

  MOGClientSample();
  ~MOGClientSample() override;

  // The process's game-level client (null when none, or when the process's
  // client is only a base client).
  static MOGClientSample* SampleInstance();

  // ---- Handler operations of the game messages and the client hooks ----
#define YB_DECLARE_GAME_HANDLER(name, params, args) virtual void name params;
  YB_GAME_MESSAGE_HANDLERS(YB_DECLARE_GAME_HANDLER)
  YB_GAME_CLIENT_HOOKS(YB_DECLARE_GAME_HANDLER)
#undef YB_DECLARE_GAME_HANDLER
  // Stores the level table, then OnLevelTableLoaded.
  virtual void OnMSG_BREL_S2C_VUGELIST(uint16_t count, const int32_t* thresholds);

  // ---- Base operations implemented here ----
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(MOGPlayerInfo* player) override;
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(uint8_t slot) override;
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERUPDATE(uint8_t slot, MOGPlayerInfo* player) override;
  void OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(uint8_t slot) override;
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList* players) override;
  void OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(uint16_t room) override;
  void OnMSG_BREL_B2F2C_LOBBY_USERDATA(CNetBytes) override {}
  void OnMSG_BREL_F2C_CHANNEL_USERDATA(CNetBytes) override {}
  void OnServerPing(int32_t roundTripMs) override;
  void OnMSG_BREL_DB2X_CHARACTERITEMLIST(uint32_t characterId, uint32_t count, CNetBytes items,
                                         uint32_t present) override;
  void OnMSG_BREL_DB2X_SHOPINFO(uint16_t shopId, CNetBytes body, uint32_t present) override;

  // Applies one player update (0x801c to 0x8026 but 0x8022) to the member
  // whose character id it names. False when the body is short or its index
  // lands outside the character block (the message is dropped).
  bool ApplyPlayerUpdate(uint16_t id, const uint8_t* body, uint32_t length);

  // ---- Connection and thin wrappers: each ends lockstep first ----
  bool Connect(const std::string& address, uint16_t port, uint16_t helloValue2, uint32_t packFrames,
               uint32_t quickLevel, float delayRate);
  void Disconnect();
  void SendLeaveRoom();
  void SendLeaveToChannel();
  void Login(const char16_t* account, const char16_t* password, const char16_t* extra);
  void SendKickPlayer(int slot);
  // The room creation request with d and e as its 4 data bytes.
  void SendRoomRequest(const char16_t* name, const char16_t* password, int playerLimit, uint16_t d, uint16_t e);

  // ---- Room state ----
  void ResetRoomSlots();
  const RoomSlotInfo* GetRoomSlot(int slot) const;
  const RoomSlotInfo* GetRoomSlotBySeat(int seat) const;
  uint8_t GetSeatReady(int seat) const;
  int32_t GetSeatRole(int seat) const;
  int GetLocalSeat() const;
  uint8_t IsLocalReady() const;
  int32_t GetLocalSlotIndex() const { return m_localSlot; }
  uint32_t GetRoomNumber() const { return m_roomNumber; }
  uint32_t GetOccupiedCount() const { return m_occupiedCount; }
  // Room slots a room-data handler writes (null past the last slot).
  RoomSlotInfo* RoomSlotAt(int slot) { return slot >= 0 && slot < kSlots ? &m_slots[slot] : nullptr; }
  RoomSeat* SeatAt(int seat) { return seat >= 0 && seat < kSlots ? &m_seats[seat] : nullptr; }
  // The room events of the room data (the room-command stream calls them):
  // six 8-byte seat entries {signed slot, ready, 2 unread, 32-bit role}; a
  // slot outside -1 to 5 drops the whole update. False when dropped.
  bool UpdateSeats(const uint8_t* entries, uint32_t length);
  // Every occupied slot announced in slot order, then the self join.
  void NotifyRoomJoined();
  bool IsSeatFree(int seat) const { return seat >= 0 && seat < kSlots && m_seats[seat].slot == -1; }
  // The computer player the room screen shows; see the layout table.
  int32_t SetAiSlotInfo(int32_t gameType, uint16_t index, const SAiSlotRecord& record);
  const RoomSlotInfo* GetAiSlot(int slot) const { return slot >= 0 && slot < kSlots ? &m_aiSlots[slot] : nullptr; }
  int32_t GetGameType() const { return m_gameType; }
  int32_t GetGameTypeMinus15() const { return m_gameTypeMinus15; }
  bool IsMatchRunning() const { return m_bMatchRunning != 0; }
  bool HasRoomCommandContent() const { return m_bHasContent != 0; }
  void SetMatchRunning(bool running) { m_bMatchRunning = running ? 1 : 0; }
  int32_t GetPingMilliseconds() const { return m_pingMs; }
  uint32_t GetPackFrames() const { return m_packFrames; }
  uint32_t GetQuickLevel() const { return m_quickLevel; }
  float GetDelayRate() const { return m_delayRate; }

  // ---- Level table ----
  const CLevelTable& LevelTable() const { return m_levelTable; }
  uint16_t GetLevelByExp(int32_t exp) const { return m_levelTable.GetLevelByExp(exp); }
  void GetExpRange(uint16_t level, int32_t& low, int32_t& high) const { m_levelTable.GetExpRange(level, low, high); }

  // ---- Game request senders ----
  void SendBuyItem(uint16_t shop, uint32_t itemId, uint16_t bagPosition, uint8_t currency, uint16_t rentalDays);
  void SendDropItem(uint32_t serial);
  void SendEquipItem(uint16_t position, uint32_t serial);
  void SendUnloadItem(uint16_t p, uint16_t q);
  void SendOpenPackage(uint32_t serial);
  void SendMoveItem(uint32_t serial, uint16_t position);
  void SendSeparateItem(uint32_t serial, uint16_t p, uint16_t q);
  void SendStackUpItem(uint32_t serial, uint32_t targetSerial);
  void SendCheckNewName(const char16_t* name);
  void SendSetSelfComment(uint32_t p, const char16_t* text);
  void SendLevelUp(uint32_t p, uint16_t q);
  void SendFixItem(uint32_t serial, uint8_t q, uint32_t r, uint16_t s);
  void SendPlayerState(uint16_t location);
  void SendMsg8043(uint8_t p);
  void SendRequestPlayerData(uint32_t p, uint32_t q);
  void SendUseItem(uint32_t serial);
  void SendGetBonus(uint32_t p, const uint8_t* bytes, uint32_t n);
  void SendChangeFriendMode(uint32_t p, uint32_t q);
  void SendUseItemToChar(uint32_t p, uint32_t q);
  void SendRequestOnlinePlayerData(uint32_t p);
  void SendMsg8065(uint32_t p);
  void SendMsg8067(uint32_t p, uint32_t n, const uint32_t* values);
  void SendGetMissionRecord(uint32_t p);
  void SendMsg806B(uint32_t p, uint32_t q, uint32_t r, uint32_t s);
  void SendLobbyEventRequest(uint16_t p);
  void SendLobbyEventRequest2(uint16_t p);
  void SendGetQuestRecord(uint32_t p);
  void SendQuestUpdate(uint32_t p, uint32_t q, uint32_t r);
  void SendMsg807E(uint32_t p, uint32_t q);
  void SendMsg8080(uint32_t p, uint32_t q, uint32_t r);
  void SendMsg8081(uint32_t p, uint32_t q, uint32_t r);
  void SendAiChange(uint32_t p, uint32_t q, uint16_t r, uint8_t s);
  void SendMsg8090();
  void SendGuildCreate(uint32_t p, const SGuildCreateRecord& record, const char16_t* text);
  void SendGuildJoin(uint32_t p, const char16_t* text);
  void SendGuildCancelJoin(uint32_t p);
  void SendGuildJoinAnswer(uint32_t p, uint32_t q, uint32_t r, uint8_t s);
  void SendGuildInvite(uint32_t p, const char16_t* name);
  void SendGuildInviteAccept(uint32_t p, uint32_t q);
  void SendGuildInviteDecline(uint32_t p, uint32_t q);
  void SendGuildQuit(uint32_t club);
  void SendGuildKickMember(uint32_t p, uint32_t q);
  void SendGuildChangeLeader(uint32_t p, const char16_t* name);
  void SendGuildDisband(uint32_t club);
  void SendGuildCancelDisband(uint32_t club);
  void SendGuildRequest(uint32_t p, const char16_t* name, uint16_t r);
  void SendMsg80A1(uint32_t p);
  void SendMsg80A2(uint32_t p);
  // text null: no text.
  void SendGuildBbsMessage(uint32_t p, uint8_t flag, const char16_t* text, uint32_t r);
  void SendGuildClothBuy(uint32_t p, uint8_t q, uint32_t r);
  void SendGuildPowerChange(uint32_t p, uint32_t q, const uint8_t (&bytes)[8]);
  // text null: no text (length -1).
  void SendGuildInfoChange(uint32_t p, uint32_t q, const char16_t* text);
  void SendGuildMemberPowerChange(uint32_t p, uint32_t q, uint32_t a, uint32_t b);
  void SendGuildLevelUp(uint32_t p, uint16_t n, const uint32_t* values);
  void SendGuildClothEquip(uint8_t p);
  void SendGuildCommandListRequest();
  void SendGuildInfoRequest(uint32_t p);
  void SendMsg80AE();
  void SendGuildMemberRequest(uint32_t p);
  void SendChatType5(uint32_t p, const uint8_t* text, uint8_t n);
  void SendSeparateSetItem(uint32_t p, const SSetItemRecord& record);
  void SendCombineSetItem(uint32_t p, uint32_t q, const SSetItemRecord& record);
  void SendMsg80DF(uint32_t p);
  void SendRequestBalance(uint32_t p);

 protected:
  // After the wrappers above cleared the match-running and has-content
  // flags: whoever holds the room-command channel ends its lockstep too.
  virtual void OnLockstepEnded() {}

 private:
  void EndLockstep();
  void FillSlot(RoomSlotInfo& s, const MOGPlayerInfo& info, uint8_t slot);
  void SendNameRequest(uint16_t id, uint32_t p, const char16_t* name, bool withTrailer, uint16_t r);

  int32_t m_localSlot = -1;
  uint32_t m_roomNumber = 0;
  uint8_t m_bHasContent = 0;
  uint8_t m_bMatchRunning = 0;
  std::array<RoomSeat, kSlots> m_seats{};
  std::array<RoomSlotInfo, kSlots> m_slots{};
  uint32_t m_occupiedCount = 0;
  uint32_t m_packFrames = 0;
  int32_t m_pingMs = 999;
  uint32_t m_quickLevel = 0;
  float m_delayRate = 0.0f;
  std::array<RoomSlotInfo, kSlots> m_aiSlots{};
  int32_t m_gameTypeMinus15 = 0;
  int32_t m_gameType = 1;
  uint8_t m_bPeerToPeer = 0;
  CLevelTable m_levelTable;
};

// Registers the receive callbacks of every game message (once per process);
// the game-level client's constructor calls it.
void BrelClientVoraMessageInit();
// The ids it registers, for tests and the fuzz harness.
const uint16_t* GameMessageIds(uint32_t& count);
