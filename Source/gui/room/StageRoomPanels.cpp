// The room screen's small panels: the role card under the pointer, the
// co-op creation markers, the input method of the edit boxes, invitations,
// friends and whispers from the player-info panel, and the item cards used
// on the player it shows.
#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "game/RoomTeam.h"
#include "gui/FigureView.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "gui/shop/ShopCommon.h"
#include "gui/room/StageRoom.h"
#include "gui/WidgetArgs.h"

namespace {

// The container of the bag that FindCardSlot searches for cards.
constexpr int kCardCategory = 17;
constexpr uint32_t kRedCard = 8505, kYellowCard = 8506, kGreenCard = 8507;
// Button data for a card that is not owned. FindCardSlot finds no item under it, so UseCard
// returns without sending anything.
constexpr uint32_t kNoCard = 0xFFFFFFFFu;
constexpr int kTextCardOnYourself = 1353;
// UseCard sets this bit before it sends a request, and ClearWait removes it when the answer
// arrives.
constexpr uint32_t kGuiWait = 0x1;

// Ties a card to its button on the player-info panel and to the message shown when its use is
// refused.
struct SCard {
  uint32_t itemId;
  const char* widget;
  int limitText;
};
constexpr SCard kCards[] = {{kRedCard, "gui_room_pi_red", 1357},
                            {kYellowCard, "gui_room_pi_yellow", 1354},
                            {kGreenCard, "gui_room_pi_green", 1356}};

// The pictures of one role card. The table is indexed by role, so its order must stay attacker,
// helper, defender, as in the hover handlers and the names in RefreshRoleButtons.
struct SRoleImages {
  const char* icon;
  const char* title;
  const char* aim[2];
  const char* reward[2];
};
constexpr SRoleImages kRoles[3] = {
    {"set:room_02 image:icon_0", "set:room_01 image:tital_0",
     {"set:room_13 image:attacker_aim_0", "set:room_13 image:attacker_aim_1"},
     {"set:room_13 image:attacker_reward_0", "set:room_13 image:attacker_reward_1"}},
    {"set:room_02 image:icon_1", "set:room_01 image:tital_1",
     {"set:room_14 image:helper_aim_0", "set:room_14 image:helper_aim_1"},
     {"set:room_14 image:helper_reward_0", "set:room_14 image:helper_reward_1"}},
    {"set:room_02 image:icon_2", "set:room_01 image:tital_2",
     {"set:room_15 image:defender_aim_0", "set:room_15 image:defender_aim_1"},
     {"set:room_15 image:defender_reward_0", "set:room_15 image:defender_reward_1"}},
};

void Image(const char* widget, const char* image) { BRELGUIX::CWidget(widget).SetProperty("Image", image); }

// The three card answer handlers call this first, whether the card was accepted or refused;
// without it the wait bit from UseCard would stay set.
void ClearWait() {
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~(kGuiWait | CGUISystem::kFlagRequestPending);
}

}  // namespace

// ---- Role card ----

void CStageRoom::HoverRole(int role) {
  m_bRoleHover = 1;
  m_nHoverRole = role;
  RefreshRolePanel();
}

void CStageRoom::RefreshRolePanel() {
  if (!GuiActive()) return;
  // Visibility is set before the role is checked, so the card can be hidden even when no valid
  // role has been hovered yet.
  SetWidgetVisible("gui_room_role", m_bRoleHover != 0);
  if (m_nHoverRole < 0 || m_nHoverRole > 2) return;
  const SRoleImages& r = kRoles[m_nHoverRole];
  Image("gui_room_role_icon", r.icon);
  Image("gui_room_role_title", r.title);
  Image("gui_room_role_aim_text_0", r.aim[0]);
  Image("gui_room_role_aim_text_1", r.aim[1]);
  Image("gui_room_role_reward_text_0", r.reward[0]);
  Image("gui_room_role_reward_text_1", r.reward[1]);
}

