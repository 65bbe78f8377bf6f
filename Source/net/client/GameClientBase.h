#pragma once
// CGameClientBase: the game client's handler surface. Over the game-level
// client it takes every decoded message and routes it, once, to the handler
// class of its topic: items, shop and money to CInventoryHandlers (applied
// to the account, then queued as deferred events on the event task), chat,
// notices, friends, mail and clubs to CCommunityHandlers, character
// selection, player lists, missions and quests to CCharacterHandlers, and
// login and connection loss to CLoginHandlers. It holds the flags the rest
// of the game reads (SGameClientFlags) and the event task.
//
// What the handlers reach (the GUI state, the chat panel, the notice bar,
// the game modes, the login dialog, the account) is installed through the
// setters below as those objects come to exist; until then every pointer is
// null and the handlers skip the screens. The routing rules live in the
// handler classes and in the two gates here: the login dialog is asked only
// before the game is ready, and the character screens only while the GUI
// state is the running engine state.
//
// Lobby, room and match-start replies go to CRoomHandlers (over the room
// screens and match-start targets installed below), the pacing step's calls
// and peer match data to CMatchLinkHandlers. The client holds the room-command
// stream (room data in, room commands out) and the frame pacer its polls run.
// The link mode is the client's m_nMatchLinkMode alone: the room handlers
// write it through a pointer, the link handlers get it before each call.
// Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "common/RatePacer.h"
#include "data/AccountData.h"
#include "net/client/CharacterHandlers.h"
#include "net/client/CommunityHandlers.h"
#include "net/lockstep/FramePacer.h"
#include "net/client/GameClientFlags.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/InventoryHandlers.h"
#include "net/client/LoginHandlers.h"
#include "net/lockstep/MatchLinkHandlers.h"
#include "net/lockstep/MatchRandom.h"
#include "net/client/MOGClientSample.h"
#include "net/lockstep/RoomCommandStream.h"
#include "net/client/RoomHandlers.h"
#include "net/client/RoomScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

class BrelString;
class CGameDataManager;
class CMatchTaskList;
class CGuildTables;
class CNetEventTask;

// Runs one update pass of the bound task list (the game mode, which holds
// the world and the flow the tasks act on).
class IMatchTaskRunner {
 public:
  virtual ~IMatchTaskRunner() = default;
  virtual void RunMatchTasks(bool confirmed) = 0;
};

class CGameClientBase : public MOGClientSample, public SGameClientFlags, public SRoomClientFlags {
 public:
  CGameClientBase();
  ~CGameClientBase() override;
  CGameClientBase(const CGameClientBase&) = delete;
  CGameClientBase& operator=(const CGameClientBase&) = delete;

  // ---- What the handlers reach (null: the object does not exist) ----
  // The account the item, character and community replies apply to, with
  // the tables they read. Until one is installed the handlers take the data
  // manager's as soon as it exists; without one, replies find no character
  // and change nothing.
  void AttachDataManager(CGameDataManager* data);
  void SetAccountData(SAccountData* account, const CGameDataManager* data, const CGuildTables* guild);
  void SetGuiStateView(IGuiStateView* gui);
  void SetChatPanel(IChatPanelView* chat);
  void SetNoticeBar(INoticeBarView* notice);
  // The game modes, the single-player room and the system messages.
  void SetGameWorld(IGameClientWorld* world);
  // The login dialog, asked while the game is not ready.
  void SetLoginDialog(ILoginDialogReport* dialog);
  void SetCharacterScreens(ICharacterScreens* screens);
  // Where the event task delivers the deferred events.
  void SetEventTargets(IEventTaskTargets* targets);
  // Where the item handlers queue deferred events; null: the event task.
  void SetEventSink(IDeferredEventSink* sink);

  // The lobby, room list, room, single-player room and loading screens and
  // the running modes; null: room replies reach no screen.
  void SetRoomScreens(IRoomScreens* screens);
  // The lockstep manager, game system and window a match start touches;
  // null: the match set-up binds nothing (and is fatal, as a failed bind).
  void SetMatchStartTargets(IMatchStartTargets* targets);
  // The game side of the pacing step (frames posted, scene step, tasks,
  // modes); null: the game system's frames and rates, no scene step. Set
  // between matches: the confirmation state starts over.
  void SetMatchLinkGame(IMatchLinkGame* game);

