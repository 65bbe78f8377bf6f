#pragma once
// The mailbox (slot 26): the player's mails and the club commands in two
// lists (unread before read, newest first), a mail opened on the page that
// suits its kind, deleting one mail or all of them ten at a time, answers to
// club join requests and invitations, writing and replying to mail, sending
// an owned item as a gift, and taking the item of a gift mail. The
// new-mail task turns the server's notice into one fetch of the mail list.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/app/BrelTask.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

struct SCharacterRecord;
class CStageMailbox;

struct SMailInfo {
  int32_t m_iMailId = 0;
  int32_t m_iSenderId = 0;
  std::u16string m_strSender;
  std::u16string m_strSubject;
  std::u16string m_strText;
  std::string m_strDate;
  uint32_t m_uDateKey = 0;
  bool m_bRead = false;
  int32_t m_iKind = 0;
  int32_t m_iItemSerial = 0;
  int32_t m_iItemIndex = 0;
  int32_t m_iClubId = -1;
};

class IMailboxClient {
 public:
  virtual ~IMailboxClient() = default;
  virtual void SendGetCharIdByName(const std::u16string& name) = 0;
  virtual void SendCheckMailLimit(uint32_t receiver) = 0;
  virtual void SendMail(uint32_t receiver, uint32_t item, const std::u16string& text) = 0;
  virtual void SendReadMail(uint32_t mail) = 0;
  virtual void SendDeleteMail(uint32_t mail) = 0;
  virtual void SendRequestMail() = 0;
  virtual void SendClubCommandListRequest() = 0;
  virtual void SendGuildJoinAnswer(uint32_t club, uint32_t command, uint32_t player, uint8_t answer) = 0;
  virtual void SendGuildInviteAnswer(uint32_t club, uint32_t command, bool accept) = 0;
  // Each marks its pending-request bit first.
  virtual void SendEquipItem(uint16_t slot, uint32_t serial) = 0;
  virtual void SendOpenPackage(uint32_t serial) = 0;
  virtual void PlayNewMailSound() = 0;
};

// The new-mail reminder: counts down from 39 by 10 a run, then acts once
// (the sound and one mail-list request) and stops.
class CNewMailTask : public BREL_CTask, public INewMailReminder {
 public:
  explicit CNewMailTask(CStageMailbox* owner) : m_pOwner(owner) {}
  int Execute() override;
  int Countdown() const override { return m_nCountdown; }
  bool IsIdle() const { return m_nCountdown < 1; }
  void Start() override { m_nCountdown = 39; }
  void Schedule() override { BREL_ScheduleTaskS(BREL_TASK_TIME, this, 0, 5000, 1000, nullptr); }

 private:
  CStageMailbox* m_pOwner;
  int m_nCountdown = 0;
};

// Delete-all: ten delete requests a run until the player list is empty.
class CMailBatchTask : public BREL_CTask {
 public:
  explicit CMailBatchTask(CStageMailbox* owner) : m_pOwner(owner) {}
  int Execute() override;

 private:
  CStageMailbox* m_pOwner;
};

class CStageMailbox : public CStage, public IStageMailboxEvents, public IItemEventScreen {
 public:
  static constexpr uint32_t kUnreadBonus = 1000000000u;
  static constexpr int kRows = 10;
  static constexpr int kTextNoMail = 20217;  // the line of an empty mail list
  static constexpr int kBatch = 10;
  // Tooltips of the list (string 20000 + tip): a row opens with a double
  // click, its envelope with one; the counter counts the unread mails.
  static constexpr int kTipRow = 223, kTipReadButton = 224, kTipUnread = 225;
  // The tip of a list widget by its name, -1 for none.
  static int TipOf(const std::string& widget);
  enum EKind { SYSTEM = 0, PLAYER = 1, PLAYER_GIFT = 2, SYSTEM_GIFT = 3, CLUB_JOIN = 4, CLUB_TYPE2 = 5,
               CLUB_OWN_APPLICATION = 6, CLUB_INVITE = 7 };

