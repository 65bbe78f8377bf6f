// The game client's item, community and character messages: each decoded
// message goes to its handler class as the typed reply that class takes.
// Payload views are turned into records only here, never decoded again; a
// view that does not hold its record drops the message (logged).
#include "net/client/GameClientBase.h"
#include "net/client/InventoryHandlersMessages.h"

namespace {

// An item from the views a receive callback handed on; false (logged by
// the reader) when they do not hold it.
bool Item(CNetBytes block, CNetBytes values, SItemPayload& out) {
  // The result is the reader's own verdict, so callers must test it before they touch out. Each
  // caller in this file returns at once on false, which keeps a half-filled item from reaching the
  // inventory handler. The call needs no handler instance, so a message can be rejected before
  // Inv() is used.
  return CInventoryMessages::ItemFromBytes(block, values, out);
}

}  // namespace

// ---- Shop list and community messages of the base client ----

void CGameClientBase::OnMSG_BREL_B2F2C_SHOPLIST(uint32_t f04, CNetBytes f08) {
  // The text names the message and the field for the reader, so a rejected payload can be told
  // from other failures.
  CNetBodyReader r(f08, "BREL_B2F2C_SHOPLIST shops");
  // Tests the count against the view before the vector below is sized from it: f04 entries of 2
  // bytes each, starting at offset 0. Keep it ahead of the allocation, because f04 comes from the
  // message and would otherwise choose the size by itself.
  if (!r.CheckCount(0, f04, 2)) return;
  std::vector<uint16_t> shops(f04);
  // Entry i sits at byte 2 * i, so three shops are read at offsets 0, 2 and 4. One failed read
  // leaves the whole method, so the handler never gets a list with some entries unread.
  for (uint32_t i = 0; i < f04; ++i)
    if (!r.ReadAt(2 * i, shops[i])) return;
  // The handler takes the vector alone, as its size already carries the count. When a count of 0
  // passes the check, the loop does not run and the handler is called with an empty list.
  Inv().OnMSG_BREL_B2F2C_SHOPLIST(shops);
}

