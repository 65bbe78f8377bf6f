// The club screen's records, entry, pages and handlers. The results from
// the server are in StageClubResults.cpp.
#include "gui/community/StageClub.h"

#include <cstdio>
#include <algorithm>
#include <bit>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/community/StageMailbox.h"
#include "gui/StageModel.h"
#include "net/client/GameClient.h"
#include "net/client/ItemBlock.h"
#include "net/client/OleDate.h"

using BRELGUIX::CWidget;
using community::Button;
using community::Data;
using community::Name;

namespace {

// Byte offset of the club id in the character record's data; OwnClub reads it.
constexpr size_t kClubIdAt = 1056;
// The price text in SetUpTexts and the button check in PaintIconTable both use this value, so they
// agree: with 1999 coins the change button is off, with 2000 it is on.
constexpr uint32_t kEmblemChangePrice = 2000;  // club coins

// Passes the screen's requests on to the game client. It holds no state and looks the client up at
// each send, so one shared object does for the whole program and a send without a client is
// dropped.
class CProgramClubClient : public IClubClient {
 public:
  // The senders are named after the other one's message: 0x80af asks for
  // the club's information, 0x80ad for its members.
  void SendGuildInfoQuery(uint32_t c) override {
    if (g_pGameClient) g_pGameClient->SendGuildMemberRequest(c);
  }
  void SendGuildMemberListQuery(uint32_t c) override {
    if (g_pGameClient) g_pGameClient->SendGuildInfoRequest(c);
  }
  void SendRequestOnlinePlayerData(uint32_t c) override {
    if (g_pGameClient) g_pGameClient->SendRequestOnlinePlayerData(c);
  }
  void SendGuildBbsMessage(uint32_t club, uint8_t kind, const std::u16string* text, uint32_t id) override {
    // A null text stays a null pointer, which differs from an empty text; MC_EditNormalMsg passes
    // an empty one.
    if (g_pGameClient) g_pGameClient->SendGuildBbsMessage(club, kind, text ? text->c_str() : nullptr, id);
  }
  void SendGuildScreen(uint32_t club, bool open) override {
    if (!g_pGameClient) return;
    if (open)
      g_pGameClient->SendMsg80A1(club);
    else
      g_pGameClient->SendMsg80A2(club);
  }
  void SendGuildChangeMemberClass(uint32_t club, const std::u16string& name, uint16_t cls) override {
    if (g_pGameClient) g_pGameClient->SendGuildRequest(club, name.c_str(), cls);
  }
  void SendGuildKickMember(uint32_t club, uint32_t character) override {
    if (g_pGameClient) g_pGameClient->SendGuildKickMember(club, character);
  }
  void SendGuildQuit(uint32_t club) override {
    if (g_pGameClient) g_pGameClient->SendGuildQuit(club);
  }
  void SendGuildChangeLeader(uint32_t club, const std::u16string& name) override {
    if (g_pGameClient) g_pGameClient->SendGuildChangeLeader(club, name.c_str());
  }
  void SendGuildDisband(uint32_t club, bool cancel) override {
    if (!g_pGameClient) return;
    if (cancel)
      g_pGameClient->SendGuildCancelDisband(club);
    else
      g_pGameClient->SendGuildDisband(club);
  }
  void SendGuildInvite(uint32_t club, const std::u16string& name) override {
    if (g_pGameClient) g_pGameClient->SendGuildInvite(club, name.c_str());
  }
  void SendGuildLevelUp(uint32_t club, uint16_t count, const uint32_t* serials) override {
    if (g_pGameClient) g_pGameClient->SendGuildLevelUp(club, count, serials);
  }
  void SendGuildClothBuy(uint32_t club, uint8_t slot, uint32_t item) override {
    if (g_pGameClient) g_pGameClient->SendGuildClothBuy(club, slot, item);
  }
  void SendRequest3015(uint32_t character) override {
    if (g_pGameClient) g_pGameClient->SendRequest3015(character);
  }
  void SendGuildCreate(uint32_t serial, const std::u16string& name, const std::array<int32_t, 24>& uniform,
                       uint32_t emblem, const std::u16string& comment) override {
    if (!g_pGameClient) return;
    SGuildCreateRecord r;
    // The name stops at 31 units, so it fills bytes 0 to 61 at most and cannot run into the
    // uniform. The 24 uniform items follow from byte 64, four bytes each, up to byte 159, and the
    // emblem lies at 160.
    for (size_t i = 0; i < name.size() && i < 31; ++i) yb::StoreLE<char16_t>(r.bytes + 2 * i, name[i]);
    for (size_t i = 0; i < uniform.size(); ++i) yb::StoreLE<int32_t>(r.bytes + 64 + 4 * i, uniform[i]);
    yb::StoreLE<uint32_t>(r.bytes + 160, emblem);
    g_pGameClient->SendGuildCreate(serial, r, comment.c_str());
  }
  void SendGuildJoin(uint32_t club, const std::u16string& letter) override {
    if (g_pGameClient) g_pGameClient->SendGuildJoin(club, letter.c_str());
  }
  void SendGuildCancelJoin(uint32_t mail) override {
    if (g_pGameClient) g_pGameClient->SendGuildCancelJoin(mail);
  }
  void SendGuildInfoChange(uint32_t club, uint32_t emblem, const std::u16string* comment) override {
    if (g_pGameClient) g_pGameClient->SendGuildInfoChange(club, emblem, comment ? comment->c_str() : nullptr);
  }
  void SendGuildPowerChange(uint32_t club, uint32_t mask, const std::array<uint8_t, 8>& levels, bool personal) override {
    if (!g_pGameClient) return;
    // The personal form packs the eight levels into two little-endian words, the first level in
    // the lowest byte: levels 1, 2, 0, 0 make the first word 0x0201. The club form sends the eight
    // bytes themselves from a local copy.
    if (personal) {
      g_pGameClient->SendGuildMemberPowerChange(club, mask, yb::LoadLE<uint32_t>(levels.data()),
                                                yb::LoadLE<uint32_t>(levels.data() + 4));
    } else {
      uint8_t bytes[8];
      std::copy(levels.begin(), levels.end(), bytes);
      g_pGameClient->SendGuildPowerChange(club, mask, bytes);
    }
  }
  void SendGuildClothEquip(uint8_t wear) override {
    if (g_pGameClient) g_pGameClient->SendGuildClothEquip(wear);
  }
};

// The fallback for a null client, in the constructor and in SetClient. The stage keeps a plain
// pointer to its client and does not delete it, so a client given from outside must outlive the
// stage or be replaced first.
CProgramClubClient g_programClubClient;

}  // namespace

// ---- Records ----

int32_t SClubMemberInfo::CharacterId() const { return yb::LoadLE<int32_t>(raw.data()); }
// The record stays the raw little-endian bytes it came as; the accessors decode fields at fixed
// offsets on demand. An offset changed in a getter must change in its setter too, as with the club
// id at 4 and the class at 8.
int32_t SClubMemberInfo::ClubId() const { return yb::LoadLE<int32_t>(raw.data() + 4); }
int32_t SClubMemberInfo::Class() const { return yb::LoadLE<int32_t>(raw.data() + 8); }
// The field takes bytes 12 to 75, so a name has at most 32 units, with or without a closing zero.
std::u16string SClubMemberInfo::Nickname() const { return community::FieldText(raw.data() + 12, 64); }
int32_t SClubMemberInfo::PlayerPoints() const { return yb::LoadLE<int32_t>(raw.data() + 124); }
// RankItem turns this value into a rank icon, so sorting members by it also orders them by level.
uint32_t SClubMemberInfo::Experience() const { return yb::LoadLE<uint32_t>(raw.data() + 144); }
void SClubMemberInfo::SetClubId(int32_t v) { yb::StoreLE<int32_t>(raw.data() + 4, v); }
void SClubMemberInfo::SetClass(int32_t v) { yb::StoreLE<int32_t>(raw.data() + 8, v); }

// A club's data lies in two raw blocks: base holds the name, leader, emblem, points and uniform,
// while limits holds the member counts and the level caps that MovePower reads.
std::u16string CClubInfo::Name() const { return community::FieldText(base.data() + 4, 64); }
std::u16string CClubInfo::Leader() const { return community::FieldText(base.data() + 72, 64); }
uint32_t CClubInfo::Points() const { return yb::LoadLE<uint32_t>(base.data() + 136); }
uint32_t CClubInfo::Coins() const { return yb::LoadLE<uint32_t>(base.data() + 140); }
uint32_t CClubInfo::Emblem() const { return yb::LoadLE<uint32_t>(base.data() + 144); }
uint16_t CClubInfo::Level() const { return yb::LoadLE<uint16_t>(base.data() + 148); }
uint16_t CClubInfo::MemberCount() const { return yb::LoadLE<uint16_t>(limits.data()); }
uint16_t CClubInfo::MaxMembers() const { return yb::LoadLE<uint16_t>(limits.data() + 4); }
// Used as a flag by the member card: a value other than 0 means that the club is being disbanded.
double CClubInfo::Disbanding() const { return yb::LoadLE<double>(base.data() + 160); }
// Sex 1 or 2 and slot 0 to 11 make one index of 0 to 23: sex 2, slot 3 is index 15, at byte 260.
// An index out of range gives 0, the same as a slot without an item.
int32_t CClubInfo::Uniform(int sexTab, int slot) const {
  const int index = (sexTab - 1) * 12 + slot;
  return index >= 0 && index < 24 ? yb::LoadLE<int32_t>(base.data() + 200 + 4 * static_cast<size_t>(index)) : 0;
}
void CClubInfo::SetCoins(uint32_t v) { yb::StoreLE<uint32_t>(base.data() + 140, v); }
void CClubInfo::SetEmblem(uint32_t v) { yb::StoreLE<uint32_t>(base.data() + 144, v); }
void CClubInfo::SetLevel(uint16_t v) { yb::StoreLE<uint16_t>(base.data() + 148, v); }
void CClubInfo::SetMemberCount(uint16_t v) { yb::StoreLE<uint16_t>(limits.data(), v); }
void CClubInfo::SetDisbanding(double v) { yb::StoreLE<double>(base.data() + 160, v); }
// Takes the finished index 0 to 23, not the sex and slot that Uniform takes. An index out of range
// is ignored, so a wrong one cannot write past the uniform.
void CClubInfo::SetUniform(int index, int32_t item) {
  if (index >= 0 && index < 24) yb::StoreLE<int32_t>(base.data() + 200 + 4 * static_cast<size_t>(index), item);
}

// ---- Construction ----

CStageClub::CStageClub(IClubClient* client) : m_pClient(client ? client : &g_programClubClient) {
  // A key string ties a member function to a name that is looked up as text, so a key must keep
  // its exact spelling, odd ones such as "MC_JionClubOK" included. One member function may stand
  // behind several keys.
  Bind("MC_StageClose", &CStageClub::MC_StageClose);
  Bind("MC_ClubPageChange", &CStageClub::MC_ClubPageChange);
  Bind("MC_EditTopMsg", &CStageClub::MC_EditTopMsg);
  Bind("MC_NewMsg", &CStageClub::MC_NewMsg);
  Bind("MC_NewMsgConfirm", &CStageClub::MC_NewMsgConfirm);
  Bind("MC_NewMsgCancel", &CStageClub::MC_NewMsgCancel);
  Bind("MC_EditNormalMsg", &CStageClub::MC_EditNormalMsg);
  // The message board and the editors' icon table scroll the same list row.
  Bind("SPC_ClubMsg", &CStageClub::SPC_IconTable);
  Bind("SPC_IconTable", &CStageClub::SPC_IconTable);
  Bind("SPC_Help", &CStageClub::SPC_Help);
  Bind("SPC_ClubCommonInfo", &CStageClub::SPC_ClubCommonInfo);
  Bind("MC_MemberListUp", &CStageClub::MC_MemberListUp);
  Bind("MC_MemberListDown", &CStageClub::MC_MemberListDown);
  Bind("MC_MemberList", &CStageClub::MC_MemberList);
  Bind("MDC_MemberList", &CStageClub::MDC_MemberList);
  Bind("MC_MemberListFunction", &CStageClub::MC_MemberListFunction);
  Bind("MC_MemberListSort", &CStageClub::MC_MemberListSort);
  Bind("MC_AddMember", &CStageClub::MC_AddMember);
  Bind("MC_MemberInfoClose", &CStageClub::MC_MemberInfoClose);
  Bind("MC_MemberInfoQuit", &CStageClub::MC_MemberInfoQuit);
  Bind("MC_MsgYes", &CStageClub::MC_MsgYes);
  Bind("MC_MsgNo", &CStageClub::MC_MsgNo);
  Bind("MC_ClubLVUp", &CStageClub::MC_ClubLVUp);
  Bind("MC_PowerPlus", &CStageClub::MC_PowerPlus);
  Bind("MC_PowerMinus", &CStageClub::MC_PowerMinus);
  Bind("MC_ClothBuy", &CStageClub::MC_ClothBuy);
  Bind("MC_Mail", &CStageClub::MC_Mail);
  Bind("MC_CreateClub", &CStageClub::MC_CreateClub);
  Bind("MC_JoinClub", &CStageClub::MC_JoinClub);
  Bind("MC_CreatePageBack", &CStageClub::MC_CreatePageBack);
  Bind("MC_CreatePageNext", &CStageClub::MC_CreatePageNext);
  Bind("MC_CreateEnd", &CStageClub::MC_CreateEnd);
  Bind("MC_CreateEmblemTypeChange", &CStageClub::MC_CreateEmblemTypeChange);
  // The tabs of both emblem editors and both uniform editors lead to one handler.
  Bind("MC_CreateClothTypeChange", &CStageClub::MC_CreateEmblemTypeChange);
  Bind("MC_ClothTypeChange", &CStageClub::MC_CreateEmblemTypeChange);
  Bind("MC_EmblemTypeChange", &CStageClub::MC_CreateEmblemTypeChange);
  Bind("MC_CreateClothSexChange", &CStageClub::MC_CreateClothSexChange);
  Bind("MC_ClothSexChange", &CStageClub::MC_CreateClothSexChange);
  Bind("MC_IconTable", &CStageClub::MC_IconTable);
  Bind("ME_IconTable", &CStageClub::Ignore);
  Bind("ML_IconTable", &CStageClub::Ignore);
  Bind("MC_ClubList", &CStageClub::MC_ClubList);
  Bind("MDC_ClubList", &CStageClub::MDC_ClubList);
  Bind("MC_ClubListBack", &CStageClub::MC_ClubListBack);
  Bind("MC_ClubListNext", &CStageClub::MC_ClubListNext);
  Bind("MC_ClubListSearch", &CStageClub::MC_ClubListSearch);
  Bind("MC_ClubListReturn", &CStageClub::MC_ClubListReturn);
  Bind("MC_ClubListSort", &CStageClub::MC_ClubListSort);
  Bind("MC_JionClubOK", &CStageClub::MC_JionClubOK);
  Bind("MC_JionClubCancel", &CStageClub::MC_JionClubCancel);
  Bind("MC_JoinSelectClub", &CStageClub::MC_JoinSelectClub);
  Bind("MC_CancelJoinClub", &CStageClub::MC_CancelJoinClub);
  Bind("MC_JoinClubInfo", &CStageClub::MC_JoinClubInfo);
  Bind("MC_MemberInfoRankUp", &CStageClub::MC_MemberInfoRankUp);
  Bind("MC_MemberInfoRankDown", &CStageClub::MC_MemberInfoRankDown);
  Bind("MC_MemberInfoBan", &CStageClub::MC_MemberInfoBan);
  Bind("MC_MemberInfoLeader", &CStageClub::MC_MemberInfoLeader);
  Bind("MC_MemberInfoDisband", &CStageClub::MC_MemberInfoDisband);
  Bind("MC_MemberInfoCancelDisband", &CStageClub::MC_MemberInfoCancelDisband);
  Bind("MC_ClubInfoChange", &CStageClub::MC_ClubInfoChange);
  Bind("MC_ChangeClubExplainOK", &CStageClub::MC_ChangeClubExplainOK);
  Bind("MC_ChangeClubExplainCancel", &CStageClub::MC_ChangeClubExplainCancel);
  Bind("MC_ClubPowerChange", &CStageClub::MC_ClubPowerChange);
  // Leaving the attribute page unsent and leaving the emblem page share one way back.
  Bind("MC_ClubPowerChangeCancel", &CStageClub::MC_EmblemBack);
  Bind("MC_EmblemBack", &CStageClub::MC_EmblemBack);
  Bind("MC_ChangeEmblem", &CStageClub::MC_ChangeEmblem);
  Bind("MC_PersonalPowerChange", &CStageClub::MC_PersonalPowerChange);
  Bind("MC_ClubPowerChangeOK", &CStageClub::MC_ClubPowerChangeOK);
  Bind("MC_EmblemChange", &CStageClub::MC_EmblemChange);
  Bind("MC_ClothEquip", &CStageClub::MC_ClothEquip);
  Bind("MC_ClothReset", &CStageClub::MC_ClothReset);
  Bind("MC_ClothTry", &CStageClub::MC_ClothTry);
  Bind("MC_ClothViewOK", &CStageClub::MC_ClothViewOK);
  Bind("MC_Help", &CStageClub::MC_Help);
  Bind("MC_HelpClose", &CStageClub::MC_HelpClose);
  Bind("IMEOn", &CStageClub::IMEOn);
  Bind("IMEOff", &CStageClub::IMEOff);
}

