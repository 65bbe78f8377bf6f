// The club screen's results: each keeps the club records and the account's
// character records up to date, shows what happened and clears the busy
// bit. Counts and texts are bounded by what the message holds.
#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/community/StageClub.h"

namespace {

// Byte offsets into SCharacterRecord::m_aData. The club id is a little-endian int32, with -1 for
// no club.
constexpr size_t kClubIdAt = 1056;
// One byte for the class, followed by the wear flag at 1081 and the eight personal levels at 1082
// to 1089.
constexpr size_t kClassAt = 1080;
constexpr size_t kWearUniformAt = 1081;

// Clears a character record's club fields (club id -1, the rest 0).
void ClearClub(SCharacterRecord& c) {
  yb::StoreLE<int32_t>(c.m_aData + kClubIdAt, -1);
  // Covers the value at 1064 and the date at 1072 that OnMSG_BuyGuildBonusOK stores.
  std::fill(c.m_aData + 1064, c.m_aData + 1080, 0);
  // Covers class, wear flag and the eight personal levels, so nothing of the old club carries over
  // to the next one.
  std::fill(c.m_aData + kClassAt, c.m_aData + 1090, 0);
}

// Finds one of the account's characters by id, or null. Id 0 is refused, so a record whose id is 0
// cannot match. The pointer leads into the account's own data, and writes through it change that
// record.
SCharacterRecord* AccountCharacter(int32_t id) {
  if (!g_pGameDataManager) return nullptr;
  for (SCharacterRecord& c : g_pGameDataManager->m_Account.m_aCharacters)
    if (c.GetCharacterId() == id && id != 0) return &c;
  return nullptr;
}

// Club results can arrive while another stage is open. Handlers use this to choose between the
// screen's own confirmation and a plain message.
bool ClubScreenCurrent() { return g_pGUISystem && g_pGUISystem->m_nCurrentStage == GUI_STAGE_CLUB; }

}  // namespace

// Replaces m_allClubs and leaves m_shownClubs alone; the shown list follows at the next search or
// when the join page is opened.
void CStageClub::OnMSG_GuildList(uint32_t count, CNetBytes rows) {
  m_allClubs.clear();
  // Division drops a row that is cut off at the end: two and a half rows of data count as 2.
  const size_t whole = rows.data ? rows.size / SClubListRow::kSize : 0;
  if (count > whole) {
    BREL_Print(1, "Club list: %u rows announced, %zu present; the rest is not read\n", count, whole);
    count = static_cast<uint32_t>(whole);
  }
  m_allClubs.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = rows.data + static_cast<size_t>(i) * SClubListRow::kSize;
    SClubListRow row;
    // The raw row is kept beside the decoded fields. The reads below reach byte 185, so kSize must
    // not fall below 186.
    std::copy_n(r, SClubListRow::kSize, row.raw.begin());
    row.clubId = yb::LoadLE<int32_t>(r);
    row.name = community::FieldText(r + 4, 64);
    row.leader = yb::LoadLE<int32_t>(r + 68);
    row.emblem = yb::LoadLE<int32_t>(r + 72);
    row.points = yb::LoadLE<uint32_t>(r + 76);
    row.coins = yb::LoadLE<uint32_t>(r + 80);
    row.level = yb::LoadLE<uint16_t>(r + 180);
    row.members = yb::LoadLE<uint16_t>(r + 182);
    row.maxMembers = yb::LoadLE<uint16_t>(r + 184);
    m_allClubs.push_back(std::move(row));
  }
}

