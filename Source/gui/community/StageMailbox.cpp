// The mailbox's lists, pages, opening, deleting and club answers. Writing
// and sending mail and the gift items are in StageMailboxSend.cpp.
#include "gui/community/StageMailbox.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/app/BrelAssert.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "gui/community/StageClub.h"
#include "gui/front/StageCloth.h"
#include "gui/community/StageFriendList.h"
#include "net/client/GameClient.h"

using BRELGUIX::CWidget;
using community::Button;
using community::Data;
using community::Name;

namespace {

// Byte offset into the character record's m_aData at which IsMailRefused reads a little-endian
// 32-bit word of mail flags.
constexpr size_t kPrivacyAt = 948;

// Passes each request on to g_pGameClient. The pointer is tested on every call, not kept, so the
// mailbox also runs with no game client; a request made then is dropped without notice and the
// caller is not told.
class CProgramMailboxClient : public IMailboxClient {
 public:
  void SendGetCharIdByName(const std::u16string& n) override {
    // A name longer than 32 characters is cut to its first 32. The receiver boxes stop at 24, so a
    // typed name passes whole.
    if (g_pGameClient) g_pGameClient->SendGetCharIdByName(n.substr(0, 32).c_str());
  }
  void SendCheckMailLimit(uint32_t r) override {
    if (g_pGameClient) g_pGameClient->SendCheckMailLimit(r);
  }
  void SendMail(uint32_t r, uint32_t item, const std::u16string& text) override {
    // The third argument goes out empty; what the player wrote travels in the fourth.
    if (g_pGameClient) g_pGameClient->SendMail(r, item, u"", text);
  }
  void SendReadMail(uint32_t m) override {
    if (g_pGameClient) g_pGameClient->SendReadMail(m);
  }
  void SendDeleteMail(uint32_t m) override {
    if (g_pGameClient) g_pGameClient->SendMailAction(m);
  }
  void SendRequestMail() override {
    if (g_pGameClient) g_pGameClient->SendRequestMail(1);
  }
  void SendClubCommandListRequest() override {
    if (g_pGameClient) g_pGameClient->SendGuildCommandListRequest();
  }
  void SendGuildJoinAnswer(uint32_t club, uint32_t command, uint32_t player, uint8_t answer) override {
    if (g_pGameClient) g_pGameClient->SendGuildJoinAnswer(club, command, player, answer);
  }
  void SendGuildInviteAnswer(uint32_t club, uint32_t command, bool accept) override {
    if (!g_pGameClient) return;
    if (accept)
      g_pGameClient->SendGuildInviteAccept(club, command);
    else
      g_pGameClient->SendGuildInviteDecline(club, command);
  }
  void SendEquipItem(uint16_t slot, uint32_t serial) override {
    if (!g_pGameClient) return;
    // The pending bit is set before the request goes out. It is ORed in, so an equip (0x08) and an
    // opened package (0x20) can be outstanding together without one clearing the other.
    g_pGameClient->m_nPendingRequests |= 0x08;
    g_pGameClient->SendEquipItem(slot, serial);
  }
  void SendOpenPackage(uint32_t serial) override {
    if (!g_pGameClient) return;
    g_pGameClient->m_nPendingRequests |= 0x20;
    g_pGameClient->SendOpenPackage(serial);
  }
  void PlayNewMailSound() override { GuiServices().PlaySystemSound("Resource\\sound\\SYS_NewMessage.wav"); }
};

// The fallback for the constructor and SetClient. It has static lifetime, so a stage can hold a
// plain pointer to it and need not delete it.
CProgramMailboxClient g_programMailboxClient;

// std::remove only shifts the kept characters to the front; the erase then cuts off the leftover
// tail. Line feeds stay, so "a\r\nb" becomes "a\nb".
std::u16string WithoutCarriageReturns(std::u16string s) {
  s.erase(std::remove(s.begin(), s.end(), u'\r'), s.end());
  return s;
}

// Fills only what player mail and club commands have in common. The caller still has to set the
// kind, the read flag, the club id and the date key before Insert, which sorts by that key.
SMailInfo MakeMail(int32_t id, int32_t sender, const std::u16string& name, const std::u16string& subject,
                   const std::u16string& text, const std::string& date) {
  SMailInfo m;
  m.m_iMailId = id;
  m.m_iSenderId = sender;
  m.m_strSender = name;
  m.m_strSubject = subject;
  m.m_strText = WithoutCarriageReturns(text);
  m.m_strDate = date;
  return m;
}

// Null when there is no GUI system or when the stage in that slot is of another type, so callers
// must test the result.
CStageFriendList* FriendList() {
  return g_pGUISystem ? dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
}

}  // namespace

// ---- Tasks ----

int CNewMailTask::Execute() {
  // Each run takes 10 off the countdown and does nothing else until it is no longer positive. From
  // 25 it goes 15, 5, -5, and the fourth run acts.
  if (m_nCountdown > 0) {
    m_nCountdown -= 10;
    return 0;
  }
  m_pOwner->NewMailRun();
  // One fetch per notice: the task ends after acting, idle for the next.
  m_nCountdown = 0;
  Terminate();
  return 0;
}

int CMailBatchTask::Execute() {
  m_pOwner->BatchRun();
  return 0;
}

void CStageMailbox::NewMailRun() {
  // While a delete-all is emptying m_players, a fresh list would add mails to the very vector
  // being emptied. The notice is therefore only remembered, and BatchRun asks for the list when it
  // has finished.
  if (m_bDeletingAll) {
    m_bRefetch = true;
    return;
  }
  Client().PlayNewMailSound();
  Client().SendRequestMail();
}

