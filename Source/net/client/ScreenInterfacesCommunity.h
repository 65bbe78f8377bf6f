#pragma once
// What the chat, notice, friend, mail and club handlers call on the
// community screens, the mouse cursor's notice bar and its ticker. The
// screens implement these; until one is built the program's GUI view
// (system/GameClientScreens.h) hands out none. Arguments are passed on as the
// messages carry them.
#include <cstdint>
#include <string>

#include "net/client/BrelClientHandlers.h"
#include "net/transport/NetBodyReader.h"

// The notice bar of the mouse cursor and the countdowns of its ticker.
class INoticeBarView {
 public:
  static constexpr int kChatBanKinds = 4;
  virtual ~INoticeBarView() = default;
  // Scrolls a narrow text across the notice bar `repeat` times.
  virtual void PushNotice(const std::string& text, int repeat) = 0;
  virtual int NoticeIndex() const = 0;
  virtual void SetNoticeIndex(int index) = 0;
  virtual int NoticeCount() const = 0;
  virtual void SetNoticeCount(int count) = 0;
  // Asks the server for one notice and restarts the request countdown.
  virtual void RequestNotice(int index) = 0;
  virtual void SetChatBanCountdown(int kind, int frames) = 0;
};

// The mailbox's new-mail reminder task.
class INewMailReminder {
 public:
  virtual ~INewMailReminder() = default;
  virtual int Countdown() const = 0;
  // Starts the countdown (39 reminders).
  virtual void Start() = 0;
  // Hands the task to the engine as a time task (every 5000 ms).
  virtual void Schedule() = 0;
};

class IStageMailboxEvents {
 public:
  virtual ~IStageMailboxEvents() = default;
  // Set while the mailbox waits for a character-id lookup.
  virtual bool IsCheckingReceiver() const = 0;
  virtual INewMailReminder& NewMailTask() = 0;
  virtual void RecvItem(uint32_t mail, const uint8_t* block, const uint16_t* values, size_t valueCount) = 0;
  virtual void OnMSG_CheckReceiver(const char16_t* name, uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_MailList(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body, CNetBytes tail,
                              CNetBytes c, uint32_t d, uint32_t e, uint8_t f) = 0;
  virtual void OnMSG_MailBoxFull(uint32_t a, uint16_t b, uint16_t c) = 0;
  virtual void RecvItemBusy(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_SendItemOK(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_SendFailed(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_NewMail(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2,
                             const char* timeText, const char16_t* text) = 0;
};

class IStageFriendListEvents {
 public:
  virtual ~IStageFriendListEvents() = default;
  virtual void OnMSG_RelationComment(uint32_t player, const char16_t* comment) = 0;
  virtual void OnMSG_ChangeFriendCommentError(uint32_t player, const char16_t* comment) = 0;
  virtual void OnMSG_ChangeEnemyCommentError(uint32_t player, const char16_t* comment) = 0;
  virtual void OnMSG_AddFriendOK(uint32_t player, const char16_t* name, uint8_t a, CNetBytes data, uint32_t b) = 0;
  virtual void OnMSG_DelFriendOK(uint32_t player, const char16_t* name) = 0;
  virtual void OnMSG_AddEnemyOK(uint32_t player, const char16_t* name, uint8_t a) = 0;
  virtual void OnMSG_DelEnemyOK(uint32_t player, const char16_t* name) = 0;
  virtual void OnMSG_AddFriendError(uint32_t code, const char16_t* name) = 0;
  virtual void OnMSG_AddEnemyError(uint32_t code, const char16_t* name) = 0;
  virtual void OnMSG_DelFriendError(uint32_t code) = 0;
  virtual void OnMSG_DelEnemyError(uint32_t code) = 0;
  virtual void OnMSG_RelationList(uint32_t count, const SBrelRelationEntry* entries) = 0;
  // The status block as the message carries it, with its stated length.
  virtual void OnMSG_RelationHello(uint32_t player, CNetBytes status, uint32_t length) = 0;
  virtual void OnMSG_RelationBye(uint32_t player) = 0;
  virtual void OnMSG_ChangeFriendMode(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_OnlinePlayerData(uint8_t a, uint32_t b, CNetBytes record) = 0;
  virtual void OnMSG_RelationStatus(uint32_t a, int8_t b, uint32_t c, uint32_t d, uint32_t e, uint16_t f) = 0;
};

class IStagePlayerListEvents {
 public:
  virtual ~IStagePlayerListEvents() = default;
  virtual void OnMSG_PlayerData(uint8_t a, uint32_t b, CNetBytes record) = 0;
};

class IStageClubEvents {
 public:
  virtual ~IStageClubEvents() = default;
  virtual void OnMSG_OnlinePlayerData(uint8_t a, uint32_t b, CNetBytes record) = 0;
  virtual void OnMSG_GuildCommandList(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2,
                                      const char* timeText, const char16_t* text) = 0;
  virtual void OnMSG_GuildCreateOK(uint32_t a, uint32_t b, double date, uint16_t c, uint32_t d, uint16_t e,
                                   CNetBytes record) = 0;
  virtual void OnMSG_GuildJoinMailOK(uint32_t a) = 0;
  virtual void OnMSG_GuildCancelMailOK(uint32_t a) = 0;
  virtual void OnMSG_GuildInviteMailOK(uint32_t a) = 0;
  virtual void OnMSG_GuildJoinOK(CNetBytes record) = 0;
  virtual void OnMSG_GuildDenyJoin(uint32_t a) = 0;
  virtual void OnMSG_GuildExitOK(uint32_t a, uint32_t b, uint16_t c) = 0;
  virtual void OnMSG_GuildResignOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d) = 0;
  virtual void OnMSG_GuildEraseGuildOK(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_GuildCancelEraseOK(uint32_t a) = 0;
  virtual void OnMSG_GuildEraseMemberOK(uint32_t a, uint32_t b, uint32_t c, CNetBytes record) = 0;
  virtual void OnMSG_GuildChangeMemberRankOK(uint32_t a, uint32_t b, uint16_t c) = 0;
  virtual void OnMSG_GuildBbsMsg(uint32_t a, double date, CNetBytes record, uint32_t b, uint8_t c, uint8_t d,
                                 const char16_t* text) = 0;
  virtual void OnMSG_FundsChange(uint32_t a, uint32_t b, uint32_t c) = 0;
  virtual void OnMSG_EquipOK(uint32_t a, uint32_t b, uint32_t c, uint8_t d) = 0;
  virtual void OnMSG_BonusOK(uint32_t a, uint32_t b, CNetBytes record) = 0;
  virtual void OnMSG_PayOK(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_BaseInfoOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d, CNetBytes record) = 0;
  virtual void OnMSG_BuyGuildBonusOK(uint32_t a, uint32_t b, double date, CNetBytes levels) = 0;
  virtual void OnMSG_RankUpOK(uint32_t a, uint32_t b, uint16_t c, uint16_t d, uint32_t e) = 0;
  virtual void OnMSG_GuildMemberList(uint32_t a, uint16_t b, CNetBytes record) = 0;
  virtual void OnMSG_GuildMemberUpdate(uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
  virtual void OnMSG_GuildList(uint32_t count, CNetBytes list) = 0;
  virtual void OnMSG_GuildInfo(uint32_t a, CNetBytes r1, CNetBytes r2, uint16_t count, const char16_t* text) = 0;
  virtual void OnMSG_ChangeCharInfoOK(uint8_t a) = 0;
  virtual void OnMSG_GuildErr(uint32_t code) = 0;
};