// Stores a club's record and makes that club the information club. It also receives the answers to
// queries sent by other handlers, such as OnMSG_GuildJoinOK.
void CStageClub::OnMSG_GuildInfo(uint32_t club, CNetBytes base, CNetBytes limits, uint16_t, const char16_t* text) {
  Busy(false);
  CClubInfo& info = InfoEntry(static_cast<int32_t>(club));
  // Copies at most what the entry holds. A shorter block overwrites just the front, and the rest
  // of the entry keeps its earlier bytes.
  if (base.data) std::copy_n(base.data, std::min<size_t>(base.size, CClubInfo::kBaseSize), info.base.begin());
  if (limits.data) std::copy_n(limits.data, std::min<size_t>(limits.size, CClubInfo::kLimitsSize), info.limits.begin());
  info.comment = text ? text : u"";
  // The own club's record may come after the entry that dressed the
  // uniform model in the default uniform (a club just made has none cached).
  if (static_cast<int32_t>(club) == OwnClub()) LoadShownUniform();
  m_nInfoClub = static_cast<int32_t>(club);
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildMemberList(uint32_t club, uint16_t count, CNetBytes records) {
  // m_members holds the own club's members, so a list for another club is dropped before anything
  // is cleared.
  if (!m_bAccepted || static_cast<int32_t>(club) != OwnClub()) return;
  const size_t whole = records.data ? records.size / SClubMemberInfo::kSize : 0;
  // The smaller of the announced and the present records, so the copy below stays inside the
  // message.
  const size_t n = std::min<size_t>(count, whole);
  if (n < count) BREL_Print(1, "Club members: %u announced, %zu present; the rest is not read\n", count, whole);
  m_members.clear();
  m_nMembersClub = static_cast<int32_t>(club);
  for (size_t i = 0; i < n; ++i) {
    SClubMemberInfo m;
    std::copy_n(records.data + i * SClubMemberInfo::kSize, SClubMemberInfo::kSize, m.raw.begin());
    m_members.push_back(m);
  }
}

void CStageClub::OnMSG_GuildMemberUpdate(uint32_t club, uint32_t character, uint32_t state, uint32_t) {
  if (!m_bAccepted || static_cast<int32_t>(club) != OwnClub()) return;
  for (SClubMemberInfo& m : m_members)
    if (m.CharacterId() == static_cast<int32_t>(character)) {
      // State 0 is online and 1 offline; another state changes no flag but still refreshes. A
      // character missing from the list is ignored.
      if (state == 0) m.SetOnline(true);
      if (state == 1) m.SetOnline(false);
      m_bRefresh = true;
      return;
    }
}

// Keeps the placard and the notes in step with the server. Operations 1 and 2 remove a note by id;
// any other operation stores the message, as the placard for kind 1 or as a note for kind 0.
void CStageClub::OnMSG_GuildBbsMsg(uint32_t club, double date, CNetBytes author, uint32_t id, uint8_t kind,
                                   uint8_t operation, const char16_t* text) {
  if (!m_bAccepted || static_cast<int32_t>(club) != OwnClub()) return;
  if (operation == 1 || operation == 2) {
    auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const CClubBbsMessage& n) { return n.id == id; });
    if (it != m_notes.end()) m_notes.erase(it);
  } else {
    CClubBbsMessage message{id, operation, date, community::FieldText(author.data, author.size), text ? text : u""};
    if (kind == 1) {
      // The placard holds one message at most, so a new one replaces the old.
      m_placard.assign(1, message);
    } else if (kind == 0) {
      // A note whose id is already present is overwritten in place, so the same id does not appear
      // twice.
      auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const CClubBbsMessage& n) { return n.id == id; });
      if (it != m_notes.end())
        *it = message;
      else
        m_notes.push_back(message);
      // Newest first. Notes of the same date keep the order they had.
      std::stable_sort(m_notes.begin(), m_notes.end(),
                       [](const CClubBbsMessage& a, const CClubBbsMessage& b) { return a.date > b.date; });
    }
  }
  m_bRefresh = true;
}

