#pragma once
// MOGClient: the base client of the network library. It owns the session
// with the servers (login server, front end and the game servers behind
// it): the login sequence, the logged-in flag, the front-end ping, the UDP
// login, the peer map and the lists kept for the lobby screens. It declares
// one virtual handler per message or event the library raises; the game's
// client overrides them. One object per process (Instance()).
//
// Login: SetLoginServer, Login; the login server's hello is answered with
// 0x3000, its front-end address moves the connection to the front end,
// whose hello is answered with the credentials (0x3001); the front end then
// accepts, queues or refuses. Everything runs on the main thread inside
// UpdateNetwork.
//
// Time: the counter is the engine clock in microseconds (BREL_GetClock), so
// tests drive pings, the UDP login and the link's bounds with a manual clock.
//
// Bounds: no wait on the servers lasts for good. A login step (the connect,
// each hello, the front end's answer to the credentials) that gets no
// answer within kLoginStepTimeoutMs fails the login as a failed connection
// attempt; only a step further on starts a step's time again (a re-sent
// hello or a repeated front-end address does not), and the whole login
// ends within kLoginTimeoutMs whatever the servers send; a package whose start has arrived and whose rest has not within
// kPackageTimeoutMs, and, once logged in, a front end that sends nothing for
// kSilencePings ping intervals, break the link (the disconnect notice). A
// main loop that did not poll for longer than two ping intervals (a match
// loading) restarts the bounds: the servers were not being listened to.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/client/BrelClientHandlers.h"
#include "net/client/MOGLobbyLists.h"
#include "net/lockstep/PeerRoutes.h"
#include "net/transport/NetMessage.h"
#include "net/transport/SockAddr.h"

class CNetConnection;
class CNetSocketLink;
class CPeerRoutes;
class IPeerRouteHost;

// What the game's connect step hands the base client.
struct MOGConnectRecord {
  std::string address;
  uint16_t port = 0;
  uint16_t version = 0;     // the protocol version (9930)
  uint16_t helloValue = 0;  // the second hello value (0 in this client)
};

class MOGClient : public BrelClientHandlers {
 public:
  // The first UDP port the UDP login tries (kUdpPort; 0 lets the system
  // pick one). A taken port is survived: the next kUdpPortTries - 1 ports
  // are tried, so several clients on one machine each get their own, and
  // when all are taken the session goes on without direct routes (every
  // match through the server's relay). The console says which.
  void SetUdpPort(uint16_t port) { m_nUdpPort = port; }
  // The port the UDP login bound and reports (0 while none is bound).
  uint16_t GetBoundUdpPort() const { return m_nBoundUdpPort; }
  // The console line of a taken port, once (empty when none is due): the
  // UDP login starts during the login, before the game's console log runs,
  // so the game prints it when it runs.
  std::string TakeUdpPortNote();
  static constexpr uint16_t kProtocolVersion = 9930;
  static constexpr uint16_t kUdpPort = 1977;
  static constexpr uint16_t kUdpPortTries = 16;
  static constexpr int32_t kNoRoundTrip = 65535;
  static constexpr uint32_t kUdpLoginLimit = 31;
  // Characters that fit the 0x3001 areas (64, 256 and 256 bytes).
  static constexpr size_t kAccountChars = 32;
  static constexpr size_t kPasswordChars = 128;
  static constexpr size_t kExtraChars = 128;

  MOGClient();
  ~MOGClient() override;
  MOGClient(const MOGClient&) = delete;
  MOGClient& operator=(const MOGClient&) = delete;

  // The process's client (null when none exists).
  static MOGClient* Instance();