bool CStageRoom::ME_attacker(const BRELGUI::CEventArgs&) {
  HoverRole(0);
  return true;
}
bool CStageRoom::ME_helper(const BRELGUI::CEventArgs&) {
  HoverRole(1);
  return true;
}
bool CStageRoom::ME_defender(const BRELGUI::CEventArgs&) {
  HoverRole(2);
  return true;
}
bool CStageRoom::ML_attacker(const BRELGUI::CEventArgs&) {
  // Only the flag is cleared. The last role stays in m_nHoverRole, and the refresh hides the card.
  m_bRoleHover = 0;
  RefreshRolePanel();
  return true;
}

void CStageRoom::RefreshRoleButtons() {
  if (!GuiActive()) return;
  static const char* const kLabels[3] = {"gui_room_role_label_attacker", "gui_room_role_label_helper",
                                         "gui_room_role_label_defender"};
  static const char* const kNames[3] = {"attacker", "helper", "defender"};
  const int seat = m_pWorld->LocalSeat();
  if (seat < 0) {
    // Without a seat the three labels are blanked, except in own state 1, where they keep their
    // last pictures.
    if (OwnState() != 1)
      for (const char* w : kLabels) Image(w, "set:Default image:image");
    return;
  }
  const int32_t role = m_pWorld->SeatRole(seat);
  // The role is stored before the range check, so a role of -1 is kept as 0xFFFFFFFF while the
  // buttons stay as they were.
  m_nRole = static_cast<uint32_t>(role);
  if (role < 0 || role > 2) return;
  const bool ready = OwnState() == 1;
  for (int i = 0; i < 3; ++i) {
    // The picture name is put together from state and role. For role 1 when ready, the helper
    // label gets "set:room_10 image:helper_down_gray" and the attacker label "set:room_10
    // image:attacker_normal_gray"; when not ready, helper gets "set:room_01 image:helper_down".
    const std::string image = std::string(ready ? "set:room_10 image:" : "set:room_01 image:") + kNames[i] +
                              (i == role ? "_down" : "_normal") + (ready ? "_gray" : "");
    Image(kLabels[i], image.c_str());
  }
}

// Gives the club shared by all seated members of a team, -1 when nobody sits there, and -2 when
// the clubs differ or one member has none.
int32_t CStageRoom::TeamClub(int team) const {
  int32_t club = -1;
  for (int p = 0; p < kPositions; ++p) {
    const SRoomSlot& s = m_aSlots[static_cast<size_t>(p)];
    if (!s.occupied || TeamOfRoomPlace(p) != team) continue;
    // The club id is a little-endian 32-bit value at byte 424 of the member's look data, so this
    // offset must follow any change to that layout.
    const int32_t id = yb::LoadLE<int32_t>(s.look.data() + 424);
    // The first id found is taken over and later ones must match it: 7 and 7 give 7, 7 and 9 give
    // -2, and a single -1 gives -2 at once.
    club = id == -1 || (club != -1 && club != id) ? -2 : id;
    if (club == -2) break;
  }
  return club;
}

