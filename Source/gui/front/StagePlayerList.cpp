/*
 * Shows the channel's player list and the friend list in one shared set of row widgets, together
 * with an information panel for a chosen player. Input handlers mostly change selection, paging
 * and mode fields or send requests, and the next Update turns that state into widget properties
 * through PaintList and PaintInfoPanel. Users come in pages from the server: a zeroed request
 * marker makes Update ask for a page, and OnMSG_PlayerPage fills m_page with the reply. Friends
 * are read from the client's relations on each paint and need no page request. In both modes a
 * row's button carries a number as user data, which the row handlers read back to learn whom the
 * pointer is on.
 */
#include "gui/front/StagePlayerList.h"

#include <algorithm>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/AccountData.h"
#include "data/DataTextOps.h"
#include "data/ItemRecord.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/FrontClient.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/StageModel.h"
#include "gui/TipsPanel.h"
#include "gui/front/StageStatus.h"
#include "gui/WidgetArgs.h"

namespace {

using BRELGUIX::CWidget;
using widget_args::Button;
using widget_args::Left;
using widget_args::Name;
using widget_args::UserData;

// The stage flag this screen lowers to close itself; CloseList, OnMail and OnExit all use it.
constexpr int kSlot = 14;
constexpr int kKeyEscape = 1, kKeyO = 24;
constexpr int kTextSoon = 1101;
// The picture given to marks that have nothing to show. It has to be set explicitly, because
// SetImage with null leaves the former picture standing.
constexpr const char* kNoImage = "set:Default image:image";

// The 88-byte page record.
constexpr size_t kKey = 0, kCharacter = 4, kName = 8, kSex = 72, kWhere = 73, kExperience = 84;
// The 464-byte player block.
constexpr size_t kInfoName = 4, kInfoComment = 68, kInfoBirthday = 132, kInfoSex = 164, kInfoLook = 168,
                 kInfoGames = 332, kInfoWins = 336, kInfoExperience = 340, kInfoGoals = 344, kInfoAssists = 348,
                 kInfoDisconnections = 368, kInfoManner = 372, kInfoClub = 424;


// Gives null for any value but 1 and 2, and SetImage takes null as "change nothing". MarkTipAt
// compares against these same strings, so a renamed picture stays in step with its tip.
const char* SexImage(int sex) {
  return sex == 1 ? "set:playerlist_07 image:boy" : sex == 2 ? "set:playerlist_07 image:girl" : nullptr;
}

// The state is used as the index, with null outside 0 to 3. Callers pass the record's byte as
// signed, so a byte of 0xFF arrives as -1 and is turned away by the lower bound.
const char* WhereImage(int state) {
  static const char* const kImages[4] = {"set:playerlist_07 image:lobby", "set:playerlist_07 image:shop",
                                         "set:playerlist_07 image:ground", "set:playerlist_07 image:game"};
  return state >= 0 && state < 4 ? kImages[state] : nullptr;
}

// What a whereabouts mark's picture says, in words for its tip: in the
// lobby, the shop, a room, a match, on another channel, offline.
constexpr int kTextWhereTips = 2390;
// The sex mark's words (a boy, a girl) and the rank mark's ("Rank: %s").
constexpr int kTextBoyTip = 2396;
constexpr int kTextGirlTip = 2397;
constexpr int kTextRankTip = 2398;
// The line under the rows: what a right click on a row offers (the
// invitation when opened from a room), and the answer to an invitation.
constexpr int kTextHintInvite = 4325;
constexpr int kTextHintList = 4326;
constexpr int kTextInviteSent = 4327;
// Works backwards from the picture a row shows to its text number: the position in the table is
// added to the base, so the game picture at position 3 gives 2393 and offline at position 5 gives
// 2395. The order here must match the order of the texts, and the strings must match those
// WhereImage and PaintFriends set. 0 means there is no tip for the picture.
int WhereTipText(const std::string& image) {
  static const char* const kImages[6] = {"set:playerlist_07 image:lobby",   "set:playerlist_07 image:shop",
                                         "set:playerlist_07 image:ground",  "set:playerlist_07 image:game",
                                         "set:friendlist_08 image:others",  "set:playerlist_07 image:offline"};
  for (int i = 0; i < 6; ++i)
    if (image == kImages[i]) return kTextWhereTips + i;
  return 0;
}

// The name of the rank a level holds (its rank emblem item's), for the
// rank mark's tip; empty when the item is missing.
std::u16string RankName(int level) {
  const auto* item = FrontClient()->Item(GetRankIconId(level));
  return item ? yb::Utf8ToUtf16(item->Name.c_str()) : std::u16string();
}

// Null while there is no global GUI, so callers have to check the result.
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

// A null image leaves the widget's present picture alone; it does not clear it.
void SetImage(const std::string& widget, const char* image) {
  if (image) CWidget(widget).SetProperty("Image", image);
}

// A rank or club emblem item as "set:<format> image:<format>" with its
// image-set name read as a number; false when the item or its set is missing.
bool NumberedImage(int32_t itemId, const char* format, std::string& out) {
  std::string set;
  if (itemId <= 0 || !FrontClient()->Item(itemId) || !FrontClient()->LoadItemIcon(itemId, set)) return false;
  // With the set name reading as 12, the format "00%u" gives "set:0012 image:0012", while "%05u"
  // gives "set:00012 image:00012". Sixteen characters hold the longest case, two zeros and ten
  // digits plus the terminator.
  char number[16];
  std::snprintf(number, sizeof number, format, BrelStringConverter::ToUInt(set));
  out = std::string("set:") + number + " image:" + number;
  return true;
}

// A friend's pass: 0 to 3 online here by whereabouts, 4 online elsewhere,
// 5 offline.
int PassOf(const SFriendRow& f, uint32_t channel) {
  if (!f.online) return 5;
  if (f.channel != channel) return 4;
  return f.state >= 0 && f.state <= 3 ? f.state : -1;
}

}  // namespace

