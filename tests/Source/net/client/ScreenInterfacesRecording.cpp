/*
 * Turns interface calls into lines of text and appends them to CRecordingScreens::m_calls. The Arg
 * overloads format one value by its type, Line joins them into a call, and the RECORD macro or the
 * small stage classes push the result. The stage classes write into their owner's list too, so
 * calls to different screens stay in the order they came. A test compares these lines as plain
 * strings, so a change to a name, an argument order or a format here changes what the tests see.
 */
#include "Source/net/client/ScreenInterfacesRecording.h"

#include <cstdio>
#include <type_traits>

#include "Platform/TextConvert.h"

namespace {

// A null pointer is written as null without quotes, so it can be told from a text that reads
// "null", which keeps its quotes. The same holds for the char overload below.
std::string Arg(const char16_t* t) { return t ? "\"" + yb::Utf16ToUtf8(t) + "\"" : "null"; }
std::string Arg(const char* t) { return t ? "\"" + std::string(t) + "\"" : "null"; }
// Quotes inside the text are not escaped, so a text that holds a quote or a comma appears in the
// line as it is.
std::string Arg(const std::string& t) { return "\"" + t + "\""; }
// Writes the size and leaves the bytes unread, so the view's pointer may be null or point at
// anything. Two views of equal size and different content give the same line.
std::string Arg(CNetBytes b) { return "<" + std::to_string(b.size) + " bytes>"; }
std::string Arg(double d) {
  // "%f" writes large values in full: the biggest double has 309 digits before the point, and with
  // sign, point, six decimals and the end mark that makes 318 characters, which fits. A value of
  // 45000.5 becomes 45000.500000.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", d);
  return buf;
}
// Takes the integer types, bool included. As an exact match it wins over the double overload,
// which would otherwise accept an integer by conversion and write 5 as 5.000000.
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
std::string Arg(T v) {
  // Widening by signedness keeps the value and prints small types as numbers: an int8_t of -1
  // gives -1, a uint8_t of 65 gives 65 and not a letter.
  return std::to_string(static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(v));
}

// Builds "name(arg,arg)". Each argument goes to the Arg overload that fits its static type, so a
// new parameter type needs an overload above this function.
template <typename... A>
std::string Line(const char* name, const A&... args) {
  std::string s = name;
  s += '(';
  // The fold below runs from left to right and puts a comma before each argument except the first.
  // For the name X with 5 and 6 the text grows as X( then X(5 then X(5,6 and is closed afterwards.
  // With no arguments the fold does nothing and the result is X().
  bool first = true;
  ((s += (first ? "" : ","), s += Arg(args), first = false), ...);
  s += ')';
  return s;
}

}  // namespace

// Plays the backpack and the room, which take the same item calls. A single object could not tell
// through which interface it was called, so CRecordingScreens makes two of these and gives each
// the prefix for its lines.
class CRecordingScreens::UseItemStage : public IStageBackpackEvents, public IStageRoomEvents {
 public:
  UseItemStage(CRecordingScreens& owner, const char* name) : m_owner(owner), m_name(name) {}
  void OnMSG_UseItemOK(uint32_t a, uint32_t b) override { Add("OnMSG_UseItemOK", a, b); }
  void OnMSG_UseItemToCharOK(uint32_t a, uint32_t b, uint32_t c) override { Add("OnMSG_UseItemToCharOK", a, b, c); }
  void OnMSG_UseItemToCharError(uint32_t a, uint32_t b, uint32_t c, uint16_t d) override {
    Add("OnMSG_UseItemToCharError", a, b, c, d);
  }
  void OnMSG_GetCharId(const char16_t* name, uint32_t a, uint32_t b) override { Add("OnMSG_GetCharId", name, a, b); }

 private:
  // Puts the stage name in front of the operation. The joined string is a temporary that lives
  // until the whole statement ends, and Line copies the text, so passing its c_str() is fine.
  template <typename... A>
  void Add(const char* op, const A&... args) {
    m_owner.m_calls.push_back(Line((m_name + "::" + op).c_str(), args...));
  }
  CRecordingScreens& m_owner;
  std::string m_name;
};

// A separate object is needed because CRecordingScreens already has an OnShopInfo with this
// signature, which logs as CStageCommonShop. Through this class the coach's call gets its own
// name.
class CRecordingScreens::CoachStage : public IStageActionCoachEvents {
 public:
  explicit CoachStage(CRecordingScreens& owner) : m_owner(owner) {}
  void OnShopInfo(const SShopRecord& shop) override {
    m_owner.m_calls.push_back(Line("CStageActionCoach::OnShopInfo", shop.shopId));
  }