CStageClub::~CStageClub() {
  // Models and icons are given back first; the functors go last. They hold a plain pointer to this
  // stage, so none of them may be called from here on.
  DestroyModels();
  ReleaseIcons();
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

void CStageClub::Bind(const char* key, Handler h) {
  // The stage owns the functor through m_functors and deletes it in the destructor; the
  // registration gets the same pointer. A functor registered by other means would not be freed
  // there.
  auto* f = new CMemberEventFunctor<CStageClub>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

// Null puts the program's own client back, so m_pClient is never null and Client() needs no check.
void CStageClub::SetClient(IClubClient* client) { m_pClient = client ? client : &g_programClubClient; }

const char* CStageClub::GetLayoutFile() {
  // The path is kept in a member because the returned pointer leads into it; it holds until the
  // next call.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_club.xml";
  return m_strPath.c_str();
}

SCharacterRecord* CStageClub::Me() const { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }

// -1 stands both for a character without a club and for no character at all, so callers test one
// value. The record must be read anew each time, since joining or leaving a club changes it.
int32_t CStageClub::OwnClub() const {
  const SCharacterRecord* me = Me();
  return me ? yb::LoadLE<int32_t>(me->m_aData + kClubIdAt) : -1;
}

// Without a character the result is 0, which is also the number of the normal class. The classes
// are 4 leader, 3 officer, 0 normal and 1 in prison, so they do not rise with the rank.
int32_t CStageClub::OwnClass() const {
  const SCharacterRecord* me = Me();
  return me ? CCharacterBlock::ClubDutyOf(me->m_aData) : 0;
}

// Caches the rights mask of the own class; the pages test its bits to show or enable their
// buttons. Nothing here asks for a redraw, so a caller that changes the class while a page is open
// must see to that. The log line is written only when the mask differs.
void CStageClub::RefreshRights() {
  const uint32_t before = m_uRights;
  m_uRights = g_pGameDataManager ? static_cast<uint32_t>(g_pGameDataManager->m_Guild.GetDutyRight(OwnClass())) : 0;
  if (m_uRights == before) return;
  // The member actions the pages offer, once a change of rights.
  static constexpr std::pair<uint32_t, const char*> kActions[] = {
      {1, "kick"}, {2, "invite"}, {3, "leave"}, {4, "new-leader"}, {5, "promote"}, {6, "disband"}};
  std::string offered;
  for (const auto& [bit, name] : kActions)
    if (m_uRights & (1u << bit)) offered += std::string(" ") + name;
  BREL_Print(1, "Club rights of class %d: 0x%x;%s\n", static_cast<int>(OwnClass()), m_uRights,
             offered.empty() ? " none" : offered.c_str());
}

// Sets or clears the screen's wait bit in flags shared by the whole GUI and leaves the other bits
// alone. It is a bit, not a count: after two requests, one Busy(false) ends the waiting.
void CStageClub::Busy(bool on) const {
  if (!g_pGUISystem) return;
  if (on)
    g_pGUISystem->m_nFlags |= kBusyBit;
  else
    g_pGUISystem->m_nFlags &= ~kBusyBit;
}

// Creates an empty entry when the club is unknown, so a reference can always be given. An entry in
// the map therefore does not prove that data has come: Enter checks the name before it trusts the
// own club's entry.
CClubInfo& CStageClub::InfoEntry(int32_t club) {
  CClubInfo& info = m_infos[club];
  info.clubId = club;
  return info;
}

// Gives the first match, or null. The pointer leads into the vector, so it must not be kept across
// a change of the list.
SClubListRow* CStageClub::Row(std::vector<SClubListRow>& list, int32_t club) {
  for (SClubListRow& r : list)
    if (r.clubId == club) return &r;
  return nullptr;
}

// ---- Lookups ----

int32_t CStageClub::GetClubEmblem(int32_t clubId) const {
  // Searches the full list rather than the shown one, so a search or a sort on the page does not
  // matter. An unknown club gives 0, which draws as no emblem.
  for (const SClubListRow& r : m_allClubs)
    if (r.clubId == clubId) return r.emblem;
  return 0;
}

std::u16string CStageClub::GetClubName(int32_t clubId) const {
  for (const SClubListRow& r : m_allClubs)
    if (r.clubId == clubId) return r.name;
  return std::u16string();
}

// A known club becomes the one PaintClubInfo shows and is returned at once. Otherwise the query
// goes out, the wait bit is set, the pop-up's club is cleared to -1, and null tells the caller to
// wait for the answer. The pop-up also needs m_bInfoAllowed, which this method does not touch.
const CClubInfo* CStageClub::FindClubInfo(int32_t clubId) {
  auto it = m_infos.find(clubId);
  if (it != m_infos.end()) {
    m_nInfoClub = clubId;
    return &it->second;
  }
  Client().SendGuildInfoQuery(static_cast<uint32_t>(clubId));
  Busy(true);
  m_nInfoClub = -1;
  return nullptr;
}

// One club's members are held at a time, and m_nMembersClub says whose. Asking for another club
// sends the query and returns null without the wait bit, so the caller has to ask again later.
const std::vector<SClubMemberInfo>* CStageClub::GetClubMembers(int32_t clubId) {
  if (clubId == -1) return nullptr;
  if (m_nMembersClub == clubId) return &m_members;
  Client().SendGuildMemberListQuery(static_cast<uint32_t>(clubId));
  return nullptr;
}

// Opens the page at once when the member's card is stored, and otherwise asks the server and
// waits. The page paints m_selected, not this id, so the member must have been selected
// beforehand.
void CStageClub::ShowMemberInfo(int32_t characterId) {
  if (m_cards.count(characterId)) {
    m_nPage = PAGE_MEMBER_INFO;
    return;
  }
  Client().SendRequestOnlinePlayerData(static_cast<uint32_t>(characterId));
  Busy(true);
}

// Key 0 puts members who are on line first. Above that, two keys belong to a column, odd rising
// and even falling: key 4 gives (4 + 1) / 2 = 2, the nickname, falling. Falling order swaps the
// operands instead of negating the result, so equal members compare as equal both ways, as the
// sort requires, and keep their earlier order.
void CStageClub::SortMembers(int key) {
  m_nMemberSort = key;
  auto less = [key](const SClubMemberInfo& a, const SClubMemberInfo& b) {
    const bool up = key % 2 == 1;
    switch ((key + 1) / 2) {
      case 0: return a.Online() && !b.Online();
      case 1: return up ? a.Experience() < b.Experience() : b.Experience() < a.Experience();
      case 2: return up ? a.Nickname() < b.Nickname() : b.Nickname() < a.Nickname();
      case 3: return up ? a.Class() < b.Class() : b.Class() < a.Class();
      default: return up ? a.PlayerPoints() < b.PlayerPoints() : b.PlayerPoints() < a.PlayerPoints();
    }
  };
  std::stable_sort(m_members.begin(), m_members.end(), less);
  // The old page and row mean nothing in the new order, so the list goes back to page 1 without a
  // selection. The shown values are set to differ, which makes the next update paint both.
  m_nListPos = 1, m_nListPosShown = 0;
  m_nSelectedRow = -1, m_nSelectedRowShown = -2;
}

// A club of -1 means that no application is open. The join page repaints its status and buttons
// only on a refresh, hence the flag.
void CStageClub::SetApplication(int32_t club, uint32_t mail) {
  m_nAppliedClub = club;
  m_uApplicationMail = mail;
  m_bRefresh = true;
}

// Copies the record, so the choice outlives a sort or a new member list. An index outside the list
// moves the row mark but leaves the earlier record in m_selected, so callers check the index
// themselves.
void CStageClub::SelectMember(int32_t index) {
  m_nSelectedRow = index;
  if (index >= 0 && static_cast<size_t>(index) < m_members.size()) m_selected = m_members[static_cast<size_t>(index)];
}

// ---- Life cycle ----

void CStageClub::SetState(int state) {
  // State 0 builds the models but keeps the widgets hidden until the camera arrives; state 2 then
  // enters, and state 3 does both at once. States 1 and 4 close. The icon cells are set to -1 in
  // every case because their icons may have been released, and an unchanged id would otherwise not
  // be loaded again.
  CStage::SetState(state);
  m_aIconCells.fill(-1);
  switch (state) {
    case 0:
      BuildModels();
      SetWidgetChildrenVisible("gui_club", false);
      m_bActive = false;
      break;
    case 1:
    case 4: CloseRoutine(); break;
    case 2: Enter(); break;
    case 3:
      BuildModels();
      SetWidgetChildrenVisible("gui_club", true);
      Enter();
      break;
    default: break;
  }
}

void CStageClub::OnCameraAnimaionOver(int camera) {
  // Only the end of camera 0 matters. While the stage waits in state 0, the room list is taken
  // away first and the club screen entered after it, so the two do not share the view.
  if (camera != 0) return;
  if (GetState() == 0) {
    if (g_pGUISystem) {
      g_pGUISystem->SetStageFlag(GUI_STAGE_ROOMLIST, false);
      g_pGUISystem->RefreshStages();
    }
    SetState(2);
  } else if (GetState() == 1) {
    CloseRoutine();
  }
}

// The texts, user data and pictures the screen's set-up gives its widgets
// at every entry: both faces' titles, column headers with their sort keys,
// the editors' tabs and the pages' static texts.
void CStageClub::SetUpTexts() {
  // The first helper fills one widget, the second the two copies, numbered 0 and 1, that many
  // titles consist of. A new text for such a title must go to both copies.
  auto text = [](const char* widget, int id) { CWidget(widget).SetTextW(community::Text(id)); };
  auto both = [&](const char* format, int id) {
    for (int k = 0; k < 2; ++k) CWidget(Name(format, k)).SetTextW(community::Text(id));
  };
  static const char* const kClubColumns[] = {"gui_club_club_list_level", "gui_club_club_list_clubname",
                                             "gui_club_club_list_point", "gui_club_club_list_number"};
  static const char* const kMemberColumns[] = {"gui_club_memberlist_level", "gui_club_memberlist_playername",
                                               "gui_club_memberlist_rank", "gui_club_memberlist_point"};
  for (int k = 0; k < 4; ++k) {
    // The columns carry the rising sort keys 1, 3, 5 and 7. The falling key is one higher, and the
    // member list's sort handler makes it at the second click.
    CWidget(kClubColumns[k]).SetUserData(static_cast<uint32_t>(2 * k + 1));
    CWidget(kMemberColumns[k]).SetUserData(static_cast<uint32_t>(2 * k + 1));
    CWidget(Name("gui_club_club_list_tital%d", k + 1)).SetTextW(community::Text(6050 + k));
  }
  // The emblem column's head is its title's frame only: no sort by emblem.
  CWidget("gui_club_memberlist_emblem_head").SetEnabled(false);
  for (int k = 0; k <= 4; ++k) {
    CWidget(Name("gui_club_memberlist_tital%d", k)).SetTextW(community::Text(6070 + k));
    CWidget(Name("gui_club_memberlist_tital%d_shadow", k)).SetTextW(community::Text(6070 + k));
  }
  both("gui_club_join_club_msg_title_%d", 6020);
  both("gui_club_change_club_explain_title_%d", 6106);
  both("gui_club_club_right_msg_top_tital%d", 6117);
  both("gui_club_club_right_msg_normal_tital%d", 6118);
  both("gui_club_club_right_cloth_member_text%d", 6107);
  text("gui_club_club_right_cloth_member_show_text", 6108);
  both("gui_club_club_right_cloth_leader_view_msg_title_%d", 6110);
  text("gui_club_club_right_cloth_leader_explain_text", 6135);
  both("gui_club_club_right_power_player_emblem_tital%d", 6111);
  for (int k = 0; k < 2; ++k) {
    // Read-only is a property of the edit box type, so these two go through its own wrapper
    // instead of the plain widget.
    BRELGUIX::CMultiLineEditboxWidget box(Name("gui_club_club_right_power_leaderstrong_emblem_text%d", k).c_str());
    box.SetReadOnly(true);
    box.SetTextW(community::Text(6112));
  }
  CWidget("gui_club_club_right_emblem_text").SetTextW(community::Text(6122, {static_cast<int64_t>(kEmblemChangePrice)}));
  text("gui_club_club_right_emblem_explain_text", 6136);
  CWidget("gui_club_club_right_emblem_lab0").SetUserData(0);
  CWidget("gui_club_club_right_emblem_lab1").SetUserData(1);
  for (int i = 0; i < 8; ++i) CWidget(Name("gui_club_club_right_power_exp%d_text", i)).SetTextW(community::Text(6300 + i));
  // The no-club face: its greeting, the steps' texts and hints, the
  // editors' tabs (emblem side, uniform sex and slot) and the join help.
  text("gui_club_noclub_tital_text", 6009);
  for (int step = 1; step <= 4; ++step) CWidget(Name("gui_club_create_club_steptext%d", step)).SetTextW(community::Text(6004 + step));
  text("gui_club_create_club_nameinfo_text", 6137);
  text("gui_club_create_club_explaininfo_text", 6138);
  text("gui_club_join_club_help", 6021);
  // The same number means different things by button: 2 is the second sex on one tab and the upper
  // slot on another.
  const std::pair<const char*, uint32_t> kCreateData[] = {
      {"gui_club_create_club_right_emblem_front", 0}, {"gui_club_create_club_right_emblem_back", 1},
      {"gui_club_create_club_cloth_boy", 1},          {"gui_club_create_club_cloth_girl", 2},
      {"gui_club_create_club_cloth_upper", 2},        {"gui_club_create_club_cloth_pants", 3},
      {"gui_club_create_club_cloth_pr", 5}};
  for (const auto& [widget, data] : kCreateData) CWidget(widget).SetUserData(data);
  // The backgrounds: the club face's, or the no-club face's grey ones.
  static const char* const kBackgrounds[][3] = {
      {"gui_club_bg_yezi_l", "set:club_01 image:yezi_l", "set:club_01 image:yezi_l_gray"},
      {"gui_club_bg_yezi_m", "set:club_01 image:yezi_m", "set:club_02 image:yezi_m_gray"},
      {"gui_club_bg_yezi_r", "set:club_02 image:yezi_r", "set:club_02 image:yezi_r_gray"},
      {"gui_club_bg_logo_l", "set:club_03 image:logo_l", "set:club_04 image:logo_l_gray"},
      {"gui_club_bg_logo_r", "set:club_03 image:logo_r", "set:club_04 image:logo_r_gray"}};
  // The choice depends on m_bHasClub, so Enter must have set it before it calls SetUpTexts.
  for (const auto& bg : kBackgrounds) CWidget(bg[0]).SetProperty("Image", m_bHasClub ? bg[1] : bg[2]);
}

void CStageClub::Enter() {
  // Update returns at once while this is false, so it must be set before the call near the end of
  // this method.
  m_bActive = true;
  const int32_t club = OwnClub();
  m_bHasClub = club != -1;
  // The order matters here: the club's entry must exist and the rights be known before the first
  // page is painted, and the shown uniform is read from that entry.
  if (m_bHasClub) {
    m_nPage = PAGE_BOARD;
    InfoEntry(club);
    RefreshRights();
    m_selected = SClubMemberInfo{};
    // With the id -1 the empty selection cannot be taken for a real character until the player
    // picks a row.
    yb::StoreLE<int32_t>(m_selected.raw.data(), -1);
    m_nInfoScroll = 0;
    m_nInfoScrollShown = 1;
    SortMembers(0);
    LoadShownUniform();
  } else {
    m_nPage = PAGE_NOCLUB;
  }
  // 111 is no page that Enter or the tabs set, so the following Update runs SwitchPage even when
  // the page number is the same as at the last visit. The pairs below work alike: the shown value
  // is made to differ from the wanted one, so that hidden and visible parts are both painted
  // afresh.
  m_nPageShown = 111;
  m_bHelp = false;
  m_bHelpShown = true;
  m_bJoinDialogShown = m_bDescriptionEditorShown = true;
  // 10 means that no question is open. The different shown value makes PaintConfirm hide a box
  // left from the last visit.
  m_nConfirm = 10;
  m_nConfirmShown = 0;
  CWidget root("gui_club");
  root.SetVisible(true);
  SetWidgetChildrenVisible("gui_club", true);
  root.Rise();
  CWidget("gui_club_noclub_root").SetVisible(!m_bHasClub);
  CWidget("gui_club_club_root").SetVisible(m_bHasClub);
  // A tab carries its page number, which MC_ClubPageChange takes over as it is.
  for (int k = 0; k < 6; ++k) {
    static const uint32_t kTabs[] = {100, 101, 103, 107, 109, 110};
    CWidget(Name("gui_club_club_right_lab%d", k)).SetUserData(kTabs[k]);
  }
  // List rows count from 1, and MC_MemberList takes the 1 off again: row 3 on page 2 is member 3 +
  // 8 - 1 = 10.
  for (int r = 1; r <= kRowsPerPage; ++r)
    for (const char* row : {"gui_club_memberlist_%02d_select", "gui_club_club_list_%02d_select"})
      CWidget(Name(row, r)).SetUserData(static_cast<uint32_t>(r));
  SetUpTexts();
  // Board rows count from 0, unlike the list rows, because MC_EditNormalMsg adds this number
  // straight to the first note's position.
  for (int r = 0; r < kBoardRows; ++r) CWidget(Name("gui_club_club_right_msg_normal%d_x", r)).SetUserData(static_cast<uint32_t>(r));
  // The first two carry page numbers, 107 being the same as the fourth tab's; the others carry a
  // sex or a uniform slot.
  const std::pair<const char*, uint32_t> kUniformData[] = {
      {"gui_club_club_right_cloth_leader_back", 107}, {"gui_club_club_right_cloth_member_changecloth", 108},
      {"gui_club_club_right_cloth_leader_boy", 1},    {"gui_club_club_right_cloth_leader_girl", 2},
      {"gui_club_club_right_cloth_leader_upper", 2},  {"gui_club_club_right_cloth_leader_pants", 3},
      {"gui_club_club_right_cloth_leader_pr", 5},     {"gui_club_club_right_cloth_member_boy", 1},
      {"gui_club_club_right_cloth_member_girl", 2}};
  for (const auto& [widget, data] : kUniformData) CWidget(widget).SetUserData(data);
  // The number is the attribute's index 0 to 7 that MovePower expects.
  for (int i = 0; i < 8; ++i) {
    CWidget(Name("gui_coop_club_right_power_plus%d", i)).SetUserData(static_cast<uint32_t>(i));
    CWidget(Name("gui_coop_club_right_power_minus%d", i)).SetUserData(static_cast<uint32_t>(i));
  }
  // The help window: its heading, the column titles (the rights, then the
  // classes Leader, Officer, Normal and In Prison) and a scroll bar over the
  // 17 rights, 9 rows a page.
  BRELGUIX::CMultiLineEditboxWidget("gui_club_help_explain_text").SetReadOnly(true);
  CWidget("gui_club_help_explain_text").SetTextW(community::Text(6121, {}));
  // The texts are listed by column, not by number: after the heading come 6105, 6104, 6101 and
  // 6102, in the order of the classes 4, 3, 0 and 1 that PaintHelp uses.
  static const int kHelpTitles[] = {6100, 6105, 6104, 6101, 6102};
  for (int k = 1; k <= 5; ++k) CWidget(Name("gui_club_help_explain_title_%02d", k)).SetTextW(community::Text(kHelpTitles[k - 1], {}));
  BRELGUIX::CScrollbarWidget help("gui_club_help_explain_scrollbar");
  help.SetPageSize(9.0f);
  help.SetStepSize(9.0f);
  help.SetDocumentSize(17.0f);
  help.SetVisible(true);
  CWidget("gui_club_help_root").SetRenderGroup(0);
  CWidget("gui_club_help_root").SetZOrderingEnabled(true);
  // The menu's seven entries carry action codes, which skip 3, so a row number is not its code:
  // the fourth entry carries 4. The codes are the cases of MC_MemberListFunction, and an entry's
  // text is 6080 plus its code. The eighth line has no action, just text 6079.
  static const int kFunctions[] = {0, 1, 2, 4, 5, 6, 7, -1};
  for (int k = 1; k <= 8; ++k) {
    if (k <= 7) CWidget(Name("gui_club_memberlist_fuction_%02d", k)).SetUserData(static_cast<uint32_t>(kFunctions[k - 1]));
    CWidget(Name("gui_club_memberlist_fuction_text_%02d", k))
        .SetTextW(community::Text(kFunctions[k - 1] < 0 ? 6079 : 6080 + kFunctions[k - 1]));
  }
  if (m_bHasClub) {
    CWidget("gui_club_name").SetTextW(m_infos[club].Name());
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) {
      // Remembers where the chat was, but not if it is in the club already: a second entry would
      // otherwise store the club's own place, and CloseRoutine could not put the panel back.
      if (chat->Placement() != CChatPanel::PLACE_CLUB) m_nChatPlacementBefore = chat->Placement();
      CChatPanel::Place(CChatPanel::PLACE_CLUB, true);
    }
  }
  // Paints the first page at once from what is known, before the server is asked for more.
  Update();
  if (!m_bHasClub) return;
  // Tells the server that the club screen is open; CloseRoutine sends the matching false.
  Client().SendGuildScreen(static_cast<uint32_t>(club), true);
  // A club whose records have not come yet asks for them, so that its
  // pages fill as the answers arrive.
  if (m_infos[club].base[0] == 0 && m_infos[club].Name().empty()) Client().SendGuildInfoQuery(static_cast<uint32_t>(club));
  // The list is asked for only when none is held, so a second visit shows the earlier members at
  // once.
  if (m_members.empty()) Client().SendGuildMemberListQuery(static_cast<uint32_t>(club));
}

// Opens the room list and starts the camera before the state changes, since SetState(1) runs
// CloseRoutine and takes this screen's widgets and models away.
void CStageClub::Leave() {
  BREL_Print("club screen: left for the room list\n");
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 11);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", true);
  }
  SetState(1);
}