// One step of delete-all. It asks for the deletion of up to kBatch mails from the front, drops
// them locally without waiting for an answer, and schedules itself again until the list is empty.
// With 2 * kBatch + 1 mails that makes three runs; with an empty list the first run goes straight
// to the finish.
void CStageMailbox::BatchRun() {
  const size_t n = std::min<size_t>(m_players.size(), kBatch);
  for (size_t i = 0; i < n; ++i) Client().SendDeleteMail(static_cast<uint32_t>(m_players[i].m_iMailId));
  m_players.erase(m_players.begin(), m_players.begin() + static_cast<std::ptrdiff_t>(n));
  if (!m_players.empty()) {
    BREL_ScheduleTaskS(BREL_TASK_TIME, &m_batch, 33, 1, 1, &m_players);
    return;
  }
  // Clears the same bit that SetWaiting(true) set when the player confirmed the delete-all. It
  // must happen on the last run only, as the early return above leaves it set between batches.
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~1u;
  m_bDeletingAll = false;
  // A notice that arrived during the deletion is served here, once, after m_bDeletingAll is down
  // again.
  if (m_bRefetch) {
    Client().SendRequestMail();
    m_bRefetch = false;
  }
  RefreshMailList();
}

// ---- Construction ----

CStageMailbox::CStageMailbox(IMailboxClient* client) : m_pClient(client ? client : &g_programMailboxClient) {
  // Each key ties an event name to one member function. Bind records every functor it makes, so a
  // new handler needs only another line here and no clean-up of its own.
  Bind("OnClickStageClose", &CStageMailbox::OnClickStageClose);
  Bind("OnClickShowMailList", &CStageMailbox::OnClickShowMailList);
  Bind("OnClickMailReply", &CStageMailbox::OnClickMailReply);
  Bind("OnClickSendMail", &CStageMailbox::OnClickSendMail);
  Bind("OnClickNewMail", &CStageMailbox::OnClickNewMail);
  Bind("OnClickReadMail", &CStageMailbox::OnClickReadMail);
  Bind("OnMouseDragBigScrollBar", &CStageMailbox::OnMouseDragBigScrollBar);
  Bind("IMEOn", &CStageMailbox::IMEOn);
  Bind("IMEOff", &CStageMailbox::IMEOff);
  Bind("OnClickMessageOK", &CStageMailbox::OnClickMessageOK);
  Bind("Text_check", &CStageMailbox::TextCheck);
  Bind("OnClickDeleteAll", &CStageMailbox::OnClickDeleteAll);
  Bind("OnClickMessageYes", &CStageMailbox::OnClickMessageYes);
  Bind("OnClickMessageNo", &CStageMailbox::OnClickMessageNo);
  Bind("OnClickDeleteMail", &CStageMailbox::OnClickDeleteMail);
  Bind("OnClickSelect", &CStageMailbox::OnClickSelect);
  // Three keys share one handler, because OnClickSelect works out the row from the name of the
  // clicked widget and not from the key.
  Bind("OnClickSelect2", &CStageMailbox::OnClickSelect);
  Bind("OnClickSelect3", &CStageMailbox::OnClickSelect);
  Bind("OnClickEquip", &CStageMailbox::OnClickEquip);
  Bind("OnClickView", &CStageMailbox::OnClickView);
  Bind("OnClickFix", &CStageMailbox::OnClickFix);
  Bind("OnClickShop", &CStageMailbox::OnClickShop);
  Bind("OnClickMailAccept", &CStageMailbox::OnClickMailAccept);
  Bind("OnClickDeclineMail", &CStageMailbox::OnClickDeclineMail);
  Bind("OnClickMaillist", &CStageMailbox::OnClickMaillist);
  Bind("OnClickGMaillist", &CStageMailbox::OnClickGMaillist);
  Bind("TipsEnter", &CStageMailbox::TipsEnter);
  Bind("TipsLeave", &CStageMailbox::TipsLeave);
  Bind("TipsMove", &CStageMailbox::TipsMove);
}

// The stage owns the functors that Bind created. RegisterHandler was given the same raw pointers,
// so no event may be sent through them after this point.
CStageMailbox::~CStageMailbox() {
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

void CStageMailbox::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageMailbox>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

// Null puts the program's own client back, as in the constructor, so there is an object to call
// either way. The stage does not take ownership: a client passed in must outlive its use here.
void CStageMailbox::SetClient(IMailboxClient* client) { m_pClient = client ? client : &g_programMailboxClient; }

// Null without a data manager, for instance before one is created; IsMailRefused then works with
// no flags set.
SCharacterRecord* CStageMailbox::Me() const {
  return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
}

// The returned pointer points into m_strPath, so it holds until the next call or the end of the
// stage. Returning c_str() of a local string would leave it dangling.
const char* CStageMailbox::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_mailbox.xml";
  return m_strPath.c_str();
}

void CStageMailbox::Init() {
  CStage::Init();
  for (const char* w : {"gui_mailbox_readmail_text", "gui_mailbox_reciveitem_item_text", "gui_mailbox_systemmail_text",
                        "gui_mailbox_systemitem_text"})
    BRELGUIX::CMultiLineEditboxWidget(w).SetReadOnly(true);
  // The receiver boxes take a name typed by hand as well as a friend's
  // picked from their lists.
  for (const char* w : {"gui_mailbox_newmail_friendlist", "gui_mailbox_senditem_friendlist"}) {
    BRELGUIX::CComboboxWidget(w).SetReadOnly(false);
    BRELGUIX::CEditboxWidget(w).SetMaxTextLen(24);
  }
  // One limit for all three writing boxes, kept in a member so that it can be read again after
  // Init.
  m_nTextLimit = 2000;
  for (const char* w : {"gui_mailbox_newmail_text", "gui_mailbox_replymail_text", "gui_mailbox_senditem_item_text"})
    BRELGUIX::CEditboxWidget(w).SetMaxTextLen(static_cast<size_t>(m_nTextLimit));
  CWidget("gui_mailbox_msg").SetVisible(false);
  BRELGUIX::CScrollbarWidget bar("gui_mailbox_scroll_big");
  bar.SetDocumentSize(0);
  bar.SetPageSize(kRows);
  bar.SetStepSize(1);
  // The position is put back to 0 before SetPage(0), because that call paints the list and
  // RefreshMailList takes its first row from the scroll bar. The document size of 0 is replaced by
  // the real one in the same call.
  bar.SetScrollPosition(0);
  m_bAwaitingReceiver = false;
  SetPage(0);
}