CStagePlayerList::CStagePlayerList() {
  using H = bool (CStagePlayerList::*)(const BRELGUI::CEventArgs&);
  // The keys are the handler names under which the methods are registered; each key must be the
  // same text the layout uses for its event.
  static const std::pair<const char*, H> kHandlers[] = {
      {"MBU_user", &CStagePlayerList::OnUser},         {"MBU_friend", &CStagePlayerList::OnFriend},
      {"MBU_left", &CStagePlayerList::OnLeft},         {"MBU_right", &CStagePlayerList::OnRight},
      {"ME_btn", &CStagePlayerList::OnEnterRow},       {"ML_btn", &CStagePlayerList::OnLeaveRow},
      {"MM_btn", &CStagePlayerList::OnMoveOverRow},
      {"MC_btn", &CStagePlayerList::OnClickRow},       {"MBU_hidebtn", &CStagePlayerList::OnHideMenu},
      {"MBU_info", &CStagePlayerList::OnInfo},         {"MBU_whisper", &CStagePlayerList::OnWhisper},
      {"MBU_add", &CStagePlayerList::OnAdd},           {"MBU_del", &CStagePlayerList::OnDel},
      {"MBU_invite", &CStagePlayerList::OnInvite},     {"MBU_follow", &CStagePlayerList::OnFollow},
      {"MBU_mail", &CStagePlayerList::OnMail},         {"MBU_block", &CStagePlayerList::OnBlock},
      {"MBU_info_close", &CStagePlayerList::OnInfoClose}, {"MBU_exit", &CStagePlayerList::OnExit}};
  // RegisterHandler is given pointers to elements of m_fns. Reserving the full count first keeps
  // the vector from reallocating while it fills, which would leave the pointers already handed out
  // dangling.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
}

CStagePlayerList::~CStagePlayerList() { stage_model::Delete(m_pInfoModel); }

// The path is kept in a member so that the returned pointer stays valid after the call, until the
// next call rebuilds the string.
const char* CStagePlayerList::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_playerlist.xml";
  return m_strPath.c_str();
}

// 0 stands for "no character", which the painters then compare with the row ids like any other id.
uint32_t CStagePlayerList::MyId() const {
  const SCharacterRecord* c = FrontClient()->Character();
  return c ? static_cast<uint32_t>(c->GetCharacterId()) : 0;
}

// Looks up by the record's key, not by the character id stored in the same record; null when the
// present page has no such key. The pointer goes stale when the next page clears m_page.
const CStagePlayerList::PageRecord* CStagePlayerList::Record(uint32_t key) const {
  auto it = m_page.find(key);
  return it == m_page.end() ? nullptr : &it->second;
}

// The result points into the caller's rows. Callers therefore keep the list from Relations() in a
// local variable for as long as they use the friend found.
const SFriendRow* CStagePlayerList::FindFriend(uint32_t id, const std::vector<SFriendRow>& rows) const {
  for (const SFriendRow& f : rows)
    if (f.id == id) return &f;
  return nullptr;
}

void CStagePlayerList::Init() {
  CStage::Init();
  // -1 means nobody is selected or hovered, here and in all the handlers.
  m_nSelectedUser = m_nHoveredUser = m_nSelectedFriend = m_nHoveredFriend = -1;
  m_nPageIndex = m_nPageCount = 0;
  m_nRequestMarker = 0;
  m_info.fill(0);
  m_bInfoShown = m_bInfoRebuild = m_bIconsRefresh = false;
  stage_model::Delete(m_pInfoModel);
}

void CStagePlayerList::SetState(int state) {
  CStage::SetState(state);
  CWidget(GetName()).Rise();
  // States 0 and 1 are the two ways of opening: 0 as the plain user list, 1 from a room to invite.
  // Both start on the users' side with nothing selected and the panel closed, while m_nPageIndex
  // is kept, so the page last looked at is asked for again. Other states only repaint.
  if (state == 0 || state == 1) {
    // A zero marker tells Update that a page is wanted, so opening the list fetches fresh rows.
    m_nRequestMarker = 0;
    m_nSelectedUser = m_nHoveredUser = -1;
    m_bInfoShown = false;
    if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_userlist", true);
    stage_model::Delete(m_pInfoModel);
    // The state doubles as the invite mode, which decides whether the row menus offer invite or
    // follow and whether OnInvite acts at all.
    m_nInviteMode = state;
    m_nMode = 0;
    CWidget("gui_playerlist_list_hint")
        .SetTextW(state != 0 ? GuiServices().GetResString(kTextHintInvite) : GuiServices().GetResString(kTextHintList));
    BREL_Print("player list: opened %s\n", state != 0 ? "to invite into the room" : "as the channel's user list");
  }
  PaintList();
  PaintInfoPanel();
}

void CStagePlayerList::OnClose() {
  // The list can close while the pointer still rests on a mark, so the tip is taken down here
  // without waiting for a leave event.
  ShowMarkTip(u"", -1, 0.0f, 0.0f);
  stage_model::Delete(m_pInfoModel);
}

int CStagePlayerList::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (e.code == kKeyEscape || e.code == kKeyO) CloseList();
  return 0;
}

void CStagePlayerList::CloseList() {
  if (!g_pGUISystem) return;
  g_pGUISystem->SetStageFlag(kSlot, false);
  g_pGUISystem->RefreshStages();
}