  explicit CStageMailbox(IMailboxClient* client = nullptr);
  ~CStageMailbox() override;
  void SetClient(IMailboxClient* client);

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void SetState(int state) override;
  void OnClose() override;
  void Init() override;
  const char* GetName() override { return "gui_mailbox"; }
  const char* GetLayoutFile() override;

  // Lists.
  static uint32_t DateKey(const std::string& date);
  std::vector<SMailInfo>& ActiveMails();
  const std::vector<SMailInfo>& PlayerMails() const { return m_players; }
  const std::vector<SMailInfo>& ClubMails() const { return m_clubs; }
  void AddMail(int32_t id, int32_t sender, const std::u16string& name, const std::u16string& subject,
               const std::u16string& text, const std::string& date, int32_t serial, int32_t index, bool read);
  void OnMSG_ClubCommand(int32_t command, int32_t club, int32_t player, const std::u16string& name,
                         const std::u16string& type, const std::string& date, const std::u16string& text);
  void ClearMailLists(int which);
  bool IsMailRefused(int32_t sender) const;
  void ResortMail(int32_t mail);
  void DeleteMail(int32_t mail);

  // Screen.
  void SetPage(int page);
  int Page() const { return m_nPage; }
  int ListMode() const { return m_nListMode; }
  void RefreshMailList();
  void OpenMail(int32_t mail);
  void ShowMessage(const std::u16string& text);
  void AskConfirm(const std::u16string& text);
  void HideMessage();
  void CloseMailbox();
  void ReleaseHeldIcon();
  bool IsMessageShown() const { return m_bMessageShown; }

  // Sending.
  void OpenNewMailTo(const std::u16string& name, uint32_t id);
  void OpenSendItem(uint32_t itemId, int bag);
  // After a gift's result: the screen that offered it redraws its items.
  void RefreshSourceScreen(bool sent);
  // A gift taken on page 6 or 8: the wardrobe, emblem screen or backpack behind redraws.
  void RefreshItemScreens();
  int32_t CacheReceiverId(const std::u16string& name, int32_t id);
  void FillReceiverCombo();
  void UpdateSendButtons();
  void SendWrittenMail();
  static std::string FormatItemDuration(const struct SInventoryItem* item);
  uint32_t AttachedItem() const { return m_uAttachedItem; }
  bool IsAwaitingReceiver() const { return m_bAwaitingReceiver; }
  const std::map<std::u16string, int32_t>& ReceiverCache() const { return m_receivers; }

  // Network results.
  bool IsCheckingReceiver() const override { return m_bAwaitingReceiver; }
  INewMailReminder& NewMailTask() override { return m_newMail; }
  CNewMailTask& NewMail() { return m_newMail; }
  CMailBatchTask& BatchTask() { return m_batch; }
  void RecvItem(uint32_t mail, const uint8_t* block, const uint16_t* values, size_t valueCount) override;
  void OnMSG_CheckReceiver(const char16_t* name, uint32_t id, uint32_t result) override;
  void OnMSG_MailList(uint32_t id, uint32_t sender, const char16_t* name, CNetBytes subject, CNetBytes text,
                      CNetBytes date, uint32_t serial, uint32_t index, uint8_t read) override;
  void OnMSG_MailBoxFull(uint32_t receiver, uint16_t capacity, uint16_t count) override;
  void RecvItemBusy(uint32_t a, uint32_t b) override;
  void OnMSG_SendItemOK(uint32_t a, uint32_t b) override;
  void OnMSG_SendFailed(uint32_t a, uint32_t b) override;
  void OnMSG_NewMail(uint32_t command, uint32_t club, uint32_t player, CNetBytes name, CNetBytes type,
                     const char* date, const char16_t* text) override;
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameOpenPackageOK(int32_t character, uint32_t serial) override;
  void OnGameOpenPackageError(int32_t character, uint32_t serial) override;

