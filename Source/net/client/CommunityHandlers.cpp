/*
 * Turns community messages into chat-panel lines, notice-bar texts and calls on the community
 * screens. Chat handlers pick a line kind and go through AddLine, while texts meant for the bar
 * also go through PushNotice. Mail, friend and club replies look up their screen through the GUI
 * view at the moment of the call and are dropped if it is absent. A few handlers decide more than
 * the receiver: they filter by the current character, by club duty or by which screen is waiting
 * for an answer. The objects reached through the services hold the state, so handlers can be
 * called without any set-up order between them.
 */
#include "net/client/CommunityHandlers.h"

#include "Platform/TextConvert.h"
#include "data/AccountData.h"
#include "data/GuildTables.h"
#include "net/client/GameClientFlags.h"
#include "net/client/ItemBlock.h"

namespace {

// A text whose length value is 2 or less counts as empty.
bool HasText(const char16_t* text, int length) { return text && length > 2; }

// Pairs go first, then single line feeds; in the other order the carriage return of each pair
// would be left behind. "a\r\nb\nc" becomes "abc", with no space put in, and a lone carriage
// return stays. Each search restarts at the front, so a pair that forms when another is erased is
// found too. Null gives an empty string.
std::u16string WithoutLineBreaks(const char16_t* text) {
  std::u16string s(text ? text : u"");
  for (size_t at; (at = s.find(u"\r\n")) != std::u16string::npos;) s.erase(at, 2);
  for (size_t at; (at = s.find(u'\n')) != std::u16string::npos;) s.erase(at, 1);
  return s;
}

}  // namespace

// ---- Shared steps ----

void CCommunityHandlers::PushNotice(const char16_t* text, int repeat) const {
  if (!m_s.notice) return;
  // The line breaks are taken out while the text is still UTF-16; the bar receives UTF-8.
  m_s.notice->PushNotice(yb::Utf16ToUtf8(WithoutLineBreaks(text)), repeat);
}

void CCommunityHandlers::AddLine(uint32_t sender, const char16_t* name, const char16_t* text, int length, int kind,
                                 int extra) const {
  // Null names and texts become empty strings, so the panel never gets a null pointer from here.
  // The length is passed on as the message gave it and is not measured again from the text.
  if (m_s.chat) m_s.chat->AddMessage(sender, name ? name : u"", text ? text : u"", length, kind, extra);
}

bool CCommunityHandlers::IsCurrentCharacter(uint32_t id) const {
  const SCharacterRecord* c = m_s.account ? m_s.account->GetCurCharacter() : nullptr;
  // Without an account or a selected record the answer is false, so messages aimed at one
  // character are then ignored. The cast makes the comparison unsigned on both sides.
  return c && static_cast<uint32_t>(c->GetCharacterId()) == id;
}

IStageFriendListEvents* CCommunityHandlers::FriendList() const { return m_s.gui ? m_s.gui->FriendList() : nullptr; }
IStageMailboxEvents* CCommunityHandlers::Mailbox() const { return m_s.gui ? m_s.gui->Mailbox() : nullptr; }
IStageClubEvents* CCommunityHandlers::Club() const { return m_s.gui ? m_s.gui->Club() : nullptr; }

// ---- Chat and notices ----

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_MSG(uint32_t sender, const char16_t* name, const char16_t* text,
                                                 uint8_t length, uint8_t kind) {
  // The sender's kind byte is used directly as the panel's line kind; the other chat handlers
  // choose a fixed kind themselves.
  AddLine(sender, name, text, length, kind, 0);
}

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_GMMSG(uint32_t sender, const char16_t* name, const char16_t* text,
                                                   uint8_t length, uint8_t) {
  // The length test guards only the notice bar. A text of length 2 skips the bar but still becomes
  // a chat line, while one of length 3 reaches both.
  if (HasText(text, length)) PushNotice(text, 3);
  AddLine(sender, name, text, length, LINE_GM, 0);
}