void CStagePlayerList::Update() {
  // At most one page request is out at a time.
  if (m_nMode == 0 && m_nRequestMarker == 0 && m_bPageReplied) {
    // Any value but zero means the page has been asked for. Switching to the users, turning a page
    // or reopening the list sets it back to 0, and the request then goes out once the previous
    // reply is in.
    m_nRequestMarker = 100;
    FrontClient()->SendPlayerPage(static_cast<uint8_t>(m_nPageIndex));
    m_bPageReplied = false;
  }
  PaintList();
  PaintInfoPanel();
}

void CStagePlayerList::OnMSG_PlayerPage(uint16_t channel, uint8_t pageCount, uint8_t pageIndex, uint8_t count,
                                        CNetBytes records) {
  // Set ahead of the channel check: a dropped page is still a reply, and without this Update would
  // never send another request.
  m_bPageReplied = true;
  m_bIconsRefresh = true;
  if (channel != FrontClient()->ChannelNumber()) {
    BREL_Print("player list: a page of channel %u dropped (this is channel %u)\n", channel,
               static_cast<unsigned>(FrontClient()->ChannelNumber()));
    return;
  }
  m_nPageCount = pageCount;
  // The index the server answered with replaces the local one, so the arrows step on from the page
  // really shown.
  m_nPageIndex = pageIndex;
  m_page.clear();
  // Only the records the message holds whole are read.
  const uint32_t whole = records.data ? records.size / kPageRecordSize : 0;
  if (count > whole) BREL_Print("Player page: %u records announced, %u present\n", count, whole);
  for (uint32_t i = 0; i < std::min<uint32_t>(count, whole); ++i) {
    PageRecord r;
    std::memcpy(r.data(), records.data + i * kPageRecordSize, kPageRecordSize);
    // Keyed by the record's own number, so if a key occurs twice in one message the later record
    // replaces the earlier one.
    m_page[yb::LoadLE<uint32_t>(r.data() + kKey)] = r;
  }
  BREL_Print("player list: page %u of %u, %zu players\n", static_cast<unsigned>(pageIndex) + 1,
             static_cast<unsigned>(pageCount), m_page.size());
}

void CStagePlayerList::OnMSG_PlayerData(uint8_t success, uint32_t, CNetBytes block) {
  // A failed, empty or short reply changes nothing, and a panel already open keeps its player. A
  // longer block is accepted, but only the first kInfoSize bytes are kept.
  if (success == 0 || !block.data || block.size < kInfoSize) return;
  std::memcpy(m_info.data(), block.data, kInfoSize);
  m_bInfoShown = true;
  // Asks the next PaintInfoPanel to redo the costly parts once: rank emblem, character model and
  // friend mark.
  m_bInfoRebuild = true;
  BREL_Print("player list: information of character %u shown\n", yb::LoadLE<uint32_t>(m_info.data()));
}

void CStagePlayerList::PaintList() {
  if (m_nMode == 0) PaintUsers();
  else PaintFriends();
  // Cleared only after painting, so that a request for new icons made by a handler or a reply
  // lasts until one full paint has used it.
  m_bIconsRefresh = false;
}

// The rows are the same widgets PaintFriends uses. Whatever that method hides, disables or
// recolours has to be set again here, even where the value never varies for users, or it would
// carry over when the player switches lists.
void CStagePlayerList::PaintUsers() {
  SetImage("gui_playerlist_label_all1", "set:playerlist_04 image:playerlist_bg09");
  SetImage("gui_playerlist_label_all2", "set:playerlist_04 image:playerlist_bg12");
  CWidget("gui_playerlist_label_all2_mark").SetVisible(false);
  const uint32_t me = MyId();
  // A list without anybody else says so instead of standing blank.
  const bool alone = std::none_of(m_page.begin(), m_page.end(), [me](const auto& row) {
    return yb::LoadLE<uint32_t>(row.second.data() + kCharacter) != me;
  });
  CWidget("gui_playerlist_list_empty_users").SetVisible(alone);
  CWidget("gui_playerlist_list_empty_friends").SetVisible(false);
  auto it = m_page.begin();
  for (int r = 0; r < kRows; ++r) {
    CWidget item(Name("gui_playerlist_list_item%d", r));
    if (it == m_page.end()) {
      // The row's menu hangs off the panel, not the row: hide it too.
      item.SetVisible(false);
      CWidget(Name("gui_playerlist_list_menu%d", r)).SetVisible(false);
      continue;
    }
    const uint32_t key = it->first;
    const uint8_t* rec = it->second.data();
    ++it;
    const uint32_t id = yb::LoadLE<uint32_t>(rec + kCharacter);
    item.SetVisible(true);
    const bool lit = m_nSelectedUser == key || (m_nSelectedUser != key && m_nHoveredUser == key);
    CWidget(Name("gui_playerlist_list_bgl%d", r)).SetVisible(lit);
    CWidget(Name("gui_playerlist_list_bgr%d", r)).SetVisible(lit);
    // Rank emblems need an item icon loaded and relations looked up, so they are redone only when
    // the rows may have changed, not on each paint.
    if (m_bIconsRefresh) {
      std::string image;
      const int level = FrontClient()->Level(yb::LoadLE<int32_t>(rec + kExperience));
      if (NumberedImage(GetRankIconId(level), "00%u", image)) {
        CWidget emblem(Name("gui_playerlist_list_emblem%d", r));
        emblem.SetProperty("Image", image.c_str());
        // PaintFriends hides the emblem of an offline friend, so it has to be made visible again
        // for a user in the same row.
        emblem.SetVisible(true);
      }
      // Kept per row because the emblem's picture does not tell its rank's name; MarkTipAt reads
      // it from here for the tip.
      m_rowRanks[r] = RankName(level);
      CWidget(Name("gui_playerlist_list_relationship%d", r))
          .SetProperty("Image", FrontClient()->Relation(id) == 1 ? "set:playerlist_07 image:friend" : kNoImage);
    }
    CWidget name(Name("gui_playerlist_list_name%d", r));
    name.SetProperty("TextColor", id == me ? "FF000CFF" : "FF000000");
    name.SetTextW(profile::Text16(rec + kName, 64));
    CWidget sex(Name("gui_playerlist_list_sex%d", r));
    SetImage(sex.GetName(), SexImage(static_cast<int8_t>(rec[kSex])));
    sex.SetVisible(true);
    SetImage(Name("gui_playerlist_list_location%d", r), WhereImage(static_cast<int8_t>(rec[kWhere])));
    // A row's menu is open exactly while the row is selected, so handlers close it by setting the
    // selection to -1. The player's own row never opens one.
    CWidget(Name("gui_playerlist_list_menu%d", r)).SetVisible(m_nSelectedUser == key && id != me);
    CWidget invite(Name("gui_playerlist_list_menu_invite%d", r)), follow(Name("gui_playerlist_list_menu_follow%d", r));
    invite.SetVisible(m_nInviteMode != 0);
    invite.SetEnabled(true);
    follow.SetVisible(m_nInviteMode == 0);
    follow.SetEnabled(false);
    CWidget(Name("gui_playerlist_list_menu_add%d", r)).SetVisible(true);
    CWidget(Name("gui_playerlist_list_menu_del%d", r)).SetVisible(false);
    CWidget(Name("gui_playerlist_list_menu_info%d", r)).SetEnabled(true);
    CWidget(Name("gui_playerlist_list_menu_whisper%d", r)).SetEnabled(true);
    // In this mode the button carries the page record's key. The handlers must go through Record()
    // to get the character id, unlike in the friends' mode, where the number is the id itself.
    CWidget(Name("gui_playerlist_list_btn%d", r)).SetUserData(key);
  }
  const bool pages = m_nPageCount != 0;
  for (const char* w : {"gui_playerlist_list_arrow_l", "gui_playerlist_list_arrow_r", "gui_playerlist_list_page"})
    CWidget(w).SetVisible(pages);
  // Both arrows stay enabled here, since OnLeft and OnRight check the page limits themselves.
  // Setting them is still needed, as PaintFriends may have disabled either one.
  CWidget("gui_playerlist_list_arrow_l").SetEnabled(true);
  CWidget("gui_playerlist_list_arrow_r").SetEnabled(true);
  CWidget("gui_playerlist_list_page").SetText("");
}