void CStageMailbox::SetState(int state) {
  CStage::SetState(state);
  CWidget("gui_mailbox").Rise();
  // The state number doubles as a page number for 0 to 7, 9 and 10. Any other value, 8 included,
  // raises the window but leaves the page as it is.
  if ((state >= 0 && state <= 7) || state == 9 || state == 10) SetPage(state);
}

// ---- Lists ----

uint32_t CStageMailbox::DateKey(const std::string& date) {
  // Reads the first six runs of digits, whatever separates them, as year, month, day, hour, minute
  // and second, and packs them into one number that grows with time. "2008-03-05 10:20:30" gives
  // 1*12+3 = 15, 15*31+5 = 470, 470*24+10 = 11290, then 677420 and finally 40645230. Parts the
  // text lacks count as 0. The year must be 2007 or later, since the subtraction is unsigned. The
  // result orders dates; it is not an exact count of seconds.
  uint32_t v[6] = {};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    while (at < date.size() && (date[at] < '0' || date[at] > '9')) ++at;
    uint32_t n = 0;
    while (at < date.size() && date[at] >= '0' && date[at] <= '9') n = n * 10 + static_cast<uint32_t>(date[at++] - '0');
    v[i] = n;
  }
  return (((((v[0] - 2007u) * 12u + v[1]) * 31u + v[2]) * 24u + v[3]) * 60u + v[4]) * 60u + v[5];
}

// Picks the list that the current mode shows: 0 for player mail, 1 for club commands. Any other
// mode is reported, and if Fail returns the player list is used. The result is a reference to the
// member itself, so erasing or inserting through it changes the mailbox.
std::vector<SMailInfo>& CStageMailbox::ActiveMails() {
  if (m_nListMode == 1) return m_clubs;
  if (m_nListMode != 0)
    BrelAssert::Fail("m_nListMode == 0 || m_nListMode == 1", "Unknown mailstype", "StageMailbox",
                     "CStageMailbox::ActiveMails", static_cast<unsigned>(__LINE__));
  return m_players;
}

// Keeps the list in descending key order, which it must already have. The new mail goes before the
// first entry whose key is not greater, so among equal keys the last one inserted comes first: 70
// put into 90, 70, 50 lands at index 1.
void CStageMailbox::Insert(std::vector<SMailInfo>& list, SMailInfo mail) {
  auto at = std::find_if(list.begin(), list.end(), [&](const SMailInfo& m) { return m.m_uDateKey <= mail.m_uDateKey; });
  list.insert(at, std::move(mail));
}

// The relation to the sender chooses which flag counts. A blocked sender is refused whatever the
// flags say, a friend by 0x02, a sender with no relation by 0x10, and other relations are let
// through. Flags of 0x10 thus refuse strangers but keep friends; 0x12 refuses both. Without a
// current character the flags are 0, and only a block refuses.
bool CStageMailbox::IsMailRefused(int32_t sender) const {
  const CStageFriendList* friends = FriendList();
  const int rel = friends ? friends->GetRelation(static_cast<uint32_t>(sender)) : 0;
  const SCharacterRecord* me = Me();
  const uint32_t flags = me ? yb::LoadLE<uint32_t>(me->m_aData + kPrivacyAt) : 0;
  if (rel == CStageFriendList::BLOCKED) return true;
  if (rel == CStageFriendList::FRIEND) return (flags & 0x02) != 0;
  if (rel == CStageFriendList::NONE) return (flags & 0x10) != 0;
  return false;
}

// Takes one mail into the player list: it builds the entry, decides its kind, turns away what must
// not be listed, skips an id already held and inserts the rest by date. The order matters, since
// the two rejections depend on the kind.
void CStageMailbox::AddMail(int32_t id, int32_t sender, const std::u16string& name, const std::u16string& subject,
                            const std::u16string& text, const std::string& date, int32_t serial, int32_t index,
                            bool read) {
  SMailInfo m = MakeMail(id, sender, name, subject, text, date);
  m.m_iItemSerial = serial;
  m.m_iItemIndex = index;
  m.m_bRead = read;
  m.m_iClubId = -1;
  // The bonus raises the sort key of an unread mail. OpenMail takes exactly the same amount off on
  // first reading, so both places must use the same constant.
  m.m_uDateKey = DateKey(date) + (read ? 0u : kUnreadBonus);
  const std::u16string mailTag = community::Widen("(MailID:" + std::to_string(id) + ")");
  // Sender -1 marks a system mail, and so does the subject "SYSTEM" from any other sender. A
  // serial of 0 means no item is attached; any other value makes the mail a gift. Most gifts get
  // their id added to the text, such as "(MailID:57)"; the exceptions are the subject
  // "ACHIEVE_MENT" from sender -1 and gifts under the subject "SYSTEM".
  if (sender == -1) {
    m.m_iKind = serial == 0 ? SYSTEM : SYSTEM_GIFT;
    if (serial != 0 && subject != u"ACHIEVE_MENT") m.m_strText += mailTag;
  } else if (subject != u"SYSTEM") {
    m.m_iKind = serial == 0 ? PLAYER : PLAYER_GIFT;
    if (serial != 0) m.m_strText += mailTag;
  } else {
    m.m_iKind = serial == 0 ? SYSTEM : SYSTEM_GIFT;
  }
  // A gift whose serial is -1 is not listed; its deletion is requested at once. Since -1 is not 0,
  // such a mail has been classed as a gift by the lines above.
  if ((m.m_iKind == PLAYER_GIFT || m.m_iKind == SYSTEM_GIFT) && serial == -1) {
    Client().SendDeleteMail(static_cast<uint32_t>(id));
    return;
  }
  // Only plain player mail is put to the refusal test. Gifts and system mail are listed whatever
  // the relation to the sender.
  if (m.m_iKind == PLAYER && IsMailRefused(sender)) {
    Client().SendDeleteMail(static_cast<uint32_t>(id));
    return;
  }
  // NewMailRun asks for the list again without clearing m_players, so ids already held can arrive
  // a second time. The held entry wins and keeps its local read state.
  for (const SMailInfo& held : m_players)
    if (held.m_iMailId == id) return;
  Insert(m_players, std::move(m));
  if (g_pGUISystem && g_pGUISystem->m_bActive) RefreshMailList();
}

