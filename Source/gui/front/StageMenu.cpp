#include "gui/front/StageMenu.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelNode.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "Platform/UrlOpener.h"
#include "data/GameDataManager.h"
#include "game/ThrottledEffectNode.h"
#include "gui/GUISystem.h"
#include "gui/front/StageAchievement.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/front/StageAchievement.h"
#include "gui/StageMessage.h"
#include "gui/room/StageRoom.h"
#include "gui/TipsPanel.h"
#include "gui/WidgetArgs.h"
#include "net/client/GameClient.h"
#include "net/client/ItemBlock.h"

namespace {

using BRELGUIX::CWidget;

constexpr int kKeyEscape = 1;
constexpr uint32_t kModalBits = 0x1FFFF;  // bits 0 to 16
constexpr uint32_t kFlagCameraOrGroup = 0x4;
constexpr int kCoveredTip = 4700;  // "Close this window first ..."
constexpr uint32_t kFlagAchieve = 1u << 28;
// The star points' caption: the name the shop's prices give them.
constexpr int kTextStarPointsCaption = 5131;

constexpr int kTextChargePage = 619;
constexpr int kTextChargeOpens = 4276;
constexpr int kTextChargeNotOpened = 4277;
constexpr int kTextChargeNotStarted = 4328;
constexpr uint32_t kSlideUnits = 12;
constexpr uint32_t kGroupUnits = 120;
constexpr uint32_t kInviteUnits = 164;
constexpr float kInviteHidden = -0.205f;
// Effects carry no duration, so a one-shot burst stays until later bursts
// push it out; a few are enough for the gauge's bursts to overlap.
constexpr size_t kKeptBursts = 4;

const char* const kGroupPanels[CStageMenu::kGroups] = {"gui_menu_button_main", "gui_menu_button_data",
                                                       "gui_menu_button_equip", "gui_menu_button_buy"};

using widget_args::Args;
using widget_args::Name;
using widget_args::UserData;
bool LeftButton(const BRELGUI::CEventArgs& e) { return widget_args::Left(e); }

CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

int EditionCode() {
  const std::u16string text = GuiServices().GetResString(150);
  return std::atoi(yb::Utf16ToUtf8(text).c_str());
}

class CProgramMenuClient : public IMenuClient {
 public:
  bool Balance(SBalance& out) const override {
    out = SBalance{};
    if (!g_pGameDataManager) return false;
    out.coins = g_pGameDataManager->m_Account.m_Record.GetCoins();
    SCharacterRecord* r = g_pGameDataManager->GetCurCharacter();
    if (!r) return false;
    const CCharacterBlock block(r->m_aData);
    out.starPoints = block.StarPoints();
    out.fullStars = block.FullStars();
    out.emptyStars = block.EmptyStars();
    return true;
  }
  void ApplySelfBalance(int32_t coins, int32_t starPoints, int32_t fullStars) override {
    if (!g_pGameDataManager) return;
    if (coins != -1) g_pGameDataManager->m_Account.m_Record.SetCoins(coins);
    SCharacterRecord* r = g_pGameDataManager->GetCurCharacter();
    if (!r) return;
    CCharacterBlock block(r->m_aData);
    if (starPoints != -1) block.SetStarPoints(starPoints);
    if (fullStars != -1) block.SetFullStars(static_cast<uint16_t>(fullStars));
  }
  uint32_t PrivacyFlags() const override {
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    return r ? yb::LoadLE<uint32_t>(r->m_aData + kPrivacyOffset) : 0;
  }
  int RelationByName(const std::u16string& name) const override {
    auto* list = g_pGUISystem ? dynamic_cast<IRelationLookup*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
    return list ? list->GetRelationByName(name) : 0;
  }
  float StarPointRate() const override {
    return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel.m_fStarRate : 0.0f;
  }
  std::string MapName(int16_t mapId) const override {
    if (!g_pGameDataManager) return {};
    auto it = g_pGameDataManager->m_mapMaps.find(mapId);
    return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.Name.c_str());
  }
  void SendAcceptInvite(uint16_t roomSerial) override {
    if (g_pGameClient) g_pGameClient->SendAcceptInvite(roomSerial);
  }
  void SendUnreadyIfReady() override {
    if (auto* room = g_pGUISystem ? dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(GUI_STAGE_ROOM)) : nullptr)
      room->Unready();
  }

 private:
  static constexpr size_t kPrivacyOffset = 948;
};

CProgramMenuClient g_programMenuClient;
IMenuClient* g_pMenuClient = &g_programMenuClient;

std::deque<CThrottledEffectNode*>& Bursts() {
  static std::deque<CThrottledEffectNode*> bursts;
  return bursts;
}

// A burst hangs in the scene that deletes it; it leaves the list then.
class CBurstEffectNode : public CThrottledEffectNode {
 public:
  using CThrottledEffectNode::CThrottledEffectNode;
  ~CBurstEffectNode() override {
    auto& b = Bursts();
    for (auto it = b.begin(); it != b.end(); ++it)
      if (*it == this) {
        b.erase(it);
        break;
      }
  }
};

void PushBurst(CThrottledEffectNode* e) {
  if (!e) return;
  auto& bursts = Bursts();
  bursts.push_back(e);
  while (bursts.size() > kKeptBursts) {
    CThrottledEffectNode* old = bursts.front();
    if (old->GetParent()) old->GetParent()->RemoveChild(old);
    delete old;  // leaves the list in its destructor
  }
}

// "%s (%02d)": the inviter and the seconds left.
std::u16string InviteNameText(const CStageMenu::SInviteEntry& e) {
  const int s = e.framesLeft / 30;
  const char16_t tail[5] = {u' ', u'(', static_cast<char16_t>(u'0' + (s / 10) % 10),
                            static_cast<char16_t>(u'0' + s % 10), u')'};
  return e.inviter + std::u16string(tail, 5);
}

void DeleteTracked(CTrackedEffectNode* e) {
  if (!e) return;
  if (e->GetParent()) e->GetParent()->RemoveChild(e);
  delete e;  // nulls its owner's pointer
}

}  // namespace

// The menu ids of the three groups' rows of seven buttons.
// The room row's buttons (status, clothes, skills, items, extras) and the
// flag bits of the pop-ups they open.
constexpr int kRoomRowButtons = 5;
const uint32_t kRoomRowPopupBits = CGUISystem::StageFlagBit(GUI_STAGE_STATUS) |
                                   CGUISystem::StageFlagBit(GUI_STAGE_ROOM_CLOTH) |
                                   CGUISystem::StageFlagBit(GUI_STAGE_ROOM_SKILL) |
                                   CGUISystem::StageFlagBit(GUI_STAGE_ROOM_ITEM);