void CStagePlayerList::PaintFriends() {
  SetImage("gui_playerlist_label_all1", "set:playerlist_04 image:playerlist_bg10");
  SetImage("gui_playerlist_label_all2", "set:playerlist_04 image:playerlist_bg12");
  // Its face is the same as on the users' list: the rim over it marks it.
  CWidget("gui_playerlist_label_all2_mark").SetVisible(true);
  // This local list must outlive the pointers in order, which point into it.
  const std::vector<SFriendRow> all = FrontClient()->Relations();
  const uint32_t channel = FrontClient()->ChannelNumber();
  // The friends in pass order, then map order within a pass.
  std::vector<const SFriendRow*> order;
  // Six passes over the list sort without disturbing the order inside a group: friends on this
  // channel by whereabouts 0 to 3, then those on other channels, then those offline.
  for (int pass = 0; pass <= 5; ++pass)
    for (const SFriendRow& f : all)
      if (f.isFriend && PassOf(f, channel) == pass) order.push_back(&f);
  const uint32_t me = MyId();
  size_t at = static_cast<size_t>(std::max(0, m_nFriendOffset));
  // The offset counts friends, not pages, and rows past the end of the order are hidden together
  // with their menus.
  for (int r = 0; r < kRows; ++r, ++at) {
    CWidget item(Name("gui_playerlist_list_item%d", r));
    if (at >= order.size()) {
      item.SetVisible(false);
      CWidget(Name("gui_playerlist_list_menu%d", r)).SetVisible(false);
      continue;
    }
    const SFriendRow& f = *order[at];
    item.SetVisible(true);
    const bool lit = m_nSelectedFriend == f.id || (m_nSelectedFriend != f.id && m_nHoveredFriend == f.id);
    CWidget(Name("gui_playerlist_list_bgl%d", r)).SetVisible(lit);
    CWidget(Name("gui_playerlist_list_bgr%d", r)).SetVisible(lit);
    CWidget name(Name("gui_playerlist_list_name%d", r));
    name.SetProperty("TextColor", f.id == me ? "FF000CFF" : f.online ? "FF000000" : "FFA0A0A0");
    name.SetTextW(f.name);
    // Offline friends keep their rank name for the row but have the emblem hidden. The
    // relationship mark is blanked because everyone in this list is a friend already.
    if (m_bIconsRefresh) {
      std::string image;
      CWidget emblem(Name("gui_playerlist_list_emblem%d", r));
      const int level = FrontClient()->Level(static_cast<int32_t>(f.experience));
      if (NumberedImage(GetRankIconId(level), "00%u", image)) emblem.SetProperty("Image", image.c_str());
      m_rowRanks[r] = RankName(level);
      emblem.SetVisible(f.online);
      CWidget(Name("gui_playerlist_list_relationship%d", r)).SetProperty("Image", kNoImage);
    }
    CWidget sex(Name("gui_playerlist_list_sex%d", r));
    SetImage(sex.GetName(), SexImage(f.sex));
    sex.SetVisible(f.online);
    const std::string where = Name("gui_playerlist_list_location%d", r);
    if (!f.online) SetImage(where, "set:playerlist_07 image:offline");
    else if (f.channel != channel) SetImage(where, "set:friendlist_08 image:others");
    else SetImage(where, WhereImage(f.state));
    CWidget(Name("gui_playerlist_list_menu%d", r)).SetVisible(m_nSelectedFriend == f.id && f.id != me);
    CWidget invite(Name("gui_playerlist_list_menu_invite%d", r)), follow(Name("gui_playerlist_list_menu_follow%d", r));
    invite.SetVisible(m_nInviteMode != 0);
    // Inviting, whispering and asking for information are offered only for friends who are online.
    invite.SetEnabled(f.online);
    follow.SetVisible(m_nInviteMode == 0);
    follow.SetEnabled(false);
    CWidget(Name("gui_playerlist_list_menu_add%d", r)).SetVisible(false);
    CWidget(Name("gui_playerlist_list_menu_del%d", r)).SetVisible(true);
    CWidget(Name("gui_playerlist_list_menu_info%d", r)).SetEnabled(f.online);
    CWidget(Name("gui_playerlist_list_menu_whisper%d", r)).SetEnabled(f.online);
    // Here the button carries the friend's character id, so the handlers can use it without a
    // lookup.
    CWidget(Name("gui_playerlist_list_btn%d", r)).SetUserData(f.id);
  }
  // Kept in a member because OnRight needs it to know where the last page ends.
  m_nFriendCount = static_cast<int>(std::count_if(all.begin(), all.end(), [](const SFriendRow& f) { return f.isFriend; }));
  const bool any = m_nFriendCount > 0;
  CWidget("gui_playerlist_list_empty_users").SetVisible(false);
  CWidget("gui_playerlist_list_empty_friends").SetVisible(!any);
  for (const char* w : {"gui_playerlist_list_arrow_l", "gui_playerlist_list_arrow_r", "gui_playerlist_list_page"})
    CWidget(w).SetVisible(any);
  CWidget("gui_playerlist_list_arrow_l").SetEnabled(m_nFriendOffset > 9);
  CWidget("gui_playerlist_list_arrow_r").SetEnabled(m_nFriendOffset < m_nFriendCount - 10);
  // With an offset of 10 and 23 friends this gives (10 + 9) / 10 + 1 = 2 and (23 + 9) / 10 = 3, so
  // "2 / 3". With no friends the label would read "1 / 0", but the widget is hidden then.
  const std::string label =
      std::to_string((m_nFriendOffset + 9) / 10 + 1) + " / " + std::to_string((m_nFriendCount + 9) / 10);
  CWidget("gui_playerlist_list_page").SetText(label.c_str());
}

