/*
 * Keeps the menu screens in a slot table and runs them as one engine state. BuildScene makes the
 * scene, cameras and screens step by step, EntryCB shows them, MainCB updates the active ones, and
 * ExitCB tears the scene down but keeps the screen objects for the next build. Opening or closing
 * a screen changes its slot's flags and its bit in m_nFlags; RefreshStages carries the slot flags
 * to the screens. Input comes through the listener and is offered to the global panels, then to
 * the active screens from the highest slot down.
 */
#include "gui/GUISystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/UrlOpener.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/front/NoticeBoard.h"
#include "gui/Stage.h"
#include "gui/front/StageAchievement.h"
#include "gui/shop/StageActionCoach.h"
#include "gui/shop/StageBackpack.h"
#include "gui/front/StageCharacter.h"
#include "gui/front/StageCloth.h"
#include "gui/community/StageClub.h"
#include "gui/shop/StageCommonShop.h"
#include "gui/front/StageEmblem.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageGMMail.h"
#include "gui/shop/StageItemStore.h"
#include "gui/front/StageLevelUp.h"
#include "gui/front/StageLobby.h"
#include "gui/front/StageLogon.h"
#include "gui/shop/StageLottery.h"
#include "gui/community/StageMailbox.h"
#include "gui/front/StageMenu.h"
#include "gui/StageMessage.h"
#include "gui/front/StageMessageAttribute.h"
#include "gui/front/StageOption.h"
#include "gui/front/StagePlayerList.h"
#include "gui/front/StageQuest.h"
#include "gui/front/StageReplay.h"
#include "gui/room/StageRoom.h"
#include "gui/room/StageRoomCloth.h"
#include "gui/room/StageRoomItem.h"
#include "gui/room/StageRoomSkill.h"
#include "gui/room/StageRoomlist.h"
#include "gui/room/StageSkill.h"
#include "gui/front/StageStatus.h"
#include "gui/TipsPanel.h"

CGUISystem* g_pGUISystem = nullptr;