// The cells must forget their items along with the release: PaintIconTable skips a cell whose item
// is unchanged, which would leave it naming an unloaded icon set.
void CStageClub::OnClose() {
  ReleaseIcons();
  m_aIconCells.fill(-1);
}

// Undoes Enter: models and icons are given back, the widgets hidden, the stage's flag cleared, the
// server told and the chat returned. m_bActive goes false before the stages are refreshed, so an
// update in between paints nothing.
void CStageClub::CloseRoutine() {
  DestroyModels();
  ReleaseIcons();
  SetWidgetChildrenVisible("gui_club", false);
  m_bActive = false;
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_CLUB, false);
    g_pGUISystem->RefreshStages();
  }
  // Sent only while the character has a club. After leaving or being removed, the club id is -1
  // and there is no club to name.
  if (OwnClub() != -1) Client().SendGuildScreen(static_cast<uint32_t>(OwnClub()), false);
  if (g_pGlobalGUI && g_pGlobalGUI->GetChatPanel() && BRELGUIX::IsExistentWidget("gui_chat_common")) {
    // The chat's common part was moved into the club's layout, so it is hung back under the chat's
    // own window before that is placed.
    CWidget("gui_chatting").AddChild(CWidget("gui_chat_common"));
    CChatPanel* chat = g_pGlobalGUI->GetChatPanel();
    // The screen it returns to may have placed the panel already.
    if (chat->Placement() == CChatPanel::PLACE_CLUB)
      chat->SetPlacement(m_nChatPlacementBefore >= 0 ? m_nChatPlacementBefore : CChatPanel::PLACE_ROOMLIST);
    g_pGlobalGUI->ShowPanel(0, false);
  }
}

// ---- Per-frame update ----

void CStageClub::Update() {
  // Painting compares wanted values with shown ones, so handlers only change fields and the
  // widgets follow here. The page switch must come first, because it resets fields that the
  // painters below read.
  if (!m_bActive) return;
  if (m_nPage != m_nPageShown) {
    m_nPageShown = m_nPage;
    SwitchPage();
  }
  PaintConfirm();
  PaintClubInfo();
  // Pages 2 and 3 are the creation steps for emblem and uniform. They share one icon table with
  // the two editors of an existing club, which is shown on these four pages alone.
  const bool editor = m_nPageShown == 2 || m_nPageShown == 3 || m_nPageShown == PAGE_EMBLEM || m_nPageShown == PAGE_UNIFORM_EDIT;
  CWidget("gui_club_icon_table_root").SetVisible(editor);
  if (editor) PaintIconTable();
  PaintDialogs();
  PaintHelp();
  PaintClubList();
  if (!m_bHasClub && m_nPageShown == PAGE_JOIN) PaintJoinStatus();
  // The club's pages need a club id that is valid now. The character may lose the club while the
  // screen is open, and then these painters are skipped.
  if (m_bHasClub && OwnClub() != -1) {
    PaintLeftPanel();
    if (m_nPageShown == PAGE_BOARD) PaintBoard();
    if (m_nPageShown == PAGE_MEMBERS) PaintMembers();
    if (m_nPageShown == PAGE_MEMBER_INFO && m_bRefresh) PaintMemberInfo();
    if (m_nPageShown >= PAGE_ATTRIBUTES && m_nPageShown <= PAGE_CLUB_ATTRIBUTES && m_bRefresh) PaintAttributes();
    if ((m_nPageShown == PAGE_UNIFORM || m_nPageShown == PAGE_UNIFORM_EDIT) && m_bRefresh) PaintUniform();
    if (m_nPageShown == PAGE_UNIFORM_EDIT) PaintTryOn();
  }
  // Cleared last, so that the painters of this frame all see the same request. PaintMembers and
  // PaintClubList set the flag themselves, and that too ends here.
  m_bRefresh = false;
}

// Runs once per change of page: it clears what belonged to the old page, shows the new page's
// roots, gives the editors their working copies and lights the tab. Pages 1 to 4 are the steps of
// founding a club, so the page number also serves as the step number.
void CStageClub::SwitchPage() {
  BREL_Print("club screen: page %d\n", m_nPageShown);
  m_aIconCells.fill(-1);
  static const char* const kRoots[] = {"gui_club_club_right_msg_root",        "gui_club_club_right_clublist_root",
                                       "gui_club_club_right_memberlist_root", "gui_club_club_right_memberinfo_root",
                                       "gui_club_club_right_cloth_root",      "gui_club_club_right_emblem_root",
                                       "gui_club_club_right_power_root"};
  // Closes the information pop-up, since -1 matches no club. The dialogs below are closed for the
  // same reason: they belong to the page being left.
  m_nInfoClub = -1;
  m_bInfoAllowed = m_bJoinDialog = m_bDescriptionEditor = false;
  ShowUniformModel(nullptr);
  // 0 is neither sex, so PaintUniform rebuilds the figure when the uniform page comes up again.
  m_nUniformSexShown = 0;
  if (m_pItemPreview) m_pItemPreview->ReleaseModel();
  CWidget("gui_club_club_right_cloth_leader_view_msg_root").SetVisible(false);
  CWidget("gui_club_noclub_main_root").SetVisible(m_nPageShown == PAGE_NOCLUB);
  CWidget("gui_club_create_club_root").SetVisible(m_nPageShown >= 1 && m_nPageShown <= 4);
  CWidget("gui_club_join_club_root").SetVisible(m_nPageShown == PAGE_JOIN);
  CWidget("gui_club_join_club_left_root").SetVisible(m_nPageShown == PAGE_JOIN);
  CWidget("gui_club_join_club_right_root").SetVisible(m_nPageShown == PAGE_JOIN);
  CWidget("gui_club_bg_right_root").SetVisible(true);
  for (int step = 1; step <= 4; ++step)
    CWidget(community::Name("gui_club_create_club_steptext%d", step)).SetVisible(step == m_nPageShown);
  // The list of all clubs: the join page's left half, the club list tab's
  // page; either shows all clubs in received order from page 1.
  const bool list = m_nPageShown == PAGE_JOIN || m_nPageShown == PAGE_CLUB_LIST;
  m_bClubList = list;
  CWidget listRoot("gui_club_club_list_root");
  listRoot.SetVisible(list);
  if (list) {
    // A fresh copy of all clubs drops the result of an earlier search or sort.
    m_shownClubs = m_allClubs;
    m_nListPos = 1, m_nListPosShown = -2;
    m_nSelectedRow = -1, m_nSelectedRowShown = -2;
    m_bRefresh = true;
    // One list for both pages: it lies in the page that shows it.
    CWidget page(m_nPageShown == PAGE_JOIN ? "gui_club_join_club_list_root" : "gui_club_club_right_clublist_root");
    page.AddChild(listRoot);
    listRoot.SetPosition(0.0f, 0.0f);
    // Sizes are fractions of the parent. On the club list tab the list takes nine tenths of the
    // height, on the join page the whole.
    listRoot.SetSize(1.0f, m_nPageShown == PAGE_JOIN ? 1.0f : 0.9f);
    // A club's information takes the list's place, over it: on the page's
    // own ground and under the page's widgets' hit tests no more, so the
    // left panel, the chat and the apply buttons stay clear and its Back
    // gets the click.
    CWidget info("gui_club_club_info_root");
    page.AddChild(info);
    info.SetPosition(0.0f, 0.0f);
    info.SetSize(1.0f, m_nPageShown == PAGE_JOIN ? 1.0f : 0.9f);
    CWidget("gui_club_club_list_search").SetTextW(u"");
  }
  // Each step sets up its own half of the page; the values typed in the earlier steps stay in
  // their widgets.
  if (m_nPageShown >= 1 && m_nPageShown <= 4) SetUpCreationStep(m_nPageShown);
  // -1 is no tab, so PaintEditorTabs paints on its next call.
  m_nIconKindShown = -1;
  // The editors start on their first tab, at the icon table's first row.
  if (m_nPageShown == 2 || m_nPageShown == PAGE_EMBLEM) m_nIconKind = 0, m_nListPos = 0;
  // The uniform editors begin at sex 1 and slot 2, the upper part.
  if (m_nPageShown == 3 || m_nPageShown == PAGE_UNIFORM_EDIT) m_nSexTab = 1, m_nIconKind = 2, m_nListPos = 0;
  if (m_nPageShown == PAGE_EMBLEM) m_uEditedEmblem = InfoEntry(OwnClub()).Emblem();
  // Copies the uniform so that choices stay local until they are bought. The flat index splits
  // into sex and slot: 17 is sex 1 + 17 / 12 = 2 and slot 17 % 12 = 5.
  if (m_nPageShown == PAGE_UNIFORM_EDIT)
    for (int i = 0; i < kUniformSlots; ++i)
      m_editedUniform[static_cast<size_t>(i)] = InfoEntry(OwnClub()).Uniform(1 + i / 12, i % 12);
  const char* root = nullptr;
  int tab = -1;
  switch (m_nPageShown) {
    case PAGE_BOARD:
      root = kRoots[0], tab = 0;
      // Three rights open the board's functions separately: bit 7 adds a note, bit 9 edits the top
      // message and bit 8 enables the rows with their delete buttons.
      CWidget("gui_club_club_right_msg_add").SetEnabled((m_uRights & (1u << 7)) != 0);
      CWidget("gui_club_club_right_msg_edit").SetEnabled((m_uRights & (1u << 9)) != 0);
      CWidget("gui_club_club_right_msg_normal_root").SetEnabled((m_uRights & (1u << 8)) != 0);
      m_nEditor = 0, m_nEditorShown = 1;
      m_nListPos = 0, m_nListPosShown = 1;
      break;
    case PAGE_MEMBERS:
      root = kRoots[2], tab = 1;
      CWidget("gui_club_memberlist_add").SetTextW(u"");
      CWidget("gui_club_memberlist_add_button").SetEnabled((m_uRights & (1u << 2)) != 0);
      // The wanted and shown page differ, so PaintMembers fills the rows on this same update.
      m_nListPos = 1, m_nListPosShown = 0;
      m_nSelectedRow = -1;
      m_nFunctionMenu = -1, m_nFunctionMenuShown = 0;
      break;
    case PAGE_MEMBER_INFO: root = kRoots[3], tab = 1, m_bRefresh = true; break;
    case PAGE_ATTRIBUTES:
    case PAGE_ATTRIBUTES_ALL:
    case PAGE_CLUB_ATTRIBUTES: {
      root = kRoots[6], tab = 2;
      // The working copies: the own bonus and the club's levels.
      const CClubInfo& info = InfoEntry(OwnClub());
      // The own levels are the eight bytes from 1082 of the character record. Both copies are
      // working values, so pressing plus or minus changes nothing stored until a request is sent.
      if (const SCharacterRecord* me = Me())
        for (size_t i = 0; i < 8; ++i) m_personal[i] = me->m_aData[1082 + i];
      for (size_t i = 0; i < 8; ++i) m_clubLevels[i] = info.Attribute(static_cast<int>(i));
      m_uEditedEmblem = info.Emblem();
      PaintEmblem("power", m_uEditedEmblem, "gui_club_club_right_power_player_emblem_label2",
                  "gui_club_club_right_power_player_emblem_label1");
      m_bRefresh = true;
      break;
    }
    case PAGE_EMBLEM:
      root = kRoots[5], tab = 2;
      // The editor starts from the club's emblem as it is; leaving unsent drops the change.
      m_nIconKind = 0;
      // Read from the club's entry again, so an emblem chosen earlier but not sent is forgotten.
      m_uEditedEmblem = InfoEntry(OwnClub()).Emblem();
      m_bRefresh = true;
      break;
    case PAGE_UNIFORM:
    case PAGE_UNIFORM_EDIT:
      root = kRoots[4], tab = 3;
      CWidget("gui_club_club_right_cloth_member_root").SetVisible(m_nPageShown == PAGE_UNIFORM);
      CWidget("gui_club_club_right_cloth_leader_root").SetVisible(m_nPageShown == PAGE_UNIFORM_EDIT);
      // The view opens on the sex of the player's own character; without a character it takes sex
      // 1. The editor keeps the sex 1 set above.
      if (m_nPageShown == PAGE_UNIFORM) m_nSexTab = Me() && shop::CharacterFields::Sex(*Me()) == 2 ? 2 : 1;
      if (m_nPageShown == PAGE_UNIFORM_EDIT) m_nTryOn = 0, m_nTryOnShown = 1;
      m_bRefresh = true;
      break;
    case PAGE_CLUB_LIST:
      root = kRoots[1], tab = 4;
      CWidget("gui_club_clublist_change").SetVisible((m_uRights & (1u << 14)) != 0);
      break;
    case PAGE_SIXTH: tab = 5; break;
    default: break;
  }
  // A null root matches none, so the no-club, creation and join pages hide all seven page roots.
  for (const char* r : kRoots) CWidget(r).SetVisible(root && std::string(r) == root);
  // A tab of -1 equals no index, so on pages without a tab none is lit.
  for (int k = 0; k < 6; ++k) {
    CWidget(Name("gui_club_club_right_lab%d_bg", k)).SetVisible(k == tab);
    CWidget(Name("gui_club_club_right_lab%d_pic", k)).SetVisible(k == tab);
  }
}