// Club commands share the mail structure: the command number serves as the mail id and the player
// as the sender, which is what the accept and decline handlers send back later.
void CStageMailbox::OnMSG_ClubCommand(int32_t command, int32_t club, int32_t player, const std::u16string& name,
                                      const std::u16string& type, const std::string& date, const std::u16string& text) {
  SMailInfo m = MakeMail(command, player, name, type, text, date);
  // Entered as read, so the key carries no unread bonus to take off and OpenMail sends no read
  // request for a command number.
  m.m_bRead = true;
  m.m_iClubId = club;
  m.m_uDateKey = DateKey(date);
  std::string narrow;
  // The type comes as text. Each character is cut to seven bits so that atoi can read it: u"4"
  // becomes 4, an invitation. Text that does not start with a number gives 0 and ends in the
  // default case.
  for (char16_t c : type) narrow.push_back(static_cast<char>(c & 0x7F));
  switch (std::atoi(narrow.c_str())) {
    case 1: m.m_iKind = CLUB_JOIN; break;
    case 2: m.m_iKind = CLUB_TYPE2; break;
    // Type 3 is not a row of the mailbox. It is handed to the club screen, if that stage exists,
    // and the function leaves before the insert.
    case 3:
      if (g_pGUISystem)
        if (auto* clubScreen = dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)))
          clubScreen->SetApplication(club, static_cast<uint32_t>(command));
      return;
    case 4: m.m_iKind = CLUB_INVITE; break;
    default:
      // A command type the client does not know is not listed.
      BREL_Print("Club command %d of type \"%s\" is not listed\n", command, narrow.c_str());
      return;
  }
  for (const SMailInfo& held : m_clubs)
    if (held.m_iMailId == command) return;
  BREL_Print("mailbox: club command %d of type %d about club %d listed\n", command, m.m_iKind, club);
  Insert(m_clubs, std::move(m));
  if (g_pGUISystem && g_pGUISystem->m_bActive) RefreshMailList();
}

// The numbers arrive unsigned and are turned into signed ones here, because AddMail tests for -1:
// a sender or serial of 0xFFFFFFFF becomes that value.
void CStageMailbox::OnMSG_MailList(uint32_t id, uint32_t sender, const char16_t* name, CNetBytes subject,
                                   CNetBytes text, CNetBytes date, uint32_t serial, uint32_t index, uint8_t read) {
  // Every text is cut at its field: the subject at the text's offset, the
  // text at the end of the body, the date at its 34 bytes.
  AddMail(static_cast<int32_t>(id), static_cast<int32_t>(sender), name ? name : u"",
          community::FieldText(subject.data, subject.size), community::FieldText(text.data, text.size),
          community::FieldTextA(date.data, date.size), static_cast<int32_t>(serial), static_cast<int32_t>(index),
          read != 0);
}

// Passes its fields on to OnMSG_ClubCommand. A null date or text becomes an empty string first, as
// a std::string must not be built from null.
void CStageMailbox::OnMSG_NewMail(uint32_t command, uint32_t club, uint32_t player, CNetBytes name, CNetBytes type,
                                  const char* date, const char16_t* text) {
  OnMSG_ClubCommand(static_cast<int32_t>(command), static_cast<int32_t>(club), static_cast<int32_t>(player),
                    community::FieldText(name.data, name.size), community::FieldText(type.data, type.size),
                    date ? date : "", text ? text : u"");
}

// 0 empties the player mail, 1 the club commands and 2 both. Nothing is repainted, so the rows on
// screen stay until the next RefreshMailList.
void CStageMailbox::ClearMailLists(int which) {
  if (which == 0 || which == 2) m_players.clear();
  if (which == 1 || which == 2) m_clubs.clear();
}

// Moves a mail to its new place after its key has changed. The entry is copied out before the
// erase, which destroys the original, and any reference or iterator into the list is invalid
// afterwards.
void CStageMailbox::ResortMail(int32_t mail) {
  auto& list = ActiveMails();
  auto it = std::find_if(list.begin(), list.end(), [&](const SMailInfo& m) { return m.m_iMailId == mail; });
  if (it == list.end()) return;
  SMailInfo m = *it;
  list.erase(it);
  Insert(list, std::move(m));
}

// Works on player mail only. The request is sent only when the id was still held, so a second call
// for the same mail sends nothing.
void CStageMailbox::DeleteMail(int32_t mail) {
  auto it = std::find_if(m_players.begin(), m_players.end(), [&](const SMailInfo& m) { return m.m_iMailId == mail; });
  if (it == m_players.end()) return;
  m_players.erase(it);
  Client().SendDeleteMail(static_cast<uint32_t>(mail));
}

// ---- Pages and painting ----

namespace {
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
// The cast is unchecked: call this only for events that carry widget mouse data, as the tip
// handlers do.
BRELGUIX::SGuiPoint MouseOf(const BRELGUI::CEventArgs& e) {
  return static_cast<const BRELGUIX::CWidgetEventArgs&>(e).GetMousePosition();
}
}  // namespace

