/*
 * Decodes the binary body of a community reply and calls the matching handler or club-screen
 * method. Dispatch picks the layout by message id, reads the fields at fixed byte offsets through
 * a bounds-checking reader, and makes the call only after every read has succeeded. Replies that
 * need extra routing go through CCommunityHandlers, while the remaining club replies go straight
 * to the club screen. ReadCountedText and FormatCommandTime supply the texts and dates that some
 * layouts contain.
 */
#include "net/client/CommunityHandlersMessages.h"

#include <cstdio>
#include <vector>

#include "net/client/CommunityHandlers.h"
#include "net/client/OleDate.h"

namespace {

// `count` UTF-16 characters at `offset`, which must lie inside the body,
// cut to what a buffer of 1024 characters holds with its terminator.
bool ReadCountedText(CNetBodyReader& r, uint32_t offset, uint32_t count, std::u16string& out) {
  // The full announced count must fit the body, even though fewer characters may be kept. With
  // 2000 announced, all 4000 bytes must be present and 1023 characters are read, which leaves room
  // for the terminator.
  if (!r.CheckCount(offset, count, 2)) return false;
  const uint32_t n = count < CCommunityMessages::kTextBufferChars ? count : CCommunityMessages::kTextBufferChars - 1;
  out.assign(n, u'\0');
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t c = 0;
    if (!r.ReadAt(offset + 2 * i, c)) return false;
    out[i] = static_cast<char16_t>(c);
  }
  // A terminator inside the text ends it, as the zero-filled buffer would.
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return true;
}

// The ids Dispatch knows. A new one needs both an entry here and a case there, or it falls to the
// default and is reported as not handled.
enum : uint16_t {
  MAILITEM_FAILED = 0x803f,
  CHANGE_FRIENDMODE = 0x8051,
  ONLINEPLAYERDATA = 0x805b,
  FRIENDPLAYERDATA_UPDATE = 0x805c,
  SENDMAIL_OK = 0x8062,
  SENDMAIL_ERROR = 0x8063,
  GUILD_CREATE_OK = 0x80b0,
  GUILD_JOIN_MAILOK = 0x80b1,
  GUILD_PERMIT_OK = 0x80b2,
  GUILD_INVITE_MAILOK = 0x80b3,
  GUILD_CANCEL_MAIL_OK = 0x80b5,
  GUILD_JOINOK = 0x80b6,
  GUILD_DENYJOIN = 0x80b7,
  GUILD_EXIT_OK = 0x80b8,
  GUILD_RESIGN_OK = 0x80b9,
  GUILD_ERASEGUILD_OK = 0x80ba,
  GUILD_CANCEL_ERASE_OK = 0x80bb,
  GUILD_ERASEMEMBER_OK = 0x80be,
  GUILD_CHANGEMEMBERRANK_OK = 0x80bf,
  GUILD_BBS_MSG = 0x80c0,
  FUNDS_CHANGE = 0x80c1,
  CLUB_EQUIP_OK = 0x80c2,
  BONUS_OK = 0x80c3,
  PAY_OK = 0x80c4,
  BASEINFO_OK = 0x80c5,
  BUY_GUILDBONUS_OK = 0x80c6,
  RANKUP_OK = 0x80c7,
  GUILD_COMMANDLIST = 0x80c8,
  GUILD_COMMANDLIST_END = 0x80c9,
  GUILD_MEMBERLIST = 0x80ca,
  GUILD_MEMBERUPDATE = 0x80cb,
  GUILDLST = 0x80cc,
  GUILD_INFO = 0x80cd,
  GUILD_INFO_CHANGE = 0x80ce,
  CHANGE_CHAR_INFO_OK = 0x80cf,
  GM_CHANGE_CHAR_INFO_OK = 0x80d5,
  GUILD_ERR = 0x80d7,
};

}  // namespace