// Runs on every Update: texts are written each time from m_info, while the parts under
// m_bInfoRebuild are made once per reply. When the panel is not shown the character model is
// deleted, so closing it needs no more than clearing m_bInfoShown.
void CStagePlayerList::PaintInfoPanel() {
  CWidget("gui_playerlist_player").SetVisible(m_bInfoShown);
  if (!m_bInfoShown) {
    stage_model::Delete(m_pInfoModel);
    return;
  }
  const uint8_t* d = m_info.data();
  const uint32_t id = yb::LoadLE<uint32_t>(d);
  // A zero character id marks a block without a player; the fields are blanked and nothing further
  // is read.
  if (id == 0) {
    for (const char* w : {"gui_playerlist_player_birthday", "gui_playerlist_player_goal", "gui_playerlist_player_assist",
                          "gui_playerlist_player_disconnect", "gui_playerlist_player_win", "gui_playerlist_player_all",
                          "gui_playerlist_player_rate", "gui_playerlist_player_name", "gui_playerlist_player_selfcomment",
                          "gui_playerlist_player_club_name"})
      CWidget(w).SetText("");
    for (const char* w : {"gui_playerlist_player_sex", "gui_playerlist_player_emblem", "gui_playerlist_player_manner",
                          "gui_playerlist_player_club_1", "gui_playerlist_player_club_0"})
      CWidget(w).SetProperty("Image", kNoImage);
    return;
  }
  const SGuiServices& svc = GuiServices();
  CWidget("gui_playerlist_player_name").SetTextW(profile::Text16(d + kInfoName, 64));
  CWidget("gui_playerlist_player_selfcomment").SetTextW(profile::Text16(d + kInfoComment, 64));
  // The birthday field may fill all 32 bytes without a terminator, so the text ends at the first
  // zero byte or at byte 32, whichever comes first.
  const void* end = std::memchr(d + kInfoBirthday, 0, 32);
  CWidget("gui_playerlist_player_birthday")
      .SetText(std::string(reinterpret_cast<const char*>(d + kInfoBirthday),
                           end ? static_cast<const uint8_t*>(end) - (d + kInfoBirthday) : 32)
                   .c_str());
  SetImage("gui_playerlist_player_sex", SexImage(static_cast<int8_t>(d[kInfoSex])));
  const uint32_t games = yb::LoadLE<uint32_t>(d + kInfoGames), wins = yb::LoadLE<uint32_t>(d + kInfoWins);
  const std::pair<const char*, std::pair<int, uint32_t>> counts[] = {
      {"gui_playerlist_player_goal", {2109, yb::LoadLE<uint32_t>(d + kInfoGoals)}},
      {"gui_playerlist_player_assist", {2110, yb::LoadLE<uint32_t>(d + kInfoAssists)}},
      {"gui_playerlist_player_disconnect", {2111, yb::LoadLE<uint32_t>(d + kInfoDisconnections)}},
      {"gui_playerlist_player_all", {2106, games}},
      {"gui_playerlist_player_win", {2113, wins}}};
  for (const auto& [widget, entry] : counts)
    CWidget(widget).SetTextW(FormatLocalized(svc.GetResString(entry.first), {static_cast<int64_t>(entry.second)}));
  // The rate is worked out in tenths of a percent and cut, not rounded: 2 wins in 3 games give
  // 2000 / 3 = 666, shown as 66.6. The 64-bit product keeps large win counts from overflowing, and
  // zero games are caught before the division.
  const double rate = games == 0 ? 0.0 : static_cast<double>(static_cast<uint64_t>(wins) * 1000 / games) * 0.1;
  CWidget("gui_playerlist_player_rate")
      .SetTextW(games == 0 ? FormatLocalized(svc.GetResString(2108), {}) : FormatLocalized(svc.GetResString(2107), {rate}));
  if (m_bInfoRebuild) {
    const int level = FrontClient()->Level(yb::LoadLE<int32_t>(d + kInfoExperience));
    const int32_t emblem = GetRankIconId(level);
    std::string image;
    if (NumberedImage(emblem, "00%u", image)) {
      CWidget("gui_playerlist_player_emblem").SetProperty("Image", image.c_str());
      // NumberedImage succeeds only when the item exists, which is why its name can be read here
      // without another check.
      CWidget("gui_playerlist_player_level").SetText(FrontClient()->Item(emblem)->Name.c_str());
    }
    uint32_t look[12];
    // Twelve little-endian words, 4 bytes apart, read one by one so that neither alignment nor the
    // machine's byte order matters.
    for (size_t j = 0; j < 12; ++j) look[j] = yb::LoadLE<uint32_t>(d + kInfoLook + 4 * j);
    // Noted before Create, which overwrites the pointer. Only a model made from nothing is given
    // the idle cycle and hung on the scene node; an existing one is passed back in with the new
    // look and is not attached a second time.
    const bool fresh = m_pInfoModel == nullptr;
    m_pInfoModel = CGuiCharacter::Create(m_pInfoModel, look, fresh ? &stage_model::IdleCycle() : nullptr);
    if (m_pInfoModel) {
      m_pInfoModel->SetRenderLayer(825);
      if (fresh)
        if (BrelNode* at = stage_model::FindSceneNode(*this, "uerlist_player_node")) at->AddChild(m_pInfoModel);
    }
    CWidget("gui_playerlist_player_relationship")
        .SetProperty("Image", FrontClient()->Relation(id) == 1 ? "set:playerlist_07 image:friend" : kNoImage);
    m_bInfoRebuild = false;
  }
  CWidget("gui_playerlist_player_manner").SetProperty("Image", MannerImage(yb::LoadLE<int32_t>(d + kInfoManner)));
  const int32_t club = yb::LoadLE<int32_t>(d + kInfoClub);
  // Two item ids packed in one value: the low 16 bits go to club_1 and the high 16 to club_0. For
  // example 0x00120034 gives items 52 and 18. A half that is zero, or whose item has no image set,
  // shows the empty picture.
  const uint32_t e = FrontClient()->ClubEmblem(club);
  std::string image;
  CWidget("gui_playerlist_player_club_1")
      .SetProperty("Image", (e & 0xFFFF) && NumberedImage(static_cast<int32_t>(e & 0xFFFF), "%05u", image) ? image.c_str() : kNoImage);
  CWidget("gui_playerlist_player_club_0")
      .SetProperty("Image", e > 0xFFFF && NumberedImage(static_cast<int32_t>(e >> 16), "%05u", image) ? image.c_str() : kNoImage);
  CWidget("gui_playerlist_player_club_name").SetTextW(FrontClient()->ClubName(club));
}

