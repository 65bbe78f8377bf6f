// The mailbox's writing side (new mail, reply, sending an owned item as a
// gift) and its item side (taking and equipping the item of a gift mail).
#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "data/GameDataManager.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageMailbox.h"
#include "gui/shop/StageBackpack.h"
#include "gui/front/StageCloth.h"
#include "gui/front/StageEmblem.h"
#include "net/client/OwnedItemRules.h"
#include "Platform/TextConvert.h"
#include "data/WordFilter.h"

using BRELGUIX::CWidget;
using community::Button;

namespace {

// Offset in the character data block of the one byte that RecvItem compares with an item's ReqSex.
constexpr size_t kSexAt = 164;

// The label of an item's bag or type (0 to 17); none for 12 to 14 and above.
int TypeLabel(int kind) {
  // A zero entry means there is no label, and the callers test for it and leave the type widget's
  // text alone. For example 15 gives text 2710, while 13 gives 0, as does any kind outside 0 to
  // 17.
  static const int kLabels[] = {2703, 2704, 2705, 2706, 2707, 2708, 2709, 2713, 2714,
                                2715, 2716, 2717, 0,    0,    0,    2710, 2711, 2712};
  return kind >= 0 && kind <= 17 ? kLabels[kind] : 0;
}

const SItemRecord* ItemRecord(int32_t index) {
  return g_pGameDataManager ? g_pGameDataManager->GetItem(index) : nullptr;
}

void ShowCommon(int id) { community::Message(id); }

bool InRoom() { return g_pGUISystem && g_pGUISystem->m_nCurrentStage == GUI_STAGE_ROOM; }

}  // namespace

// With id 0 this is a pure lookup that returns the cached id, or 0 for an unknown name. With a
// real id it returns that id when the cache already agrees; otherwise it stores the id and returns
// -1. So caching 7 for a new name gives -1, a second call with 7 gives 7, and a call with 0 then
// also gives 7.
int32_t CStageMailbox::CacheReceiverId(const std::u16string& name, int32_t id) {
  auto it = m_receivers.find(name);
  if (id == 0) return it == m_receivers.end() ? 0 : it->second;
  if (it != m_receivers.end() && it->second == id) return id;
  m_receivers[name] = id;
  return -1;
}

void CStageMailbox::OpenNewMailTo(const std::u16string& name, uint32_t id) {
  // The combo is chosen by m_nPage, so the page has to be set to 1 or 7 before this call for the
  // new-mail list to be filled.
  FillReceiverCombo();
  HideMessage();
  CWidget("gui_mailbox_newmail_friendlist").SetTextW(name);
  CWidget("gui_mailbox").Rise();
  // An id already cached for the name is kept. Having the name in the map lets SendWrittenMail
  // skip the name query and go straight to the mailbox check.
  if (m_receivers.find(name) == m_receivers.end()) m_receivers[name] = static_cast<int32_t>(id);
}

void CStageMailbox::FillReceiverCombo() {
  const char* combo = (m_nPage == 1 || m_nPage == 7) ? "gui_mailbox_newmail_friendlist"
                      : m_nPage == 5                 ? "gui_mailbox_senditem_friendlist"
                                                     : nullptr;
  if (!combo) return;
  BRELGUIX::CComboboxWidget box(combo);
  box.RemoveAllItems();
  const CStageFriendList* friends =
      g_pGUISystem ? dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
  if (!friends) return;
  box.SetCurItemTextCol("FF000000");
  box.SetCurItemSelBrushImage("set:Default image:text_select_bg");
  box.SetCurItemSelTextCol("FFFFFFFF");
  for (const auto& [id, r] : friends->Relations()) {
    // The relation list also holds players who are not friends; they are neither offered nor
    // cached here.
    if (!r.m_bFriend) continue;
    box.AddItem(r.m_strName, id);
    // Caching while filling means that a mail to a listed friend needs no name query when it is
    // sent.
    CacheReceiverId(r.m_strName, static_cast<int32_t>(id));
  }
}

// Sending needs a receiver name and at least two UTF-16 units of text. The reply page tests only
// the text, because its receiver is m_nReplyTarget and not something the player types.
void CStageMailbox::UpdateSendButtons() {
  if (m_nPage == 1 || m_nPage == 7) {
    CWidget("gui_mailbox_newmail_send")
        .SetEnabled(!CWidget("gui_mailbox_newmail_friendlist").GetTextW().empty() &&
                    CWidget("gui_mailbox_newmail_text").GetTextW().size() >= 2);
  } else if (m_nPage == 4) {
    CWidget("gui_mailbox_replymail_send").SetEnabled(CWidget("gui_mailbox_replymail_text").GetTextW().size() >= 2);
  } else if (m_nPage == 5) {
    CWidget("gui_mailbox_senditem_item_send")
        .SetEnabled(!CWidget("gui_mailbox_senditem_friendlist").GetTextW().empty() &&
                    CWidget("gui_mailbox_senditem_item_text").GetTextW().size() >= 2);
  }
}