  // The tasks' steps.
  void NewMailRun();
  void BatchRun();
  bool IsDeletingAll() const { return m_bDeletingAll; }
  uint32_t ReceivedItem() const { return m_uReceivedItem; }

 private:
  using Handler = bool (CStageMailbox::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  IMailboxClient& Client() const { return *m_pClient; }
  SCharacterRecord* Me() const;
  static void Insert(std::vector<SMailInfo>& list, SMailInfo mail);
  void ClearHighlight();
  void FillGiftPage(const SMailInfo& m);
  void SetWaiting(bool on) const;
  void SetItemWaiting(bool on) const;

  bool OnClickStageClose(const BRELGUI::CEventArgs& e);
  bool OnClickShowMailList(const BRELGUI::CEventArgs& e);
  bool OnClickMailReply(const BRELGUI::CEventArgs& e);
  bool OnClickSendMail(const BRELGUI::CEventArgs& e);
  bool OnClickNewMail(const BRELGUI::CEventArgs& e);
  bool OnClickReadMail(const BRELGUI::CEventArgs& e);
  bool OnMouseDragBigScrollBar(const BRELGUI::CEventArgs& e);
  bool IMEOn(const BRELGUI::CEventArgs& e);
  bool IMEOff(const BRELGUI::CEventArgs& e);
  bool OnClickMessageOK(const BRELGUI::CEventArgs& e);
  bool TextCheck(const BRELGUI::CEventArgs& e);
  bool OnClickDeleteAll(const BRELGUI::CEventArgs& e);
  bool OnClickMessageYes(const BRELGUI::CEventArgs& e);
  bool OnClickMessageNo(const BRELGUI::CEventArgs& e);
  bool OnClickDeleteMail(const BRELGUI::CEventArgs& e);
  bool OnClickSelect(const BRELGUI::CEventArgs& e);
  bool OnClickEquip(const BRELGUI::CEventArgs& e);
  bool OnClickView(const BRELGUI::CEventArgs& e);
  bool OnClickFix(const BRELGUI::CEventArgs& e);
  bool OnClickShop(const BRELGUI::CEventArgs& e);
  bool OnClickMailAccept(const BRELGUI::CEventArgs& e);
  bool OnClickDeclineMail(const BRELGUI::CEventArgs& e);
  bool OnClickMaillist(const BRELGUI::CEventArgs& e);
  bool OnClickGMaillist(const BRELGUI::CEventArgs& e);
  bool TipsEnter(const BRELGUI::CEventArgs& e);
  bool TipsLeave(const BRELGUI::CEventArgs& e);
  bool TipsMove(const BRELGUI::CEventArgs& e);

  IMailboxClient* m_pClient;
  CNewMailTask m_newMail{this};
  CMailBatchTask m_batch{this};
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  bool m_bDeletingAll = false, m_bRefetch = false, m_bMessageShown = false;
  std::vector<SMailInfo> m_players, m_clubs;
  int m_nListMode = 0;
  std::map<std::u16string, int32_t> m_receivers;
  int m_nPage = 0;
  uint32_t m_uAttachedItem = 0;
  std::u16string m_strPending;
  std::string m_strLoggedRows;  // the rows the console was last told of
  bool m_bHasPending = false;
  bool m_bAwaitingReceiver = false;
  int32_t m_nReplyTarget = 0;
  int32_t m_nOpenedForDelete = 0;
  int32_t m_nHeldIcon = 0;
  int32_t m_nReceivedType = 0;
  uint32_t m_uReceivedItem = 0;
  int32_t m_nOpenedMail = 0, m_nOpenedClub = -1, m_nOpenedKind = 0;
  int m_nAttachedBag = 0;
  int m_nTextLimit = 2000;
  int32_t m_nNoticeCode = 0;
};