void CStageRoom::RefreshClubs() {
  if (!GuiActive()) return;
  for (int team = 0; team < 2; ++team) {
    const std::string side = team == 0 ? "l" : "r";
    const std::string name = "gui_room_main_club_" + side + "_name", front = "gui_room_main_club_" + side + "_emblem0",
                      back = "gui_room_main_club_" + side + "_emblem1";
    const int32_t club = TeamClub(team);
    std::string frontImage = "set:Default image:image", backImage = frontImage;
    std::u16string clubName;
    // Each redraw releases the icons it loaded the time before.
    uint32_t& heldFront = m_aClubIcons[static_cast<size_t>(team * 2)];
    uint32_t& heldBack = m_aClubIcons[static_cast<size_t>(team * 2 + 1)];
    // Releasing comes before loading and resets both entries to zero, so a team that no longer
    // shares a club holds no icons after the redraw.
    for (uint32_t* held : {&heldFront, &heldBack}) {
      if (*held) shop::UnloadIcon(*held);
      *held = 0;
    }
    // The special results -1 and -2 fail this test, which leaves the name empty and both emblem
    // pictures at the default.
    if (club >= 1) {
      clubName = m_pWorld->ClubName(club);
      // One value packs two icon ids, the front in the upper 16 bits and the back in the lower 16.
      // 0x00120034 means front 18 and back 52; a half of zero means no icon for that layer.
      const uint32_t emblem = m_pWorld->ClubEmblem(club);
      std::string icon;
      if ((emblem >> 16) && shop::LoadIcon(emblem >> 16, icon)) {
        frontImage = icon;
        // The id is noted only after a successful load, so the next redraw does not release an
        // icon that was never loaded.
        heldFront = emblem >> 16;
      }
      if ((emblem & 0xFFFF) && shop::LoadIcon(emblem & 0xFFFF, icon)) {
        backImage = icon;
        heldBack = emblem & 0xFFFF;
      }
    }
    BRELGUIX::CWidget(name).SetTextW(clubName);
    Image(front.c_str(), frontImage.c_str());
    Image(back.c_str(), backImage.c_str());
  }
}

// ---- Co-op markers ----

void CStageRoom::ShowCoopCreateMarker(int index, bool show) {
  if (!GuiActive()) return;
  // Widget names count from 1 while the index counts from 0, so index 0 shows
  // gui_room_create_coop1. The other markers are hidden in the same pass, and with show false all
  // four are.
  for (int i = 0; i < 4; ++i)
    SetWidgetVisible(("gui_room_create_coop" + std::to_string(i + 1)).c_str(), show && i == index);
}

bool CStageRoom::CoopTipsEnter(const BRELGUI::CEventArgs& a) {
  if (m_RoomInfo.mode != 1) ShowCoopCreateMarker(static_cast<int>(widget_args::UserData(a)), true);
  return true;
}
bool CStageRoom::CoopTipsLeave(const BRELGUI::CEventArgs& a) {
  if (m_RoomInfo.mode != 1) ShowCoopCreateMarker(static_cast<int>(widget_args::UserData(a)), false);
  return true;
}

namespace {
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
// The pointer of a widget event, in GUI pixels.
bool PointerOf(const BRELGUI::CEventArgs& a, int& x, int& y) {
  const auto* w = widget_args::Args(a);
  if (!w) return false;
  x = static_cast<int>(w->GetMousePosition().x);
  y = static_cast<int>(w->GetMousePosition().y);
  return true;
}
}  // namespace

bool CStageRoom::TipsEnter(const BRELGUI::CEventArgs& a) {
  // The text id sits in the upper 16 bits of the widget's user data: 0x012C0003 gives text 300. An
  // id of 0 means the widget has no tip.
  const int text = static_cast<int>(widget_args::UserData(a) >> 16);
  int x = 0, y = 0;
  if (CTipsPanel* tips = Tips(); tips && text && PointerOf(a, x, y)) tips->SetTextTip(text, x, y);
  return true;
}
bool CStageRoom::TipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* tips = Tips()) tips->ClearTip();
  return true;
}
bool CStageRoom::TipsMove(const BRELGUI::CEventArgs& a) {
  int x = 0, y = 0;
  if (CTipsPanel* tips = Tips(); tips && PointerOf(a, x, y)) tips->MoveTip(x, y);
  return true;
}

// ---- Co-op speech bubbles ----