 private:
  CRecordingScreens& m_owner;
};

// The stages receive *this while it is still being built, which works because their constructors
// only store the reference. They go on pointing at this one object, so a recorder must stay where
// it was made.
CRecordingScreens::CRecordingScreens()
    : m_backpack(std::make_unique<UseItemStage>(*this, "CStageBackpack")),
      m_room(std::make_unique<UseItemStage>(*this, "CStageRoom")),
      m_coach(std::make_unique<CoachStage>(*this)) {}

// Defaulted here and not in the header, because deleting through the unique_ptr members needs the
// full stage classes, and those are defined in this file.
CRecordingScreens::~CRecordingScreens() = default;

// The swap empties m_calls and hands over its content without copying the strings. A second Take()
// with no calls in between returns an empty vector, so a test can check one step at a time.
std::vector<std::string> CRecordingScreens::Take() {
  std::vector<std::string> out;
  out.swap(m_calls);
  return out;
}

// The pointer stays owned by the recorder; callers must not delete it or keep it longer than the
// recorder lives.
IStageBackpackEvents* CRecordingScreens::Backpack() { return m_backpack.get(); }
IStageRoomEvents* CRecordingScreens::Room() { return m_room.get(); }
IStageActionCoachEvents* CRecordingScreens::ActionCoach() { return m_coach.get(); }

// Needs at least one argument after the name, since an empty list would leave a stray comma in the
// call to Line. Methods without arguments therefore push their finished text directly. The name is
// spelled out because one class answers for many screens and __func__ would not say which.
#define RECORD(NAME, ...) m_calls.push_back(Line(NAME, __VA_ARGS__))