// Starts a chain of requests and does not send the mail itself. The text waits in m_strPending
// while the receiver's id is found (from the reply target, the cache or a name query) and the
// receiver's mailbox is checked; OnMSG_MailBoxFull then sends it. The wait state set here lasts
// across those answers.
void CStageMailbox::SendWrittenMail() {
  const bool write = m_nPage == 1 || m_nPage == 7;
  if (!write && m_nPage != 5 && m_nPage != 4) return;
  // Only page 5 sends an item. Clearing the id keeps an item left from an earlier gift page from
  // going out with a plain mail, since OnMSG_MailBoxFull passes m_uAttachedItem along in both
  // cases.
  if (m_nPage != 5) m_uAttachedItem = 0;
  const char* textBox = write ? "gui_mailbox_newmail_text"
                        : m_nPage == 5 ? "gui_mailbox_senditem_item_text"
                                       : "gui_mailbox_replymail_text";
  // The limit counts UTF-16 units, not bytes: with the initial limit of 2000, a text of 2100 units
  // loses its last 100.
  m_strPending = CWidget(textBox).GetTextW().substr(0, static_cast<size_t>(m_nTextLimit));
  m_bHasPending = true;
  SetWaiting(true);
  // Refused text ends the attempt before any request goes out. The box gets m_strPending back, so
  // the player sees the text as it stands after the cut and the filter.
  if (!FilterTextList4(m_strPending, u'*')) {
    ShowMessage(community::Text(2702));
    SetWaiting(false);
    CWidget(textBox).SetTextW(m_strPending);
    return;
  }
  if (m_nPage == 4) {
    Client().SendCheckMailLimit(static_cast<uint32_t>(m_nReplyTarget));
    return;
  }
  const std::u16string name =
      CWidget(write ? "gui_mailbox_newmail_friendlist" : "gui_mailbox_senditem_friendlist").GetTextW();
  auto cached = m_receivers.find(name);
  if (cached != m_receivers.end()) {
    Client().SendCheckMailLimit(static_cast<uint32_t>(cached->second));
    return;
  }
  // The answer is routed to the mailbox only while this question is open.
  BREL_Print("ASKID: %s\n", yb::Utf16ToUtf8(name).c_str());
  m_bAwaitingReceiver = true;
  Client().SendGetCharIdByName(name);
}

// Answers the name query of SendWrittenMail. Result 0 caches the id, so the next mail to this name
// skips the query, and moves on to the mailbox check. Result 1 ends the attempt and drops the
// waiting text.
void CStageMailbox::OnMSG_CheckReceiver(const char16_t* name, uint32_t id, uint32_t result) {
  m_bAwaitingReceiver = false;
  if (result == 0) {
    CacheReceiverId(name ? name : u"", static_cast<int32_t>(id));
    Client().SendCheckMailLimit(id);
  } else if (result == 1) {
    SetWaiting(false);
    ShowMessage(community::Text(2701));
    m_strPending.clear();
    m_bHasPending = false;
  }
}

// Despite the name, this handles both outcomes of the mailbox check. With a capacity of 50, a
// count of 49 sends the waiting mail, while 50 shows the message instead. After a send the wait
// state stays on, until OnMSG_SendItemOK or OnMSG_SendFailed ends it.
void CStageMailbox::OnMSG_MailBoxFull(uint32_t receiver, uint16_t capacity, uint16_t count) {
  if (count < capacity) {
    if (m_bHasPending) {
      BREL_Print("mailbox: mail to %u sent (item %u)\n", receiver, m_uAttachedItem);
      Client().SendMail(receiver, m_uAttachedItem, m_strPending);
    }
    // Clearing the pending text and its flag makes a second answer to the same check send nothing.
    m_strPending.clear();
    m_bHasPending = false;
    return;
  }
  ShowMessage(community::Text(2719));
  SetWaiting(false);
}

