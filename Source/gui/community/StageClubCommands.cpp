// The club screen's commands of the no-club face (creation steps, the join
// page and its application), the club lists with search and sort, the
// member information buttons, the description editor, the attribute,
// emblem and uniform requests. Each records a request in the screen's
// state or sends it to the server with the busy bit set.
#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "data/GameDataManager.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/community/StageClub.h"

using BRELGUIX::CWidget;
using community::Button;
using community::Data;

namespace {

// MC_CreateClub looks for this item id before it opens the creation steps, and MC_CreateEnd looks
// for it again to find the serial it sends.
constexpr uint32_t kFoundingCard = 8518;
// Lengths in UTF-16 units, spaces included. kMinComment also guards the description editor in
// MC_ChangeClubExplainOK.
constexpr int kMinName = 2, kMinComment = 20;

}  // namespace

// Checks the page that is drawn (m_nPageShown) but advances the requested one (m_nPage). A failed
// check shows one message and leaves the page, with what was entered, as it is.
void CStageClub::CreatePageNext() {
  switch (m_nPageShown) {
    case 1:
      if (CWidget("gui_club_create_club_nametext").GetTextW().size() < static_cast<size_t>(kMinName))
        community::Message(6500);
      else if (CWidget("gui_club_create_club_explaintext").GetTextW().size() < static_cast<size_t>(kMinComment))
        community::Message(6501);
      else
        ++m_nPage;
      return;
    case 2:
      // Both halves have to be chosen. 0x00030000 has a high half of 3 but a low half of 0, so it
      // is refused with message 6502.
      if ((m_uCreateEmblem >> 16) != 0 && (m_uCreateEmblem & 0xFFFF) != 0)
        ++m_nPage;
      else
        community::Message(6502);
      return;
    case 3: {
      bool complete = true;
      // Places 2, 3 and 5 are required for both sexes, which are indexes 2, 3, 5 and 14, 15, 17 of
      // m_createUniform. The other places may stay 0.
      for (int sex = 0; sex < 2; ++sex)
        for (int slot : {2, 3, 5}) complete = complete && m_createUniform[static_cast<size_t>(sex * 12 + slot)] != 0;
      if (complete)
        ++m_nPage;
      else
        community::Message(6503);
      return;
    }
    default: ++m_nPage; return;
  }
}

// Rebuilds the shown list from m_allClubs, so clubs dropped by an earlier search come back and an
// earlier sort order is lost. An empty text keeps every club; otherwise the name must contain the
// text exactly, upper and lower case being different.
void CStageClub::SearchClubs(const std::u16string& text) {
  m_shownClubs.clear();
  for (const SClubListRow& r : m_allClubs)
    if (text.empty() || r.name.find(text) != std::u16string::npos) m_shownClubs.push_back(r);
  // The shown copies get values that differ from the requested ones (0 against 1, -2 against -1),
  // so position and selection both count as changed.
  m_nListPos = 1, m_nListPosShown = 0;
  m_nSelectedRow = -1, m_nSelectedRowShown = -2;
}

// Keys 1 to 8 pair up per column, odd ascending and even descending. Key 5 gives column 3 upwards,
// key 6 the same column downwards. A key outside the range is remembered but moves no row.
void CStageClub::SortClubs(int key) {
  m_nClubSort = key;
  if (key <= 0 || key > 8) return;
  const bool up = key % 2 == 1;
  const int column = (key + 1) / 2;
  // A sorted list shows again from its first page, no row selected.
  m_nListPos = 1, m_nListPosShown = 0;
  m_nSelectedRow = -1, m_nSelectedRowShown = -2;
  // Descending order swaps the operands instead of negating the result, so equal rows still
  // compare as equal. The stable sort then keeps their earlier order: sorting by points and then
  // by level leaves clubs of one level ordered by points.
  std::stable_sort(m_shownClubs.begin(), m_shownClubs.end(), [&](const SClubListRow& a, const SClubListRow& b) {
    const SClubListRow& x = up ? a : b;
    const SClubListRow& y = up ? b : a;
    switch (column) {
      case 1: return x.level < y.level;
      case 2: return x.name < y.name;
      case 3: return x.points < y.points;
      default: return x.members < y.members;
    }
  });
}

bool CStageClub::MC_Mail(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0 && g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 9);
  return true;
}

bool CStageClub::MC_CreateClub(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const SCharacterRecord* me = Me();
  // Stays false without a character record too, so that case also ends in message 6000.
  bool card = false;
  if (me)
    for (const auto& [serial, item] : me->m_mapInventory) card = card || (item.GetItemId() == kFoundingCard && item.GetCount() >= 1);
  if (card)
    m_nPage = 1;
  else
    community::Message(6000);
  return true;
}