// The text pointer is passed on without a copy, here and in the other forwards of this section.
// Nothing in these methods extends its lifetime, so a handler that needs the text after the call
// returns has to keep its own copy.
void CGameClientBase::OnMSG_BREL_S2C_GET_CHARID(const char16_t* f04, uint32_t f44, uint32_t f48) {
  Com().OnMSG_BREL_S2C_GET_CHARID(f04, f44, f48);
}
void CGameClientBase::OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(f08, f0c);
}
void CGameClientBase::OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(f08, f0c);
}
// Success and error replies for friends and enemies have the same parameter types, so a forward to
// the wrong one of the four would still compile. Check the handler name against the method name
// when adding a reply.
void CGameClientBase::OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(f08, f0c);
}
void CGameClientBase::OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(f08, f0c);
}
// The view f54 comes before the number f50, and the handler takes them in that same order.
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t f08, const char16_t* f0c, uint8_t f4c,
                                                          CNetBytes f54, uint32_t f50) {
  Com().OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(f08, f0c, f4c, f54, f50);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(f08, f0c);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(uint32_t f08, const char16_t* f0c, uint8_t f4c) {
  Com().OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(f08, f0c, f4c);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(uint32_t f08, const char16_t* f0c) {
  Com().OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(f08, f0c);
}
// The ADD errors carry a text beside the number, while the DEL errors further down carry the
// number alone.
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(uint32_t f04, const char16_t* f08) {
  Com().OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(f04, f08);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(uint32_t f04, const char16_t* f08) {
  Com().OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(f04, f08);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(uint32_t f04) {
  Com().OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(f04);
}
void CGameClientBase::OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(uint32_t f04) {
  Com().OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(f04);
}
// The entries are passed as a bare pointer, and count is the only length that goes with it. The
// two must stay together, and a zero count is forwarded like any other value.
void CGameClientBase::OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t count, const SBrelRelationEntry* entries) {
  Com().OnMSG_BREL_CHAT2F2C_RELATIONLIST(count, entries);
}
// The view f0c stands between the two numbers. It is forwarded undecoded, so reading its content
// is left to the handler.
void CGameClientBase::OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t f04, CNetBytes f0c, uint32_t f08) {
  Com().OnMSG_BREL_CHAT2F2C_RELATION_HELLO(f04, f0c, f08);
}
void CGameClientBase::OnMSG_BREL_CHAT2F2C_RELATION_BYE(uint32_t f04) {
  Com().OnMSG_BREL_CHAT2F2C_RELATION_BYE(f04);
}
void CGameClientBase::OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* f04) {
  Com().OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(f04);
}
void CGameClientBase::OnMSG_BREL_CHAT2F2C_MSG(uint32_t sender, const char16_t* name, const char16_t* text, uint8_t a,
                                              uint8_t b) {
  Com().OnMSG_BREL_CHAT2F2C_MSG(sender, name, text, a, b);
}
// The last two bytes arrive as f49, then f48, and are handed on in that order. Both are uint8_t,
// so sorting them by name would swap their meaning without a compile error.
void CGameClientBase::OnMSG_BREL_CHAT2F2C_GMMSG(uint32_t f04, const char16_t* f08, const char16_t* f4c, uint8_t f49,
                                                uint8_t f48) {
  Com().OnMSG_BREL_CHAT2F2C_GMMSG(f04, f08, f4c, f49, f48);
}
// This entry has no sender number, unlike the chat message above, so it has a handler of its own
// instead of a made-up sender value.
void CGameClientBase::OnChatMessage(const char16_t* name, const char16_t* text, uint8_t a, uint8_t b) {
  Com().OnChatMessage(name, text, a, b);
}
void CGameClientBase::OnMSG_BREL_CHAT2F2C_MSG_LOBBY(uint16_t f00, uint32_t f04, const char16_t* f08,
                                                    const char16_t* f4c, uint8_t f48) {
  Com().OnMSG_BREL_CHAT2F2C_MSG_LOBBY(f00, f04, f08, f4c, f48);
}
// The parameters match those of the lobby message above, but the handler differs. The handler
// called is what still tells the two cases apart, so they should not be merged here.
void CGameClientBase::OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(uint16_t f00, uint32_t f04, const char16_t* f08,
                                                               const char16_t* f4c, uint8_t f48) {
  Com().OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(f00, f04, f08, f4c, f48);
}
// The two byte values are split: f4c comes before the texts and f4d after them. Both texts have
// the same type as well, so f0c must stay ahead of f50.
void CGameClientBase::OnMSG_BREL_CHAT2F2C_MSG_GUILD(uint32_t f04, uint32_t f08, uint8_t f4c, const char16_t* f0c,
                                                    const char16_t* f50, uint8_t f4d) {
  Com().OnMSG_BREL_CHAT2F2C_MSG_GUILD(f04, f08, f4c, f0c, f50, f4d);
}
// Three uint16_t values surround the text: f06 and f08 before it, f0a after it. An exchange among
// them would compile unnoticed.
void CGameClientBase::OnMSG_BREL_S2C_NOTICE(uint16_t f06, uint16_t f08, const char16_t* f0c, uint16_t f0a, uint8_t f04,
                                            uint8_t f05) {
  Com().OnMSG_BREL_S2C_NOTICE(f06, f08, f0c, f0a, f04, f05);
}
// Body, tail and c are three views of one type and sit next to each other, so only their position
// tells them apart. They are passed on as views, and no mail record is built here.
void CGameClientBase::OnMSG_BREL_DB2CHAT2C_MAIL(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body,
                                                CNetBytes tail, CNetBytes c, uint32_t d, uint32_t e, uint8_t f) {
  Com().OnMSG_BREL_DB2CHAT2C_MAIL(a, b, title, body, tail, c, d, e, f);
}
void CGameClientBase::OnMSG_BREL_S2C_NEW_MAIL(uint32_t f04) { Com().OnMSG_BREL_S2C_NEW_MAIL(f04); }
void CGameClientBase::OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t f04, uint16_t f08, uint16_t f0a) {
  Com().OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(f04, f08, f0a);
}
// The order is f08, f0c, f04 here, but f04, f08 in the enable message below. The two calls cannot
// be copied from each other by parameter name.
void CGameClientBase::OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(uint32_t f08, uint16_t f0c, uint32_t f04) {
  Com().OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(f08, f0c, f04);
}
void CGameClientBase::OnMSG_BREL_S2C_MSG_GM_CHATENABLE(uint32_t f04, uint16_t f08) {
  Com().OnMSG_BREL_S2C_MSG_GM_CHATENABLE(f04, f08);
}
void CGameClientBase::OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(const char16_t* f04, uint16_t f02, uint8_t f00, uint8_t f01) {
  Com().OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(f04, f02, f00, f01);
}

