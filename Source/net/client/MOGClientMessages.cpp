// Receive callbacks of the connection-level and list messages: the login
// sequence, refusals, kicks, ping echo, UDP login, relay hand-over, the
// peer map, match data and the lobby lists. Each finds the process's client
// and hands it the body; a body too short for its fields is dropped with a
// log line.
#include "Engine/app/BrelOutput.h"
#include "net/client/BrelMessageIds.h"
#include "net/client/MOGClient.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetBodyReader.h"
#include "net/transport/SockAddr.h"

namespace {

// Stamps out one TCP receive callback named OnRecv_NAME, the name REGISTER_TCP later looks for.
// Bodies use the parameters body, length and link by those names; the last two stay unnamed
// because no TCP callback here reads them.
#define TCP_CALLBACK(NAME) \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetSocketLink* link, const uint8_t*, uint32_t)
#define UDP_CALLBACK(NAME)                                                                                       \
  void OnRecv_##NAME(const uint8_t* body, uint32_t length, CNetUdpLink*, const CSockAddr&, const uint8_t*, \
                     uint32_t)
// Declares the local `client` and leaves the calling function when no client exists, so such a
// message is dropped without a log line. It expands to two statements, so it must stand directly
// in a function's block and not behind an unbraced if. The caller's semicolon completes the
// return.
#define CLIENT_OR_RETURN()                \
  MOGClient* client = MOGClient::Instance(); \
  if (!client) return
#define UNUSED_ARGS() \
  (void)body;         \
  (void)length;       \
  (void)link

TCP_CALLBACK(BREL_L2C_HELLO) {
  (void)body;
  (void)length;
  CLIENT_OR_RETURN();
  client->OnLoginServerHello(link);
}

TCP_CALLBACK(BREL_L2C_FEPADDRESS) {
  (void)link;
  // No length check here: the raw body and its length go on together to the client.
  CLIENT_OR_RETURN();
  client->OnFrontEndAddress(body, length);
}

TCP_CALLBACK(BREL_F2C_HELLO) {
  CLIENT_OR_RETURN();
  client->OnFrontEndHello(link, body, length);
}

// Folds a bodyless refusal into OnLoginRefused, where the code is all that remains of which
// message came.
#define REFUSAL(NAME, CODE)     \
  TCP_CALLBACK(NAME) {          \
    UNUSED_ARGS();              \
    CLIENT_OR_RETURN();         \
    client->OnLoginRefused(CODE); \
  }
// The login server's and the front end's versions of a refusal share a code (both BADACCOUNT
// messages give 0, both TWICELOGIN messages give 1), so the client cannot tell from the code which
// server refused. No message here yields 3.
REFUSAL(BREL_L2C_BADACCOUNT, 0)
REFUSAL(BREL_F2C_BADACCOUNT, 0)
REFUSAL(BREL_L2C_TWICELOGIN, 1)
REFUSAL(BREL_F2C_TWICELOGIN, 1)
REFUSAL(BREL_F2C_SERVERFULL, 2)
REFUSAL(BREL_L2C_CONNECT_FEP_ERROR, 4)
REFUSAL(BREL_F2C_DATABASESERVER_ERROR, 5)
REFUSAL(BREL_F2C_ACCOUNTBANNED, 6)
REFUSAL(BREL_L2C_VERSION_ERROR, 7)
REFUSAL(BREL_F2C_ACCOUNTNOTACTIVE, 8)

TCP_CALLBACK(BREL_CT2F2C_TWICEKICK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  // The flag separates the two kicks: false for this one, true for the game master's below.
  client->OnKicked(false);
}

TCP_CALLBACK(BREL_S2C_MSG_GM_KICK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  client->OnKicked(true);
}

TCP_CALLBACK(BREL_F2C_LOGINOK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  // Goes to the client's own login step and not straight to the virtual OnMSG_BREL_F2C_LOGINOK.
  client->OnLoginAccepted();
}