// Returning to the users asks for the current page again, so the old rows stay up only until the
// reply arrives. Like the other click handlers it returns true even for clicks it ignores.
bool CStagePlayerList::OnUser(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  m_nMode = 0;
  m_nRequestMarker = 0;
  m_bInfoShown = false;
  m_nSelectedUser = m_nHoveredUser = -1;
  m_bIconsRefresh = true;
  return true;
}

bool CStagePlayerList::OnFriend(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  m_nMode = 1;
  // The friend list starts from its top each time it is chosen, whereas the users' page index
  // survives a switch.
  m_nFriendOffset = 0;
  m_bInfoShown = false;
  m_nSelectedFriend = m_nHoveredFriend = -1;
  m_bIconsRefresh = true;
  return true;
}

// Turning a page of users means a new request, while friends are all at hand, so only the offset
// moves and the icons are redone for the rows' new owners.
bool CStagePlayerList::OnLeft(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (m_nMode == 0) {
    if (m_nPageIndex > 0) {
      --m_nPageIndex;
      m_nRequestMarker = 0;
    }
  } else if (m_nFriendOffset - 10 >= 0) {
    m_nFriendOffset -= 10;
    m_bIconsRefresh = true;
  }
  return true;
}

bool CStagePlayerList::OnRight(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (m_nMode == 0) {
    // Page indexes start at 0: with 5 pages the step from index 4 is refused. A count of 0 means
    // no page has come in yet.
    if (m_nPageCount > 0 && m_nPageIndex < m_nPageCount - 1) {
      ++m_nPageIndex;
      m_nRequestMarker = 0;
    }
  } else if (m_nFriendOffset + 10 < m_nFriendCount) {
    m_nFriendOffset += 10;
    m_bIconsRefresh = true;
  }
  return true;
}

// Entering also runs the move handler, so a tip appears even if the pointer stops right on a mark.
bool CStagePlayerList::OnEnterRow(const BRELGUI::CEventArgs& e) {
  OnMoveOverRow(e);
  const uint32_t v = UserData(e);
  if (m_nMode == 0) {
    m_nHoveredUser = v;
    m_nHoveredFriend = -1;
  } else {
    m_nHoveredFriend = v;
    m_nHoveredUser = -1;
  }
  return true;
}

// The row's button lies over its marks: the pointer's place on it tells
// whether it rests on the whereabouts mark (whose letter the tip says in
// words), the sex mark or the rank mark.
bool CStagePlayerList::OnMoveOverRow(const BRELGUI::CEventArgs& e) {
  if (const BRELGUIX::CWidgetEventArgs* w = widget_args::Args(e)) {
    const BRELGUIX::SGuiPoint p = w->GetMousePosition();
    int row = -1;
    const std::u16string words = MarkTipAt(p.x, p.y, &row);
    ShowMarkTip(words, row, p.x, p.y);
  }
  return true;
}

