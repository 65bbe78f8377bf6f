#pragma once
// The handlers of the network library's decoded messages. The base client
// derives from this interface and installs itself with
// SetBrelClientHandlers; every receive callback that BrelClientMessageInit
// registers decodes its body through CNetBodyReader and calls one of these.
// A body too short for its fields, a count or length past its end, or a
// text without its terminator is dropped with a log line before any
// handler runs.
//
// Parameters are named by the body offset of their field (f0c: the field at
// +0x0c). Texts are terminated copies; CNetBytes views and the records
// below point into the received body or into the callback's own storage:
// valid only during the call, so a handler copies what it keeps.
#include <cstdint>

#include "net/transport/NetBodyReader.h"

// The room-info record built for BREL_G2B2F2C_ROOM_ROOMINFO.
struct SBrelRoomInfo {
  char16_t name[33] = {};  // the 64-byte text at +4, terminated
  uint8_t f44 = 0;
  uint16_t f46 = 0;
  uint32_t f48 = 0;  // the byte at +0x48
  CNetBytes data;    // the bytes at +0x50, length from +0x4c
};

// One entry of BREL_CHAT2F2C_RELATIONLIST.
struct SBrelRelationEntry {
  uint32_t id = 0;
  char16_t name[33] = {};
  char16_t comment[33] = {};
  uint8_t f84 = 0;
  uint8_t f85 = 0;
  CNetBytes data;  // the entry's own data bytes
};

class BrelClientHandlers {
 public:
  virtual ~BrelClientHandlers() = default;