namespace {

constexpr const char* kResourceGroup = "GraphicUserInterface";
constexpr const char* kRootWidget = "gui_root";

struct SStageRow {
  const char* layout;
  uint32_t flagBit;
};
// Rows are found by slot number, so their order is fixed: slot 14 is "playerlist" with bit 0x2000.
// A 0 means that opening the slot sets no bit in m_nFlags.
constexpr SStageRow kStageRows[GUI_STAGE_COUNT] = {
    {"login", 0},           {"character", 0},     {"lobby", 0},        {"roomlist", 0},
    {"room", 0},            {"cloth", 0},         {"emblem", 0},       {"common_shop", 0},
    {"lottery", 0},         {"actioncoach", 0},   {"itemstore", 0},    {"backpack", 0},
    {"skill", 0},           {"tc", 0},            {"playerlist", 0x2000}, {"friendlist", 0x4000},
    {"menu", 0},            {"status", 0x20},     {"quest", 0},        {"replay", 0x10000},
    {"club", 0},            {"room_cloth", 0x100}, {"room_skill", 0x200}, {"room_item", 0x400},
    {"option", 0x10},       {"gmmail", 0x40},     {"mailbox", 0x800},  {"achievement", 0x8000},
    {"message_atrribute", 0x1000}, {"message", 0x80},
};

bool ValidSlot(int i) { return i >= 0 && i < GUI_STAGE_COUNT; }

// Copies the bits instead of converting the value, because a render state is a uint32_t: a plain
// cast would turn 0.02 into 0.
uint32_t FloatBits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

// Input listener

int CGUIInputListener::OnKeyboardKeyUp(const BREL_UEvent& e) { return g_pGUISystem ? g_pGUISystem->OnKeyboardKeyUp(e) : 1; }
// Without a GUI system the answer is 1, the same value a screen gives for an event it did not
// take.
int CGUIInputListener::OnChar(const BREL_UEvent& e) { return g_pGUISystem ? g_pGUISystem->OnKeyboardChar(e) : 1; }
int CGUIInputListener::OnMouseMove(const BREL_UEvent& e) { return g_pGUISystem ? g_pGUISystem->OnMouseMove(e) : 1; }
int CGUIInputListener::OnMouseDragStart(const BREL_UEvent& e) {
  return g_pGUISystem ? g_pGUISystem->OnMouseDragStart(e) : 1;
}
int CGUIInputListener::OnMouseDragMove(const BREL_UEvent& e) {
  return g_pGUISystem ? g_pGUISystem->OnMouseDragMove(e) : 1;
}
int CGUIInputListener::OnMouseDragEnd(const BREL_UEvent& e) { return g_pGUISystem ? g_pGUISystem->OnMouseDragEnd(e) : 1; }
int CGUIInputListener::OnMouseClick(const BREL_UEvent& e) { return g_pGUISystem ? g_pGUISystem->OnMouseClick(e) : 1; }
int CGUIInputListener::OnMouseDblClick(const BREL_UEvent& e) {
  return g_pGUISystem ? g_pGUISystem->OnMouseDoubleClick(e) : 1;
}

// Menu camera

CGUICamera::CGUICamera(int index) : BrelCamera("GUI_CAMERA"), m_nIndex(index) {
  // The name must match the one PlayCameraAnimation builds, for example "camera0_node", or the
  // camera would follow a node that nobody animates.
  std::snprintf(m_szNodeName, sizeof m_szNodeName, "camera%d_node", index);
  const SGuiServices& svc = GuiServices();
  SetRenderState(2, static_cast<uint32_t>(svc.GetOption(4)));
  SetRenderState(3, FloatBits(0.02f));
}

// Follows the camera's node in the menu scene and finds the end of a move by polling. While any
// animation on the node runs, the camera is busy; the first update that finds none running reports
// the end once. The armed mark covers a move that was over before an update could see it running.
bool CGUICamera::Update(float dt, bool force, bool recurse) {
  const bool ran = BrelCamera::Update(dt, force, recurse);
  BrelModelNode* model = g_pGUISystem ? g_pGUISystem->GetSceneModel() : nullptr;
  BrelNode* node = model ? model->GetSubNode(m_szNodeName) : nullptr;
  if (!node) return ran;
  bool running = false;
  for (int i = 0; i < node->GetAnimationCount(); ++i) {
    if (!node->GetAnimationAt(i)->IsStop()) running = true;
  }
  if (running) {
    m_bBusy = true;
  } else if (m_bBusy || m_bArmed) {
    // Both marks are cleared before the report, so a new move that a screen starts from inside
    // that call keeps its own marks.
    m_bBusy = false;
    m_bArmed = false;
    g_pGUISystem->OnCameraAnimaionOver(m_nIndex);
  }
  // Copied whether or not anything runs, so the camera rests at the pose the last move left in the
  // node.
  SetMatrix(node->GetMatrix());
  return ran;
}

// Construction

CGUISystem::CGUISystem() : BREL_CState(0, "Unknown"), CSingleton<CGUISystem>(g_pGUISystem, this) {
  // The slot number, not the order of these calls, decides build, input and drawing passes. It has
  // to agree with the rows of kStageRows and with the GUI_STAGE_ constants.
  auto put = [this](int slot, CStage* s) { m_aStages[slot].pStage = s; };
  put(0, new CStageLogon);
  put(1, new CStageCharacter);
  put(2, new CStageLobby);
  put(3, new CStageRoomlist);
  put(4, new CStageRoom);
  put(5, new CStageCloth);
  put(29, new CStageMessage);
  put(28, new CStageMessageAttribute);
  put(6, new CStageEmblem);
  put(7, new CStageCommonShop);
  put(17, new CStageStatus);
  put(19, new CStageReplay);
  put(18, new CStageQuest);
  put(8, new CStageLottery);
  put(16, new CStageMenu);
  put(9, new CStageActionCoach);
  put(10, new CStageItemStore);
  put(11, new CStageBackpack);
  put(12, new CStageSkill);
  put(13, new CStageLevelUp);
  put(14, new CStagePlayerList);
  put(15, new CStageFriendList);
  put(24, new CStageOption);
  put(25, new CStageGMMail);
  put(21, new CStageRoomCloth);
  put(22, new CStageRoomSkill);
  put(23, new CStageRoomItem);
  put(26, new CStageMailbox);
  put(27, new CStageAchievement);
  put(20, new CStageClub);
  m_pListener = new CGUIInputListener;
}

// Passing false also deletes the screens, tutorial and listener. After an earlier Close(true) the
// scene pointers are already null, so this second run deletes no scene twice.
CGUISystem::~CGUISystem() { Close(false); }

// Slot table

std::string CGUISystem::MenuSchemePath(int scheme) {
  return GuiServices().GetResourceRoot() + "/gui/GUI_scheme" + std::to_string(scheme) + ".xml";
}

uint32_t CGUISystem::StageFlagBit(int index) { return ValidSlot(index) ? kStageRows[index].flagBit : 0; }

const char* CGUISystem::StageLayoutName(int index) { return ValidSlot(index) ? kStageRows[index].layout : ""; }

// A pop-up opens over the current screen: opening slot 24 over slot 2 leaves m_nCurrentStage at 2.
// Slot 20 is not in the list, so opening it does change the current screen.
bool CGUISystem::IsPopupStage(int index) {
  switch (index) {
    case 14: case 15: case 16: case 17: case 18: case 19: case 21: case 22: case 23:
    case 24: case 25: case 26: case 27: case 29:
      return true;
    default:
      return false;
  }
}

// Gives the player state OpenStage sends, or -1 to send nothing. Slot 3 gives 2 with argument 21
// and otherwise 0; slots 6 to 13 give 1; slot 5 falls through to -1.
int CGUISystem::StageWhereabouts(int index, int argument) {
  switch (index) {
    case 2: return 0;
    case 3: return argument == 21 ? 2 : 0;
    case 4: return 2;
    default: return index >= 6 && index <= 13 ? 1 : -1;
  }
}

CStage* CGUISystem::GetStage(int index) const { return ValidSlot(index) ? m_aStages[index].pStage : nullptr; }
bool CGUISystem::IsStageVisible(int index) const { return ValidSlot(index) && m_aStages[index].bVisible; }
bool CGUISystem::IsStageActive(int index) const { return ValidSlot(index) && m_aStages[index].bActive; }

// Opens a slot without closing the one before it. Going from slot 2 to slot 4 sets previous to 2
// and current to 4, but slot 2 stays visible and active until its flags are cleared, for instance
// with SetStageFlag.
void CGUISystem::OpenStage(int index, int argument) {
  if (!ValidSlot(index)) {
    BREL_Print(1, "OpenStage: no screen slot %d\n", index);
    return;
  }
  if (!IsPopupStage(index)) {
    m_nPreviousStage = m_nCurrentStage;
    m_nCurrentStage = index;
  }
  const int where = StageWhereabouts(index, argument);
  if (where >= 0) GuiServices().SendPlayerState(where);
  SStageSlot& s = m_aStages[index];
  s.bVisible = true;
  s.bActive = true;
  m_nFlags |= StageFlagBit(index);
  // The state is set before the refresh, so the screen's Show already runs with the new state.
  if (s.pStage) s.pStage->SetState(argument);
  RefreshStages();
  BREL_Print("GUI: screen %d opened (state %d)\n", index, argument);
}

// Changes the flags only; the screen itself hears of it at the next RefreshStages, which the
// caller has to run.
void CGUISystem::SetStageFlag(int index, bool on) {
  if (!ValidSlot(index)) return;
  m_aStages[index].bVisible = on;
  m_aStages[index].bActive = on;
  if (on) {
    m_nFlags |= StageFlagBit(index);
  } else {
    m_nFlags &= ~StageFlagBit(index);
  }
}

void CGUISystem::RefreshStages() {
  // Before EntryCB and after ExitCB the screens are left alone. Flags changed meanwhile are kept
  // in the slots, and a later entry shows the screens by them.
  if (!m_bActive) return;
  for (int i = GUI_STAGE_COUNT - 1; i >= 0; --i) {
    if (m_aStages[i].pStage) m_aStages[i].pStage->Show(m_aStages[i].bVisible, m_aStages[i].bActive);
  }
}

void CGUISystem::SuspendStages() {
  for (SStageSlot& s : m_aStages) {
    if (s.pStage) s.pStage->SuspendCB();
  }
}

void CGUISystem::OpenOptionStage() {
  // 0x10 is the bit kStageRows gives the option slot; CloseOptionStage clears it again through
  // SetStageFlag.
  m_nFlags |= 0x10;
  m_aStages[GUI_STAGE_OPTION].bVisible = true;
  m_aStages[GUI_STAGE_OPTION].bActive = true;
  if (CStage* s = m_aStages[GUI_STAGE_OPTION].pStage) s->SetState(0);
  RefreshStages();
  RefreshStages();
}

void CGUISystem::CloseOptionStage() {
  SetStageFlag(GUI_STAGE_OPTION, false);
  RefreshStages();
}

void CGUISystem::CloseMailboxStage() {
  SetStageFlag(GUI_STAGE_MAILBOX, false);
  RefreshStages();
}

// Messages

void CGUISystem::ShowMessage(const char* text, const char* font) {
  m_aStages[GUI_STAGE_MESSAGE].bVisible = true;
  m_aStages[GUI_STAGE_MESSAGE].bActive = true;
  // Clears bits 0x8, 0x2 and 0x1 and then sets the message bit. The order matters: the message bit
  // survives even if it is one of those cleared.
  m_nFlags = (m_nFlags & ~0xBu) | kFlagMessage;
  auto* box = dynamic_cast<CStageMessage*>(GetStage(GUI_STAGE_MESSAGE));
  // The box gets the text only while the GUI state is active; the slot flags above are set either
  // way.
  if (m_bActive && box) box->ShowCommon(text, font);
  RefreshStages();
}

void CGUISystem::ShowMessageW(const std::u16string& text, const char* font) {
  m_aStages[GUI_STAGE_MESSAGE].bVisible = true;
  m_aStages[GUI_STAGE_MESSAGE].bActive = true;
  m_nFlags = (m_nFlags & ~0xBu) | kFlagMessage;
  auto* box = dynamic_cast<CStageMessage*>(GetStage(GUI_STAGE_MESSAGE));
  if (m_bActive && box) box->ShowCommonW(text, font);
  RefreshStages();
}

void CGUISystem::ShowSystemMessage(const char* text, const char* font) {
  m_aStages[GUI_STAGE_MESSAGE].bVisible = true;
  m_aStages[GUI_STAGE_MESSAGE].bActive = true;
  m_nFlags = (m_nFlags & ~0xBu) | kFlagMessage;
  // Unlike ShowMessage this does not ask for m_bActive, so the box takes the text even outside the
  // GUI state. The system mark tells this message from an ordinary one.
  if (auto* box = dynamic_cast<CStageMessage*>(GetStage(GUI_STAGE_MESSAGE))) {
    box->ShowCommon(text, font);
    box->m_bSystemMessage = true;
  }
  RefreshStages();
}

void CGUISystem::ShowSystemMessageW(const std::u16string& text, const char* font) {
  m_aStages[GUI_STAGE_MESSAGE].bVisible = true;
  m_aStages[GUI_STAGE_MESSAGE].bActive = true;
  m_nFlags = (m_nFlags & ~0xBu) | kFlagMessage;
  if (auto* box = dynamic_cast<CStageMessage*>(GetStage(GUI_STAGE_MESSAGE))) {
    box->ShowCommonW(text, font);
    box->m_bSystemMessage = true;
  }
  RefreshStages();
}

void CGUISystem::ShowAttributeMessage(int32_t itemId, int32_t kind, int32_t first, int32_t second) {
  if (auto* s = dynamic_cast<CStageMessageAttribute*>(GetStage(GUI_STAGE_MESSAGE_ATTRIBUTE))) {
    s->Show(itemId, kind, first, second);
  }
}

// Passes an invitation to the menu bar if the services say it is meant for this player. The room
// record is brought to a fixed size: a shorter one is padded with zeros, a longer one is cut, so
// the menu always gets kInviteRecordSize bytes.
void CGUISystem::AddInvite(uint32_t characterId, uint32_t, const char16_t* inviter, uint32_t channelNumber, uint32_t,
                           CNetBytes roomRecord, uint16_t) {
  if (!GuiServices().IsInvitationForMe(static_cast<int32_t>(channelNumber), static_cast<int32_t>(characterId))) return;
  std::array<uint8_t, CStageMenu::kInviteRecordSize> record{};
  if (roomRecord.data) std::memcpy(record.data(), roomRecord.data, std::min<size_t>(roomRecord.size, record.size()));
  if (auto* menu = dynamic_cast<CStageMenu*>(GetStage(GUI_STAGE_MENU))) menu->AddInvite(inviter ? inviter : u"", record.data());
}

// IME, cameras, toon, paths, links

void CGUISystem::SetImeActive(bool on, const BRELGUIX::CWidget* editBox) {
  if (on) {
    BRELGUIX::CWidget comp("ImeCompositionWin");
    if (editBox && comp.IsValid()) {
      const BRELGUIX::SGuiPoint p = editBox->GetAbsPosition();
      const float h = editBox->GetAbsSize().y;
      const float H = comp.GetAbsSize().y;
      // The composition window goes below the edit box if two of its heights still fit above 600,
      // else above the box. With a box at y 560, 20 high, and a window height of 24, 560 + 20 + 48
      // is 628, so it goes to y 512; a box at y 100 would put it at 120.
      if (p.y + h + 2.0f * H > 600.0f) {
        BRELGUIX::SetImeCompWinPos(p.x, p.y - 2.0f * H, H);
      } else {
        BRELGUIX::SetImeCompWinPos(p.x, p.y + h, H);
      }
    }
    // Requests are counted, and only the first "on" and the last "off" switch the IME. When focus
    // passes between two boxes as on, on, off, the count is 1 and the IME stays on.
    if (m_nImeCount++ == 0) BRELGUIX::SetImeActive(true);
    return;
  }
  // An unpaired "off" must not leave the count below zero, or the next
  // "on" would not switch the IME on.
  if (m_nImeCount <= 0) {
    BREL_Print(1, "SetImeActive(false) without a matching (true) ignored\n");
    return;
  }
  if (--m_nImeCount == 0) BRELGUIX::SetImeActive(false);
}

void CGUISystem::PlayCameraAnimation(int camera, const char* animation, bool forward, bool atOnce) {
  if (!m_bActive) {
    // Outside the GUI state no camera runs, so the end is reported at once and a screen waiting
    // for it can go on.
    OnCameraAnimaionOver(camera);
    return;
  }
  // Only camera 0 drives the moving and arrived bits and the menu bar's state. They are set before
  // the node is looked up, so the early report below for a missing node puts them back.
  if (camera == 0) {
    m_nFlags &= ~kFlagCameraArrived;
    m_nFlags |= kFlagCameraMoving;
    if (auto* menu = dynamic_cast<CStageMenu*>(GetStage(GUI_STAGE_MENU))) menu->m_nCameraState = 5;
  }
  char name[32];
  std::snprintf(name, sizeof name, "camera%d_node", camera);
  BrelNode* node = m_pSceneModel ? m_pSceneModel->GetSubNode(name) : nullptr;
  if (!node) {
    // Nothing to animate: report the end now so no busy bit stays set.
    BREL_Print(1, "PlayCameraAnimation: no node \"%s\" in the menu scene\n", name);
    OnCameraAnimaionOver(camera);
    return;
  }
  // CGUICamera::Update counts any running animation on this node, so one left over would keep the
  // camera busy past the new move.
  node->RemoveAllAnimations();
  BrelAnimationController* c = node->CreateAnimation(animation ? animation : "");
  if (c->GetTimeMax() <= 0.0f) {
    // A move without keys never runs, so the camera never sees it end: the
    // GUI state reports it at its next update, as it would a short move.
    if (camera >= 0 && camera < 3) m_abCameraEndPending[camera] = true;
    return;
  }
  // Armed before playing, because a move played at once starts at its end and may never be seen
  // running; the mark still makes the camera report it.
  if (camera >= 0 && camera < 3 && m_pCameras[camera]) m_pCameras[camera]->Arm();
  if (forward) {
    // Moves play at half speed, forward from 0 or backward from the last key. With atOnce the
    // start is the far end: a forward move of length 2 begins at 2 and has nothing left to play.
    c->Play(atOnce ? c->GetTimeMax() : 0.0f)->Speed(0.5f);
  } else {
    c->Play(atOnce ? 0.0f : c->GetTimeMax())->Speed(-0.5f);
  }
}

void CGUISystem::OnCameraAnimaionOver(int camera) {
  // The flags and the menu bar change before the screens are told, so a screen that starts the
  // next camera 0 move from its callback has the last word on them.
  if (camera == 0) {
    m_nFlags &= ~kFlagCameraMoving;
    m_nFlags |= kFlagCameraArrived;
    if (auto* menu = dynamic_cast<CStageMenu*>(GetStage(GUI_STAGE_MENU))) menu->m_nCameraState = 6;
  }
  for (int i = GUI_STAGE_COUNT - 1; i >= 0; --i) {
    // Active screens only; one that is merely visible does not hear of the end.
    if (m_aStages[i].pStage && m_aStages[i].bActive) m_aStages[i].pStage->OnCameraAnimaionOver(camera);
  }
}

// Keeps three places in step: option 4, render state 2 of each existing camera, and the option
// screen's display. Cameras built later read option 4 in their constructor.
void CGUISystem::ApplyToon(int value) {
  GuiServices().ApplyGraphicOption(4, value);
  for (CGUICamera* c : m_pCameras) {
    if (c) c->SetRenderState(2, static_cast<uint32_t>(value));
  }
  if (auto* option = dynamic_cast<CStageOption*>(GetStage(GUI_STAGE_OPTION))) {
    option->OnToonChanged(value);
  }
}

void CGUISystem::SetToonRendering(int value) { ApplyToon(value); }

void CGUISystem::ToggleToonRendering() {
  // Missing cameras count as "off", so a toggle before the scene is built asks for 2.
  const bool off = !m_pCameras[0] || m_pCameras[0]->GetRenderState(2) == 0;
  ApplyToon(off ? 2 : 0);
}

// Returns a reference to a member that the next call rewrites and Close clears; copy it to keep it
// longer.
const std::u16string& CGUISystem::GetInfoIniPath() {
  m_strInfoPath = GuiServices().GetAppDataFolder() + u"\\info.ini";
  return m_strInfoPath;
}

BrelMovieNode* CGUISystem::CreateMovieTexture(const char* path) {
  static bool warmedUp = false;
  // The first call, even with a null path, makes and deletes one movie node; the static flag skips
  // this from then on. The node returned below belongs to the caller.
  if (!warmedUp) {
    warmedUp = true;
    delete new BrelMovieNode("Resource/movie/01000.mpeg", true, true);
  }
  return path ? new BrelMovieNode(path, true, true) : nullptr;
}

bool CGUISystem::OpenLink(const std::string& url) {
  // The address is tested before it reaches the system's opener. Any result other than Refused
  // counts as opened.
  if (!yb::IsOpenableUrl(url)) {
    BREL_Print(1, "Link refused (only http and https open): %s\n", url.c_str());
    return false;
  }
  return yb::OpenUrl(url) != yb::UrlOpenResult::Refused;
}

// Input dispatch

bool CGUISystem::CameraBlocksInput() const { return !m_pCameras[0] || m_pCameras[0]->IsBusy(); }

// Calls one handler, given as a member pointer, on the active screens from the highest slot down.
// A screen that returns 0 has taken the event and ends the walk, so the message box in slot 29
// comes before every screen below it.
int CGUISystem::DispatchToStages(const BREL_UEvent& e, int (CStage::*slot)(const BREL_UEvent&)) {
  for (int i = GUI_STAGE_COUNT - 1; i >= 0; --i) {
    SStageSlot& s = m_aStages[i];
    if (s.pStage && s.bActive && (s.pStage->*slot)(e) == 0) return 0;
  }
  return 1;
}

int CGUISystem::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (CameraBlocksInput()) return 1;
  if (g_pGlobalGUI && g_pGlobalGUI->OnKeyboardKeyUp(e) == 0) return 1;
  if (m_pTutorial && m_pTutorial->OnKeyboardKeyDown(e) == 0) return 1;
  // The dispatch result is dropped: the listener gets 1 whether or not a screen took the key.
  DispatchToStages(e, &CStage::OnKeyboardKeyUp);
  return 1;
}