TCP_CALLBACK(BREL_F2C_WAITSTART) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_F2C_WAITSTART");
  int16_t position = 0;
  // The position is a signed 16-bit value at offset 0, so a body under 2 bytes ends here. The
  // queue start then passes through OnLoginQueued, whereas later position updates call their
  // virtual handler directly.
  if (!r.ReadAt(0, position)) return;
  CLIENT_OR_RETURN();
  client->OnLoginQueued(position);
}

TCP_CALLBACK(BREL_F2C_WAITCOUNTUPDATE) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_F2C_WAITCOUNTUPDATE");
  int16_t position = 0;
  if (!r.ReadAt(0, position)) return;
  CLIENT_OR_RETURN();
  client->OnMSG_BREL_F2C_WAITCOUNTUPDATE(position);
}

TCP_CALLBACK(BREL_F2C_LOGINONLINETIME) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_F2C_LOGINONLINETIME");
  int32_t seconds = 0;
  if (!r.ReadAt(0, seconds)) return;
  CLIENT_OR_RETURN();
  client->OnMSG_BREL_F2C_LOGINONLINETIME(seconds);
}

// Received under the client-to-front-end id because the front end echoes the client's own ping
// message back.
TCP_CALLBACK(BREL_C2F_PING) {
  (void)link;
  CLIENT_OR_RETURN();
  client->OnPingReply(body, length);
}

TCP_CALLBACK(BREL_F2C_START_UDPLOGIN) {
  (void)link;
  CLIENT_OR_RETURN();
  client->OnStartUdpLogin(body, length);
}

// The acknowledgement of the UDP login arrives over TCP, which is why it is a TCP callback.
TCP_CALLBACK(BREL_F2C_UDPLOGINOK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  client->OnUdpLoginAcknowledged();
}

TCP_CALLBACK(BREL_P2C_CONN_PORT) {
  (void)body;
  (void)length;
  CLIENT_OR_RETURN();
  client->OnRelayPort(link);
}

TCP_CALLBACK(BREL_G2B2F2C_ROOM_P2P_PLAYERLIST) {
  (void)link;
  CLIENT_OR_RETURN();
  client->SetPeerList(body, length);
}

TCP_CALLBACK(BREL_G2B2F2C_ROOM_P2P_PLAYERJOIN) {
  (void)link;
  CLIENT_OR_RETURN();
  client->AddPeer(body, length);
}

TCP_CALLBACK(BREL_G2B2F2C_ROOM_PLAYERLEFT) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_PLAYERLEFT");
  uint8_t slot = 0;
  uint32_t player = 0;
  // The player id is 4 bytes at 0xc, so the body needs at least 16 bytes. When either read fails,
  // neither the handler nor the peer removal runs.
  if (!(r.ReadAt(8, slot) && r.ReadAt(0xc, player))) return;
  CLIENT_OR_RETURN();
  // The handler runs before RemovePeer, so it is called while this message has not yet touched the
  // peer map. Leaving the room oneself uses the opposite order.
  client->OnMSG_BREL_G2B2F2C_ROOM_PLAYERLEFT(slot);
  client->RemovePeer(player);
}

TCP_CALLBACK(BREL_G2B2F2C_ROOM_EXIT_OK) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_EXIT_OK");
  uint16_t value = 0;
  if (!r.ReadAt(4, value)) return;
  CLIENT_OR_RETURN();
  // Peers are cleared first, so the handler already runs without the old room's peers. A body
  // under 6 bytes (a 2-byte value at offset 4) returns earlier and clears nothing.
  client->ClearPeers();
  client->OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(value);
}

TCP_CALLBACK(BREL_G2B2F2C_ROOM_KICKOUT) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_G2B2F2C_ROOM_KICKOUT");
  uint16_t value = 0;
  if (!r.ReadAt(4, value)) return;
  CLIENT_OR_RETURN();
  client->ClearPeers();
  client->OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(value);
}

// Match data relayed by the server, and the peers' datagrams (probes,
// pings, match data): the client's peer routes check the sender first.
TCP_CALLBACK(BREL_S2C_TCP_SEND_USERDATA) {
  (void)link;
  CLIENT_OR_RETURN();
  client->OnRelayedMatchData(body, length);
}

