/*
 * Two X-macro lists hold the client's callbacks, so that declarations, calls and overrides
 * expanded from one list keep the same signatures. The message list passes on decoded body fields,
 * while the hook list passes on client state such as seats, slots, item records and frame
 * confirmations. Whoever expands a list supplies X: its first two arguments make a signature, the
 * first and third make a forwarding call. SInventoryItem and SShopRecord must be declared before
 * the hook list is expanded into signatures. Changing an entry changes each place that expands its
 * list, so parameters and arguments have to be edited together.
 */
#pragma once
// The handler operations of the game messages, one per received message (two
// for the messages that choose between two), in declaration order. Each entry
// is X(name, (parameters), (arguments)): MOGClientSample declares them, the
// receive callbacks call them, and a test client can override every one of
// them from the same list.
//
// Parameters are named by the body offset of their field (f0c: the field at
// +0x0c). CNetBytes views point into the received body and are valid only
// during the call; an empty view stands for "no record". Texts are
// terminated copies, valid only during the call.
#include <cstdint>

#include "net/transport/NetBodyReader.h"

// The inner parentheses keep the commas of a signature inside one macro argument, so X takes
// exactly three. Parameter order need not follow body order: OnMSG_VORA_DB2B2F2C_BUYITEM_OK takes
// f26 before f0a, and as both are uint16_t a swap would compile unnoticed. Offsets also bound a
// field: in that entry f10 and fa0 lie 0x90, or 144, bytes apart. Some parameters are not named by
// offset, such as flag, zero, time and text. Each line but the last needs its backslash, and a //
// comment inside the list would swallow the entries after it.
#define YB_GAME_MESSAGE_HANDLERS(X)                                                                              \
  X(OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT, (const char16_t* f04, uint8_t f44), (f04, f44))                       \
  X(OnMSG_VORA_S2C_CHANGE_FRIENDMODE, (uint32_t f04, uint32_t f08), (f04, f08))                                 \
  X(OnMSG_VORA_S2C_LEVELUP_OK, (uint32_t f04, int16_t f08, uint16_t f0a), (f04, f08, f0a))                      \
  X(OnMSG_VORA_S2C_LEVELUP_ERROR, (uint32_t f04, int16_t f08), (f04, f08))                                      \
  X(OnMSG_VORA_DB2B2F2C_BUYITEM_OK,                                                                            \
    (uint32_t f04, int8_t f08, uint16_t f26, uint16_t f0a, uint32_t f0c, CNetBytes f10, CNetBytes fa0),         \
    (f04, f08, f26, f0a, f0c, f10, fa0))                                                                       \
  X(OnMSG_VORA_DB2B2F2C_SELLITEM_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                  \
  X(OnMSG_VORA_DB2B2F2C_DROPITEM_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                  \
  X(OnMSG_VORA_DB2B2F2C_RECVITEM_OK, (uint32_t f04, CNetBytes f08, CNetBytes f98), (f04, f08, f98))            \
  X(OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED, (uint32_t f04, uint32_t f08), (f04, f08))                              \
  X(OnMSG_VORA_DB2B2F2C_FIXITEM_OK,                                                                            \
    (uint32_t f04, uint32_t f08, uint8_t f16, uint16_t f14, uint16_t f0c, uint32_t f10, double f18),            \
    (f04, f08, f16, f14, f0c, f10, f18))                                                                       \
  X(OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR, (uint32_t f04, uint32_t f08, int16_t f0c), (f04, f08, f0c))             \
  X(OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR, (uint32_t f04, uint32_t f08, int16_t f0c), (f04, f08, f0c))            \
  X(OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR, (uint32_t f04, uint32_t f08, int16_t f0c), (f04, f08, f0c))            \
  X(OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR, (uint32_t f04, uint32_t f08, int16_t f0c), (f04, f08, f0c))             \
  X(OnMSG_VORA_S2C_EQUIP_OK, (uint32_t f04, uint16_t f0c, uint32_t f08), (f04, f0c, f08))                      \
  X(OnMSG_VORA_S2C_UNLOAD_OK, (uint32_t f04, uint16_t f0c, uint16_t f0e, uint32_t f08), (f04, f0c, f0e, f08))  \
  X(OnMSG_VORA_S2C_OPENPACKAGE_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                    \
  X(OnMSG_VORA_S2C_EQUIP_ERROR, (uint32_t f04, uint16_t f0c, uint32_t f08, uint16_t f0e), (f04, f0c, f08, f0e)) \
  X(OnMSG_VORA_S2C_UNLOAD_ERROR, (uint32_t f04, uint16_t f08, uint16_t f0a), (f04, f08, f0a))                  \
  X(OnMSG_VORA_S2C_OPENPACKAGE_ERROR, (uint32_t f04, uint32_t f08), (f04, f08))                                 \
  X(OnMSG_VORA_S2C_MOVEITEM_UPDATE, (uint32_t f04, uint16_t f10, uint32_t f08, uint16_t f12, uint32_t f0c),    \
    (f04, f10, f08, f12, f0c))                                                                                 \
  X(OnMSG_VORA_S2C_MOVEITEM_ERROR, (uint32_t f04, uint16_t f08, int16_t f0c), (f04, f08, f0c))                 \
  X(OnMSG_VORA_S2C_SEPARATE_ITEM_OK, (uint32_t f04, uint32_t f08, uint16_t f0c, CNetBytes f10, CNetBytes fa0), \
    (f04, f08, f0c, f10, fa0))                                                                                 \
  X(OnMSG_VORA_S2C_STACKUP_ITEM_OK, (uint32_t f04, uint32_t f08, uint16_t f0c, uint32_t f10, uint16_t f14),    \
    (f04, f08, f0c, f10, f14))                                                                                 \
  X(OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR, (uint32_t f04, uint32_t f08, uint16_t f0c, uint16_t f0e),              \
    (f04, f08, f0c, f0e))                                                                                      \
  X(OnMSG_VORA_S2C_STACKUP_ITEM_ERROR, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))            \
  X(OnMSG_VORA_S2X_ITEM_TIMEOUT, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))                  \
  X(OnMSG_VORA_S2C_USEITEM_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                        \
  X(OnMSG_VORA_S2C_USEITEM_ERROR, (uint32_t f04, uint32_t f08, uint16_t f0c), (f04, f08, f0c))                 \
  X(OnMSG_VORA_S2C_USEITEM_TOCHAR_OK, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))             \
  X(OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR, (uint32_t f04, uint32_t f08, uint32_t f0c, uint16_t f10),             \
    (f04, f08, f0c, f10))                                                                                      \
  X(OnMSG_VORA_G2B2DB_PLAYERUPDATE,                                                                            \
    (uint32_t f0c, uint8_t f10, uint8_t f11, uint16_t f1c, uint16_t f20, uint16_t f22, uint32_t f34),           \
    (f0c, f10, f11, f1c, f20, f22, f34))                                                                       \
  X(OnMSG_VORA_B2F2C_PLAYERPAGE, (uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09, CNetBytes f0c),         \
    (f04, f07, f08, f09, f0c))                                                                                 \
  X(OnMSG_VORA_B2F2C_PLAYERPAGE2, (uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09, CNetBytes f0c),        \
    (f04, f07, f08, f09, f0c))                                                                                 \
  X(OnMSG_VORA_B2F2C_PLAYERDATA, (uint8_t f08, uint32_t f04, CNetBytes f0c), (f08, f04, f0c))                  \
  X(OnMSG_VORA_S2C_ONLINEPLAYERDATA, (uint8_t f04, uint32_t f08, CNetBytes f0c), (f04, f08, f0c))              \
  X(OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE,                                                                    \
    (uint32_t f04, int8_t f0a, uint32_t f0c, uint32_t f10, uint32_t f14, uint16_t f08),                         \
    (f04, f0a, f0c, f10, f14, f08))                                                                            \
  X(OnMSG_VORA_S2S_STARPOINT_UPDATE, (uint32_t f04, uint32_t f08), (f04, f08))                                  \
  X(OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE, (uint16_t f00, uint32_t f04), (f00, f04))                            \
  X(OnMSG_VORA_S2C_LOBBY_EVENT_ROOM_DATA, (uint16_t f04, CNetBytes f08), (f04, f08))                           \
  X(OnMSG_VORA_S2C_LOBBY_EVENT_LOBBYINFO, (uint16_t f04, CNetBytes f08), (f04, f08))                           \
  X(OnMSG_VORA_S2C_LOBBY_EVENT_EVENTRULE, (uint16_t f04, CNetBytes f08), (f04, f08))                           \
  X(OnMSG_VORA_S2C_LOBBY_EVENT_JOINRULE, (uint16_t f04, CNetBytes f08), (f04, f08))                            \
  X(OnMSG_VORA_S2C_GET_BONUS_RETURN, (uint32_t f04, uint32_t f08), (f04, f08))                                  \
  X(OnMSG_VORA_S2C_GM_CREATEITEM_OK, (uint32_t f04, uint32_t f0c, uint16_t f1e, CNetBytes f08, CNetBytes f98), \
    (f04, f0c, f1e, f08, f98))                                                                                 \
  X(OnMSG_VORA_S2C_GM_CREATEITEM_ERROR, (uint32_t f04, uint32_t f08, uint16_t f0c, uint16_t f0e),              \
    (f04, f08, f0c, f0e))                                                                                      \
  X(OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT, (uint32_t f04, uint32_t f08), (f04, f08))                            \
  X(OnMSG_VORA_S2C_CHANGESTARPOINT_RESULT2, (uint32_t f04, uint32_t f08, uint32_t flag), (f04, f08, flag))      \
  X(OnMSG_VORA_S2C_GM_RATETABLE, (uint16_t f08, CNetBytes f0c), (f08, f0c))                                    \
  X(OnMSG_VORA_S2C_GM_SET_RATETABLE_OK, (uint16_t f08), (f08))                                                 \
  X(OnMSG_VORA_S2C_GM_SET_RATETABLE_ERROR, (uint16_t f08), (f08))                                              \
  X(OnMSG_VORA_S2C_SENDMAIL_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                       \
  X(OnMSG_VORA_S2C_SENDMAIL_ERROR, (uint32_t f04, uint32_t f08), (f04, f08))                                    \
  X(OnMSG_VORA_S2C_GET_MISSION_RESULT, (uint32_t f04, uint16_t f08, CNetBytes f0c), (f04, f08, f0c))           \
  X(OnMSG_VORA_S2C_GET_MISSION_RECORD, (uint32_t f04, uint16_t f08, CNetBytes f0c), (f04, f08, f0c))           \
  X(OnMSG_VORA_S2C_GET_QUEST_RECORD,                                                                           \
    (uint32_t f04, uint32_t f08, uint32_t f0c, uint32_t f10, uint16_t f14, CNetBytes f18),                      \
    (f04, f08, f0c, f10, f14, f18))                                                                            \
  X(OnMSG_VORA_S2S_EXPPOINT_UPDATE, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))               \
  X(OnMSG_VORA_S2C_QUEST_PAYEND, (uint32_t f08, uint32_t f04, uint8_t f0c), (f08, f04, f0c))                   \
  X(OnMSG_BREL_G2B2F2C_ROOM_AIINFO, (uint16_t f04, uint16_t f06, CNetBytes f08), (f04, f06, f08))              \
  X(OnMSG_BREL_B2F2C_ROOM_AIJOIN, (CNetBytes f08), (f08))                                                      \
  X(OnMSG_BREL_B2F2C_ROOM_AILEFT, (uint32_t f08), (f08))                                                       \
  X(OnMSG_BREL_B2F2C_ROOM_AIUPDATE, (CNetBytes f08), (f08))                                                    \
  X(OnMSG_BREL_B2F2C_ROOM_AIOPER_FAIL, (uint16_t f04, uint16_t f06), (f04, f06))                               \
  X(OnMSG_BREL_S2C_GUILD_CREATE_OK,                                                                            \
    (uint32_t f04, uint32_t f08, double f58, uint16_t f60, uint32_t f10, uint16_t f62, CNetBytes f14),          \
    (f04, f08, f58, f60, f10, f62, f14))                                                                       \
  X(OnMSG_BREL_S2C_GUILD_JOIN_MAILOK, (uint32_t f04), (f04))                                                   \
  X(OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK, (uint32_t f04), (f04))                                                \
  X(OnMSG_BREL_S2C_GUILD_PERMIT_OK, (uint32_t f04, uint32_t f08, uint8_t f0c), (f04, f08, f0c))                \
  X(OnMSG_BREL_S2C_GUILD_INVITE_MAILOK, (uint32_t f04), (f04))                                                 \
  X(OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK2, (uint32_t f04), (f04))                                               \
  X(OnMSG_BREL_S2C_GUILD_JOINOK, (CNetBytes f00), (f00))                                                       \
  X(OnMSG_BREL_S2C_GUILD_DENYJOIN, (uint32_t f04), (f04))                                                      \
  X(OnMSG_BREL_S2C_GUILD_EXIT_OK, (uint32_t f04, uint32_t f08, uint16_t f0c), (f04, f08, f0c))                 \
  X(OnMSG_BREL_S2C_GUILD_RESIGN_OK, (uint32_t f00, uint32_t f08, uint32_t f04, uint16_t f0c),                  \
    (f00, f08, f04, f0c))                                                                                      \
  X(OnMSG_BREL_S2C_GUILD_ERASEGUILD_OK, (uint32_t f00, uint32_t f04), (f00, f04))                              \
  X(OnMSG_BREL_S2C_GUILD_CANCEL_ERASE_OK, (uint32_t f04), (f04))                                               \
  X(OnMSG_BREL_S2C_GUILD_ERASEMEMBER_OK, (uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10),            \
    (f04, f08, f0c, f10))                                                                                      \
  X(OnMSG_BREL_S2C_GUILD_CHANGEMEMBERRANK_OK, (uint32_t f00, uint32_t f04, uint16_t f08), (f00, f04, f08))     \
  X(OnMSG_BREL_S2C_GUILD_BBS_MSG,                                                                              \
    (uint32_t f04, double f08, CNetBytes f10, uint32_t f50, uint8_t f54, uint8_t f55, const char16_t* text),    \
    (f04, f08, f10, f50, f54, f55, text))                                                                      \
  X(OnMSG_BREL_S2C_FUNDS_CHANGE, (uint32_t f04, uint32_t f0c, uint32_t f08), (f04, f0c, f08))                  \
  X(OnMSG_BREL_S2C_EQUIP_OK, (uint32_t f00, uint32_t f04, uint32_t f08, uint8_t f0c), (f00, f04, f08, f0c))    \
  X(OnMSG_BREL_S2C_BONUS_OK, (uint32_t f00, uint32_t f04, CNetBytes f08), (f00, f04, f08))                     \
  X(OnMSG_BREL_S2C_PAY_OK, (uint32_t f04, uint32_t f08), (f04, f08))                                            \
  X(OnMSG_BREL_S2C_BASEINFO_OK, (uint32_t f00, uint32_t f04, uint32_t f08, uint16_t f0c, CNetBytes f10),       \
    (f00, f04, f08, f0c, f10))                                                                                 \
  X(OnMSG_BREL_S2C_BUY_GUILDBONUS_OK, (uint32_t f04, uint32_t f08, double f10, CNetBytes f18),                 \
    (f04, f08, f10, f18))                                                                                      \
  X(OnMSG_BREL_S2C_RANKUP_OK, (uint32_t f04, uint32_t f08, uint16_t f10, uint16_t f12, uint32_t f0c),          \
    (f04, f08, f10, f12, f0c))                                                                                 \
  X(OnMSG_BREL_S2C_GUILD_MEMBERLIST, (uint32_t f04, uint16_t f08, CNetBytes f0c), (f04, f08, f0c))             \
  X(OnMSG_BREL_S2C_GUILD_MEMBERUPDATE, (uint32_t f00, uint32_t f04, uint32_t f08, uint32_t zero),              \
    (f00, f04, f08, zero))                                                                                     \
  X(OnMSG_BREL_S2C_GUILDLST, (uint32_t f04, CNetBytes f08), (f04, f08))                                        \
  X(OnMSG_BREL_S2C_GUILD_INFO, (uint32_t f04, CNetBytes f04b, CNetBytes f134, uint16_t f150, const char16_t* text), \
    (f04, f04b, f134, f150, text))                                                                             \
  X(OnMSG_BREL_S2C_GUILD_INFO_CHANGE, (uint32_t f00, uint16_t f04, CNetBytes f08), (f00, f04, f08))            \
  X(OnMSG_BREL_S2C_CHANGE_CHAR_INFO_OK, (uint8_t f04), (f04))                                                  \
  X(OnMSG_BREL_S2C_GM_CHANGE_CHAR_INFO_OK, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))        \
  X(OnMSG_BREL_S2C_GUILD_COMMANDLIST,                                                                          \
    (uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10, CNetBytes f50, const char* time,                  \
     const char16_t* text),                                                                                    \
    (f04, f08, f0c, f10, f50, time, text))                                                                     \
  X(OnMSG_BREL_S2C_GUILD_COMMANDLIST_END, (uint32_t f04), (f04))                                               \
  X(OnMSG_BREL_STSC_GUILD_ERR, (uint32_t f04), (f04))                                                          \
  X(OnMSG_VORA_S2C_SEPARATE_SETITEM_OK, (uint32_t f08, uint16_t f04, CNetBytes f10), (f08, f04, f10))          \
  X(OnMSG_VORA_S2C_COMBINE_SETITEM_OK, (CNetBytes f38, CNetBytes f04, CNetBytes fc8), (f38, f04, fc8))         \
  X(OnMSG_VORA_STSC_COMMON_ERROR, (uint32_t f04), (f04))                                                       \
  X(OnMSG_VORA_S2C_MONEY, (uint32_t f04), (f04))                                                               \
  X(OnMSG_VORA_S2C_SELF_BALANCE, (uint32_t f04, uint32_t f08, uint32_t f0c), (f04, f08, f0c))