int CGUISystem::OnKeyboardChar(const BREL_UEvent& e) {
  if (CameraBlocksInput()) return 1;
  if (g_pGlobalGUI && g_pGlobalGUI->OnKeyboardChar(e) == 0) return 1;
  DispatchToStages(e, &CStage::OnKeyboardChar);
  return 1;
}

int CGUISystem::OnMouseMove(const BREL_UEvent& e) {
  if (CameraBlocksInput()) return 1;
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseMove(e) == 0) return 1;
  DispatchToStages(e, &CStage::OnMouseMove);
  return 1;
}

// The release that pressed the message box's OK closed the box before its
// click arrives: that click must not reach the screen behind the box.
bool CGUISystem::MessageOkTookRelease() {
  auto* box = dynamic_cast<CStageMessage*>(GetStage(GUI_STAGE_MESSAGE));
  return box && box->TakeOkRelease();
}

int CGUISystem::OnMouseClick(const BREL_UEvent& e) {
  if (MessageOkTookRelease()) {
    m_bClickConsumed = 0;
    return 1;
  }
  if (CameraBlocksInput()) return 1;
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseClick(e) == 0) return 1;
  if (DispatchToStages(e, &CStage::OnMouseClick) == 0) return 1;
  // The notice board comes last: it gets a click of code 0 that neither a global panel nor a
  // screen took. m_bClickConsumed can hold the click back from it even when every screen answered
  // 1.
  if (!m_bClickConsumed && e.code == 0) NoticeBoardClick(e.x, e.y);
  m_bClickConsumed = 0;
  return 1;
}