// One callback serves the whole range of peer ids, so it recovers the id from the first two header
// bytes, low byte first: bytes 34 12 give 0x1234. Without a header the id is unknown and the
// datagram is dropped.
void OnRecv_PeerDatagram(const uint8_t* body, uint32_t length, CNetUdpLink*, const CSockAddr& source,
                         const uint8_t* header, uint32_t) {
  MOGClient* client = MOGClient::Instance();
  if (!client || !header) return;
  client->OnPeerDatagram(source, yb::LoadLE<uint16_t>(header), body, length);
}

// ---- Lists ----
#define LIST_CALLBACK(NAME, ROUTINE) \
  TCP_CALLBACK(NAME) {               \
    (void)link;                      \
    CLIENT_OR_RETURN();              \
    ROUTINE(*client, body, length);  \
  }
// Each list message goes to a free routine that receives the client by reference and the unparsed
// body with its length; nothing is checked at this level.
LIST_CALLBACK(BREL_F2C_CHANNEL_GAMEINFO_UPDATE, OnMSG_Channel_GameInfoUpdate)
LIST_CALLBACK(BREL_F2C_CHANNEL_LOBBYINFO_UPDATE, OnMSG_Channel_LobbyInfoUpdate)
LIST_CALLBACK(BREL_B2F2C_LOBBY_PLAYERLIST, OnMSG_Lobby_PlayerList)
LIST_CALLBACK(BREL_G2B2F2C_ROOM_PLAYERLIST, OnMSG_Room_PlayerList)
LIST_CALLBACK(BREL_B2F2C_LOBBY_ROOMLIST, OnMSG_Lobby_RoomList)
LIST_CALLBACK(BREL_B2F2C_ROOMPAGE, OnMSG_Lobby_RoomPage)
LIST_CALLBACK(BREL_B2F2C_LOBBY_PLAYER_ADD, OnMSG_Lobby_PlayerAdd)
LIST_CALLBACK(BREL_B2F2C_LOBBY_PLAYER_UPDATE, OnMSG_Lobby_PlayerUpdate)
LIST_CALLBACK(BREL_G2B2F2C_ROOM_PLAYERJOIN, OnMSG_Room_PlayerJoin)
LIST_CALLBACK(BREL_G2B2F2C_ROOM_PLAYERUPDATE, OnMSG_Room_PlayerUpdate)
LIST_CALLBACK(BREL_B2F2C_LOBBY_ROOM_ADD, OnMSG_Lobby_RoomAdd)
LIST_CALLBACK(BREL_B2F2C_LOBBY_ROOM_UPDATE, OnMSG_Lobby_RoomUpdate)

TCP_CALLBACK(BREL_F2C_CHANNEL_INFOUPDATE_OK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  // The handler gets a pointer to the client's own channel record, not a copy, so it is valid only
  // as long as the client.
  client->OnMSG_BREL_F2C_CHANNEL_INFOUPDATE_OK(&client->GetChannelInfo());
}

TCP_CALLBACK(BREL_F2C_LOBBY_ENTER_OK) {
  (void)link;
  CNetBodyReader r(body, length, "BREL_F2C_LOBBY_ENTER_OK");
  uint16_t lobby = 0;
  if (!r.ReadAt(0, lobby)) return;
  CLIENT_OR_RETURN();
  // Stored before the handler runs, so GetLobbyIndex already returns the new lobby inside it.
  client->SetLobbyIndex(lobby);
  client->OnMSG_BREL_F2C_LOBBY_ENTER_OK();
}

TCP_CALLBACK(BREL_F2C_LOBBY_EXIT_OK) {
  UNUSED_ARGS();
  CLIENT_OR_RETURN();
  // Back to 0, the value the index also has before any lobby is entered.
  client->SetLobbyIndex(0);
  client->OnMSG_BREL_F2C_LOBBY_EXIT_OK();
}

}  // namespace