// ---- Character, player list, mission and quest ----

void CGameClientBase::OnMSG_VORA_S2C_CHECK_NEWNAME_RESULT(const char16_t* f04, uint8_t f44) {
  Chars().OnCheckNewNameResult(f04, f44);
}
void CGameClientBase::OnMSG_VORA_B2F2C_PLAYERPAGE(uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09, CNetBytes f0c) {
  Chars().OnPlayerPage(f04, f07, f08, f09, f0c);
}
// Shares OnPlayerPage with the message above: both have the same parameter list, and from here on
// the handler cannot tell which of the two arrived. A change to OnPlayerPage therefore affects
// both.
void CGameClientBase::OnMSG_VORA_B2F2C_PLAYERPAGE2(uint16_t f04, uint8_t f07, uint8_t f08, uint8_t f09,
                                                   CNetBytes f0c) {
  Chars().OnPlayerPage(f04, f07, f08, f09, f0c);
}
void CGameClientBase::OnMSG_VORA_B2F2C_PLAYERDATA(uint8_t f08, uint32_t f04, CNetBytes f0c) {
  Chars().OnPlayerData(f08, f04, f0c);
}
// Result and record messages have identical parameter types but go to different handlers, so the
// compiler would not catch a mix-up between this forward and the next.
void CGameClientBase::OnMSG_VORA_S2C_GET_MISSION_RESULT(uint32_t f04, uint16_t f08, CNetBytes f0c) {
  Chars().OnMissionResult(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_GET_MISSION_RECORD(uint32_t f04, uint16_t f08, CNetBytes f0c) {
  Chars().OnMissionRecord(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_GET_QUEST_RECORD(uint32_t f04, uint32_t f08, uint32_t f0c, uint32_t f10,
                                                      uint16_t f14, CNetBytes f18) {
  Chars().OnQuestRecord(f04, f08, f0c, f10, f14, f18);
}
void CGameClientBase::OnMSG_VORA_S2S_EXPPOINT_UPDATE(uint32_t f04, uint32_t f08, uint32_t f0c) {
  Chars().OnExpUpdate(f04, f08, f0c);
}
// f08 comes before f04, and both are uint32_t. The handler relies on this order, not on the names.
void CGameClientBase::OnMSG_VORA_S2C_QUEST_PAYEND(uint32_t f08, uint32_t f04, uint8_t f0c) {
  Chars().OnQuestPayEnd(f08, f04, f0c);
}
void CGameClientBase::OnMannerUpdate(uint32_t characterId, uint32_t value) {
  Chars().OnMannerUpdate(characterId, value);
}
// Only the number of levels is passed, not the table itself.
void CGameClientBase::OnLevelTableLoaded(uint16_t count) { Chars().OnLevelTableLoaded(count); }

// ---- Friends, players and mail of the game messages ----

void CGameClientBase::OnMSG_VORA_S2C_CHANGE_FRIENDMODE(uint32_t f04, uint32_t f08) {
  Com().OnMSG_VORA_S2C_CHANGE_FRIENDMODE(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_ONLINEPLAYERDATA(uint8_t f04, uint32_t f08, CNetBytes f0c) {
  Com().OnMSG_VORA_S2C_ONLINEPLAYERDATA(f04, f08, f0c);
}
// f0a is signed and stays int8_t all the way, so a byte of 0xFF reaches the handler as -1 and not
// as 255. The f08 value comes last, although its name sorts near the front.
void CGameClientBase::OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(uint32_t f04, int8_t f0a, uint32_t f0c, uint32_t f10,
                                                             uint32_t f14, uint16_t f08) {
  Com().OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(f04, f0a, f0c, f10, f14, f08);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(uint32_t f04, uint32_t f08) {
  Com().OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_SENDMAIL_OK(uint32_t f04, uint32_t f08) {
  Com().OnMSG_VORA_S2C_SENDMAIL_OK(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_SENDMAIL_ERROR(uint32_t f04, uint32_t f08) {
  Com().OnMSG_VORA_S2C_SENDMAIL_ERROR(f04, f08);
}

// ---- Clubs: to the club screen while the GUI system exists ----

#define YB_CLUB(call)                                                \
  do {                                                               \
    if (IStageClubEvents* club = Com().Club()) club->call; \
  } while (0)

// The macro asks Com().Club() again for each message, so no screen pointer is kept between
// messages and one that has gone away is not used. With a null result the message is dropped
// without a log line, and nothing is stored for a screen created later. The inner parentheses of
// the call keep its commas together, so the macro still sees one argument.
void CGameClientBase::OnMSG_BREL_S2C_GUILD_CREATE_OK(uint32_t f04, uint32_t f08, double f58, uint16_t f60,
                                                     uint32_t f10, uint16_t f62, CNetBytes f14) {
  YB_CLUB(OnMSG_GuildCreateOK(f04, f08, f58, f60, f10, f62, f14));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_JOIN_MAILOK(uint32_t f04) { YB_CLUB(OnMSG_GuildJoinMailOK(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_CANCEL_MAIL_OK(uint32_t f04) { YB_CLUB(OnMSG_GuildCancelMailOK(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_INVITE_MAILOK(uint32_t f04) { YB_CLUB(OnMSG_GuildInviteMailOK(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_JOINOK(CNetBytes f00) { YB_CLUB(OnMSG_GuildJoinOK(f00)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_DENYJOIN(uint32_t f04) { YB_CLUB(OnMSG_GuildDenyJoin(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_EXIT_OK(uint32_t f04, uint32_t f08, uint16_t f0c) {
  YB_CLUB(OnMSG_GuildExitOK(f04, f08, f0c));
}
// The order is f00, f08, f04, f0c, unlike the exit message above, which runs f04, f08, f0c. The
// first three are all uint32_t, so a reordering would compile.
void CGameClientBase::OnMSG_BREL_S2C_GUILD_RESIGN_OK(uint32_t f00, uint32_t f08, uint32_t f04, uint16_t f0c) {
  YB_CLUB(OnMSG_GuildResignOK(f00, f08, f04, f0c));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_ERASEGUILD_OK(uint32_t f00, uint32_t f04) {
  YB_CLUB(OnMSG_GuildEraseGuildOK(f00, f04));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_CANCEL_ERASE_OK(uint32_t f04) { YB_CLUB(OnMSG_GuildCancelEraseOK(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_ERASEMEMBER_OK(uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10) {
  YB_CLUB(OnMSG_GuildEraseMemberOK(f04, f08, f0c, f10));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_CHANGEMEMBERRANK_OK(uint32_t f00, uint32_t f04, uint16_t f08) {
  YB_CLUB(OnMSG_GuildChangeMemberRankOK(f00, f04, f08));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_BBS_MSG(uint32_t f04, double f08, CNetBytes f10, uint32_t f50, uint8_t f54,
                                                   uint8_t f55, const char16_t* text) {
  YB_CLUB(OnMSG_GuildBbsMsg(f04, f08, f10, f50, f54, f55, text));
}
// f0c is passed before f08; both are uint32_t and would swap silently.
void CGameClientBase::OnMSG_BREL_S2C_FUNDS_CHANGE(uint32_t f04, uint32_t f0c, uint32_t f08) {
  YB_CLUB(OnMSG_FundsChange(f04, f0c, f08));
}
void CGameClientBase::OnMSG_BREL_S2C_EQUIP_OK(uint32_t f00, uint32_t f04, uint32_t f08, uint8_t f0c) {
  YB_CLUB(OnMSG_EquipOK(f00, f04, f08, f0c));
}
void CGameClientBase::OnMSG_BREL_S2C_BONUS_OK(uint32_t f00, uint32_t f04, CNetBytes f08) {
  YB_CLUB(OnMSG_BonusOK(f00, f04, f08));
}
void CGameClientBase::OnMSG_BREL_S2C_PAY_OK(uint32_t f04, uint32_t f08) { YB_CLUB(OnMSG_PayOK(f04, f08)); }
void CGameClientBase::OnMSG_BREL_S2C_BASEINFO_OK(uint32_t f00, uint32_t f04, uint32_t f08, uint16_t f0c,
                                                 CNetBytes f10) {
  YB_CLUB(OnMSG_BaseInfoOK(f00, f04, f08, f0c, f10));
}
void CGameClientBase::OnMSG_BREL_S2C_BUY_GUILDBONUS_OK(uint32_t f04, uint32_t f08, double f10, CNetBytes f18) {
  YB_CLUB(OnMSG_BuyGuildBonusOK(f04, f08, f10, f18));
}
void CGameClientBase::OnMSG_BREL_S2C_RANKUP_OK(uint32_t f04, uint32_t f08, uint16_t f10, uint16_t f12, uint32_t f0c) {
  YB_CLUB(OnMSG_RankUpOK(f04, f08, f10, f12, f0c));
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_MEMBERLIST(uint32_t f04, uint16_t f08, CNetBytes f0c) {
  YB_CLUB(OnMSG_GuildMemberList(f04, f08, f0c));
}
// The last value is forwarded as it arrives. Despite its name, nothing here checks that it is 0 or
// sets it to 0.
void CGameClientBase::OnMSG_BREL_S2C_GUILD_MEMBERUPDATE(uint32_t f00, uint32_t f04, uint32_t f08, uint32_t zero) {
  YB_CLUB(OnMSG_GuildMemberUpdate(f00, f04, f08, zero));
}
// Goes to the community handler directly and not through the macro, so the list is delivered even
// while there is no club screen. The command list below does the same.
void CGameClientBase::OnMSG_BREL_S2C_GUILDLST(uint32_t f04, CNetBytes f08) {
  Com().OnMSG_BREL_S2C_GUILDLST(f04, f08);
}
void CGameClientBase::OnMSG_BREL_S2C_GUILD_INFO(uint32_t f04, CNetBytes f04b, CNetBytes f134, uint16_t f150,
                                                const char16_t* text) {
  YB_CLUB(OnMSG_GuildInfo(f04, f04b, f134, f150, text));
}
void CGameClientBase::OnMSG_BREL_S2C_CHANGE_CHAR_INFO_OK(uint8_t f04) { YB_CLUB(OnMSG_ChangeCharInfoOK(f04)); }
void CGameClientBase::OnMSG_BREL_S2C_GUILD_COMMANDLIST(uint32_t f04, uint32_t f08, uint32_t f0c, CNetBytes f10,
                                                       CNetBytes f50, const char* time, const char16_t* text) {
  Com().OnMSG_BREL_S2C_GUILD_COMMANDLIST(f04, f08, f0c, f10, f50, time, text);
}
void CGameClientBase::OnMSG_BREL_STSC_GUILD_ERR(uint32_t f04) { YB_CLUB(OnMSG_GuildErr(f04)); }

#undef YB_CLUB

// ---- Items, shop and money ----

void CGameClientBase::OnMSG_VORA_S2C_LEVELUP_OK(uint32_t f04, int16_t f08, uint16_t f0a) {
  Inv().OnMSG_VORA_S2C_LEVELUP_OK(f04, f08, f0a);
}
void CGameClientBase::OnMSG_VORA_S2C_LEVELUP_ERROR(uint32_t f04, int16_t f08) {
  Inv().OnMSG_VORA_S2C_LEVELUP_ERROR(f04, f08);
}
// f26 comes before f0a and both are uint16_t, so their order matters. The two views become one
// SItemPayload, and if that fails the method returns before the inventory handler hears of the
// purchase.
void CGameClientBase::OnMSG_VORA_DB2B2F2C_BUYITEM_OK(uint32_t f04, int8_t f08, uint16_t f26, uint16_t f0a,
                                                     uint32_t f0c, CNetBytes f10, CNetBytes fa0) {
  SItemPayload item;
  if (!Item(f10, fa0, item)) return;
  Inv().OnMSG_VORA_DB2B2F2C_BUYITEM_OK(f04, f08, f26, f0a, f0c, item);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_SELLITEM_OK(uint32_t f04, uint32_t f08) {
  Inv().OnMSG_VORA_DB2B2F2C_SELLITEM_OK(f04, f08);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_DROPITEM_OK(uint32_t f04, uint32_t f08) {
  Inv().OnMSG_VORA_DB2B2F2C_DROPITEM_OK(f04, f08);
}
// Uses the same conversion as the purchase reply: f08 is the block and f98 the values. The
// arguments must keep that order, because both are CNetBytes.
void CGameClientBase::OnMSG_VORA_DB2B2F2C_RECVITEM_OK(uint32_t f04, CNetBytes f08, CNetBytes f98) {
  SItemPayload item;
  if (!Item(f08, f98, item)) return;
  Inv().OnMSG_VORA_DB2B2F2C_RECVITEM_OK(f04, item);
}
// f16, f14, f0c, f10 is the handler's order too. The double at the end is passed unconverted, so
// no precision is lost on the way.
void CGameClientBase::OnMSG_VORA_DB2B2F2C_FIXITEM_OK(uint32_t f04, uint32_t f08, uint8_t f16, uint16_t f14,
                                                     uint16_t f0c, uint32_t f10, double f18) {
  Inv().OnMSG_VORA_DB2B2F2C_FIXITEM_OK(f04, f08, f16, f14, f0c, f10, f18);
}
// The code f0c is signed in the four item errors from here on, so a negative code keeps its sign
// up to the handler.
void CGameClientBase::OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) {
  Inv().OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) {
  Inv().OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) {
  Inv().OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(uint32_t f04, uint32_t f08, int16_t f0c) {
  Inv().OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(f04, f08, f0c);
}
// The 16-bit f0c stands between two 32-bit values. Exchanging it with f08 would still compile and
// could cut f08 down to its low 16 bits.
void CGameClientBase::OnMSG_VORA_S2C_EQUIP_OK(uint32_t f04, uint16_t f0c, uint32_t f08) {
  Inv().OnMSG_VORA_S2C_EQUIP_OK(f04, f0c, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_UNLOAD_OK(uint32_t f04, uint16_t f0c, uint16_t f0e, uint32_t f08) {
  Inv().OnMSG_VORA_S2C_UNLOAD_OK(f04, f0c, f0e, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_OPENPACKAGE_OK(uint32_t f04, uint32_t f08) {
  Inv().OnMSG_VORA_S2C_OPENPACKAGE_OK(f04, f08);
}
// The last parameter is unnamed because the handler takes three values. It has to stay in the
// signature to match the callback, and the same holds for the unload error below.
void CGameClientBase::OnMSG_VORA_S2C_EQUIP_ERROR(uint32_t f04, uint16_t f0c, uint32_t f08, uint16_t) {
  Inv().OnMSG_VORA_S2C_EQUIP_ERROR(f04, f0c, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_UNLOAD_ERROR(uint32_t f04, uint16_t f08, uint16_t) {
  Inv().OnMSG_VORA_S2C_UNLOAD_ERROR(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_OPENPACKAGE_ERROR(uint32_t f04, uint32_t f08) {
  Inv().OnMSG_VORA_S2C_OPENPACKAGE_ERROR(f04, f08);
}
// 32-bit and 16-bit values alternate: f04, f10, f08, f12, f0c. Keep the pattern, since an exchange
// of neighbours would narrow a 32-bit value without an error.
void CGameClientBase::OnMSG_VORA_S2C_MOVEITEM_UPDATE(uint32_t f04, uint16_t f10, uint32_t f08, uint16_t f12,
                                                     uint32_t f0c) {
  Inv().OnMSG_VORA_S2C_MOVEITEM_UPDATE(f04, f10, f08, f12, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_MOVEITEM_ERROR(uint32_t f04, uint16_t f08, int16_t f0c) {
  Inv().OnMSG_VORA_S2C_MOVEITEM_ERROR(f04, f08, f0c);
}
// The item record is rebuilt from both views before the handler runs, so a split whose item cannot
// be read changes nothing in the inventory through this path.
void CGameClientBase::OnMSG_VORA_S2C_SEPARATE_ITEM_OK(uint32_t f04, uint32_t f08, uint16_t f0c, CNetBytes f10,
                                                      CNetBytes fa0) {
  SItemPayload item;
  if (!Item(f10, fa0, item)) return;
  Inv().OnMSG_VORA_S2C_SEPARATE_ITEM_OK(f04, f08, f0c, item);
}
void CGameClientBase::OnMSG_VORA_S2C_STACKUP_ITEM_OK(uint32_t f04, uint32_t f08, uint16_t f0c, uint32_t f10,
                                                     uint16_t f14) {
  Inv().OnMSG_VORA_S2C_STACKUP_ITEM_OK(f04, f08, f0c, f10, f14);
}
void CGameClientBase::OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(uint32_t f04, uint32_t f08, uint16_t f0c, uint16_t f0e) {
  Inv().OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(f04, f08, f0c, f0e);
}
void CGameClientBase::OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(uint32_t f04, uint32_t f08, uint32_t f0c) {
  // The handler takes a signed code. The cast keeps the bits, so 0xFFFFFFFF arrives as -1.
  Inv().OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(f04, f08, static_cast<int32_t>(f0c));
}
void CGameClientBase::OnMSG_VORA_S2X_ITEM_TIMEOUT(uint32_t f04, uint32_t f08, uint32_t f0c) {
  Inv().OnMSG_VORA_S2X_ITEM_TIMEOUT(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_USEITEM_OK(uint32_t f04, uint32_t f08) {
  Inv().OnMSG_VORA_S2C_USEITEM_OK(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_USEITEM_ERROR(uint32_t f04, uint32_t f08, uint16_t f0c) {
  Inv().OnMSG_VORA_S2C_USEITEM_ERROR(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(uint32_t f04, uint32_t f08, uint32_t f0c) {
  Inv().OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(f04, f08, f0c);
}
void CGameClientBase::OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(uint32_t f04, uint32_t f08, uint32_t f0c, uint16_t f10) {
  Inv().OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(f04, f08, f0c, f10);
}
void CGameClientBase::OnMSG_VORA_S2S_STARPOINT_UPDATE(uint32_t f04, uint32_t f08) {
  // Only the second value is made signed; f04 stays unsigned. A value of 0xFFFFFFFE reaches the
  // handler as -2.
  Inv().OnMSG_VORA_S2S_STARPOINT_UPDATE(f04, static_cast<int32_t>(f08));
}
// This reply has a record type of its own, so it is built by SetSplitFromBytes and not by Item.
// The two numbers go into the reader along with the view, and the handler then gets the finished
// record alone.
void CGameClientBase::OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(uint32_t f08, uint16_t f04, CNetBytes f10) {
  SSeparateSetItemOK m;
  if (!CInventoryMessages::SetSplitFromBytes(f08, f04, f10, m)) return;
  Inv().OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(m);
}
// Three views of the same type go to the reader as f38, f04, fc8. The compiler cannot tell them
// apart, so this order has to match that of SetCombineFromBytes.
void CGameClientBase::OnMSG_VORA_S2C_COMBINE_SETITEM_OK(CNetBytes f38, CNetBytes f04, CNetBytes fc8) {
  SCombineSetItemOK m;
  if (!CInventoryMessages::SetCombineFromBytes(f38, f04, fc8, m)) return;
  Inv().OnMSG_VORA_S2C_COMBINE_SETITEM_OK(m);
}
void CGameClientBase::OnMSG_VORA_STSC_COMMON_ERROR(uint32_t f04) { Inv().OnMSG_VORA_STSC_COMMON_ERROR(f04); }
void CGameClientBase::OnMSG_VORA_S2C_MONEY(uint32_t f04) {
  // The amount becomes signed here, so values from 0x80000000 up reach the handler as negative
  // numbers.
  Inv().OnMSG_VORA_S2C_MONEY(static_cast<int32_t>(f04));
}
void CGameClientBase::OnMSG_VORA_S2C_SELF_BALANCE(uint32_t f04, uint32_t f08, uint32_t f0c) {
  Inv().OnMSG_VORA_S2C_SELF_BALANCE(f04, f08, f0c);
}

// Begin, item and end are forwarded one by one in the order they are called. No list is collected
// here, so grouping the items between begin and end is up to the handler.
void CGameClientBase::OnCharacterItemListBegin(uint32_t characterId) {
  Inv().OnCharacterItemListBegin(characterId);
}
// The item arrives as a finished record, not as views, so there is nothing to validate and no path
// that drops it. It is repacked into the SItemPayload form that the item messages use as well.
void CGameClientBase::OnCharacterItem(uint32_t characterId, const SInventoryItem& item) {
  SItemPayload p;
  // Copies exactly kBlockSize bytes. std::copy does not check the target, so p.block must hold at
  // least that many elements; keep the two sizes in step if either changes.
  std::copy(item.m_aBlock, item.m_aBlock + SInventoryItem::kBlockSize, p.block.begin());
  // Takes over all the set attributes in their order. An item without them gives an empty values
  // list, and the item is still forwarded.
  p.values.assign(item.m_setAttributes.begin(), item.m_setAttributes.end());
  Inv().OnCharacterItem(characterId, p);
}
void CGameClientBase::OnCharacterItemListEnd(uint32_t characterId) {
  Inv().OnCharacterItemListEnd(characterId);
}
void CGameClientBase::OnShopInfo(const SShopRecord& shop) {
  // Stored under its shopId, so a second record with the same id replaces the first. This happens
  // before the handler call, so code that reads m_shopRecords during that call already finds the
  // new record.
  m_shopRecords[shop.shopId] = shop;
  Inv().OnShopInfo(shop);
}