int CGUISystem::OnMouseDoubleClick(const BREL_UEvent& e) {
  if (CameraBlocksInput()) return 1;
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseDoubleClick(e) == 0) return 1;
  DispatchToStages(e, &CStage::OnMouseDoubleClick);
  return 1;
}

namespace {
// Every active screen gets a drag, whatever it answers; with the message
// box up only the message box does.
template <class Fn>
void DragToStages(CGUISystem& gui, Fn call) {
  if (gui.m_aStages[GUI_STAGE_MESSAGE].pStage && gui.m_aStages[GUI_STAGE_MESSAGE].bActive) {
    call(gui.m_aStages[GUI_STAGE_MESSAGE].pStage);
    return;
  }
  for (int i = GUI_STAGE_COUNT - 1; i >= 0; --i) {
    if (gui.m_aStages[i].pStage && gui.m_aStages[i].bActive) call(gui.m_aStages[i].pStage);
  }
}
}  // namespace

int CGUISystem::OnMouseDragStart(const BREL_UEvent& e) {
  // Drags are offered to the global panels as plain moves, and a 0 keeps them from the screens.
  // There is no camera test as for clicks, so a drag still reaches its end if the camera starts to
  // move meanwhile.
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseMove(e) == 0) return 1;
  DragToStages(*this, [&](CStage* s) { s->OnMouseDragStart(e); });
  return 1;
}

