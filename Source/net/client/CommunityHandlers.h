#pragma once
// The game client's chat, notice, friend, mail and club replies: which
// chat-panel line each chat message becomes, when a line also scrolls
// across the notice bar, the rotation of the server notices, the club-chat
// rights filter, the chat-ban countdowns, the new-mail reminder, where a
// character-id answer goes, and the plain forwards to the community
// screens. No state of its own beyond the club-list count.
#include <cstdint>
#include <string>

#include "net/client/ScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

struct SAccountData;
class CGuildTables;

// What the handlers reach; a null pointer stands for an object that does
// not exist yet (no data manager, no global panels, no mouse cursor, no
// GUI system).
struct SCommunityServices {
  const SAccountData* account = nullptr;  // the data manager's account block
  const CGuildTables* guild = nullptr;    // the data manager's club tables
  IGuiStateView* gui = nullptr;
  IChatPanelView* chat = nullptr;
  INoticeBarView* notice = nullptr;
  int32_t* initialDataCount = nullptr;  // the client's m_nInitialDataCount
};

class CCommunityHandlers {
 public:
  // Chat-panel line kinds.
  enum : int { LINE_LOBBY_NO_ROOM = 1, LINE_CLUB = 4, LINE_CLUB_OFFICERS = 5, LINE_LOBBY = 6, LINE_SYSTEM = 7, LINE_GM = 8 };
  static constexpr int kFramesPerSecond = 30;

  explicit CCommunityHandlers(const SCommunityServices& services) : m_s(services) {}

  // Chat and notices.
  void OnMSG_BREL_CHAT2F2C_MSG(uint32_t sender, const char16_t* name, const char16_t* text, uint8_t length, uint8_t kind);
  void OnMSG_BREL_CHAT2F2C_GMMSG(uint32_t sender, const char16_t* name, const char16_t* text, uint8_t length, uint8_t kind);
  void OnChatMessage(const char16_t* name, const char16_t* text, uint8_t length, uint8_t kind);
  void OnMSG_BREL_CHAT2F2C_MSG_LOBBY(uint16_t lobby, uint32_t sender, const char16_t* name, const char16_t* text,
                                     uint8_t length);
  void OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(uint16_t lobby, uint32_t sender, const char16_t* name,
                                                const char16_t* text, uint8_t length);
  void OnMSG_BREL_CHAT2F2C_MSG_GUILD(uint32_t club, uint32_t sender, uint8_t kind, const char16_t* name,
                                     const char16_t* text, uint8_t length);
  void OnMSG_BREL_S2C_NOTICE(uint16_t count, uint16_t value, const char16_t* text, uint16_t length, uint8_t a,
                             uint8_t b);
  void OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(const char16_t* text, uint16_t length, uint8_t repeat, uint8_t unused);
  void OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(uint32_t character, uint16_t kind, uint32_t seconds);
  void OnMSG_BREL_S2C_MSG_GM_CHATENABLE(uint32_t character, uint16_t kind);
  void OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* name);

  // Mail and look-ups.
  void OnMSG_BREL_S2C_NEW_MAIL(uint32_t character);
  void OnMSG_BREL_S2C_GET_CHARID(const char16_t* name, uint32_t a, uint32_t b);
  void OnMSG_BREL_DB2CHAT2C_MAIL(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body, CNetBytes tail,
                                 CNetBytes c, uint32_t d, uint32_t e, uint8_t f);
  void OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t a, uint16_t b, uint16_t c);
  void OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(uint32_t a, uint32_t b);
  void OnMSG_VORA_S2C_SENDMAIL_OK(uint32_t a, uint32_t b);
  void OnMSG_VORA_S2C_SENDMAIL_ERROR(uint32_t a, uint32_t b);

  // Friends and blocks.
  void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(uint32_t player, const char16_t* comment);
  void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(uint32_t player, const char16_t* comment);
  void OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(uint32_t player, const char16_t* comment);
  void OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(uint32_t player, const char16_t* comment);
  void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t player, const char16_t* name, uint8_t a, CNetBytes data, uint32_t b);
  void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(uint32_t player, const char16_t* name);
  void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(uint32_t player, const char16_t* name, uint8_t a);
  void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(uint32_t player, const char16_t* name);
  void OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(uint32_t code, const char16_t* name);
  void OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(uint32_t code, const char16_t* name);
  void OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(uint32_t code);
  void OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(uint32_t code);
  void OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t count, const SBrelRelationEntry* entries);
  void OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t player, CNetBytes status, uint32_t length);
  void OnMSG_BREL_CHAT2F2C_RELATION_BYE(uint32_t player);
  void OnMSG_VORA_S2C_CHANGE_FRIENDMODE(uint32_t a, uint32_t b);
  void OnMSG_VORA_S2C_ONLINEPLAYERDATA(uint8_t a, uint32_t b, CNetBytes record);
  void OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(uint32_t a, int8_t b, uint32_t c, uint32_t d, uint32_t e, uint16_t f);

  // Clubs: forwarded to the club screen while the GUI system exists.
  void OnMSG_BREL_S2C_GUILD_COMMANDLIST(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2,
                                        const char* timeText, const char16_t* text);
  void OnMSG_BREL_S2C_GUILDLST(uint32_t count, CNetBytes list);
  // The club screen, null without the GUI system.
  IStageClubEvents* Club() const;

 private:
  void PushNotice(const char16_t* text, int repeat) const;
  void AddLine(uint32_t sender, const char16_t* name, const char16_t* text, int length, int kind, int extra) const;
  bool IsCurrentCharacter(uint32_t id) const;
  IStageFriendListEvents* FriendList() const;
  IStageMailboxEvents* Mailbox() const;

  SCommunityServices m_s;
};