bool CStageRoom::RefreshCoopSlots(int position, bool show) {
  // A false show or a position out of range becomes -1, which matches no seat, so the loop hides
  // every bubble.
  const int chosen = show && position >= 0 && position < kPositions ? position : -1;
  bool shown = false;
  for (int i = 0; i < kPositions; ++i) {
    const std::string bubble = "gui_room_coop" + std::to_string(i);
    const SRoomSlot& s = m_aSlots[static_cast<size_t>(i)];
    if (i == chosen && s.occupied) {
      SetWidgetVisible(bubble.c_str(), true);
      // Picks one of twenty texts at random: 2320 to 2339 in mode 18, 2300 to 2319 otherwise. The
      // same text also goes to the chat under the member's name.
      const int id = (m_RoomInfo.mode == 18 ? 2320 : 2300) + std::rand() % 20;
      const std::u16string tip = m_pWorld->Text(id);
      BRELGUIX::CWidget("gui_room_coop_" + std::to_string(i) + "_text").SetTextW(tip);
      m_pWorld->ChatLine(s.Name(), tip, 1);
      shown = true;
    } else {
      SetWidgetVisible(bubble.c_str(), false);
    }
  }
  if (chosen != -1) {
    // The bubble stays five seconds.
    m_nCoopTipPeriod = 0;
    m_nCoopTipDelay = 5 * m_pWorld->FrameRate();
  }
  return shown;
}

// Alternates between two countdowns measured in frames: the delay while a bubble is up and the
// period while none is. At 60 frames per second that is 300 steps shown and 900 steps hidden.
void CStageRoom::CoopTipStep() {
  if (!IsCoopMode(m_RoomInfo.mode)) return;
  if (m_nCoopTipDelay > 0) {
    --m_nCoopTipDelay;
  } else if (m_nCoopTipPeriod == 0) {
    // Bubbles away; the next one in fifteen seconds.
    RefreshCoopSlots(0, false);
    m_nCoopTipPeriod = 15 * m_pWorld->FrameRate();
  }
  // The period is 0 while a bubble is up, so this counts only during the pause. When it runs out,
  // seat 2 speaks in mode 18 and seat 1 in the other co-op modes, and RefreshCoopSlots starts the
  // delay again.
  if (m_nCoopTipPeriod > 0 && --m_nCoopTipPeriod == 0) RefreshCoopSlots(m_RoomInfo.mode == 18 ? 2 : 1, true);
}

// ---- Input method ----

bool CStageRoom::IMEOn(const BRELGUI::CEventArgs& a) {
  const BRELGUIX::CWidget box(shop::WidgetNameOf(a));
  if (g_pGUISystem) g_pGUISystem->SetImeActive(true, &box);
  return true;
}
bool CStageRoom::IMEOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}

// ---- Player-info panel actions ----

bool CStageRoom::MBU_invite(const BRELGUI::CEventArgs& a) {
  if (!widget_args::Left(a)) return true;
  // Ready is withdrawn and automatic ready switched off before the list opens, so the player does
  // not stay ready or become so again while inviting.
  WithdrawReady();
  EnableAutoReady(false);
  if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_PLAYERLIST, 1);
  return true;
}

bool CStageRoom::MBU_pi_add(const BRELGUI::CEventArgs& a) {
  if (!widget_args::Left(a)) return true;
  const uint32_t position = widget_args::UserData(a);
  // The position is unsigned, so one comparison rejects every value outside the seats before the
  // array is read.
  if (position < kPositions && m_aSlots[position].occupied) m_pWorld->AddFriend(m_aSlots[position].CharacterId());
  return true;
}

bool CStageRoom::MC_pi_whisper(const BRELGUI::CEventArgs& a) {
  if (!widget_args::Left(a) || !m_RoomInfo.valid) return true;
  const uint32_t position = widget_args::UserData(a);
  ClosePlayerInfo();
  if (position < kPositions && m_aSlots[position].occupied) m_pWorld->WhisperTo(m_aSlots[position].Name());
  return true;
}

bool CStageRoom::MC_pi_usecard(const BRELGUI::CEventArgs& a) {
  if (widget_args::Left(a)) UseCard(widget_args::UserData(a));
  return true;
}

// ---- Clicks into the scene ----