// A packed emblem in two widgets: the front icon over the back one.
void CStageClub::PaintEmblem(const std::string& place, uint32_t packed, const char* front, const char* back) {
  // The high 16 bits are the front icon's item and the low 16 the back's: 0x00120034 gives 0x12 in
  // front of 0x34. The place name must be unique to the widget pair, because HoldIcon keeps one
  // icon per place.
  CWidget(front).SetProperty("Image", HoldIcon(place + "_front", static_cast<int32_t>(packed >> 16)).c_str());
  CWidget(back).SetProperty("Image", HoldIcon(place + "_back", static_cast<int32_t>(packed & 0xFFFF)).c_str());
}

// The emblem is painted only on a scroll or a refresh, the texts at every update, so new numbers
// in the club's entry show without a refresh.
void CStageClub::PaintLeftPanel() {
  const CClubInfo& info = InfoEntry(OwnClub());
  if (m_nInfoScroll != m_nInfoScrollShown || m_bRefresh) {
    PaintEmblem("own", info.Emblem(), "gui_club_emblem_0", "gui_club_emblem_1");
    const std::string shown = CWidget("gui_club_emblem_0").GetProperty("Image") + " over " + CWidget("gui_club_emblem_1").GetProperty("Image");
    if (shown != m_strEmblemShown) {
      m_strEmblemShown = shown;
      BREL_Print("club: the own club's emblem shows %s\n", shown.c_str());
    }
  }
  CWidget("gui_club_name").SetTextW(info.Name());
  CWidget("gui_club_name_shadow").SetTextW(info.Name());
  std::u16string rank;
  if (g_pGameDataManager) {
    // A level that the table does not hold leaves the rank's name empty.
    auto level = g_pGameDataManager->m_Guild.m_mapGuildLevel.find(info.Level());
    if (level != g_pGameDataManager->m_Guild.m_mapGuildLevel.end()) rank = level->second.Name;
  }
  // The player's points are the own member record's.
  int32_t points = 0;
  const SCharacterRecord* me = Me();
  for (const SClubMemberInfo& m : m_members)
    if (me && m.CharacterId() == me->GetCharacterId()) points = m.PlayerPoints();
  // The order is the order on screen, and index 2 must stay the upgrade cost: the loop below puts
  // the level-up button beside that line by its number.
  const std::u16string lines[] = {
      community::Text(6400, {rank}),
      community::Text(6401, {static_cast<int64_t>(info.Coins())}),
      community::Text(6402, {static_cast<int64_t>(yb::LoadLE<uint32_t>(info.limits.data() + 12))}),
      community::Text(6403, {static_cast<int64_t>(info.Points())}),
      community::Text(6404, {static_cast<int64_t>(me ? yb::LoadLE<int32_t>(me->m_aData + 1064) : 0)}),
      community::Text(6405, {static_cast<int64_t>(points)}),
      community::Text(6406, {static_cast<int64_t>(info.MemberCount()), static_cast<int64_t>(info.MaxMembers())}),
      community::Text(6407, {static_cast<int64_t>(yb::LoadLE<uint32_t>(info.base.data() + 184))})};
  // The lines from the information scroll on; the level-up button beside
  // the upgrade cost's line, wherever it is shown, for a class that may upgrade.
  m_nInfoScrollShown = m_nInfoScroll;
  CWidget("gui_club_club_common_scrollbar").SetVisible(false);
  CWidget lvup("gui_club_club_common_info_lvup");
  lvup.SetVisible(false);
  for (int w = 0; w < 8; ++w) {
    const int line = w + m_nInfoScrollShown;
    CWidget widget(Name("gui_club_club_common_info_line%d", w));
    widget.SetTextW(line >= 0 && line <= 7 ? lines[line] : std::u16string());
    // Bit 13 is the right to raise the club's level. The button was hidden before the loop, so it
    // also stays away when the cost line has scrolled out.
    if (line == 2 && (m_uRights & (1u << 13)) != 0) {
      lvup.SetVisible(true);
      const BRELGUIX::SGuiPoint at = widget.GetAbsPosition();
      const BRELGUIX::SGuiPoint parent = lvup.GetParent().GetAbsPosition();
      // The position is set relative to the button's parent, so the parent's own y is taken off: a
      // line at 300 in a parent at 100 puts the button at 198.
      lvup.SetAbsPosition(254.0f, at.y - parent.y - 2.0f);
    }
  }
  std::string told;
  // The text is gathered at every update but logged only when it differs from the last one.
  for (const std::u16string& line : lines) told += yb::Utf16ToUtf8(line) + "; ";
  if (lvup.IsVisible()) {
    const BRELGUIX::SGuiPoint at = lvup.GetAbsPosition(), size = lvup.GetAbsSize();
    told += "level-up at " + std::to_string(static_cast<int>(at.x + size.x / 2)) + "," +
            std::to_string(static_cast<int>(at.y + size.y / 2));
  } else {
    told += "no level-up";
  }
  if (told != m_strPanelShown) {
    m_strPanelShown = told;
    BREL_Print("club: information panel: %s\n", told.c_str());
  }
}

// The application letter starts empty at each opening; the comment editor
// opens on the club's comment as it stands, the caret at its end.
void CStageClub::PaintDialogs() {
  // Both dialogs follow the wanted and shown pattern, so a text the player is typing is not
  // overwritten at each update: it is set once, when the dialog opens or closes.
  if (m_bJoinDialog != m_bJoinDialogShown) {
    m_bJoinDialogShown = m_bJoinDialog;
    CWidget("gui_club_join_club_msg_root").SetVisible(m_bJoinDialogShown);
    CWidget("gui_club_join_club_msg_info").SetTextW(u"");
  }
  if (m_bDescriptionEditor != m_bDescriptionEditorShown) {
    m_bDescriptionEditorShown = m_bDescriptionEditor;
    CWidget("gui_club_change_club_explain_root").SetVisible(m_bDescriptionEditorShown);
    if (m_bDescriptionEditorShown) {
      // Cut to 200 UTF-16 units before it goes into the box, and the caret is set by the length of
      // the cut text.
      const std::u16string comment = InfoEntry(OwnClub()).comment.substr(0, 200);
      BRELGUIX::CMultiLineEditboxWidget box("gui_club_change_club_explain_info");
      box.SetTextW(comment);
      box.SetCaretIndex(comment.size());
    }
  }
}

void CStageClub::PaintHelp() {
  // Opening resets the scroll position to the top; the shown value of -1 makes the table below
  // fill at once. Closing returns before any of that.
  if (m_bHelp != m_bHelpShown) {
    m_bHelpShown = m_bHelp;
    CWidget root("gui_club_help_root");
    root.SetVisible(m_bHelpShown);
    if (!m_bHelpShown) return;
    // Above the club pages, which would otherwise take its clicks.
    root.Rise();
    m_nHelpScroll = 0;
    m_nHelpScrollShown = -1;
  }
  if (!m_bHelpShown || m_nHelpScroll == m_nHelpScrollShown) return;
  m_nHelpScrollShown = m_nHelpScroll;
  BRELGUIX::CScrollbarWidget bar("gui_club_help_explain_scrollbar");
  if (bar.IsVisible()) bar.SetScrollPosition(static_cast<float>(m_nHelpScrollShown));
  // The four columns by class number: leader, officer, normal, in prison.
  static const int32_t kClasses[] = {4, 3, 0, 1};
  for (int r = 0; r < 9; ++r) {
    // The row's right is the scroll position plus the row: at position 8 the last row shows right
    // 16, the seventeenth.
    const int right = m_nHelpScrollShown + r;
    CWidget(Name("gui_club_help_explain_text_%02d", r + 1)).SetTextW(community::Text(kRightText + right, {}));
    for (int c = 1; c <= 4; ++c) {
      const uint32_t mask =
          g_pGameDataManager ? static_cast<uint32_t>(g_pGameDataManager->m_Guild.GetDutyRight(kClasses[c - 1])) : 0;
      // The range check comes before the shift, because shifting a 32-bit value by 32 or more, or
      // by a negative count, is undefined.
      const bool held = right >= 0 && right < 32 && (mask & (1u << right)) != 0;
      char yes[48];
      std::snprintf(yes, sizeof yes, "gui_club_help_explain_yes%d_%02d", c, r + 1);
      CWidget(yes).SetVisible(held);
    }
  }
  BREL_Print("club help: rights %d to %d\n", m_nHelpScrollShown, m_nHelpScrollShown + 8);
}

void CStageClub::PaintBoard() {
  const int n = static_cast<int>(m_notes.size());
  if (m_nListPos != m_nListPosShown || m_bRefresh) {
    m_nListPosShown = m_nListPos;
    BRELGUIX::CScrollbarWidget bar("gui_club_club_right_msg_scrollbar");
    bar.SetVisible(n > kBoardRows);
    // The last start that still fills the board is the number of notes less the number of rows.
    // The limit at 0 comes after it, and both write the wanted and the shown position, so the
    // correction does not cause another paint.
    if (n >= kBoardRows && m_nListPosShown > n - kBoardRows) m_nListPos = m_nListPosShown = n - kBoardRows;
    if (m_nListPosShown < 0) m_nListPos = m_nListPosShown = 0;
    // The bar spans the notes and stands where the rows start, so a drag or
    // a wheel step moves the rows (and the delete buttons' notes) with it.
    if (n > kBoardRows) {
      bar.SetDocumentSize(static_cast<float>(n));
      bar.SetScrollPosition(static_cast<float>(m_nListPosShown));
    }
    for (int r = 0; r < kBoardRows; ++r) {
      const int i = m_nListPosShown + r;
      CWidget text(Name("gui_club_club_right_msg_normal%d_msg", r));
      CWidget x(Name("gui_club_club_right_msg_normal%d_x", r));
      // Rows past the last note are blanked and lose their delete button, so a click cannot name a
      // note that is no longer there.
      if (i < n) {
        const CClubBbsMessage& note = m_notes[static_cast<size_t>(i)];
        SOleCalendar cal;
        OleDate::ToCalendar(note.date, cal);
        text.SetTextW(community::Format(u"%s     %04d/%02d/%02d\n%s",
                                        {note.author, static_cast<int64_t>(cal.year), static_cast<int64_t>(cal.month),
                                         static_cast<int64_t>(cal.day), note.text}));
        x.SetVisible(true);
      } else {
        text.SetTextW(u"");
        x.SetVisible(false);
      }
    }
    // Only the first placard is shown, in two copies; an empty list clears both.
    const std::u16string placard = m_placard.empty() ? std::u16string() : m_placard.front().text;
    CWidget("gui_club_club_right_msg_topmsg0").SetTextW(placard);
    CWidget("gui_club_club_right_msg_topmsg1").SetTextW(placard);
  }
  if (m_nEditor != m_nEditorShown) {
    m_nEditorShown = m_nEditor;
    CWidget("gui_club_club_right_msg_newmsg_root").SetVisible(m_nEditor != 0);
    if (m_nEditor != 0) {
      // The box serves both editors: 1 is the top message with up to 120 characters, 2 a new note
      // with up to 1000. It is emptied at each opening, so a text that was cancelled does not come
      // back.
      BRELGUIX::CEditboxWidget edit("gui_club_club_right_msg_newmsg_edit");
      edit.SetMaxTextLen(m_nEditor == 1 ? 120 : 1000);
      edit.SetTextW(u"");
      edit.Rise();
      const std::u16string title = community::Text(m_nEditor == 1 ? 6120 : 6119);
      CWidget("gui_club_club_right_msg_newmsg_title_0").SetTextW(title);
      CWidget("gui_club_club_right_msg_newmsg_title_1").SetTextW(title);
    }
  }
}