void CStageClub::OnMSG_OnlinePlayerData(uint8_t found, uint32_t character, CNetBytes record) {
  // Cleared before the checks, so a player who was not found does not leave the screen busy.
  Busy(false);
  if (found == 0 || !record.data) return;
  SClubMemberCard card;
  card.characterId = static_cast<int32_t>(character);
  // The member part is marked with id -1 unless the selected member is this very character, whose
  // data is then copied in.
  yb::StoreLE<int32_t>(card.member.raw.data(), -1);
  if (m_selected.CharacterId() == card.characterId) card.member = m_selected;
  card.online.assign(record.data, record.data + std::min<size_t>(record.size, 464));
  // Brings a short record up to 464 bytes with zeros, so SetClassEverywhere can write byte 428 of
  // any card stored here.
  card.online.resize(464, 0);
  m_cards[card.characterId] = card;
  m_nPage = PAGE_MEMBER_INFO;
}

void CStageClub::OnMSG_GuildCreateOK(uint32_t club, uint32_t creator, double, uint16_t, uint32_t emblem,
                                     uint16_t maxMembers, CNetBytes name) {
  // Handles the creation of any club: each one gets a row, but the busy bit, the queries and the
  // confirmation concern the creator alone.
  if (!m_bAccepted) return;
  SClubListRow row;
  row.clubId = static_cast<int32_t>(club);
  // The name field is limited to 64 bytes, which is 32 UTF-16 units, the same as in
  // OnMSG_GuildList.
  row.name = community::FieldText(name.data, std::min<size_t>(name.size, 64));
  row.leader = static_cast<int32_t>(creator);
  row.emblem = static_cast<int32_t>(emblem);
  row.maxMembers = maxMembers;
  m_allClubs.push_back(row);
  BREL_Print("club: club %u \"%s\" created by %u, emblem 0x%08x\n", club, yb::Utf16ToUtf8(row.name).c_str(), creator, emblem);
  SCharacterRecord* me = Me();
  if (me && me->GetCharacterId() == static_cast<int32_t>(creator)) {
    Busy(false);
    Client().SendRequest3015(creator);
    Client().SendGuildMemberListQuery(club);
    // Writes the new club into the character's own record at once, without waiting for the queried
    // data.
    yb::StoreLE<int32_t>(me->m_aData + kClubIdAt, static_cast<int32_t>(club));
    m_nConfirm = 6;
  }
}