std::string CCommunityMessages::FormatCommandTime(double date) {
  SOleCalendar c;
  // A date that cannot be converted gives a fixed text of zeros in the same pattern, so callers
  // need no error path.
  if (!OleDate::ToCalendar(date, c)) return "0-0-0 0:0:0";
  char buf[64];
  // Fields are not padded: 7 March 2009, 04:05:06 gives "2009-3-7 4:5:6".
  std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

// Returns false for an unknown id or a body too short for its layout, and true once the message is
// accepted. A missing club screen is not an error: the reply is still read and checked, then
// dropped with true.
bool CCommunityMessages::Dispatch(uint16_t id, const uint8_t* body, uint32_t length, CCommunityHandlers& h) {
  CNetBodyReader r(body, length, "community reply");
  // The number in a name is the byte offset the value is read from, so d8 holds the four bytes at
  // offset 8. The plain w, b and rec have no fixed place and differ from case to case.
  uint32_t d0 = 0, d4 = 0, d8 = 0, d12 = 0, d16 = 0;
  uint16_t w = 0;
  uint8_t b = 0;
  CNetBytes rec;
  IStageClubEvents* club = h.Club();
  switch (id) {
    case MAILITEM_FAILED:
    case CHANGE_FRIENDMODE:
    case SENDMAIL_OK:
    case SENDMAIL_ERROR:
      // These four replies share one layout, two 32-bit values at 4 and 8, so they are read once
      // and then told apart by id.
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8))) return false;
      if (id == MAILITEM_FAILED) h.OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(d4, d8);
      if (id == CHANGE_FRIENDMODE) h.OnMSG_VORA_S2C_CHANGE_FRIENDMODE(d4, d8);
      if (id == SENDMAIL_OK) h.OnMSG_VORA_S2C_SENDMAIL_OK(d4, d8);
      if (id == SENDMAIL_ERROR) h.OnMSG_VORA_S2C_SENDMAIL_ERROR(d4, d8);
      return true;
    case ONLINEPLAYERDATA:
      if (!(r.ReadAt(4, b) && r.ReadAt(8, d8) && r.RestAt(12, rec))) return false;
      h.OnMSG_VORA_S2C_ONLINEPLAYERDATA(b, d8, rec);
      return true;
    case FRIENDPLAYERDATA_UPDATE: {
      int8_t sb = 0;
      uint32_t d20 = 0;
      // The reads may run in any order because each names its offset. The signed byte at 10 goes
      // second in the call and the word at 8 goes last.
      if (!(r.ReadAt(4, d4) && r.ReadAt(10, sb) && r.ReadAt(12, d12) && r.ReadAt(16, d16) && r.ReadAt(20, d20) &&
            r.ReadAt(8, w)))
        return false;
      h.OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(d4, sb, d12, d16, d20, w);
      return true;
    }
    case GUILD_CREATE_OK: {
      double date = 0.0;
      uint16_t w98 = 0;
      // The record starts at 20 and runs to the end of the body, so it also covers the date at 88
      // and the words at 96 and 98 that are passed separately.
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(88, date) && r.ReadAt(96, w) && r.ReadAt(16, d16) &&
            r.ReadAt(98, w98) && r.RestAt(20, rec)))
        return false;
      if (club) club->OnMSG_GuildCreateOK(d4, d8, date, w, d16, w98, rec);
      return true;
    }
    case GUILD_JOIN_MAILOK:
    case GUILD_INVITE_MAILOK:
    case GUILD_DENYJOIN:
    case GUILD_CANCEL_ERASE_OK:
    case GUILD_ERR:
      // The body is read before the screen is tested, so a short one is refused whether or not the
      // club screen exists.
      if (!r.ReadAt(4, d4)) return false;
      if (!club) return true;
      if (id == GUILD_JOIN_MAILOK) club->OnMSG_GuildJoinMailOK(d4);
      if (id == GUILD_INVITE_MAILOK) club->OnMSG_GuildInviteMailOK(d4);
      if (id == GUILD_DENYJOIN) club->OnMSG_GuildDenyJoin(d4);
      if (id == GUILD_CANCEL_ERASE_OK) club->OnMSG_GuildCancelEraseOK(d4);
      if (id == GUILD_ERR) club->OnMSG_GuildErr(d4);
      return true;
    case GUILD_CANCEL_MAIL_OK:
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, b))) return false;
      // Kind 1 reaches the club screen; kind 2 and any other do nothing.
      if (b == 1 && club) club->OnMSG_GuildCancelMailOK(d4);
      return true;
    case GUILD_JOINOK:
      // No field is split off here; the record is the whole body from offset 0.
      if (!r.RestAt(0, rec)) return false;
      if (club) club->OnMSG_GuildJoinOK(rec);
      return true;
    case GUILD_EXIT_OK:
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(12, w))) return false;
      if (club) club->OnMSG_GuildExitOK(d4, d8, w);
      return true;
    case GUILD_RESIGN_OK:
      if (!(r.ReadAt(0, d0) && r.ReadAt(8, d8) && r.ReadAt(4, d4) && r.ReadAt(12, w))) return false;
      // The arguments do not follow body order: the value at 8 goes before the one at 4.
      if (club) club->OnMSG_GuildResignOK(d0, d8, d4, w);
      return true;
    case GUILD_ERASEGUILD_OK:
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4))) return false;
      if (club) club->OnMSG_GuildEraseGuildOK(d0, d4);
      return true;
    case GUILD_ERASEMEMBER_OK:
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(12, d12) && r.RestAt(16, rec))) return false;
      if (club) club->OnMSG_GuildEraseMemberOK(d4, d8, d12, rec);
      return true;
    case GUILD_CHANGEMEMBERRANK_OK:
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4) && r.ReadAt(8, w))) return false;
      if (club) club->OnMSG_GuildChangeMemberRankOK(d0, d4, w);
      return true;
    case GUILD_BBS_MSG: {
      double date = 0.0;
      uint32_t d80 = 0;
      uint8_t b85 = 0;
      std::u16string text;
      // The order matters at the end: w must be read at 86 before it serves as the character count
      // of the text at 88. With w = 5 the text fills bytes 88 to 97. The && chain stops at the
      // first failed read, so a stale count is never used.
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, date) && r.BytesAt(16, 64, rec) && r.ReadAt(80, d80) && r.ReadAt(84, b) &&
            r.ReadAt(85, b85) && r.ReadAt(86, w) && ReadCountedText(r, 88, w, text)))
        return false;
      if (club) club->OnMSG_GuildBbsMsg(d4, date, rec, d80, b, b85, text.c_str());
      return true;
    }
    case FUNDS_CHANGE:
      if (!(r.ReadAt(4, d4) && r.ReadAt(12, d12) && r.ReadAt(8, d8))) return false;
      // The value at 12 is passed before the one at 8.
      if (club) club->OnMSG_FundsChange(d4, d12, d8);
      return true;
    case CLUB_EQUIP_OK:
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(12, b))) return false;
      if (club) club->OnMSG_EquipOK(d0, d4, d8, b);
      return true;
    case BONUS_OK:
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4) && r.RestAt(8, rec))) return false;
      if (club) club->OnMSG_BonusOK(d0, d4, rec);
      return true;
    case PAY_OK:
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8))) return false;
      if (club) club->OnMSG_PayOK(d4, d8);
      return true;
    case BASEINFO_OK:
      // The word at 12 is followed by two bytes that are not read; the record begins at 16.
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(12, w) && r.RestAt(16, rec)))
        return false;
      if (club) club->OnMSG_BaseInfoOK(d0, d4, d8, w, rec);
      return true;
    case BUY_GUILDBONUS_OK: {
      double date = 0.0;
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(16, date) && r.BytesAt(24, 8, rec))) return false;
      if (club) club->OnMSG_BuyGuildBonusOK(d4, d8, date, rec);
      return true;
    }
    case RANKUP_OK: {
      uint16_t w18 = 0;
      // The value at 12 is passed last, after the two words at 16 and 18.
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(16, w) && r.ReadAt(18, w18) && r.ReadAt(12, d12)))
        return false;
      if (club) club->OnMSG_RankUpOK(d4, d8, w, w18, d12);
      return true;
    }
    case GUILD_COMMANDLIST: {
      double date = 0.0;
      CNetBytes r2;
      std::u16string text;
      // Two 64-byte blocks fill 16 to 79 and 80 to 143, the 8-byte date follows at 144 and the
      // text length at 152. The text itself starts at 160, so the six bytes after the length are
      // skipped.
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, d8) && r.ReadAt(12, d12) && r.BytesAt(16, 64, rec) &&
            r.BytesAt(80, 64, r2) && r.ReadAt(144, date) && r.ReadAt(152, w) && ReadCountedText(r, 160, w, text)))
        return false;
      // Kept in a named local so that the pointer from c_str() stays valid throughout the call,
      // which may reach two screens.
      const std::string time = FormatCommandTime(date);
      h.OnMSG_BREL_S2C_GUILD_COMMANDLIST(d4, d8, d12, rec, r2, time.c_str(), text.c_str());
      return true;
    }
    case GUILD_MEMBERLIST:
      if (!(r.ReadAt(4, d4) && r.ReadAt(8, w) && r.RestAt(12, rec))) return false;
      if (club) club->OnMSG_GuildMemberList(d4, w, rec);
      return true;
    case GUILD_MEMBERUPDATE:
      if (!(r.ReadAt(0, d0) && r.ReadAt(4, d4) && r.ReadAt(8, d8))) return false;
      // The message has no fourth value, so the screen gets a fixed 0.
      if (club) club->OnMSG_GuildMemberUpdate(d0, d4, d8, 0);
      return true;
    case GUILDLST:
      if (!(r.ReadAt(4, d4) && r.RestAt(8, rec))) return false;
      h.OnMSG_BREL_S2C_GUILDLST(d4, rec);
      return true;
    case GUILD_INFO: {
      CNetBytes r2;
      std::u16string text;
      // The record begins at 4, so the id in d4 is also its first four bytes. It ends at 308,
      // where the 28-byte block starts, and that one ends at 336, where the text length stands.
      if (!(r.ReadAt(4, d4) && r.BytesAt(4, 304, rec) && r.BytesAt(308, 28, r2) && r.ReadAt(336, w))) return false;
      // With a length of 0 the text is not read, so a body that ends right after the length is
      // still accepted.
      if (w != 0 && !ReadCountedText(r, 340, w, text)) return false;
      // Null tells the screen that no text came. The w passed along is the announced length, which
      // can exceed the characters kept in the text.
      if (club) club->OnMSG_GuildInfo(d4, rec, r2, w, w != 0 ? text.c_str() : nullptr);
      return true;
    }
    case CHANGE_CHAR_INFO_OK:
      if (!r.ReadAt(4, b)) return false;
      if (club) club->OnMSG_ChangeCharInfoOK(b);
      return true;
    case GUILD_PERMIT_OK:
    case GUILD_COMMANDLIST_END:
    case GUILD_INFO_CHANGE:
    case GM_CHANGE_CHAR_INFO_OK:
      return true;  // accepted, nothing to do
    default:
      return false;
  }
}