void CStageClub::PaintMembers() {
  const int count = static_cast<int>(m_members.size());
  // Rounds up: 8 members make one page, 9 make two. No members make 0 pages, which keeps the next
  // button off.
  const int pages = (count + 7) / 8;
  if (m_nListPos != m_nListPosShown || m_bRefresh) {
    m_nListPosShown = m_nListPos;
    // Passes the repaint on to the row highlight below, which must move when the page turns even
    // though the selected index stays the same.
    m_bRefresh = true;
    CWidget("gui_club_memberlist_back_button").SetEnabled(m_nListPosShown > 1);
    CWidget("gui_club_memberlist_next_button").SetEnabled(m_nListPosShown < pages);
    CWidget("gui_club_memberlist_page_number").SetText((std::to_string(m_nListPosShown) + "/" + std::to_string(pages)).c_str());
    const int32_t self = Me() ? Me()->GetCharacterId() : -1;
    for (int row = 1; row <= kRowsPerPage; ++row) {
      // Page and row count from 1, the list from 0: page 2, row 3 gives (2 - 1) * 8 + 3 - 1 = 10.
      const int i = (m_nListPosShown - 1) * 8 + row - 1;
      const bool has = i >= 0 && i < count;
      const SClubMemberInfo* m = has ? &m_members[static_cast<size_t>(i)] : nullptr;
      // The tests go by priority: the own row keeps its colour whether on line or not, and the
      // grey FF959595 marks others who are off line. The log below recognises them by that same
      // string, so both places must change together.
      const char* colour = !m ? "FF0044AB" : m->CharacterId() == self ? "FFFF8400" : !m->Online() ? "FF959595" : "FF0044AB";
      CWidget(Name("gui_club_memberlist_%02d_select", row)).SetVisible(has);
      // The class names start at text 6101, so class 4 reads text 6105.
      const std::u16string texts[] = {
          m ? m->Nickname() : u"", m ? community::Text(6101 + m->Class()) : u"",
          m ? community::Widen(std::to_string(m->PlayerPoints())) : u""};
      const char* const names[] = {"gui_club_memberlist_%02d_name", "gui_club_memberlist_%02d_rank",
                                   "gui_club_memberlist_%02d_point"};
      for (int k = 0; k < 3; ++k) {
        CWidget w(Name(names[k], row));
        w.SetTextW(texts[k]);
        w.SetProperty("TextColor", colour);
      }
      // The level column names the member's rank icon item; the emblem
      // column shows its picture.
      const int32_t rank = m ? RankItem(m->Experience()) : 0;
      // An item of 0 means no rank, and an empty row passes 0 as well, which makes HoldIcon give
      // back the icon the row held before.
      const SItemRecord* item = rank != 0 && g_pGameDataManager ? g_pGameDataManager->GetItem(rank) : nullptr;
      CWidget lv(Name("gui_club_memberlist_%02d_lv", row));
      lv.SetText(item ? item->Name.c_str() : "");
      lv.SetProperty("TextColor", colour);
      CWidget(Name("gui_club_memberlist_%02d_emblem", row)).SetProperty("Image", HoldIcon(Name("member%d", row), rank).c_str());
    }
    // Arrow n belongs to the keys 2n - 1 and 2n, so keys 3 and 4 both light arrow 2. Key 0, the
    // order by presence, lights none.
    for (int n = 0; n <= 4; ++n)
      CWidget(Name("gui_club_memberlist_tital_arrow%d", n)).SetVisible(n > 0 && (m_nMemberSort == 2 * n - 1 || m_nMemberSort == 2 * n));
    // The log reads the rows back from the widgets, so it tells what is on screen, not what the
    // list holds.
    std::string rows, greyed;
    for (int row = 1; row <= kRowsPerPage; ++row) {
      CWidget nameWidget(Name("gui_club_memberlist_%02d_name", row));
      const std::string name = nameWidget.GetText();
      if (name.empty()) continue;
      rows += (rows.empty() ? "" : ", ") + name + " (" + CWidget(Name("gui_club_memberlist_%02d_lv", row)).GetText() + ", " +
              CWidget(Name("gui_club_memberlist_%02d_rank", row)).GetText() + ", " +
              CWidget(Name("gui_club_memberlist_%02d_point", row)).GetText() + ")";
      // The painted colour says who is off line.
      if (nameWidget.GetProperty("TextColor") == "FF959595") greyed += (greyed.empty() ? "" : ", ") + name;
    }
    BREL_Print("club members, sort key %d: %s; off line: %s\n", m_nMemberSort, rows.c_str(),
               greyed.empty() ? "none" : greyed.c_str());
  }
  if (m_nSelectedRow != m_nSelectedRowShown || m_bRefresh) {
    // The selection counts through the whole list, so it lights up only on the page that holds it.
    m_nSelectedRowShown = m_nSelectedRow;
    for (int k = 0; k < kRowsPerPage; ++k)
      HighlightLine(Name("gui_club_memberlist_line%d_bg", k), (m_nListPosShown - 1) * 8 + k == m_nSelectedRowShown);
  }
  if (m_nFunctionMenu != m_nFunctionMenuShown) {
    // The menu's value is the row it belongs to, from 1, or -1 when closed. The reset value 0 is
    // neither, so entering the page hides the menu without logging that it closed.
    const bool wasOpen = m_nFunctionMenuShown > 0;
    m_nFunctionMenuShown = m_nFunctionMenu;
    CWidget menu("gui_club_club_right_memberlist_function_root");
    menu.SetVisible(m_nFunctionMenu != -1);
    if (m_nFunctionMenu == -1 && wasOpen) BREL_Print("club: member functions closed\n");
    if (m_nFunctionMenu != -1) {
      BREL_Print("club: member functions open on row %d\n", m_nFunctionMenu);
      // Rows are 29 units apart on a screen 600 high, and the position is a fraction: row 3 gives
      // (2 * 29 - 1) / 600 = 0.095.
      menu.SetPosition(0, ((m_nFunctionMenu - 1) * 29.0f - 1.0f) / 600.0f);
      const int cls = m_selected.Class();
      // The order is that of the menu's lines, not of the action codes. Kicking needs right bit 1,
      // promoting and demoting bit 5, handing over the lead bit 4. An officer cannot be promoted,
      // a member in prison cannot be demoted, and for the leader both are off.
      const bool enabled[] = {m_selected.Online(), true, true,
                              (m_uRights & 0x2) != 0,
                              (m_uRights & 0x20) != 0 && cls != 4 && cls != 3,
                              (m_uRights & 0x20) != 0 && cls != 4 && cls != 1,
                              (m_uRights & 0x10) != 0 && cls != 4};
      for (int k = 1; k <= 7; ++k) {
        CWidget(Name("gui_club_memberlist_fuction_%02d", k)).SetEnabled(enabled[k - 1]);
        CWidget(Name("gui_club_memberlist_fuction_text_%02d", k))
            .SetProperty("TextColor", enabled[k - 1] ? "FF0044AB" : "FF959595");
      }
    }
  }
}

// Shows the right half and the title pictures of one step of founding a club; the step must be 1
// to 4.
void CStageClub::SetUpCreationStep(int step) {
  static const char* const kRight[] = {"gui_club_create_club_right_main", "gui_club_create_club_right_emblem",
                                       "gui_club_create_club_right_cloth", "gui_club_create_club_right_over"};
  CWidget("gui_club_create_left_root").SetVisible(true);
  CWidget("gui_club_create_right_root").SetVisible(true);
  for (int k = 1; k <= 4; ++k) {
    CWidget(kRight[k - 1]).SetVisible(k == step);
    for (const char* half : {"a", "b"}) {
      // The picture's name is also the end of its widget's name, as in "step2_title_a". The
      // current step takes it from one image set and the others from another.
      const std::string part = Name("step%d_title_", k) + half;
      CWidget("gui_club_create_" + part).SetProperty("Image", ((k == step ? "set:club_10 image:" : "set:club_11 image:") + part).c_str());
    }
  }
  // The first step offers just next, the middle steps back and next, and the last back and finish.
  // The first and last have button widgets of their own.
  CWidget("gui_club_create_club_button_next_01").SetVisible(step == 1);
  CWidget("gui_club_create_club_button_back").SetVisible(step == 2 || step == 3);
  CWidget("gui_club_create_club_button_next").SetVisible(step == 2 || step == 3);
  CWidget("gui_club_create_club_button_back_01").SetVisible(step == 4);
  CWidget("gui_club_create_club_button_finish").SetVisible(step == 4);
  // Sex 0 is never chosen, so the tabs are painted anew when the uniform step opens.
  if (step == 3) m_nSexTab = 1, m_nSexTabShown = 0;
  // The summary is put together from the name and comment boxes at the moment the last step opens.
  // Coming back here after a correction runs this again.
  if (step == 4)
    CWidget("gui_club_create_club_info_text")
        .SetTextW(community::Text(6504, {CWidget("gui_club_create_club_nametext").GetTextW(),
                                         CWidget("gui_club_create_club_explaintext").GetTextW()}));
}

// The list of all clubs, eight rows a page: paging, the rows' level name,
// points, members and emblem, the sort arrows and the selected row.
void CStageClub::PaintClubList() {
  if (!m_bClubList) return;
  // An empty list counts as one page, so the page number reads 1/1; otherwise the number is
  // rounded up, 17 clubs giving 3.
  const int pages = m_shownClubs.empty() ? 1 : (static_cast<int>(m_shownClubs.size()) + 7) / 8;
  if (m_nListPos != m_nListPosShown || m_bRefresh) {
    m_nListPosShown = m_nListPos;
    m_bRefresh = true;
    CWidget("gui_club_club_list_back_button").SetEnabled(static_cast<unsigned>(m_nListPosShown) > 1u);
    CWidget("gui_club_club_list_next_button").SetEnabled(static_cast<unsigned>(m_nListPosShown) < static_cast<unsigned>(pages));
    CWidget("gui_club_club_list_page_number").SetText((std::to_string(m_nListPosShown) + "/" + std::to_string(pages)).c_str());
    for (int row = 1; row <= kRowsPerPage; ++row) {
      // Computed in 64 bits and checked against both ends, so an odd page number gives empty rows
      // instead of a read outside the list.
      const int64_t i = static_cast<int64_t>(m_nListPosShown - 1) * kRowsPerPage + row - 1;
      const SClubListRow* club = i >= 0 && static_cast<size_t>(i) < m_shownClubs.size() ? &m_shownClubs[static_cast<size_t>(i)] : nullptr;
      CWidget(Name("gui_club_club_list_%02d_select", row)).SetVisible(club != nullptr);
      CWidget(Name("gui_club_club_list_%02d_lv", row)).SetTextW(club ? LevelName(club->level) : u"");
      CWidget(Name("gui_club_club_list_%02d_name", row)).SetTextW(club ? club->name : u"");
      CWidget(Name("gui_club_club_list_%02d_pt", row)).SetTextW(club ? community::Widen(std::to_string(club->points)) : u"");
      CWidget(Name("gui_club_club_list_%02d_num", row))
          .SetTextW(club ? community::Widen(std::to_string(club->members) + "/" + std::to_string(club->maxMembers)) : u"");
      // An empty row passes the emblem 0, so its two pictures go back to the default and their
      // icons are released.
      const uint32_t emblem = club ? static_cast<uint32_t>(club->emblem) : 0;
      CWidget(Name("gui_club_club_list_%02d_emblem_front", row))
          .SetProperty("Image", HoldIcon(Name("list%d_front", row), static_cast<int32_t>(emblem >> 16)).c_str());
      CWidget(Name("gui_club_club_list_%02d_emblem_back", row))
          .SetProperty("Image", HoldIcon(Name("list%d_back", row), static_cast<int32_t>(emblem & 0xFFFF)).c_str());
    }
    // As in the member list, two keys share an arrow: key 5 or 6 lights arrow 3.
    for (int n = 1; n <= 4; ++n)
      CWidget(Name("gui_club_club_list_tital_arrow%d", n)).SetVisible(m_nClubSort == 2 * n - 1 || m_nClubSort == 2 * n);
    std::string rows;
    for (int row = 1; row <= kRowsPerPage; ++row) {
      const std::string name = CWidget(Name("gui_club_club_list_%02d_name", row)).GetText();
      const std::string points = CWidget(Name("gui_club_club_list_%02d_pt", row)).GetText();
      if (!name.empty()) rows += (rows.empty() ? "" : ", ") + name + " " + points;
    }
    BREL_Print("club list: page %d/%d, sort key %d: %s\n", m_nListPosShown, pages, m_nClubSort, rows.c_str());
    BREL_Print("club list rows of page %d/%d: %s\n", m_nListPosShown, pages, PaintedClubRows().c_str());
  }
  if (m_nSelectedRow != m_nSelectedRowShown || m_bRefresh) {
    m_nSelectedRowShown = m_nSelectedRow;
    std::string lit;
    for (int k = 0; k < kRowsPerPage; ++k) {
      const std::string line = Name("gui_club_club_list_line_%02d_bg", k);
      HighlightLine(line, (m_nListPosShown - 1) * 8 + k == m_nSelectedRowShown);
      // Tells a lit line by the middle piece's picture, so the name "line_select" in HighlightLine
      // is relied on here.
      if (CWidget(line + "1").GetProperty("Image").find("line_select") != std::string::npos)
        lit += (lit.empty() ? "" : ", ") + std::to_string(k + 1) + " " + CWidget(Name("gui_club_club_list_%02d_name", k + 1)).GetText();
    }
    if (lit != m_strListLit) {
      m_strListLit = lit;
      BREL_Print("club list: line lit on page %d: %s\n", m_nListPosShown, lit.empty() ? "none" : lit.c_str());
    }
  }
}

// The join page's application status: the club applied to (by its first
// row in all clubs), the buttons that fit it and the list or the club's
// information.
void CStageClub::PaintJoinStatus() {
  // The list and information roots follow at every update; the texts and buttons below change only
  // on a refresh.
  CWidget("gui_club_join_club_list_root").SetVisible(m_bClubList);
  CWidget("gui_club_join_club_info_root").SetVisible(m_nInfoClub != -1);
  if (!m_bRefresh) return;
  // One application at a time: while one is open its information and cancel buttons work and
  // joining is off, and without one it is the other way round. If the club is not in the list, the
  // status text is left empty.
  const bool applied = m_nAppliedClub != -1;
  std::u16string status;
  if (!applied)
    status = community::Text(6022);
  else if (const SClubListRow* row = Row(m_allClubs, m_nAppliedClub))
    status = community::Text(6023, {row->name});
  CWidget("gui_club_join_club_check").SetTextW(status);
  CWidget("gui_club_join_club_info_button").SetEnabled(applied);
  CWidget("gui_club_join_club_cancel_button").SetEnabled(applied);
  CWidget("gui_club_join_club_info_join").SetEnabled(!applied);
}

std::string CStageClub::PaintedClubRows() {
  // Describes the list page from the widgets' own properties for the log, so it shows a paint that
  // went wrong as well as one that went right. A hidden row that still holds text is reported as
  // such.
  auto on = [](const char* name) { return CWidget(name).IsEnabled() ? "on" : "off"; };
  std::string text;
  for (int row = 1; row <= kRowsPerPage; ++row) {
    auto part = [row](const char* field) { return CWidget(Name("gui_club_club_list_%02d_", row) + field); };
    std::string line;
    if (part("select").GetProperty("Visible") == "True")
      line = part("lv").GetText() + " | " + part("name").GetText() + " | " + part("pt").GetText() + " | " + part("num").GetText();
    else if (!(part("lv").GetText() + part("name").GetText() + part("pt").GetText() + part("num").GetText()).empty())
      line = "hidden row with text";
    else
      line = "-";
    line += " | " + part("emblem_front").GetProperty("Image") + " over " + part("emblem_back").GetProperty("Image");
    text += line + "; ";
  }
  std::string arrow = "none";
  for (int n = 1; n <= 4; ++n)
    if (CWidget(Name("gui_club_club_list_tital_arrow%d", n)).GetProperty("Visible") == "True")
      arrow = arrow == "none" ? std::to_string(n) : arrow + " " + std::to_string(n);
  return text + "back " + on("gui_club_club_list_back_button") + ", page " + CWidget("gui_club_club_list_page_number").GetText() +
         ", next " + on("gui_club_club_list_next_button") + ", arrow " + arrow;
}

// A line consists of three pieces, named by the prefix and 0 to 2, and each has a lit and a plain
// picture.
void CStageClub::HighlightLine(const std::string& prefix, bool lit) {
  static const char* const kLit[] = {"set:club_03 image:line_select_bg0", "set:club_03 image:line_select_bg1",
                                     "set:club_03 image:line_select_bg2"};
  static const char* const kPlain[] = {"set:club_03 image:line_bg0", "set:club_03 image:line_bg1", "set:club_03 image:line_bg2"};
  for (int p = 0; p < 3; ++p) CWidget(prefix + std::to_string(p)).SetProperty("Image", lit ? kLit[p] : kPlain[p]);
}