// Confirms plain mails as well as gifts. The page is remembered first, because closing the mailbox
// or changing the page can alter m_nPage, which RefreshSourceScreen's condition depends on.
void CStageMailbox::OnMSG_SendItemOK(uint32_t, uint32_t) {
  const bool offered = m_nPage == 5;
  if (m_nPage == 5 || m_nPage == 7)
    CloseMailbox();
  else
    SetPage(0);
  ShowCommon(2721);
  SetWaiting(false);
  // A plain mail went out with item 0, so there is nothing to remove from the inventory.
  if (m_uAttachedItem == 0) return;
  if (SCharacterRecord* me = Me()) {
    auto it = me->m_mapInventory.find(m_uAttachedItem);
    if (it != me->m_mapInventory.end()) {
      const int bag = it->second.GetBag();
      // The container slot has to be emptied before the inventory entry goes, since the bag and
      // position are read from the record that the erase below destroys. The range check keeps an
      // unexpected bag number from indexing outside the container array.
      if (bag >= 0 && bag < SCharacterRecord::kContainerCount) me->m_aContainers[0][static_cast<size_t>(bag)].erase(it->second.GetPosition());
      me->m_mapInventory.erase(it);
    }
  }
  // The gift is gone: it is not offered again.
  m_uAttachedItem = 0;
  SetWaiting(false);
  if (offered) RefreshSourceScreen(true);
}

// The inventory is left as it is, because a failed gift still belongs to the player; the screen
// that offered it is only redrawn. As in OnMSG_SendItemOK, the page is read before it can change.
void CStageMailbox::OnMSG_SendFailed(uint32_t, uint32_t) {
  const bool offered = m_nPage == 5;
  ShowCommon(2726);
  if (m_nPage == 5 || m_nPage == 7)
    CloseMailbox();
  else
    SetPage(0);
  if (offered && m_uAttachedItem != 0) RefreshSourceScreen(false);
  SetWaiting(false);
}

// The result flag is unnamed because success and failure lead to the same redraw. Only the
// wardrobe and the backpack are handled; on other stages nothing happens.
void CStageMailbox::RefreshSourceScreen(bool) {
  if (!g_pGUISystem) return;
  if (g_pGUISystem->m_nCurrentStage == GUI_STAGE_CLOTH) {
    // The wardrobe redraws its item list on its next update.
    if (auto* cloth = dynamic_cast<CStageCloth*>(g_pGUISystem->GetStage(GUI_STAGE_CLOTH))) cloth->ForceList();
    return;
  }
  if (g_pGUISystem->m_nCurrentStage != GUI_STAGE_BACKPACK) return;
  if (auto* backpack = dynamic_cast<CStageBackpack*>(g_pGUISystem->GetStage(GUI_STAGE_BACKPACK))) backpack->Refresh();
}

// The itemId is the key of an owned item in the inventory map, not the index of its item record;
// that index comes from GetItemId(). The attached item is set only at the end, so a refused item
// never replaces the previous value.
void CStageMailbox::OpenSendItem(uint32_t itemId, int bag) {
  SCharacterRecord* me = Me();
  const SInventoryItem* item = nullptr;
  if (me) {
    auto it = me->m_mapInventory.find(itemId);
    if (it != me->m_mapInventory.end()) item = &it->second;
  }
  const SItemRecord* def = item ? ItemRecord(static_cast<int32_t>(item->GetItemId())) : nullptr;
  // An item that is not owned leaves def null, so this one test covers a missing item, a missing
  // record and an item that can't be exchanged. The code below relies on it when it uses item
  // without a check.
  if (!def || !def->CanExchange) {
    ShowCommon(2728);
    CloseMailbox();
    return;
  }
  FillReceiverCombo();
  HideMessage();
  CWidget("gui_mailbox").Rise();
  if (const int label = TypeLabel(bag)) CWidget("gui_mailbox_senditem_item_type").SetTextW(community::Text(label));
  CWidget("gui_mailbox_senditem_item_name").SetText(def->Name.c_str());
  // Bags 15 and 17 are shown by count, other bags by time. A count of 3 in bag 15 reads "3", while
  // an item in bag 4 with 12 of its 30 days left reads "12/30".
  const bool pieces = item->GetBag() == 15 || item->GetBag() == 17;
  CWidget("gui_mailbox_senditem_item_day_icon")
      .SetProperty("Image", pieces ? "set:actioncoach_03 image:icon_number" : "set:actioncoach_03 image:icon_time");
  CWidget("gui_mailbox_senditem_item_day")
      .SetText(pieces ? std::to_string(item->GetCount()).c_str() : FormatItemDuration(item).c_str());
  const std::string icon = std::string("set:") + def->Icon.c_str() + " image:" + def->Icon.c_str();
  CWidget("gui_mailbox_senditem_item_lable").SetProperty("Image", icon.c_str());
  m_nAttachedBag = bag;
  m_uAttachedItem = itemId;
}