bool CStageClub::MC_JoinClub(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_nPage = PAGE_JOIN;
  // A fresh copy, so the join page starts with every club, whatever an earlier search or sort
  // left.
  m_shownClubs = m_allClubs;
  return true;
}

bool CStageClub::MC_CreatePageBack(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) --m_nPage;
  return true;
}

bool CStageClub::MC_CreatePageNext(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) CreatePageNext();
  return true;
}

bool CStageClub::MC_CreateEnd(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  uint32_t serial = 0;
  if (const SCharacterRecord* me = Me())
    for (const auto& [s, item] : me->m_mapInventory)
      if (item.GetItemId() == kFoundingCard && item.GetCount() >= 1) {
        serial = s;
        break;
      }
  // The minimum lengths were checked by CreatePageNext. Here the texts are cut to 31 and 200
  // UTF-16 units, which cannot bring them below those minimums; shorter texts pass whole.
  Client().SendGuildCreate(serial, CWidget("gui_club_create_club_nametext").GetTextW().substr(0, 31), m_createUniform,
                           m_uCreateEmblem, CWidget("gui_club_create_club_explaintext").GetTextW().substr(0, 200));
  BREL_Print("club creation sent with card %u: emblem 0x%08x\n", serial, m_uCreateEmblem);
  // The bit is cleared by OnMSG_GuildCreateOK when the creator is this character, or by
  // OnMSG_GuildErr.
  Busy(true);
  return true;
}

bool CStageClub::MC_CreateEmblemTypeChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // MC_IconTable reads this value to pick the emblem half: 0 is the high half, anything else the
  // low one.
  m_nIconKind = static_cast<int>(Data(e));
  m_nListPos = 0;
  m_bRefresh = true;
  return true;
}

bool CStageClub::MC_CreateClothSexChange(const BRELGUI::CEventArgs& e) {
  // Other values are refused because the uniform index is (m_nSexTab - 1) * 12 plus the place, and
  // a tab of 0 or 3 would lead outside the 24 places.
  if (Button(e) != 0 || (Data(e) != 1 && Data(e) != 2)) return true;
  m_nSexTab = static_cast<int>(Data(e));
  if (m_nPageShown != PAGE_UNIFORM) m_nIconKind = 2;
  m_bRefresh = true;
  return true;
}

// Takes the chosen value from the icon widget's user data and stores it where the shown page keeps
// its choice. Nothing is sent here; the confirming buttons do that.
bool CStageClub::MC_IconTable(const BRELGUI::CEventArgs& e) {
  // The last two digits of the event data number the widget, so 203 reads
  // gui_club_icon_table_icon_03.
  const uint32_t v = CWidget(community::Name("gui_club_icon_table_icon_%02d", static_cast<int>(Data(e) % 100))).GetUserData();
  // Replaces one half and keeps the other. With emblem 0x00020007 and value 5, kind 0 gives
  // 0x00050007 and any other kind 0x00020005.
  auto half = [&](uint32_t& emblem) {
    emblem = m_nIconKind == 0 ? ((emblem & 0xFFFF) | (v << 16)) : ((emblem & 0xFFFF0000u) | (v & 0xFFFF));
  };
  // Sex 2 with kind 3 gives place 15. The range test comes before any indexing because the tab and
  // kind are shared with the emblem pages.
  const int place = (m_nSexTab - 1) * 12 + m_nIconKind;
  const bool uniformPlace = place >= 0 && place < kUniformSlots;
  if (m_nPageShown == 2) half(m_uCreateEmblem);
  if (m_nPageShown == 3 && uniformPlace) m_createUniform[static_cast<size_t>(place)] = static_cast<int32_t>(v);
  if (m_nPageShown == PAGE_EMBLEM) half(m_uEditedEmblem);
  if (m_nPageShown == PAGE_UNIFORM_EDIT && uniformPlace) m_editedUniform[static_cast<size_t>(place)] = static_cast<int32_t>(v);
  BREL_Print("club editor: page %d, sex %d, kind %d: item %u chosen\n", m_nPageShown, m_nSexTab, m_nIconKind, v);
  m_bRefresh = true;
  return true;
}

bool CStageClub::MC_ClubList(const BRELGUI::CEventArgs& e) {
  // The event data counts rows from 1 on the drawn page, hence the shown position and the final
  // -1. Row 1 of page 1 is index 0; row 3 of page 2 is kRowsPerPage + 2.
  if (Button(e) == 0) m_nSelectedRow = static_cast<int32_t>(Data(e)) + (m_nListPosShown - 1) * kRowsPerPage - 1;
  return true;
}