// Gives an empty name for a level the table does not hold or without a data manager.
std::u16string CStageClub::LevelName(int level) const {
  std::u16string name;
  if (!g_pGameDataManager) return name;
  auto it = g_pGameDataManager->m_Guild.m_mapGuildLevel.find(level);
  if (it != g_pGameDataManager->m_Guild.m_mapGuildLevel.end()) name = it->second.Name;
  return name;
}

// The rank icon item of a member's experience (0: none).
int32_t CStageClub::RankItem(uint32_t exp) {
  // The lookup fills a pair, of which just the first number is used. Negative values are turned
  // into 0, so callers test for 0 alone.
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(exp, rank);
  return rank[0] > 0 ? rank[0] : 0;
}

// Paints the selected member's card. When the selection has no club or its card is not stored, it
// sets the wanted page back to the member list, and the next update makes the switch.
void CStageClub::PaintMemberInfo() {
  if (m_selected.ClubId() == -1) {
    m_nPage = PAGE_MEMBERS;
    return;
  }
  const bool self = Me() && m_selected.CharacterId() == Me()->GetCharacterId();
  const int cls = m_selected.Class();
  CWidget("gui_club_club_right_memberinfo_button_root").SetVisible(!self);
  CWidget("gui_club_club_right_memberinfo_self_root").SetVisible(self);
  // A missing right hides the button, while a right that cannot be used at the moment leaves it
  // visible but off.
  auto button = [&](const char* name, uint32_t bit, bool enabled) {
    CWidget w(name);
    w.SetVisible((m_uRights & (1u << bit)) != 0);
    w.SetEnabled(enabled);
  };
  if (self) {
    // Looks the entry up without creating one: a club not known counts as not being disbanded.
    auto info = m_infos.find(OwnClub());
    const bool disbanding = info != m_infos.end() && info->second.Disbanding() != 0;
    // Both need right bit 6, and exactly one of them is enabled: undo while the club is being
    // disbanded, disband while it is not.
    button("gui_club_club_right_memberinfo_canceldisband", 6, disbanding);
    button("gui_club_club_right_memberinfo_disbandclub", 6, !disbanding);
    button("gui_club_club_right_memberinfo_quitclub", 3, true);
    auto state = [](const char* name) {
      CWidget w(name);
      return !w.IsVisible() ? "hidden" : w.IsEnabled() ? "on" : "off";
    };
    const std::string offered = std::string("undo disband ") + state("gui_club_club_right_memberinfo_canceldisband") +
                                ", disband " + state("gui_club_club_right_memberinfo_disbandclub") + ", leave " +
                                state("gui_club_club_right_memberinfo_quitclub");
    if (offered != m_strOwnCardShown) {
      m_strOwnCardShown = offered;
      BREL_Print("club: the own card offers %s\n", offered.c_str());
    }
  } else {
    // The same class limits as in the member function menu: nothing is offered against the leader,
    // and a class is not moved past officer or prison.
    button("gui_club_club_right_memberinfo_rankup", 5, cls != 4 && cls != 3);
    button("gui_club_club_right_memberinfo_rankdown", 5, cls != 4 && cls != 1);
    button("gui_club_club_right_memberinfo_leader", 4, cls != 4);
    button("gui_club_club_right_memberinfo_ban", 1, cls != 4);
  }
  auto card = m_cards.find(m_selected.CharacterId());
  if (card == m_cards.end()) {
    m_nPage = PAGE_MEMBERS;
    return;
  }
  const uint8_t* m = card->second.member.raw.data();
  const uint8_t* online = card->second.online.data();
  uint32_t look[12];
  // The twelve parts are decoded one by one, since the block is little-endian bytes without a
  // promised alignment.
  for (size_t j = 0; j < 12; ++j) look[j] = yb::LoadLE<uint32_t>(online + kOnlineLookOffset + 4 * j);
  ShowUniformModel(look);
  auto number = [](int64_t v) { return community::Widen(std::to_string(v)); };
  CWidget("gui_club_club_right_memberinfo_name").SetTextW(card->second.member.Nickname());
  CWidget("gui_club_club_right_memberinfo_name_shadow").SetTextW(card->second.member.Nickname());
  // The card's pictures: the rank icon of the member's level (and its
  // name), the member's own emblem, the club's emblem, an empty slot; the
  // sex and the friend mark.
  const int32_t rank = RankItem(yb::LoadLE<uint32_t>(online + kOnlineExpOffset));
  // The rank comes from the experience in the online data here, not from the member record that
  // the list uses.
  const SItemRecord* rankItem = rank != 0 && g_pGameDataManager ? g_pGameDataManager->GetItem(rank) : nullptr;
  CWidget("gui_club_club_right_memberinfo_emblem0").SetProperty("Image", HoldIcon("card0", rank).c_str());
  CWidget("gui_club_club_right_memberinfo_level").SetText(rankItem ? rankItem->Name.c_str() : "");
  const int32_t own = GetPlayerEmblemId(1, online);
  CWidget("gui_club_club_right_memberinfo_emblem1").SetProperty("Image", HoldIcon("card1", own).c_str());
  BREL_Print("club: member card of %s, own emblem item %d\n",
             yb::Utf16ToUtf8(card->second.member.Nickname()).c_str(), static_cast<int>(own));
  PaintEmblem("card2", InfoEntry(card->second.member.ClubId()).Emblem(), "gui_club_club_right_memberinfo_emblem2_0",
              "gui_club_club_right_memberinfo_emblem2_1");
  CWidget("gui_club_club_right_memberinfo_emblem3").SetProperty("Image", "set:Default image:image");
  CWidget("gui_club_club_right_memberinfo_sex")
      .SetProperty("Image", online[kOnlineSexOffset] == 1 ? "set:playerlist_07 image:boy" : "set:playerlist_07 image:girl");
  CWidget("gui_club_club_right_memberinfo_friend").SetProperty("Image", "set:Default image:image");
  CWidget("gui_club_club_right_memberinfo_rank").SetTextW(community::Text(6101 + cls));
  CWidget("gui_club_club_right_memberinfo_gpt").SetTextW(number(yb::LoadLE<int32_t>(m + 124)));
  CWidget("gui_club_club_right_memberinfo_bpt").SetTextW(number(yb::LoadLE<uint32_t>(m + 128)));
  const uint32_t games = yb::LoadLE<uint32_t>(m + 96), wins = yb::LoadLE<uint32_t>(m + 100);
  CWidget("gui_club_club_right_memberinfo_win").SetTextW(number(wins));
  CWidget("gui_club_club_right_memberinfo_total").SetTextW(number(games));
  CWidget("gui_club_club_right_memberinfo_goal").SetTextW(number(yb::LoadLE<uint32_t>(m + 116)));
  CWidget("gui_club_club_right_memberinfo_assist").SetTextW(number(yb::LoadLE<uint32_t>(m + 120)));
  char rate[32];
  // The integer division cuts to a tenth of a percent instead of rounding: 2 wins in 3 games give
  // 2000 / 3 = 666, shown as 66.6%. Without games the rate is 0, which avoids a division by zero.
  std::snprintf(rate, sizeof rate, "%3.1f%%", games == 0 ? 0.0 : (wins * 1000u / games) * 0.1);
  CWidget("gui_club_club_right_memberinfo_winrate").SetText(rate);
  CWidget("gui_club_club_right_memberinfo_commet").SetTextW(community::FieldText(online + 68, 64));
  CWidget("gui_club_club_right_memberinfo_birthday").SetText(community::FieldTextA(online + 132, 32).c_str());
  SOleCalendar joined;
  OleDate::ToCalendar(yb::LoadLE<double>(m + 136), joined);
  CWidget("gui_club_club_right_memberinfo_joindate")
      .SetTextW(community::Format(u"%04d/%02d/%02d", {static_cast<int64_t>(joined.year), static_cast<int64_t>(joined.month),
                                                      static_cast<int64_t>(joined.day)}));
}

// Escape closes the member function pop-up, and only that: the options
// screen the key opens elsewhere would lie over the open pop-up. The
// release of the Enter that searched tells that nothing was found.
int CStageClub::OnKeyboardKeyUp(const BREL_UEvent& e) {
  constexpr int kKeyEscape = 1, kKeyEnter = 28, kKeyPadEnter = 156;
  // The result is 0 for a key this screen has used and 1 for the rest, so other keys pass on
  // untouched.
  if (!m_bActive) return 1;
  if ((e.code == kKeyEnter || e.code == kKeyPadEnter) && m_bNoMatchNotice) {
    // Cleared before the message is shown, so one search without a result is told once, however
    // often Enter is released afterwards.
    m_bNoMatchNotice = false;
    community::Message(6026);
    return 0;
  }
  if (e.code != kKeyEscape || m_nFunctionMenu == -1) return 1;
  m_nFunctionMenu = -1;
  return 0;
}

// A click anywhere but on the member functions or on a member's row (whose
// own handler opens the functions anew or puts them away) closes them, as
// the chat's and the room's menus close.
int CStageClub::OnMouseClick(const BREL_UEvent& e) {
  // Gives 1 in every case: the click closes the menu but still reaches whatever lies under it.
  if (!m_bActive || m_nFunctionMenu == -1) return 1;
  // The event is in window pixels and the widgets in their own units, so the factor must be
  // applied before the two are compared.
  const float f = BRELGUIX::GetCurrentPixelFactor();
  const float x = static_cast<float>(e.x) * f, y = static_cast<float>(e.y) * f;
  auto over = [&](const std::string& name) {
    CWidget w(name);
    if (!w.IsVisible()) return false;
    const auto at = w.GetAbsPosition();
    const auto size = w.GetAbsSize();
    // The left and top edges belong to the widget and the right and bottom ones do not, so a point
    // on the border of two neighbours counts for one.
    return x >= at.x && y >= at.y && x < at.x + size.x && y < at.y + size.y;
  };
  if (over("gui_club_club_right_memberlist_function_root")) return 1;
  for (int row = 1; row <= kRowsPerPage; ++row)
    if (over(Name("gui_club_memberlist_%02d_select", row))) return 1;
  m_nFunctionMenu = -1;
  return 1;
}

// The pop-up needs three things together: leave to show it, a chosen club, and that club's entry
// in the map. This runs at every update, so it appears by itself once an answer has filled them
// in.
void CStageClub::PaintClubInfo() {
  auto it = m_infos.find(m_nInfoClub);
  const bool shown = m_bInfoAllowed && m_nInfoClub != -1 && it != m_infos.end();
  CWidget("gui_club_club_info_root").SetVisible(shown);
  // The pop-up lies over the list, which shows again once it closes.
  CWidget("gui_club_club_list_root").SetVisible(m_bClubList && !shown);
  if (!shown) return;
  const CClubInfo& info = it->second;
  std::u16string rank;
  if (g_pGameDataManager) {
    auto level = g_pGameDataManager->m_Guild.m_mapGuildLevel.find(info.Level());
    if (level != g_pGameDataManager->m_Guild.m_mapGuildLevel.end()) rank = level->second.Name;
  }
  CWidget("gui_club_club_info_name").SetTextW(info.Name());
  CWidget("gui_club_club_info_name_shadow").SetTextW(info.Name());
  CWidget("gui_club_club_info_explain").SetTextW(info.comment);
  PaintEmblem("info", info.Emblem(), "gui_club_club_info_emblem0", "gui_club_club_info_emblem1");
  // The order must match the texts 6060 to 6064, because value i goes into text 6060 + i.
  const std::u16string values[] = {info.Name(), rank, community::Widen(std::to_string(info.Points())),
                                   community::Widen(std::to_string(info.MemberCount())), info.Leader()};
  for (int i = 0; i < 5; ++i)
    for (int copy = 0; copy < 2; ++copy)
      CWidget(Name("gui_club_club_info_info%d_", i) + std::to_string(copy)).SetTextW(community::Text(6060 + i, {values[i]}));
  std::string painted = yb::Utf16ToUtf8(info.Name()) + ", emblem " + CWidget("gui_club_club_info_emblem0").GetProperty("Image") +
                        " over " + CWidget("gui_club_club_info_emblem1").GetProperty("Image");
  for (int i = 1; i < 5; ++i) painted += "; " + CWidget(Name("gui_club_club_info_info%d_0", i)).GetText();
  if (painted != m_strInfoShown) {
    m_strInfoShown = painted;
    BREL_Print("club: information of %s\n", painted.c_str());
  }
}

void CStageClub::PaintAttributes() {
  // Three pages share this painter. On the club's page the working values are the club's levels
  // and the limit is the level table's; on the personal pages they are the player's own and the
  // limit is what the club holds.
  const bool club = m_nPageShown == PAGE_CLUB_ATTRIBUTES;
  CWidget("gui_club_club_right_power_player_root").SetVisible(!club);
  CWidget("gui_club_club_right_power_leader_root").SetVisible(m_nPageShown == PAGE_ATTRIBUTES_ALL);
  CWidget("gui_club_club_right_power_leader_strong_root").SetVisible(club);
  const CClubInfo& info = InfoEntry(OwnClub());
  const SGuildLevelInfo* level = nullptr;
  const CGuildTables* tables = g_pGameDataManager ? &g_pGameDataManager->m_Guild : nullptr;
  if (tables) {
    auto it = tables->m_mapGuildLevel.find(info.Level());
    if (it != tables->m_mapGuildLevel.end()) level = &it->second;
  }
  // A missing attribute or level costs 0 instead of failing. The tables differ for personal and
  // club levels.
  auto price = [&](int attribute, int lv, bool personal) -> int64_t {
    if (!tables) return 0;
    auto it = tables->m_mapGuildPower.find(attribute);
    if (it == tables->m_mapGuildPower.end()) return 0;
    const auto& table = personal ? it->second.P : it->second.C;
    auto p = table.find(lv);
    return p == table.end() ? 0 : p->second;
  };
  int64_t cost = 0;
  for (int i = 0; i < 8; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int m = level ? level->PropMax[k] : 0, stored = info.Attribute(i);
    const int shown = club ? m_clubLevels[k] : m_personal[k];
    CWidget(Name("gui_club_club_right_power_exp%d_text", i)).SetTextW(community::Text(6300 + i));
    // The bars are fractions of an 800 by 600 screen, 13.7 units a level: level 10 gives 137 / 800
    // = 0.171. The three bars show the maximum, the club's level and the personal one.
    CWidget(Name("gui_coop_club_right_power_exp%d_w", i)).SetSize(m * 13.7f / 800.0f, 8.0f / 600.0f);
    CWidget(Name("gui_coop_club_right_power_exp%d_1", i)).SetSize((club ? m_clubLevels[k] : stored) * 13.7f / 800.0f, 8.0f / 600.0f);
    CWidget(Name("gui_coop_club_right_power_exp%d_0", i)).SetSize(m_personal[k] * 13.7f / 800.0f, 8.0f / 600.0f);
    // The buttons keep to the limits of MovePower. A club level can be taken back only down to
    // what is stored, a personal one down to 0.
    CWidget(Name("gui_coop_club_right_power_plus%d", i)).SetEnabled(club ? shown < m : shown < stored);
    CWidget(Name("gui_coop_club_right_power_minus%d", i)).SetEnabled(club ? stored < shown : shown != 0);
    CWidget(Name("gui_club_club_right_power_exp%d_lv", i)).SetText(("LV." + std::to_string(shown)).c_str());
    // Club levels are paid step by step, so going from 2 to 4 adds the prices of 3 and 4. A
    // personal bonus costs the price of the chosen level alone, and it counts even if that level
    // was held before.
    if (club)
      for (int lv = stored + 1; lv <= shown; ++lv) cost += price(i, lv, false);
    else
      cost += price(i, shown, true);
  }
  if (club) {
    for (int t = 0; t < 2; ++t)
      CWidget(Name("gui_coop_club_right_power_leaderstrong_text_price%d", t)).SetTextW(community::Text(6116, {cost}));
    return;
  }
  const SCharacterRecord* me = Me();
  // A date of 1.0 or less counts as none, and the text for no running bonus stays.
  const double valid = me ? yb::LoadLE<double>(me->m_aData + 1072) : 0;
  std::u16string time = community::Text(6114);
  if (valid > 1.0) {
    SOleCalendar c;
    OleDate::ToCalendar(valid, c);
    time = community::Text(6113, {community::Format(u"%04d/%02d/%02d", {static_cast<int64_t>(c.year),
                                                                          static_cast<int64_t>(c.month),
                                                                          static_cast<int64_t>(c.day)})});
  }
  for (int t = 0; t < 2; ++t) {
    CWidget(Name("gui_coop_club_right_power_player_text_time%d", t)).SetTextW(time);
    CWidget(Name("gui_coop_club_right_power_player_text_price%d", t)).SetTextW(community::Text(6115, {cost}));
  }
  // A purchase of no level is no purchase: the button waits for a choice.
  const bool chosen = std::any_of(m_personal.begin(), m_personal.end(), [](uint8_t lv) { return lv != 0; });
  CWidget("gui_club_club_right_power_buy").SetEnabled(chosen);
  BREL_Print("club attributes: buy button %s, cost %lld\n", chosen ? "on" : "off", static_cast<long long>(cost));
}