  // Decoded messages (arguments in the order of the fields' table).
  virtual void OnMSG_BREL_F2C_LOBBY_ENTER_FAILED(uint8_t /*f00*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_DEL(uint16_t /*f00*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_PLAYER_DEL(uint32_t /*f00*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(uint16_t /*f04*/, uint8_t /*f06*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(uint16_t /*f04*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes /*f04*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_USERDATA(CNetBytes /*f04*/) {}
  virtual void OnMSG_BREL_F2C_CHANNEL_USERDATA(CNetBytes /*f00*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT() {}
  virtual void OnMSG_BREL_F2C_LOBBY_ERROR_EXIT() {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_STATUS_UPDATE(uint16_t /*f00*/, uint8_t /*f02*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_NAME_UPDATE(uint16_t /*f00*/, const char16_t* /*f02*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE(uint16_t /*f00*/, uint8_t /*f02*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE(uint16_t /*f00*/, uint8_t /*f02*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t /*f04*/, CNetBytes /*f0c*/, uint32_t /*f08*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_RELATION_BYE(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_MASTERUPDATE(uint8_t /*f08*/) {}
  virtual void OnMSG_BREL_B2F2C_SHOPLIST(uint32_t /*f04*/, CNetBytes /*f08*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_NAME_UPDATE(uint16_t /*f04*/, const char16_t* /*f06*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_PASSWORD_UPDATE(uint16_t /*f04*/, uint8_t /*f06*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_USERLIMIT_UPDATE(uint16_t /*f04*/, uint8_t /*f06*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(uint32_t /*f08*/, uint16_t /*f0c*/, uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_CHATENABLE(uint32_t /*f04*/, uint16_t /*f08*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_PULL(uint32_t /*f04*/, uint16_t /*f08*/, uint16_t /*f0a*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(const char16_t* /*f04*/, uint16_t /*f02*/, uint8_t /*f00*/, uint8_t /*f01*/) {}
  virtual void OnMSG_BREL_S2C_NOTICE(uint16_t /*f06*/, uint16_t /*f08*/, const char16_t* /*f0c*/, uint16_t /*f0a*/, uint8_t /*f04*/, uint8_t /*f05*/) {}
  virtual void OnMSG_BREL_S2C_GETACCOUNTPING(uint32_t /*f04*/, uint32_t /*f08*/, uint8_t /*f0c*/) {}
  virtual void OnMSG_BREL_DB2X_ACCOUNTDATA(CNetBytes /*f08*/, uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2X_CHARACTERDATA(uint32_t /*f04*/, uint16_t /*f08*/, CNetBytes /*f10*/, uint32_t /*f0c*/) {}
  virtual void OnMSG_BREL_DB2X_CHARACTERITEMLIST(uint32_t /*f04*/, uint32_t /*f08*/, CNetBytes /*f10*/, uint32_t /*f0c*/) {}
  virtual void OnMSG_BREL_DB2X_SHOPINFO(uint16_t /*f04*/, CNetBytes /*f0c*/, uint32_t /*f08*/) {}
  virtual void OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(int8_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(uint32_t /*f04*/, int8_t /*f08*/) {}
  virtual void OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR(uint32_t /*f04*/, int8_t /*f08*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(uint32_t /*f04*/, const char16_t* /*f08*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(uint32_t /*f04*/, const char16_t* /*f08*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t /*f08*/, const char16_t* /*f0c*/, uint8_t /*f4c*/, CNetBytes /*f54*/, uint32_t /*f50*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(uint32_t /*f08*/, const char16_t* /*f0c*/, uint8_t /*f4c*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_GMMSG(uint32_t /*f04*/, const char16_t* /*f08*/, const char16_t* /*f4c*/, uint8_t /*f49*/, uint8_t /*f48*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_ALL(uint32_t /*f00*/, const char16_t* /*f04*/, const char16_t* /*f48*/, uint8_t /*f44*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_LOBBY(uint16_t /*f00*/, uint32_t /*f04*/, const char16_t* /*f08*/, const char16_t* /*f4c*/, uint8_t /*f48*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(uint16_t /*f00*/, uint32_t /*f04*/, const char16_t* /*f08*/, const char16_t* /*f4c*/, uint8_t /*f48*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_GUILD(uint32_t /*f04*/, uint32_t /*f08*/, uint8_t /*f4c*/, const char16_t* /*f0c*/, const char16_t* /*f50*/, uint8_t /*f4d*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_CHANNEL(uint16_t /*f04*/, uint32_t /*f08*/, const char16_t* /*f0c*/, const char16_t* /*f50*/, uint8_t /*f4c*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* /*f04*/) {}
  virtual void OnMSG_BREL_S2C_GET_CHARID(const char16_t* /*f04*/, uint32_t /*f44*/, uint32_t /*f48*/) {}
  virtual void OnMSG_BREL_S2C_ROOM_INVITE(uint32_t /*f04*/, uint32_t /*f08*/, const char16_t* /*f0c*/, uint32_t /*f4c*/, uint32_t /*f50*/, CNetBytes /*f58*/, uint16_t /*f54*/) {}
  virtual void OnMSG_BREL_S2C_NEW_MAIL(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t /*f04*/, uint16_t /*f08*/, uint16_t /*f0a*/) {}
  virtual void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(uint32_t /*f08*/, const char16_t* /*f0c*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_CHANGECHARTYPE(uint32_t /*f04*/, uint16_t /*f08*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_ACCOUNTCOUNT(uint32_t /*f04*/) {}
  virtual void OnMSG_BREL_S2C_MSG_GM_CHANGENAME(uint32_t /*f04*/, uint16_t /*f08*/) {}
  virtual void OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(const SBrelRoomInfo* /*info*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE(uint16_t /*roomKey*/, CNetBytes /*roomData*/) {}
  virtual void OnMSG_BREL_B2F2C_ROOM_ROOMDATA_UPDATE(uint16_t /*roomKey*/, CNetBytes /*roomData*/) {}
  virtual void OnMSG_BREL_B2F2C_LOBBY_ROOM_USER_UPDATE(uint16_t /*roomKey*/, uint8_t /*playerCount*/, const uint32_t* /*playerIds*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t /*count*/, const SBrelRelationEntry* /*entries*/) {}
  virtual void OnMSG_BREL_CHAT2F2C_MSG(uint32_t /*sender*/, const char16_t* /*name*/, const char16_t* /*text*/, uint8_t /*a*/, uint8_t /*b*/) {}
  virtual void OnChatMessage(const char16_t* /*name*/, const char16_t* /*text*/, uint8_t /*a*/, uint8_t /*b*/) {}
  virtual void OnMSG_BREL_C2F2B2G_ROOM_DEBUGUSERDATA(const uint32_t/*values*/[13]) {}
  virtual void OnMSG_BREL_DB2CHAT2C_MAIL(uint32_t /*a*/, uint32_t /*b*/, const char16_t* /*title*/, CNetBytes /*body*/, CNetBytes /*tail*/, CNetBytes /*c*/, uint32_t /*d*/, uint32_t /*e*/, uint8_t /*f*/) {}
  virtual void OnMSG_BREL_DB2CHAT2C_GM_MAIL(uint32_t /*a*/, uint32_t /*b*/, const char16_t* /*title*/, CNetBytes /*body*/, CNetBytes /*tail*/, CNetBytes /*c*/, uint8_t /*d*/, uint8_t /*e*/, CNetBytes /*f*/, CNetBytes /*g*/) {}
};

void SetBrelClientHandlers(BrelClientHandlers* handlers);
BrelClientHandlers* GetBrelClientHandlers();

// Registers the receive callbacks of the library's decoded and ignored
// messages (a second call registers nothing new). The connection-level and
// list messages are registered by the base client with the same registrars
// (QZK::TcpMessageEmitAutoInit, QZK::UdpMessageEmitAutoInit).
void BrelClientMessageInit();
// The ids BrelClientMessageInit registers, for tests and the fuzz harness.
const uint16_t* BrelDecodedMessageIds(uint32_t& count);