// The local struct's constructor passes the id and its callback to the base, and the static object
// runs it once. NAME is both the id constant and the callback's suffix, so the two must match. The
// do/while gives each use its own scope, which lets every static be called `registration`.
#define REGISTER_TCP(NAME)                                                      \
  do {                                                                          \
    struct InitTcpEmit##NAME : QZK::TcpMessageEmitAutoInit {                    \
      InitTcpEmit##NAME() : QZK::TcpMessageEmitAutoInit(NAME, OnRecv_##NAME) {} \
    };                                                                          \
    static InitTcpEmit##NAME registration;                                      \
  } while (0)
// Every client constructor calls this, so the flag turns later calls into no-ops. A new TCP
// message needs both a callback above and a line here; without the line its callback is never
// registered.
void MOGClientMessageInit() {
  static bool done = false;
  if (done) return;
  done = true;
  REGISTER_TCP(BREL_L2C_HELLO);
  REGISTER_TCP(BREL_L2C_FEPADDRESS);
  REGISTER_TCP(BREL_F2C_HELLO);
  REGISTER_TCP(BREL_L2C_BADACCOUNT);
  REGISTER_TCP(BREL_F2C_BADACCOUNT);
  REGISTER_TCP(BREL_L2C_TWICELOGIN);
  REGISTER_TCP(BREL_F2C_TWICELOGIN);
  REGISTER_TCP(BREL_F2C_SERVERFULL);
  REGISTER_TCP(BREL_L2C_CONNECT_FEP_ERROR);
  REGISTER_TCP(BREL_F2C_DATABASESERVER_ERROR);
  REGISTER_TCP(BREL_F2C_ACCOUNTBANNED);
  REGISTER_TCP(BREL_L2C_VERSION_ERROR);
  REGISTER_TCP(BREL_F2C_ACCOUNTNOTACTIVE);
  REGISTER_TCP(BREL_CT2F2C_TWICEKICK);
  REGISTER_TCP(BREL_S2C_MSG_GM_KICK);
  REGISTER_TCP(BREL_F2C_LOGINOK);
  REGISTER_TCP(BREL_F2C_WAITSTART);
  REGISTER_TCP(BREL_F2C_WAITCOUNTUPDATE);
  REGISTER_TCP(BREL_F2C_LOGINONLINETIME);
  REGISTER_TCP(BREL_C2F_PING);
  REGISTER_TCP(BREL_F2C_START_UDPLOGIN);
  REGISTER_TCP(BREL_F2C_UDPLOGINOK);
  REGISTER_TCP(BREL_P2C_CONN_PORT);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_P2P_PLAYERLIST);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_P2P_PLAYERJOIN);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_PLAYERLEFT);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_EXIT_OK);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_KICKOUT);
  REGISTER_TCP(BREL_S2C_TCP_SEND_USERDATA);
  REGISTER_TCP(BREL_F2C_CHANNEL_GAMEINFO_UPDATE);
  REGISTER_TCP(BREL_F2C_CHANNEL_LOBBYINFO_UPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_PLAYERLIST);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_PLAYERLIST);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOMLIST);
  REGISTER_TCP(BREL_B2F2C_ROOMPAGE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_PLAYER_ADD);
  REGISTER_TCP(BREL_B2F2C_LOBBY_PLAYER_UPDATE);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_PLAYERJOIN);
  REGISTER_TCP(BREL_G2B2F2C_ROOM_PLAYERUPDATE);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_ADD);
  REGISTER_TCP(BREL_B2F2C_LOBBY_ROOM_UPDATE);
  REGISTER_TCP(BREL_F2C_CHANNEL_INFOUPDATE_OK);
  REGISTER_TCP(BREL_F2C_LOBBY_ENTER_OK);
  REGISTER_TCP(BREL_F2C_LOBBY_EXIT_OK);
  // Both ends are included and every id between them gets the same callback, so the two constants
  // must stay the lowest and highest of the peer ids. An id added outside them is not covered.
  for (uint16_t id = UDP_BREL_CTC_UDP_P2P_LOCAL_TRASH; id <= UDP_BREL_CTC_UDP_P2P_PING_RETURN; ++id)
    CNetCallbackTables::Instance().SetUdp(id, OnRecv_PeerDatagram);
}