// The editor's current choice and its list of the club creation data: the
// emblem halves (lists 6 and 7) or the uniform slots 2, 3, 5 per sex (0 to 5).
void CStageClub::PaintIconTable() {
  // Works out which choice is being edited and which list offers the items for it. The creation
  // steps 2 and 3 edit their own values, the other two pages the copies made by SwitchPage.
  const bool emblem = m_nPageShown == 2 || m_nPageShown == PAGE_EMBLEM;
  const uint32_t packed = m_nPageShown == 2 ? m_uCreateEmblem : m_uEditedEmblem;
  const int place = (m_nSexTab - 1) * 12 + m_nIconKind;
  const auto& uniform = m_nPageShown == 3 ? m_createUniform : m_editedUniform;
  int32_t choice = 0;
  int list = 8;
  if (emblem) {
    choice = static_cast<int32_t>(m_nIconKind == 0 ? packed >> 16 : packed & 0xFFFF);
    list = m_nIconKind == 0 ? 6 : 7;
  } else {
    if (place >= 0 && place < kUniformSlots) choice = uniform[static_cast<size_t>(place)];
    // The slots 2, 3 and 5 map to lists 0, 1 and 2, and sex 2 adds 3: its slot 5 reads list 5.
    const int slotIndex = m_nIconKind == 2 ? 0 : m_nIconKind == 3 ? 1 : m_nIconKind == 5 ? 2 : -1;
    if (slotIndex >= 0) list = slotIndex + (m_nSexTab == 2 ? 3 : 0);
  }
  PaintEditorTabs();
  if (emblem && m_bRefresh) PaintEmblemPreview(packed);
  if (m_nPageShown == 3 && m_bRefresh) {
    static const char* const kIcons[] = {"gui_club_create_club_cloth_upper_icon", "gui_club_create_club_cloth_pants_icon",
                                         "gui_club_create_club_cloth_pr_icon"};
    const int slots[] = {2, 3, 5};
    // The three icons depend on the sex tab, so a change of tab must also ask for a refresh to
    // show here.
    for (int i = 0; i < 3; ++i)
      CWidget(kIcons[i]).SetProperty(
          "Image", HoldIcon(Name("create%d", i), m_createUniform[static_cast<size_t>((m_nSexTab - 1) * 12 + slots[i])]).c_str());
  }
  if (m_nPageShown == PAGE_EMBLEM)
    CWidget("gui_club_club_right_emblem_change").SetEnabled(InfoEntry(OwnClub()).Coins() >= kEmblemChangePrice);
  const int row = std::max(0, m_nListPos);
  // An empty list stands in when there is no data, so the pointer is never null and the cells come
  // out empty.
  static const std::vector<int32_t> kNone;
  const std::vector<int32_t>* items = &kNone;
  if (g_pGameDataManager) {
    auto it = g_pGameDataManager->m_mapClubCreateData.find(list);
    if (it != g_pGameDataManager->m_mapClubCreateData.end()) items = &it->second;
  }
  const int n = static_cast<int>(items->size());
  BRELGUIX::CScrollbarWidget bar("gui_club_icon_table_scrollbar");
  // The table shows 3 rows of 6; the bar is needed only above 18 items.
  bar.SetVisible(n > 18);
  for (int c = 1; c <= 18; ++c) {
    // The scroll position counts rows, not items: at row 1 the first cell shows index 6.
    const size_t i = static_cast<size_t>(row * 6 + c - 1);
    const int32_t id = i < items->size() ? (*items)[i] : 0;
    CWidget icon(Name("gui_club_icon_table_icon_%02d", c));
    // The icon widget carries the item id, the check widget further down the cell's number.
    icon.SetUserData(static_cast<uint32_t>(id));
    // A cell loads its icon set only when it shows another item.
    int32_t& painted = m_aIconCells[static_cast<size_t>(c - 1)];
    if (painted != id) {
      painted = id;
      icon.SetProperty("Image", HoldIcon(Name("cell%02d", c), id).c_str());
    }
    // The test for 0 keeps empty cells from being marked when nothing has been chosen.
    CWidget(Name("gui_club_icon_table_side_%02d", c))
        .SetProperty("Image", id != 0 && id == choice ? "set:actioncoach_07 image:select" : "set:change_cloth_10 image:side");
    CWidget check(Name("gui_club_icon_table_check_%02d", c));
    check.SetUserData(static_cast<uint32_t>(c));
    check.SetEnabled(id != 0);
  }
}

// The editors' tabs: the emblem side chosen, or the uniform's sex (the
// button of the other sex shows) and slot.
void CStageClub::PaintEditorTabs() {
  // Both the tab and the sex must be unchanged to skip the paint, since either one moves a button.
  if (m_nIconKind == m_nIconKindShown && m_nSexTab == m_nSexTabShown) return;
  m_nIconKindShown = m_nIconKind;
  m_nSexTabShown = m_nSexTab;
  if (m_nPageShown == 2 || m_nPageShown == PAGE_EMBLEM) {
    const bool create = m_nPageShown == 2;
    CWidget(create ? "gui_club_create_club_right_emblem_front_b" : "gui_club_club_right_emblem_lab0_b").SetVisible(m_nIconKind == 0);
    CWidget(create ? "gui_club_create_club_right_emblem_back_b" : "gui_club_club_right_emblem_lab1_b").SetVisible(m_nIconKind == 1);
    return;
  }
  // The creation and the club editor name their widgets alike after the prefix, so one set of
  // lines serves both.
  const std::string prefix = m_nPageShown == 3 ? "gui_club_create_club_cloth_" : "gui_club_club_right_cloth_leader_";
  CWidget(prefix + "boy").SetVisible(m_nSexTab != 1);
  CWidget(prefix + "girl").SetVisible(m_nSexTab != 2);
  CWidget(prefix + "upper_b").SetVisible(m_nIconKind == 2);
  CWidget(prefix + "pants_b").SetVisible(m_nIconKind == 3);
  CWidget(prefix + "pr_b").SetVisible(m_nIconKind == 5);
}

// The emblem in progress, twice (the working icons and the finished look):
// front icon in the high half, back in the low, none for a half of 0.
void CStageClub::PaintEmblemPreview(uint32_t packed) {
  static const char* const kCreate[] = {
      "gui_club_create_club_right_emblem_up_icon_front", "gui_club_create_club_right_emblem_up_icon_final_front",
      "gui_club_create_club_right_emblem_up_icon_back", "gui_club_create_club_right_emblem_up_icon_final_back"};
  static const char* const kChange[] = {
      "gui_club_club_right_emblem_up_label_front", "gui_club_club_right_emblem_up_label_final_front",
      "gui_club_club_right_emblem_up_label_back", "gui_club_club_right_emblem_up_label_final_back"};
  const char* const* names = m_nPageShown == 2 ? kCreate : kChange;
  // Index 0 is the front and 1 the back. The name tables list both front widgets first, so half h
  // has its copies at 2 * h and 2 * h + 1.
  const int32_t halves[2] = {static_cast<int32_t>(packed >> 16), static_cast<int32_t>(packed & 0xFFFF)};
  for (int h = 0; h < 2; ++h) {
    // Held once per half, and the two widgets share the picture; a second call under another place
    // would load it twice.
    const std::string image = HoldIcon(Name("emblem%d", h), halves[h]);
    for (int k = 0; k < 2; ++k) CWidget(names[2 * h + k]).SetProperty("Image", image.c_str());
  }
}

std::string CStageClub::HoldIcon(const std::string& place, int32_t item) {
  // Keeps one loaded icon per place and returns the image property for it. Callers must go through
  // here for every item icon, because the unloading depends on the item recorded in this map.
  SHeldIcon& held = m_heldIcons[place];
  // The same item again costs no load, so painters may call this at each update.
  if (item != 0 && held.item == item) return held.image;
  std::string set;
  const bool loaded = item != 0 && GuiServices().LoadItemIcon && GuiServices().LoadItemIcon(item, set);
  // The older set goes after the new one loads, so a set both share stays loaded.
  if (held.item != 0) shop::UnloadIcon(static_cast<uint32_t>(held.item));
  // A failed load is recorded as 0: nothing is unloaded for it later, and the next call for that
  // item tries again.
  held.item = loaded ? item : 0;
  held.image = loaded ? "set:" + set + " image:" + set : "set:Default image:image";
  return held.image;
}

// Unloads what HoldIcon recorded, one unload for each held place. Places that hold nothing are
// skipped, so calling it twice does no harm.
void CStageClub::ReleaseIcons() {
  for (const auto& [place, held] : m_heldIcons)
    if (held.item != 0) shop::UnloadIcon(static_cast<uint32_t>(held.item));
  m_heldIcons.clear();
}

void CStageClub::PaintUniform() {
  // One painter for the view and the editor: the view shows the club's stored uniform, the editor
  // the working copy. The button of the sex being shown is hidden, so the visible one switches.
  const bool edit = m_nPageShown == PAGE_UNIFORM_EDIT;
  const char* part = edit ? "leader" : "member";
  CWidget(std::string("gui_club_club_right_cloth_") + part + "_boy").SetVisible(m_nSexTab != 1);
  CWidget(std::string("gui_club_club_right_cloth_") + part + "_girl").SetVisible(m_nSexTab != 2);
  const CClubInfo& info = InfoEntry(OwnClub());
  const int slots[] = {2, 3, 5};
  for (int i = 0; i < 3; ++i) {
    const int32_t item = edit ? m_editedUniform[static_cast<size_t>((m_nSexTab - 1) * 12 + slots[i])]
                              : info.Uniform(m_nSexTab, slots[i]);
    const std::string image = HoldIcon(Name("uniform%d", i), item);
    CWidget(edit ? Name("gui_club_club_right_cloth_leader_up_label%d", i) : Name("gui_club_club_right_cloth_member_cloth_label%d", i))
        .SetProperty("Image", image.c_str());
  }
  // The figure is rebuilt only when the sex changes, as this painter runs on every refresh. It
  // wears m_shownUniform, in which defaults fill the empty slots, while the icons above show the
  // stored items alone.
  if (!edit && m_nSexTab != m_nUniformSexShown) {
    m_nUniformSexShown = m_nSexTab;
    uint32_t parts[12];
    for (size_t j = 0; j < 12; ++j) parts[j] = static_cast<uint32_t>(m_shownUniform[static_cast<size_t>(m_nSexTab - 1) * 12 + j]);
    // A uniform that names no hair or face (the default one names neither)
    // leaves the wearer's own: the figure keeps a head.
    if (m_pPlayerModel)
      for (size_t j : {size_t{0}, size_t{1}})
        if (parts[j] == 0) parts[j] = m_pPlayerModel->GetParts()[j];
    ShowUniformModel(parts);
    BREL_Print("club: the own club's uniform of sex %d: upper %d, lower %d, pr %d\n", m_nSexTab, info.Uniform(m_nSexTab, 2),
               info.Uniform(m_nSexTab, 3), info.Uniform(m_nSexTab, 5));
  }
  // Byte 1081 of the character record holds whether the player wears the club's uniform; the box
  // is set from it at each refresh, so it follows the record, not the last click.
  if (const SCharacterRecord* me = Me())
    BRELGUIX::CCheckboxWidget("gui_club_club_right_cloth_member_show_v").SetSelected(me->m_aData[1081] != 0);
}

// ---- 3D objects ----

namespace {
// The turntable is not its scene node's to delete: out of the 2D root first.
void DeletePreview(CGUIPrevRoot*& preview) {
  // Takes the pointer by reference and leaves it null, so a second call does nothing.
  if (!preview) return;
  if (BrelHierarchy* parent = preview->GetParent()) parent->RemoveChild(preview);
  delete preview;
  preview = nullptr;
}
}  // namespace

namespace {
// The render state takes a 32-bit integer, so the float's bits are passed unchanged; a plain
// conversion would turn 0.55 into 0.
constexpr float kTryOnAmbient = 0.55f;
}  // namespace

void CStageClub::BuildModels() {
  // A fresh turntable for the try-on, in the 2D layer over the editor's box.
  DeletePreview(m_pItemPreview);
  // Owned by this stage. DeletePreview takes it out of the scene before deleting it, so the scene
  // keeps no pointer to it.
  m_pItemPreview = new CGUIPrevRoot;
  // Its box is a pop-up of the widgets' layer (820): the item turns over it.
  m_pItemPreview->SetRenderLayer(825);
  // Lit less than the menus' full ambient light, so the piece shows its
  // shape by the light's shading, not as one flat patch of its colour.
  m_pItemPreview->SetRenderState(BrelRenderable::RENDER_STATE_AMBIENT, std::bit_cast<uint32_t>(kTryOnAmbient));
  if (BrelNode* root = GetRootNode()) root->AddChild(m_pItemPreview);
  // Upright: the turntable turns the piece about the vertical axis, its
  // front, sides and back passing the viewer in turn (tipped about the
  // horizontal axis it showed its underside in this layer).
  m_pItemPreview->Scale(300.0f);
  m_pItemPreview->SetPosition(BrelVec3(400.0f, -300.0f, 0.0f));
  // Equal values here mean that PaintTryOn has nothing to do until an item is chosen.
  m_nTryOnShown = m_nTryOn = 0;
  m_pPlayerModel = shop::BuildCurrentCharacter(*this, m_pPlayerModel);
  // Must be read before the next line fills the pointer: a model built again keeps its placement,
  // and just a new one has to be placed below.
  const bool fresh = m_pUniformModel == nullptr;
  m_pUniformModel = shop::BuildCurrentCharacter(*this, m_pUniformModel);
  if (!m_pUniformModel) return;
  // Stays hidden until ShowUniformModel dresses it and turns it on.
  m_pUniformModel->EnableRender(false);
  if (!fresh) return;
  // The uniform model stands in the 2D layer beside the pages, facing out.
  constexpr float kHalfTurn = 3.14159265f;
  // The new model is taken from the parent it was built under and hung in the 2D layer. Its matrix
  // is then reset, so that the scale, turn and position below start from nothing.
  if (BrelHierarchy* parent = m_pUniformModel->GetParent()) parent->RemoveChild(m_pUniformModel);
  if (BrelNode* root = GetRootNode()) root->AddChild(m_pUniformModel);
  m_pUniformModel->SetMatrix(BrelMat4::Identity());
  m_pUniformModel->Scale(100.0f);
  m_pUniformModel->RotateY(kHalfTurn);
  m_pUniformModel->SetPosition(BrelVec3(488.0f, -409.0f, 0.0f));
}

// The counterpart of BuildModels, called on closing and from the destructor.
void CStageClub::DestroyModels() {
  stage_model::Delete(m_pPlayerModel);
  stage_model::Delete(m_pUniformModel);
  DeletePreview(m_pItemPreview);
}

// The uniform editor's try-on: the chosen item alone on the turntable, in
// its box with its name (the icon table names none); none hides both.
void CStageClub::PaintTryOn() {
  // Loading a model at each update would be wasteful, so this acts only on a change of item.
  if (m_nTryOn == m_nTryOnShown) return;
  m_nTryOnShown = m_nTryOn;
  if (m_pItemPreview) {
    if (m_nTryOn != 0)
      m_pItemPreview->ShowItem(static_cast<uint32_t>(m_nTryOn));
    else
      m_pItemPreview->ReleaseModel();
  }
  const SItemRecord* item = m_nTryOn != 0 && g_pGameDataManager ? g_pGameDataManager->GetItem(m_nTryOn) : nullptr;
  CWidget("gui_club_club_right_cloth_leader_view_msg_name").SetText(item ? item->Name.c_str() : "");
  CWidget("gui_club_club_right_cloth_leader_view_msg_root").SetVisible(m_nTryOn != 0);
  BREL_Print("club: try-on of item %d, %s\n", static_cast<int>(m_nTryOn),
             m_pItemPreview && m_pItemPreview->Model() ? "its model shown" : "no model");
}