// The pop-ups the bar's buttons open over the screen shown, the topmost
// first: while one is open its button is the one held, not the screen's
// under it.
constexpr int kBarPopups[] = {GUI_STAGE_MAILBOX, GUI_STAGE_GMMAIL, GUI_STAGE_OPTION,
                              GUI_STAGE_REPLAY,  GUI_STAGE_STATUS, GUI_STAGE_FRIENDLIST};

constexpr uint32_t kRowMenuIds[3][7] = {
    {17, 38, 40, 15, 19, 20, 30}, {6, 12, 31, 32, 11, 30, 30}, {9, 33, 34, 35, 8, 10, 39}};

IMenuClient* MenuClient() { return g_pMenuClient; }
void SetMenuClient(IMenuClient* client) { g_pMenuClient = client ? client : &g_programMenuClient; }

CStageMenu::CStageMenu()
    : m_fnClickMenu(this, &CStageMenu::OnMouseClickMenu),
      m_fnMenuChange(this, &CStageMenu::OnMenuChage),
      m_fnInviteEnter(this, &CStageMenu::OnInviteEnter),
      m_fnInviteCancel(this, &CStageMenu::OnInviteCancel),
      m_fnTipsEnter(this, &CStageMenu::TipsEnter),
      m_fnCoverTipsEnter(this, &CStageMenu::CoverTipsEnter),
      m_fnTipsLeave(this, &CStageMenu::TipsLeave),
      m_fnTipsMove(this, &CStageMenu::TipsMove),
      m_fnAchieveOpen(this, &CStageMenu::AchieveOpen),
      m_fnAchieveCancel(this, &CStageMenu::AchieveCancel),
      m_fnBarPress(this, &CStageMenu::OnBarPress) {
  RegisterHandler("OnMouseClickMenu", &m_fnClickMenu);
  RegisterHandler("OnMenuChage", &m_fnMenuChange);
  RegisterHandler("OnInviteEnter", &m_fnInviteEnter);
  RegisterHandler("OnInviteCancel", &m_fnInviteCancel);
  RegisterHandler("TipsEnter", &m_fnTipsEnter);
  RegisterHandler("CoverTipsEnter", &m_fnCoverTipsEnter);
  RegisterHandler("TipsLeave", &m_fnTipsLeave);
  RegisterHandler("TipsMove", &m_fnTipsMove);
  RegisterHandler("AchieveOpen", &m_fnAchieveOpen);
  RegisterHandler("AchieveCancel", &m_fnAchieveCancel);
  RegisterHandler("OnBarPress", &m_fnBarPress);
}

CStageMenu::~CStageMenu() {
  DeleteTracked(m_pAchieveEffect);
  DeleteTracked(m_pStarRateEffect);
}

const char* CStageMenu::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_menu.xml";
  return m_strPath.c_str();
}

void CStageMenu::Init() {
  CStage::Init();
  auto set = [](const std::string& name, uint32_t menuId, uint32_t tip) {
    CWidget(name).SetUserData((tip << 16) | (menuId & 0xFFFF));
  };
  for (int i = 0; i < 3; ++i) set(Name("gui_menu_button_big_%d", i), static_cast<uint32_t>(i + 1), 0);
  set("gui_menu_button0_sp0", 2, 0);
  set("gui_menu_button0_sp1", 3, 0);
  set("gui_menu_button1_sp0", 3, 0);
  set("gui_menu_button1_sp1", 1, 0);
  set("gui_menu_button2_sp0", 2, 0);
  set("gui_menu_button2_sp1", 1, 0);
  for (int i = 0; i < 3; ++i) set(Name("gui_menu_button%d_arrow", i), 0, 0);
  set("gui_menu_button0", 24, 79);
  set("gui_menu_button1", 25, 80);
  set("gui_menu_button2", 39, 0);
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 7; ++i) {
      set(Name("gui_menu_button%d_", g) + std::to_string(i), kRowMenuIds[g][i], 0);
      // A row's place that opens nothing (30) shows its grey face and takes
      // no click.
      if (kRowMenuIds[g][i] == 30) CWidget(Name("gui_menu_button%d_", g) + std::to_string(i)).SetEnabled(false);
    }
  static const uint32_t kRoomRow[5] = {17, 36, 22, 23, 37};
  for (int i = 0; i < 5; ++i) set(Name("gui_menu_button_sp_%d", i), kRoomRow[i], 0);
  set("gui_menu_empty_bigstar", 0, 0);
  set("gui_menu_bigstar_icon", 0, 0);
  set("gui_menu_empty_star", 0, 1);
  set("gui_menu_empty_coin", 0, 2);
  set("gui_menu_empty_box", 0, 3);
  set("gui_menu_mail_normal", 26, 70);
  set("gui_menu_mail_new", 26, 71);
  for (int r = 0; r < kInviteRows; ++r) {
    set(Name("gui_playerlist_invite_enter%d", r), static_cast<uint32_t>(r), 0);
    set(Name("gui_playerlist_invite_no%d", r), static_cast<uint32_t>(r), 0);
    CWidget(Name("gui_menu_invite%d", r)).SetXPosition(kInviteHidden);
  }
  for (const char* panel : kGroupPanels) CWidget(panel).SetXPosition(1.0f);
  CWidget("gui_menu_anime_cover").SetVisible(false);
  // Each figure's caption is the name its tooltip gives it, so the line
  // reads as the tooltips do; the star points take the points' own name.
  const SGuiServices& svc = GuiServices();
  CWidget("gui_menu_money_caption").SetTextW(svc.GetResString(20002));
  CWidget("gui_menu_empty_caption").SetTextW(svc.GetResString(20003));
  CWidget("gui_menu_star_caption").SetTextW(svc.GetResString(20001));
  CWidget("gui_menu_bigstar_caption").SetTextW(svc.GetResString(kTextStarPointsCaption));
  m_nStarPlateInRoom = -1;
}

void CStageMenu::SetState(int state) {
  CStage::SetState(state);
  m_nShownCoins = 100000000;
  m_nShownFullStars = 10000;
  m_nShownEmptyStars = 10000;
  m_nShownStarPoints = kStarPointsUnshown;
  m_nRowMarkedFor = m_nGroupFollowedFor = -1;
  m_nLastFlags = 0xFFFFFFFFu;
  m_nLastMailState = 3;
  m_nCameraState = 7;
  m_nRequestedGroup = m_nCurrentGroup;
  m_nAchieveState = 7;
  m_nWaitCounter = 0;
  m_nGroupCounter = 0;
  m_nAchieveCounter = 0;
  m_nMailBlink = 0;
  m_nBigStarCountdown = kBigStarFrames;
  m_bStarRateShown = !(MenuClient()->StarPointRate() >= 2.0f);
  ReleaseInvites();
  BuildGauge();
  VisibilityStep();
}