// Gives the words for the mark under the point, or an empty text when there is none. The row is
// written as the search goes, so it names the row that was hit and ends as -1 if no mark was; it
// is set even when the mark found has no words.
std::u16string CStagePlayerList::MarkTipAt(float x, float y, int* row) const {
  const auto over = [x, y](const std::string& name) {
    CWidget mark(name);
    const BRELGUI::CWindow* window = mark.GetWindow();
    return window && mark.IsVisible() && window->GetAbsRect().Contains(x, y);
  };
  for (int r = 0; r < kRows; ++r) {
    if (row) *row = r;
    const std::string where = Name("gui_playerlist_list_location%d", r);
    if (over(where)) {
      // The picture on screen is asked instead of the row's data, so the same code serves users
      // and friends.
      const int text = WhereTipText(CWidget(where).GetProperty("Image"));
      return text ? GuiServices().GetResString(text) : std::u16string();
    }
    const std::string sex = Name("gui_playerlist_list_sex%d", r);
    if (over(sex)) {
      const std::string image = CWidget(sex).GetProperty("Image");
      return image == SexImage(1)   ? GuiServices().GetResString(kTextBoyTip)
             : image == SexImage(2) ? GuiServices().GetResString(kTextGirlTip)
                                    : std::u16string();
    }
    const std::string emblem = Name("gui_playerlist_list_emblem%d", r);
    if (over(emblem)) {
      const auto it = m_rowRanks.find(r);
      if (it == m_rowRanks.end() || it->second.empty()) return {};
      std::u16string words = GuiServices().GetResString(kTextRankTip);
      const size_t at = words.find(u"%s");
      // Only the first "%s" is replaced, and a text without one is shown as it stands.
      if (at != std::u16string::npos) words.replace(at, 2, it->second);
      return words;
    }
  }
  if (row) *row = -1;
  return {};
}

void CStagePlayerList::ShowMarkTip(const std::u16string& words, int row, float x, float y) {
  CTipsPanel* tips = Tips();
  if (!tips) return;
  // The row is compared too, because two rows often carry the same words, such as two players in
  // the lobby. Moving from one to the other must set the tip anew so that it keeps clear of the
  // new row.
  if (!words.empty() && words == m_strMarkTip && row == m_nMarkTipRow) {
    tips->MoveTip(static_cast<int>(x), static_cast<int>(y));
  } else if (!words.empty()) {
    tips->SetWordsTip(words, static_cast<int>(x), static_cast<int>(y));
    // The box leaves the row it explains in sight: the name and its marks.
    if (const BRELGUI::CWindow* item = CWidget(Name("gui_playerlist_list_item%d", row)).GetWindow()) {
      const BRELGUI::SRect r = item->GetAbsRect();
      tips->KeepClearOf(r.x, r.y, r.w, r.h, true);
    }
  } else if (!m_strMarkTip.empty()) {
    tips->ClearTip();
  }
  m_strMarkTip = words;
  m_nMarkTipRow = row;
}

bool CStagePlayerList::OnLeaveRow(const BRELGUI::CEventArgs& e) {
  ShowMarkTip(u"", -1, 0.0f, 0.0f);
  const uint32_t v = UserData(e);
  if (m_nMode == 0) {
    // Cleared only if the row being left is still the hovered one. If the enter event of the next
    // row comes first, its highlight must not be wiped by this late leave.
    if (m_nHoveredUser == v) m_nHoveredUser = -1;
    m_nHoveredFriend = -1;
  } else {
    if (m_nHoveredFriend == v) m_nHoveredFriend = -1;
    m_nHoveredUser = -1;
  }
  return true;
}

// Button 0 asks for the player's information and closes an open menu; button 1 selects the row,
// which opens its menu on the next paint. A user's request needs both the record key and the
// character id, and the player's own row sends none. A friend must still be a friend and online.
bool CStagePlayerList::OnClickRow(const BRELGUI::CEventArgs& e) {
  const int button = Button(e);
  const uint32_t v = UserData(e);
  if (button == 0) {
    if (m_nMode == 0) {
      if (const PageRecord* r = Record(v)) {
        const uint32_t id = yb::LoadLE<uint32_t>(r->data() + kCharacter);
        if (id != MyId()) FrontClient()->SendPlayerData(v, id);
      }
      m_nSelectedUser = -1;
    } else {
      const std::vector<SFriendRow> all = FrontClient()->Relations();
      const SFriendRow* f = FindFriend(v, all);
      if (FrontClient()->Relation(v) == 1 && f && f->online) FrontClient()->SendOnlinePlayerData(v);
      m_nSelectedFriend = -1;
    }
  } else if (button == 1) {
    if (m_nMode == 0) m_nSelectedUser = v;
    else m_nSelectedFriend = v;
  }
  return true;
}

bool CStagePlayerList::OnHideMenu(const BRELGUI::CEventArgs& e) {
  if (Left(e)) m_nSelectedUser = m_nSelectedFriend = -1;
  return true;
}

bool CStagePlayerList::OnInfo(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (m_nMode == 0) {
    if (const PageRecord* r = Record(static_cast<uint32_t>(m_nSelectedUser)); r && m_nSelectedUser >= 0)
      FrontClient()->SendPlayerData(static_cast<uint32_t>(m_nSelectedUser), yb::LoadLE<uint32_t>(r->data() + kCharacter));
    m_nSelectedUser = -1;
  } else {
    if (m_nSelectedFriend >= 0) FrontClient()->SendOnlinePlayerData(static_cast<uint32_t>(m_nSelectedFriend));
    m_nSelectedFriend = -1;
  }
  return true;
}

