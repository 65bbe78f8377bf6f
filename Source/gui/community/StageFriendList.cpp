/*
 * Runs the friend and block list screen: it keeps the player's relations in m_relations, sends
 * changes through an IFriendListClient, and paints the rows, player information, options and
 * prompts. Requests leave the map alone; the OnMSG_ handlers change it when an answer arrives.
 * m_nPending ties the two halves together: it holds back a new request while another is under way,
 * and carries a move between the lists through its two steps, deletion and then addition. Input
 * handlers mostly set flags and selections, which the Refresh and Show methods turn into widget
 * state at the next RefreshAll.
 */
#include "gui/community/StageFriendList.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiSystem.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageMailbox.h"
#include "gui/LocalizedFormat.h"
#include "gui/StageModel.h"
#include "gui/front/StageStatus.h"
#include "gui/TipsPanel.h"
#include "net/client/GameClient.h"

using BRELGUIX::CWidget;
using community::Button;
using community::Data;
using community::Message;
using community::Name;

namespace {

// Byte offsets into a character record's m_aData. The manner and privacy values are read and
// written there as little-endian 32-bit numbers, and the name is a 64-byte text field. They must
// follow the record's layout.
constexpr size_t kMannerAt = 192;
constexpr size_t kPrivacyAt = 948;
constexpr size_t kNameAt = 4;

// The default client, which forwards each request to g_pGameClient. While there is no game client
// a request is dropped without an error, so the caller gets no sign that nothing was sent.
class CProgramFriendListClient : public IFriendListClient {
 public:
  void SendAddFriend(uint32_t p) override {
    if (g_pGameClient) g_pGameClient->SendAddFriend(p);
  }
  void SendAddFriendByName(const std::u16string& n) override {
    // The name is cut to 31 UTF-16 units, the same limit Init sets on the register box. Names that
    // reach this call from elsewhere are held to it here.
    if (g_pGameClient) g_pGameClient->SendAddFriendByName(n.substr(0, 31).c_str());
  }
  void SendDelFriend(uint32_t p) override {
    if (g_pGameClient) g_pGameClient->SendDelFriend(p);
  }
  void SendAddEnemy(uint32_t p) override {
    if (g_pGameClient) g_pGameClient->SendAddEnemy(p);
  }
  void SendAddEnemyByName(const std::u16string& n) override {
    if (g_pGameClient) g_pGameClient->SendAddEnemyByName(n.substr(0, 31).c_str());
  }
  void SendDelEnemy(uint32_t p) override {
    if (g_pGameClient) g_pGameClient->SendDelEnemy(p);
  }
  void SendChangeComment(bool isFriend, uint32_t p, const std::u16string& c) override {
    if (!g_pGameClient) return;
    // Friends and blocked players have separate comment messages, so the caller must pass the list
    // the player is on now. The text is not shortened here; MC_comment_change cuts it to 30 units
    // beforehand.
    if (isFriend)
      g_pGameClient->SendChangeFriendComment(p, c.c_str());
    else
      g_pGameClient->SendChangeEnemyComment(p, c.c_str());
  }
  void SendChangeFriendMode(uint32_t c, uint32_t f) override {
    if (g_pGameClient) g_pGameClient->SendChangeFriendMode(c, f);
  }
  void SendRequestOnlinePlayerData(uint32_t p) override {
    if (g_pGameClient) g_pGameClient->SendRequestOnlinePlayerData(p);
  }
};

// One shared instance serves any stage that is given no client of its own. It holds no state, and
// the stage never deletes its client.
CProgramFriendListClient g_programFriendListClient;

// Gives 0 when there is no data manager, so callers can compare channels without a check of their
// own.
uint32_t CurrentChannel() {
  return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel.GetChannelNumber() : 0;
}

// Reads the first 16 bytes of a status block: two single bytes, a 16-bit channel and three 32-bit
// values, all little-endian. It does no length check, so callers must first make sure of the full
// 24 bytes. The online flag is left to the caller, since a status alone does not decide it.
void TakeStatus(CRelationInfo& r, const uint8_t* s) {
  r.m_bySex = s[0];
  r.m_byLocation = s[1];
  r.m_sChannel = yb::LoadLE<int16_t>(s + 2);
  r.m_iValue1 = yb::LoadLE<int32_t>(s + 4);
  r.m_iValue2 = yb::LoadLE<int32_t>(s + 8);
  r.m_iExp = yb::LoadLE<int32_t>(s + 12);
}

// A status block counts only when present whole with the stated length 24.
bool HasStatus(CNetBytes status, uint32_t length) {
  return length == CStageFriendList::kStatusSize && status.data && status.size >= CStageFriendList::kStatusSize;
}

void PostChatLine(const std::u16string& text) {
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->AddSystemLine(text);
}

}  // namespace

// A null client selects the shared default, so m_pClient is never null and Client() can
// dereference it. The names bound below must match the handler names the layout uses, or an event
// finds no method.
CStageFriendList::CStageFriendList(IFriendListClient* client)
    : m_pClient(client ? client : &g_programFriendListClient) {
  Bind("MBU_exit", &CStageFriendList::MBU_exit);
  Bind("ME_btn", &CStageFriendList::ME_btn);
  Bind("ML_btn", &CStageFriendList::ML_btn);
  Bind("MC_btn", &CStageFriendList::MC_btn);
  Bind("MBU_hidebtn", &CStageFriendList::MBU_hidebtn);
  Bind("MC_info", &CStageFriendList::MC_info);
  Bind("MC_whisper", &CStageFriendList::MC_whisper);
  Bind("MC_memo", &CStageFriendList::MC_memo);
  Bind("MC_join", &CStageFriendList::MC_join);
  Bind("MC_invite", &CStageFriendList::MC_invite);
  Bind("MC_block", &CStageFriendList::MC_block);
  Bind("MC_friend", &CStageFriendList::MC_friend);
  Bind("MC_delete", &CStageFriendList::MC_delete);
  Bind("MC_release", &CStageFriendList::MC_release);
  Bind("MBU_msg_yes", &CStageFriendList::MBU_msg_yes);
  Bind("MBU_msg_no", &CStageFriendList::MBU_msg_no);
  Bind("MC_friendlist", &CStageFriendList::MC_friendlist);
  Bind("MC_blocklist", &CStageFriendList::MC_blocklist);
  Bind("MC_left", &CStageFriendList::MC_left);
  Bind("MC_right", &CStageFriendList::MC_right);
  Bind("MC_register", &CStageFriendList::MC_register);
  Bind("MBU_info_close", &CStageFriendList::MBU_info_close);
  Bind("MC_comment_edit", &CStageFriendList::MC_comment_edit);
  Bind("MC_comment_cancel", &CStageFriendList::MC_comment_cancel);
  Bind("MC_comment_change", &CStageFriendList::MC_comment_change);
  Bind("MC_option", &CStageFriendList::MC_option);
  Bind("MBU_option_close", &CStageFriendList::MBU_option_close);
  // The five option buttons share one handler, which tells them apart by the last character of the
  // widget's name.
  for (int k = 0; k <= 4; ++k) Bind(Name("MC_option_btn%d", k).c_str(), &CStageFriendList::MC_option_btn);
  Bind("MC_option_ok", &CStageFriendList::MC_option_ok);
  Bind("MC_friendmode", &CStageFriendList::Ignore);
  Bind("IMEOn", &CStageFriendList::IMEOn);
  Bind("IMEOff", &CStageFriendList::IMEOff);
  Bind("TipsEnter", &CStageFriendList::TipsEnter);
  Bind("TipsLeave", &CStageFriendList::TipsLeave);
  Bind("TipsMove", &CStageFriendList::TipsMove);
}