bool CStageClub::MDC_ClubList(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_nSelectedRow = static_cast<int32_t>(Data(e)) + (m_nListPosShown - 1) * kRowsPerPage - 1;
  // A short last page has rows with no club behind them; those open nothing.
  if (m_nSelectedRow < 0 || static_cast<size_t>(m_nSelectedRow) >= m_shownClubs.size()) return true;
  const int32_t id = m_shownClubs[static_cast<size_t>(m_nSelectedRow)].clubId;
  if (id == -1) return true;
  FindClubInfo(id);
  m_bInfoAllowed = true;
  return true;
}

bool CStageClub::MC_ClubListBack(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0 && m_nListPos > 1) --m_nListPos;
  return true;
}

bool CStageClub::MC_ClubListNext(const BRELGUI::CEventArgs& e) {
  // Rounds up, so one club more than a full page makes 2 pages. An empty list makes 0, and the
  // position then cannot advance.
  const int pages = (static_cast<int>(m_shownClubs.size()) + kRowsPerPage - 1) / kRowsPerPage;
  if (Button(e) == 0 && m_nListPos < pages) ++m_nListPos;
  return true;
}

bool CStageClub::MC_ClubListSearch(const BRELGUI::CEventArgs& e) {
  // The button's left click, or Enter in the search box (no button).
  if (Button(e) > 0) return true;
  const std::u16string text = CWidget("gui_club_club_list_search").GetTextW();
  SearchClubs(text);
  // An empty page alone does not tell a search that found nothing.
  const bool none = m_shownClubs.empty() && !text.empty();
  if (none && Button(e) == 0) community::Message(6026);
  // Set on every search, so a click or a search with matches also clears an earlier notice. Enter
  // without a match raises the flag instead of the message box.
  m_bNoMatchNotice = none && Button(e) < 0;
  return true;
}

bool CStageClub::MC_ClubListReturn(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_nInfoClub = -1;
  m_bInfoAllowed = false;
  return true;
}

bool CStageClub::MC_ClubListSort(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const int k = static_cast<int>(Data(e));
  // A second click on the same column turns the order round. With data 1, the first click sorts by
  // key 1, the second by 2, and the third by 1 again, since 2 differs from 1.
  SortClubs(m_nClubSort == k ? k + 1 : k);
  m_bRefresh = true;
  return true;
}

// The club a letter goes to: the one whose information is open, else the
// row lit on the page shown (a player picks a row and presses apply
// without opening it; a row lit on another page is not in sight).
int32_t CStageClub::ApplicationClub() const {
  auto info = m_infos.find(m_nInfoClub);
  // The open club counts once its record is in m_infos; until then the selected row decides.
  if (m_nInfoClub != -1 && info != m_infos.end()) return info->second.clubId;
  if (m_nSelectedRow < 0 || static_cast<size_t>(m_nSelectedRow) >= m_shownClubs.size() ||
      m_nSelectedRow / kRowsPerPage + 1 != m_nListPosShown)
    return -1;
  return m_shownClubs[static_cast<size_t>(m_nSelectedRow)].clubId;
}

bool CStageClub::MC_JionClubOK(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Worked out again at sending, since the list or selection may have changed after
  // MC_JoinSelectClub opened the dialog.
  const int32_t club = ApplicationClub();
  if (club == -1) {
    m_bJoinDialog = false;
    community::Message(6021);
    return true;
  }
  // The answer takes the applied club from the information club.
  m_nInfoClub = club;
  BREL_Print("club: application to club %d sent\n", club);
  Client().SendGuildJoin(static_cast<uint32_t>(club), CWidget("gui_club_join_club_msg_info").GetTextW());
  Busy(true);
  m_bJoinDialog = false;
  return true;
}

bool CStageClub::MC_JionClubCancel(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bJoinDialog = false;
  return true;
}

bool CStageClub::MC_JoinSelectClub(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // No letter without a club to send it to: the join help says to pick one.
  if (ApplicationClub() == -1)
    community::Message(6021);
  else
    m_bJoinDialog = true;
  return true;
}

bool CStageClub::MC_CancelJoinClub(const BRELGUI::CEventArgs& e) {
  // 0 means no application is pending. OnMSG_GuildJoinMailOK stores the mail id that is sent back
  // here.
  if (Button(e) != 0 || m_uApplicationMail == 0) return true;
  Client().SendGuildCancelJoin(m_uApplicationMail);
  Busy(true);
  return true;
}

bool CStageClub::MC_JoinClubInfo(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  FindClubInfo(m_nAppliedClub);
  m_bInfoAllowed = true;
  return true;
}

// The class numbers are not in order of rank. Upwards the steps run 1, 0, 3, 4 and downwards 3, 0,
// 1; class 4 has no step either way. Without a step nothing is sent.
bool CStageClub::MC_MemberInfoRank(const BRELGUI::CEventArgs& e, bool up) {
  if (Button(e) != 0) return true;
  const int cls = m_selected.Class();
  int to = -1;
  if (up) to = cls == 0 ? 3 : cls == 1 ? 0 : cls == 3 ? 4 : -1;
  if (!up) to = cls == 0 ? 1 : cls == 3 ? 0 : -1;
  if (to < 0) return true;
  // m_selected keeps its old class until OnMSG_GuildChangeMemberRankOK passes the new one to
  // SetClassEverywhere.
  Client().SendGuildChangeMemberClass(static_cast<uint32_t>(m_selected.ClubId()), m_selected.Nickname(),
                                      static_cast<uint16_t>(to));
  Busy(true);
  return true;
}