// Pages 0 and 9 are the two lists; the others show the mail frame with one of its eight panels.
// This is also where a list is repainted and a writing page is emptied, so code that fills a box
// on a writing page must do it after this call.
void CStageMailbox::SetPage(int page) {
  static const char* const kPanels[] = {"gui_mailbox_newmail",    "gui_mailbox_readmail",  "gui_mailbox_replymail",
                                        "gui_mailbox_systemmail", "gui_mailbox_senditem",  "gui_mailbox_reciveitem",
                                        "gui_mailbox_systemitem", "gui_mailbox_guildmail"};
  // The panel of each page 1 to 10 (index into kPanels).
  static const int kPanelOf[] = {-1, 0, 1, 3, 2, 4, 5, 0, 6, -1, 7};
  // Checked before anything changes, since the page indexes kPanelOf, which has entries for 0 to
  // 10.
  if (page < 0 || page > 10) return;
  // A list row's tip would stay over the page that replaces the list.
  if (CTipsPanel* tips = Tips()) tips->ClearTip();
  m_nPage = page;
  if (page == 0 || page == 9) {
    CWidget("gui_mailbox_mail").SetVisible(false);
    CWidget("gui_mailbox").SetVisible(true);
    CWidget("gui_mailbox_list").SetVisible(true);
    CWidget("gui_mailbox_mlist").SetVisible(page == 0);
    CWidget("gui_mailbox_glist").SetVisible(page == 9);
    // Must be set before RefreshMailList, which asks ActiveMails for the list. It is left alone
    // when a mail page opens, so OnClickShowMailList can return to the list the player came from.
    m_nListMode = page == 9 ? 1 : 0;
    if (page == 9) {
      // The club list is emptied and asked for anew on each visit. It shows no rows until
      // OnMSG_ClubCommand fills it again.
      m_clubs.clear();
      Client().SendClubCommandListRequest();
    }
    m_strLoggedRows.clear();  // the list shown again: its rows told again
    RefreshMailList();
    return;
  }
  CWidget("gui_mailbox_list").SetVisible(false);
  CWidget("gui_mailbox_mail").SetVisible(true);
  // Exactly one panel is shown. Page 4 gives index 2, the reply panel; pages 1 and 7 both give 0,
  // the new mail panel. The -1 entries belong to pages 0 and 9, which have returned already.
  for (int i = 0; i < 8; ++i) CWidget(kPanels[i]).SetVisible(i == kPanelOf[page]);
  if (page == 1) {
    CWidget("gui_mailbox_newmail_text").SetTextW(u"");
    CWidget("gui_mailbox_newmail_friendlist").SetTextW(u"");
  }
  // Page 7 uses the same panel as page 1 but keeps the receiver box as it is; only the text is
  // emptied.
  if (page == 7) CWidget("gui_mailbox_newmail_text").SetTextW(u"");
  if (page == 4) CWidget("gui_mailbox_replymail_text").SetTextW(u"");
  if (page == 5) {
    CWidget("gui_mailbox_senditem_friendlist").SetTextW(u"");
    CWidget("gui_mailbox_senditem_item_text").SetTextW(u"");
  }
  // Emptying a box that was empty already changes no text, so the send
  // buttons are judged here too: an empty page offers no Send.
  UpdateSendButtons();
}

// Repaints the rows, the unread count, the indicator and the empty notice from the active list. It
// keeps no state of its own about the rows, so it has to be called after any change to a list or
// to the scroll position.
void CStageMailbox::RefreshMailList() {
  auto& list = ActiveMails();
  BRELGUIX::CScrollbarWidget bar("gui_mailbox_scroll_big");
  bar.SetDocumentSize(static_cast<float>(list.size()));
  bar.SetVisible(list.size() > static_cast<size_t>(kRows));
  // The scroll position is cut to a whole row and held between 0 and the list size. With 12 mails
  // and a position of 3.7 the top row shows list[3]. If the list has shrunk below the position,
  // first equals the size and every row is hidden.
  const size_t first = std::min(list.size(), static_cast<size_t>(std::max(0.0f, bar.GetScrollPosition())));
  for (int row = 0; row < kRows; ++row) {
    const size_t i = first + static_cast<size_t>(row);
    const bool shown = i < list.size();
    const std::string read = Name("gui_mailbox_list_read%d", row), select = Name("gui_mailbox_list_select%d", row),
                      select2 = Name("gui_mailbox_list_select%d_2", row), icon = Name("gui_mailbox_list_mail%d", row),
                      name = Name("gui_mailbox_name%d_text", row);
    for (const std::string& w : {read, select, select2, icon, name}) CWidget(w).SetVisible(shown);
    if (!shown) continue;
    const SMailInfo& m = list[i];
    // Each clickable part of the row carries the mail's id, not its index. OnClickReadMail passes
    // that id to OpenMail, which still finds the mail after the list has been re-sorted.
    for (const std::string& w : {read, select, select2, name}) CWidget(w).SetUserData(static_cast<uint32_t>(m.m_iMailId));
    CWidget n(name);
    if (m.m_iKind == SYSTEM || m.m_iKind == SYSTEM_GIFT) {
      n.SetTextW(community::Text(2725));
      n.SetProperty("TextColor", "FFFCAC00");
    } else {
      n.SetTextW(m.m_strSender);
      n.SetProperty("TextColor", "FF000000");
    }
    // Whole names, so that the pictures' tool finds every one it must draw.
    CWidget r(read);
    r.SetProperty("NormalImage", m.m_bRead ? "set:mailbox_04 image:read_normal" : "set:mailbox_10 image:get_normal");
    r.SetProperty("HoverImage", m.m_bRead ? "set:mailbox_04 image:read_on" : "set:mailbox_10 image:get_on");
    r.SetProperty("PushedImage", m.m_bRead ? "set:mailbox_04 image:read_down" : "set:mailbox_10 image:get_down");
    switch (m.m_iKind) {
      case SYSTEM:
      case PLAYER:
        CWidget(icon).SetProperty("Image", m.m_bRead ? "set:mailbox_08 image:list_icon_message"
                                                     : "set:mailbox_04 image:list_icon_message");
        break;
      case PLAYER_GIFT:
      case SYSTEM_GIFT:
        CWidget(icon).SetProperty("Image", m.m_bRead ? "set:mailbox_08 image:list_icon_gift"
                                                     : "set:mailbox_04 image:list_icon_gift");
        break;
      case CLUB_JOIN: CWidget(icon).SetProperty("Image", "set:mailbox_08 image:list_icon_accept"); break;
      case CLUB_INVITE: CWidget(icon).SetProperty("Image", "set:mailbox_08 image:list_icon_invite"); break;
      // Club commands of kind CLUB_TYPE2 end up here and get the plain message icon.
      default: CWidget(icon).SetProperty("Image", "set:mailbox_08 image:list_icon_message"); break;
    }
  }
  // Counts player mail even while the club list is on show, because the page text and the mail
  // indicator both speak of player mail.
  int unread = 0;
  for (const SMailInfo& m : m_players) unread += m.m_bRead ? 0 : 1;
  CWidget("gui_mailbox_page_text").SetTextW(community::Text(2700, {static_cast<int64_t>(unread)}));
  // The rows on show, once each time they change while the mailbox is open.
  if (g_pGUISystem && g_pGUISystem->IsStageVisible(GUI_STAGE_MAILBOX)) {
    std::string rows;
    for (int row = 0; row < kRows && first + static_cast<size_t>(row) < list.size(); ++row) {
      const SMailInfo& m = list[first + static_cast<size_t>(row)];
      // The name is read back from the widget, so the log tells what the row displays, such as the
      // common title of system mails, and not the stored sender.
      rows += (row ? "; " : "") + yb::Utf16ToUtf8(CWidget(Name("gui_mailbox_name%d_text", row)).GetTextW()) + " (kind " +
              std::to_string(m.m_iKind) + (m.m_bRead ? ", read)" : ", unread)");
    }
    rows = "list " + std::to_string(m_nListMode) + ", " + std::to_string(list.size()) + " rows: " + rows;
    // Dragging the scroll bar repaints often; comparing with the last text logged keeps equal rows
    // from being printed again.
    if (rows != m_strLoggedRows) {
      m_strLoggedRows = rows;
      BREL_Print("mailbox: %s\n", rows.c_str());
    }
  }
  if (g_pGUISystem) g_pGUISystem->m_nMailIndicator = unread > 0 ? 2 : 0;
  CWidget("gui_mailbox_del").SetEnabled(!list.empty());
  // An empty list says so where its first rows would be.
  CWidget empty("gui_mailbox_list_empty");
  empty.SetVisible(list.empty());
  if (list.empty()) empty.SetTextW(community::Text(kTextNoMail));
}