// Gives remaining days over total days. A null item or a total of 0 days gives "-/-", so no
// remaining time is computed for it.
std::string CStageMailbox::FormatItemDuration(const SInventoryItem* item) {
  if (!item || item->GetDays() == 0) return "-/-";
  const int days = item->GetDays();
  return std::to_string(COwnedItems::DaysRemainingNow(*item)) + "/" + std::to_string(days);
}

// ---- Gift items ----

void CStageMailbox::FillGiftPage(const SMailInfo& m) {
  // Player gifts and system gifts use two widget families with mostly the same suffixes, so one
  // prefix serves both. RecvItem pairs the first with page 6 and the second with page 8.
  const bool player = m.m_iKind == PLAYER_GIFT;
  const std::string page = player ? "gui_mailbox_reciveitem" : "gui_mailbox_systemitem";
  // Both buttons start hidden and the duration blank, because the details of the owned item are
  // known only when RecvItem delivers it. A mail already read shows text 2724 in the place of the
  // duration.
  CWidget(page + "_item_equip").SetVisible(false);
  CWidget(page + "_item_view").SetVisible(false);
  CWidget(page + "_item_day").SetTextW(u"");
  CWidget(page + "_item_day_icon").SetProperty("Image", "set:Default image:image");
  if (m.m_bRead) CWidget(page + "_item_day").SetTextW(community::Text(2724));
  if (player) CWidget("gui_mailbox_reciveitem_from").SetTextW(m.m_strSender);
  CWidget(player ? "gui_mailbox_reciveitem_item_text" : "gui_mailbox_systemitem_text").SetTextW(m.m_strText);
  CWidget(page + "_date").SetText(m.m_strDate.c_str());
  const SItemRecord* def = ItemRecord(m.m_iItemIndex);
  if (def) {
    if (const int label = TypeLabel(def->Type)) CWidget(page + "_item_type").SetTextW(community::Text(label));
    if (!player && def->Type >= 0 && def->Type <= 12) CWidget(page + "_item_equip").SetEnabled(false);
    // For these types the view button is shown at once but disabled; RecvItem enables it after the
    // item has arrived.
    if (!player && def->Type >= 15 && def->Type <= 17) {
      CWidget(page + "_item_view").SetVisible(true);
      CWidget(page + "_item_view").SetEnabled(false);
    }
  }
  // The previous icon is released before the next is loaded, so m_nHeldIcon has to track one icon
  // at most.
  ReleaseHeldIcon();
  CWidget(page + "_item_name").SetText(def ? def->Name.c_str() : "");
  // Only a set that loaded is held: releasing one never loaded would take a
  // reference another screen holds.
  std::string icon;
  if (def && GuiServices().LoadItemIcon && GuiServices().LoadItemIcon(m.m_iItemIndex, icon)) {
    m_nHeldIcon = m.m_iItemIndex;
    CWidget(page + "_item_lable").SetProperty("Image", ("set:" + icon + " image:" + icon).c_str());
  }
}

void CStageMailbox::RecvItem(uint32_t, const uint8_t* block, const uint16_t* values, size_t valueCount) {
  BREL_Print("------CStageMailbox::RecvItem-------\n");
  // The wait state ends before the block is checked, so an answer without item data also frees the
  // screen.
  SetItemWaiting(false);
  if (!block) return;
  const SInventoryItem item(block, values, valueCount);
  // The view button opens the backpack stage, and it is not enabled here while the player is in a
  // room.
  if (!InRoom()) {
    CWidget("gui_mailbox_systemitem_item_view").SetEnabled(true);
    CWidget("gui_mailbox_reciveitem_item_view").SetEnabled(true);
  }
  const SItemRecord* def = ItemRecord(static_cast<int32_t>(item.GetItemId()));
  const SCharacterRecord* me = Me();
  const int sex = me ? me->m_aData[kSexAt] : 0;
  // A ReqSex of 0 suits everyone. Without a current character sex is 0, so only such unrestricted
  // items can be equipped. Both pages' buttons are set because the open page is looked at only
  // further down.
  if (def && (def->ReqSex == 0 || def->ReqSex == sex))
    for (const char* b : {"gui_mailbox_systemitem_item_equip", "gui_mailbox_reciveitem_item_equip"}) {
      CWidget(b).SetVisible(true);
      CWidget(b).SetEnabled(true);
    }
  // OnClickEquip, OnGameOpenPackageOK and OnClickView work from these two values later. The id is
  // that of the owned object, which the equip and open requests need, not the item record's index.
  m_nReceivedType = def ? def->Type : 0;
  m_uReceivedItem = item.GetObjectId();
  RefreshItemScreens();
  if (m_nPage != 6 && m_nPage != 8) return;
  const std::string page = m_nPage == 6 ? "gui_mailbox_reciveitem" : "gui_mailbox_systemitem";
  const bool pieces = item.GetBag() == 15 || item.GetBag() == 17;
  CWidget(page + "_item_day_icon")
      .SetProperty("Image", pieces ? "set:actioncoach_03 image:icon_number" : "set:actioncoach_03 image:icon_time");
  CWidget(page + "_item_day").SetText(pieces ? std::to_string(item.GetCount()).c_str() : FormatItemDuration(&item).c_str());
}