void CRecordingScreens::ShowMessageW(int stringId) { RECORD("CGUISystem::ShowMessageW", stringId); }
// Both values are logged whatever valueCount says, so a line for a single value still shows what
// was passed as second.
void CRecordingScreens::ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) {
  RECORD("CGUISystem::ShowAttributeMessage", itemId, valueCount, first, second);
}
void CRecordingScreens::OnGameAddCharItemObjectEnd(uint32_t characterId) {
  RECORD("CStageCharacter::OnGameAddCharItemObjectEnd", characterId);
}
// Of the shop record only the id is written; a test that cares about other fields will not see
// them in the line. OnShopList does the same.
void CRecordingScreens::OnShopInfo(const SShopRecord& shop) { RECORD("CStageCommonShop::OnShopInfo", shop.shopId); }
void CRecordingScreens::OnMSG_StarPointUpdate() { m_calls.push_back("CStageCommonShop::OnMSG_StarPointUpdate()"); }
void CRecordingScreens::OnShopList(const SShopRecord& shop) { RECORD("CStageItemStore::OnShopList", shop.shopId); }
void CRecordingScreens::OnMSG_SeparateSetItemOK(uint32_t setSerial, uint16_t partCount, CNetBytes entries) {
  RECORD("CStageCloth::OnMSG_SeparateSetItemOK", setSerial, partCount, entries);
}
// The block is written as <144 bytes> without being read, so a null block gives the same text. Of
// the serials only the first is logged, with 0 for a null pointer, so null and a first serial of 0
// look alike. The 16-bit values are not logged, just their count.
void CRecordingScreens::OnMSG_CombineSetItemOK(const uint8_t* block, const uint32_t* serials, const uint16_t*,
                                               size_t valueCount) {
  RECORD("CStageCloth::OnMSG_CombineSetItemOK", CNetBytes{block, 144}, serials ? serials[0] : 0u, valueCount);
}
void CRecordingScreens::OnMSG_SelfBalance(uint32_t a, uint32_t b, uint32_t c) {
  RECORD("CStageMenu::OnMSG_SelfBalance", a, b, c);
}
// As with the combined set, the block shows up as a fixed size and the values only by their count.
void CRecordingScreens::RecvItem(uint32_t mail, const uint8_t* block, const uint16_t*, size_t valueCount) {
  RECORD("CStageMailbox::RecvItem", mail, CNetBytes{block, 144}, valueCount);
}
void CRecordingScreens::OnMSG_CheckReceiver(const char16_t* name, uint32_t a, uint32_t b) {
  RECORD("CStageMailbox::OnMSG_CheckReceiver", name, a, b);
}
void CRecordingScreens::OnMSG_MailList(uint32_t a, uint32_t b, const char16_t* title, CNetBytes body, CNetBytes tail,
                                       CNetBytes c, uint32_t d, uint32_t e, uint8_t f) {
  RECORD("CStageMailbox::OnMSG_MailList", a, b, title, body, tail, c, d, e, f);
}
void CRecordingScreens::OnMSG_MailBoxFull(uint32_t a, uint16_t b, uint16_t c) {
  RECORD("CStageMailbox::OnMSG_MailBoxFull", a, b, c);
}
void CRecordingScreens::RecvItemBusy(uint32_t a, uint32_t b) { RECORD("CStageMailbox::RecvItemBusy", a, b); }
void CRecordingScreens::OnMSG_SendItemOK(uint32_t a, uint32_t b) { RECORD("CStageMailbox::OnMSG_SendItemOK", a, b); }
void CRecordingScreens::OnMSG_SendFailed(uint32_t a, uint32_t b) { RECORD("CStageMailbox::OnMSG_SendFailed", a, b); }
// The two texts come in different encodings, a char string and a UTF-16 one. The matching Arg
// overloads write both in quotes, or null when the pointer is null.
void CRecordingScreens::OnMSG_NewMail(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2,
                                      const char* timeText, const char16_t* text) {
  RECORD("CStageMailbox::OnMSG_NewMail", a, b, c, r1, r2, timeText, text);
}
// Besides logging, this changes state: Countdown() answers 39 from here on until the owner writes
// m_nMailCountdown. Nothing in this class counts it down, and a second Start() sets it to 39
// again.
void CRecordingScreens::Start() {
  m_nMailCountdown = 39;
  m_calls.push_back("CNewMailTask::Start()");
}
// Writes a fixed line and schedules nothing, so no Start() follows by itself. The text has no
// "Class::Method" form, and a test has to match it exactly.
void CRecordingScreens::Schedule() { m_calls.push_back("BREL_ScheduleTaskS(1,CNewMailTask,0,5000,1000)"); }
void CRecordingScreens::OnMSG_RelationComment(uint32_t player, const char16_t* comment) {
  RECORD("CStageFriendList::OnMSG_RelationComment", player, comment);
}
void CRecordingScreens::OnMSG_ChangeFriendCommentError(uint32_t player, const char16_t* comment) {
  RECORD("CStageFriendList::OnMSG_ChangeFriendCommentError", player, comment);
}
void CRecordingScreens::OnMSG_ChangeEnemyCommentError(uint32_t player, const char16_t* comment) {
  RECORD("CStageFriendList::OnMSG_ChangeEnemyCommentError", player, comment);
}
void CRecordingScreens::OnMSG_AddFriendOK(uint32_t player, const char16_t* name, uint8_t a, CNetBytes data,
                                          uint32_t b) {
  RECORD("CStageFriendList::OnMSG_AddFriendOK", player, name, a, data, b);
}
void CRecordingScreens::OnMSG_DelFriendOK(uint32_t player, const char16_t* name) {
  RECORD("CStageFriendList::OnMSG_DelFriendOK", player, name);
}
void CRecordingScreens::OnMSG_AddEnemyOK(uint32_t player, const char16_t* name, uint8_t a) {
  RECORD("CStageFriendList::OnMSG_AddEnemyOK", player, name, a);
}
void CRecordingScreens::OnMSG_DelEnemyOK(uint32_t player, const char16_t* name) {
  RECORD("CStageFriendList::OnMSG_DelEnemyOK", player, name);
}
void CRecordingScreens::OnMSG_AddFriendError(uint32_t code, const char16_t* name) {
  RECORD("CStageFriendList::OnMSG_AddFriendError", code, name);
}
void CRecordingScreens::OnMSG_AddEnemyError(uint32_t code, const char16_t* name) {
  RECORD("CStageFriendList::OnMSG_AddEnemyError", code, name);
}
void CRecordingScreens::OnMSG_DelFriendError(uint32_t code) { RECORD("CStageFriendList::OnMSG_DelFriendError", code); }
void CRecordingScreens::OnMSG_DelEnemyError(uint32_t code) { RECORD("CStageFriendList::OnMSG_DelEnemyError", code); }
// Only the count is logged. The entries are not read, so the pointer may be null even with a count
// above zero.
void CRecordingScreens::OnMSG_RelationList(uint32_t count, const SBrelRelationEntry*) {
  RECORD("CStageFriendList::OnMSG_RelationList", count);
}
// The size of the view and the length argument are logged side by side and not compared, so a
// mismatch between them can be seen in the line.
void CRecordingScreens::OnMSG_RelationHello(uint32_t player, CNetBytes status, uint32_t length) {
  RECORD("CStageFriendList::OnMSG_RelationHello", player, status, length);
}
void CRecordingScreens::OnMSG_RelationBye(uint32_t player) { RECORD("CStageFriendList::OnMSG_RelationBye", player); }
void CRecordingScreens::OnMSG_ChangeFriendMode(uint32_t a, uint32_t b) {
  RECORD("CStageFriendList::OnMSG_ChangeFriendMode", a, b);
}
// The line carries no screen name, because this one override answers for both the friend list and
// the club. When both are told, the list holds two equal lines.
void CRecordingScreens::OnMSG_OnlinePlayerData(uint8_t a, uint32_t b, CNetBytes record) {
  RECORD("OnMSG_OnlinePlayerData", a, b, record);
}
// The second argument is signed, so -1 is written as -1 and not as 255.
void CRecordingScreens::OnMSG_RelationStatus(uint32_t a, int8_t b, uint32_t c, uint32_t d, uint32_t e, uint16_t f) {
  RECORD("CStageFriendList::OnMSG_RelationStatus", a, b, c, d, e, f);
}
void CRecordingScreens::OnMSG_PlayerData(uint8_t a, uint32_t b, CNetBytes record) {
  RECORD("CStagePlayerList::OnMSG_PlayerData", a, b, record);
}
void CRecordingScreens::OnMSG_GuildCommandList(uint32_t a, uint32_t b, uint32_t c, CNetBytes r1, CNetBytes r2,
                                               const char* timeText, const char16_t* text) {
  RECORD("CStageClub::OnMSG_GuildCommandList", a, b, c, r1, r2, timeText, text);
}
// The date goes through the double overload, so the expected line needs six decimals, for example
// 2.000000 for 2.
void CRecordingScreens::OnMSG_GuildCreateOK(uint32_t a, uint32_t b, double date, uint16_t c, uint32_t d, uint16_t e,
                                            CNetBytes record) {
  RECORD("CStageClub::OnMSG_GuildCreateOK", a, b, date, c, d, e, record);
}
void CRecordingScreens::OnMSG_GuildJoinMailOK(uint32_t a) { RECORD("CStageClub::OnMSG_GuildJoinMailOK", a); }
void CRecordingScreens::OnMSG_GuildCancelMailOK(uint32_t a) { RECORD("CStageClub::OnMSG_GuildCancelMailOK", a); }
void CRecordingScreens::OnMSG_GuildInviteMailOK(uint32_t a) { RECORD("CStageClub::OnMSG_GuildInviteMailOK", a); }
void CRecordingScreens::OnMSG_GuildJoinOK(CNetBytes record) { RECORD("CStageClub::OnMSG_GuildJoinOK", record); }
void CRecordingScreens::OnMSG_GuildDenyJoin(uint32_t a) { RECORD("CStageClub::OnMSG_GuildDenyJoin", a); }
void CRecordingScreens::OnMSG_GuildExitOK(uint32_t a, uint32_t b, uint16_t c) {
  RECORD("CStageClub::OnMSG_GuildExitOK", a, b, c);
}
void CRecordingScreens::OnMSG_GuildResignOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d) {
  RECORD("CStageClub::OnMSG_GuildResignOK", a, b, c, d);
}
void CRecordingScreens::OnMSG_GuildEraseGuildOK(uint32_t a, uint32_t b) {
  RECORD("CStageClub::OnMSG_GuildEraseGuildOK", a, b);
}
void CRecordingScreens::OnMSG_GuildCancelEraseOK(uint32_t a) { RECORD("CStageClub::OnMSG_GuildCancelEraseOK", a); }
void CRecordingScreens::OnMSG_GuildEraseMemberOK(uint32_t a, uint32_t b, uint32_t c, CNetBytes record) {
  RECORD("CStageClub::OnMSG_GuildEraseMemberOK", a, b, c, record);
}
void CRecordingScreens::OnMSG_GuildChangeMemberRankOK(uint32_t a, uint32_t b, uint16_t c) {
  RECORD("CStageClub::OnMSG_GuildChangeMemberRankOK", a, b, c);
}
// The arguments follow the parameter order, with date and record between a and b, and not the
// order of the letters.
void CRecordingScreens::OnMSG_GuildBbsMsg(uint32_t a, double date, CNetBytes record, uint32_t b, uint8_t c, uint8_t d,
                                          const char16_t* text) {
  RECORD("CStageClub::OnMSG_GuildBbsMsg", a, date, record, b, c, d, text);
}
void CRecordingScreens::OnMSG_FundsChange(uint32_t a, uint32_t b, uint32_t c) {
  RECORD("CStageClub::OnMSG_FundsChange", a, b, c);
}
void CRecordingScreens::OnMSG_EquipOK(uint32_t a, uint32_t b, uint32_t c, uint8_t d) {
  RECORD("CStageClub::OnMSG_EquipOK", a, b, c, d);
}
void CRecordingScreens::OnMSG_BonusOK(uint32_t a, uint32_t b, CNetBytes record) {
  RECORD("CStageClub::OnMSG_BonusOK", a, b, record);
}
void CRecordingScreens::OnMSG_PayOK(uint32_t a, uint32_t b) { RECORD("CStageClub::OnMSG_PayOK", a, b); }
void CRecordingScreens::OnMSG_BaseInfoOK(uint32_t a, uint32_t b, uint32_t c, uint16_t d, CNetBytes record) {
  RECORD("CStageClub::OnMSG_BaseInfoOK", a, b, c, d, record);
}
void CRecordingScreens::OnMSG_BuyGuildBonusOK(uint32_t a, uint32_t b, double date, CNetBytes levels) {
  RECORD("CStageClub::OnMSG_BuyGuildBonusOK", a, b, date, levels);
}
void CRecordingScreens::OnMSG_RankUpOK(uint32_t a, uint32_t b, uint16_t c, uint16_t d, uint32_t e) {
  RECORD("CStageClub::OnMSG_RankUpOK", a, b, c, d, e);
}
void CRecordingScreens::OnMSG_GuildMemberList(uint32_t a, uint16_t b, CNetBytes record) {
  RECORD("CStageClub::OnMSG_GuildMemberList", a, b, record);
}
void CRecordingScreens::OnMSG_GuildMemberUpdate(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  RECORD("CStageClub::OnMSG_GuildMemberUpdate", a, b, c, d);
}
void CRecordingScreens::OnMSG_GuildList(uint32_t count, CNetBytes list) {
  RECORD("CStageClub::OnMSG_GuildList", count, list);
}
void CRecordingScreens::OnMSG_GuildInfo(uint32_t a, CNetBytes r1, CNetBytes r2, uint16_t count, const char16_t* text) {
  RECORD("CStageClub::OnMSG_GuildInfo", a, r1, r2, count, text);
}
void CRecordingScreens::OnMSG_ChangeCharInfoOK(uint8_t a) { RECORD("CStageClub::OnMSG_ChangeCharInfoOK", a); }
void CRecordingScreens::OnMSG_GuildErr(uint32_t code) { RECORD("CStageClub::OnMSG_GuildErr", code); }
// The length is logged as passed and is not checked against the text.
void CRecordingScreens::AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue,
                                   int lineKind, int extra) {
  RECORD("CChatPanel::AddMessage", senderId, name, text, lengthValue, lineKind, extra);
}
void CRecordingScreens::OnMSG_MsgNameError(const char16_t* name) { RECORD("CChatPanel::OnMSG_MsgNameError", name); }
// The text is a std::string already and goes into the line without conversion, unlike the UTF-16
// names and texts.
void CRecordingScreens::PushNotice(const std::string& text, int repeat) {
  RECORD("CMouseCursor::PushNotice", text, repeat);
}
void CRecordingScreens::RequestNotice(int index) { RECORD("CNoticeTicker::RequestNotice", index); }
// Writes no line; a test reads m_aChatBan instead. A kind below 0 or from kChatBanKinds upwards is
// dropped silently, which keeps the write inside the array.
void CRecordingScreens::SetChatBanCountdown(int kind, int frames) {
  if (kind >= 0 && kind < kChatBanKinds) m_aChatBan[kind] = frames;
}
// Nothing is sent and no reply comes back; a test that needs the answer has to deliver it itself.
void CRecordingScreens::SendStackUpItem(uint32_t serial, uint32_t targetSerial) {
  RECORD("MOGClientSample::SendStackUpItem", serial, targetSerial);
}
void CRecordingScreens::SendGetShopInfo(uint16_t shopId) { RECORD("MOGClient::SendGetShopInfo", shopId); }

// Builds a fresh list and leaves the queue as it is, so repeated calls give the same result,
// unlike CRecordingScreens::Take().
std::vector<std::string> CRecordingDeferredEvents::Texts() const {
  std::vector<std::string> out;
  // Taken by reference because an Event owns its record through a unique_ptr and cannot be copied.
  // An event with the text "a" gives "a@rec" with a record and "a" without one.
  for (const Event& e : m_events) out.push_back(e.record ? e.text + "@rec" : e.text);
  return out;
}