void CStageMenu::SuspendCB() {
  const int kind = GuiServices().GetGameModeKind();
  if (!(kind == 2 || kind == 3 || kind == 4 || GuiServices().GetReplayFlag())) return;
  BrelNode* camera = g_pGUISystem && g_pGUISystem->GetSceneModel()
                         ? g_pGUISystem->GetSceneModel()->GetSubNode("camera0_node")
                         : nullptr;
  if (!camera) return;
  const BrelMat4& m = camera->GetMatrix();
  static_assert(sizeof m_aSavedCamera == sizeof(BrelMat4), "a camera matrix is 16 floats");
  std::memcpy(m_aSavedCamera, &m, sizeof m_aSavedCamera);
  m_bCameraSaved = true;
}

void CStageMenu::ResumeCB() {
  SetState(0);
  m_nCameraState = 3;
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(1, "camera_star", true);
  CWidget("gui_menu_button_cover").SetVisible(false);
  m_bKeyboard = true;
  m_nLastFlags = 0xFFFFFFFFu;
  const int kind = GuiServices().GetGameModeKind();
  if (!(kind == 2 || kind == 3 || kind == 4 || GuiServices().GetReplayFlag()) || !g_pGUISystem) return;
  if (m_bCameraSaved) {
    if (BrelNode* camera = g_pGUISystem->GetSceneModel() ? g_pGUISystem->GetSceneModel()->GetSubNode("camera0_node")
                                                          : nullptr) {
      BrelMat4 m;
      std::memcpy(&m, m_aSavedCamera, sizeof m_aSavedCamera);
      camera->SetMatrix(m);
    }
  }
  const int previous = g_pGUISystem->m_nPreviousStage;
  g_pGUISystem->OpenStage(previous, previous == GUI_STAGE_ROOMLIST ? 20 : 3);
  // The list was left from a pop-up over that screen: closing it lands
  // where it was opened, not on the screen under the pop-up.
  const int popup = std::exchange(m_nReturnPopup, -1);
  if (popup == GUI_STAGE_FRIENDLIST)
    g_pGUISystem->OpenStage(popup, previous == GUI_STAGE_ROOMLIST ? 0 : previous == GUI_STAGE_ROOM ? 1 : 2);
  else if (popup == GUI_STAGE_QUEST)
    g_pGUISystem->OpenStage(popup, 0);
  else if (popup >= 0)
    g_pGUISystem->OpenStage(popup, -1);
}

void CStageMenu::OnClose() { DeleteTracked(m_pStarRateEffect); }

int CStageMenu::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (!m_bKeyboard || e.code != kKeyEscape || !g_pGUISystem) return 1;
  const uint32_t flags = g_pGUISystem->m_nFlags;
  if ((flags & (1u << 21)) && !(flags & kModalBits)) g_pGUISystem->OpenOptionStage();
  return 0;
}

// ---- Opening a menu id ----

void CStageMenu::OpenStage(int id) {
  if (!g_pGUISystem) return;
  CGUISystem& gui = *g_pGUISystem;
  const SGuiServices& svc = GuiServices();
  const int edition = EditionCode();
  const bool refused = id < 0 || id > 40 || (edition == 1 && id == 34) || (edition == 3 && (id == 20 || id == 34));
  if (refused) {
    gui.ShowMessageW(svc.GetResString(1101), svc.GetMessageFont().c_str());
    return;
  }
  if (id == 39) {
    OpenChargePage();
    return;
  }
  const int current = gui.m_nCurrentStage;
  if (ShowsMenuId(id)) return;
  int next = id;
  if (id == 31 || id == 32) {
    m_nWardrobeTab = id;
    next = GUI_STAGE_CLOTH;
  } else if (id >= 33 && id <= 35) {
    gui.m_nShopKind = id;
    next = GUI_STAGE_COMMON_SHOP;
  } else if (id == 36 || id == 37) {
    gui.m_nShopKind = id;
    next = GUI_STAGE_ROOM_CLOTH;
  }
  gui.m_nReturnStage = next;
  if (id == 38 || id == 40) {
    m_nReturnPopup = -1;
    for (int popup : {GUI_STAGE_REPLAY, GUI_STAGE_QUEST, GUI_STAGE_STATUS, GUI_STAGE_FRIENDLIST})
      if (gui.IsStageVisible(popup)) {
        m_nReturnPopup = popup;
        break;
      }
    gui.m_nPreviousStage = current;
    gui.m_nCurrentStage = next;
    svc.SendPlayerState(3);
    svc.SetGameModeKind(id == 38 ? 3 : 2);
    gui.SuspendStages();
    gui.NextStep();
    gui.NextStep();
    return;
  }
  OpenNext(next);
}

// The charging page opens in the person's browser; the window says so, or
// names the address when no browser is opened from here, so the click is
// never left without an answer.
void CStageMenu::OpenChargePage() {
  CGUISystem& gui = *g_pGUISystem;
  const SGuiServices& svc = GuiServices();
  const std::u16string page = svc.GetResString(kTextChargePage);
  const yb::UrlOpenResult opened = yb::OpenUrl(yb::Utf16ToUtf8(page));
  if (opened == yb::UrlOpenResult::Refused) BREL_Print(1, "menu bar: charging page address refused\n");
  const std::u16string text = opened == yb::UrlOpenResult::Launched       ? svc.GetResString(kTextChargeOpens)
                              : opened == yb::UrlOpenResult::LaunchFailed ? svc.GetResString(kTextChargeNotStarted)
                                                                          : svc.GetResString(kTextChargeNotOpened);
  gui.ShowMessageW(FormatLocalized(text, {page}), svc.GetMessageFont().c_str());
}

void CStageMenu::OpenNext(int next) {
  CGUISystem& gui = *g_pGUISystem;
  const int current = gui.m_nCurrentStage;
  const bool inRoom = current == GUI_STAGE_ROOM;
  auto* room = dynamic_cast<CStageRoom*>(gui.GetStage(GUI_STAGE_ROOM));
  switch (next) {
    case GUI_STAGE_FRIENDLIST:
      gui.OpenStage(next, current == GUI_STAGE_ROOMLIST ? 0 : inRoom ? 1 : 2);
      return;
    case GUI_STAGE_STATUS:
    case GUI_STAGE_ROOM_CLOTH:
    case GUI_STAGE_ROOM_SKILL:
    case GUI_STAGE_ROOM_ITEM:
      if (inRoom) {
        MenuClient()->SendUnreadyIfReady();
        if (room) room->EnableAutoReady(false);
      }
      gui.OpenStage(next, -1);
      return;
    case GUI_STAGE_MAILBOX:
      if (inRoom) {
        if (room) room->EnableAutoReady(false);
        MenuClient()->SendUnreadyIfReady();
      }
      gui.OpenStage(next, current == GUI_STAGE_CLUB ? 9 : 0);
      return;
    case GUI_STAGE_REPLAY:
    case GUI_STAGE_OPTION:
    case GUI_STAGE_GMMAIL:
      gui.OpenStage(next, -1);
      return;
    default:
      break;
  }
  // The switch path: the current screen leaves, the target comes in.
  if (current == GUI_STAGE_ROOMLIST) {
    gui.OpenStage(GUI_STAGE_ROOMLIST, -1);
    gui.SetStageFlag(GUI_STAGE_ROOMLIST, false);
    gui.OpenStage(next, 0);
  } else {
    gui.OpenStage(current, 4);
    gui.SetStageFlag(current, false);
    gui.OpenStage(next, 3);
  }
}