// A null list of parts hides the figure but keeps it for the next use. Otherwise twelve parts are
// expected. The idle movement is given only to a model made new.
void CStageClub::ShowUniformModel(const uint32_t* parts) {
  if (!parts) {
    if (m_pUniformModel) m_pUniformModel->EnableRender(false);
    return;
  }
  // The rebuild takes the older model's place, so it keeps the placement.
  m_pUniformModel = CGuiCharacter::Create(m_pUniformModel, parts, m_pUniformModel ? nullptr : &stage_model::IdleCycle());
  if (!m_pUniformModel) return;
  m_pUniformModel->SetRenderLayer(810);
  m_pUniformModel->EnableRender(true);
}

// Fills the uniform the figure wears, slot by slot: the club's item where there is one, else the
// default of that sex, else 0. The sexes count from 1 here but the default rows from 0. It must
// run again when the club's uniform changes, because the result is a copy.
void CStageClub::LoadShownUniform() {
  const CClubInfo& info = InfoEntry(OwnClub());
  for (int sex = 1; sex <= 2; ++sex) {
    const int32_t* fallback = g_pGameDataManager ? g_pGameDataManager->m_Guild.GetAvatarRow(sex - 1) : nullptr;
    for (int s = 0; s < 12; ++s) {
      const int32_t own = info.Uniform(sex, s);
      m_shownUniform[static_cast<size_t>((sex - 1) * 12 + s)] = own != 0 ? own : (fallback ? fallback[s] : 0);
    }
  }
  // No sex counts as shown now, so the figure is dressed anew at the next paint of the page.
  m_nUniformSexShown = 0;
}

// The question's number selects everything: 10 is none, below 5 there are yes and no, above 5 a
// single button, and the text is 6700 plus the number. MC_MsgYes decides by the same numbers what
// the answer does.
void CStageClub::PaintConfirm() {
  if (m_nConfirm == m_nConfirmShown) return;
  m_nConfirmShown = m_nConfirm;
  CWidget root("gui_club_msg_root");
  root.SetVisible(m_nConfirm != 10);
  if (m_nConfirm == 10) return;
  CWidget("gui_club_msg_double_button_root").SetVisible(m_nConfirm < 5);
  CWidget("gui_club_msg_single_button_root").SetVisible(m_nConfirm > 5);
  CWidget("gui_club_msg_text").SetTextW(community::Text(6700 + m_nConfirm));
  BREL_Print("club: question %d: %s\n", m_nConfirm, yb::Utf16ToUtf8(community::Text(6700 + m_nConfirm)).c_str());
}

// ---- Attribute levels and level-up ----

void CStageClub::MovePower(int i, int delta) {
  if (i < 0 || i >= 8) return;
  const CClubInfo* own = nullptr;
  auto it = m_infos.find(OwnClub());
  if (it != m_infos.end()) own = &it->second;
  if (m_nPageShown == PAGE_ATTRIBUTES || m_nPageShown == PAGE_ATTRIBUTES_ALL) {
    // A personal bonus stays within 0 and the club's own level.
    const int top = own ? own->Attribute(i) : 0;
    // Computed as an int, so 0 - 1 is held at 0 instead of wrapping round to 255 in the byte. With
    // a club level of 3, a personal 3 + 1 stays 3.
    const int v = std::clamp(static_cast<int>(m_personal[static_cast<size_t>(i)]) + delta, 0, top);
    m_personal[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  } else if (m_nPageShown == PAGE_CLUB_ATTRIBUTES) {
    // A club level stays between what the club holds and its level's maximum.
    const int low = own ? own->Attribute(i) : 0;
    // The upper limit is at least the lower one, as std::clamp requires: a club may hold more than
    // the stated maximum, and then the level simply stays.
    const int high = own ? std::max<int>(low, own->limits[20 + static_cast<size_t>(i)]) : 0;
    const int v = std::clamp(static_cast<int>(m_clubLevels[static_cast<size_t>(i)]) + delta, low, high);
    m_clubLevels[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  m_bRefresh = true;
}

// Checks what can be checked here before it asks the server: the member count, the coins, then the
// item, with a message for the first that falls short. Missing data ends it without a message.
void CStageClub::LevelUp() {
  auto it = m_infos.find(OwnClub());
  if (it == m_infos.end() || !g_pGameDataManager) return;
  auto level = g_pGameDataManager->m_Guild.m_mapGuildLevel.find(it->second.Level());
  if (level == g_pGameDataManager->m_Guild.m_mapGuildLevel.end()) return;
  const SGuildLevelInfo& r = level->second;
  const uint32_t club = static_cast<uint32_t>(OwnClub());
  if (it->second.MemberCount() < static_cast<uint16_t>(r.ReqNum)) {
    community::Message(6629);
    return;
  }
  if (it->second.Coins() < static_cast<uint32_t>(r.ReqPoint)) {
    community::Message(6621);
    return;
  }
  // The count is the level's item count, and the request carries that many
  // serials: the one owned entry that holds enough of the item, repeated
  // (-1 when the level needs no item).
  const uint16_t count = static_cast<uint16_t>(r.ReqItemCount);
  const auto send = [&](uint32_t serial) {
    // The list lives until the send returns, and its length is the count that goes with it, so the
    // two cannot differ.
    std::vector<uint32_t> serials(count, serial);
    Client().SendGuildLevelUp(club, count, serials.data());
    Busy(true);
  };
  if (r.ReqItem == -1) {
    send(0xFFFFFFFFu);
    return;
  }
  // One entry must hold the whole amount; entries are not added up. If 3 are needed, two entries
  // of 2 do not do, and the message below appears.
  if (const SCharacterRecord* me = Me())
    for (const auto& [serial, item] : me->m_mapInventory)
      if (static_cast<int32_t>(item.GetItemId()) == r.ReqItem && item.GetCount() >= r.ReqItemCount) {
        send(serial);
        return;
      }
  community::Message(6627);
}

// ---- Handlers ----

bool CStageClub::MC_StageClose(const BRELGUI::CEventArgs& e) {
  // As with the handlers below, button 0 acts and other buttons are ignored; the result is true
  // either way.
  if (Button(e) == 0) Leave();
  return true;
}
bool CStageClub::MC_ClubPageChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const int page = static_cast<int>(Data(e));
  // The sixth tab has no page of its own: it shows a message and leaves the current page as it is.
  if (page == PAGE_SIXTH) {
    community::Message(1101);
    return true;
  }
  // Right bit 12 turns the attribute tab into its wider form. SwitchPage treats both alike, and
  // PaintAttributes shows the extra part.
  m_nPage = page == PAGE_ATTRIBUTES && (m_uRights & (1u << 12)) ? PAGE_ATTRIBUTES_ALL : page;
  return true;
}
bool CStageClub::MC_EditTopMsg(const BRELGUI::CEventArgs& e) {
  // Only the wanted editor is set; PaintBoard opens the box at the next update.
  if (Button(e) == 0) m_nEditor = 1;
  return true;
}
bool CStageClub::MC_NewMsg(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nEditor = 2;
  return true;
}
bool CStageClub::MC_NewMsgConfirm(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  std::u16string text = CWidget("gui_club_club_right_msg_newmsg_edit").GetTextW();
  // Line breaks become spaces, so a message stays one paragraph.
  std::replace(text.begin(), text.end(), u'\n', u' ');
  // The kind depends on the open editor, 12 for the top message and 11 for a note, so the editor
  // must be closed after this line, not before.
  Client().SendGuildBbsMessage(static_cast<uint32_t>(OwnClub()), m_nEditor == 1 ? 12 : 11, &text, 0);
  m_nEditor = 0;
  return true;
}
bool CStageClub::MC_NewMsgCancel(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nEditor = 0;
  return true;
}
bool CStageClub::MC_EditNormalMsg(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Uses the position that is painted, not the wanted one, so the note is the one the player sees
  // beside the button. The notes may have changed since, hence the range check.
  const size_t index = Data(e) + static_cast<size_t>(std::max(0, m_nListPosShown));
  if (index >= m_notes.size()) return true;
  const std::u16string empty;
  Client().SendGuildBbsMessage(static_cast<uint32_t>(OwnClub()), 2, &empty, m_notes[index].id);
  return true;
}
bool CStageClub::SPC_IconTable(const BRELGUI::CEventArgs& e) {
  // The bar is found from the event, so one handler can serve every bar that scrolls m_nListPos.
  BRELGUIX::CScrollbarWidget bar(BRELGUIX::GetWidget(e).GetName());
  // Adding a half before the cut rounds to the nearest whole row, 2.6 to 3. Writing it back makes
  // the bar snap to that row.
  m_nListPos = static_cast<int>(bar.GetScrollPosition() + 0.5f);
  bar.SetScrollPosition(static_cast<float>(m_nListPos));
  return true;
}
bool CStageClub::SPC_Help(const BRELGUI::CEventArgs& e) {
  BRELGUIX::CScrollbarWidget bar(BRELGUIX::GetWidget(e).GetName());
  m_nHelpScroll = static_cast<int>(bar.GetScrollPosition() + 0.5f);
  bar.SetScrollPosition(static_cast<float>(m_nHelpScroll));
  return true;
}
bool CStageClub::SPC_ClubCommonInfo(const BRELGUI::CEventArgs& e) {
  BRELGUIX::CScrollbarWidget bar(BRELGUIX::GetWidget(e).GetName());
  // PaintLeftPanel compares this with the position it last showed and moves its lines.
  m_nInfoScroll = static_cast<int>(bar.GetScrollPosition() + 0.5f);
  bar.SetScrollPosition(static_cast<float>(m_nInfoScroll));
  return true;
}
bool CStageClub::MC_MemberListUp(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0 && m_nListPos > 1) --m_nListPos;
  return true;
}
bool CStageClub::MC_MemberListDown(const BRELGUI::CEventArgs& e) {
  // Stops at the last page, rounded up as in PaintMembers: with 9 members the list goes to page 2.
  if (Button(e) == 0 && m_nListPos < (static_cast<int>(m_members.size()) + 7) / 8) ++m_nListPos;
  return true;
}
bool CStageClub::MC_MemberList(const BRELGUI::CEventArgs& e) {
  const int row = static_cast<int>(Data(e));
  const int index = row + (m_nListPosShown - 1) * 8 - 1;
  // The selection comes first, since the check for the own row below reads m_selected. The index
  // is tested as well, because SelectMember keeps the older record when it is out of range.
  SelectMember(index);
  if (index >= 0 && index < static_cast<int>(m_members.size())) {
    const int32_t self = Me() ? Me()->GetCharacterId() : -1;
    // Button 0 just selects and closes the menu; another button opens it on that row, except on
    // the player's own.
    m_nFunctionMenu = Button(e) != 0 && m_selected.CharacterId() != self ? row : -1;
  } else {
    m_nFunctionMenu = -1;
  }
  return true;
}
bool CStageClub::MDC_MemberList(const BRELGUI::CEventArgs& e) {
  // The first click of the pair has selected the row, so m_selected is the member meant. Members
  // who are off line have no card to open this way.
  if (Button(e) == 0 && m_selected.Online()) ShowMemberInfo(m_selected.CharacterId());
  return true;
}
bool CStageClub::MC_MemberListFunction(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Closed before the choice is carried out, so the menu is gone whatever the choice leads to.
  m_nFunctionMenu = -1;
  const int cls = m_selected.Class();
  int newClass = -1;
  switch (Data(e)) {
    case 0: ShowMemberInfo(m_selected.CharacterId()); break;
    case 1:
      if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->SetWhisperTarget(m_selected.Nickname());
      break;
    case 2:
      if (g_pGUISystem) {
        // The mailbox is opened first and then addressed; the stage is looked up after opening.
        g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 7);
        if (auto* m = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)))
          m->OpenNewMailTo(m_selected.Nickname(), static_cast<uint32_t>(m_selected.CharacterId()));
      }
      break;
    // Kicking, like handing over the lead in case 7, only opens a question here. The request goes
    // out from MC_MsgYes.
    case 4: m_nConfirm = 0; break;
    // Promotion goes from prison (1) to normal (0) to officer (3), and demotion the same way back.
    // Other classes give -1, so the leader is left alone even if the entry were clicked.
    case 5: newClass = cls == 0 ? 3 : cls == 1 ? 0 : -1; break;
    case 6: newClass = cls == 0 ? 1 : cls == 3 ? 0 : -1; break;
    case 7: m_nConfirm = 2; break;
    default: break;
  }
  // 0 is a real class, normal, so -1 has to stand for no change.
  if (newClass >= 0) {
    Client().SendGuildChangeMemberClass(static_cast<uint32_t>(m_selected.ClubId()), m_selected.Nickname(),
                                        static_cast<uint16_t>(newClass));
    Busy(true);
  }
  return true;
}
bool CStageClub::MC_MemberListSort(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const int k = static_cast<int>(Data(e));
  // A second click on the same column reverses it: 3 becomes 4. From 4 the keys differ again, so a
  // third click goes back to 3.
  SortMembers(m_nMemberSort == k ? k + 1 : k);
  m_bRefresh = true;
  return true;
}
bool CStageClub::MC_AddMember(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // The name is cut to 16 units, whatever the box holds.
  Client().SendGuildInvite(static_cast<uint32_t>(OwnClub()), CWidget("gui_club_memberlist_add").GetTextW().substr(0, 16));
  Busy(true);
  return true;
}
bool CStageClub::MC_MemberInfoClose(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nPage = PAGE_MEMBERS;
  return true;
}
bool CStageClub::MC_MemberInfoQuit(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nConfirm = 1;
  return true;
}
bool CStageClub::MC_MsgYes(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Set before the choice for all answers; those that send nothing must clear it again themselves,
  // as the last two branches do, or the screen would go on waiting.
  Busy(true);
  const uint32_t club = static_cast<uint32_t>(OwnClub());
  // Decides by the question on screen, which is the one the player has read.
  switch (m_nConfirmShown) {
    case 0:
      Client().SendGuildKickMember(static_cast<uint32_t>(m_selected.ClubId()), static_cast<uint32_t>(m_selected.CharacterId()));
      break;
    case 1: Client().SendGuildQuit(club); break;
    case 2: Client().SendGuildChangeLeader(static_cast<uint32_t>(m_selected.ClubId()), m_selected.Nickname()); break;
    case 3: Client().SendGuildDisband(club, false); break;
    case 4: Client().SendGuildDisband(club, true); break;
    // These are notices with a single button, and confirming them leaves the club screen.
    case 6:
    case 7:
    case 8:
    case 9:
      Leave();
      Busy(false);
      break;
    default: Busy(false); break;
  }
  // Puts the question away; PaintConfirm hides the box at the next update.
  m_nConfirm = 10;
  return true;
}
bool CStageClub::MC_MsgNo(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nConfirm = 10;
  return true;
}
bool CStageClub::MC_ClubLVUp(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) LevelUp();
  return true;
}
bool CStageClub::MC_PowerPlus(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) MovePower(static_cast<int>(Data(e)), +1);
  return true;
}
bool CStageClub::MC_PowerMinus(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) MovePower(static_cast<int>(Data(e)), -1);
  return true;
}
bool CStageClub::MC_ClothBuy(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Sex and slot make the flat index that the server gets: sex 2, slot 3 is 15. The check below
  // keeps it under the number of slots, so the cast to a byte loses nothing.
  const int slot = (m_nSexTab - 1) * 12 + m_nIconKind;
  if (slot < 0 || slot >= kUniformSlots) return true;
  // Buys the item in the working copy for the slot being edited; choices made in other slots are
  // not sent along.
  Client().SendGuildClothBuy(static_cast<uint32_t>(OwnClub()), static_cast<uint8_t>(slot),
                             static_cast<uint32_t>(m_editedUniform[static_cast<size_t>(slot)]));
  Busy(true);
  return true;
}