int CGUISystem::OnMouseDragMove(const BREL_UEvent& e) {
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseMove(e) == 0) return 1;
  DragToStages(*this, [&](CStage* s) { s->OnMouseDragMove(e); });
  return 1;
}

int CGUISystem::OnMouseDragEnd(const BREL_UEvent& e) {
  // The answer is not used here: unlike a click, a drag end goes on to the panels and screens
  // whatever the box says.
  MessageOkTookRelease();
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseMove(e) == 0) return 1;
  DragToStages(*this, [&](CStage* s) { s->OnMouseDragEnd(e); });
  return 1;
}

// Engine state

void CGUISystem::EntryCB() {
  const SGuiServices& svc = GuiServices();
  svc.SetFrameRateControl(false);
  svc.SetRenderRateTarget(20.0f);
  if (m_pRootWidget) m_pRootWidget->SetRoot();
  BRELGUIX::SetupBrel2DView(m_p3DView);
  svc.SetScene(m_pScene);
  svc.AttachCursor(m_p3DView);
  if (m_pListener && !m_pListener->IsRegistered()) m_pListener->Register();
  // Must be set before any screen is shown, since RefreshStages returns at once while it is false.
  m_bActive = true;
  bool replayBack = false;
  // The first entry opens slot 0 with state 0. Later entries resume every screen and show the
  // slots with the flags they had at exit, so the player comes back to the screen they left.
  if (m_bFirstEntry) {
    svc.SetGameModeKind(0);
    svc.ClearLogoutFlag();
    m_nPreviousStage = m_nCurrentStage;
    m_nCurrentStage = 0;
    m_bFirstEntry = false;
    m_aStages[0].bVisible = true;
    m_aStages[0].bActive = true;
    if (m_aStages[0].pStage) m_aStages[0].pStage->SetState(0);
    RefreshStages();
  } else {
    for (SStageSlot& s : m_aStages) {
      if (s.pStage) s.pStage->ResumeCB();
    }
    for (int i = GUI_STAGE_COUNT - 1; i >= 0; --i) {
      if (m_aStages[i].pStage) m_aStages[i].pStage->Show(m_aStages[i].bVisible, m_aStages[i].bActive);
    }
    replayBack = svc.GetReplayFlag();
    // ExitCB tests the same flag on the way into a replay. It is cleared here after the replay
    // screen is reopened, so the next ordinary entry does not open it again.
    if (replayBack) {
      m_aStages[GUI_STAGE_REPLAY].bVisible = true;
      m_aStages[GUI_STAGE_REPLAY].bActive = true;
      m_nFlags |= 0x10000;
      if (m_aStages[GUI_STAGE_REPLAY].pStage) m_aStages[GUI_STAGE_REPLAY].pStage->SetState(-1);
      RefreshStages();
      svc.SetReplayFlag(false);
      svc.LoadSettingTable();
    }
  }
  svc.OpenDebugWindows();
  svc.SetupImeWindows();
  BREL_SetBackgroundColor("test", 0.0f, 0.58f, 0.96f, 1.0f);
  BRELGUIX::SetImeActive(false);
  m_nFlags &= ~kModalMask;
  // The replay browser shown again after a playback stays an open pop-up:
  // with its bit cleared the bar took clicks over it and the screens they
  // opened left it behind, so closing them showed an empty floor.
  if (replayBack) m_nFlags |= StageFlagBit(GUI_STAGE_REPLAY);
  svc.PlayBgmByName("GUI");
  svc.PlayCurrentBgm(1);
  // Close detaches the global panels from this root again before it destroys it.
  if (g_pGlobalGUI && m_pRootWidget) g_pGlobalGUI->AttachRoot(*m_pRootWidget);
}