  // A new login attempt: clears the ended and queued flags and the
  // disconnect latch (construction does it too).
  void BeginLoginAttempt();

  // Hands the event task to the engine (a frame task, run once per engine
  // frame on the main thread); the logo state calls it once the GUI exists.
  void StartEventTask();
  bool IsEventTaskScheduled() const { return m_bEventTaskScheduled != 0; }
  CNetEventTask& GetNetEventTask() { return *m_upNetEventTask; }
  CInventoryHandlers& InventoryHandlers() { return *m_upInventory; }
  // The shops' contents as the server last sent them, by shop id. They
  // arrive right after the login, before the shop screens exist, and
  // outlive the handlers (rebuilt with the GUI state).
  const std::map<uint32_t, SShopRecord>& ShopRecords() const { return m_shopRecords; }
  CCommunityHandlers& CommunityHandlers() { return *m_upCommunity; }
  CCharacterHandlers& CharacterHandlers() { return *m_upCharacters; }
  CLoginHandlers& LoginHandlers() { return *m_upLogin; }
  CRoomHandlers& RoomHandlers() { return *m_upRoom; }
  CMatchLinkHandlers& MatchLinkHandlers() { return *m_upLink; }
  CRoomCommandStream& RoomCommandStream() { return *m_upStream; }
  bool IsInRoom() const { return m_bInRoom != 0; }
  CFramePacer& FramePacer() { return *m_upPacer; }
  CMatchRandom& MatchRandom() { return m_matchRandom; }

  // One network poll. During a match (room data kind 4 on) the pacer's
  // lockstep step, which runs the network update. Outside one every poll is
  // one confirmed step: the network update, then (once the game is ready)
  // the scene step and the network tasks; the in-match session posts that
  // poll's game frame. A match's after-match phase, which the game side
  // paces (FreeStepRate), takes as many steps as its rate has made due on
  // the engine clock: none on a quick poll, a few after a slow one.
  void RunPacedPoll();
  // Most steps one poll runs to keep a paced rate; a longer lag is dropped.
  static constexpr int kMaxPacedSteps = 3;
  // The paced steps the last poll ran, -1 when it was not paced (the game
  // frames the in-match session posts, so the match's HUD follows its
  // after-match phase).
  int LastPacedSteps() const { return m_nLastPacedSteps; }

  // ---- The network task list: the match-flow tasks ----
  // The tasks live in the running match world's task list (so a rollback
  // snapshot saves and rebuilds them); the game mode binds it for the
  // world's life and runs its passes. Without a bound list there is no
  // match and a pass does nothing.
  void BindTaskList(CMatchTaskList* list, IMatchTaskRunner* runner);
  // One pass of the bound list's update (running and finishing tasks once,
  // dead ones removed). With false only logs that tasks were skipped.
  void UpdateTasks(bool confirmed);

  // Seconds of the server's clock: the time the front end sent at login
  // plus the whole seconds since on the client's counter; without a login
  // the local clock's.
  int64_t GetServerTime64() const;
  // The quest result of a finished quest match (0x807c).
  void SendQuestResult(uint32_t a, uint32_t b, uint32_t c);

  // Queues the room's join commands (14, 15), then keeps the room number.
  void OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(uint16_t room) override;

  // The match link state other subsystems read.
  int m_nMatchLinkMode = 0;  // 0 none, 1 server room-command stream, 2 peer to peer
  int m_nFrameIndex = 0;
  uint8_t m_bFrameConfirmed = 1;
  uint8_t m_bUdpReady = 0;