void CCommunityHandlers::OnChatMessage(const char16_t* name, const char16_t* text, uint8_t length, uint8_t) {
  if (HasText(text, length)) PushNotice(text, 3);
  // Sender 0 stands in because this message carries no sender id.
  AddLine(0, name, text, length, LINE_SYSTEM, 0);
}

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_MSG_LOBBY(uint16_t lobby, uint32_t sender, const char16_t* name,
                                                       const char16_t* text, uint8_t length) {
  // The lobby number travels in the extra argument, which plain chat lines leave at 0.
  AddLine(sender, name, text, length, LINE_LOBBY, lobby);
}

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM(uint16_t lobby, uint32_t sender,
                                                                  const char16_t* name, const char16_t* text,
                                                                  uint8_t length) {
  AddLine(sender, name, text, length, LINE_LOBBY_NO_ROOM, lobby);
}

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_MSG_GUILD(uint32_t club, uint32_t sender, uint8_t kind,
                                                       const char16_t* name, const char16_t* text, uint8_t length) {
  // Leaving early without a chat panel spares the rights check, whose only outcome is a line in
  // that panel.
  if (!m_s.chat) return;
  const SCharacterRecord* c = m_s.account ? m_s.account->GetCurCharacter() : nullptr;
  int line = LINE_CLUB;
  // Kind 0 is open to every member and needs no character. For any other kind the duty is read
  // from the current character's data block, and a missing character or missing club tables counts
  // as no right, so the line is dropped.
  if (kind != 0) {
    // The officers' lines only reach a duty with the club-chat right.
    if (!c || !m_s.guild || !m_s.guild->CanUseClubChat(CCharacterBlock::ClubDutyOf(c->m_aData))) return;
    line = LINE_CLUB_OFFICERS;
  }
  AddLine(sender, name, text, length, line, static_cast<int>(club));
}

void CCommunityHandlers::OnMSG_BREL_S2C_NOTICE(uint16_t count, uint16_t, const char16_t* text, uint16_t length,
                                               uint8_t, uint8_t) {
  if (!m_s.notice) return;
  // The count is stored before the text is examined, so the bar knows the size of the rotation for
  // filled and empty notices alike.
  m_s.notice->SetNoticeCount(count);
  // A notice with text leaves the index alone; only the empty case below moves it on.
  if (HasText(text, length)) {
    PushNotice(text, 1);
    AddLine(0, u"", text, length, LINE_SYSTEM, 0);
    return;
  }
  // An empty notice: ask at once for the next one, so empty ones are
  // skipped without waiting for the ticker.
  int index = m_s.notice->NoticeIndex() + 1;
  // Wraps to the start: with 3 notices, index 2 steps to 3 and becomes 0. A count of 0 also ends
  // at index 0, and the test below then sends no request, since there is nothing to ask for.
  if (index >= count) index = 0;
  // Stored before the request goes out, so the bar's index already matches the notice being asked
  // for.
  m_s.notice->SetNoticeIndex(index);
  if (count != 0) m_s.notice->RequestNotice(index);
}

void CCommunityHandlers::OnMSG_BREL_S2C_MSG_GM_TEMPNOTICE(const char16_t* text, uint16_t length, uint8_t repeat,
                                                          uint8_t) {
  // A repeat of 0 would mean no showing, so it is raised to 1; other values pass unchanged.
  if (HasText(text, length)) PushNotice(text, repeat == 0 ? 1 : repeat);
  AddLine(0, u"", text, length, LINE_SYSTEM, 0);
}

void CCommunityHandlers::OnMSG_BREL_S2C_MSG_GM_CHATDISABLE(uint32_t character, uint16_t kind, uint32_t seconds) {
  if (!m_s.account || !m_s.notice || !IsCurrentCharacter(character)) return;
  // The kind comes from the message, so values from kChatBanKinds upwards are turned away before
  // the notice bar sees them.
  if (kind >= INoticeBarView::kChatBanKinds) return;
  // A ban longer than the countdown can hold keeps its longest value.
  m_s.notice->SetChatBanCountdown(kind, SecondsToFrames(seconds));
}