  // ---- Handlers (the game's client overrides them) ----
  // Each does nothing here, as the decoded messages' handlers of the
  // transport do, so a client overrides only what it handles.
  // The queue start reaches OnMSG_BREL_F2C_WAITSTART, the ping echo
  // OnServerPing and the UDP login acknowledgement OnUdpLoginOK.
  virtual void OnMSG_BREL_F2C_LOGINONLINETIME(int32_t /*seconds*/) {}
  virtual void OnMSG_BREL_F2C_LOGINOK() {}
  virtual void OnLoginError(int /*code*/) {}
  virtual void OnMSG_BREL_F2C_WAITSTART(int16_t /*position*/) {}
  virtual void OnMSG_BREL_F2C_WAITCOUNTUPDATE(int16_t /*position*/) {}
  virtual void OnMSG_BREL_F2C_CHANNEL_INFOUPDATE_OK(MOGGameChannelInfo* /*channels*/) {}
  virtual void OnMSG_BREL_F2C_LOBBY_ENTER_OK() {}
  virtual void OnMSG_BREL_F2C_LOBBY_EXIT_OK() {}
  virtual void OnMSG_BREL_B2F2C_ROOMPAGE(MOGLobbyWaitRoomPageInfo* /*page*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOMLIST(MOGGameLobbyRoomInfo* /*rooms*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_PLAYERLIST(MOGGameLobbyPlayerInfoList* /*players*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_ADD(MOGRoomRecord* /*room*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_UPDATE(MOGRoomRecord* /*room*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_PLAYER_ADD(MOGLobbyPlayerInfo* /*player*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_PLAYER_UPDATE(MOGLobbyPlayerInfo* /*player*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(MOGPlayerInfo* /*player*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(uint8_t /*slot*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_PLAYERUPDATE(uint8_t /*slot*/, MOGPlayerInfo* /*player*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList* /*players*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(uint16_t /*value*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(uint16_t /*value*/) {}
  virtual void OnMSG_BREL_CT2F2C_TWICEKICK() {}
  virtual void OnMSG_BREL_S2C_MSG_GM_KICK() {}
  virtual void OnConnectionClosed() {}
  virtual void OnConnectionMsgError() {}
  virtual void OnConnectionError() {}
  virtual void OnConnectFailed(int /*errorCode*/) {}
  virtual void OnUdpLoginOK() {}
  virtual void OnUdpLoginFailed() {}
  virtual void OnPeersReady() {}
  virtual void OnRoomData(uint32_t /*sender*/, const uint8_t* /*data*/, uint32_t /*length*/, int /*value*/) {}
  virtual void OnPeerPingReturn(int32_t /*sequence*/, uint32_t /*player*/) {}
  virtual void OnPeerPingSent(int32_t /*sequence*/, uint32_t /*player*/) {}
  virtual void OnPeerPing(int32_t /*sequence*/, uint32_t /*player*/) {}
  virtual void OnServerPing(int32_t /*roundTripMs*/) {}

  // ---- Session ----
  bool SetLoginServer(const MOGConnectRecord& record);
  // Connects to the login server and stores the texts; nothing while logged
  // in. Texts longer than their 0x3001 areas are cut there (the login dialog
  // refuses them before they get here).
  void Login(const char16_t* account, const char16_t* password, const char16_t* extra);
  void CloseConnection();
  void UpdateNetwork();
  void SendPing();
  void OnPingReply(const uint8_t* body, uint32_t length);

  static constexpr int64_t kLoginStepTimeoutMs = 20000;
  // The whole login, from the connect to the front end's answer.
  static constexpr int64_t kLoginTimeoutMs = 60000;
  static constexpr int64_t kPackageTimeoutMs = 15000;
  static constexpr int64_t kSilencePings = 6;

  uint32_t GetLocalPlayerId() const { return m_localPlayerId; }
  void SetLocalPlayerId(uint32_t id);
  std::u16string GetAccount() const { return m_account; }
  std::u16string GetPassword() const { return m_password; }
  std::u16string GetExtraText() const { return m_extra; }
  bool GetServerTimeBase(int64_t& counter, uint64_t& serverTime) const;
  bool IsLoggedIn() const { return m_bLoggedIn != 0; }
  uint16_t GetLobbyIndex() const { return m_lobbyIndex; }
  void SetLobbyIndex(uint16_t index) { m_lobbyIndex = index; }
  int32_t GetLastRoundTrip() const { return m_lastRoundTrip; }
  bool IsRelayMode() const { return m_bRelayMode != 0; }
  bool IsRelayDone() const { return m_bRelayDone != 0; }
  bool IsUdpMode() const { return m_bUdpMode != 0; }
  uint32_t GetPeerState() const;
  uint32_t GetUdpLoginCount() const { return m_udpLoginCount; }
  const CSockAddr& GetUdpServer() const { return m_udpServer; }
  const std::map<uint32_t, MOGPeerInfo>& GetPeers() const;
  // The process's connection (built again when a previous client released it).
  CNetConnection* Connection() const;