// The hooks that no message reaches directly: the item list, the room and
// match events, the lockstep step and the tables the client keeps.
#define YB_GAME_CLIENT_HOOKS(X)                                                                                  \
  X(OnSpare1, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))                                                 \
  X(OnCharacterItem, (uint32_t characterId, const SInventoryItem& item), (characterId, item))                  \
  X(OnCharacterItemListBegin, (uint32_t characterId), (characterId))                                           \
  X(OnCharacterItemListEnd, (uint32_t characterId), (characterId))                                             \
  X(OnGameRoomSelfJoinOK, (uint32_t room), (room))                                                             \
  X(OnGameInit, (uint32_t value), (value))                                                                     \
  X(OnGameStart, (uint8_t peerToPeer), (peerToPeer))                                                           \
  X(OnGameResult, (const uint8_t* result, uint32_t length), (result, length))                                                                \
  X(OnGamePlayerLoaded, (int8_t slot), (slot))                                                                 \
  X(OnRoomSeatChanged, (int32_t seat), (seat))                                                                 \
  X(OnRoomMemberLeft, (int32_t slot), (slot))                                                                  \
  X(OnGamePlayerAfterJoinRoom, (int32_t slot), (slot))                                                         \
  X(OnRoomMemberUpdate, (int32_t slot), (slot))                                                                \
  X(OnRoomMessage, (int8_t sender, const uint8_t* text, uint8_t length), (sender, text, length))               \
  X(OnSyncBegin, (), ())                                                                                       \
  X(OnFrameConfirm, (bool confirmed), (confirmed))                                                             \
  X(OnSceneUpdate, (), ())                                                                                     \
  X(OnSyncEnd, (), ())                                                                                         \
  X(RaiseFrameRate, (), ())                                                                                    \
  X(LowerFrameRate, (), ())                                                                                    \
  X(ResetFrameRate, (), ())                                                                                    \
  X(OnCaptainChanged, (int32_t slot), (slot))                                                                  \
  X(OnShopInfo, (const SShopRecord& shop), (shop))                                                             \
  X(OnMannerUpdate, (uint32_t characterId, uint32_t value), (characterId, value))                              \
  X(OnSpare2, (), ())                                                                                          \
  X(OnSpare3, (), ())                                                                                          \
  X(OnLevelTableLoaded, (uint16_t count), (count))