// ---- Handlers ----

bool CStageMenu::OnMouseClickMenu(const BRELGUI::CEventArgs& e) {
  if (LeftButton(e)) OpenStage(static_cast<int>(UserData(e) & 0xFFFF));
  return true;
}

bool CStageMenu::OnMenuChage(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e) || !g_pGUISystem) return true;
  const int g = static_cast<int>(UserData(e) & 0xFFFF);
  if (g < 1 || g >= kGroups) return true;
  m_nRequestedGroup = g;
  m_nCameraState = 0;
  CGUISystem& gui = *g_pGUISystem;
  int next = -1;
  if (g == 2 && !(gui.m_nCurrentStage == GUI_STAGE_CLOTH && m_nWardrobeTab == 31)) {
    m_nWardrobeTab = 31;
    next = GUI_STAGE_CLOTH;
  } else if (g == 3 && !(gui.m_nCurrentStage == GUI_STAGE_COMMON_SHOP && gui.m_nShopKind == 33)) {
    gui.m_nShopKind = 33;
    next = GUI_STAGE_COMMON_SHOP;
  }
  if (next >= 0) {
    gui.m_nReturnStage = next;
    OpenNext(next);
  }
  return true;
}

// The bar's buttons act on the release. A person who aims at a button of
// the group coming in presses and releases within a few frames, while the
// row still slides (a third of a second after the camera's move): the
// press ends the slide, so the release finds every button where it rests
// and where the person aimed. A press while the camera still moves, in the
// bar's own group switch (its cover takes the click) or under a covering
// screen changes nothing.
bool CStageMenu::OnBarPress(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e) || !g_pGUISystem || m_nCameraState != 6) return false;
  if (g_pGUISystem->m_nFlags & kModalBits & ~kFlagCameraOrGroup) return false;
  CWidget(kGroupPanels[m_nCurrentGroup]).SetXPosition(GroupSlidePosition(0));
  m_nCameraState = 7;
  m_nGroupCounter = 0;
  BREL_Print("menu bar: a press ends the group's slide, group %d at rest\n", m_nCurrentGroup);
  return false;
}

bool CStageMenu::OnInviteEnter(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e)) return true;
  const uint32_t row = UserData(e);
  if (row >= kInviteRows || !m_apInvites[row]) return true;
  const uint16_t serial = yb::LoadLE<uint16_t>(m_apInvites[row]->record.data() + 70);
  MenuClient()->SendAcceptInvite(serial);
  if (g_pGUISystem) g_pGUISystem->m_nInviteSerial = serial;
  BREL_Print(1, "---SetInviteSerial%d", serial);
  m_aInviteState[row] = kRowSlideOut;
  GuiServices().SetGameModeKind(1);
  return true;
}

bool CStageMenu::OnInviteCancel(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e)) return true;
  const uint32_t row = UserData(e);
  if (row < kInviteRows) m_aInviteState[row] = kRowSlideOut;
  return true;
}