void CStageMailbox::ClearHighlight() {
  for (int row = 0; row < kRows; ++row) {
    CWidget(Name("gui_mailbox_list_select%d", row)).SetProperty("Image", "set:mailbox_04 image:list_unselect01");
    CWidget(Name("gui_mailbox_list_select%d_2", row)).SetProperty("Image", "set:mailbox_04 image:list_unselect02");
  }
}

// Opens a mail of the active list on the page for its kind, then marks it read and puts it back in
// order. The members set on the way (m_nReplyTarget, m_nOpenedClub, m_nOpenedKind,
// m_nOpenedForDelete) are what the reply, accept, decline and delete handlers use later.
void CStageMailbox::OpenMail(int32_t mailId) {
  auto& list = ActiveMails();
  auto it = std::find_if(list.begin(), list.end(), [&](const SMailInfo& m) { return m.m_iMailId == mailId; });
  // Id 0 or an id no longer listed opens nothing and leaves the current page alone.
  if (mailId == 0 || it == list.end()) return;
  m_nOpenedMail = mailId;
  SMailInfo& m = *it;
  switch (m.m_iKind) {
    case SYSTEM:
      CWidget("gui_mailbox_systemmail_text").SetTextW(m.m_strText);
      CWidget("gui_mailbox_systemmail_date").SetText(m.m_strDate.c_str());
      {
        std::string code;
        for (char16_t c : m.m_strSubject) code.push_back(static_cast<char>(c & 0x7F));
        // The subject of a system mail can hold a number that decides the extra buttons. "5458476"
        // shows the shop button alone; a subject that does not start with a number gives 0 and
        // hides both.
        m_nNoticeCode = std::atoi(code.c_str());
      }
      CWidget("gui_mailbox_systemmail_item_fix").SetVisible(m_nNoticeCode == 5458474 || m_nNoticeCode == 5458475);
      CWidget("gui_mailbox_systemmail_item_shop").SetVisible(m_nNoticeCode == 5458476);
      // In the room stage the buttons remain visible but cannot be pressed.
      for (const char* b : {"gui_mailbox_systemmail_item_fix", "gui_mailbox_systemmail_item_shop"})
        CWidget(b).SetEnabled(!g_pGUISystem || g_pGUISystem->m_nCurrentStage != GUI_STAGE_ROOM);
      // The pages opened from this switch do not touch the mail lists, so the reference m stays
      // valid across SetPage. Page 9 would clear m_clubs and must not be opened here.
      SetPage(3);
      break;
    case PLAYER:
      CWidget("gui_mailbox_readmail_from").SetTextW(m.m_strSender);
      CWidget("gui_mailbox_readmail_text").SetTextW(m.m_strText);
      CWidget("gui_mailbox_readmail_date").SetText(m.m_strDate.c_str());
      m_nReplyTarget = m.m_iSenderId;
      CacheReceiverId(m.m_strSender, m.m_iSenderId);
      BREL_Print("mailbox: mail %d from %s read: %s\n", m.m_iMailId, yb::Utf16ToUtf8(m.m_strSender).c_str(),
                 yb::Utf16ToUtf8(m.m_strText).c_str());
      SetPage(2);
      break;
    case PLAYER_GIFT:
    case SYSTEM_GIFT:
      FillGiftPage(m);
      m_nReplyTarget = m.m_iSenderId;
      SetPage(m.m_iKind == PLAYER_GIFT ? 6 : 8);
      break;
    default:
      CWidget("gui_mailbox_guildmail_from").SetTextW(m.m_strSender);
      CWidget("gui_mailbox_guildmail_text").SetTextW(m.m_strText);
      CWidget("gui_mailbox_guildmail_date").SetText(m.m_strDate.c_str());
      m_nOpenedClub = m.m_iClubId;
      m_nOpenedKind = m.m_iKind;
      m_nReplyTarget = m.m_iSenderId;
      BREL_Print("mailbox: club command %d from %s opened: %s\n", m.m_iMailId, yb::Utf16ToUtf8(m.m_strSender).c_str(),
                 yb::Utf16ToUtf8(m.m_strText).c_str());
      SetPage(10);
      break;
  }
  // Remembered apart from the page, because the deletion happens only later, when
  // OnClickMessageYes gets the answer.
  m_nOpenedForDelete = mailId;
  // Runs on the first opening only. Without the test a second opening would take the bonus off
  // again, and the mail would sink far below its date.
  if (!m.m_bRead) {
    m.m_uDateKey -= kUnreadBonus;
    m.m_bRead = true;
    Client().SendReadMail(static_cast<uint32_t>(mailId));
    if (m.m_iKind == PLAYER_GIFT || m.m_iKind == SYSTEM_GIFT) SetItemWaiting(true);
  }
  // Has to come after the last use of m: it erases and inserts in the vector that m refers into.
  // The repaint follows so that the rows show the new order.
  ResortMail(mailId);
  RefreshMailList();
}