void CCommunityHandlers::OnMSG_BREL_S2C_MSG_GM_CHATENABLE(uint32_t character, uint16_t kind) {
  if (!m_s.account || !m_s.notice || !IsCurrentCharacter(character)) return;
  if (kind >= INoticeBarView::kChatBanKinds) return;
  // Lifting a ban is the same call with a countdown of 0, which replaces whatever time was left
  // for that kind and leaves the other kinds running.
  m_s.notice->SetChatBanCountdown(kind, 0);
}

void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_MSG_NAME_ERROR(const char16_t* name) {
  if (m_s.chat) m_s.chat->OnMSG_MsgNameError(name);
}

// ---- Mail and look-ups ----

void CCommunityHandlers::OnMSG_BREL_S2C_NEW_MAIL(uint32_t character) {
  if (!IsCurrentCharacter(character)) return;
  IStageMailboxEvents* mailbox = Mailbox();
  if (!mailbox) return;
  INewMailReminder& task = mailbox->NewMailTask();
  // A second mail during a running reminder neither restarts nor extends it. Only a countdown
  // below 1 lets the task start and be scheduled again.
  if (task.Countdown() >= 1) return;  // still reminding
  task.Start();
  task.Schedule();
}

void CCommunityHandlers::OnMSG_BREL_S2C_GET_CHARID(const char16_t* name, uint32_t a, uint32_t b) {
  IStageMailboxEvents* mailbox = Mailbox();
  // The answer does not say who asked, so the waiting screen is worked out here. A mailbox that is
  // checking a receiver comes first and takes the answer alone; otherwise the backpack gets it,
  // but only while its stage is open in an active GUI.
  if (mailbox && mailbox->IsCheckingReceiver()) {
    mailbox->OnMSG_CheckReceiver(name, a, b);
    return;
  }
  if (m_s.gui && m_s.gui->IsActive() && m_s.gui->IsStageOpen(GUISLOT_BACKPACK) && m_s.gui->Backpack())
    m_s.gui->Backpack()->OnMSG_GetCharId(name, a, b);
}

void CCommunityHandlers::OnMSG_BREL_DB2CHAT2C_MAIL(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body,
                                                   CNetBytes tail, CNetBytes c, uint32_t d, uint32_t e, uint8_t f) {
  if (IStageMailboxEvents* m = Mailbox()) m->OnMSG_MailList(a, b, title, body, tail, c, d, e, f);
}

void CCommunityHandlers::OnMSG_BREL_DB2C_CHECKLIMIT_MAIL(uint32_t a, uint16_t b, uint16_t c) {
  if (IStageMailboxEvents* m = Mailbox()) m->OnMSG_MailBoxFull(a, b, c);
}

void CCommunityHandlers::OnMSG_VORA_DB2B2F2C_MAILITEM_FAILED(uint32_t a, uint32_t b) {
  if (IStageMailboxEvents* m = Mailbox()) m->RecvItemBusy(a, b);
}

void CCommunityHandlers::OnMSG_VORA_S2C_SENDMAIL_OK(uint32_t a, uint32_t b) {
  if (IStageMailboxEvents* m = Mailbox()) m->OnMSG_SendItemOK(a, b);
}

void CCommunityHandlers::OnMSG_VORA_S2C_SENDMAIL_ERROR(uint32_t a, uint32_t b) {
  if (IStageMailboxEvents* m = Mailbox()) m->OnMSG_SendFailed(a, b);
}

// ---- Friends and blocks ----