void CStageMailbox::RefreshItemScreens() {
  if ((m_nPage != 6 && m_nPage != 8) || !g_pGUISystem) return;
  CStage* current = g_pGUISystem->GetStage(g_pGUISystem->m_nCurrentStage);
  switch (g_pGUISystem->m_nCurrentStage) {
    case GUI_STAGE_CLOTH:
      if (auto* cloth = dynamic_cast<CStageCloth*>(current)) cloth->ForceList();
      break;
    case GUI_STAGE_EMBLEM:
      if (auto* emblem = dynamic_cast<CStageEmblem*>(current)) {
        emblem->ForcePage();
        emblem->Refresh();
      }
      break;
    case GUI_STAGE_BACKPACK:
      if (auto* backpack = dynamic_cast<CStageBackpack*>(current)) backpack->Refresh();
      break;
    default: break;
  }
}

void CStageMailbox::RecvItemBusy(uint32_t, uint32_t) {
  BREL_Print("------CStageMailbox::RecvItem-------\n");
  SetItemWaiting(false);
  ShowCommon(2727);
  CloseMailbox();
}

bool CStageMailbox::OnClickEquip(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Type 12 is equipped directly in slot 12. Other types are opened first and equipped when
  // OnGameOpenPackageOK arrives: type 5 sends SendOpenPackage(serial), then SendEquipItem(5,
  // serial).
  if (m_nReceivedType == 12)
    Client().SendEquipItem(12, m_uReceivedItem);
  else
    Client().SendOpenPackage(m_uReceivedItem);
  return true;
}

void CStageMailbox::OnGameOpenPackageOK(int32_t, uint32_t serial) {
  // The slot is the type saved by RecvItem, so m_nReceivedType must still describe the opened item
  // when this answer comes.
  Client().SendEquipItem(static_cast<uint16_t>(m_nReceivedType), serial);
}

void CStageMailbox::OnGameEquipOK(int32_t, int32_t, uint32_t) {
  if (g_pGUISystem)
    if (CStage* current = g_pGUISystem->GetStage(g_pGUISystem->m_nCurrentStage)) current->Rebuild3DScene();
  CloseMailbox();
}

void CStageMailbox::OnGameEquipError(int32_t, int32_t, uint32_t) {
  BREL_Print("CStageMailbox::OnGameEquipError\n");
  CloseMailbox();
}

void CStageMailbox::OnGameOpenPackageError(int32_t, uint32_t) {
  BREL_Print("CStageMailbox::OnGameOpenPackageError\n");
  CloseMailbox();
}

bool CStageMailbox::OnClickView(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Types 15 to 17 map to the backpack arguments 0 to 2, so type 16 opens it with 1. For other
  // types the click only closes the mailbox.
  if (m_nReceivedType >= 15 && m_nReceivedType <= 17 && g_pGUISystem)
    g_pGUISystem->OpenStage(GUI_STAGE_BACKPACK, m_nReceivedType - 15);
  CloseMailbox();
  return true;
}

bool CStageMailbox::OnClickFix(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  // Just two notice codes lead to the wardrobe, each with its own argument; with any other code
  // the button only closes the mailbox.
  if (g_pGUISystem && (m_nNoticeCode == 5458474 || m_nNoticeCode == 5458475))
    g_pGUISystem->OpenStage(GUI_STAGE_CLOTH, m_nNoticeCode == 5458474 ? 31 : 32);
  CloseMailbox();
  return true;
}

bool CStageMailbox::OnClickShop(const BRELGUI::CEventArgs& e) {
  if (Button(e) != 0) return true;
  if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_ITEMSTORE, 1);
  CloseMailbox();
  return true;
}