// ---- Message box and closing ----

void CStageMailbox::ShowMessage(const std::u16string& text) {
  // Tells OnKeyboardKeyUp that the box is open, so that the closing key takes away the box first
  // and not the page under it.
  m_bMessageShown = true;
  CWidget("gui_mailbox_message_text").SetTextW(text);
  CWidget("gui_mailbox_msg").SetVisible(true);
  CWidget("gui_mailbox_message_ok").SetVisible(true);
  CWidget("gui_mailbox_message_yes").SetVisible(false);
  CWidget("gui_mailbox_message_no").SetVisible(false);
}

void CStageMailbox::AskConfirm(const std::u16string& text) {
  // ShowMessage sets up the single OK button, so the exchange for Yes and No must come after it.
  ShowMessage(text);
  CWidget("gui_mailbox_message_ok").SetVisible(false);
  CWidget("gui_mailbox_message_yes").SetVisible(true);
  CWidget("gui_mailbox_message_no").SetVisible(true);
}

void CStageMailbox::HideMessage() {
  CWidget("gui_mailbox_msg").SetVisible(false);
  // On page 5 the cloth stage is told to ForceList whenever the box goes away. CloseMailbox also
  // passes through here, so it happens too when the mailbox is closed from that page.
  if (m_nPage == 5 && g_pGUISystem)
    if (auto* cloth = dynamic_cast<CStageCloth*>(g_pGUISystem->GetStage(GUI_STAGE_CLOTH))) cloth->ForceList();
  m_bMessageShown = false;
}

// Sets or clears bit 1 of the GUI flags and leaves the others alone. SetItemWaiting uses bit 2, so
// the two waits do not end each other.
void CStageMailbox::SetWaiting(bool on) const {
  if (!g_pGUISystem) return;
  if (on)
    g_pGUISystem->m_nFlags |= 1u;
  else
    g_pGUISystem->m_nFlags &= ~1u;
}

void CStageMailbox::SetItemWaiting(bool on) const {
  if (!g_pGUISystem) return;
  if (on)
    g_pGUISystem->m_nFlags |= 2u;
  else
    g_pGUISystem->m_nFlags &= ~2u;
}

void CStageMailbox::ReleaseHeldIcon() {
  // UnloadItemIcon is an optional service and is tested before the call. Setting the handle to 0
  // makes a second call do nothing, which matters because both OnClose and CloseMailbox come here.
  if (m_nHeldIcon != 0 && GuiServices().UnloadItemIcon) GuiServices().UnloadItemIcon(m_nHeldIcon);
  m_nHeldIcon = 0;
}

void CStageMailbox::OnClose() { ReleaseHeldIcon(); }

void CStageMailbox::CloseMailbox() {
  BREL_Print("mailbox: closed\n");
  m_strLoggedRows.clear();
  m_bAwaitingReceiver = false;
  ReleaseHeldIcon();
  // HideMessage looks at m_nPage, so it runs while the page is still the one being closed.
  HideMessage();
  ClearHighlight();
  if (g_pGUISystem) {
    g_pGUISystem->CloseMailboxStage();
    if (m_players.empty()) g_pGUISystem->m_nMailIndicator = 0;
    if (g_pGUISystem->m_nCurrentStage == GUI_STAGE_ROOM) BREL_Print("----EnableAutoReady:%d\n", 1);
  }
}

int CStageMailbox::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // Code 1 goes back one level at a time: first the message box, then from a mail page to the
  // list, and from the list or from pages 5 and 7 out of the mailbox.
  if (e.code == 1) {
    if (m_bMessageShown)
      HideMessage();
    else if (m_nPage == 0 || m_nPage == 5 || m_nPage == 7)
      CloseMailbox();
    else if (m_nPage >= 1 && m_nPage <= 8)
      SetPage(0);
  } else if (e.code == 15) {
    // Code 15 moves the focus between the text and the receiver box. If neither is active, the
    // text box gets it.
    if (m_nPage == 1) {
      const bool onText = CWidget("gui_mailbox_newmail_text").IsActive();
      CWidget(onText ? "gui_mailbox_newmail_friendlist" : "gui_mailbox_newmail_text").Activate();
    } else if (m_nPage == 5) {
      const bool onText = CWidget("gui_mailbox_senditem_item_text").IsActive();
      CWidget(onText ? "gui_mailbox_senditem_friendlist" : "gui_mailbox_senditem_item_text").Activate();
    }
  }
  return 0;
}

// ---- Handlers ----