void CStageClub::OnMSG_GuildJoinMailOK(uint32_t mail) {
  Busy(false);
  community::Message(6024);
  // The club comes from m_nInfoClub, which MC_JionClubOK set when it sent the application. The
  // mail id is kept because MC_CancelJoinClub needs it.
  m_nAppliedClub = InfoEntry(m_nInfoClub).clubId;
  m_uApplicationMail = mail;
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildCancelMailOK(uint32_t) {
  Busy(false);
  community::Message(6025);
  // Club and mail id are cleared together; with the mail at 0, MC_CancelJoinClub sends nothing
  // more.
  m_nAppliedClub = -1;
  m_uApplicationMail = 0;
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildInviteMailOK(uint32_t mail) {
  Busy(false);
  BREL_Print(1, "Club invitation sent (mail %u)\n", mail);
  community::Message(6128);
}

void CStageClub::OnMSG_GuildDenyJoin(uint32_t) {
  if (!m_bAccepted) return;
  community::Message(6140);
  m_nAppliedClub = -1;
  m_uApplicationMail = 0;
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildJoinOK(CNetBytes record) {
  // The last byte read below is b[90], so a record needs at least 91 bytes.
  if (!m_bAccepted || !record.data || record.size < 91) return;
  const uint8_t* b = record.data;
  const int32_t club = yb::LoadLE<int32_t>(b), character = yb::LoadLE<int32_t>(b + 4);
  const uint16_t cls = yb::LoadLE<uint16_t>(b + 76);
  BREL_Print(1, "Club %d: member %d joined\n", club, character);
  SCharacterRecord* me = Me();
  // For the played character the application is settled, so the pending club and mail are dropped
  // before the news is shown.
  if (me && me->GetCharacterId() == character) {
    m_nAppliedClub = -1;
    m_uApplicationMail = 0;
    if (ClubScreenCurrent())
      m_nConfirm = 7;
    else
      community::Message(6707);
  }
  // Applies to any character of the account, not just the one being played. The old club fields
  // are cleared first, then id and class are set and the club's data is queried.
  if (SCharacterRecord* c = AccountCharacter(character)) {
    ClearClub(*c);
    yb::StoreLE<int32_t>(c->m_aData + kClubIdAt, club);
    c->m_aData[kClassAt] = static_cast<uint8_t>(cls & 0xFF);
    Client().SendGuildInfoQuery(static_cast<uint32_t>(club));
    Client().SendGuildMemberListQuery(static_cast<uint32_t>(club));
  }
  // Comes after the record update above, so a character who has just joined is already entered in
  // the new club.
  if (club == OwnClub()) {
    // Builds a member record from the join message, whose layout differs. Character and club swap
    // places, the 16-bit class widens to 32 bits at offset 8, and the 64 name bytes stay at offset
    // 12.
    SClubMemberInfo m;
    uint8_t* r = m.raw.data();
    yb::StoreLE<int32_t>(r, character);
    yb::StoreLE<int32_t>(r + 4, club);
    yb::StoreLE<int32_t>(r + 8, cls);
    std::copy_n(b + 12, 64, r + 12);
    yb::StoreLE<uint32_t>(r + 128, yb::LoadLE<uint32_t>(b + 78));
    std::copy_n(b + 80, 8, r + 136);
    yb::StoreLE<uint32_t>(r + 144, yb::LoadLE<uint32_t>(b + 8));
    std::copy_n(b + 88, 2, r + 148);
    r[150] = b[90];
    // The two bytes at 88 are read as a signed number: 1 or more means online, while 0 and 0xFFFF,
    // which is -1, mean offline.
    m.SetOnline(yb::LoadLE<int16_t>(b + 88) > 0);
    m_members.push_back(m);
  }
  // The two lists hold separate copies of a club's row, so both counts are raised, and the cached
  // record's count after them.
  for (auto* list : {&m_allClubs, &m_shownClubs})
    if (SClubListRow* row = Row(*list, club)) ++row->members;
  auto info = m_infos.find(club);
  if (info != m_infos.end()) info->second.SetMemberCount(static_cast<uint16_t>(info->second.MemberCount() + 1));
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildExitOK(uint32_t club, uint32_t character, uint16_t) {
  if (!m_bAccepted) return;
  const int32_t id = static_cast<int32_t>(character);
  BREL_Print(1, "Club %u: member %u left\n", club, character);
  if (SCharacterRecord* c = AccountCharacter(id)) ClearClub(*c);
  // The selected member is a copy of its own, so its club, class and the bytes from 76 up to 143
  // are reset separately from the list.
  if (m_selected.CharacterId() == id) {
    m_selected.SetClubId(-1);
    m_selected.SetClass(0);
    std::fill(m_selected.raw.begin() + 76, m_selected.raw.begin() + 144, 0);
  }
  auto it = std::find_if(m_members.begin(), m_members.end(), [&](const SClubMemberInfo& m) { return m.CharacterId() == id; });
  if (it != m_members.end()) m_members.erase(it);
  for (auto* list : {&m_allClubs, &m_shownClubs})
    if (SClubListRow* row = Row(*list, static_cast<int32_t>(club))) --row->members;
  auto info = m_infos.find(static_cast<int32_t>(club));
  if (info != m_infos.end()) info->second.SetMemberCount(static_cast<uint16_t>(info->second.MemberCount() - 1));
  SCharacterRecord* me = Me();
  // For the played character this ends the request and shows the outcome; anyone else's departure
  // just redraws the page.
  if (me && me->GetCharacterId() == id) {
    Busy(false);
    if (ClubScreenCurrent())
      m_nConfirm = 8;
    else
      community::Message(6708);
  } else {
    m_bRefresh = true;
  }
}

// A member's class is held in several copies: the member list, the cached card (twice), the
// selection and the account's character record. A place without this character is skipped, so the
// call also suits characters known in just some of them.
void CStageClub::SetClassEverywhere(int32_t character, int32_t cls) {
  for (SClubMemberInfo& m : m_members)
    if (m.CharacterId() == character) {
      m.SetClass(cls);
      break;
    }
  auto card = m_cards.find(character);
  if (card != m_cards.end()) {
    card->second.member.SetClass(cls);
    // The online data has its own class byte at 428; the size test keeps the write inside the
    // data.
    if (card->second.online.size() > 428) card->second.online[428] = static_cast<uint8_t>(cls);
  }
  if (m_selected.CharacterId() == character) m_selected.SetClass(cls);
  if (SCharacterRecord* c = AccountCharacter(character)) c->m_aData[kClassAt] = static_cast<uint8_t>(cls);
}

void CStageClub::OnMSG_GuildResignOK(uint32_t, uint32_t oldLeader, uint32_t newLeader, uint16_t) {
  if (!m_bAccepted) return;
  Busy(false);
  // Class 4 is the leader. The new leader is raised and the old one drops to 3, and the rights are
  // refreshed once both classes are in place.
  SetClassEverywhere(static_cast<int32_t>(newLeader), 4);
  SetClassEverywhere(static_cast<int32_t>(oldLeader), 3);
  RefreshRights();
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildChangeMemberRankOK(uint32_t, uint32_t character, uint16_t cls) {
  if (!m_bAccepted) return;
  Busy(false);
  BREL_Print(1, "Club member %u is now of class %u\n", character, static_cast<unsigned>(cls));
  SetClassEverywhere(static_cast<int32_t>(character), cls);
  RefreshRights();
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildEraseGuildOK(uint32_t club, uint32_t state) {
  if (!m_bAccepted) return;
  Busy(false);
  const int32_t id = static_cast<int32_t>(club);
  // State 0 marks the club as disbanding and keeps it. State 1 removes it from the character
  // records, both lists and the cache.
  if (state == 0) {
    if (id == OwnClub() && OwnClass() == 4) community::Message(6133);
    auto info = m_infos.find(id);
    // A nonzero value marks the disbanding; OnMSG_GuildCancelEraseOK sets it back to 0.
    if (info != m_infos.end()) info->second.SetDisbanding(10000.0);
  } else if (state == 1) {
    // Taken before the loop below, which overwrites the club ids with -1.
    const bool own = id == OwnClub();
    if (g_pGameDataManager)
      for (SCharacterRecord& c : g_pGameDataManager->m_Account.m_aCharacters)
        if (yb::LoadLE<int32_t>(c.m_aData + kClubIdAt) == id) ClearClub(c);
    if (own) {
      if (ClubScreenCurrent())
        m_nConfirm = 9;
      else
        community::Message(6709);
    }
    for (auto* list : {&m_allClubs, &m_shownClubs}) {
      auto it = std::find_if(list->begin(), list->end(), [&](const SClubListRow& r) { return r.clubId == id; });
      if (it != list->end()) list->erase(it);
    }
    m_infos.erase(id);
  }
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildCancelEraseOK(uint32_t club) {
  if (!m_bAccepted) return;
  Busy(false);
  community::Message(6134);
  auto info = m_infos.find(static_cast<int32_t>(club));
  if (info != m_infos.end()) {
    info->second.SetDisbanding(0);
    m_bRefresh = true;
  }
}

void CStageClub::OnMSG_GuildEraseMemberOK(uint32_t, uint32_t kicker, uint32_t, CNetBytes nickname) {
  if (!m_bAccepted) return;
  SCharacterRecord* me = Me();
  BREL_Print(1, "Club: %s kicked out by %u\n",
             yb::Utf16ToUtf8(community::FieldText(nickname.data, std::min<size_t>(nickname.size, 64))).c_str(), kicker);
  // The message and the end of the busy state go to the one who did the kicking. The member's
  // entry is removed in OnMSG_GuildExitOK, not here.
  if (me && me->GetCharacterId() == static_cast<int32_t>(kicker)) {
    Busy(false);
    community::Message(6132, {community::FieldText(nickname.data, std::min<size_t>(nickname.size, 64))});
  }
  // Row numbers may shift when a member goes, so the selection is dropped.
  m_nSelectedRow = -1;
  m_bRefresh = true;
}

void CStageClub::OnMSG_GuildErr(uint32_t code) {
  Busy(false);
  // Code 5 shows message 6605. The limit of 1000 keeps the id at 7600 or below and lets a huge
  // code convert to int without overflow.
  community::Message(6600 + static_cast<int>(std::min<uint32_t>(code, 1000)));
  m_bRefresh = true;
}

void CStageClub::OnMSG_FundsChange(uint32_t club, uint32_t, uint32_t coins) {
  if (!m_bAccepted) return;
  Busy(false);
  // The coins are the new total, not a difference, so a repeated message does no harm.
  for (auto* list : {&m_allClubs, &m_shownClubs})
    if (SClubListRow* row = Row(*list, static_cast<int32_t>(club))) row->coins = coins;
  auto info = m_infos.find(static_cast<int32_t>(club));
  if (info != m_infos.end()) info->second.SetCoins(coins);
  m_bRefresh = true;
}

void CStageClub::OnMSG_PayOK(uint32_t club, uint32_t coins) {
  if (!m_bAccepted) return;
  Busy(false);
  auto info = m_infos.find(static_cast<int32_t>(club));
  // Without a cached record there is nothing to update or redraw.
  if (info == m_infos.end()) return;
  info->second.SetCoins(coins);
  m_bRefresh = true;
}

// The result of a changed emblem or description. Record and list rows are updated for any club;
// message 6125 appears for the own club when its record is cached.
void CStageClub::OnMSG_BaseInfoOK(uint32_t club, uint32_t emblem, uint32_t coins, uint16_t, CNetBytes comment) {
  if (!m_bAccepted) return;
  Busy(false);
  const int32_t id = static_cast<int32_t>(club);
  auto info = m_infos.find(id);
  if (info != m_infos.end()) {
    info->second.SetEmblem(emblem);
    info->second.SetCoins(coins);
    // The text is limited to 2048 bytes of the message, or fewer if it holds fewer.
    info->second.comment = community::FieldText(comment.data, std::min<size_t>(comment.size, 2048));
    if (id == OwnClub()) community::Message(6125);
  }
  for (auto* list : {&m_allClubs, &m_shownClubs})
    for (SClubListRow& r : *list)
      if (r.clubId == id) {
        r.emblem = static_cast<int32_t>(emblem);
        r.coins = coins;
      }
  m_bRefresh = true;
}

// Stores the new level and coins, and fills in the limits from the local level table because the
// message does not bring them.
void CStageClub::OnMSG_RankUpOK(uint32_t club, uint32_t character, uint16_t level, uint16_t, uint32_t coins) {
  if (!m_bAccepted) return;
  const int32_t id = static_cast<int32_t>(club);
  for (auto* list : {&m_allClubs, &m_shownClubs})
    if (SClubListRow* row = Row(*list, id)) {
      row->level = level;
      row->coins = coins;
    }
  auto info = m_infos.find(id);
  if (info != m_infos.end()) {
    CClubInfo& c = info->second;
    c.SetLevel(level);
    c.SetCoins(coins);
    if (g_pGameDataManager) {
      auto r = g_pGameDataManager->m_Guild.m_mapGuildLevel.find(level);
      // A level missing from the table leaves the earlier limits in place.
      if (r != g_pGameDataManager->m_Guild.m_mapGuildLevel.end()) {
        uint8_t* l = c.limits.data();
        // Writes the same byte layout that OnMSG_GuildInfo copies from the server. The counts are
        // narrowed to 16 bits, and the eventual limits array must have room for PropMax from byte
        // 20 on.
        yb::StoreLE<uint16_t>(l + 2, static_cast<uint16_t>(r->second.ReqNum));
        yb::StoreLE<uint16_t>(l + 4, static_cast<uint16_t>(r->second.MaxNum));
        yb::StoreLE<int32_t>(l + 8, r->second.ReqItem);
        yb::StoreLE<int32_t>(l + 12, r->second.ReqPoint);
        yb::StoreLE<uint16_t>(l + 16, static_cast<uint16_t>(r->second.ReqItemCount));
        std::copy(r->second.PropMax.begin(), r->second.PropMax.end(), l + 20);
      }
    }
  }
  m_bRefresh = true;
  SCharacterRecord* me = Me();
  // Every member's page is refreshed, but the busy bit and message 6124 belong to the character
  // who raised the level.
  if (me && me->GetCharacterId() == static_cast<int32_t>(character)) {
    Busy(false);
    community::Message(6124);
  }
}

void CStageClub::OnMSG_EquipOK(uint32_t club, uint32_t item, uint32_t by, uint8_t slot) {
  if (!m_bAccepted) return;
  Busy(false);
  // A slot outside the 24 of both uniforms names no uniform place: ignored.
  const int index = static_cast<int8_t>(slot);
  if (index < 0 || index >= kUniformSlots) {
    BREL_Print(1, "Club uniform: slot %d is not one of the uniform's 24; the change is ignored\n", index);
    return;
  }
  auto info = m_infos.find(static_cast<int32_t>(club));
  if (info != m_infos.end()) info->second.SetUniform(index, static_cast<int32_t>(item));
  if (static_cast<int32_t>(club) == OwnClub()) {
    // The editor's copy follows the change, so the page does not go on offering the old item for
    // that place.
    m_editedUniform[static_cast<size_t>(index)] = static_cast<int32_t>(item);
    LoadShownUniform();
  }
  // The buyer is told the uniform changed; the other members see it on the page.
  if (const SCharacterRecord* me = Me(); me && static_cast<int32_t>(by) == me->GetCharacterId()) community::Message(6139);
  m_bRefresh = true;
}

void CStageClub::OnMSG_BonusOK(uint32_t club, uint32_t coins, CNetBytes levels) {
  if (!m_bAccepted) return;
  Busy(false);
  auto info = m_infos.find(static_cast<int32_t>(club));
  if (info != m_infos.end()) {
    info->second.SetCoins(coins);
    // Levels missing from a short message keep their earlier value in the record.
    for (size_t i = 0; i < 8 && levels.data && i < levels.size; ++i) info->second.SetAttribute(static_cast<int>(i), levels.data[i]);
    // Read back from the record, so the edited levels equal the stored ones and
    // MC_ClubPowerChangeOK starts again from a mask of 0.
    for (size_t i = 0; i < 8; ++i) m_clubLevels[i] = info->second.Attribute(static_cast<int>(i));
    m_bRefresh = true;
  }
  if (OwnClass() == 4) {
    community::Message(6129);
    Busy(false);
  }
}

void CStageClub::OnMSG_BuyGuildBonusOK(uint32_t club, uint32_t value, double date, CNetBytes levels) {
  if (!m_bAccepted) return;
  Busy(false);
  SCharacterRecord* me = Me();
  if (me && static_cast<int32_t>(club) == OwnClub()) {
    // Value, date and levels go into the character's own record, not the club's; ClearClub wipes
    // the same bytes when the character leaves.
    yb::StoreLE<uint32_t>(me->m_aData + 1064, value);
    yb::StoreLE<double>(me->m_aData + 1072, date);
    for (size_t i = 0; i < 8 && levels.data && i < levels.size; ++i) me->m_aData[1082 + i] = levels.data[i];
    // Reread from the record, so levels the message did not bring show their stored value.
    for (size_t i = 0; i < 8; ++i) m_personal[i] = me->m_aData[1082 + i];
    community::Message(6130);
    m_bRefresh = true;
  }
}

void CStageClub::OnMSG_ChangeCharInfoOK(uint8_t flag) {
  if (!m_bAccepted) return;
  // Any nonzero flag is stored as 1.
  if (SCharacterRecord* me = Me()) me->m_aData[kWearUniformAt] = flag != 0 ? 1 : 0;
}