  // ---- Lobby, room and match start ----
  void OnMSG_BREL_F2C_CHANNEL_INFOUPDATE_OK(MOGGameChannelInfo* channels) override;
  void OnMSG_BREL_F2C_LOBBY_ENTER_OK() override;
  void OnMSG_BREL_F2C_LOBBY_ENTER_FAILED(uint8_t code) override;
  void OnMSG_BREL_F2C_LOBBY_EXIT_OK() override;
  void OnMSG_BREL_B2F2C_ROOMPAGE(MOGLobbyWaitRoomPageInfo* page) override;
  void OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(uint16_t code, uint8_t value) override;
  void OnMSG_BREL_S2C_ROOM_INVITE(uint32_t f04, uint32_t f08, const char16_t* f0c, uint32_t f4c, uint32_t f50,
                                  CNetBytes f58, uint16_t f54) override;
  void OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(const SBrelRoomInfo* info) override;
  void OnMSG_BREL_B2F2C_ROOM_NAME_UPDATE(uint16_t room, const char16_t* name) override;
  void OnMSG_BREL_B2F2C_ROOM_PASSWORD_UPDATE(uint16_t room, uint8_t value) override;
  void OnMSG_BREL_B2F2C_ROOM_ROOMDATA_UPDATE(uint16_t room, CNetBytes data) override;
  void OnMSG_BREL_B2F2C_ROOM_USERLIMIT_UPDATE(uint16_t room, uint8_t limit) override;
  void OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(uint16_t record) override;
  void OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(uint16_t record) override;
  void OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes data) override;
  void OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE(uint16_t f00, uint32_t f04) override;
  void OnMSG_VORA_S2C_LOBBY_EVENT_ROOM_DATA(uint16_t f04, CNetBytes f08) override;
  void OnMSG_VORA_S2C_LOBBY_EVENT_LOBBYINFO(uint16_t f04, CNetBytes f08) override;
  void OnMSG_VORA_S2C_LOBBY_EVENT_EVENTRULE(uint16_t f04, CNetBytes f08) override;
  void OnMSG_VORA_S2C_LOBBY_EVENT_JOINRULE(uint16_t f04, CNetBytes f08) override;
  void OnMSG_BREL_G2B2F2C_ROOM_AIINFO(uint16_t f04, uint16_t f06, CNetBytes f08) override;
  void OnMSG_BREL_B2F2C_ROOM_AIJOIN(CNetBytes f08) override;
  void OnMSG_BREL_B2F2C_ROOM_AILEFT(uint32_t f08) override;
  void OnMSG_BREL_B2F2C_ROOM_AIUPDATE(CNetBytes f08) override;
  void OnMSG_BREL_B2F2C_ROOM_AIOPER_FAIL(uint16_t f04, uint16_t f06) override;
  void OnGameRoomSelfJoinOK(uint32_t room) override;
  void OnGameInit(uint32_t value) override;
  void OnGameStart(uint8_t peerToPeer) override;
  void OnGameResult(const uint8_t* result, uint32_t length) override;
  void OnGamePlayerLoaded(int8_t slot) override;
  void OnRoomSeatChanged(int32_t seat) override;
  void OnRoomMemberLeft(int32_t slot) override;
  void OnGamePlayerAfterJoinRoom(int32_t slot) override;
  void OnRoomMemberUpdate(int32_t slot) override;
  void OnCaptainChanged(int32_t slot) override;

  // ---- Match link and frame pacing ----
  void OnSyncBegin() override;
  void OnFrameConfirm(bool confirmed) override;
  void OnSceneUpdate() override;
  void OnSyncEnd() override;
  void RaiseFrameRate() override;
  void LowerFrameRate() override;
  void ResetFrameRate() override;
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind) override;
  void OnPeerPingReturn(int32_t sequence, uint32_t player) override;
  void OnPeerPingSent(int32_t sequence, uint32_t player) override;
  void OnPeerPing(int32_t sequence, uint32_t player) override;
  void OnUdpLoginOK() override;
  void OnUdpLoginFailed() override;
  void OnPeersReady() override;

  // ---- Login and connection loss ----
  void OnMSG_BREL_F2C_LOGINONLINETIME(int32_t seconds) override;
  void OnMSG_BREL_F2C_LOGINOK() override;
  void OnLoginError(int code) override;
  void OnMSG_BREL_F2C_WAITSTART(int16_t position) override;
  void OnMSG_BREL_F2C_WAITCOUNTUPDATE(int16_t position) override;
  void OnConnectionClosed() override;
  void OnConnectionMsgError() override;
  void OnConnectionError() override;
  void OnConnectFailed(int errorCode) override;
  void OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT() override;
  void OnMSG_BREL_F2C_LOBBY_ERROR_EXIT() override;
  void OnMSG_BREL_S2C_MSG_GM_KICK() override;

  // ---- Character selection ----
  void OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(uint32_t f04) override;
  void OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(uint32_t f04) override;
  void OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(uint32_t f04) override;
  void OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(int8_t f04) override;
  void OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(uint32_t f04, int8_t f08) override;
  void OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR(uint32_t f04, int8_t f08) override;
  void OnMSG_BREL_DB2X_ACCOUNTDATA(CNetBytes f08, uint32_t f04) override;
  void OnMSG_BREL_DB2X_CHARACTERDATA(uint32_t f04, uint16_t f08, CNetBytes f10, uint32_t f0c) override;

  // ---- Shop list and community messages of the base client ----
  void OnMSG_BREL_B2F2C_SHOPLIST(uint32_t f04, CNetBytes f08) override;
  void OnMSG_BREL_S2C_GET_CHARID(const char16_t* f04, uint32_t f44, uint32_t f48) override;
  void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t f08, const char16_t* f0c, uint8_t f4c, CNetBytes f54,
                                           uint32_t f50) override;
  void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(uint32_t f08, const char16_t* f0c, uint8_t f4c) override;
  void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(uint32_t f08, const char16_t* f0c) override;
  void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(uint32_t f04, const char16_t* f08) override;
  void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(uint32_t f04, const char16_t* f08) override;
  void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(uint32_t f04) override;
  void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(uint32_t f04) override;
  void OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t count, const SBrelRelationEntry* entries) override;
  void OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t f04, CNetBytes f0c, uint32_t f08) override;
  void OnMSG_BREL_CHAT2F2C_RELATION_BYE(uint32_t f04) override;
  void OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* f04) override;
  void OnMSG_BREL_CHAT2F2C_MSG(uint32_t sender, const char16_t* name, const char16_t* text, uint8_t a,
                               uint8_t b) override;
  void OnMSG_BREL_CHAT2F2C_GMMSG(uint32_t f04, const char16_t* f08, const char16_t* f4c, uint8_t f49,
                                 uint8_t f48) override;
  void OnChatMessage(const char16_t* name, const char16_t* text, uint8_t a, uint8_t b) override;
  void OnMSG_BREL_CHAT2F2C_MSG_LOBBY(uint16_t f00, uint32_t f04, const char16_t* f08, const char16_t* f4c,
                                     uint8_t f48) override;
  void OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(uint16_t f00, uint32_t f04, const char16_t* f08,
                                                const char16_t* f4c, uint8_t f48) override;
  void OnMSG_BREL_CHAT2F2C_MSG_GUILD(uint32_t f04, uint32_t f08, uint8_t f4c, const char16_t* f0c,
                                     const char16_t* f50, uint8_t f4d) override;
  void OnMSG_BREL_S2C_NOTICE(uint16_t f06, uint16_t f08, const char16_t* f0c, uint16_t f0a, uint8_t f04,
                             uint8_t f05) override;
  void OnMSG_BREL_DB2CHAT2C_MAIL(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body, CNetBytes tail,
                                 CNetBytes c, uint32_t d, uint32_t e, uint8_t f) override;
  void OnMSG_BREL_S2C_NEW_MAIL(uint32_t f04) override;
  void OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t f04, uint16_t f08, uint16_t f0a) override;
  void OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(uint32_t f08, uint16_t f0c, uint32_t f04) override;
  void OnMSG_BREL_S2C_MSG_GM_CHATENABLE(uint32_t f04, uint16_t f08) override;
  void OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(const char16_t* f04, uint16_t f02, uint8_t f00, uint8_t f01) override;

  // ---- Game messages ----
  void OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT(const char16_t* f04, uint8_t f44) override;
  void OnMSG_VORA_S2C_CHANGE_FRIENDMODE(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_LEVELUP_OK(uint32_t f04, int16_t f08, uint16_t f0a) override;
  void OnMSG_VORA_S2C_LEVELUP_ERROR(uint32_t f04, int16_t f08) override;
  void OnMSG_VORA_DB2B2F2C_BUYITEM_OK(uint32_t f04, int8_t f08, uint16_t f26, uint16_t f0a, uint32_t f0c,
                                      CNetBytes f10, CNetBytes fa0) override;
  void OnMSG_VORA_DB2B2F2C_SELLITEM_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_DB2B2F2C_DROPITEM_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_DB2B2F2C_RECVITEM_OK(uint32_t f04, CNetBytes f08, CNetBytes f98) override;
  void OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_DB2B2F2C_FIXITEM_OK(uint32_t f04, uint32_t f08, uint8_t f16, uint16_t f14, uint16_t f0c,
                                      uint32_t f10, double f18) override;
  void OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) override;
  void OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) override;
  void OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) override;
  void OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) override;
  void OnMSG_VORA_S2C_EQUIP_OK(uint32_t f04, uint16_t f0c, uint32_t f08) override;
  void OnMSG_VORA_S2C_UNLOAD_OK(uint32_t f04, uint16_t f0c, uint16_t f0e, uint32_t f08) override;
  void OnMSG_VORA_S2C_OPENPACKAGE_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_EQUIP_ERROR(uint32_t f04, uint16_t f0c, uint32_t f08, uint16_t f0e) override;
  void OnMSG_VORA_S2C_UNLOAD_ERROR(uint32_t f04, uint16_t f08, uint16_t f0a) override;
  void OnMSG_VORA_S2C_OPENPACKAGE_ERROR(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_MOVEITEM_UPDATE(uint32_t f04, uint16_t f10, uint32_t f08, uint16_t f12, uint32_t f0c) override;
  void OnMSG_VORA_S2C_MOVEITEM_ERROR(uint32_t f04, uint16_t f08, int16_t f0c) override;
  void OnMSG_VORA_S2C_SEPARATE_ITEM_OK(uint32_t f04, uint32_t f08, uint16_t f0c, CNetBytes f10,
                                       CNetBytes fa0) override;
  void OnMSG_VORA_S2C_STACKUP_ITEM_OK(uint32_t f04, uint32_t f08, uint16_t f0c, uint32_t f10, uint16_t f14) override;
  void OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(uint32_t f04, uint32_t f08, uint16_t f0c, uint16_t f0e) override;
  void OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(uint32_t f04, uint32_t f08, uint32_t f0c) override;
  void OnMSG_VORA_S2X_ITEM_TIMEOUT(uint32_t f04, uint32_t f08, uint32_t f0c) override;
  void OnMSG_VORA_S2C_USEITEM_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_USEITEM_ERROR(uint32_t f04, uint32_t f08, uint16_t f0c) override;
  void OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(uint32_t f04, uint32_t f08, uint32_t f0c) override;
  void OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(uint32_t f04, uint32_t f08, uint32_t f0c, uint16_t f10) override;
  void OnMSG_VORA_B2F2C_PLAYERPAGE(uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09, CNetBytes f0c) override;
  void OnMSG_VORA_B2F2C_PLAYERPAGE2(uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09, CNetBytes f0c) override;
  void OnMSG_VORA_B2F2C_PLAYERDATA(uint8_t f08, uint32_t f04, CNetBytes f0c) override;
  void OnMSG_VORA_S2C_ONLINEPLAYERDATA(uint8_t f04, uint32_t f08, CNetBytes f0c) override;
  void OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(uint32_t f04, int8_t f0a, uint32_t f0c, uint32_t f10, uint32_t f14,
                                              uint16_t f08) override;
  void OnMSG_VORA_S2S_STARPOINT_UPDATE(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_SENDMAIL_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_SENDMAIL_ERROR(uint32_t f04, uint32_t f08) override;
  void OnMSG_VORA_S2C_GET_MISSION_RESULT(uint32_t f04, uint16_t f08, CNetBytes f0c) override;
  void OnMSG_VORA_S2C_GET_MISSION_RECORD(uint32_t f04, uint16_t f08, CNetBytes f0c) override;
  void OnMSG_VORA_S2C_GET_QUEST_RECORD(uint32_t f04, uint32_t f08, uint32_t f0c, uint32_t f10, uint16_t f14,
                                       CNetBytes f18) override;
  void OnMSG_VORA_S2S_EXPPOINT_UPDATE(uint32_t f04, uint32_t f08, uint32_t f0c) override;
  void OnMSG_VORA_S2C_QUEST_PAYEND(uint32_t f08, uint32_t f04, uint8_t f0c) override;
  void OnMSG_BREL_S2C_GUILD_CREATE_OK(uint32_t f04, uint32_t f08, double f58, uint16_t f60, uint32_t f10,
                                      uint16_t f62, CNetBytes f14) override;
  void OnMSG_BREL_S2C_GUILD_JOIN_MAILOK(uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK(uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_INVITE_MAILOK(uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_JOINOK(CNetBytes f00) override;
  void OnMSG_BREL_S2C_GUILD_DENYJOIN(uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_EXIT_OK(uint32_t f04, uint32_t f08, uint16_t f0c) override;
  void OnMSG_BREL_S2C_GUILD_RESIGN_OK(uint32_t f00, uint32_t f08, uint32_t f04, uint16_t f0c) override;
  void OnMSG_BREL_S2C_GUILD_ERASEGUILD_OK(uint32_t f00, uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_CANCEL_ERASE_OK(uint32_t f04) override;
  void OnMSG_BREL_S2C_GUILD_ERASEMEMBER_OK(uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10) override;
  void OnMSG_BREL_S2C_GUILD_CHANGEMEMBERRANK_OK(uint32_t f00, uint32_t f04, uint16_t f08) override;
  void OnMSG_BREL_S2C_GUILD_BBS_MSG(uint32_t f04, double f08, CNetBytes f10, uint32_t f50, uint8_t f54, uint8_t f55,
                                    const char16_t* text) override;
  void OnMSG_BREL_S2C_FUNDS_CHANGE(uint32_t f04, uint32_t f0c, uint32_t f08) override;
  void OnMSG_BREL_S2C_EQUIP_OK(uint32_t f00, uint32_t f04, uint32_t f08, uint8_t f0c) override;
  void OnMSG_BREL_S2C_BONUS_OK(uint32_t f00, uint32_t f04, CNetBytes f08) override;
  void OnMSG_BREL_S2C_PAY_OK(uint32_t f04, uint32_t f08) override;
  void OnMSG_BREL_S2C_BASEINFO_OK(uint32_t f00, uint32_t f04, uint32_t f08, uint16_t f0c, CNetBytes f10) override;
  void OnMSG_BREL_S2C_BUY_GUILDBONUS_OK(uint32_t f04, uint32_t f08, double f10, CNetBytes f18) override;
  void OnMSG_BREL_S2C_RANKUP_OK(uint32_t f04, uint32_t f08, uint16_t f10, uint16_t f12, uint32_t f0c) override;
  void OnMSG_BREL_S2C_GUILD_MEMBERLIST(uint32_t f04, uint16_t f08, CNetBytes f0c) override;
  void OnMSG_BREL_S2C_GUILD_MEMBERUPDATE(uint32_t f00, uint32_t f04, uint32_t f08, uint32_t zero) override;
  void OnMSG_BREL_S2C_GUILDLST(uint32_t f04, CNetBytes f08) override;
  void OnMSG_BREL_S2C_GUILD_INFO(uint32_t f04, CNetBytes f04b, CNetBytes f134, uint16_t f150,
                                 const char16_t* text) override;
  void OnMSG_BREL_S2C_CHANGE_CHAR_INFO_OK(uint8_t f04) override;
  void OnMSG_BREL_S2C_GUILD_COMMANDLIST(uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10, CNetBytes f50,
                                        const char* time, const char16_t* text) override;
  void OnMSG_BREL_STSC_GUILD_ERR(uint32_t f04) override;
  void OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(uint32_t f08, uint16_t f04, CNetBytes f10) override;
  void OnMSG_VORA_S2C_COMBINE_SETITEM_OK(CNetBytes f38, CNetBytes f04, CNetBytes fc8) override;
  void OnMSG_VORA_STSC_COMMON_ERROR(uint32_t f04) override;
  void OnMSG_VORA_S2C_MONEY(uint32_t f04) override;
  void OnMSG_VORA_S2C_SELF_BALANCE(uint32_t f04, uint32_t f08, uint32_t f0c) override;

  // ---- Hooks ----
  void OnCharacterItem(uint32_t characterId, const SInventoryItem& item) override;
  void OnCharacterItemListBegin(uint32_t characterId) override;
  void OnCharacterItemListEnd(uint32_t characterId) override;
  void OnShopInfo(const SShopRecord& shop) override;
  void OnMannerUpdate(uint32_t characterId, uint32_t value) override;
  void OnLevelTableLoaded(uint16_t count) override;

 protected:
  // The room-command stream leaves lockstep with the base's wrappers.
  void OnLockstepEnded() override;

 private:
  friend struct CGameClientBaseTestAccess;
  class CWorldGate;
  class CCharacterScreensGate;
  class CItemRequests;
  class CRoomStreamHost;
  class CPacingHost;
  class CDefaultLinkGame;

  // Runs one link-handler call over the client's link state: the mode, the
  // frame index and the flags go in, what the call changed comes back.
  template <typename F>
  void WithLink(F&& call);
  void BuildMatchPieces();

  // Rebuilds the handler objects over the services installed now.
  void RebuildHandlers();
  // The handlers, over the data manager's account once one exists (the
  // client is built before it) unless an account was installed.
  CInventoryHandlers& Inv();
  CCommunityHandlers& Com();
  CCharacterHandlers& Chars();
  void PickUpDataManager();

  SAccountData* m_pAccount = nullptr;
  bool m_bAccountInstalled = false;
  const CGameDataManager* m_pDataForHandlers = nullptr;
  const CGuildTables* m_pGuild = nullptr;
  IGuiStateView* m_pGuiView = nullptr;
  IChatPanelView* m_pChatPanel = nullptr;
  INoticeBarView* m_pNoticeBar = nullptr;
  IDeferredEventSink* m_pEventSink = nullptr;
  std::function<double()> m_itemClock;
  uint8_t m_bEventTaskScheduled = 0;
  // Until an account is installed: no character id matches (-1 each).
  SAccountData m_noAccount;

  std::unique_ptr<CNetEventTask> m_upNetEventTask;
  std::unique_ptr<CWorldGate> m_upWorldGate;
  std::unique_ptr<CCharacterScreensGate> m_upScreensGate;
  std::unique_ptr<CItemRequests> m_upItemRequests;
  std::unique_ptr<CSampleCharacterRequests> m_upCharacterRequests;
  std::unique_ptr<CInventoryHandlers> m_upInventory;
  std::map<uint32_t, SShopRecord> m_shopRecords;
  std::unique_ptr<CCommunityHandlers> m_upCommunity;
  std::unique_ptr<CCharacterHandlers> m_upCharacters;
  std::unique_ptr<CLoginHandlers> m_upLogin;

  CMatchRandom m_matchRandom;
  CRoomHandlers::Services m_roomServices;
  std::unique_ptr<CDefaultLinkGame> m_upDefaultLinkGame;
  IMatchLinkGame* m_pLinkGame = nullptr;  // the installed game side or the default
  // Steps outside lockstep at a paced rate: its start on the engine clock,
  // the rate and the steps run since.
  int FreeStepsDue();
  yb::CRatePacer m_freePacer{kMaxPacedSteps};
  int m_nLastPacedSteps = -1;
  std::unique_ptr<CRoomStreamHost> m_upStreamHost;
  std::unique_ptr<CPacingHost> m_upPacingHost;
  std::unique_ptr<CRoomHandlers> m_upRoom;
  std::unique_ptr<CMatchLinkHandlers> m_upLink;
  std::unique_ptr<CRoomCommandStream> m_upStream;
  // In a room from its join until the exit, the kick-out, the lobby's exit
  // or a lost connection: room data is acted on only then (or while the
  // single-player room makes its room).
  uint8_t m_bInRoom = 0;
  std::unique_ptr<CFramePacer> m_upPacer;

  CMatchTaskList* m_pTaskList = nullptr;
  IMatchTaskRunner* m_pTaskRunner = nullptr;
};