CStageFriendList::~CStageFriendList() {
  stage_model::Delete(m_pFigure);
  // Bind allocates these functors and m_functors owns them, so they live exactly as long as the
  // stage whose methods they call.
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

void CStageFriendList::OnClose() {
  stage_model::Delete(m_pFigure);
  shop::ReleaseIcons(m_icons);
  // The icons were just released, so the club pictures must count as not shown. Otherwise
  // reopening on the same emblem would skip loading them again in RefreshPlayerInfo.
  m_bClubEmblemShown = false;
  // The tips panel is shared with other screens, so it is cleared only when this stage's whisper
  // tip is the one showing.
  if (m_nWhisperTip != 0 && g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) g_pGlobalGUI->GetTipsPanel()->ClearTip();
  m_nWhisperTip = 0;
}

// Loads the item's picture and puts it on the widget. On failure it returns false and leaves the
// widget's image as it was, so a caller that needs a blank must set one. Each successful load adds
// an entry to m_icons, and OnClose releases them together.
bool CStageFriendList::SetIcon(const char* widget, uint32_t itemId, const char* form) {
  std::string image;
  if (!shop::LoadNumberedIcon(itemId, form, image)) return false;
  m_icons.push_back(itemId);
  CWidget(widget).SetProperty("Image", image.c_str());
  return true;
}

namespace {
// The rank picture's item for an experience.
uint32_t RankItem(int64_t exp) {
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(exp, rank);
  // Only the first of the two results is used. A zero or negative one becomes 0, which callers
  // treat as no rank item.
  return rank[0] > 0 ? static_cast<uint32_t>(rank[0]) : 0;
}
const CStageClub* Club() {
  // Null when there is no GUI system, or when the stage in the club slot is missing or of another
  // type. Callers then show no emblem and an empty club name.
  return g_pGUISystem ? dynamic_cast<const CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
}
}  // namespace

// Wraps the member function in a functor, keeps it in m_functors for the destructor to delete, and
// registers it under the key. The functor stores this, so it must not outlive the stage.
void CStageFriendList::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageFriendList>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

void CStageFriendList::SetClient(IFriendListClient* client) {
  m_pClient = client ? client : &g_programFriendListClient;
}

IFriendListClient& CStageFriendList::Client() const { return *m_pClient; }

SCharacterRecord* CStageFriendList::Me() const {
  return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
}

bool CStageFriendList::IsOwnCharacter(const std::u16string& name, uint32_t id) const {
  if (!g_pGameDataManager) return false;
  // Every character of the player's own account that the character screen
  // has loaded, the one playing and the others.
  for (const SCharacterRecord& c : g_pGameDataManager->m_Account.m_aCharacters) {
    // Records with a state below 1 are passed over, so their contents cannot match.
    if (c.m_iState < 1) continue;
    // Either key is enough. An empty name or an id of 0 means the caller does not have that key,
    // and it is skipped so that it cannot match a blank record.
    if ((!name.empty() && c.GetName() == name) || (id != 0 && static_cast<uint32_t>(c.GetCharacterId()) == id)) return true;
  }
  return false;
}

void CStageFriendList::RefuseOwnCharacter(const std::string& who) {
  BREL_Print("friend list: %s is a character of the own account, no friend\n", who.c_str());
  Message(1515);
}

const char* CStageFriendList::GetLayoutFile() {
  // The path is kept in a member because the caller gets a bare pointer to its characters. The
  // pointer stays valid until the next call or the end of the stage.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_friendlist.xml";
  return m_strPath.c_str();
}

void CStageFriendList::Init() {
  CStage::Init();
  // -1 means no row is selected or hovered. Player ids are compared with these fields as signed
  // 32-bit values.
  m_nSelected = m_nHovered = -1;
  m_bFriendsShown = true;
  m_bListChanged = m_bInfoRebuild = m_bInfo = m_bOption = m_bConfirm = m_bComment = false;
  m_bOptionRefresh = false;
  m_nFriends = m_nBlocked = m_nFirstRow = 0;
  stage_model::Delete(m_pFigure);
  m_idle = stage_model::IdleCycle();
  // The limits match what is sent later: MC_comment_change cuts a comment to 30 units and the
  // client cuts a name to 31.
  BRELGUIX::CEditboxWidget("gui_friendlist_comment_text").SetMaxTextLen(30);
  BRELGUIX::CEditboxWidget("gui_friendlist_register_text").SetMaxTextLen(31);
}

void CStageFriendList::SetState(int state) {
  CWidget("gui_friendlist").Rise();
  stage_model::Delete(m_pFigure);
  CStage::SetState(state);
  m_bInfo = m_bOption = false;
  m_nSelected = m_nHovered = -1;
  m_bFriendsShown = true;
  m_bListChanged = true;
  m_nFirstRow = 0;
  // RefreshList takes the arrows and the page number from these counts, so they must be brought up
  // to date before RefreshAll paints.
  CountRelations();
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_friendlist", true);
  // States 0 to 2 say where the screen was opened from; any other value keeps the earlier context.
  // Context 1 offers inviting instead of joining, and context 2 disables whispering.
  if (state >= 0 && state <= 2) m_nContext = state;
  // This shows every child widget, including the prompt, information and option panels. RefreshAll
  // must come after it to hide those whose flags are off.
  SetWidgetChildrenVisible("gui_friendlist", true);
  RefreshAll();
}

// ---- Lookups ----

int CStageFriendList::GetRelation(uint32_t player, uint8_t* online) const {
  // The output is cleared first, so a player who is on neither list reads as offline. Callers that
  // need only the relation may pass null.
  if (online) *online = 0;
  auto it = m_relations.find(player);
  if (it == m_relations.end()) return NONE;
  if (online) *online = it->second.m_bOnline;
  return it->second.m_bFriend ? FRIEND : BLOCKED;
}

int CStageFriendList::GetRelationByName(const std::u16string& name, uint8_t* online) const {
  if (online) *online = 0;
  // The map is keyed by id, so a name needs a walk through the entries. The comparison is exact,
  // including upper and lower case.
  for (const auto& [id, r] : m_relations)
    if (r.m_strName == name) {
      if (online) *online = r.m_bOnline;
      return r.m_bFriend ? FRIEND : BLOCKED;
    }
  return NONE;
}

// The pointer refers to the entry inside m_relations. It must not be kept past a handler that
// erases the player or replaces the list.
const CRelationInfo* CStageFriendList::FindRelation(uint32_t player) const {
  auto it = m_relations.find(player);
  return it == m_relations.end() ? nullptr : &it->second;
}

// Sorts a relation into one display group. Modes 0 to 3 are online in the current channel at that
// location, 4 is online in another channel, and 5 is offline. For example, an online friend at
// location 2 matches mode 2 when the channels agree and mode 4 when they differ.
bool CStageFriendList::MatchFilter(const CRelationInfo& r, int mode, uint32_t currentChannel) {
  // The stored channel is a signed 16-bit number, so the current one is narrowed the same way
  // before the two are compared.
  const bool here = r.m_sChannel == static_cast<int16_t>(currentChannel);
  if (mode >= 0 && mode <= 3) return r.m_bOnline && here && r.m_byLocation == mode;
  if (mode == 4) return r.m_bOnline && !here;
  if (mode == 5) return !r.m_bOnline;
  return false;
}

void CStageFriendList::CountRelations() {
  // The counts are rebuilt from the whole map rather than adjusted one by one, so calling this
  // again does no harm. Call it after entries have been added or erased and before the counts are
  // used for paging.
  m_nFriends = m_nBlocked = 0;
  for (const auto& [id, r] : m_relations) ++(r.m_bFriend ? m_nFriends : m_nBlocked);
}

// Builds the order in which a tab shows its entries, by going through the map once for each filter
// mode. Players in the current channel come first, grouped by location, then those in other
// channels, then those offline. Within a group the map's own order holds. The pointers refer into
// m_relations, so use the result before the map changes.
std::vector<const CRelationInfo*> CStageFriendList::DisplayOrder(bool friends) const {
  std::vector<const CRelationInfo*> out;
  const uint32_t channel = CurrentChannel();
  for (int mode = 0; mode <= 5; ++mode)
    for (const auto& [id, r] : m_relations) {
      if (r.m_bFriend != friends || !MatchFilter(r, mode, channel)) continue;
      bool earlier = false;
      // Keeps an entry from being listed twice if it matches more than one mode. The present modes
      // exclude one another, so this matters only if MatchFilter gains overlapping ones.
      for (int m = 0; m < mode && !earlier; ++m) earlier = MatchFilter(r, m, channel);
      if (!earlier) out.push_back(&r);
    }
  return out;
}

// Returns the channel of the friend painted in the row, or -1 when there is none to tell: the row
// is out of range, its menu is open, or the player is not an online friend. It relies on
// m_aRowPlayers as the last RefreshList left it.
int CStageFriendList::GetRowFriendLocation(int row) const {
  if (row < 0 || row >= kRows) return -1;
  if (CWidget(Name("gui_friendlist_list_menu%d", row)).IsVisible() ||
      CWidget(Name("gui_friendlist_list_block%d", row)).IsVisible())
    return -1;
  const CRelationInfo* r = FindRelation(m_aRowPlayers[row]);
  return r && r->m_bFriend && r->m_bOnline ? r->m_sChannel : -1;
}

// ---- Requests ----

void CStageFriendList::RaiseConfirm() { m_bConfirm = m_bConfirmText = true; }

void CStageFriendList::RequestAddFriend(uint32_t player, bool confirm) {
  // Besides the idle state, BLOCK_TO_FRIEND must be let through, because OnMSG_DelEnemyOK calls
  // this again for the second half of that move.
  if (m_nPending != IDLE && m_nPending != BLOCK_TO_FRIEND) return;
  if (IsOwnCharacter(u"", player)) {
    RefuseOwnCharacter(std::to_string(player));
    return;
  }
  const int rel = GetRelation(player);
  if (rel == NONE) {
    // During a move the state stays BLOCK_TO_FRIEND, so OnMSG_AddFriendOK can still recognise the
    // end of the move. Only a plain addition becomes FRIEND_SENT.
    if (m_nPending == IDLE) m_nPending = FRIEND_SENT;
    Client().SendAddFriend(player);
  } else if (rel == FRIEND) {
    Message(1500);
  } else {
    // A blocked player must leave the block list before being added. The id is remembered, since
    // both the prompt's answer and the deletion's answer arrive later and need it.
    m_nPending = BLOCK_TO_FRIEND;
    m_nPendingPlayer = static_cast<int32_t>(player);
    if (confirm)
      RaiseConfirm();
    else
      RequestDelEnemy(player, false);
  }
}

void CStageFriendList::RequestAddFriendByName(const std::u16string& name, bool confirm) {
  if (m_nPending != IDLE && m_nPending != BLOCK_TO_FRIEND) return;
  if (IsOwnCharacter(name, 0)) {
    RefuseOwnCharacter(yb::Utf16ToUtf8(name));
    return;
  }
  // A name already on a list is handled here, by the id stored with it. Only an unknown name goes
  // out as text, for the server to look up.
  for (const auto& [id, r] : m_relations) {
    if (r.m_strName != name) continue;
    if (r.m_bFriend) {
      Message(1500);
      return;
    }
    m_nPending = BLOCK_TO_FRIEND;
    m_nPendingPlayer = static_cast<int32_t>(id);
    if (confirm)
      RaiseConfirm();
    else
      RequestDelEnemy(id, false);
    return;
  }
  if (m_nPending == IDLE) m_nPending = FRIEND_SENT;
  Client().SendAddFriendByName(name);
}

void CStageFriendList::RequestAddEnemy(uint32_t player, bool confirm) {
  // FRIEND_TO_BLOCK is let through for the second half of a move, when OnMSG_DelFriendOK calls
  // back into this method.
  if (m_nPending != IDLE && m_nPending != FRIEND_TO_BLOCK) return;
  const int rel = GetRelation(player);
  if (rel == NONE) {
    if (m_nPending == IDLE) m_nPending = BLOCK_SENT;
    Client().SendAddEnemy(player);
  } else if (rel == FRIEND) {
    m_nPending = FRIEND_TO_BLOCK;
    m_nPendingPlayer = static_cast<int32_t>(player);
    if (confirm)
      RaiseConfirm();
    else
      RequestDelFriend(player, false);
  } else {
    Message(1502);
  }
}

void CStageFriendList::RequestAddEnemyByName(const std::u16string& name, bool confirm) {
  if (m_nPending != IDLE && m_nPending != FRIEND_TO_BLOCK) return;
  for (const auto& [id, r] : m_relations) {
    if (r.m_strName != name) continue;
    if (!r.m_bFriend) {
      Message(1502);
      return;
    }
    // The move to the block list begins with deleting the friend. The addition follows from
    // OnMSG_DelFriendOK, using the id remembered here.
    m_nPending = FRIEND_TO_BLOCK;
    m_nPendingPlayer = static_cast<int32_t>(id);
    if (confirm)
      RaiseConfirm();
    else
      RequestDelFriend(id, false);
    return;
  }
  if (m_nPending == IDLE) m_nPending = BLOCK_SENT;
  Client().SendAddEnemyByName(name);
}

// Deletes a friend, either as a request of its own or as the first step of blocking one. With
// confirm set it only raises the prompt, and ConfirmYes later calls it again without confirm to
// send the request.
void CStageFriendList::RequestDelFriend(uint32_t player, bool confirm) {
  if (m_nPending != IDLE && m_nPending != FRIEND_TO_BLOCK) return;
  if (GetRelation(player) != FRIEND) return;
  if (confirm) {
    RaiseConfirm();
    m_nPendingPlayer = static_cast<int32_t>(player);
  } else {
    Client().SendDelFriend(player);
  }
  // A running FRIEND_TO_BLOCK must not be overwritten, since OnMSG_DelFriendOK uses it to tell
  // whether an addition has to follow.
  if (m_nPending == IDLE) m_nPending = DELETE_FRIEND;
}

void CStageFriendList::RequestDelEnemy(uint32_t player, bool confirm) {
  if (m_nPending != IDLE && m_nPending != BLOCK_TO_FRIEND) return;
  // The player may have left the block list while the prompt was open, so the relation is checked
  // again before anything is sent.
  if (GetRelation(player) != BLOCKED) return;
  if (confirm) {
    RaiseConfirm();
    m_nPendingPlayer = static_cast<int32_t>(player);
  } else {
    Client().SendDelEnemy(player);
  }
  // Only a deletion that starts from idle becomes RELEASE. Within a move BLOCK_TO_FRIEND is kept,
  // so the addition still follows.
  if (m_nPending == IDLE) m_nPending = RELEASE;
}

// Carries out the operation the prompt asked about. The two moves keep their state, because the
// deletion is only their first step and its answer handler continues from there.
void CStageFriendList::ConfirmYes() {
  const uint32_t p = static_cast<uint32_t>(m_nPendingPlayer);
  switch (m_nPending) {
    case FRIEND_TO_BLOCK: RequestDelFriend(p, false); break;
    case RELEASE:
      // RequestDelEnemy refuses to run in state RELEASE, so the state goes back to IDLE first. The
      // call sets RELEASE again once it has sent the request, and the answer is matched against
      // that.
      m_nPending = IDLE;
      RequestDelEnemy(p, false);
      break;
    case BLOCK_TO_FRIEND: RequestDelEnemy(p, false); break;
    case DELETE_FRIEND:
      // As with RELEASE, RequestDelFriend accepts the call only from IDLE or FRIEND_TO_BLOCK, and
      // it puts DELETE_FRIEND back itself.
      m_nPending = IDLE;
      RequestDelFriend(p, false);
      break;
    default: break;
  }
  m_bConfirm = false;
}

void CStageFriendList::ConfirmNo() {
  m_bConfirm = false;
  // Nothing has been sent while the prompt is open, so dropping the state is enough to cancel, for
  // a move as well as for a single deletion.
  m_nPending = IDLE;
}

// ---- Results ----

void CStageFriendList::ListChanged() { m_bListChanged = true; }

void CStageFriendList::AddManner(int delta) const {
  // Changes the local record only; nothing is sent. A friend gained adds 3 and a friend lost takes
  // 3 away, so adding and then deleting a friend leaves the value where it started.
  if (SCharacterRecord* me = Me())
    yb::StoreLE<int32_t>(me->m_aData + kMannerAt, yb::LoadLE<int32_t>(me->m_aData + kMannerAt) + delta);
}

// Turns back one page when a deletion has emptied the page shown. With 8 rows a page and first row
// 8, losing the ninth entry leaves a count of 8, so the first row becomes 0. With a count of 9 the
// page still holds an entry and stays. The count must already reflect the deletion.
void CStageFriendList::StepBackAfterDelete(int count) {
  if (m_nFirstRow >= count && m_nFirstRow >= kRows) {
    m_nFirstRow -= kRows;
    ListChanged();
  }
}

void CStageFriendList::OnMSG_RelationList(uint32_t count, const SBrelRelationEntry* entries) {
  // The message carries the complete list, so it replaces what was held. A null entries pointer
  // gives an empty list, and when an id occurs twice the later entry wins.
  m_relations.clear();
  for (uint32_t i = 0; entries && i < count; ++i) {
    const SBrelRelationEntry& e = entries[i];
    CRelationInfo r;
    r.m_uPlayerId = e.id;
    r.m_strName = e.name;
    r.m_strComment = e.comment;
    r.m_bFriend = e.f84 != 0;
    // The status is read only when it has exactly the expected size. Without it the entry keeps
    // its default status and is not marked online.
    if (e.data.data && e.data.size == kStatusSize) {
      TakeStatus(r, e.data.data);
      // Only friends can be marked online from this list. A blocked player's online byte is
      // ignored.
      r.m_bOnline = r.m_bFriend && e.f85 != 0;
    }
    m_relations[r.m_uPlayerId] = r;
  }
  // A shorter list than the page shown starts again at the first page.
  if (static_cast<size_t>(m_nFirstRow) >= DisplayOrder(m_bFriendsShown).size()) m_nFirstRow = 0;
  ListChanged();
}

void CStageFriendList::OnMSG_RelationHello(uint32_t player, CNetBytes status, uint32_t length) {
  BREL_Print("CStageFriendList::OnMSG_RelationHello:%d\n", static_cast<int>(player));
  auto it = m_relations.find(player);
  // A greeting from a player on neither list, or one without a full status block, changes nothing.
  if (!HasStatus(status, length) || it == m_relations.end()) return;
  CRelationInfo& r = it->second;
  TakeStatus(r, status.data);
  // A blocked player's status is stored too, but it neither marks them online nor puts a line in
  // the chat.
  if (r.m_bFriend) {
    r.m_bOnline = true;
    PostChatLine(community::Text(1516, {r.m_strName}));
  }
  ListChanged();
}

void CStageFriendList::OnMSG_RelationBye(uint32_t player) {
  BREL_Print("CStageFriendList::OnMSG_RelationBye:%d\n", static_cast<int>(player));
  auto it = m_relations.find(player);
  // Only the flag changes. The last status stays in the entry, and the paint code checks the flag
  // before it shows location or rank.
  if (it != m_relations.end()) it->second.m_bOnline = false;
  ListChanged();
}

void CStageFriendList::OnMSG_RelationStatus(uint32_t player, int8_t location, uint32_t value1, uint32_t value2,
                                            uint32_t exp, uint16_t channel) {
  auto it = m_relations.find(player);
  if (it == m_relations.end()) return;
  CRelationInfo& r = it->second;
  // Sex and the online flag are not part of this message and keep their values, so a status for an
  // offline player does not bring them online.
  r.m_byLocation = static_cast<uint8_t>(location);
  r.m_iValue1 = static_cast<int32_t>(value1);
  r.m_iValue2 = static_cast<int32_t>(value2);
  r.m_iExp = static_cast<int32_t>(exp);
  r.m_sChannel = static_cast<int16_t>(channel);
  ListChanged();
}

void CStageFriendList::OnMSG_AddFriendOK(uint32_t player, const char16_t* name, uint8_t online, CNetBytes status,
                                         uint32_t length) {
  BREL_Print("CStageFriendList::OnMSG_AddFriendOK:%d\n", static_cast<int>(player));
  CRelationInfo r;
  r.m_uPlayerId = player;
  r.m_strName = name ? name : u"";
  r.m_bFriend = true;
  // A friend who is online but arrives without a full status block is held as offline, as there is
  // no location or rank to show.
  if (online && HasStatus(status, length)) {
    TakeStatus(r, status.data);
    r.m_bOnline = true;
  }
  // An entry already held under this id is overwritten as a whole, its comment included.
  m_relations[player] = r;
  ListChanged();
  // The success message belongs to a request made here. An addition that arrives in any other
  // state still enters the list, but without a message.
  if (m_nPending == BLOCK_TO_FRIEND || m_nPending == FRIEND_SENT) {
    m_nPending = IDLE;
    Message(1501);
  }
  CountRelations();
  AddManner(3);
}

void CStageFriendList::OnMSG_DelFriendOK(uint32_t player, const char16_t*) {
  BREL_Print("CStageFriendList::OnMSG_DelFriendOK:%d\n", static_cast<int>(player));
  // The entry must be gone before RequestAddEnemy runs below. It would otherwise still find a
  // friend and raise the prompt again instead of sending the block request.
  m_relations.erase(player);
  ListChanged();
  if (m_nPending == FRIEND_TO_BLOCK) {
    // Second step of blocking a friend. The confirm argument has no effect on the normal path,
    // because the player is now on neither list and the request goes straight out. The state stays
    // FRIEND_TO_BLOCK until OnMSG_AddEnemyOK.
    RequestAddEnemy(static_cast<uint32_t>(m_nPendingPlayer), true);
  } else if (m_nPending == DELETE_FRIEND) {
    Message(1513);
    m_nPending = IDLE;
  }
  // The count has to be renewed before it is used to decide whether the page shown is now empty.
  // The page moves only if the friends tab is the one on screen.
  CountRelations();
  if (m_bFriendsShown) StepBackAfterDelete(m_nFriends);
  AddManner(-3);
  m_bInfo = false;
}

void CStageFriendList::OnMSG_AddEnemyOK(uint32_t player, const char16_t* name, uint8_t) {
  BREL_Print("CStageFriendList::OnMSG_AddEnemyOK:%d\n", static_cast<int>(player));
  // m_bFriend is not set here, so the entry counts as blocked through the default of
  // CRelationInfo. Changing that default would turn new blocks into friends.
  CRelationInfo r;
  r.m_uPlayerId = player;
  r.m_strName = name ? name : u"";
  m_relations[player] = r;
  ListChanged();
  if (m_nPending == FRIEND_TO_BLOCK || m_nPending == BLOCK_SENT) {
    Message(1504);
    m_nPending = IDLE;
  }
  CountRelations();
}

void CStageFriendList::OnMSG_DelEnemyOK(uint32_t player, const char16_t*) {
  BREL_Print("CStageFriendList::OnMSG_DelEnemyOK:%d\n", static_cast<int>(player));
  // Erasing comes first, so that RequestAddFriend below finds no relation and sends the addition
  // rather than asking again.
  m_relations.erase(player);
  ListChanged();
  if (m_nPending == RELEASE) {
    Message(1514);
    m_nPending = IDLE;
  } else if (m_nPending == BLOCK_TO_FRIEND) {
    // Second step of turning a blocked player into a friend. OnMSG_AddFriendOK ends the move, or
    // OnMSG_AddFriendError if the server refuses.
    RequestAddFriend(static_cast<uint32_t>(m_nPendingPlayer), true);
  }
  CountRelations();
  m_bInfo = false;
  if (!m_bFriendsShown) StepBackAfterDelete(m_nBlocked);
}

void CStageFriendList::OnMSG_RelationComment(uint32_t player, const char16_t* comment) {
  auto it = m_relations.find(player);
  if (it != m_relations.end()) it->second.m_strComment = comment ? comment : u"";
  // The answer ends the comment operation even if the player has left the list in the meantime;
  // otherwise the COMMENT_SENT state would go on blocking new requests.
  m_nPending = IDLE;
  m_bComment = false;
}

// The server's refusal of a friend or block request names its reason by a
// code; the common text comes first and the reason, when known, under it.
std::u16string CStageFriendList::RefusalText(int textId, uint32_t code, const char16_t* name) {
  const std::u16string who = name ? name : u"";
  std::u16string reason;
  switch (code) {
    // The text with a name in it is used only when the server sent one. An unknown code leaves the
    // reason empty, and the result is then the common text alone.
    case REFUSED_NO_PLAYER: reason = who.empty() ? community::Text(20219) : community::Text(20218, {who}); break;
    case REFUSED_OWN_ACCOUNT: reason = community::Text(20220); break;
    case REFUSED_ALREADY_LISTED: reason = community::Text(20221); break;
    case REFUSED_LIST_FULL: reason = community::Text(20222); break;
    default: break;
  }
  const std::u16string head = community::Text(textId);
  return reason.empty() ? head : head + u"\n" + reason;
}

void CStageFriendList::OnMSG_AddFriendError(uint32_t code, const char16_t* name) {
  BREL_Print("CStageFriendList::OnMSG_AddFriendError:%u\n", code);
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(RefusalText(1510, code, name), GuiServices().GetMessageFont().c_str());
  // A refusal ends a two-step move as well. If the refused addition was its second step, the
  // player has already left the old list and ends up on neither.
  m_nPending = IDLE;
}
void CStageFriendList::OnMSG_DelFriendError(uint32_t) {
  Message(1511);
  m_nPending = IDLE;
}
void CStageFriendList::OnMSG_AddEnemyError(uint32_t code, const char16_t* name) {
  BREL_Print("CStageFriendList::OnMSG_AddEnemyError:%u\n", code);
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(RefusalText(1509, code, name), GuiServices().GetMessageFont().c_str());
  m_nPending = IDLE;
}
void CStageFriendList::OnMSG_DelEnemyError(uint32_t) {
  Message(1512);
  m_nPending = IDLE;
}
void CStageFriendList::OnMSG_ChangeFriendCommentError(uint32_t, const char16_t*) {
  Message(1506);
  m_nPending = IDLE;
  m_bComment = false;
}
void CStageFriendList::OnMSG_ChangeEnemyCommentError(uint32_t, const char16_t*) {
  Message(1507);
  m_nPending = IDLE;
  m_bComment = false;
}

void CStageFriendList::OnMSG_ChangeFriendMode(uint32_t character, uint32_t flags) {
  if (!g_pGameDataManager) return;
  for (SCharacterRecord& c : g_pGameDataManager->m_Account.m_aCharacters)
    if (static_cast<uint32_t>(c.GetCharacterId()) == character) {
      // The record changes only when the server answers, not when the player presses OK.
      // ShowOptionMenu then sets its marks again from the stored value.
      yb::StoreLE<uint32_t>(c.m_aData + kPrivacyAt, flags);
      m_bOptionRefresh = true;
    }
}

void CStageFriendList::OnMSG_OnlinePlayerData(uint8_t found, uint32_t, CNetBytes record) {
  if (found == 0 || !record.data) return;
  // Clearing first means a short record leaves zeros behind it rather than the previous player's
  // data. A longer one is cut at kOnlineInfoSize.
  std::fill(m_info.begin(), m_info.end(), 0);
  std::copy_n(record.data, std::min<size_t>(record.size, kOnlineInfoSize), m_info.begin());
  // The rebuild flag makes the next RefreshPlayerInfo load the rank icon and build the figure once
  // for this record. The option panel closes, as the two are not shown together.
  m_bInfo = m_bInfoRebuild = true;
  m_bOption = false;
}

// ---- Painting ----

void CStageFriendList::RefreshAll() {
  // Repaints each part from the stage's fields. The one-shot flags that handlers set, such as
  // those for new icons or prompt text, are used up here, so a repaint without changes skips the
  // costly work.
  RefreshList();
  RefreshPlayerInfo();
  ShowOptionMenu();
  ShowMessage();
  RefreshCommentBox();
}

void CStageFriendList::RefreshList() {
  CWidget("gui_friendlist_list_bg").SetVisible(m_bFriendsShown);
  CWidget("gui_friendlist_block_bg").SetVisible(!m_bFriendsShown);
  CWidget("gui_friendlist_label_all1")
      .SetProperty("Image", m_bFriendsShown ? "set:friendlist_04 image:friendlist_bg09" : "set:friendlist_04 image:friendlist_bg10");
  CWidget("gui_friendlist_label_all2")
      .SetProperty("Image", m_bFriendsShown ? "set:friendlist_04 image:friendlist_bg11" : "set:friendlist_04 image:friendlist_bg12");
  const auto list = DisplayOrder(m_bFriendsShown);
  const uint32_t channel = CurrentChannel();
  const SCharacterRecord* me = Me();
  const uint32_t self = me ? static_cast<uint32_t>(me->GetCharacterId()) : 0;
  for (int row = 0; row < kRows; ++row) {
    // The first row is an index into the display order. With first row 8, screen row 3 shows entry
    // 11; rows past the end are hidden and their player set to 0.
    const size_t index = static_cast<size_t>(m_nFirstRow) + static_cast<size_t>(row);
    CWidget item(Name("gui_friendlist_list_item%d", row));
    if (index >= list.size()) {
      item.SetVisible(false);
      m_aRowPlayers[row] = 0;
      continue;
    }
    const CRelationInfo& p = *list[index];
    item.SetVisible(true);
    const bool lit = static_cast<int32_t>(p.m_uPlayerId) == m_nSelected || static_cast<int32_t>(p.m_uPlayerId) == m_nHovered;
    CWidget(Name("gui_friendlist_list_bgl%d", row)).SetVisible(lit);
    CWidget(Name("gui_friendlist_list_bgr%d", row)).SetVisible(lit);
    CWidget name(Name("gui_friendlist_list_name%d", row));
    name.SetTextW(p.m_strName);
    // The player's own colour takes precedence over online and offline.
    name.SetProperty("TextColor", p.m_uPlayerId == self ? "FF000CFF" : p.m_bOnline ? "FF000000" : "FFA0A0A0");
    if (p.m_bOnline && p.m_bySex == 1) CWidget(Name("gui_friendlist_list_sex%d", row)).SetProperty("Image", "set:playerlist_07 image:boy");
    if (p.m_bOnline && p.m_bySex == 2) CWidget(Name("gui_friendlist_list_sex%d", row)).SetProperty("Image", "set:playerlist_07 image:girl");
    if (!p.m_bOnline) CWidget(Name("gui_friendlist_list_sex%d", row)).SetProperty("Image", "set:Default image:image");
    static const char* const kLocations[] = {"set:playerlist_07 image:lobby", "set:playerlist_07 image:shop",
                                             "set:playerlist_07 image:ground", "set:playerlist_07 image:game"};
    CWidget location(Name("gui_friendlist_list_location%d", row));
    if (!p.m_bOnline)
      location.SetProperty("Image", "set:playerlist_07 image:offline");
    else if (p.m_sChannel != static_cast<int16_t>(channel))
      location.SetProperty("Image", "set:friendlist_08 image:others");
    else if (p.m_byLocation <= 3)
      location.SetProperty("Image", kLocations[p.m_byLocation]);
    // The menu opens on the selected row, but not for the player's own character. The tab then
    // decides which of the two menus is shown.
    const bool menu = static_cast<int32_t>(p.m_uPlayerId) == m_nSelected && p.m_uPlayerId != self;
    CWidget(Name("gui_friendlist_list_menu%d", row)).SetVisible(m_bFriendsShown && menu);
    CWidget(Name("gui_friendlist_list_block%d", row)).SetVisible(!m_bFriendsShown && menu);
    CWidget(Name("gui_friendlist_list_menu_info%d", row)).SetEnabled(p.m_bOnline);
    CWidget(Name("gui_friendlist_list_menu_whisper%d", row)).SetEnabled(p.m_bOnline && m_nContext != 2);
    CWidget join(Name("gui_friendlist_list_menu_join%d", row)), invite(Name("gui_friendlist_list_menu_invite%d", row));
    // Join and invite take turns in the same menu: context 1 shows invite, the others join. Join
    // needs an online friend at location 2, while invite needs one who is anywhere else.
    join.SetVisible(m_bFriendsShown && menu && m_nContext != 1);
    join.SetEnabled(p.m_bOnline && p.m_byLocation == 2);
    invite.SetVisible(m_bFriendsShown && menu && m_nContext == 1);
    invite.SetEnabled(p.m_bOnline && p.m_byLocation != 2);
    CWidget(Name("gui_friendlist_list_block_info%d", row)).SetEnabled(p.m_bOnline);
    // Rank icons cost an image-set load each: only when the list changed.
    if (m_bListChanged) {
      const std::string emblem = Name("gui_friendlist_list_emblem%d", row);
      if (!p.m_bOnline) CWidget(emblem).SetProperty("Image", "set:Default image:image");
      else SetIcon(emblem.c_str(), RankItem(p.m_iExp), "set:00%d image:00%d");
    }
    // Event handlers get only a row number, so this table is what links a click back to a player.
    // It must match the rows as painted.
    m_aRowPlayers[row] = p.m_uPlayerId;
    CWidget(Name("gui_friendlist_list_btn%d", row)).SetUserData(static_cast<uint32_t>(row));
  }
  // Cleared after the loop, because each visible row tests it to decide whether to load its rank
  // icon.
  m_bListChanged = false;
  // Must follow the loop, as it looks at the whisper buttons' visibility and enabled state that
  // have just been set.
  UpdateWhisperTip();
  // An empty tab says so (and, for friends, how one is added).
  CWidget empty("gui_friendlist_list_empty");
  empty.SetVisible(list.empty());
  if (list.empty()) empty.SetTextW(community::Text(m_bFriendsShown ? kTextNoFriends : kTextNoneBlocked));
  const int count = m_bFriendsShown ? m_nFriends : m_nBlocked;
  for (const char* w : {"gui_friendlist_list_arrow_l", "gui_friendlist_list_arrow_r", "gui_friendlist_list_page"})
    CWidget(w).SetVisible(count != 0);
  CWidget("gui_friendlist_list_arrow_l").SetEnabled(m_nFirstRow >= kRows);
  // With 17 entries and 8 rows a page the limit is 9, so the arrow works at first rows 0 and 8 and
  // is off at 16, the last page.
  CWidget("gui_friendlist_list_arrow_r").SetEnabled(m_nFirstRow < count - kRows);
  // Works with 8 rows a page. First row 8 of 17 entries gives 15 / 8 + 1 = 2 and 24 / 8 = 3, shown
  // as "2 / 3".
  CWidget("gui_friendlist_list_page")
      .SetText((std::to_string((m_nFirstRow + 7) / 8 + 1) + " / " + std::to_string((count + 7) / 8)).c_str());
  // The box is emptied before its text is tested below, so the register button goes off in the
  // same repaint.
  if (m_bClearRegister) {
    CWidget("gui_friendlist_register_text").SetTextW(u"");
    m_bClearRegister = false;
  }
  CWidget("gui_friendlist_register")
      .SetEnabled(m_nPending == IDLE && !CWidget("gui_friendlist_register_text").GetTextW().empty());
  CWidget("gui_friendlist_list_option").SetEnabled(m_nPending == IDLE);
}

// Explains a greyed-out whisper button under the mouse. It compares the mouse position with each
// visible, disabled button and chooses one tip for an offline player and another for a context
// that does not allow whispering. The right and lower edges do not belong to a button.
void CStageFriendList::UpdateWhisperTip() {
  const BRELGUIX::SGuiPoint at = BRELGUI::CGuiSystem::Get().GetMousePosition();
  int tip = 0;
  for (int row = 0; row < kRows && tip == 0; ++row) {
    CWidget b(Name("gui_friendlist_list_menu_whisper%d", row));
    if (!b.IsVisible() || b.IsEnabled()) continue;
    const auto p = b.GetAbsPosition();
    const auto size = b.GetAbsSize();
    if (at.x < p.x || at.y < p.y || at.x >= p.x + size.x || at.y >= p.y + size.y) continue;
    const CRelationInfo* r = FindRelation(m_aRowPlayers[row]);
    tip = r && !r->m_bOnline ? kTipWhisperOffline : kTipWhisperHere;
  }
  // The panel is touched only when the tip changes. Clearing it on each repaint would also wipe
  // the row tips that TipsEnter puts into the same panel.
  if (tip == m_nWhisperTip) return;
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (tips && tip != 0)
    tips->SetTip(tip, static_cast<int>(at.x), static_cast<int>(at.y));
  else if (tips)
    tips->ClearTip();
  m_nWhisperTip = tip;
}

void CStageFriendList::RefreshPlayerInfo() {
  CWidget("gui_friendlist_player").SetVisible(m_bInfo);
  if (!m_bInfo) {
    stage_model::Delete(m_pFigure);
    return;
  }
  const uint8_t* p = m_info.data();
  // An id of 0 means no player data, so the texts and pictures are blanked instead of being read
  // from the record.
  if (yb::LoadLE<uint32_t>(p) == 0) {
    for (const char* w : {"gui_friendlist_player_birthday", "gui_friendlist_player_goal", "gui_friendlist_player_assist",
                          "gui_friendlist_player_disconnect", "gui_friendlist_player_win", "gui_friendlist_player_all",
                          "gui_friendlist_player_rate", "gui_friendlist_player_name", "gui_friendlist_player_selfcomment",
                          "gui_friendlist_player_club_name"})
      CWidget(w).SetTextW(u"");
    for (const char* w : {"gui_friendlist_player_sex", "gui_friendlist_player_emblem", "gui_friendlist_player_manner",
                          "gui_friendlist_player_club_1", "gui_friendlist_player_club_0"})
      CWidget(w).SetProperty("Image", "set:Default image:image");
    // The club pictures have just been replaced by blanks, so the next record must load its emblem
    // even if it equals the last one.
    m_bClubEmblemShown = false;
    return;
  }
  CWidget("gui_friendlist_player_name").SetTextW(community::FieldText(p + 4, 64));
  CWidget("gui_friendlist_player_selfcomment").SetTextW(community::FieldText(p + 68, 64));
  CWidget("gui_friendlist_player_birthday").SetText(community::FieldTextA(p + 132, 32).c_str());
  if (p[164] == 1) CWidget("gui_friendlist_player_sex").SetProperty("Image", "set:playerlist_07 image:boy");
  if (p[164] == 2) CWidget("gui_friendlist_player_sex").SetProperty("Image", "set:playerlist_07 image:girl");
  // Puts the 32-bit number found at an offset of the record into the localized text with the given
  // id.
  auto figure = [&](const char* widget, int id, size_t at) {
    CWidget(widget).SetTextW(community::Text(id, {static_cast<int64_t>(yb::LoadLE<int32_t>(p + at))}));
  };
  figure("gui_friendlist_player_goal", 2109, 344);
  figure("gui_friendlist_player_assist", 2110, 348);
  figure("gui_friendlist_player_disconnect", 2111, 368);
  figure("gui_friendlist_player_all", 2106, 332);
  figure("gui_friendlist_player_win", 2113, 336);
  // The rate in tenths of a percent, whole-number arithmetic as the server counts.
  const int32_t games = yb::LoadLE<int32_t>(p + 332), wins = yb::LoadLE<int32_t>(p + 336);
  // The product is taken in 64 bits so that many wins cannot overflow it. With 7 wins in 9 games,
  // 7000 / 9 gives 777 and the rate shown is 77.7. No games at all gets a text of its own, which
  // also avoids dividing by zero.
  CWidget("gui_friendlist_player_rate")
      .SetTextW(games == 0 ? FormatLocalized(GuiServices().GetResString(2108), {})
                           : FormatLocalized(GuiServices().GetResString(2107),
                                             {static_cast<double>(static_cast<int64_t>(wins) * 1000 / games) * 0.1}));
  CWidget("gui_friendlist_player_manner").SetProperty("Image", MannerImage(yb::LoadLE<int32_t>(p + 372)));
  // Loading the rank icon and building the figure happen once for each record received, not on
  // each repaint.
  if (m_bInfoRebuild) {
    const uint32_t rank = RankItem(yb::LoadLE<int32_t>(p + 340));
    SetIcon("gui_friendlist_player_emblem", rank, "set:00%d image:00%d");
    const SItemRecord* rankItem = g_pGameDataManager && rank ? g_pGameDataManager->GetItem(static_cast<int32_t>(rank)) : nullptr;
    CWidget("gui_friendlist_player_level").SetText(rankItem ? rankItem->Name.c_str() : "");
    uint32_t look[12];
    for (size_t j = 0; j < 12; ++j) look[j] = yb::LoadLE<uint32_t>(p + kLookOffset + 4 * j);
    m_pFigure = stage_model::BuildLookUnder(*this, m_pFigure, look, "friendlist_player_node", 825, &m_idle);
    BREL_Print("friend list: information of character %u shown\n", yb::LoadLE<uint32_t>(p));
  }
  m_bInfoRebuild = false;
  // The club's emblem (front in the high half, back in the low) and name;
  // the pictures are loaded again only when the emblem changes.
  const int32_t club = yb::LoadLE<int32_t>(p + 424);
  const CStageClub* clubs = Club();
  const uint32_t emblem = clubs ? static_cast<uint32_t>(clubs->GetClubEmblem(club)) : 0;
  // The flag is needed beside the remembered value, since an emblem of 0 could equal that value
  // before any picture was set. For an emblem of 0x00020005, club_1 gets item 5 and club_0 gets
  // item 2.
  if (!m_bClubEmblemShown || emblem != m_uShownClubEmblem) {
    m_bClubEmblemShown = true;
    m_uShownClubEmblem = emblem;
    if (!SetIcon("gui_friendlist_player_club_1", emblem & 0xFFFF, "set:%05d image:%05d"))
      CWidget("gui_friendlist_player_club_1").SetProperty("Image", "set:Default image:image");
    if (!SetIcon("gui_friendlist_player_club_0", emblem >> 16, "set:%05d image:%05d"))
      CWidget("gui_friendlist_player_club_0").SetProperty("Image", "set:Default image:image");
  }
  CWidget("gui_friendlist_player_club_name").SetTextW(clubs ? clubs->GetClubName(club) : std::u16string());
}

void CStageFriendList::ShowOptionMenu() {
  CWidget("gui_friendlist_option").SetVisible(m_bOption);
  // The marks are set from the stored flags only when asked for. Between those times the widgets
  // themselves hold the player's unsaved choices, which a plain repaint must not overwrite.
  if (!m_bOptionRefresh) return;
  m_bOptionRefresh = false;
  const SCharacterRecord* me = Me();
  const uint32_t f = me ? yb::LoadLE<uint32_t>(me->m_aData + kPrivacyAt) : 0;
  CWidget("gui_friendlist_option_v0").SetVisible((f & 0x08) != 0);
  CWidget("gui_friendlist_option_v2").SetVisible((f & 0x02) != 0);
  // Bit 0x02 is the stronger choice and hides the mark for 0x10; 0x04 does the same to 0x20. Flags
  // of 0x3A therefore show v0, v2 and v3, but not v1 or v4.
  CWidget("gui_friendlist_option_v1").SetVisible((f & 0x02) == 0 && (f & 0x10) != 0);
  CWidget("gui_friendlist_option_v4").SetVisible((f & 0x04) != 0);
  CWidget("gui_friendlist_option_v3").SetVisible((f & 0x04) == 0 && (f & 0x20) != 0);
}

void CStageFriendList::ShowMessage() {
  CWidget("gui_friendlist_msg").SetVisible(m_bConfirm);
  // The text is chosen here from m_nPending and not when the prompt is raised, so a request may
  // call RaiseConfirm before it sets the state, as RequestDelFriend does.
  if (!m_bConfirmText) return;
  m_bConfirmText = false;
  int id = 0;
  switch (m_nPending) {
    case FRIEND_TO_BLOCK: id = 1503; break;
    case RELEASE: id = 1519; break;
    case BLOCK_TO_FRIEND: id = 1505; break;
    case DELETE_FRIEND: id = 1518; break;
    default: return;
  }
  CWidget("gui_friendlist_msg_text").SetTextW(community::Text(id));
}

void CStageFriendList::RefreshCommentBox() {
  CWidget("gui_friendlist_comment_msg").SetVisible(m_bComment);
  // The stored comment is filled in once, when the box opens. Doing so on each repaint would
  // overwrite what the player is typing.
  if (m_bCommentRefill) {
    m_bCommentRefill = false;
    const CRelationInfo* r = FindRelation(yb::LoadLE<uint32_t>(m_info.data()));
    CWidget("gui_friendlist_comment_text").SetTextW(r ? r->m_strComment : u"");
  }
  // Both buttons stay off while a changed comment awaits its answer, which either closes the box
  // or reports the error.
  CWidget("gui_friendlist_comment_change").SetEnabled(m_nPending != COMMENT_SENT);
  CWidget("gui_friendlist_comment_cancel").SetEnabled(m_nPending != COMMENT_SENT);
}

// ---- Handlers ----

void CStageFriendList::Close() {
  // The information panel is closed too, so it does not reappear with the old player when the
  // screen is next opened.
  m_bInfo = false;
  if (!g_pGUISystem) return;
  g_pGUISystem->SetStageFlag(GUI_STAGE_FRIENDLIST, false);
  g_pGUISystem->RefreshStages();
}

int32_t CStageFriendList::RowPlayer(const BRELGUI::CEventArgs& e) const {
  const uint32_t row = Data(e);
  // A row number outside the page gives -1, the same value that stands for no selection.
  return row < static_cast<uint32_t>(kRows) ? static_cast<int32_t>(m_aRowPlayers[row]) : -1;
}

// A row's tip tells where its friend is (kinds 173 to 180, one a row).
bool CStageFriendList::TipsEnter(const BRELGUI::CEventArgs& e) {
  const uint32_t row = Data(e);
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (!tips || row >= static_cast<uint32_t>(kRows)) return true;
  // The cast is unchecked, so this handler may be bound only to events that carry widget
  // arguments.
  const BRELGUIX::SGuiPoint p = static_cast<const BRELGUIX::CWidgetEventArgs&>(e).GetMousePosition();
  tips->SetTip(173 + static_cast<int>(row), static_cast<int>(p.x), static_cast<int>(p.y));
  return true;
}
bool CStageFriendList::TipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) tips->ClearTip();
  return true;
}
bool CStageFriendList::TipsMove(const BRELGUI::CEventArgs& e) {
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) {
    const BRELGUIX::SGuiPoint p = static_cast<const BRELGUIX::CWidgetEventArgs&>(e).GetMousePosition();
    tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

bool CStageFriendList::MBU_exit(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) Close();
  return true;
}
bool CStageFriendList::ME_btn(const BRELGUI::CEventArgs& e) {
  m_nHovered = RowPlayer(e);
  return true;
}
bool CStageFriendList::ML_btn(const BRELGUI::CEventArgs& e) {
  // Hover is cleared only if it still belongs to the row being left. If the next row's enter event
  // came first, its highlight stays.
  if (m_nHovered == RowPlayer(e)) m_nHovered = -1;
  return true;
}
bool CStageFriendList::MC_btn(const BRELGUI::CEventArgs& e) {
  // The list takes no clicks while a request or prompt is open, so the player concerned cannot
  // change underway.
  if (m_nPending != IDLE) return true;
  const int32_t player = RowPlayer(e);
  if (Button(e) == 0) {
    const CRelationInfo* r = FindRelation(static_cast<uint32_t>(player));
    // The left button asks for the information of an online player; the panel opens when
    // OnMSG_OnlinePlayerData brings the record. The right button only selects the row, which opens
    // its menu at the next repaint.
    if (r && r->m_bOnline) Client().SendRequestOnlinePlayerData(r->m_uPlayerId);
    m_nSelected = -1;
  } else if (Button(e) == 1) {
    m_nSelected = player;
  }
  return true;
}
bool CStageFriendList::MBU_hidebtn(const BRELGUI::CEventArgs&) {
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_info(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0 || m_nPending != IDLE) return true;
  Client().SendRequestOnlinePlayerData(static_cast<uint32_t>(m_nSelected));
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_whisper(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const CRelationInfo* r = FindRelation(static_cast<uint32_t>(m_nSelected));
  Close();
  if (r && m_nContext != 2)
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->SetWhisperTarget(r->m_strName);
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_memo(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const CRelationInfo* r = FindRelation(static_cast<uint32_t>(m_nSelected));
  // Name and id are copied before the screen closes and the mailbox opens, so the new mail does
  // not depend on this stage's selection or list. A selection that is no longer listed gives an
  // empty name.
  const std::u16string name = r ? r->m_strName : u"";
  const uint32_t id = static_cast<uint32_t>(m_nSelected);
  Close();
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 7);
    if (auto* mailbox = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)))
      mailbox->OpenNewMailTo(name, id);
  }
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_join(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) Message(1101);
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_invite(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0 && m_nContext == 1)
    BREL_Print("Friend list: the room invitation of %d goes through the room screen\n", m_nSelected);
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_block(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) RequestAddEnemy(static_cast<uint32_t>(m_nSelected), true);
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_friend(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) RequestAddFriend(static_cast<uint32_t>(m_nSelected), true);
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_delete(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Checked before the prompt is raised, so that no question is asked about a player who is no
  // longer a friend. ConfirmYes sends the deletion.
  if ((m_nPending == IDLE || m_nPending == FRIEND_TO_BLOCK) && GetRelation(static_cast<uint32_t>(m_nSelected)) == FRIEND) {
    RaiseConfirm();
    m_nPendingPlayer = m_nSelected;
    if (m_nPending == IDLE) m_nPending = DELETE_FRIEND;
  }
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MC_release(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  if ((m_nPending == IDLE || m_nPending == BLOCK_TO_FRIEND) && GetRelation(static_cast<uint32_t>(m_nSelected)) == BLOCKED) {
    RaiseConfirm();
    m_nPendingPlayer = m_nSelected;
    if (m_nPending == IDLE) m_nPending = RELEASE;
  }
  m_nSelected = -1;
  return true;
}
bool CStageFriendList::MBU_msg_yes(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) ConfirmYes();
  return true;
}
bool CStageFriendList::MBU_msg_no(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) ConfirmNo();
  return true;
}
bool CStageFriendList::MC_friendlist(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_bFriendsShown = true;
  // The rows will now show other players, so their rank icons must be loaded again. The selection
  // and page belonged to the other tab.
  m_bListChanged = true;
  m_nSelected = -1;
  m_nFirstRow = 0;
  return true;
}
bool CStageFriendList::MC_blocklist(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_bFriendsShown = false;
  m_bListChanged = true;
  m_nSelected = -1;
  m_nFirstRow = 0;
  return true;
}
bool CStageFriendList::MC_left(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  CountRelations();
  // The step is taken only when a full page lies before the present one, so the first row never
  // becomes negative.
  if (m_nFirstRow - kRows >= 0) {
    m_nFirstRow -= kRows;
    m_bListChanged = true;
  }
  return true;
}
bool CStageFriendList::MC_right(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  CountRelations();
  // Compares against the tab's fresh count. With 17 entries and 8 rows a page it moves from 0 to 8
  // to 16, and stops there because 24 is not below 17.
  if (m_nFirstRow + kRows < (m_bFriendsShown ? m_nFriends : m_nBlocked)) {
    m_nFirstRow += kRows;
    m_bListChanged = true;
  }
  return true;
}
bool CStageFriendList::MC_register(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0 || m_nPending != IDLE) return true;
  const std::u16string name = CWidget("gui_friendlist_register_text").GetTextW();
  const SCharacterRecord* me = Me();
  if (name.empty()) {
    Message(1508);
    m_nSelected = -1;
  } else if ((me && name == community::FieldText(me->m_aData + kNameAt, 64)) || IsOwnCharacter(name, 0)) {
    // Oneself, or another character of one's own account.
    RefuseOwnCharacter(yb::Utf16ToUtf8(name));
  } else if (m_bFriendsShown) {
    RequestAddFriendByName(name, true);
  } else {
    RequestAddEnemyByName(name, true);
  }
  // The box is emptied at the next repaint whatever the outcome, whether the name was sent,
  // refused or already listed.
  m_bClearRegister = true;
  return true;
}
bool CStageFriendList::MBU_info_close(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bInfo = false;
  return true;
}
bool CStageFriendList::MC_comment_edit(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bComment = m_bCommentRefill = true;
  return true;
}
bool CStageFriendList::MC_comment_cancel(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bComment = false;
  return true;
}
bool CStageFriendList::MC_comment_change(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0 || m_nPending != IDLE) return true;
  // The comment goes to the player in the information panel, not to a selected row. Someone on
  // neither list has no comment to change.
  const uint32_t id = yb::LoadLE<uint32_t>(m_info.data());
  const CRelationInfo* r = FindRelation(id);
  if (!r) return true;
  std::u16string text = CWidget("gui_friendlist_comment_text").GetTextW();
  // An emptied box is sent as a single space, so the request never carries an empty text.
  if (text.empty()) text = u" ";
  Client().SendChangeComment(r->m_bFriend, id, text.substr(0, 30));
  // The box stays open until the server answers. This state keeps its buttons off meanwhile and
  // holds back new requests.
  m_nPending = COMMENT_SENT;
  m_nPendingPlayer = static_cast<int32_t>(id);
  return true;
}
bool CStageFriendList::MC_option(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  m_bOption = true;
  m_bInfo = false;
  // Reads the marks anew from the stored flags, so choices left unsaved at an earlier closing are
  // dropped.
  m_bOptionRefresh = true;
  return true;
}
bool CStageFriendList::MBU_option_close(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) m_bOption = false;
  return true;
}
bool CStageFriendList::MC_option_btn(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  const std::string name = community::WidgetName(e);
  const char digit = name.empty() ? '0' : name.back();
  // The button's last character picks the mark with the same digit: MC_option_btn2's widget
  // toggles v2, provided the widget names end in those digits.
  const std::string mark = std::string("gui_friendlist_option_v") + digit;
  CWidget w(mark);
  w.SetVisible(!w.IsVisible());
  // Marks 2 and 1 belong together, as do 4 and 3. Switching on the stronger one hides the weaker,
  // just as ShowOptionMenu does.
  if (digit == '2' && w.IsVisible()) CWidget("gui_friendlist_option_v1").SetVisible(false);
  if (digit == '4' && w.IsVisible()) CWidget("gui_friendlist_option_v3").SetVisible(false);
  return true;
}
bool CStageFriendList::MC_option_ok(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Builds the flags from the visible marks. The stronger mark of a pair also sets the weaker
  // one's bit: v2 gives 0x12 and v4 gives 0x24. With v0, v2 and v3 showing, 0x08 + 0x12 + 0x20
  // makes 0x3A, which ShowOptionMenu turns back into the same marks.
  uint32_t flags = 0;
  if (CWidget("gui_friendlist_option_v0").IsVisible()) flags |= 0x08;
  if (CWidget("gui_friendlist_option_v2").IsVisible())
    flags |= 0x12;
  else if (CWidget("gui_friendlist_option_v1").IsVisible())
    flags |= 0x10;
  if (CWidget("gui_friendlist_option_v4").IsVisible())
    flags |= 0x24;
  else if (CWidget("gui_friendlist_option_v3").IsVisible())
    flags |= 0x20;
  const SCharacterRecord* me = Me();
  // Only the request goes out here. The local record keeps its old flags until
  // OnMSG_ChangeFriendMode stores the new ones.
  if (me) Client().SendChangeFriendMode(static_cast<uint32_t>(me->GetCharacterId()), flags);
  m_bOption = false;
  return true;
}
bool CStageFriendList::IMEOn(const BRELGUI::CEventArgs& e) { return community::ImeOn(e); }
bool CStageFriendList::IMEOff(const BRELGUI::CEventArgs& e) { return community::ImeOff(e); }