int CStageRoom::OnMouseClick(const BREL_UEvent& e) {
  // The status screen and the room's pop-ups (GUI flag bits 5, 8, 9, 10).
  constexpr uint32_t kPopupBits = (1u << 5) | (1u << 8) | (1u << 9) | (1u << 10);
  // Clicks reach the scene only in state 3, outside a match and outside the event channel. The
  // tests after this one keep a click on an open pop-up or info panel from also hitting a figure
  // behind it.
  if (IsEventChannel() || m_bInMatch || GetState() != 3) return 1;
  if (g_pGUISystem && (g_pGUISystem->m_nFlags & kPopupBits)) return 1;
  if (BRELGUIX::CWidget("gui_room_pi").IsVisible() || BRELGUIX::CWidget("gui_room_gi").IsVisible()) return 1;
  BrelRay ray;
  if (!figure_view::PickRay(static_cast<float>(e.x), static_cast<float>(e.y), ray)) return 1;
  BrelNode* root = GetScenePart(0).root;
  auto hitMember = [&](int n) {
    const SRoomSlot& s = m_aSlots[static_cast<size_t>(n)];
    const CGuiCharacter* figure = m_scene.Figure(n);
    // A player's figure cannot be hit while its click guard is running; computer-controlled
    // members ignore the guard. A seat without a loaded figure is never hit.
    return s.occupied && (s.clickGuard <= 0 || s.ai) && figure && figure_view::HitsFigure(ray, figure, figure->GetParts());
  };
  if (e.code == 0) {
    const int own = m_pWorld->LocalSeat();
    if (own >= 0) {
      // The sign looked up is the one of the other team: a player of team 0 has to click
      // room_paizi1 to ask for a change of position.
      const BrelNode* sign = root ? root->GetSubNode("room_paizi" + std::to_string(1 - TeamOfRoomPlace(own))) : nullptr;
      if (figure_view::Hits(ray, sign)) RequestPositionChange();
    }
    for (int n = 0; n < kPositions; ++n) {
      if (m_aSlots[static_cast<size_t>(n)].occupied) {
        if (!hitMember(n)) continue;
        m_nInfoPanelPlayerId = static_cast<int32_t>(m_aSlots[static_cast<size_t>(n)].playerId);
        // A computer-controlled member speaks when clicked only during the pause between bubbles;
        // while one is up the period is 0 and the click leaves it in place.
        if (m_aSlots[static_cast<size_t>(n)].ai && m_nCoopTipPeriod != 0) RefreshCoopSlots(n, true);
      } else if (figure_view::HitsChild(ray, root, ("recruit" + std::to_string(n) + "_room_node").c_str(), "recruit")) {
        m_pWorld->RequestMoveSeat(n, m_RoomInfo.mode);
        return 1;
      }
    }
  } else if (e.code == 1) {
    for (int n = 0; n < kPositions; ++n) {
      if (!hitMember(n)) continue;
      const SRoomSlot& s = m_aSlots[static_cast<size_t>(n)];
      m_nInfoPanelPlayerId = static_cast<int32_t>(s.playerId);
      if (!s.ai) OpenPlayerInfo(n);
      else if (m_nCoopTipPeriod != 0) RefreshCoopSlots(n, true);
      // The first figure hit ends the search, so one click opens at most one info panel even where
      // figures overlap.
      break;
    }
  }
  return 1;
}

// ---- Item cards ----

int32_t CStageRoom::FindCardSlot(uint32_t itemId) {
  SCharacterRecord* r = m_pWorld->CurrentRecord();
  if (!r) return -1;
  for (const auto& [key, serial] : r->m_aContainers[0][kCardCategory]) {
    // The container holds serials and the item itself is in the inventory map. A serial without an
    // inventory entry is skipped; the first match in key order is returned.
    auto it = r->m_mapInventory.find(serial);
    if (it != r->m_mapInventory.end() && it->second.GetItemId() == itemId) return key;
  }
  return -1;
}

void CStageRoom::RefreshCardButtons(bool show) {
  if (!GuiActive()) return;
  for (const SCard& c : kCards) {
    BRELGUIX::CWidget w(c.widget);
    const bool owned = FindCardSlot(c.itemId) != -1;
    w.SetVisible(owned && show);
    // The button carries the item id that MC_pi_usecard later passes to UseCard, so data and
    // visibility are refreshed together after each answer.
    w.SetUserData(owned ? c.itemId : kNoCard);
  }
  BRELGUIX::CWidget vip("gui_room_pi_vip");
  vip.SetVisible(false);
  vip.SetUserData(kNoCard);
}