bool CStageClub::Confirm(const BRELGUI::CEventArgs& e, int kind) {
  if (Button(e) == 0) m_nConfirm = kind;
  return true;
}

bool CStageClub::MC_ClubInfoChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bDescriptionEditor = true;
  return true;
}

bool CStageClub::MC_ChangeClubExplainOK(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Cut before the length check, so a text of 250 units is sent as its first 200. One that is too
  // short leaves the editor open for more typing.
  const std::u16string comment = CWidget("gui_club_change_club_explain_info").GetTextW().substr(0, 200);
  if (comment.size() < static_cast<size_t>(kMinComment)) {
    community::Message(6501);
    return true;
  }
  // The request carries emblem and description together, so the current emblem goes along with the
  // new text. MC_EmblemChange passes a null description instead.
  auto info = m_infos.find(OwnClub());
  Client().SendGuildInfoChange(static_cast<uint32_t>(OwnClub()), info == m_infos.end() ? 0 : info->second.Emblem(),
                               &comment);
  Busy(true);
  m_bDescriptionEditor = false;
  return true;
}

bool CStageClub::MC_ChangeClubExplainCancel(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bDescriptionEditor = false;
  return true;
}

bool CStageClub::GoToPage(const BRELGUI::CEventArgs& e, int page) {
  if (Button(e) == 0) m_nPage = page;
  return true;
}

bool CStageClub::MC_PersonalPowerChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // One bit for each nonzero level: levels at indexes 0 and 3 give mask 9. The final true tells
  // this request from the club's own, which passes false.
  uint32_t mask = 0;
  for (size_t i = 0; i < 8; ++i)
    if (m_personal[i] != 0) mask |= 1u << i;
  Client().SendGuildPowerChange(static_cast<uint32_t>(OwnClub()), mask, m_personal, true);
  Busy(true);
  return true;
}

bool CStageClub::MC_ClubPowerChangeOK(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  auto info = m_infos.find(OwnClub());
  // Marks the levels that differ from the club's record. If just index 2 was changed the mask is
  // 4; without a record all eight bits are set, 0xFF.
  uint32_t mask = 0;
  for (size_t i = 0; i < 8; ++i)
    if (info == m_infos.end() || m_clubLevels[i] != info->second.Attribute(static_cast<int>(i))) mask |= 1u << i;
  Client().SendGuildPowerChange(static_cast<uint32_t>(OwnClub()), mask, m_clubLevels, false);
  Busy(true);
  return true;
}

bool CStageClub::MC_EmblemChange(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  Client().SendGuildInfoChange(static_cast<uint32_t>(OwnClub()), m_uEditedEmblem, nullptr);
  Busy(true);
  return true;
}

bool CStageClub::MC_ClothEquip(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Sent without the busy bit; OnMSG_ChangeCharInfoOK, which stores the wear flag, does not clear
  // it either.
  Client().SendGuildClothEquip(BRELGUIX::CCheckboxWidget(BRELGUIX::GetWidget(e).GetName()).IsSelected() ? 1 : 0);
  return true;
}

bool CStageClub::MC_ClothReset(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  auto info = m_infos.find(OwnClub());
  // Undoes unsaved choices from the club's record. The index splits back into sex and place: 17 is
  // sex 2, place 5.
  for (int i = 0; i < kUniformSlots; ++i)
    m_editedUniform[static_cast<size_t>(i)] = info == m_infos.end() ? 0 : info->second.Uniform(1 + i / 12, i % 12);
  m_bRefresh = true;
  return true;
}

bool CStageClub::MC_ClothTry(const BRELGUI::CEventArgs& e) {
  const int place = (m_nSexTab - 1) * 12 + m_nIconKind;
  // m_nTryOn holds the item itself, with 0 for none, so trying an empty place shows nothing.
  // MC_ClothViewOK ends the trial by setting 0.
  if (Button(e) == 0 && place >= 0 && place < kUniformSlots) m_nTryOn = m_editedUniform[static_cast<size_t>(place)];
  m_bRefresh = true;
  return true;
}

bool CStageClub::MC_ClothViewOK(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_nTryOn = 0;
  m_bRefresh = true;
  return true;
}

bool CStageClub::MC_Help(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bHelp = true;
  return true;
}

bool CStageClub::MC_HelpClose(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bHelp = false;
  return true;
}
