// The test server's community relay (scenario line `community on`): chat
// lines, whispers, friend requests, mail with gifts and the clubs' pages
// (information, members, message board, a leader's invitations and new
// classes) between the clients logged in.
// Everything lives in memory for the server's run.
#include <algorithm>
#include <set>
#include <ctime>

#include "Platform/ByteOrder.h"
#include "Platform/ExeDirectory.h"
#include "Platform/TextConvert.h"
#include "TestServer.h"
#include "TestBody.h"
#include "Source/data/GuildTables.h"
#include "net/client/BrelMessageIds.h"
#include "net/transport/NetSocketLink.h"

namespace {

// The game messages the relay answers with.
constexpr uint16_t kSendMailOk = 0x8062, kSendMailError = 0x8063, kRecvItemOk = 0x803e, kClubInfo = 0x80cd,
                   kClubMembers = 0x80ca, kClubBoard = 0x80c0, kClubError = 0x80d7, kClubInviteOk = 0x80b3,
                   kClubRankOk = 0x80bf, kClubCommand = 0x80c8, kClubCommandsEnd = 0x80c9, kClubJoinOk = 0x80b6,
                   kClubExitOk = 0x80b8, kClubKickOk = 0x80be, kClubChat = 0x3049, kClubCreateOk = 0x80b0,
                   kClubJoinMailOk = 0x80b1, kClubResignOk = 0x80b9,
                   kClubEraseOk = 0x80ba, kClubCancelEraseOk = 0x80bb, kClubBonusOk = 0x80c3, kClubBaseInfoOk = 0x80c5,
                   kClubCancelMailOk = 0x80b5, kClubFunds = 0x80c1, kClubEquipOk = 0x80c2, kClubWearOk = 0x80cf,
                   kClubDenyJoin = 0x80b7, kClubLevelUpOk = 0x80c7, kClubMemberUpdate = 0x80cb;
// What a club pays for one item of its uniform.
constexpr uint32_t kUniformItemCost = 2000;

// Club error codes the relay answers with.
constexpr uint32_t kErrNoRight = 20, kErrNoCoins = 21, kErrNotMember = 4, kErrNoCharacter = 13, kErrCommentLong = 18,
                   kErrAboveLimit = 37, kErrBadSlot = 23, kErrOtherClub = 5, kErrFull = 11, kErrNoApplication = 14,
                   kErrNoLevelItem = 27, kErrFewMembers = 29, kErrTopLevel = 30;

// The answers to an application the leader's mailbox sends.
constexpr uint8_t kApplicationAccepted = 3;

// The shipped club tables beside the executable, as the client reads them:
// the rights of each class, the level rows and the attribute prices.
const CGuildTables& ShippedClubTables() {
  // Built on the first call and shared by later ones, so the tables are read from disk once and a
  // change to the files shows only after a restart.
  static const CGuildTables tables = [] {
    CGuildTables t;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string root = std::string(dir) + "/Resource/1033";
    t.Load(root);
    // An empty duty map is taken as the sign of a failed load. The server reports it and runs on
    // with what it has: ClubMemberLimit then falls back to its constant, and a level-up finds no
    // next row and is refused.
    if (t.m_mapGuildDuty.empty()) std::fprintf(stderr, "testserver: the club tables under %s do not read\n", root.c_str());
    return t;
  }();
  return tables;
}

// Reads little-endian 16-bit characters from byte offset at, up to maxChars, a zero character or
// the end of the body, whichever comes first. The +1 in the bound asks for both bytes of a
// character: with length 11 and at 8, the first character takes bytes 8 and 9, and the lone byte
// 10 is ignored. An offset past the end gives an empty text, so callers may pass one computed from
// the request.
std::u16string TextAt(const uint8_t* body, uint32_t length, uint32_t at, uint32_t maxChars) {
  std::u16string s;
  for (uint32_t i = 0; i < maxChars && at + 2 * i + 1 < length; ++i) {
    const char16_t c = yb::LoadLE<char16_t>(body + at + 2 * i);
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

// Gives 0 when the four bytes do not all lie in the body: at 8 needs a length of 12, and 11 gives
// 0. Handlers that use this for a field therefore see a short request as one naming 0. Cast to
// int32_t, a field of all ones becomes -1, the value that stands for no club or no character,
// which is why club handlers test for it.
uint32_t U32At(const uint8_t* body, uint32_t length, uint32_t at) {
  return at + 4 <= length ? yb::LoadLE<uint32_t>(body + at) : 0;
}

// A zero-terminated wide text.
Body& Terminated(Body& b, const std::u16string& s) {
  // The text goes into the caller's own body and that body is returned, so a call can end in
  // .bytes and be handed straight to Send.
  for (char16_t c : s) b.Put<char16_t>(c);
  return b.Put<uint16_t>(0);
}

// The local time as 19 characters with fixed places. The C library counts years from 1900 and
// months from 0, hence the two additions: a tm_mon of 0 prints as 01.
std::string DateText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace

// The character a request acts for. One chosen on the connection wins; until then the account's
// first stands in. The result is -1 for a peer without an account, and also when the account's
// first slot is empty, since empty slots hold -1.
int32_t CTestServer::CharacterOfPeer(const Peer& peer) const {
  if (peer.character != -1) return peer.character;
  if (peer.account < 0) return -1;
  return m_accounts[static_cast<size_t>(peer.account)].characters[0];
}

// A character without a name in the scenario gets one from its id, so 7 becomes "Char7". The name
// lookups compare against this result, so such a character can be found by that made-up name too.
std::u16string CTestServer::NameOf(int32_t character) const {
  const TestScenario::Character c = m_scenario.CharacterOf(character);
  return yb::Utf8ToUtf16(c.name.empty() ? "Char" + std::to_string(character) : c.name);
}

// Compares exactly, capitals included, over the characters of every account whether on line or
// not. The first match in account order wins, and -1 means nobody has the name.
int32_t CTestServer::CharacterByName(const std::u16string& name) const {
  for (const TestScenario::Account& a : m_accounts)
    for (int32_t c : a.characters)
      if (c != -1 && NameOf(c) == name) return c;
  return -1;
}

// For names typed by hand. An exact match is taken first; only then are outer spaces and the case
// of letters ignored. With one "Bob", typing " bOB " finds him. With both "Bob" and "BOB", typing
// "Bob" still finds the first exactly, but "bob" fits two characters and gives -1 rather than a
// guess.
int32_t CTestServer::CharacterByTypedName(const std::u16string& name) const {
  if (const int32_t exact = CharacterByName(name); exact != -1) return exact;
  // Folds only A to Z. Other letters stay as they are, so an accented capital has to be typed as
  // it stands in the name. A text of nothing but spaces folds to an empty one.
  const auto fold = [](std::u16string s) {
    const size_t first = s.find_first_not_of(u' ');
    if (first == std::u16string::npos) return std::u16string();
    s = s.substr(first, s.find_last_not_of(u' ') - first + 1);
    for (char16_t& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
  };
  const std::u16string wanted = fold(name);
  int32_t found = -1;
  // A blank entry must stop here, or it would match a character whose own name folds to nothing.
  if (wanted.empty()) return found;
  for (const TestScenario::Account& a : m_accounts)
    for (int32_t c : a.characters) {
      if (c == -1 || fold(NameOf(c)) != wanted) continue;
      // Two different characters under one folded name are ambiguous. The same id met again in
      // another slot is not, hence the second test.
      if (found != -1 && found != c) return -1;
      found = c;
    }
  return found;
}

// The first account that holds either character decides, and both must be in it. Characters in no
// account at all match only themselves. Rule out -1 before calling: empty slots hold that value,
// so it would seem to belong to an account.
bool CTestServer::SameAccount(int32_t a, int32_t b) const {
  for (const TestScenario::Account& acc : m_accounts) {
    const bool hasA = std::find(acc.characters.begin(), acc.characters.end(), a) != acc.characters.end();
    const bool hasB = std::find(acc.characters.begin(), acc.characters.end(), b) != acc.characters.end();
    if (hasA || hasB) return hasA && hasB;
  }
  return a == b;
}

// Only a logged-in, living front-end connection counts, as other roles do not take these messages.
// The result is null when the character has no such client, so a caller must test it before
// sending.
CNetSocketLink* CTestServer::LinkOfCharacter(int32_t character) {
  for (auto& [link, peer] : m_peers)
    if (peer.loggedIn && !peer.dead && peer.role == Role::FrontEnd && CharacterOfPeer(peer) == character) return link;
  return nullptr;
}

// True for a character with a client and also for one the scenario's onLine list keeps there
// without any. A true result therefore promises no link: code that wants to send must still ask
// LinkOfCharacter.
bool CTestServer::IsOnLine(int32_t character) {
  if (LinkOfCharacter(character)) return true;
  const std::vector<int32_t>& held = m_scenario.onLine;
  return std::find(held.begin(), held.end(), character) != held.end();
}

// The order of the sources is the rule: a class set during the run, then the one the scenario
// gives, then 4 for a club's leader, else 0. A leader who handed over has a 3 stored here, which
// must outrank the scenario's class for him. The answer says nothing of which club the class
// belongs to, so handlers compare ClubOf as well.
uint8_t CTestServer::ClubClassOf(int32_t character) const {
  if (auto it = m_clubClasses.find(character); it != m_clubClasses.end()) return it->second;
  if (const int8_t given = m_scenario.CharacterOf(character).clubClass; given >= 0) return static_cast<uint8_t>(given);
  for (const auto& [id, club] : m_scenario.clubs)
    if (club.leader == character) return 4;
  return 0;
}

// A move made during the run hides the scenario's club. A stored -1 is a real entry meaning he
// left; erasing it instead would put him back into the club the scenario gave him.
int32_t CTestServer::ClubOf(int32_t character) const {
  if (auto it = m_clubMoves.find(character); it != m_clubMoves.end()) return it->second;
  return m_scenario.CharacterOf(character).club;
}

// Fills one fixed 160-byte record for the members' page. Fields are written at their byte offsets
// into a zeroed buffer, so what is not set here reads as 0 and a new field must not move the
// others.
std::vector<uint8_t> CTestServer::ClubMemberRecord(int32_t c, int32_t club, int32_t points) {
  std::vector<uint8_t> r(160, 0);
  yb::StoreLE<int32_t>(r.data(), c);
  yb::StoreLE<int32_t>(r.data() + 4, club);
  yb::StoreLE<int32_t>(r.data() + 8, ClubClassOf(c));
  const std::u16string name = NameOf(c);
  // At most 31 characters go in, bytes 12 to 73, so the zeros at 74 and 75 always end the name,
  // however long it is.
  for (size_t i = 0; i < name.size() && i < 31; ++i) yb::StoreLE<char16_t>(r.data() + 12 + 2 * i, name[i]);
  // His record as the member information page shows it.
  const TestScenario::Character played = PlayedCharacter(c);
  yb::StoreLE<uint32_t>(r.data() + 96, played.games);
  yb::StoreLE<uint32_t>(r.data() + 100, played.wins);
  yb::StoreLE<uint32_t>(r.data() + 116, played.goals);
  yb::StoreLE<uint32_t>(r.data() + 120, played.assists);
  yb::StoreLE<int32_t>(r.data() + 124, points);
  yb::StoreLE<uint32_t>(r.data() + 144, m_scenario.CharacterOf(c).experience);
  const bool online = IsOnLine(c);
  // Presence stands in the record twice, as a 16-bit value here and as a byte at 153. Both come
  // from the one IsOnLine answer, so they cannot disagree.
  yb::StoreLE<int16_t>(r.data() + 148, online ? 1 : 0);
  r[153] = online ? 1 : 0;
  return r;
}

// Membership is looked up at the moment of sending, so a handler has to change m_clubMoves before
// or after this call according to who should hear it. The last argument adds one character outside
// the club, such as a member whose leaving has already been stored. Its -1 means nobody and needs
// the test, because a peer without a character has -1 too. The club itself must not be -1, or
// everyone without a club would match.
void CTestServer::SendToClub(int32_t club, uint16_t id, const std::vector<uint8_t>& body, int32_t also) {
  for (auto& [other, p] : m_peers) {
    if (!p.loggedIn || p.dead || p.role != Role::FrontEnd) continue;
    const int32_t c = CharacterOfPeer(p);
    if (ClubOf(c) == club || (also != -1 && c == also)) Send(other, id, body);
  }
}

// Tells the other members, not the peer itself. It does nothing unless the peer is logged in, so
// the call for going off line has to come while loggedIn is still set.
void CTestServer::TellClubOnLine(const Peer& peer, bool on) {
  if (peer.role != Role::FrontEnd || !peer.loggedIn) return;
  const int32_t me = CharacterOfPeer(peer);
  const int32_t club = me == -1 ? -1 : ClubOf(me);
  if (club == -1) return;
  Log("club %d: member %d %s line", club, me, on ? "on" : "off");
  // The state is 0 for on line and 1 for off, the reverse of the member record, where 1 means on
  // line.
  const std::vector<uint8_t> body = Body().Put<int32_t>(club).Put<int32_t>(me).Put<uint32_t>(on ? 0 : 1).bytes;
  for (auto& [other, p] : m_peers)
    if (&p != &peer && p.loggedIn && !p.dead && p.role == Role::FrontEnd && ClubOf(CharacterOfPeer(p)) == club)
      Send(other, kClubMemberUpdate, body);
}

// A club command of the mailbox's club list (type "4" an invitation), dated now.
void CTestServer::SendClubCommand(CNetSocketLink* link, uint32_t command, int32_t club, int32_t player,
                                  const char16_t* type, const std::u16string& text) {
  // The player is the one the command is about, the inviter or the applicant, and his name is
  // looked up here. The type travels as text, not as a number. The count covers the characters
  // without the closing zero: "Hi" gives a count of 2, then four bytes of text, then two zero
  // bytes.
  Body b;
  b.Zeros(4).Put<uint32_t>(command).Put<int32_t>(club).Put<int32_t>(player).Text64(NameOf(player)).Text64(type);
  b.Put<double>(47000.5).Put<uint16_t>(static_cast<uint16_t>(text.size())).Zeros(6);
  for (char16_t ch : text) b.Put<char16_t>(ch);
  Send(link, kClubCommand, b.Put<uint16_t>(0).bytes);
}

// One stored application is shown in two ways. The applicant sees his own letter as type "3"; a
// member who may answer it sees type "1". In both the player named is the applicant.
void CTestServer::SendClubApplication(CNetSocketLink* link, const ClubCommand& application, bool own) {
  SendClubCommand(link, application.id, application.club, application.from, own ? u"3" : u"1", application.text);
}

// An unknown club counts as level 1, so a caller can go on to ClubMemberLimit without a separate
// check.
uint16_t CTestServer::ClubLevelOf(int32_t club) const {
  const auto it = m_scenario.clubs.find(club);
  return it == m_scenario.clubs.end() ? 1 : it->second.level;
}

// The limit comes from the level's row in the shipped tables. A missing row, or one without a
// positive MaxNum, gives kClubMaxMembers; without that, tables that failed to load would leave no
// room in any club.
uint16_t CTestServer::ClubMemberLimit(uint16_t level) {
  const auto& levels = ShippedClubTables().m_mapGuildLevel;
  const auto row = levels.find(level);
  return row == levels.end() || row->second.MaxNum <= 0 ? kClubMaxMembers : static_cast<uint16_t>(row->second.MaxNum);
}

// Counted afresh from all accounts, members off line included. No total is stored, so a join, a
// leave or a kick needs no second update to keep it right.
uint16_t CTestServer::ClubMemberCount(int32_t club) const {
  uint16_t members = 0;
  for (const TestScenario::Account& a : m_accounts)
    for (int32_t c : a.characters)
      if (c != -1 && ClubOf(c) == club) ++members;
  return members;
}

std::vector<uint8_t> CTestServer::ClubJoinedBody(int32_t club, int32_t character) const {
  // Club, character, experience, name, class, then his presence on line.
  Body joined;
  // The 16-bit 0 after the name is the class, the lowest. It agrees with the 0 that both joining
  // paths store in m_clubClasses before they send this.
  joined.Put<int32_t>(club).Put<int32_t>(character).Put<uint32_t>(m_scenario.CharacterOf(character).experience);
  joined.Text64(NameOf(character)).Put<uint16_t>(0).Zeros(2).Put<double>(0.0).Put<int16_t>(1).Zeros(2);
  return joined.bytes;
}

// The add-friend answer for a character: its name, whether it is on line,
// and its 24-byte status.
std::vector<uint8_t> CTestServer::FriendAdded(int32_t character) {
  const TestScenario::Character c = PlayedCharacter(character);
  const bool online = IsOnLine(character);
  // These fields add up to the 24 bytes announced in front of the block: 1 + 1 + 2 + 4 + 4 + 4 +
  // 8. A field added here has to change that number too.
  Body status;
  status.Put<uint8_t>(c.sex).Put<uint8_t>(0).Put<int16_t>(1).Put<int32_t>(static_cast<int32_t>(c.games));
  status.Put<int32_t>(static_cast<int32_t>(c.wins)).Put<int32_t>(static_cast<int32_t>(c.experience)).Zeros(8);
  return Body()
      .Zeros(8)
      .Put<uint32_t>(static_cast<uint32_t>(character))
      .Text64(NameOf(character))
      .Put<uint8_t>(online ? 1 : 0)
      .Zeros(3)
      .Put<uint32_t>(24)
      .Raw(status.bytes)
      .bytes;
}

// Sends one message for each of the character's mails, in the order they were stored, and nothing
// for an empty mailbox. The date is taken once, when the list is asked for, so all mails of one
// listing carry the same time.
void CTestServer::SendMails(CNetSocketLink* link, int32_t character) {
  const std::string date = DateText();
  for (const Mail& m : m_mails) {
    if (m.receiver != character) continue;
    // The subject area is empty (a terminator); the text follows it.
    Body b;
    b.Zeros(4).Put<uint32_t>(m.id).Zeros(4).Put<int32_t>(m.sender).Text64(m.senderName);
    b.Put<uint32_t>(m.item.serial).Put<uint32_t>(m.item.itemId).Put<uint8_t>(m.read ? 1 : 0).Zeros(1);
    // The 2 is the size in bytes of the lone zero character written as the subject just before the
    // text. A real subject would have to change both.
    b.Put<uint16_t>(2).Zeros(2).Narrow(date, 34);
    Terminated(b.Put<uint16_t>(0), m.text);
    Send(link, BREL_DB2CHAT2C_MAIL, b.bytes);
  }
}

// The board's date field is 47000 plus the message id, so later messages get later values: id 3
// gives 47003. The text is sent without a closing zero, and only the count before it tells where
// it ends. The operation distinguishes a message shown from one deleted, which is 2.
void CTestServer::SendClubBoard(CNetSocketLink* link, int32_t club, const Note& note, uint8_t operation) {
  Body b;
  b.Zeros(4).Put<int32_t>(club).Put<double>(47000.0 + note.id).Text64(note.author).Put<uint32_t>(note.id);
  b.Put<uint8_t>(note.kind).Put<uint8_t>(operation).Put<uint16_t>(static_cast<uint16_t>(note.text.size()));
  for (char16_t c : note.text) b.Put<char16_t>(c);
  Send(link, kClubBoard, b.bytes);
}

// Looks up the mask of rights for the character's class and tests one bit, so right 4 tests the
// value 16. The club is not part of the question: a class 4 of another club passes as well, so
// callers first make sure that the character belongs to the club concerned.
bool CTestServer::HasClubRight(int32_t character, int bit) const {
  return (ShippedClubTables().GetDutyRight(ClubClassOf(character)) & (1 << bit)) != 0;
}

// A board message deleted (rights 8 for a note, 10 for the placard): every
// member on line is told with operation 2; an id the board lacks is logged.
void CTestServer::DeleteClubBoardMessage(int32_t club, uint32_t message, int32_t by) {
  // Only this club's board is searched, so the id of another club's message is not found. Looking
  // up a club without a board creates an empty one, which does no more than lead to the log line
  // below.
  std::vector<Note>& board = m_boards[club];
  auto it = std::find_if(board.begin(), board.end(), [&](const Note& n) { return n.id == message; });
  if (it == board.end()) {
    Log("club %d board message %u to delete by %d not found", club, message, by);
    return;
  }
  // Kind 1 is the placard and needs its own right; other kinds count as notes. The kind is known
  // only once the message is found, so this check cannot come earlier.
  if (!HasClubRight(by, it->kind == 1 ? 10 : 8)) {
    Log("club %d board message %u: %d may not delete it", club, message, by);
    // The method is given a character and no link, so the refusal looks his connection up again
    // and is dropped if he has none.
    if (CNetSocketLink* link = LinkOfCharacter(by)) Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(kErrNoRight).bytes);
    return;
  }
  // Copied out before the erase, because the iterator dies with the entry while the members still
  // have to be sent its id, author and text.
  const Note gone = *it;
  board.erase(it);
  Log("club %d board message %u deleted by %d", club, message, by);
  for (auto& [other, p] : m_peers)
    if (p.loggedIn && !p.dead && p.role == Role::FrontEnd && ClubOf(CharacterOfPeer(p)) == club)
      SendClubBoard(other, club, gone, 2);
}

// Returns true when the id is one of the relay's, even if the request was too short, refused or
// ignored; false leaves it to the caller. A case usually reads its fields, checks them, changes
// the stored state, logs and then answers. Offsets count from the start of the body. Handlers
// reading body[...] directly must check the length first, while TextAt and U32At check it
// themselves.
bool CTestServer::OnCommunityRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                     Peer& peer) {
  const int32_t me = CharacterOfPeer(peer);
  switch (id) {
    case 0x304d: {  // a normal line to the channel: to every client logged in
      // The channel at 4 and the byte at 6 are read directly, so they must exist. The text begins
      // at 8, and a body of exactly 8 bytes is an empty line.
      if (length < 8) return true;
      const uint16_t channel = yb::LoadLE<uint16_t>(body + 4);
      const std::u16string text = TextAt(body, length, 8, 127);
      Log("chat from %d on channel %u", me, channel);
      // The sender is not left out, so he gets his own line back like everyone else. The byte at 6
      // is passed on to the receivers unchanged.
      for (auto& [other, p] : m_peers) {
        if (!p.loggedIn || p.dead || p.role != Role::FrontEnd) continue;
        Body b;
        b.Put<uint16_t>(channel).Zeros(2).Put<int32_t>(me).Text64(NameOf(me)).Put<uint8_t>(body[6]).Zeros(3);
        Send(other, BREL_CHAT2F2C_MSG_LOBBYWITHOUTROOM, Terminated(b, text).bytes);
      }
      return true;
    }
    case 0x303a: {  // a line to a list of players (the room's): to each of them on line, by player or character id
      if (length < 8) return true;
      const uint16_t count = yb::LoadLE<uint16_t>(body + 4);
      const uint32_t textAt = 8u + 4u * count;
      // Both tests guard the id reads in the loop below. The most allowed, six ids, fills bytes 8
      // to 31 and puts the text at 32; a count whose ids would run past the body drops the line.
      if (count > 6 || textAt > length) return true;
      const std::u16string text = TextAt(body, length, textAt, 127);
      std::set<CNetSocketLink*> sent;
      for (uint16_t i = 0; i < count; ++i) {
        // Inside this loop id is the listed player, not the message id of the switch.
        const uint32_t id = yb::LoadLE<uint32_t>(body + 8 + 4 * i);
        for (auto& [other, p] : m_peers) {
          if (!p.loggedIn || p.dead || p.role != Role::FrontEnd || id == 0) continue;
          // A listed id may be a player id or a character id, and either match will do.
          if (p.player != id && static_cast<uint32_t>(CharacterOfPeer(p)) != id) continue;
          // Remembers the links already served, so a client listed twice, or once under each kind
          // of id, gets the line once.
          if (!sent.insert(other).second) continue;
          Log("room chat from %d to %d", me, CharacterOfPeer(p));
          Body b;
          b.Zeros(4).Put<int32_t>(me).Text64(NameOf(me)).Put<uint8_t>(body[7]).Zeros(3);
          Send(other, BREL_CHAT2F2C_MSG, Terminated(b, text).bytes);
        }
      }
      return true;
    }
    case 0x3064: {  // a whisper to a character by name
      const std::u16string name = TextAt(body, length, 4, 32);
      const int32_t to = CharacterByName(name);
      CNetSocketLink* target = LinkOfCharacter(to);
      if (!target && to != -1 && IsOnLine(to)) {
        // Held on line without a client of his: the whisper reaches him,
        // nobody answers it.
        Log("whisper from %d to %s (held on line)", me, yb::Utf16ToUtf8(name).c_str());
        return true;
      }
      if (!target) {
        Body b;
        for (char16_t c : name) b.Put<char16_t>(c);
        // The name the sender asked for is sent back, closed by a zero, so his client can say who
        // was not reached.
        Send(link, BREL_CHAT2F2C_MSG_NAME_ERROR, Body().Zeros(4).Raw(b.bytes).Put<uint16_t>(0).bytes);
        return true;
      }
      Log("whisper from %d to %s", me, yb::Utf16ToUtf8(name).c_str());
      Body b;
      // Uses the room line's message with a 3 where that one carries a byte of its request. The
      // request holds the name at 4, one byte at 68 and the text at 72; a body that ends sooner
      // gives 0 for the byte and an empty text.
      b.Zeros(4).Put<int32_t>(me).Text64(NameOf(me)).Put<uint8_t>(3).Put<uint8_t>(length > 68 ? body[68] : 0).Zeros(2);
      Send(target, BREL_CHAT2F2C_MSG, Terminated(b, TextAt(body, length, 72, 127)).bytes);
      return true;
    }
    case 0x302f:
    case 0x3030:
    case 0x302c:
    case 0x302d: {  // a friend (0x302f, 0x3030) or a block (0x302c, 0x302d) by character id or name
      // Four requests share one path. byId decides whether offset 8 holds a character id or a
      // name, and asFriend picks the answer messages and the flag stored. A typed name goes
      // through the forgiving search, unlike the exact one whispers use.
      const bool byId = id == 0x302f || id == 0x302c, asFriend = id == 0x302f || id == 0x3030;
      const int32_t other =
          byId ? static_cast<int32_t>(U32At(body, length, 8)) : CharacterByTypedName(TextAt(body, length, 8, 32));
      // Nobody befriends or blocks himself, nor another character of his
      // own account. The refusal's code says which: 1 no such player, 2
      // the own account.
      const uint32_t refusal = other == -1 ? 1 : SameAccount(other, me) ? 2 : 0;
      // The code was chosen with -1 tested before SameAccount, because an empty character slot
      // also holds -1 and an unknown name would otherwise pass for one of the asker's own account.
      if (refusal != 0) {
        // It carries the asked player's name, as the add answers do.
        const std::u16string name = byId ? (other == -1 ? std::u16string() : NameOf(other)) : TextAt(body, length, 8, 32);
        Log("%s %s refused for %d (%u)", asFriend ? "friend" : "block",
            byId ? std::to_string(other).c_str() : yb::Utf16ToUtf8(name).c_str(), me, refusal);
        Send(link, asFriend ? BREL_DB2CHAT2F2C_ADDFRIEND_ERROR : BREL_DB2CHAT2F2C_ADDENEMY_ERROR,
             Body().Zeros(4).Put<uint32_t>(refusal).Text64(name).bytes);
        return true;
      }
      // There is one entry for each pair, true for a friend and false for a block. Blocking a
      // friend therefore ends the friendship, and befriending a blocked player ends the block. The
      // other player's own list is not touched.
      m_relations[me][other] = asFriend;
      Log("%s %d added by %d", asFriend ? "friend" : "block", other, me);
      if (asFriend)
        Send(link, BREL_DB2CHAT2F2C_ADDFRIEND_OK, FriendAdded(other));
      else
        // The block answer ends in a flag byte after the name (not used), without
        // which the client drops it as cut short.
        Send(link, BREL_DB2CHAT2F2C_ADDENEMY_OK,
             Body().Zeros(8).Put<int32_t>(other).Text64(NameOf(other)).Put<uint8_t>(0).Zeros(3).bytes);
      return true;
    }
    case 0x302e:
    case 0x3031: {  // a friend deleted (0x302e) or a blocked player released (0x3031), by character id
      const bool asFriend = id == 0x302e;
      const int32_t other = static_cast<int32_t>(U32At(body, length, 8));
      auto& mine = m_relations[me];
      auto it = mine.find(other);
      // The kind must match as well as the id: a request to delete a friend does not release a
      // block on the same player, and is answered as an error.
      if (it == mine.end() || it->second != asFriend) {
        Log("%s %d to delete not held by %d", asFriend ? "friend" : "block", other, me);
        Send(link, asFriend ? BREL_DB2CHAT2F2C_DELFRIEND_ERROR : BREL_DB2CHAT2F2C_DELENEMY_ERROR,
             Body().Zeros(4).Put<uint32_t>(1).bytes);
        return true;
      }
      mine.erase(it);
      Log("%s %d deleted by %d", asFriend ? "friend" : "block", other, me);
      Send(link, asFriend ? BREL_DB2CHAT2F2C_DELFRIEND_OK : BREL_DB2CHAT2F2C_DELENEMY_OK,
           Body().Zeros(8).Put<int32_t>(other).Text64(NameOf(other)).bytes);
      return true;
    }
    case 0x1073: {  // a character id by name: 0 found, 1 no such player
      const std::u16string name = TextAt(body, length, 4, 32);
      // The exact search, so capitals count here. The answer repeats the name asked for, and with
      // the code 1 the id it carries is -1.
      const int32_t character = CharacterByName(name);
      Send(link, BREL_S2C_GET_CHARID,
           Body()
               .Zeros(4)
               .Text64(name)
               .Put<int32_t>(character)
               .Put<uint32_t>(character == -1 ? 1 : 0)
               .bytes);
      return true;
    }
    case 0x3068: {  // room in the receiver's mailbox: 10, less the mails held
      const int32_t receiver = static_cast<int32_t>(U32At(body, length, 4));
      // Every stored mail of the receiver counts, read or not. Only deleting one makes room again.
      const auto held = std::count_if(m_mails.begin(), m_mails.end(), [&](const Mail& m) { return m.receiver == receiver; });
      Send(link, BREL_DB2C_CHECKLIMIT_MAIL,
           Body().Zeros(4).Put<int32_t>(receiver).Put<uint16_t>(10).Put<uint16_t>(static_cast<uint16_t>(held)).bytes);
      return true;
    }
    case 0x305d: {  // a mail, with an owned item as a gift when it names one
      // The fixed part ends at 84, where the subject begins; its length at 80 is read directly
      // below.
      if (length < 84) return true;
      Mail m;
      // Mails, club invitations and applications draw their ids from this one counter, so an id
      // names only one of the three. A mail refused further down has still used its number.
      m.id = m_nextMail++;
      m.sender = me;
      m.senderName = NameOf(me);
      m.receiver = static_cast<int32_t>(U32At(body, length, 72));
      const uint32_t item = U32At(body, length, 76);
      const uint16_t subjectBytes = yb::LoadLE<uint16_t>(body + 80);
      // The text follows the subject, whose length is given in bytes: 12 bytes of subject put the
      // text at 96. The subject itself is not kept.
      m.text = TextAt(body, length, 84u + subjectBytes, 2000);
      if (item != 0) {
        // The gift leaves the giver's live inventory (the scenario's items
        // and what the shops sold or handed over since).
        auto& live = ShopStateOf(me).items;
        auto it = live.find(item);
        if (it == live.end()) {
          // The mail has not been stored yet, so a refusal here leaves nothing behind and the
          // inventory as it was.
          Send(link, kSendMailError, Body().Zeros(4).Put<uint32_t>(item).Put<uint32_t>(1).bytes);
          return true;
        }
        // The item is copied into the mail before the erase destroys it. From here until the mail
        // is read, the mail holds the item.
        m.item = it->second;
        live.erase(it);
        // The scenario's own list of the giver's items has to lose it too, or the gift would still
        // be listed there as his.
        auto& listed = m_scenario.items[me];
        listed.erase(std::remove_if(listed.begin(), listed.end(), [&](const TestScenario::Item& i) { return i.serial == item; }),
                     listed.end());
      }
      Log("mail %u from %d to %d (item %u)", m.id, m.sender, m.receiver, m.item.serial);
      // Stored before the receiver is told, so that the mail is there when his client asks for the
      // list.
      m_mails.push_back(m);
      Send(link, kSendMailOk, Body().Zeros(4).Put<uint32_t>(m.id).Put<uint32_t>(0).bytes);
      // A receiver off line is told nothing now; the mail waits and comes with his next list
      // request.
      if (CNetSocketLink* target = LinkOfCharacter(m.receiver))
        Send(target, BREL_S2C_NEW_MAIL, Body().Zeros(4).Put<int32_t>(m.receiver).bytes);
      return true;
    }
    case 0x3061: {  // a mail to the game masters: its subject and body, logged
      if (length < 76) return true;
      // Both lengths are in bytes and are halved into character counts. A subject of 10 bytes is 5
      // characters at 76, and the body then begins at 86. The mail is only logged: it is not
      // stored and the sender gets no answer.
      const uint32_t subjectBytes = yb::LoadLE<uint16_t>(body + 72), bodyBytes = yb::LoadLE<uint16_t>(body + 74);
      const std::u16string subject = TextAt(body, length, 76, subjectBytes / 2);
      const std::u16string text = TextAt(body, length, 76 + subjectBytes, bodyBytes / 2);
      Log("GM mail from %d: \"%s\": %s", me, yb::Utf16ToUtf8(subject).c_str(), yb::Utf16ToUtf8(text).c_str());
      return true;
    }
    case 0x305c:  // the mail list
      SendMails(link, me);
      return true;
    case 0x305e: {  // a mail read: its gift goes to the reader once
      const uint32_t mail = U32At(body, length, 12);
      for (Mail& m : m_mails) {
        // The id alone is not enough: the mail must also be addressed to the reader, or one player
        // could open another's mail and take its gift.
        if (m.id != mail || m.receiver != me) continue;
        m.read = true;
        // A flag apart from read keeps the gift from being handed over again each time the mail is
        // opened. The item stays in the mail as well, so later listings still show it. A mail
        // without a gift is marked read and gets no answer.
        if (m.item.serial != 0 && !m.delivered) {
          m.delivered = true;
          ShopStateOf(me).items[m.item.serial] = m.item;
          Log("gift %u of mail %u handed to %d (item %u)", m.item.serial, mail, me, m.item.itemId);
          Send(link, kRecvItemOk, Body().Zeros(4).Put<uint32_t>(mail).Raw(ItemBlock(m.item)).bytes);
        }
      }
      return true;
    }
    case 0x3067: {  // a mail deleted
      const uint32_t mail = U32At(body, length, 12);
      Log("mail %u deleted by %d", mail, me);
      // Only the receiver's own mail goes. A gift he has not taken by reading goes with it, since
      // the mail was its only holder. No answer is sent.
      m_mails.erase(std::remove_if(m_mails.begin(), m_mails.end(),
                                   [&](const Mail& m) { return m.id == mail && m.receiver == me; }),
                    m_mails.end());
      return true;
    }
    case 0x80af: {  // a club's information
      // This request and the members' one have the club id at 8, where most other club requests
      // have it at 4.
      const int32_t club = static_cast<int32_t>(U32At(body, length, 8));
      auto it = m_scenario.clubs.find(club);
      if (it == m_scenario.clubs.end()) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(1).bytes);
        return true;
      }
      const uint16_t members = ClubMemberCount(club);
      Body base;
      // The block is built front to back and its later fields have fixed offsets, so the order and
      // width of what is put here matter.
      base.Put<int32_t>(club).Text64(yb::Utf8ToUtf16(it->second.name)).Zeros(4).Text64(NameOf(it->second.leader));
      base.Put<uint32_t>(it->second.points).Put<uint32_t>(it->second.coins).Put<uint32_t>(it->second.emblem);
      base.Put<uint16_t>(it->second.level);
      // The club's wins at 184: its members' wins together.
      uint32_t wins = 0;
      for (const TestScenario::Account& a : m_accounts)
        for (int32_t c : a.characters)
          if (c != -1 && ClubOf(c) == club) wins += PlayedCharacter(c).wins;
      // Pads up to offset 184 from whatever has been written so far. The size is unsigned, so
      // fields that already ran past 184 would make the difference wrap to a huge count; the same
      // holds for the 200 below.
      base.Zeros(184 - base.bytes.size()).Put<uint32_t>(wins);
      // The uniform of each sex at 200 (boys) and 248 (girls), the attribute levels after them.
      base.Zeros(200 - base.bytes.size());
      // Two runs of 12 item ids, 48 bytes each, which is why the second sex begins 48 bytes after
      // the first, at 248.
      for (int32_t item : it->second.uniform) base.Put<int32_t>(item);
      for (uint8_t level : it->second.attributes) base.Put<uint8_t>(level);
      // What the next level needs and the member limit, from the club's
      // level row (a level-up takes the next row's the same way).
      const auto& levels = ShippedClubTables().m_mapGuildLevel;
      const auto row = levels.find(it->second.level);
      // Without a row for the level the needs are a default-made record. The member limit does not
      // depend on it, as ClubMemberLimit has a fallback of its own.
      const SGuildLevelInfo need = row == levels.end() ? SGuildLevelInfo{} : row->second;
      Body limits;
      limits.Put<uint16_t>(members).Put<uint16_t>(static_cast<uint16_t>(need.ReqNum)).Put<uint16_t>(ClubMemberLimit(it->second.level));
      limits.Zeros(2).Put<int32_t>(need.ReqItem).Put<uint32_t>(static_cast<uint32_t>(need.ReqPoint));
      limits.Put<uint16_t>(static_cast<uint16_t>(need.ReqItemCount)).Zeros(2);
      for (uint8_t most : need.PropMax) limits.Put<uint8_t>(most);
      // The stock sentence is put into the answer only. The club's own comment stays empty.
      const std::u16string comment = it->second.comment.empty() ? u"A club of the test server." : it->second.comment;
      Body b;
      b.Zeros(4).Raw(base.bytes).Raw(limits.bytes).Put<uint16_t>(static_cast<uint16_t>(comment.size())).Zeros(2);
      for (char16_t c : comment) b.Put<char16_t>(c);
      Send(link, kClubInfo, b.bytes);
      return true;
    }
    case 0x80ad: {  // a club's members
      const int32_t club = static_cast<int32_t>(U32At(body, length, 8));
      // The records are collected first because their count goes in front of them and is known
      // only after the loop.
      Body records;
      uint16_t count = 0;
      for (const TestScenario::Account& a : m_accounts)
        for (int32_t c : a.characters) {
          if (c == -1 || ClubOf(c) != club) continue;
          // The points are made up from the place in the list: 10 for the first member, 20 for the
          // second, 30 for the third.
          records.Raw(ClubMemberRecord(c, club, 10 * (count + 1)));
          ++count;
        }
      Send(link, kClubMembers, Body().Zeros(4).Put<int32_t>(club).Put<uint16_t>(count).Zeros(2).Raw(records.bytes).bytes);
      return true;
    }
    case 0x80a1: {  // the club screen opened: the board as it stands
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      // One message for each note in the order posted, and none at all for an empty board.
      for (const Note& n : m_boards[club]) SendClubBoard(link, club, n);
      return true;
    }
    case 0x80a2:
      // Taken as handled although there is nothing to do. Left to the default case it would return
      // false and go back to the caller as unknown.
      return true;
    case 0x8093: {  // a club's creation: made from what the request carries, told to every client
      if (length < 184) return true;
      const uint32_t emblem = U32At(body, length, 8);
      const uint32_t serial = U32At(body, length, 4);  // the founding card's item serial
      // The uniforms are two rows of 12 ids from offset 16. Slot 2 of the second row is index 14
      // and lies at 72; the last id ends at 112, where the name begins.
      auto item = [&](int sex, int slot) { return static_cast<int32_t>(U32At(body, length, 16 + 4 * (12 * sex + slot))); };
      const std::u16string name = TextAt(body, length, 112, 31);
      const uint32_t commentChars = U32At(body, length, 180);
      // The announced count is capped before it is used, and TextAt stops sooner at a zero or the
      // end of the body, so a wrong count cannot read past the request.
      const std::u16string comment = TextAt(body, length, 184, std::min<uint32_t>(commentChars, 201));
      Log("club creation by %d: \"%s\", emblem front %u back %u, boys %d %d %d, girls %d %d %d", me,
          yb::Utf16ToUtf8(name).c_str(), emblem >> 16, emblem & 0xFFFF, item(0, 2), item(0, 3), item(0, 5), item(1, 2),
          item(1, 3), item(1, 5));
      // The founding card must be the creator's own, and is used up.
      ShopCharacter& shop = ShopStateOf(me);
      auto card = shop.items.find(serial);
      // The serial must be in the creator's own live inventory, be the founding card's item type
      // and have at least one left.
      const bool hasCard = card != shop.items.end() && card->second.itemId == 8518 && card->second.count >= 1;
      const bool taken = std::any_of(m_scenario.clubs.begin(), m_scenario.clubs.end(),
                                     [&](const auto& c) { return yb::Utf8ToUtf16(c.second.name) == name; });
      // The first reason that fits is the one reported: 5 already in a club, 3 no card, 8 a name
      // under two characters or already taken, 9 an emblem with its front or back half zero.
      uint32_t refusal = 0;
      if (ClubOf(me) != -1)
        refusal = 5;
      else if (!hasCard)
        refusal = 3;
      else if (name.size() < 2 || taken)
        refusal = 8;
      else if ((emblem >> 16) == 0 || (emblem & 0xFFFF) == 0)
        refusal = 9;
      if (refusal != 0) {
        Log("club creation by %d refused (error %u)", me, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      // The card is spent only after every check has passed, so a refused creation costs nothing.
      // Past the refusal hasCard is known to be true, which is what makes the iterator valid here.
      if (--card->second.count <= 0) shop.items.erase(card);
      // Ids made here start at 501 and follow the highest in use, which is the map's last key.
      // With 12 as the highest the new club is 501; with 501 it is 502.
      const int32_t club = m_scenario.clubs.empty() ? 501 : std::max(501, m_scenario.clubs.rbegin()->first + 1);
      TestScenario::Club& made = m_scenario.clubs[club];
      made.leader = me;
      made.name = yb::Utf16ToUtf8(name);
      made.emblem = emblem;
      made.listed = true;
      for (int sex = 0; sex < 2; ++sex)
        for (int slot = 0; slot < 12; ++slot) made.uniform[static_cast<size_t>(12 * sex + slot)] = item(sex, slot);
      made.comment = comment;
      // Both entries are needed. ClubOf reads the first. The second outranks a class the scenario
      // may have given the founder, which ClubClassOf would otherwise return before it looks at
      // the club's leader.
      m_clubMoves[me] = club;
      m_clubClasses[me] = 4;
      Log("club %d \"%s\" created by %d with card %u", club, made.name.c_str(), me, serial);
      // Every client on line adds the club's row to its list of all clubs.
      Body row;
      row.Zeros(4).Put<int32_t>(club).Put<int32_t>(me).Zeros(4).Put<uint32_t>(emblem).Text64(name);
      row.Zeros(4).Put<double>(0.0).Put<uint16_t>(0).Put<uint16_t>(ClubMemberLimit(made.level));
      for (const auto& [other, p] : m_peers)
        if (p.loggedIn && !p.dead && p.role == Role::FrontEnd) Send(other, kClubCreateOk, row.bytes);
      return true;
    }
    case 0x80a3: {  // a board message to every member on line
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      // The kind at 20 is read directly and the text begins at 24, hence the length. Any member
      // may post on his own club's board; rights are asked for only when deleting.
      if (length < 24 || ClubOf(me) != club) return true;
      if (body[20] == 2) {  // a delete of the note or placard by its message id
        DeleteClubBoardMessage(club, U32At(body, length, 12), me);
        return true;
      }
      const uint32_t chars = std::min<uint32_t>(U32At(body, length, 16), 1000);
      Note n;
      // One counter serves the boards of all clubs, so a message id is not used twice, even after
      // a delete.
      n.id = m_nextNote++;
      n.kind = body[20] == 11 ? 1 : 0;  // 11 the placard, 12 a note
      n.author = NameOf(me);
      n.text = TextAt(body, length, 24, chars);
      // Stored first, then sent to the members on line. The author is among them and sees his
      // message by that same broadcast.
      m_boards[club].push_back(n);
      Log("club %d board message %u by %d", club, n.id, me);
      for (auto& [other, p] : m_peers)
        if (p.loggedIn && !p.dead && p.role == Role::FrontEnd && ClubOf(CharacterOfPeer(p)) == club)
          SendClubBoard(other, club, n);
      return true;
    }
    case 0x8097: {  // a leader's invitation by name: mailed to a character of no club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const int32_t invited = CharacterByName(TextAt(body, length, 12, 32));
      // All four must hold: the name exists, the invited character has no club, the sender is of
      // class 4, and it is his own club he invites to. Whatever fails, the answer is the same
      // error 1.
      if (invited == -1 || ClubOf(invited) != -1 || ClubClassOf(me) != 4 ||
          ClubOf(me) != club) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(1).bytes);
        return true;
      }
      // The invitation is a club command of the invited character's
      // mailbox: pushed when it is on line, listed on its command list.
      ClubCommand command;
      command.id = m_nextMail++;
      command.club = club;
      command.from = me;
      command.to = invited;
      // Kept even when the invited character is on line and gets it pushed below, because his
      // answer is looked up in this list by the command id.
      m_clubInvitations.push_back(command);
      Log("club %d invites %d (command %u)", club, invited, command.id);
      Send(link, kClubInviteOk, Body().Zeros(4).Put<uint32_t>(command.id).bytes);
      if (CNetSocketLink* target = LinkOfCharacter(invited))
        SendClubCommand(target, command.id, club, me, u"4",
                        u"An invitation to the club " + yb::Utf8ToUtf16(m_scenario.clubs[club].name) + u".");
      return true;
    }
    case 0x8094: {  // an application letter to a club: the applicant told its mail id, the letter logged
      const int32_t club = static_cast<int32_t>(U32At(body, length, 8));
      const uint32_t chars = U32At(body, length, 12);
      // An unknown club gives 14. If the club exists, the only other reason is that the applicant
      // already has one, which gives 5.
      if (!m_scenario.clubs.count(club) || ClubOf(me) != -1) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(m_scenario.clubs.count(club) ? 5 : 14).bytes);
        return true;
      }
      ClubCommand application;
      application.id = m_nextMail++;
      application.club = club;
      application.from = me;
      application.text = TextAt(body, length, 16, std::min<uint32_t>(chars, 256));
      // Kept until it is withdrawn or answered, so members who log in later still find it on their
      // command list.
      m_clubApplications.push_back(application);
      Log("club %d application by %d (mail %u): %s", club, me, application.id, yb::Utf16ToUtf8(application.text).c_str());
      // This id is what the applicant sends to withdraw the letter and what a member sends to
      // answer it.
      Send(link, kClubJoinMailOk, Body().Zeros(4).Put<uint32_t>(application.id).bytes);
      // A club command in the mailbox of each member on line who may answer it.
      for (auto& [other, p] : m_peers)
        if (p.loggedIn && !p.dead && p.role == Role::FrontEnd && ClubOf(CharacterOfPeer(p)) == club &&
            HasClubRight(CharacterOfPeer(p), 0))
          SendClubApplication(other, application, false);
      return true;
    }
    case 0x80a9: {  // a member's attribute bonus: the clubs here have no attribute levels, so above them
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      Log("club %d attribute bonus of %d refused (mask 0x%x): above the club's levels", club, me,
          U32At(body, length, 12));
      // The refusal does not depend on the request: the mask is read for the log alone, and 37 is
      // the same code as kErrAboveLimit.
      Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(37).bytes);
      return true;
    }
    case 0x80ac: {  // the club commands of the character: its invitations
      for (const ClubCommand& c : m_clubInvitations)
        if (c.to == me)
          SendClubCommand(link, c.id, c.club, c.from, u"4",
                          u"An invitation to the club " + yb::Utf8ToUtf16(m_scenario.clubs[c.club].name) + u".");
      // Applications appear to two sides: the applicant sees his own, and members with right 0 see
      // those made to their club. The else keeps one application from being listed both ways for
      // the same character.
      for (const ClubCommand& a : m_clubApplications)
        if (a.from == me)
          SendClubApplication(link, a, true);
        else if (ClubOf(me) == a.club && HasClubRight(me, 0))
          SendClubApplication(link, a, false);
      // Sent also when no command was listed, so the client is told the end in that case too.
      Send(link, kClubCommandsEnd, Body().Zeros(4).Put<int32_t>(me).bytes);
      return true;
    }
    case 0x8099: {  // an invitation answered (4 accept, else decline): a new member told to the club
      const uint32_t command = U32At(body, length, 8);
      // A body too short to hold the answer gives 0, which counts as declining.
      const uint16_t answer = length >= 20 ? yb::LoadLE<uint16_t>(body + 16) : 0;
      // The command must have been sent to this very character; knowing another's command id is
      // not enough to use it.
      auto it = std::find_if(m_clubInvitations.begin(), m_clubInvitations.end(),
                             [&](const ClubCommand& c) { return c.id == command && c.to == me; });
      // Someone who has joined a club since gets 5, and the invitation stays on his list. One that
      // is not found gives 14.
      if (it == m_clubInvitations.end() || ClubOf(me) != -1) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(it == m_clubInvitations.end() ? 14 : 5).bytes);
        return true;
      }
      // The club id is copied because the erase below ends the iterator. The invitation is used up
      // by either answer.
      const int32_t club = it->club;
      m_clubInvitations.erase(it);
      if (answer != 4) {
        Log("club %d invitation declined by %d", club, me);
        return true;
      }
      // Stored before the message goes out: SendToClub asks ClubOf, so the new member is reached
      // by his own joining message as well.
      m_clubMoves[me] = club;
      m_clubClasses[me] = 0;
      Log("club %d joined by %d", club, me);
      SendToClub(club, kClubJoinOk, ClubJoinedBody(club, me));
      return true;
    }
    case 0x809a: {  // a member leaves its club (the leader may not): told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      // The code is 4 when he is not in the club he names. A leader, class 4, gets 43 and has to
      // hand the leadership over before he can go.
      if (ClubOf(me) != club || club == -1 || ClubClassOf(me) == 4) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(ClubOf(me) != club ? 4 : 43).bytes);
        return true;
      }
      Log("club %d left by %d", club, me);
      // He is stored as having no club rather than erased, so that the scenario's club does not
      // come back for him. Since he is no member any more, the message below names him as the
      // extra receiver.
      m_clubMoves[me] = -1;
      m_clubClasses.erase(me);
      SendToClub(club, kClubExitOk, Body().Zeros(4).Put<int32_t>(club).Put<int32_t>(me).Zeros(4).bytes, me);
      return true;
    }
    case 0x809b: {  // a member kicked out by the leader or an officer: told to the club, he among them
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const int32_t kicked = static_cast<int32_t>(U32At(body, length, 12));
      const uint8_t cls = ClubClassOf(me);
      // The one kicked must be of a lower class than the one who kicks. A leader (4) can remove an
      // officer (3), an officer cannot remove another, and nobody can remove himself.
      if (ClubOf(me) != club || club == -1 || (cls != 4 && cls != 3) || kicked == me || ClubOf(kicked) != club ||
          ClubClassOf(kicked) >= cls) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(20).bytes);
        return true;
      }
      Log("club %d member %d kicked out by %d", club, kicked, me);
      // Sent while he is still a member, so he receives it with the rest. Only then is the move
      // stored, and the exit message after it has to name him to reach him.
      SendToClub(club, kClubKickOk,
                 Body().Zeros(4).Put<int32_t>(club).Put<int32_t>(me).Put<int32_t>(kicked).Text64(NameOf(kicked)).bytes);
      m_clubMoves[kicked] = -1;
      m_clubClasses.erase(kicked);
      SendToClub(club, kClubExitOk, Body().Zeros(4).Put<int32_t>(club).Put<int32_t>(kicked).Zeros(4).bytes, kicked);
      return true;
    }
    case 0x3045:    // a line to the club: to every member on line
    case 0x80d0: {  // a line to the club's official channel, marked for the officers
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      // The text begins at 12, so a shorter body is dropped. Only a member may speak to the club;
      // a line from anyone else is ignored without an error.
      if (length < 12 || club == -1 || ClubOf(me) != club) return true;
      const std::u16string text = TextAt(body, length, 12, 127);
      // The official line goes to the same members as the normal one. The flag is the only
      // difference, and what is shown is left to the client.
      const uint8_t officers = id == 0x80d0 ? 1 : 0;
      Log("club %s from %d to club %d", officers ? "official chat" : "chat", me, club);
      Body b;
      b.Zeros(4).Put<int32_t>(club).Put<int32_t>(me).Text64(NameOf(me)).Put<uint8_t>(officers).Zeros(3);
      SendToClub(club, kClubChat, Terminated(b, text).bytes);
      return true;
    }
    case 0x80a0: {  // a member's new class by name, set by the leader: told to every member on line
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const int32_t member = CharacterByName(TextAt(body, length, 12, 32));
      // The class follows the name field, 12 + 64 = 76. A body too short for it gives 0xffff,
      // which the check below turns away as no valid class.
      const uint16_t cls = length >= 78 ? yb::LoadLE<uint16_t>(body + 76) : 0xffff;
      // Only 0, 1 and 3 can be given here. Class 4 passes by the handing over of the leadership
      // alone, which takes it from the old leader in the same step; allowing it here would make a
      // second one.
      if (member == -1 || member == me || ClubOf(member) != club || ClubClassOf(me) != 4 ||
          ClubOf(me) != club || (cls != 0 && cls != 1 && cls != 3)) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(1).bytes);
        return true;
      }
      m_clubClasses[member] = static_cast<uint8_t>(cls);
      Log("club %d member %d now of class %u", club, member, cls);
      for (auto& [other, p] : m_peers)
        if (p.loggedIn && !p.dead && p.role == Role::FrontEnd && ClubOf(CharacterOfPeer(p)) == club)
          Send(other, kClubRankOk, Body().Put<int32_t>(club).Put<int32_t>(member).Put<uint16_t>(cls).Zeros(2).bytes);
      return true;
    }
    case 0x809c: {  // the leadership handed to a member by name: told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const int32_t heir = CharacterByName(TextAt(body, length, 12, 32));
      // Checked in order: the right to hand over, that the name exists, that it is another member
      // of the same club. A stranger to the club therefore learns only that he has no right.
      uint32_t refusal = 0;
      if (ClubOf(me) != club || club == -1 || !HasClubRight(me, 4))
        refusal = kErrNoRight;
      else if (heir == -1)
        refusal = kErrNoCharacter;
      else if (heir == me || ClubOf(heir) != club)
        refusal = kErrNotMember;
      if (refusal != 0) {
        Log("club %d leadership from %d refused (error %u)", club, me, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      // The three changes belong together. Without the stored 3 the old leader would keep class 4
      // and its rights, and without the new leader id the information page would still name him.
      m_clubClasses[heir] = 4;
      m_clubClasses[me] = 3;
      m_scenario.clubs[club].leader = heir;
      Log("club %d led by %d now, %d an officer", club, heir, me);
      SendToClub(club, kClubResignOk, Body().Zeros(4).Put<int32_t>(heir).Put<int32_t>(me).Zeros(4).bytes);
      return true;
    }
    case 0x809d:    // the club's disbanding started (it is never carried out here)
    case 0x809e: {  // and cancelled: told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      if (ClubOf(me) != club || club == -1 || !HasClubRight(me, 6)) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(kErrNoRight).bytes);
        return true;
      }
      // Neither request stores anything; they only tell the members. A cancel is therefore
      // answered in the same way whether or not a disbanding was started.
      const bool start = id == 0x809d;
      Log("club %d disbanding %s by %d", club, start ? "started" : "cancelled", me);
      if (start)
        SendToClub(club, kClubEraseOk, Body().Put<int32_t>(club).Put<uint32_t>(0).bytes);
      else
        SendToClub(club, kClubCancelEraseOk, Body().Zeros(4).Put<int32_t>(club).bytes);
      return true;
    }
    case 0x80a8: {  // the club's emblem and comment (a count of 0xFFFF keeps the comment): told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const uint32_t emblem = U32At(body, length, 12);
      // A body that ends before the count is treated as 0xFFFF, which keeps the comment. A count
      // of 0 does something else: it empties the comment, and the information page then shows its
      // stock sentence.
      const uint16_t chars = length >= 18 ? yb::LoadLE<uint16_t>(body + 16) : 0xFFFF;
      auto it = m_scenario.clubs.find(club);
      uint32_t refusal = 0;
      // The end of the map is tested first and stops the chain, so past the refusal the iterator
      // points at a real club. A comment over 200 characters is refused, not cut.
      if (it == m_scenario.clubs.end() || ClubOf(me) != club || !HasClubRight(me, 14))
        refusal = kErrNoRight;
      else if (chars != 0xFFFF && chars > 200)
        refusal = kErrCommentLong;
      if (refusal != 0) {
        Log("club %d information change by %d refused (error %u)", club, me, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      TestScenario::Club& c = it->second;
      // An emblem with either half zero is not taken and the old one stays, while the comment may
      // still change in the same request.
      if ((emblem >> 16) != 0 && (emblem & 0xFFFF) != 0) c.emblem = emblem;
      if (chars != 0xFFFF) c.comment = TextAt(body, length, 20, chars);
      Log("club %d information changed by %d: emblem front %u back %u, comment \"%s\"", club, me, c.emblem >> 16,
          c.emblem & 0xFFFF, yb::Utf16ToUtf8(c.comment).c_str());
      Body b;
      b.Put<int32_t>(club).Put<uint32_t>(c.emblem).Put<uint32_t>(c.coins).Put<uint16_t>(static_cast<uint16_t>(c.comment.size())).Zeros(2);
      SendToClub(club, kClubBaseInfoOk, Terminated(b, c.comment).bytes);
      return true;
    }
    case 0x80a6: {  // the club's attributes raised for club coins, up to its level's maxima: told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const uint32_t mask = U32At(body, length, 12);
      auto it = m_scenario.clubs.find(club);
      // The wanted levels are eight bytes at 16 to 23, read directly below, so the body must reach
      // 24.
      if (it == m_scenario.clubs.end() || ClubOf(me) != club || !HasClubRight(me, 12) || length < 24) {
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(kErrNoRight).bytes);
        return true;
      }
      TestScenario::Club& c = it->second;
      const CGuildTables& tables = ShippedClubTables();
      const auto row = tables.m_mapGuildLevel.find(it->second.level);
      // Works on a copy. A refusal at a later attribute then leaves the club's levels as they
      // were, with no earlier raise half done.
      std::array<uint8_t, 8> levels = c.attributes;
      // Wide enough that many prices added together do not wrap before the sum is compared with
      // the coins.
      uint64_t cost = 0;
      uint32_t refusal = 0;
      for (size_t i = 0; i < 8; ++i) {
        // Bit i of the mask selects attribute i; one that is not selected keeps its level whatever
        // its byte says. A mask of 5 raises attributes 0 and 2.
        if (!(mask & (1u << i))) continue;
        const uint8_t wanted = body[16 + i];
        const uint8_t most = row == tables.m_mapGuildLevel.end() ? 0 : row->second.PropMax[i];
        // Lowering is refused as well as going above the maximum. Without a level row the maximum
        // is 0, so no raise is possible.
        if (wanted < c.attributes[i] || wanted > most) {
          refusal = kErrAboveLimit;
          break;
        }
        const auto price = tables.m_mapGuildPower.find(static_cast<int32_t>(i));
        // Each step on the way is paid for, not just the last. From level 2 to 4 the prices of 3
        // and 4 are added, so 100 and 150 would make 250. A step without a price in the table adds
        // nothing, and neither does asking for the present level.
        for (int lv = c.attributes[i] + 1; lv <= wanted && price != tables.m_mapGuildPower.end(); ++lv)
          if (auto p = price->second.C.find(lv); p != price->second.C.end()) cost += static_cast<uint32_t>(p->second);
        levels[i] = wanted;
      }
      if (refusal == 0 && cost > c.coins) refusal = kErrNoCoins;
      if (refusal != 0) {
        Log("club %d attributes of %d refused (mask 0x%x, error %u)", club, me, mask, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      c.attributes = levels;
      // The cost was checked to be at most the coins held, so neither the cast nor the subtraction
      // can lose anything.
      c.coins -= static_cast<uint32_t>(cost);
      Log("club %d attributes raised by %d for %llu coins, %u left", club, me, static_cast<unsigned long long>(cost),
          c.coins);
      Body b;
      b.Put<int32_t>(club).Put<uint32_t>(c.coins);
      for (uint8_t level : levels) b.Put<uint8_t>(level);
      SendToClub(club, kClubBonusOk, b.bytes);
      return true;
    }
    case 0x80a5: {  // an item of the club's uniform bought for club coins: told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const int32_t item = static_cast<int32_t>(U32At(body, length, 12));
      // A missing slot byte becomes 0xFF, which lies beyond the uniform's slots and is refused as
      // a bad slot.
      const uint8_t slot = length > 16 ? body[16] : 0xFF;
      auto it = m_scenario.clubs.find(club);
      uint32_t refusal = 0;
      // The later branches use the iterator, so the test for an unknown club has to stay in this
      // first one.
      if (it == m_scenario.clubs.end() || ClubOf(me) != club || !HasClubRight(me, 11))
        refusal = kErrNoRight;
      else if (slot >= it->second.uniform.size() || item <= 0)
        refusal = kErrBadSlot;
      else if (it->second.coins < kUniformItemCost)
        refusal = kErrNoCoins;
      if (refusal != 0) {
        Log("club %d uniform slot %u of %d refused (error %u)", club, slot, me, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      TestScenario::Club& c = it->second;
      c.uniform[slot] = item;
      // The check above made sure that the club holds at least the price, so the unsigned balance
      // cannot wrap: 5000 coins become 3000.
      c.coins -= kUniformItemCost;
      Log("club %d uniform slot %u now item %d, bought by %d, %u coins left", club, slot, item, me, c.coins);
      // Two messages, because the first names the item, its buyer and the slot but not the
      // balance; the second brings the coins left.
      SendToClub(club, kClubEquipOk, Body().Put<int32_t>(club).Put<int32_t>(item).Put<int32_t>(me).Put<uint8_t>(slot).Zeros(3).bytes);
      SendToClub(club, kClubFunds, Body().Zeros(4).Put<int32_t>(club).Put<uint32_t>(c.coins).Zeros(4).bytes);
      return true;
    }
    case 0x80ab: {  // whether the character wears its club's uniform: told to him
      // A body without the byte counts as putting the uniform off. The choice is kept as
      // membership in a set, so repeating a request changes nothing.
      const uint8_t wear = length > 8 ? body[8] : 0;
      Log("club uniform %s by %d", wear ? "worn" : "put off", me);
      if (wear != 0)
        m_clubUniformWorn.insert(me);
      else
        m_clubUniformWorn.erase(me);
      Send(link, kClubWearOk, Body().Zeros(4).Put<uint8_t>(wear != 0 ? 1 : 0).Zeros(3).bytes);
      return true;
    }
    case 0x8095: {  // an application withdrawn by its mail id: told to the applicant
      const uint32_t mail = U32At(body, length, 4);
      Log("club application mail %u withdrawn by %d", mail, me);
      // The sender must be the applicant himself, so nobody can withdraw another's letter by its
      // id.
      m_clubApplications.erase(std::remove_if(m_clubApplications.begin(), m_clubApplications.end(),
                                              [&](const ClubCommand& a) { return a.id == mail && a.from == me; }),
                               m_clubApplications.end());
      Send(link, kClubCancelMailOk, Body().Zeros(4).Put<uint32_t>(mail).Put<uint8_t>(1).Zeros(3).bytes);
      return true;
    }
    case 0x8096: {  // an application answered (3 accept, else decline) by a member who may permit it
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const uint32_t command = U32At(body, length, 16);
      const uint8_t answer = length > 20 ? body[20] : 0;
      // The application must be addressed to the club named in the request. The right is checked
      // for that club, so an officer cannot answer a letter sent to a different one.
      auto it = std::find_if(m_clubApplications.begin(), m_clubApplications.end(),
                             [&](const ClubCommand& a) { return a.id == command && a.club == club; });
      uint32_t refusal = 0;
      // The order matters: the right comes first, and the applicant is looked at only once the
      // application is known to exist. The member limit is asked for only when accepting, so a
      // full club can still decline.
      if (ClubOf(me) != club || club == -1 || !HasClubRight(me, 0))
        refusal = kErrNoRight;
      else if (it == m_clubApplications.end())
        refusal = kErrNoApplication;
      else if (ClubOf(it->from) != -1)
        refusal = kErrOtherClub;
      else if (answer == kApplicationAccepted && ClubMemberCount(club) >= ClubMemberLimit(ClubLevelOf(club)))
        refusal = kErrFull;
      if (refusal != 0) {
        Log("club %d application %u answered by %d refused (error %u)", club, command, me, refusal);
        // The applicant has found a club in the meantime and the letter has no more use, so it is
        // dropped. This code is set only after the application was found, so the iterator is valid
        // here.
        if (refusal == kErrOtherClub) m_clubApplications.erase(it);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      // Copied before the erase ends the iterator; both outcomes below still need to know who
      // applied.
      const int32_t applicant = it->from;
      m_clubApplications.erase(it);
      if (answer != kApplicationAccepted) {
        Log("club %d application of %d declined by %d", club, applicant, me);
        // An applicant off line is not told of the refusal. His letter is gone from the list all
        // the same.
        if (CNetSocketLink* target = LinkOfCharacter(applicant))
          Send(target, kClubDenyJoin, Body().Zeros(4).Put<uint32_t>(command).bytes);
        return true;
      }
      // As with an accepted invitation, the move is stored first so that the joining message
      // reaches the new member too.
      m_clubMoves[applicant] = club;
      m_clubClasses[applicant] = 0;
      Log("club %d application of %d accepted by %d", club, applicant, me);
      SendToClub(club, kClubJoinOk, ClubJoinedBody(club, applicant));
      return true;
    }
    case 0x80aa: {  // the club's next level, by what its level row needs: told to the club
      const int32_t club = static_cast<int32_t>(U32At(body, length, 4));
      const uint16_t count = length >= 14 ? yb::LoadLE<uint16_t>(body + 12) : 0;
      // Without an item in the request the serial is a filler. It is looked up only if the level
      // asks for an item, and the request is then refused unless the inventory has such a serial.
      const uint32_t serial = count > 0 ? U32At(body, length, 16) : 0xFFFFFFFFu;
      auto it = m_scenario.clubs.find(club);
      const auto& levels = ShippedClubTables().m_mapGuildLevel;
      uint32_t refusal = 0;
      // Answered apart from the other refusals because the reference taken next needs a club that
      // exists.
      if (it == m_scenario.clubs.end() || ClubOf(me) != club || !HasClubRight(me, 13)) {
        Log("club %d level-up by %d refused (error %u)", club, me, kErrNoRight);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(kErrNoRight).bytes);
        return true;
      }
      TestScenario::Club& c = it->second;
      // What a level-up needs stands in the row of the present level, while the next level needs
      // only to exist. At level 3 the needs come from row 3, and row 4 must be in the table.
      const auto row = levels.find(c.level);
      ShopCharacter& shop = ShopStateOf(me);
      // Stays at the end unless the level asks for an item, which a ReqItem of -1 says it does
      // not. After the checks that tells whether there is something to use up.
      auto item = shop.items.end();
      if (row == levels.end() || !levels.count(c.level + 1)) {
        refusal = kErrTopLevel;
      } else if (ClubMemberCount(club) < row->second.ReqNum) {
        refusal = kErrFewMembers;
      } else if (c.coins < static_cast<uint32_t>(row->second.ReqPoint)) {
        refusal = kErrNoCoins;
      } else if (row->second.ReqItem != -1) {
        // Must be the right kind of item and hold enough in this one stack; several smaller stacks
        // are not added together.
        item = shop.items.find(serial);
        if (item == shop.items.end() || static_cast<int32_t>(item->second.itemId) != row->second.ReqItem ||
            item->second.count < row->second.ReqItemCount)
          refusal = kErrNoLevelItem;
      }
      if (refusal != 0) {
        Log("club %d level-up by %d refused (error %u)", club, me, refusal);
        Send(link, kClubError, Body().Zeros(4).Put<uint32_t>(refusal).bytes);
        return true;
      }
      if (item != shop.items.end()) {  // the level's items are used up
        // Only what the level asks for is taken, and the stack is removed when nothing is left: 5
        // held and 3 needed leaves 2.
        item->second.count = static_cast<int16_t>(item->second.count - row->second.ReqItemCount);
        if (item->second.count <= 0) shop.items.erase(item);
      }
      // The row's points are paid out of the club's coins, which were compared with them above.
      // Coins and level change only now, after every check, so a refusal leaves both as they were.
      c.coins -= static_cast<uint32_t>(row->second.ReqPoint);
      ++c.level;
      Log("club %d now of level %u, raised by %d, %u coins left", club, c.level, me, c.coins);
      SendToClub(club, kClubLevelUpOk,
                 Body().Zeros(4).Put<int32_t>(club).Put<int32_t>(me).Put<uint32_t>(c.coins).Put<uint16_t>(c.level).Zeros(2).bytes);
      return true;
    }
    default:
      // Not one of the community's messages; nothing has been changed or sent, and the caller may
      // treat it as its own.
      return false;
  }
}
