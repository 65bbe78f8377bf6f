/*
 * Lets a test run the message handling code against one object that poses as the GUI and its
 * screens. The code under test asks the GUI view for a screen, mostly gets the same object back
 * under another interface, and its call ends as a line in m_calls. State queries and simple
 * setters work on public members instead and leave no line, so a test sets those first and reads
 * them afterwards. CRecordingDeferredEvents stands apart: it keeps queued events together with the
 * records they own.
 */
#pragma once
// Stand-ins for the GUI state, the screens, the chat panel, the notice bar
// and the request sender, until the real ones exist: every call is recorded
// as one line ("CStageBackpack::OnMSG_UseItemOK(5,6)"), texts as UTF-8,
// byte views by their size ("<12 bytes>"), dates with "%f". Flags and
// counters are plain members the owner sets.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/client/DeferredEventSink.h"
#include "net/client/ScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

// Inheriting all these interfaces puts their calls in one list in the order they were made. The
// price is that methods with the same signature in two interfaces share one override, so screens
// that must be told apart need an object of their own, as the backpack, room and action coach
// have.
class CRecordingScreens : public IGuiStateView,
                          public IStageCharacterEvents,
                          public IStageCommonShopEvents,
                          public IStageItemStoreEvents,
                          public IStageClothEvents,
                          public IStageMenuEvents,
                          public IStageMailboxEvents,
                          public IStageFriendListEvents,
                          public IStagePlayerListEvents,
                          public IStageClubEvents,
                          public IChatPanelView,
                          public INoticeBarView,
                          public INewMailReminder,
                          public IItemRequestSender {
 public:
  // Defined in the source file, where the stage classes it creates are complete.
  CRecordingScreens();
  ~CRecordingScreens() override;

  // Recorded calls, in order; Take() returns and clears them.
  std::vector<std::string> m_calls;
  // Call this between steps of a test so that the lines of one step do not mix with those of the
  // next.
  std::vector<std::string> Take();

  // GUI state.
  bool m_bActive = true;
  // A stage counts as open when its number is in this set; it starts empty, so IsStageOpen is
  // false until the owner adds one. It is independent of m_nCurrentStage, and setting one does not
  // change the other.
  std::set<int> m_openStages;
  int m_nCurrentStage = 0;
  // Starts with no bits set, so a test that checks ClearWaitBits has to set some first, or the
  // result is 0 either way.
  int m_nWaitBits = 0;
  bool IsActive() const override { return m_bActive; }
  bool IsStageOpen(int slot) const override { return m_openStages.count(slot) != 0; }
  int CurrentStage() const override { return m_nCurrentStage; }
  // Removes just the given bits and keeps the rest: with 7 stored, clearing 2 leaves 5. Clearing a
  // bit that is not set changes nothing.
  void ClearWaitBits(int bits) override { m_nWaitBits &= ~bits; }
  void ShowMessageW(int stringId) override;
  void ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) override;
  // Returning this converts to the asked-for interface, so the caller sees a separate screen while
  // the calls land in this object. These getters do not return null, so the case of an absent
  // screen cannot be tested through them.
  IStageCharacterEvents* Character() override { return this; }
  IStageCommonShopEvents* CommonShop() override { return this; }
  IStageItemStoreEvents* ItemStore() override { return this; }
  // This and the next two return separate stage objects and not this, so that their lines carry
  // the right screen name.
  IStageActionCoachEvents* ActionCoach() override;
  IStageBackpackEvents* Backpack() override;
  IStageRoomEvents* Room() override;
  IStageClothEvents* Cloth() override { return this; }
  IStageMenuEvents* Menu() override { return this; }
  IStageMailboxEvents* Mailbox() override { return this; }
  IStageFriendListEvents* FriendList() override { return this; }
  IStagePlayerListEvents* PlayerList() override { return this; }
  IStageClubEvents* Club() override { return this; }

  // Screens.
  void OnGameAddCharItemObjectEnd(uint32_t characterId) override;
  void OnShopInfo(const SShopRecord& shop) override;
  void OnMSG_StarPointUpdate() override;
  void OnShopList(const SShopRecord& shop) override;
  void OnMSG_SeparateSetItemOK(uint32_t setSerial, uint16_t partCount, CNetBytes entries) override;
  // The values pointer is ignored by the recorder; valueCount is what reaches the line.
  void OnMSG_CombineSetItemOK(const uint8_t* block, const uint32_t* serials, const uint16_t* values,
                              size_t valueCount) override;
  void OnMSG_SelfBalance(uint32_t a, uint32_t b, uint32_t c) override;

  // Mailbox.
  bool m_bCheckingReceiver = false;
  // Answers from the flag above, which nothing in this class changes: OnMSG_CheckReceiver does not
  // reset it.
  bool IsCheckingReceiver() const override { return m_bCheckingReceiver; }
  // The reminder is this same object, so its Start and Schedule lines stand in m_calls between the
  // mailbox lines, in call order.
  INewMailReminder& NewMailTask() override { return *this; }
  void RecvItem(uint32_t mail, const uint8_t* block, const uint16_t* values, size_t valueCount) override;
  void OnMSG_CheckReceiver(const char16_t* name, uint32_t a, uint32_t b) override;
  void OnMSG_MailList(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body, CNetBytes tail, CNetBytes c,
                      uint32_t d, uint32_t e, uint8_t f) override;
  void OnMSG_MailBoxFull(uint32_t a, uint16_t b, uint16_t c) override;
  void RecvItemBusy(uint32_t a, uint32_t b) override;
  void OnMSG_SendItemOK(uint32_t a, uint32_t b) override;
  void OnMSG_SendFailed(uint32_t a, uint32_t b) override;
  void OnMSG_NewMail(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2, const char* timeText,
                     const char16_t* text) override;

  // New-mail reminder.
  int m_nMailCountdown = 0;
  // Zero until Start() is called or the owner sets the member; reading it leaves no line.
  int Countdown() const override { return m_nMailCountdown; }
  void Start() override;
  void Schedule() override;

  // Friend list and player list.
  void OnMSG_RelationComment(uint32_t player, const char16_t* comment) override;
  void OnMSG_ChangeFriendCommentError(uint32_t player, const char16_t* comment) override;
  void OnMSG_ChangeEnemyCommentError(uint32_t player, const char16_t* comment) override;
  void OnMSG_AddFriendOK(uint32_t player, const char16_t* name, uint8_t a, CNetBytes data, uint32_t b) override;
  void OnMSG_DelFriendOK(uint32_t player, const char16_t* name) override;
  void OnMSG_AddEnemyOK(uint32_t player, const char16_t* name, uint8_t a) override;
  void OnMSG_DelEnemyOK(uint32_t player, const char16_t* name) override;
  void OnMSG_AddFriendError(uint32_t code, const char16_t* name) override;
  void OnMSG_AddEnemyError(uint32_t code, const char16_t* name) override;
  void OnMSG_DelFriendError(uint32_t code) override;
  void OnMSG_DelEnemyError(uint32_t code) override;
  // The entries are not recorded, so a test that depends on their content needs another way to
  // check it.
  void OnMSG_RelationList(uint32_t count, const SBrelRelationEntry* entries) override;
  void OnMSG_RelationHello(uint32_t player, CNetBytes status, uint32_t length) override;
  void OnMSG_RelationBye(uint32_t player) override;
  void OnMSG_ChangeFriendMode(uint32_t a, uint32_t b) override;
  // The friend list's and the club's (one line each, in call order).
  void OnMSG_OnlinePlayerData(uint8_t a, uint32_t b, CNetBytes record) override;
  void OnMSG_RelationStatus(uint32_t a, int8_t b, uint32_t c, uint32_t d, uint32_t e, uint16_t f) override;
  void OnMSG_PlayerData(uint8_t a, uint32_t b, CNetBytes record) override;

  // Club.
  void OnMSG_GuildCommandList(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2, const char* timeText,
                              const char16_t* text) override;
  void OnMSG_GuildCreateOK(uint32_t a, uint32_t b, double date, uint16_t c, uint32_t d, uint16_t e,
                           CNetBytes record) override;
  void OnMSG_GuildJoinMailOK(uint32_t a) override;
  void OnMSG_GuildCancelMailOK(uint32_t a) override;
  void OnMSG_GuildInviteMailOK(uint32_t a) override;
  void OnMSG_GuildJoinOK(CNetBytes record) override;
  void OnMSG_GuildDenyJoin(uint32_t a) override;
  void OnMSG_GuildExitOK(uint32_t a, uint32_t b, uint16_t c) override;
  void OnMSG_GuildResignOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d) override;
  void OnMSG_GuildEraseGuildOK(uint32_t a, uint32_t b) override;
  void OnMSG_GuildCancelEraseOK(uint32_t a) override;
  void OnMSG_GuildEraseMemberOK(uint32_t a, uint32_t b, uint32_t c, CNetBytes record) override;
  void OnMSG_GuildChangeMemberRankOK(uint32_t a, uint32_t b, uint16_t c) override;
  void OnMSG_GuildBbsMsg(uint32_t a, double date, CNetBytes record, uint32_t b, uint8_t c, uint8_t d,
                         const char16_t* text) override;
  void OnMSG_FundsChange(uint32_t a, uint32_t b, uint32_t c) override;
  void OnMSG_EquipOK(uint32_t a, uint32_t b, uint32_t c, uint8_t d) override;
  void OnMSG_BonusOK(uint32_t a, uint32_t b, CNetBytes record) override;
  void OnMSG_PayOK(uint32_t a, uint32_t b) override;
  void OnMSG_BaseInfoOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d, CNetBytes record) override;
  void OnMSG_BuyGuildBonusOK(uint32_t a, uint32_t b, double date, CNetBytes levels) override;
  void OnMSG_RankUpOK(uint32_t a, uint32_t b, uint16_t c, uint16_t d, uint32_t e) override;
  void OnMSG_GuildMemberList(uint32_t a, uint16_t b, CNetBytes record) override;
  void OnMSG_GuildMemberUpdate(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
  void OnMSG_GuildList(uint32_t count, CNetBytes list) override;
  void OnMSG_GuildInfo(uint32_t a, CNetBytes r1, CNetBytes r2, uint16_t count, const char16_t* text) override;
  void OnMSG_ChangeCharInfoOK(uint8_t a) override;
  void OnMSG_GuildErr(uint32_t code) override;

  // Chat panel.
  void AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue, int lineKind,
                  int extra) override;
  void OnMSG_MsgNameError(const char16_t* name) override;

  // Notice bar and ticker.
  int m_nNoticeIndex = 0;
  // Begins at 1 while the index begins at 0, so the index is below the count before a test sets
  // anything.
  int m_nNoticeCount = 1;
  // Holds the last frames value given for each kind. It is a plain store that does not count down,
  // so a test reads back exactly what was set.
  int m_aChatBan[kChatBanKinds] = {0, 0, 0, 0};
  void PushNotice(const std::string& text, int repeat) override;
  int NoticeIndex() const override { return m_nNoticeIndex; }
  // Stores the index without a line and without checking it against the count. RequestNotice, in
  // contrast, is logged and leaves the index alone.
  void SetNoticeIndex(int index) override { m_nNoticeIndex = index; }
  int NoticeCount() const override { return m_nNoticeCount; }
  void SetNoticeCount(int count) override { m_nNoticeCount = count; }
  void RequestNotice(int index) override;
  void SetChatBanCountdown(int kind, int frames) override;

  // Requests.
  void SendStackUpItem(uint32_t serial, uint32_t targetSerial) override;
  void SendGetShopInfo(uint16_t shopId) override;

 private:
  // Only declared here, which keeps the stage classes out of the header. While they are incomplete
  // the unique_ptr members cannot be destroyed, so the destructor must stay in the source file.
  class UseItemStage;
  class CoachStage;
  // These come after m_calls in the class, so the list is built before the stages that write to it
  // and destroyed after them.
  std::unique_ptr<UseItemStage> m_backpack;
  std::unique_ptr<UseItemStage> m_room;
  std::unique_ptr<CoachStage> m_coach;
};

// The deferred events queued, in order, with their records.
class CRecordingDeferredEvents : public IDeferredEventSink {
 public:
  // One queued event; record is null when the event came without one. The unique_ptr makes it
  // movable but not copyable, and so a copy of the whole queue is not possible either.
  struct Event {
    std::string text;
    std::unique_ptr<ItemBlockBytes> record;
  };
  // Public so that a test can look into the record itself, where Texts() shows only that there was
  // one.
  std::vector<Event> m_events;
  // Takes over the record, which then lives as long as its entry in m_events. The event is only
  // stored, not run, and equal texts are kept as separate entries.
  void PushEvent(const std::string& text, std::unique_ptr<ItemBlockBytes> record) override {
    m_events.push_back(Event{text, std::move(record)});
  }
  // The texts, with "@rec" appended where a record came along.
  std::vector<std::string> Texts() const;
};