bool CStageMenu::TipsEnter(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (CTipsPanel* tips = Tips(); tips && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    tips->SetTip(static_cast<int>(a->GetUserData() >> 16), static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

// The pointer moving on the veil over the bar while a window is open (the
// room's Status over its Skills button, say): one window at a time, closed
// by its own Close. Only a move asks: the veil comes up under the resting
// pointer that just opened the window. (A veil is no button: it takes no
// click handler of its own.) The bar's group slide shows the same veil and
// needs no words.
bool CStageMenu::CoverTipsEnter(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (!g_pGUISystem || !(g_pGUISystem->m_nFlags & kModalBits & ~kFlagCameraOrGroup)) return true;
  if (CTipsPanel* tips = Tips(); tips && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    tips->SetTextTip(kCoveredTip, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

bool CStageMenu::TipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* tips = Tips()) tips->ClearTip();
  return true;
}

bool CStageMenu::TipsMove(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (CTipsPanel* tips = Tips(); tips && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

bool CStageMenu::AchieveOpen(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e)) return true;
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ACHIEVEMENT, -1);
    g_pGUISystem->m_nFlags &= ~kFlagAchieve;
  }
  m_nAchieveState = 14;
  return true;
}

bool CStageMenu::AchieveCancel(const BRELGUI::CEventArgs& e) {
  if (!LeftButton(e)) return true;
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kFlagAchieve;
  m_nAchieveState = 14;
  return true;
}

void CStageMenu::OnMSG_SelfBalance(uint32_t coins, uint32_t starPoints, uint32_t fullStars) {
  MenuClient()->ApplySelfBalance(static_cast<int32_t>(coins), static_cast<int32_t>(starPoints),
                                 static_cast<int32_t>(fullStars));
}

// ---- Per frame ----

void CStageMenu::Update() {
  if (!g_pGUISystem) return;
  VisibilityStep();
  GaugeChange();
  BalanceStep();
  if (auto* message = dynamic_cast<CStageMessage*>(g_pGUISystem->GetStage(GUI_STAGE_MESSAGE)))
    message->UpdateWaitingBox(g_pGUISystem->m_nFlags);
  GaugeMove();
  GroupStep();
  AchieveStep();
  InviteSlides();
  InviteTimers();
  MailStep();
  RowMarkStep();
  GroupFollowStep();
  StarPlateStep();
}

void CStageMenu::StarPlateStep() {
  // The room's row (flag bit 25) comes with the room's buttons, which take
  // the plate's corner of the bar's foot: there the plate stands over the
  // big star and the mail button instead, in two lines as the other
  // balances' captions stand over their figures, still shown, so the bar
  // reads the same four balances on every screen.
  const bool room = (g_pGUISystem->m_nFlags & (1u << 25)) != 0;
  if (static_cast<int>(room) == m_nStarPlateInRoom) return;
  m_nStarPlateInRoom = room;
  struct SPlace {
    const char* widget;
    float x, y, roomX, roomY;
  };
  static const SPlace kPlaces[] = {{"gui_menu_bigstar_icon", 0.556f, 0.945f, 0.42f, 0.888f},
                                   {"gui_menu_bigstar_caption", 0.579f, 0.945f, 0.42f, 0.855f},
                                   {"gui_menu_bigstar_figure", 0.666f, 0.945f, 0.443f, 0.888f}};
  for (const SPlace& p : kPlaces) {
    CWidget plate(p.widget);
    plate.SetPosition(room ? p.roomX : p.x, room ? p.roomY : p.y);
    plate.SetVisible(true);
  }
}

// The big button's frame and the row beside it say which group's screen
// is open: when the screen shown changes to one of another group's row
// (the Gear's wardrobe, a shop opened from the mailbox) that group is
// current, and to one of no row (the room list after a shop's Back, the
// lobby) no group is, so no frame stays lit over a closed screen; a
// pop-up of no row (options, mail) lights the group of the screen under
// it. A click on a group
// button changes no screen shown (Player's row) and keeps its group until
// the next screen; the way back from a mode, a replay or a match counts
// as a screen shown, though it may be the one left. The change is made at rest, between
// slides: the bar's cover, which a slide shows, would take a click meant
// for the screen just opened.
void CStageMenu::GroupFollowStep() {
  if (m_nCameraState != 7 || m_nRowMarkedFor == m_nGroupFollowedFor) return;
  m_nGroupFollowedFor = m_nRowMarkedFor;
  if (m_nShownGroup < 0 || m_nShownGroup == m_nCurrentGroup) return;
  BREL_Print("menu bar: group %d follows the screen shown (was %d)\n", m_nShownGroup, m_nCurrentGroup);
  m_nCurrentGroup = m_nRequestedGroup = m_nShownGroup;
  CWidget(kGroupPanels[m_nCurrentGroup]).SetXPosition(GroupSlidePosition(0));
  for (int g = 0; g < kGroups; ++g) CWidget(kGroupPanels[g]).SetVisible(g == m_nCurrentGroup);
}

bool CStageMenu::ShowsMenuId(int id) const {
  if (!g_pGUISystem) return false;
  const CGUISystem& gui = *g_pGUISystem;
  const int current = gui.m_nCurrentStage;
  return id == current || (current == GUI_STAGE_COMMON_SHOP && id == gui.m_nShopKind) ||
         (current == GUI_STAGE_CLOTH && id == m_nWardrobeTab);
}

void CStageMenu::RowMarkStep() {
  if (!g_pGUISystem) return;
  // The row button of the screen shown is held in its pushed look, so the
  // row tells which of its screens (which shop of the three) is open.
  // The room row does the same for the pop-up open over the room: the row
  // is covered while one is, so the held button says which one it is and
  // why the others do not answer.
  const int current = g_pGUISystem->m_nCurrentStage;
  const uint32_t popups = g_pGUISystem->m_nFlags & kRoomRowPopupBits;
  const int kind = g_pGUISystem->m_nShopKind;
  int over = -1;
  // By its flag bit or its being shown: the replay browser comes back
  // after a playback with the flag bits cleared.
  for (int popup : kBarPopups)
    if ((g_pGUISystem->m_nFlags & CGUISystem::StageFlagBit(popup)) || g_pGUISystem->IsStageVisible(popup)) {
      over = popup;
      break;
    }
  // The quests are the status screen's second page, under its button.
  if (over == -1 && g_pGUISystem->IsStageVisible(GUI_STAGE_QUEST)) over = GUI_STAGE_STATUS;
  const int64_t key = (static_cast<int64_t>(over + 1) << 48) | (static_cast<int64_t>(current) << 40) |
                      (static_cast<int64_t>(popups) << 20) |
                      static_cast<uint32_t>(current == GUI_STAGE_COMMON_SHOP ? kind
                                            : current == GUI_STAGE_CLOTH        ? m_nWardrobeTab
                                            : (popups & CGUISystem::StageFlagBit(GUI_STAGE_ROOM_CLOTH)) ? kind
                                                                                : 0);
  if (key == m_nRowMarkedFor) return;
  m_nRowMarkedFor = key;
  m_nShownGroup = 0;
  int under = 0;  // the group of the screen under the pop-ups
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 7; ++i) {
      const int id = static_cast<int>(kRowMenuIds[g][i]);
      const bool shown = id != 30 && ShowsMenuId(id);
      const bool open = over >= 0 ? id == over : shown;
      CWidget(Name("gui_menu_button%d_", g) + std::to_string(i)).SetProperty("MandatoryStateImagery", open ? "Pushed" : "");
      if (open) m_nShownGroup = g + 1;
      if (shown) under = g + 1;
    }
  // A pop-up of no row stands for the screen under it.
  if (over >= 0 && m_nShownGroup == 0) m_nShownGroup = under;
  const auto hold = [&](const char* name, int id) {
    CWidget(name).SetProperty("MandatoryStateImagery", over == id ? "Pushed" : "");
  };
  hold("gui_menu_button0", GUI_STAGE_OPTION);
  hold("gui_menu_button1", GUI_STAGE_GMMAIL);
  hold("gui_menu_mail_normal", GUI_STAGE_MAILBOX);
  hold("gui_menu_mail_new", GUI_STAGE_MAILBOX);
  for (int i = 0; i < kRoomRowButtons; ++i)
    CWidget("gui_menu_button_sp_" + std::to_string(i))
        .SetProperty("MandatoryStateImagery", RoomRowShows(i, popups, kind) ? "Pushed" : "");
}

bool CStageMenu::RoomRowShows(int button, uint32_t popups, int shopKind) {
  switch (button) {
    case 0: return (popups & CGUISystem::StageFlagBit(GUI_STAGE_STATUS)) != 0;
    case 1: return (popups & CGUISystem::StageFlagBit(GUI_STAGE_ROOM_CLOTH)) != 0 && shopKind != 37;
    case 2: return (popups & CGUISystem::StageFlagBit(GUI_STAGE_ROOM_SKILL)) != 0;
    case 3: return (popups & CGUISystem::StageFlagBit(GUI_STAGE_ROOM_ITEM)) != 0;
    case 4: return (popups & CGUISystem::StageFlagBit(GUI_STAGE_ROOM_CLOTH)) != 0 && shopKind == 37;
    default: return false;
  }
}

void CStageMenu::VisibilityStep() {
  if (!g_pGUISystem) return;
  const uint32_t flags = g_pGUISystem->m_nFlags;
  if (flags != m_nLastFlags) {
    static const char* const kBitWidgets[] = {nullptr,
                                              "gui_menu_button",
                                              "gui_menu_money",
                                              "gui_menu_star",
                                              "gui_menu_empty",
                                              "gui_menu_button_sp",
                                              "gui_menu_invite",
                                              "gui_menu_button_mail",
                                              "gui_menu_achive"};
    const uint32_t changed = flags ^ m_nLastFlags;
    if (changed & 0x1FF00000u) {
      for (int bit = 20; bit <= 28; ++bit) {
        const bool on = (flags >> bit) & 1u;
        if (bit == 20) {
          for (int p = 0; p < kScenePartCount; ++p)
            if (BrelNode* root = GetScenePart(p).root) root->EnableRender(on);
        } else {
          CWidget(kBitWidgets[bit - 20]).SetVisible(on);
        }
      }
    }
    if (changed & kModalBits) {
      const bool covered = (flags & kModalBits) != 0;
      const bool wasCovered = (m_nLastFlags & kModalBits) != 0 && m_nLastFlags != 0xFFFFFFFFu;
      CWidget("gui_menu_button_cover").SetVisible(covered);
      CWidget("gui_menu_anime_cover").SetVisible(covered);
      m_bKeyboard = !covered;
      // The cover dims the buttons and keeps them from being pressed; they
      // stay on the bar.
      if (covered && !wasCovered && (flags & (1u << 21)))
        BREL_Print("menu bar: covered, its buttons %s under the veil\n",
                   CWidget("gui_menu_button").IsVisible() ? "shown" : "hidden");
    }
    m_nLastFlags = flags;
  }
  for (int g = 0; g < kGroups; ++g) CWidget(kGroupPanels[g]).SetVisible(g == m_nCurrentGroup);
  CWidget("gui_menu_popup_veil").SetVisible(VeilsScreenBelow(*g_pGUISystem));
}

// The pop-ups a person must deal with before going on: the screen under
// them (a shop's Back, its figure) would otherwise show round their panels
// as a second screen's buttons. The room's own pop-ups stand beside the
// room, which stays in sight; the friend list lies under the bar.
bool CStageMenu::VeilsScreenBelow(const CGUISystem& gui) {
  for (int slot : {GUI_STAGE_STATUS, GUI_STAGE_QUEST, GUI_STAGE_REPLAY, GUI_STAGE_OPTION, GUI_STAGE_GMMAIL,
                   GUI_STAGE_MAILBOX})
    if (gui.IsStageVisible(slot)) return true;
  return false;
}

void CStageMenu::PaintDigits(const char* prefix, int digits, int64_t value) {
  for (int d = 1; d <= digits; ++d) {
    CWidget w(std::string(prefix) + std::to_string(d));
    w.SetProperty("Image", "set:Default image:image");
    if (d == 1 || value != 0) {
      w.SetProperty("Image", ("set:menu_01 image:" + std::to_string(value % 10)).c_str());
      value /= 10;
    }
  }
}

void CStageMenu::BalanceStep() {
  IMenuClient::SBalance b;
  MenuClient()->Balance(b);
  const int32_t coins = b.coins > 99999999 ? 99999999 : b.coins < 0 ? 0 : b.coins;
  if (coins != m_nShownCoins) {
    m_nShownCoins = coins;
    PaintDigits("gui_menu_money_", 8, coins);
    BREL_Print("menu bar: coins %d\n", static_cast<int>(coins));
  }
  const int16_t full = static_cast<int16_t>(b.fullStars > 9999 ? 9999 : b.fullStars);
  if (full != m_nShownFullStars) {
    m_nShownFullStars = full;
    PaintDigits("gui_menu_star_", 4, full);
  }
  int empty = b.emptyStars > 10000 ? 9999 : b.emptyStars - 1;
  if (empty < 0) empty = 0;
  if (empty != m_nShownEmptyStars) {
    m_nShownEmptyStars = static_cast<int16_t>(empty);
    PaintDigits("gui_menu_empty_", 4, empty);
  }
  // The star points in figures after their caption, so the balance a
  // purchase or a star-points card changed reads without its tooltip.
  if (b.starPoints != m_nShownStarPoints) {
    m_nShownStarPoints = b.starPoints;
    CWidget("gui_menu_bigstar_figure").SetText(std::to_string(b.starPoints).c_str());
  }
}

void CStageMenu::GroupStep() {
  CWidget panel(kGroupPanels[m_nCurrentGroup]);
  auto slideOut = [&] { panel.SetXPosition(GroupSlidePosition(m_nGroupCounter)); };
  auto slideIn = [&] { panel.SetXPosition(GroupSlidePosition(kGroupUnits - m_nGroupCounter)); };
  switch (m_nCameraState) {
    case 0:
      m_nCameraState = 2;
      m_nGroupCounter = 0;
      if (g_pGUISystem) g_pGUISystem->m_nFlags |= kFlagCameraOrGroup;
      CWidget("gui_menu_anime_cover").SetVisible(true);
      break;
    case 2:
      m_nGroupCounter += kSlideUnits;
      if (m_nGroupCounter > kGroupUnits) m_nCameraState = 4;
      else slideOut();
      break;
    case 4:
      m_nCurrentGroup = m_nRequestedGroup;
      m_nGroupCounter = 0;
      m_nCameraState = 3;
      break;
    case 3:
      m_nGroupCounter += kSlideUnits;
      if (m_nGroupCounter > kGroupUnits) m_nCameraState = 1;
      else slideIn();
      break;
    case 1:
      m_nCameraState = 7;
      m_nGroupCounter = 0;
      if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kFlagCameraOrGroup;
      CWidget("gui_menu_anime_cover").SetVisible(false);
      break;
    case 5:
      m_nGroupCounter += kSlideUnits;
      if (m_nGroupCounter > kGroupUnits) {
        m_nCurrentGroup = m_nRequestedGroup;
        m_nGroupCounter = 0;
        m_nCameraState = 7;
      } else {
        slideOut();
      }
      break;
    case 6:
      // The camera may arrive before the old group has slid out (the slide
      // counts frames, the camera's move time): the group asked for comes
      // in all the same, not the one on its way out.
      if (m_nCurrentGroup != m_nRequestedGroup) {
        // The switch's veil goes with it, unless a window still covers the bar.
        if (g_pGUISystem && !(g_pGUISystem->m_nFlags & kModalBits))
          CWidget("gui_menu_anime_cover").SetVisible(false);
        CWidget(kGroupPanels[m_nCurrentGroup]).SetXPosition(GroupSlidePosition(kGroupUnits));
        m_nCurrentGroup = m_nRequestedGroup;
        m_nGroupCounter = 0;
        panel = CWidget(kGroupPanels[m_nCurrentGroup]);
      }
      if (m_nGroupCounter == 0) BREL_Print("menu bar: group %d slides in\n", m_nCurrentGroup);
      m_nGroupCounter += kSlideUnits;
      if (m_nGroupCounter > kGroupUnits) {
        m_nGroupCounter = 0;
        m_nCameraState = 7;
      } else {
        slideIn();
      }
      break;
    default:
      break;
  }
}

void CStageMenu::AchieveStep() {
  switch (m_nAchieveState) {
    case 15: {
      auto* achievement =
          g_pGUISystem ? dynamic_cast<CStageAchievement*>(g_pGUISystem->GetStage(GUI_STAGE_ACHIEVEMENT)) : nullptr;
      if (achievement && achievement->BuildPages() != 0) {
        m_nAchieveState = 16;
        m_nAchieveCounter = 0;
        if (g_pGUISystem) g_pGUISystem->m_nFlags |= kFlagAchieve;
        CWidget("gui_menu_anime_cover").SetVisible(true);
        CWidget("gui_menu_achive").Rise();
      } else {
        m_nAchieveState = 17;
      }
      break;
    }
    case 16:
      m_nAchieveCounter += kSlideUnits;
      if (m_nAchieveCounter <= 150) {
        CWidget("gui_menu_achive").SetYPosition(static_cast<float>(150 - m_nAchieveCounter) * 0.0016666667f);
      } else {
        DeleteTracked(m_pAchieveEffect);
        if (BrelNode* root = GetRootNode()) {
          const float w = static_cast<float>(GuiServices().GetScreenWidth());
          const float h = static_cast<float>(GuiServices().GetScreenHeight());
          m_pAchieveEffect = new CTrackedEffectNode(&m_pAchieveEffect, "eff_new_tips", true);
          m_pAchieveEffect->SetStrength(w * 0.125f);
          m_pAchieveEffect->SetRenderLayer(810);
          m_pAchieveEffect->WTranslate(w * 0.8775f, h * -0.9116667f, 0.0f);
          root->AddChild(m_pAchieveEffect);
        }
        CWidget("gui_menu_anime_cover").SetVisible(false);
        m_nAchieveState = 17;
      }
      break;
    case 14:
      DeleteTracked(m_pAchieveEffect);
      break;
    default:
      break;
  }
}

// ---- Invitations ----

bool CStageMenu::AddInvite(const std::u16string& inviter, const void* roomRecord) {
  if (!roomRecord) return false;
  const int relation = MenuClient()->RelationByName(inviter);
  const uint32_t privacy = MenuClient()->PrivacyFlags();
  if (relation == 2 || (relation == 1 && (privacy & 0x04)) || (relation == 0 && (privacy & 0x20))) return false;
  auto entry = std::make_unique<SInviteEntry>();
  entry->inviter = inviter;
  std::memcpy(entry->record.data(), roomRecord, entry->record.size());
  for (auto& row : m_apInvites) {
    if (row && row->inviter == inviter) {
      row = std::move(entry);
      return true;
    }
  }
  for (int r = 0; r < kInviteRows; ++r) {
    if (!m_apInvites[r] && m_aInviteState[r] == kRowHidden) {
      m_apInvites[r] = std::move(entry);
      m_aInviteState[r] = kRowSlideIn;
      m_aInviteCounter[r] = 0;
      FillInviteRow(r);
      return true;
    }
  }
  return false;
}

void CStageMenu::FillInviteRow(int r) {
  const SInviteEntry& e = *m_apInvites[r];
  const uint8_t* rec = e.record.data();
  const SGuiServices& svc = GuiServices();
  std::string icon;
  const int32_t emblem = yb::LoadLE<int32_t>(rec);
  CWidget(Name("gui_playerlist_invite_emblem%d", r))
      .SetProperty("Image", svc.LoadItemIcon(emblem, icon) ? ("set:" + icon + " image:" + icon).c_str()
                                                           : "set:Default image:image");
  CWidget(Name("gui_playerlist_invite_name%d", r)).SetTextW(InviteNameText(e));
  CWidget(Name("gui_playerlist_invite_ground%d", r)).SetText(MenuClient()->MapName(yb::LoadLE<int16_t>(rec + 76)).c_str());
  const uint16_t mode = yb::LoadLE<uint16_t>(rec + 78);
  static const int kModeText[7] = {0, 2100, 2101, 2102, 2100, 2104, 2112};
  CWidget(Name("gui_playerlist_invite_mode%d", r)).SetTextW(mode >= 1 && mode <= 6 ? svc.GetResString(kModeText[mode]) : u"");
  const int32_t size = yb::LoadLE<int32_t>(rec + 72);
  static const char* const kVs[7] = {"", " 1 v 1", " 1 v 1", " 2 v 1", " 2 v 2", " 3 v 2", " 3 v 3"};
  CWidget(Name("gui_playerlist_invite_vs%d", r)).SetText(size >= 1 && size <= 6 ? kVs[size] : "");
  svc.PlaySystemSound("Resource\\sound\\SYS_Invitation.wav");
}

void CStageMenu::ReleaseInvites() {
  for (int r = 0; r < kInviteRows; ++r) {
    m_apInvites[r].reset();
    m_aInviteState[r] = kRowHidden;
    m_aInviteCounter[r] = 0;
    CWidget(Name("gui_menu_invite%d", r)).SetVisible(false);
  }
}

void CStageMenu::InviteSlides() {
  for (int r = 0; r < kInviteRows; ++r) {
    CWidget row(Name("gui_menu_invite%d", r));
    switch (m_aInviteState[r]) {
      case kRowSlideIn:
        row.SetVisible(true);
        m_aInviteCounter[r] += kSlideUnits;
        if (m_aInviteCounter[r] > kInviteUnits) {
          row.SetXPosition(0.0f);
          m_aInviteState[r] = kRowShown;
          m_aInviteCounter[r] = 0;
        } else {
          row.SetXPosition((static_cast<float>(m_aInviteCounter[r]) - static_cast<float>(kInviteUnits)) * 0.00125f);
        }
        break;
      case kRowSlideOut:
        row.SetVisible(true);
        m_aInviteCounter[r] += kSlideUnits;
        if (m_aInviteCounter[r] > kInviteUnits) {
          row.SetXPosition(kInviteHidden);
          m_aInviteState[r] = kRowHidden;
          m_aInviteCounter[r] = 0;
          m_apInvites[r].reset();
        } else {
          row.SetXPosition(-static_cast<float>(m_aInviteCounter[r]) * 0.00125f);
        }
        break;
      case kRowHidden:
        row.SetVisible(false);
        break;
      default:
        break;
    }
  }
}

void CStageMenu::InviteTimers() {
  for (int r = 0; r < kInviteRows; ++r) {
    SInviteEntry* e = m_apInvites[r].get();
    if (!e) continue;
    if (e->framesLeft > 0) --e->framesLeft;
    if (e->framesLeft > 0) {
      CWidget(Name("gui_playerlist_invite_name%d", r)).SetTextW(InviteNameText(*e));
    } else if (m_aInviteState[r] != kRowHidden) {
      m_aInviteState[r] = kRowSlideOut;
    }
  }
}

void CStageMenu::MailStep() {
  const int state = g_pGUISystem ? g_pGUISystem->m_nMailIndicator : 0;
  CWidget fresh("gui_menu_mail_new");
  if (state != m_nLastMailState) {
    m_nLastMailState = state;
    fresh.SetVisible(state == 2);
    CWidget("gui_menu_mail_normal").SetVisible(state != 2);
    if (state == 2) m_nMailBlink = 0;
  }
  if (state != 2) return;
  ++m_nMailBlink;
  auto images = [&](const char* nor, const char* on, const char* down) {
    fresh.SetProperty("NormalImage", nor);
    fresh.SetProperty("HoverImage", on);
    fresh.SetProperty("PushedImage", down);
  };
  if (m_nMailBlink >= 32 && m_nMailBlink <= 78) {
    if (m_nMailBlink & 8u)
      images("set:menu_05 image:mail_nor_down", "set:menu_05 image:mail_on_down", "set:menu_05 image:mail_down_down");
    else
      images("set:menu_05 image:mail_nor_normal", "set:menu_05 image:mail_on_normal",
             "set:menu_05 image:mail_down_normal");
  } else if (m_nMailBlink >= 90) {
    m_nMailBlink = 0;
    images("set:menu_05 image:mail_nor_on", "set:menu_05 image:mail_on_on", "set:menu_05 image:mail_down_on");
  }
}

// ---- Star gauge ----

BrelNode* CStageMenu::SceneNode(const char* name) const {
  for (int p = 0; p < kScenePartCount; ++p) {
    const BrelNode* root = GetScenePart(p).root;
    if (!root) continue;
    if (root->GetName() == name) return const_cast<BrelNode*>(root);
    if (BrelNode* n = root->GetSubNode(name)) return n;
  }
  return nullptr;
}

CThrottledEffectNode* CStageMenu::AttachEffect(const char* name, BrelNode* parent, float strength, int layer) {
  if (!parent) return nullptr;
  auto* e = new CBurstEffectNode(name, true);
  e->SetStrength(strength);
  e->SetRenderLayer(layer);
  parent->AddChild(e);
  return e;
}

void CStageMenu::BuildGauge() {
  IMenuClient::SBalance b;
  MenuClient()->Balance(b);
  m_nGaugePoints = b.starPoints;
  m_fGaugeTarget = -1.0f;
  m_fGaugeTime = 0.0f;
  m_fGaugeStep = 6.0f;
  m_pGauge = nullptr;
  BrelNode* out = SceneNode("star_out_node");
  BrelNode* in = SceneNode("star_in_node");
  if (out) out->SetRenderPriority(300);
  if (in) {
    in->RemoveAllAnimations();
    in->SetRenderPriority(200);
    m_pGauge = in->CreateAnimation("08_roomlist_xingxing_in");
  }
  int32_t p = b.starPoints % kGaugeFull;
  if (b.starPoints == kGaugeFull) p = kGaugeFull - 1;
  const float length = m_pGauge ? m_pGauge->GetTimeMax() : 0.0f;
  m_fGaugeTarget = length * static_cast<float>(p) / static_cast<float>(kGaugeFull);
  DeleteTracked(m_pStarRateEffect);
  if (in) {
    m_pStarRateEffect = new CTrackedEffectNode(&m_pStarRateEffect, "eff_2star_point_normal", true);
    m_pStarRateEffect->SetStrength(static_cast<float>(GuiServices().GetScreenWidth()) * 0.00025f);
    m_pStarRateEffect->SetRenderLayer(790);
    in->AddChild(m_pStarRateEffect);
  }
}

void CStageMenu::GaugeChange() {
  IMenuClient::SBalance b;
  MenuClient()->Balance(b);
  const int32_t points = b.starPoints;
  if (points == m_nGaugePoints) return;
  m_fGaugeStep = m_nGaugePoints > points ? -4.0f : 4.0f;
  if (m_fGaugeTarget >= 0.0f) m_fGaugeTime = m_fGaugeTarget;
  BrelNode* out = SceneNode("star_out_node");
  BrelNode* in = SceneNode("star_in_node");
  if (out) out->SetRenderPriority(300);
  m_pGauge = nullptr;
  if (in) {
    in->RemoveAllAnimations();
    in->SetRenderPriority(200);
    m_pGauge = in->CreateAnimation("08_roomlist_xingxing_in");
  }
  m_nGaugePoints = points;
  const float length = m_pGauge ? m_pGauge->GetTimeMax() : 0.0f;
  m_fGaugeTarget = length * static_cast<float>(b.starPoints % kGaugeFull) / static_cast<float>(kGaugeFull);
}

void CStageMenu::GaugeMove() {
  BrelNode* in = SceneNode("star_in_node");
  if (m_fGaugeTarget >= 0.0f) {
    if (in) in->EnableRender(true);
    if (m_fGaugeStep > 0.0f) {
      for (float mark : {100.0f, 200.0f, 300.0f, 400.0f, 500.0f}) {
        if (m_fGaugeTime < mark && m_fGaugeTime + m_fGaugeStep > mark) {
          PushBurst(AttachEffect("eff_big_star02", in, 1.0f, 0));
        }
      }
    }
    if (std::fabs(m_fGaugeTime - m_fGaugeTarget) < 5.0f) {
      m_fGaugeTime = m_fGaugeTarget;
      m_fGaugeTarget = -1.0f;
      BREL_Print("star gauge: %d star points, at %.0f of %.0f\n", static_cast<int>(m_nGaugePoints),
                 static_cast<double>(m_fGaugeTime), static_cast<double>(m_pGauge ? m_pGauge->GetTimeMax() : 0.0f));
    } else {
      m_fGaugeTime += m_fGaugeStep;
    }
    const float length = m_pGauge ? m_pGauge->GetTimeMax() : 0.0f;
    // The fill runs round the star: past full it starts again from empty,
    // and a fall across a multiple of 30000 passes empty back to full.
    if (length > 0.0f && m_fGaugeTime > length) m_fGaugeTime -= length;
    if (length > 0.0f && m_fGaugeTime < 0.0f) m_fGaugeTime += length;
    if (m_pGauge) m_pGauge->SetTime(m_fGaugeTime);
  }
  if (--m_nBigStarCountdown <= 0) {
    m_nBigStarCountdown = kBigStarFrames;
    PushBurst(AttachEffect("eff_big_star", in, 1.0f, 0));
  }
  const bool doubled = MenuClient()->StarPointRate() >= 2.0f;
  if (doubled != m_bStarRateShown) {
    m_bStarRateShown = doubled;
    if (m_pStarRateEffect) m_pStarRateEffect->EnableRender(doubled);
  }
}