  MOGGameChannelInfo& GetChannelInfo() { return m_channels; }
  MOGGameLobbyRoomInfo& GetLobbyRoomInfo() { return m_lobbyRooms; }
  MOGLobbyWaitRoomPageInfo& GetRoomPageInfo() { return m_roomPage; }
  MOGGameLobbyPlayerInfoList& GetLobbyPlayerList() { return m_lobbyPlayers; }
  MOGGameRoomPlayerList& GetRoomPlayerList() { return m_roomPlayers; }

  // ---- UDP and peers ----
  // The UDP login and keep-alive are the client's own; the peer map, the
  // probes, the peer pings and the match data are its CPeerRoutes'.
  CPeerRoutes& Routes() { return *m_routes; }
  void UpdatePeers(int64_t now, int64_t frequency);
  void StartGameWhenPeersReady();
  bool SendMatchData(const uint8_t* data, uint32_t length, int copies);
  bool SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length);
  int32_t GetPeerPing(uint32_t playerId) const;
  // A peer datagram (probes, pings, match data) or relayed match data.
  void OnPeerDatagram(const CSockAddr& from, uint16_t messageId, const uint8_t* body, uint32_t length);
  void OnRelayedMatchData(const uint8_t* body, uint32_t length);
  void SendUdpLogin(int64_t now, int64_t frequency);
  void SendUdpKeepAlive(int64_t now, int64_t frequency);
  void SetPeerList(const uint8_t* body, uint32_t length);
  void AddPeer(const uint8_t* body, uint32_t length);
  void RemovePeer(uint32_t playerId);
  void ClearPeers();

  // ---- What the connection-level receive callbacks do ----
  void OnLoginServerHello(CNetSocketLink* link);
  void OnFrontEndAddress(const uint8_t* body, uint32_t length);
  void OnFrontEndHello(CNetSocketLink* link, const uint8_t* body, uint32_t length);
  void OnLoginRefused(int code);
  void OnKicked(bool byGameMaster);
  void OnLoginAccepted();
  void OnLoginQueued(int16_t position);
  void OnRelayPort(CNetSocketLink* link);
  void OnStartUdpLogin(const uint8_t* body, uint32_t length);
  void OnUdpLoginAcknowledged();

  // ---- Request senders ----
  void SendMsg3050();
  void SendMsg3014();
  void SendMsg3042();
  void SendMsg304F(uint16_t index);
  void SendEnterLobby();
  void SendJoinLobby(uint16_t lobby);
  void SendLeaveChannel();
  void SendRequestRoomPage(uint8_t a, uint8_t b, uint8_t c);
  // password null: no password (has-password 0).
  void SendCreateRoom(const char16_t* name, const char16_t* password, int playerLimit, const uint8_t* data,
                      uint32_t dataLength);
  void SendJoinRoom(uint16_t room, const char16_t* password);
  void SendAcceptInvite(uint16_t room);
  void SendQuickStart(uint16_t value);
  void SendLeaveRoom();
  void SendKickOut(uint32_t player);
  void SendRoomData(const uint8_t* data, uint32_t length);
  void SendRoomInvite(uint32_t player, uint32_t channelNumber, uint32_t room, const uint8_t* data, uint16_t length);
  void SendRequest3015(uint32_t characterId);
  void SendMsg3016(uint32_t value);
  void SendGetShopInfo(uint16_t shopId);
  void SendCreateCharacter(const uint8_t* data, uint32_t length);
  void SendDeleteCharacter(uint32_t characterId);
  void SendSelectCharacter(uint32_t characterId);
  void SendGetCharIdByName(const char16_t* name);
  void SendAddEnemy(uint32_t player);
  void SendAddFriend(uint32_t player);
  void SendDelFriend(uint32_t player);
  void SendDelEnemy(uint32_t player);
  void SendAddEnemyByName(const char16_t* name);
  void SendAddFriendByName(const char16_t* name);
  void SendChangeFriendComment(uint32_t player, const char16_t* comment);
  void SendChangeEnemyComment(uint32_t player, const char16_t* comment);
  void SendChatToPlayers(uint32_t count, const uint32_t* players, const uint8_t* text, uint8_t len, uint8_t chatType);
  void SendClubChat(uint32_t clubId, const uint8_t* text, uint8_t len);
  void SendChatType6(uint16_t channelNumber, const uint8_t* text, uint8_t len);
  void SendChatType1(uint16_t channelNumber, const uint8_t* text, uint8_t len);
  void SendWhisper(const char16_t* name, const uint8_t* text, uint8_t len, uint8_t chatType);
  void SendRequestMail(uint32_t value);
  void SendReadMail(uint32_t mail);
  void SendMailAction(uint32_t mail);
  void SendCheckMailLimit(uint32_t receiver);
  void SendMail(uint32_t receiver, uint32_t value, const std::u16string& title, const std::u16string& body);
  void SendGmMail(const std::u16string& title, const std::u16string& body);

  // Writes a name, password or comment into a 64-byte area: at most 32
  // characters, the rest zero (exactly 32 leave no terminator).
  static void AppendText64(CNetMessage& m, const char16_t* text);

 protected:
  // Every request leaves through here (tests record it).
  virtual void QueueRequest(const CNetMessage& message);
  // The counter (microseconds of the engine clock) and its frequency.
  virtual int64_t ReadCounter() const;
  static constexpr int64_t kCounterFrequency = 1000000;

 private:
  void SendRoomRequest(uint16_t id, uint16_t value);  // 0x3008 and 0x3009
  void SendFriendById(uint16_t id, uint32_t player);
  void SendFriendDelete(uint16_t id, uint32_t player);
  void SendFriendByName(uint16_t id, const char16_t* name);
  void SendComment(uint16_t id, uint32_t player, const char16_t* comment);
  void SendChannelChat(uint16_t id, uint16_t channelNumber, const uint8_t* text, uint8_t len);
  void ClearSecret();

  std::string m_loginAddress;
  uint16_t m_loginPort = 0;
  uint16_t m_version = 0;
  uint16_t m_helloValue = 0;
  std::u16string m_account;
  std::u16string m_password;
  std::u16string m_extra;
  uint32_t m_localPlayerId = 0;
  uint8_t m_bLoggedIn = 0;
  uint16_t m_lobbyIndex = 0;
  int64_t m_frequency = 0;
  int64_t m_lastPingTime = 0;
  uint8_t m_bPingChecked = 0;
  int64_t m_pingSentTime = 0;
  // Built anew every 5 seconds in the same storage.
  CNetMessage m_pingMessage;
  int32_t m_lastRoundTrip = kNoRoundTrip;
  uint16_t m_pingInterval = 5;
  uint64_t m_serverTime = 0;
  int64_t m_serverTimeCounter = 0;
  uint8_t m_bRelayMode = 0;
  uint8_t m_bRelayDone = 0;
  std::string m_frontEndHost;
  uint16_t m_frontEndPort = 0;
  uint8_t m_bUdpMode = 0;
  CSockAddr m_udpServer;
  int64_t m_nextUdpLogin = 0;
  uint32_t m_udpLoginCount = 0;
  int64_t m_nextKeepAlive = 0;
  std::unique_ptr<IPeerRouteHost> m_routeHost;
  std::unique_ptr<CPeerRoutes> m_routes;

  MOGGameChannelInfo m_channels;
  MOGGameLobbyRoomInfo m_lobbyRooms;
  MOGLobbyWaitRoomPageInfo m_roomPage;
  MOGGameLobbyPlayerInfoList m_lobbyPlayers;
  MOGGameRoomPlayerList m_roomPlayers;
  uint16_t m_nUdpPort = kUdpPort;
  uint16_t m_nBoundUdpPort = 0;
  std::string m_udpPortNote;
  bool OpenUdpPort();

  // The link's bounds (see the header comment).
  // The login's steps in their order (see StartLoginStep).
  enum LoginStage { kLoginConnecting, kLoginServerHello, kLoginFrontEndAddress, kLoginFrontEndHello };
  void StartLoginStep(LoginStage stage);
  LoginStage m_loginStage = kLoginConnecting;
  int64_t m_loginStartTime = 0;
  void CheckLinkBounds(CNetConnection& c, int64_t now);
  uint8_t m_bLoginWaiting = 0;
  int64_t m_loginStepTime = 0;
  int64_t m_lastHeardTime = 0;
  uint32_t m_heardPackages = 0;
  uint8_t m_bPartialHeld = 0;
  int64_t m_partialSince = 0;
  uint32_t m_partialPackages = 0;
  int64_t m_lastBoundsCheck = 0;
};

// Registers the receive callbacks of the connection-level and list messages
// (once per process); the client's constructor calls it.
void MOGClientMessageInit();