bool CStagePlayerList::OnWhisper(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // OnClose leaves the selection and the page untouched, so the chosen player can still be looked
  // up after closing.
  CloseList();
  if (m_nMode == 0) {
    if (const PageRecord* r = m_nSelectedUser >= 0 ? Record(static_cast<uint32_t>(m_nSelectedUser)) : nullptr)
      FrontClient()->SetWhisperTarget(profile::Text16(r->data() + kName, 64));
  } else {
    const std::vector<SFriendRow> all = FrontClient()->Relations();
    if (const SFriendRow* f = m_nSelectedFriend >= 0 ? FindFriend(static_cast<uint32_t>(m_nSelectedFriend), all) : nullptr)
      FrontClient()->SetWhisperTarget(f->name);
  }
  m_nSelectedUser = m_nSelectedFriend = -1;
  return true;
}

bool CStagePlayerList::OnAdd(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (const PageRecord* r = m_nSelectedUser >= 0 ? Record(static_cast<uint32_t>(m_nSelectedUser)) : nullptr)
    FrontClient()->RequestAddFriend(yb::LoadLE<uint32_t>(r->data() + kCharacter));
  m_nSelectedUser = -1;
  return true;
}

bool CStagePlayerList::OnDel(const BRELGUI::CEventArgs& e) {
  // The number in m_nSelectedFriend is a character id only in the friends' mode, where the delete
  // entry is shown.
  if (!Left(e) || m_nMode != 1) return true;
  if (m_nSelectedFriend >= 0) FrontClient()->RequestDelFriend(static_cast<uint32_t>(m_nSelectedFriend));
  m_nSelectedFriend = -1;
  return true;
}

bool CStagePlayerList::OnInvite(const BRELGUI::CEventArgs& e) {
  if (!Left(e) || m_nInviteMode == 0) return true;
  uint32_t target = 0;
  std::u16string name;
  if (m_nMode == 0) {
    if (const PageRecord* r = m_nSelectedUser >= 0 ? Record(static_cast<uint32_t>(m_nSelectedUser)) : nullptr) {
      target = yb::LoadLE<uint32_t>(r->data() + kCharacter);
      name = profile::Text16(r->data() + kName, 64);
    }
    m_nSelectedUser = -1;
  } else {
    const std::vector<SFriendRow> all = FrontClient()->Relations();
    if (const SFriendRow* f = m_nSelectedFriend >= 0 ? FindFriend(static_cast<uint32_t>(m_nSelectedFriend), all) : nullptr) {
      target = f->id;
      name = f->name;
    } else if (m_nSelectedFriend >= 0) {
      target = static_cast<uint32_t>(m_nSelectedFriend);
    }
    m_nSelectedFriend = -1;
  }
  // 0 means no one was found to invite, so neither an invitation nor a hint goes out.
  if (target == 0) return true;
  FrontClient()->SendRoomInvite(target);
  // The invited player answers on his own menu bar; the list says the
  // invitation went out.
  CWidget("gui_playerlist_list_hint").SetTextW(FormatLocalized(GuiServices().GetResString(kTextInviteSent), {name}));
  BREL_Print("player list: invitation to the room sent to %s (character %u)\n", yb::Utf16ToUtf8(name).c_str(), target);
  return true;
}

bool CStagePlayerList::OnFollow(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(GuiServices().GetResString(kTextSoon), GuiServices().GetMessageFont().c_str());
  m_nSelectedUser = -1;
  return true;
}

bool CStagePlayerList::OnMail(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(kSlot, false);
    // The mailbox is opened before the new mail is addressed below. The recipient is still known
    // then, because the selection is cleared only at the end.
    g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 7);
  }
  if (m_nMode == 0) {
    if (const PageRecord* r = m_nSelectedUser >= 0 ? Record(static_cast<uint32_t>(m_nSelectedUser)) : nullptr)
      FrontClient()->OpenNewMailTo(profile::Text16(r->data() + kName, 64), yb::LoadLE<uint32_t>(r->data() + kCharacter));
  } else {
    const std::vector<SFriendRow> all = FrontClient()->Relations();
    if (const SFriendRow* f = m_nSelectedFriend >= 0 ? FindFriend(static_cast<uint32_t>(m_nSelectedFriend), all) : nullptr)
      FrontClient()->OpenNewMailTo(f->name, f->id);
  }
  m_nSelectedUser = m_nSelectedFriend = -1;
  return true;
}

bool CStagePlayerList::OnBlock(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  if (m_nMode == 0) {
    if (const PageRecord* r = m_nSelectedUser >= 0 ? Record(static_cast<uint32_t>(m_nSelectedUser)) : nullptr)
      FrontClient()->RequestAddEnemy(yb::LoadLE<uint32_t>(r->data() + kCharacter));
  } else if (m_nSelectedFriend >= 0) {
    FrontClient()->RequestAddEnemy(static_cast<uint32_t>(m_nSelectedFriend));
  }
  m_nSelectedUser = m_nSelectedFriend = -1;
  return true;
}

bool CStagePlayerList::OnInfoClose(const BRELGUI::CEventArgs& e) {
  // The next PaintInfoPanel hides the panel and deletes the model; m_info keeps its old bytes.
  if (Left(e)) m_bInfoShown = false;
  return true;
}

// Does what CloseList does, but re-enables the room's automatic ready after the stage flag is
// lowered and before the stages are refreshed.
bool CStagePlayerList::OnExit(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  m_bInfoShown = false;
  if (g_pGUISystem) g_pGUISystem->SetStageFlag(kSlot, false);
  FrontClient()->EnableRoomAutoReady();
  if (g_pGUISystem) g_pGUISystem->RefreshStages();
  return true;
}