void CGUISystem::MainCB() {
  const SGuiServices& svc = GuiServices();
  for (int i = 0; i < 3; ++i) {
    if (!m_abCameraEndPending[i]) continue;
    // Cleared before the report: a screen may start another move without keys on this camera from
    // its callback, and that one then waits for the next pass.
    m_abCameraEndPending[i] = false;
    OnCameraAnimaionOver(i);
  }
  if (svc.GetKeyTrigger(63) == 2) ToggleToonRendering();
  int kind = 0;
  if (svc.TakeDisconnection(kind)) {
    // Kind 1 takes text 231, every other kind 230.
    ShowSystemMessageW(svc.GetResString(kind == 1 ? 231 : 230), svc.GetMessageFont().c_str());
  }
  ScrollBackground();
  if (svc.IsRequestPending()) {
    m_nFlags |= kFlagRequestPending;
  } else {
    m_nFlags &= ~kFlagRequestPending;
  }
  if (m_pTutorial) m_pTutorial->Update();
  // Updates run from slot 0 upward, against the order of input. The flag is read as the loop
  // arrives, so a screen that opens a higher slot gets that slot updated in the same pass.
  for (SStageSlot& s : m_aStages) {
    if (s.pStage && s.bActive) s.pStage->Update();
  }
  if (g_pGlobalGUI) g_pGlobalGUI->Update();
  UpdateCoverFade();
  // A negative time means nothing is being measured. The line is written once, at the first pass
  // with camera 0 at rest, and the microseconds are divided by 1000: 2500000 gives 2500 ms.
  if (m_llMatchReturnedUs >= 0 && !CameraBlocksInput()) {
    BREL_Print("menus: screen %d drawn %lld ms after the match's end\n", m_nCurrentStage,
               static_cast<long long>((BREL_GetClock().NowUs() - m_llMatchReturnedUs) / 1000));
    m_llMatchReturnedUs = -1;
  }
  if (m_llLoginAnsweredUs >= 0 && m_nCurrentStage == GUI_STAGE_CHARACTER && !CameraBlocksInput()) {
    BREL_Print("character screen: drawn %lld ms after the login answer\n",
               static_cast<long long>((BREL_GetClock().NowUs() - m_llLoginAnsweredUs) / 1000));
    m_llLoginAnsweredUs = -1;
  }
  // The menu scene is the game system's current scene: the network's game
  // step advances it once per step, so it is not updated here as well.
}

void CGUISystem::ShutCB() {
  // Every screen is told, active or not, before the state moves on.
  for (SStageSlot& s : m_aStages) {
    if (s.pStage) s.pStage->ShutCB();
  }
  NextStep();
}

void CGUISystem::ExitCB() {
  const SGuiServices& svc = GuiServices();
  svc.DetachCursor();
  // Keeps the screen objects and their slot flags, which the next EntryCB resumes from; the scene
  // and widgets are built anew.
  Close(true);
  // A replay goes before the chosen game mode: it sets the mode to 1 itself and asks for loading
  // state 8. Otherwise modes 2, 3 and 4 lead to single rooms 1, 2 and 3, and a mode such as 0
  // schedules nothing.
  if (svc.GetReplayFlag()) {
    svc.SetGameModeKind(1);
    svc.ClearReplayMatchSetup();
    svc.ScheduleLoadingState(8, true);
    svc.ClearPendingNetEvents();
  } else {
    switch (svc.GetGameModeKind()) {
      case 1: svc.ScheduleLoadingState(-1, false); break;
      case 2: svc.ScheduleSingleRoom(1); break;
      case 3: svc.ScheduleSingleRoom(2); break;
      case 4: svc.ScheduleSingleRoom(3); break;
      default: break;
    }
  }
  // From here on RefreshStages does nothing and camera moves report their end at once.
  m_bActive = false;
}