// Takes used pieces out of the local record. The container entry and the inventory item must both
// exist, otherwise nothing is changed.
void CStageRoom::ConsumeCard(int32_t key, uint32_t serial, int category, int count) {
  SCharacterRecord* r = m_pWorld->CurrentRecord();
  if (!r || category < 0 || category >= SCharacterRecord::kContainerCount) return;
  auto& bag = r->m_aContainers[0][static_cast<size_t>(category)];
  auto entry = bag.find(key);
  auto item = r->m_mapInventory.find(serial);
  if (entry == bag.end() || item == r->m_mapInventory.end()) return;
  const int16_t left = item->second.GetCount();
  // A stack of 3 with one used keeps 2 and returns here. A last piece, or a stack brought down to
  // zero or below, goes on to be removed.
  if (left != 1) {
    item->second.SetCount(static_cast<int16_t>(left - count));
    if (left - count > 0) return;
  }
  // Both entries are removed together, so the container does not keep a key for an item that no
  // longer exists.
  r->m_mapInventory.erase(item);
  bag.erase(entry);
}

void CStageRoom::UseCard(uint32_t itemId) {
  const int32_t key = FindCardSlot(itemId);
  SCharacterRecord* r = m_pWorld->CurrentRecord();
  if (key == -1 || !r) return;
  // The card and its key are remembered because the answer handlers need them to consume the right
  // entry and to choose the message or the kick.
  m_nCardItemId = itemId;
  m_nCardSlot = key;
  // The key was just found in this container, so the lookup does not add an entry.
  const uint32_t serial = r->m_aContainers[0][kCardCategory][key];
  // Using a card on oneself ends here, before the wait bit is set; no request goes out and so no
  // answer would come to clear it.
  if (m_pWorld->CurrentCharacterId() == m_nCardTargetCharId) {
    m_pWorld->SystemLine(m_pWorld->Text(kTextCardOnYourself));
    if (g_pGUISystem) g_pGUISystem->ShowMessageW(m_pWorld->Text(kTextCardOnYourself), "times_12");
    return;
  }
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
  // The red card is sent without a target, since its effect is the kick that follows in
  // OnMSG_UseItemOK. The other cards name the target character in the request.
  if (itemId == kRedCard) m_pWorld->SendUseItem(serial);
  else m_pWorld->SendUseItemToChar(serial, m_nCardTargetCharId);
}

void CStageRoom::OnMSG_UseItemOK(uint32_t, uint32_t serial) {
  ClearWait();
  ConsumeCard(m_nCardSlot, serial, kCardCategory, 1);
  // Comes after the card is consumed, so the button of a last card disappears.
  RefreshCardButtons(true);
  // A red card sends its target out of the room.
  if (m_nCardItemId == kRedCard && m_nCardTargetIndex >= 0) m_pWorld->SendKick(m_nCardTargetIndex);
}

void CStageRoom::OnMSG_UseItemToCharOK(uint32_t, uint32_t, uint32_t serial) {
  ClearWait();
  ConsumeCard(m_nCardSlot, serial, kCardCategory, 1);
  RefreshCardButtons(true);
}

// A refused card is not consumed. The remembered item id selects the message of that card, for
// example text 1354 for the yellow one.
void CStageRoom::OnMSG_UseItemToCharError(uint32_t a, uint32_t b, uint32_t c, uint16_t d) {
  BREL_Print("The card could not be used (%u, %u, %u, %u)\n", a, b, c, d);
  ClearWait();
  RefreshCardButtons(true);
  for (const SCard& card : kCards)
    if (card.itemId == m_nCardItemId && g_pGUISystem) g_pGUISystem->ShowMessageW(m_pWorld->Text(card.limitText), "times_12");
}