bool CStageMailbox::OnClickStageClose(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) CloseMailbox();
  return true;
}
bool CStageMailbox::OnClickShowMailList(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Pages 5 and 7 do not go back to a list; leaving them closes the whole mailbox.
  if (m_nPage == 5 || m_nPage == 7) {
    CloseMailbox();
    return true;
  }
  ClearHighlight();
  SetPage(m_nListMode == 1 ? 9 : 0);
  return true;
}
bool CStageMailbox::OnClickMailReply(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // The sender's name has to be copied before SetPage(4), while m_nPage still tells which page it
  // is on. The id to reply to was stored in m_nReplyTarget by OpenMail.
  if (m_nPage == 2) CWidget("gui_mailbox_replymail_from").SetTextW(CWidget("gui_mailbox_readmail_from").GetTextW());
  if (m_nPage == 6) CWidget("gui_mailbox_replymail_from").SetTextW(CWidget("gui_mailbox_reciveitem_from").GetTextW());
  SetPage(4);
  return true;
}
bool CStageMailbox::OnClickSendMail(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) SendWrittenMail();
  return true;
}
bool CStageMailbox::OnClickNewMail(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // SetPage(1) blanks the receiver box, so the combo is filled after it.
  SetPage(1);
  FillReceiverCombo();
  return true;
}
bool CStageMailbox::OnClickReadMail(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) OpenMail(static_cast<int32_t>(Data(e)));
  return true;
}
bool CStageMailbox::OnMouseDragBigScrollBar(const BRELGUI::CEventArgs&) {
  RefreshMailList();
  return true;
}
bool CStageMailbox::IMEOn(const BRELGUI::CEventArgs& e) { return community::ImeOn(e); }
bool CStageMailbox::IMEOff(const BRELGUI::CEventArgs& e) { return community::ImeOff(e); }
bool CStageMailbox::OnClickMessageOK(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) HideMessage();
  return true;
}
bool CStageMailbox::TextCheck(const BRELGUI::CEventArgs&) {
  UpdateSendButtons();
  return true;
}
bool CStageMailbox::OnClickDeleteAll(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) AskConfirm(community::Text(2718));
  return true;
}
bool CStageMailbox::OnClickMessageYes(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // The question asked is not stored; the page tells which it was. Page 0 means delete-all, and
  // pages 2, 3, 6 and 8 mean the opened mail.
  if (m_nPage == 0) {
    // Raised before the task is scheduled, so that a new mail notice from now on waits for the
    // batches to end.
    m_bDeletingAll = true;
    BREL_ScheduleTaskS(BREL_TASK_TIME, &m_batch, 1, 1, 1, &m_players);
    SetWaiting(true);
    HideMessage();
  } else if (m_nPage == 2 || m_nPage == 3 || m_nPage == 6 || m_nPage == 8) {
    // The mail is taken out first, so the list painted by SetPage(0) no longer has it.
    DeleteMail(m_nOpenedForDelete);
    HideMessage();
    SetPage(0);
  }
  return true;
}
bool CStageMailbox::OnClickMessageNo(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) HideMessage();
  return true;
}
bool CStageMailbox::OnClickDeleteMail(const BRELGUI::CEventArgs&) {
  AskConfirm(community::Text(2720));
  return true;
}
bool CStageMailbox::OnClickSelect(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  ClearHighlight();
  const std::string name = community::WidgetName(e);
  int row = -1;
  // Names are compared whole, not by prefix, so row 1 is not taken for a row 10.
  // "gui_mailbox_list_select0_2" gives row 0. The old highlight is already gone, so a name that
  // matches no row leaves none marked.
  for (int r = 0; r < kRows; ++r)
    if (name == Name("gui_mailbox_list_select%d", r) || name == Name("gui_mailbox_list_select%d_2", r) ||
        name == Name("gui_mailbox_name%d_text", r))
      row = r;
  if (row < 0) return true;
  CWidget(Name("gui_mailbox_list_select%d", row)).SetProperty("Image", "set:mailbox_04 image:list_select01");
  CWidget(Name("gui_mailbox_list_select%d_2", row)).SetProperty("Image", "set:mailbox_04 image:list_select02");
  return true;
}
bool CStageMailbox::OnClickMailAccept(const BRELGUI::CEventArgs&) {
  const uint32_t club = static_cast<uint32_t>(m_nOpenedClub), mail = static_cast<uint32_t>(m_nOpenedMail);
  // A join request is answered to the applicant, whose id OpenMail left in m_nReplyTarget, with
  // code 3 here and 39 on decline. An invitation needs no player id. Other kinds send nothing.
  if (m_nOpenedKind == CLUB_JOIN) Client().SendGuildJoinAnswer(club, mail, static_cast<uint32_t>(m_nReplyTarget), 3);
  if (m_nOpenedKind == CLUB_INVITE) Client().SendGuildInviteAnswer(club, mail, true);
  BREL_Print("mailbox: club command %u of kind %d accepted\n", mail, m_nOpenedKind);
  // Going to page 9 clears the club commands and requests them again, so the row just answered is
  // not kept from the old list.
  SetPage(9);
  return true;
}
bool CStageMailbox::OnClickDeclineMail(const BRELGUI::CEventArgs&) {
  const uint32_t club = static_cast<uint32_t>(m_nOpenedClub), mail = static_cast<uint32_t>(m_nOpenedMail);
  if (m_nOpenedKind == CLUB_JOIN) Client().SendGuildJoinAnswer(club, mail, static_cast<uint32_t>(m_nReplyTarget), 39);
  if (m_nOpenedKind == CLUB_INVITE) Client().SendGuildInviteAnswer(club, mail, false);
  BREL_Print("mailbox: club command %u of kind %d declined\n", mail, m_nOpenedKind);
  SetPage(9);
  return true;
}
bool CStageMailbox::OnClickMaillist(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) SetPage(0);
  return true;
}
bool CStageMailbox::OnClickGMaillist(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) SetPage(9);
  return true;
}

// Rows are numbered, so their widgets are matched by prefix: rfind with position 0 can match only
// at the start. "gui_mailbox_list_read2" gives kTipReadButton, and a widget without a tip gives
// -1.
int CStageMailbox::TipOf(const std::string& widget) {
  if (widget == "gui_mailbox_page_text") return kTipUnread;
  if (widget.rfind("gui_mailbox_list_read", 0) == 0) return kTipReadButton;
  if (widget.rfind("gui_mailbox_list_select", 0) == 0 || widget.rfind("gui_mailbox_name", 0) == 0) return kTipRow;
  return -1;
}

bool CStageMailbox::TipsEnter(const BRELGUI::CEventArgs& e) {
  const int tip = TipOf(community::WidgetName(e));
  CTipsPanel* tips = Tips();
  if (!tips || tip < 0) return true;
  const BRELGUIX::SGuiPoint p = MouseOf(e);
  tips->SetTip(tip, static_cast<int>(p.x), static_cast<int>(p.y));
  return true;
}
bool CStageMailbox::TipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* tips = Tips()) tips->ClearTip();
  return true;
}
bool CStageMailbox::TipsMove(const BRELGUI::CEventArgs& e) {
  if (CTipsPanel* tips = Tips()) {
    const BRELGUIX::SGuiPoint p = MouseOf(e);
    tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}