// Scene build

void CGUISystem::CreateResources() {
  GuiServices().ReplaceOptionBits(4, 2, 1);
  BrelResourceGroupManager& rg = BrelResourceGroupManager::GetSingleton();
  rg.CreateResourceGroup(kResourceGroup);
  rg.AddResourceLocation("./Resource/gui/", "FileSystem", kResourceGroup, true);
  rg.AddResourceLocation(GuiServices().GetResourceRoot() + "/gui/", "FileSystem", kResourceGroup, true);
  rg.AddResourceLocation("./Resource/tempboard/", "FileSystem", kResourceGroup, true);
  rg.LoadResourceGroup(kResourceGroup);
}

void CGUISystem::DestroyResources() {
  BrelResourceGroupManager& rg = BrelResourceGroupManager::GetSingleton();
  // Close also runs when no build has happened or the group is already gone, so its existence is
  // tested first.
  if (rg.IsExistsResourceGroup(kResourceGroup)) rg.DestroyResourceGroup(kResourceGroup);
}

void CGUISystem::BuildBackground() {
  const float W = static_cast<float>(GuiServices().GetScreenWidth());
  const float H = static_cast<float>(GuiServices().GetScreenHeight());
  for (int i = 0; i < 2; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "gui/cloud%d", i);
    Brel2DRect* r = new Brel2DRect(name);
    r->SetShader(name);
    r->SetAlignment(0);
    r->SetRenderLayer(0);
    r->SetUV(0.0f, 0.0f, 1.5625f, 1.0f);
    m_p3DView->AddChild(r);
    m_pClouds[i] = r;
  }
  // Heights are given for a screen 600 high and scaled, with y negative downward. At H 600 this
  // cloud band spans -1 to -356, at H 1200 it spans -2 to -712.
  m_pClouds[0]->SetXY(0.0f, -H / 600.0f, W, -356.0f * H / 600.0f);
  m_pClouds[1]->SetXY(0.0f, -150.0f * H / 600.0f, W, -406.0f * H / 600.0f);
  m_pCover = new Brel2DRect("LoadingCover");
  m_pCover->SetXY(0.0f, 0.0f, W, -H);
  m_pCover->SetShader("common/fade_in_out");
  m_pCover->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
  m_pCover->SetRenderLayer(1000);
  // StartCoverFade may have run before the cover existed; the new cover picks up the fading flag
  // it left.
  m_pCover->EnableRender(m_bFading);
  m_pCover->EnableUpdate(m_bFading);
  m_p3DView->AddChild(m_pCover);
  m_pSceneModel = new BrelModelNode(BrelString("scene.tsm"));
  if (BrelNode* earth = m_pSceneModel->GetSubNode("earth")) {
    earth->CreateAnimation("earth")->Loop(true)->Play(0.0f);
  }
  // The view and camera 0 must exist by now, so this step has to follow the two steps that make
  // them.
  m_pCameras[0]->AddChild(m_pSceneModel);
}

void CGUISystem::BuildStage(int slot) {
  SStageSlot& s = m_aStages[slot];
  if (!s.pStage) return;
  s.pStage->LoadLayout(m_bFirstEntry, kRootWidget);
  s.pStage->Init();
  for (int part = 0; part < CStage::kScenePartCount; ++part) {
    // A scene part hangs under the camera with the same number, so kScenePartCount must not exceed
    // the number of cameras. The scene then owns these nodes.
    if (BrelNode* root = s.pStage->GetScenePart(part).root) m_pCameras[part]->AddChild(root);
  }
  if (BrelNode* root2d = s.pStage->GetRootNode()) m_p3DView->AddChild(root2d);
  // Only the first build resets the flags; a rebuild after a match keeps them, so EntryCB can show
  // the same screens again. EntryCB, not the build, ends the first-entry state.
  if (m_bFirstEntry) {
    s.bVisible = false;
    s.bActive = false;
  }
}

int CGUISystem::BuildScene() {
  // Each call does one step and returns its number, and -1 once the build is complete, so the
  // caller repeats it until then. The counter rests at -1 between builds, which makes the first
  // call step 0. Later steps use what earlier ones made: screens need the root widget, the 2D view
  // and the cameras.
  ++m_nLoadStep;
  const int step = m_nLoadStep;
  if (step == 0) {
    if (m_pScene || m_pRootWidget) {
      // A build always makes everything anew; what an earlier build left
      // goes first, or it would be lost (and "gui_root" refused).
      BREL_Print(1, "GUI scene built again without teardown: the old one is closed first\n");
      Close(true);
    }
    CreateResources();
  } else if (step == 1) {
    m_pScene = new BrelScene;
    m_pScene->SetAmbientLight(BrelColor(1.0f, 1.0f, 1.0f, 1.0f));
    delete m_pRootWidget;
    m_pRootWidget = new BRELGUIX::CWidget("DefaultWindow", kRootWidget);
    m_p3DView = new Brel2DView(BrelString("GUI_3D_VIEW"));
    m_p3DView->SetProjectionMode(3);
    m_pScene->AddChild(m_p3DView);
  } else if (step == 2) {
    for (int i = 0; i < 3; ++i) {
      m_pCameras[i] = new CGUICamera(i);
      m_pCameras[i]->SetAspect(1.3333334f);
      m_pCameras[i]->SetFov(40.0f);
      m_pScene->AddChild(m_pCameras[i]);
    }
  } else if (step == 3) {
    BuildBackground();
  } else if (step >= 4 && step <= 29) {
    // Steps 4 to 29 load schemes 0 to 25; step 29, for example, loads GUI_scheme25.xml.
    BRELGUIX::LoadScheme(MenuSchemePath(step - 4).c_str());
  } else if (step >= 30 && step <= 59) {
    // Steps 30 to 59 build slots 0 to 29, one screen a call.
    BuildStage(step - 30);
  } else if (step == 60) {
    NoticeBoard().Build(std::string(CNoticeBoard::kFolder) + "TempBoard.xml", GuiServices().GetMessageFont());
  } else if (step >= kLastLoadStep) {
    // One line for the whole build: a line a step would be one a frame
    // through the logo.
    BREL_Print("menus built in %d loading steps\n", step);
    m_nLoadStep = -1;
    return -1;
  }
  return m_nLoadStep;
}