void CCommunityHandlers::OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK(uint32_t player, const char16_t* comment) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_RelationComment(player, comment);
}
void CCommunityHandlers::OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_OK(uint32_t player, const char16_t* comment) {
  // Friend and block comments share one success call, as both only change the comment of a
  // relation; their errors go to separate calls.
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_RelationComment(player, comment);
}
void CCommunityHandlers::OnMSG_BREL_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR(uint32_t player, const char16_t* comment) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_ChangeFriendCommentError(player, comment);
}
void CCommunityHandlers::OnMSG_BREL_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR(uint32_t player, const char16_t* comment) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_ChangeEnemyCommentError(player, comment);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_OK(uint32_t player, const char16_t* name, uint8_t a,
                                                             CNetBytes data, uint32_t b) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_AddFriendOK(player, name, a, data, b);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_OK(uint32_t player, const char16_t* name) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_DelFriendOK(player, name);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_OK(uint32_t player, const char16_t* name, uint8_t a) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_AddEnemyOK(player, name, a);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_DELENEMY_OK(uint32_t player, const char16_t* name) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_DelEnemyOK(player, name);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_ADDFRIEND_ERROR(uint32_t code, const char16_t* name) {
  // The error replies carry a code where the success replies carry the player id.
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_AddFriendError(code, name);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_ADDENEMY_ERROR(uint32_t code, const char16_t* name) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_AddEnemyError(code, name);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_DELFRIEND_ERROR(uint32_t code) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_DelFriendError(code);
}
void CCommunityHandlers::OnMSG_BREL_DB2CHAT2F2C_DELENEMY_ERROR(uint32_t code) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_DelEnemyError(code);
}
void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_RELATIONLIST(uint32_t count, const SBrelRelationEntry* entries) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_RelationList(count, entries);
}
void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_RELATION_HELLO(uint32_t player, CNetBytes status, uint32_t length) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_RelationHello(player, status, length);
}
void CCommunityHandlers::OnMSG_BREL_CHAT2F2C_RELATION_BYE(uint32_t player) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_RelationBye(player);
}
void CCommunityHandlers::OnMSG_VORA_S2C_CHANGE_FRIENDMODE(uint32_t a, uint32_t b) {
  if (IStageFriendListEvents* f = FriendList()) f->OnMSG_ChangeFriendMode(a, b);
}
void CCommunityHandlers::OnMSG_VORA_S2C_ONLINEPLAYERDATA(uint8_t a, uint32_t b, CNetBytes record) {
  // One record serves three screens. Each is looked up and tested by itself, so a missing friend
  // list does not keep the data from the player list or the club.
  if (!m_s.gui) return;
  if (IStageFriendListEvents* f = m_s.gui->FriendList()) f->OnMSG_OnlinePlayerData(a, b, record);
  if (IStagePlayerListEvents* p = m_s.gui->PlayerList()) p->OnMSG_PlayerData(a, b, record);
  if (IStageClubEvents* c = m_s.gui->Club()) c->OnMSG_OnlinePlayerData(a, b, record);
}
void CCommunityHandlers::OnMSG_VORA_S2C_FRIENDPLAYERDATA_UPDATE(uint32_t a, int8_t b, uint32_t c, uint32_t d,
                                                                uint32_t e, uint16_t f) {
  // The local is called fl because f is already the last parameter.
  if (IStageFriendListEvents* fl = FriendList()) fl->OnMSG_RelationStatus(a, b, c, d, e, f);
}

// ---- Clubs ----

void CCommunityHandlers::OnMSG_BREL_S2C_GUILD_COMMANDLIST(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1,
                                                          CNetBytes r2, const char* timeText, const char16_t* text) {
  // The same entry goes to both the club screen and the mailbox, which takes it as new mail.
  // Either may be absent without affecting the other.
  if (!m_s.gui) return;
  if (IStageClubEvents* club = m_s.gui->Club()) club->OnMSG_GuildCommandList(a, b, c, r1, r2, timeText, text);
  if (IStageMailboxEvents* mail = m_s.gui->Mailbox()) mail->OnMSG_NewMail(a, b, c, r1, r2, timeText, text);
}

void CCommunityHandlers::OnMSG_BREL_S2C_GUILDLST(uint32_t count, CNetBytes list) {
  // Counted before the club screen is looked up, so the arrival registers even when nobody can
  // show the list. The pointer leads to the client's own counter, so this adds to a total that
  // other handlers also raise.
  if (m_s.initialDataCount) ++*m_s.initialDataCount;
  if (IStageClubEvents* club = Club()) club->OnMSG_GuildList(count, list);
}