void CGUISystem::ScrollBackground() {
  // The counter wraps at 2000, where the first cloud has moved by 2000 * 0.0005 = 1 texture width
  // and the second by 2. Both are whole widths, so a repeating texture shows no jump. Speed
  // depends on the number of updates, not on elapsed time.
  m_nScrollCounter = (m_nScrollCounter + 1) % 2000;
  const float c = static_cast<float>(m_nScrollCounter);
  if (m_pClouds[0]) m_pClouds[0]->SetUV(0.0005f * c, 0.0f, 0.0005f * c + 1.5625f, 1.0f);
  if (m_pClouds[1]) m_pClouds[1]->SetUV(0.001f * c, 0.0f, 0.001f * c + 1.5625f, 1.0f);
}

void CGUISystem::NoteMatchReturned() { m_llMatchReturnedUs = BREL_GetClock().NowUs(); }
void CGUISystem::NoteLoginAnswered() { m_llLoginAnsweredUs = BREL_GetClock().NowUs(); }

// Starts the cover fully black, or with false takes it away at once. It also works before the
// cover exists, since BuildBackground reads the flag.
void CGUISystem::StartCoverFade(bool on) {
  m_bFading = on;
  m_fFadeAlpha = 1.0f;
  if (m_pCover) {
    m_pCover->EnableRender(on);
    m_pCover->EnableUpdate(on);
  }
}

void CGUISystem::UpdateCoverFade() {
  if (m_bFading) {
    // Each update takes off a thirtieth, so the fade lasts about 30 updates, however long they
    // take.
    m_fFadeAlpha -= 0.033333335f;
    if (m_pCover) m_pCover->SetColor(0.0f, 0.0f, 0.0f, m_fFadeAlpha);
    if (m_fFadeAlpha <= 0.0f) {
      m_bFading = false;
      BREL_Print("GUI: the cover over the menus is off\n");
    }
  }
  // Runs after the alpha step, so the cover goes off in the same pass in which its alpha reaches
  // zero.
  if (m_pCover) {
    m_pCover->EnableRender(m_bFading);
    m_pCover->EnableUpdate(m_bFading);
  }
}

// Teardown

void CGUISystem::Close(bool keepScreens) {
  const SGuiServices& svc = GuiServices();
  m_strInfoPath.clear();
  m_nMailIndicator = 3;
  if (g_pGlobalGUI) {
    if (CTipsPanel* tips = g_pGlobalGUI->GetTipsPanel()) tips->ClearTip();
    // The global panels outlive this root, so they are detached while it still exists; it is
    // destroyed further down.
    if (m_pRootWidget) g_pGlobalGUI->DetachRoot(*m_pRootWidget);
  }
  for (SStageSlot& s : m_aStages) {
    if (s.pStage) s.pStage->OnClose();
  }
  svc.CloseImeWindows();
  svc.CloseDebugWindows();
  BRELGUIX::CloseBrel2DView();
  // Only a request: the listener object stays until the end of a full close, and EntryCB registers
  // it again if it is no longer registered.
  if (m_pListener) m_pListener->RequestUnregister();
  if (m_pRootWidget) {
    m_pRootWidget->Destroy();
    delete m_pRootWidget;
    m_pRootWidget = nullptr;
  }
  for (int i = 0; i < kSchemeCount; ++i) {
    char name[32];
    // Schemes are unloaded by their name, "Scheme_gui_0" and up, not by the file path that loaded
    // them.
    std::snprintf(name, sizeof name, "Scheme_gui_%d", i);
    BRELGUIX::UnloadScheme(name);
  }
  DestroyResources();
  // The scene takes every node below it, the screens' roots included; the
  // screens must not keep pointing at them.
  for (SStageSlot& s : m_aStages) {
    if (s.pStage) s.pStage->ForgetSceneNodes();
  }
  if (m_pTutorial) m_pTutorial->ForgetSceneNodes();
  // EntryCB gave this scene to the services, so they must let go of it before it is deleted.
  svc.ForgetScene(m_pScene);
  delete m_pScene;
  m_pScene = nullptr;
  // These nodes went with the scene, so their pointers are only cleared, not deleted. Null cameras
  // are also what makes CameraBlocksInput hold input back until the next build.
  m_p3DView = nullptr;
  m_pClouds[0] = m_pClouds[1] = nullptr;
  m_pCameras[0] = m_pCameras[1] = m_pCameras[2] = nullptr;
  m_pSceneModel = nullptr;
  m_pCover = nullptr;
  svc.ReleaseItemIconSchemes();
  // ExitCB and a repeated build stop here and keep the screens, tutorial and listener; the
  // destructor goes on and deletes them.
  if (keepScreens) return;
  for (SStageSlot& s : m_aStages) {
    delete s.pStage;
    s.pStage = nullptr;
  }
  delete m_pTutorial;
  m_pTutorial = nullptr;
  delete m_pListener;
  m_pListener = nullptr;
}

