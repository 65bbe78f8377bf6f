/*
 * Connects the network client's view interfaces to the GUI stages, game modes, single-player room
 * and loading state. A reply asks a view for its target, and the view finds it through the global
 * pointers at the time of the call, so a stage or mode that has been replaced is not held on to.
 * Null means that there is nothing to notify at the moment. For some slots a missing screen is
 * also logged, once per name, through CNotBuiltScreens. InstallGameClientScreens registers the
 * builder that creates the views and plugs them into a client.
 */
#include "system/GameClientScreens.h"

#include "Engine/app/BrelOutput.h"
#include "data/GameDataManager.h"
#include "gui/hud/MatchPresentation.h"
#include "gui/community/ChatPanel.h"
#include "gui/community/ClubEventsView.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/front/StageCharacter.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageMailbox.h"
#include "gui/front/StageMenu.h"
#include "gui/front/StagePlayerList.h"
#include "gui/room/StageRoomlist.h"
#include "gui/room/StageRoom.h"
#include "loading/LoadingState.h"
#include "gui/front/StageQuest.h"
#include "loading/SingleRoom.h"
#include "mode/GameMode.h"
#include "mode/MissionMode.h"
#include "mode/ModeRegistry.h"
#include "mode/PracticeMode.h"
#include "mode/QuestMode.h"
#include "net/client/InventoryHandlers.h"
#include "system/LoginDialog.h"

namespace {

// The pointer is tested first, so a reply that arrives before the GUI system exists finds the GUI
// inactive.
bool GuiActive() { return g_pGUISystem && g_pGUISystem->m_bActive; }

std::string MessageFont() { return GuiServices().GetMessageFont(); }

// The string-table text of the id a handler names.
std::u16string Text(int id) { return GuiServices().GetResString(id); }

// A text with its one "%d" replaced by a number; the text is never used
// as a format.
std::u16string WithNumber(int id, int value) {
  std::u16string text = Text(id);
  // Only the first "%d" is replaced: "Wait %d s" with 5 becomes "Wait 5 s". A text without the
  // marker comes back unchanged.
  const size_t at = text.find(u"%d");
  if (at != std::u16string::npos) {
    const std::string number = std::to_string(value);
    text.replace(at, 2, std::u16string(number.begin(), number.end()));
  }
  return text;
}

void ClearGuiWaitBits(int bits) {
  // Clears the given bits and keeps the others: flags 7 with bits 2 become 5. The cast makes the
  // complement an unsigned value.
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~static_cast<uint32_t>(bits);
}

int ModeKind() { return g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0; }

// The GUI state's room screen (slot 4), when it exists.
CStageRoom* RoomStage() {
  // dynamic_cast gives null for an empty slot as well as for a stage of another class, so callers
  // need only one null check.
  return g_pGUISystem ? dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(GUI_STAGE_ROOM)) : nullptr;
}

// The GUI state's player list (slot 14), when it exists.
CStagePlayerList* PlayerListStage() {
  return g_pGUISystem ? dynamic_cast<CStagePlayerList*>(g_pGUISystem->GetStage(GUI_STAGE_PLAYERLIST)) : nullptr;
}

}  // namespace

// The same stage also answers CClientGuiView::PlayerList, there through its events interface.
IStagePlayerListView* CClientCharacterScreens::PlayerList() { return PlayerListStage(); }

IStageRoomlistView* CClientCharacterScreens::Roomlist() {
  return g_pGUISystem ? dynamic_cast<CStageRoomlist*>(g_pGUISystem->GetStage(GUI_STAGE_ROOMLIST)) : nullptr;
}

// The nullptr_t result converts to any interface pointer, so Screen, RunningModeBar and SlotScreen
// can return it directly. insert().second is true only for a name not yet in the set, which keeps
// repeated replies from filling the log.
std::nullptr_t CNotBuiltScreens::Report(const char* name) {
  if (m_reported.insert(name).second)
    BREL_Print("%s is not built yet: the network replies for it change no screen\n", name);
  return nullptr;
}

// ---- GUI state and chat panel ----

IStageClubEvents* CClientGuiView::Club() { return ClubEventsView(); }

IStagePlayerListEvents* CClientGuiView::PlayerList() { return PlayerListStage(); }

IStageRoomEvents* CClientGuiView::Room() { return RoomStage(); }

bool CClientGuiView::IsActive() const { return GuiActive(); }

bool CClientGuiView::IsStageOpen(int slot) const { return g_pGUISystem && g_pGUISystem->IsStageVisible(slot); }

int CClientGuiView::CurrentStage() const { return g_pGUISystem ? g_pGUISystem->m_nCurrentStage : -1; }

void CClientGuiView::ClearWaitBits(int bits) { ClearGuiWaitBits(bits); }

void CClientGuiView::ShowMessageW(int stringId) {
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(Text(stringId), MessageFont().c_str());
}

void CClientGuiView::ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) {
  // The cast keeps the 32 bits and changes only the sign reading: 0xFFFFFFFF arrives as -1.
  if (g_pGUISystem) g_pGUISystem->ShowAttributeMessage(static_cast<int32_t>(itemId), valueCount, first, second);
}

void CClientGuiView::AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue,
                                int lineKind, int extra) {
  CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr;
  // Without a global GUI or chat panel the line is dropped and not kept for later. A null name or
  // text is replaced by an empty one before the panel sees it.
  if (chat) chat->AddMessage(senderId, name ? name : u"", text ? text : u"", lengthValue, lineKind, extra);
}

void CClientGuiView::OnMSG_MsgNameError(const char16_t*) {
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->OnMSG_MsgNameError();
}

IStageMailboxEvents* CClientGuiView::Mailbox() {
  return g_pGUISystem ? dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)) : nullptr;
}

IStageFriendListEvents* CClientGuiView::FriendList() {
  return g_pGUISystem ? dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
}

// ---- Modes, single-player room, loading state, system messages ----

bool CClientWorldView::IsGuiActive() const { return GuiActive(); }

int CClientWorldView::CurrentModeKind() const { return ModeKind(); }

// The four modes are separate globals, so each kind needs its own test. GameModeRunning has to
// agree before a pointer is handed out: a mode that exists but is not running gives null, and so
// does a kind without a test here.
IGameModeView* CClientWorldView::RunningMode(int kind) {
  if (kind == kModeNormal && GameModeRunning(kind)) return g_pGameMode;
  if (kind == kModeMission && GameModeRunning(kind)) return g_pMissionMode;
  if (kind == kModeQuest && GameModeRunning(kind)) return g_pQuestMode;
  if (kind == kModePractice && GameModeRunning(kind)) return g_pPracticeMode;
  return nullptr;
}

// The quest screen of slot 18, when the GUI system exists.
IStageQuestView* CClientCharacterScreens::Quest() {
  return g_pGUISystem ? dynamic_cast<CStageQuest*>(g_pGUISystem->GetStage(18)) : nullptr;
}

// The mission replies go to the mission mode once its world is built: it
// asks for the mission states while the loading state builds it.
IMissionModeView* CClientWorldView::RunningMissionMode() {
  // A mission mode with neither an active match nor a built world gives null, so replies that come
  // earlier than that find no target.
  return g_pMissionMode && (g_pMissionMode->MatchActive() || g_pMissionMode->WorldBuilt()) ? g_pMissionMode : nullptr;
}

// The paid quest end's refresh asks the quest mode whether it runs or not.
IQuestModeView* CClientWorldView::QuestMode() { return g_pQuestMode; }

// Without a single room the answer is false, the same as for a room with no request under way.
bool CClientWorldView::SingleRoomBusy() const { return g_pSingleRoom && g_pSingleRoom->m_bRequestInProgress; }

void CClientWorldView::AbortSingleRoom() {
  if (g_pSingleRoom) g_pSingleRoom->Abort();
}

bool CClientWorldView::IsLoadingOpen() const { return g_pLoadingState && g_pLoadingState->m_bOpen; }

void CClientWorldView::ShowSystemMessageW(int stringId) {
  if (g_pGUISystem) g_pGUISystem->ShowSystemMessageW(Text(stringId), MessageFont().c_str());
}

void CClientWorldView::ShowSystemMessageFormatted(int stringId, int value) {
  if (g_pGUISystem) g_pGUISystem->ShowSystemMessageW(WithNumber(stringId, value), MessageFont().c_str());
}

void CClientWorldView::ShowSystemMessage(const char* text) {
  if (g_pGUISystem) g_pGUISystem->ShowSystemMessage(text ? text : "", MessageFont().c_str());
}

// ---- The event task's screens ----

bool CClientEventTargets::IsGuiActive() const { return GuiActive(); }

// Maps an event screen to its GUI slot. A value without a case gives -1, which IsOpen and Screen
// test before they touch the GUI system, so a new enumerator stays without a screen until it gets
// a case here.
int CClientEventTargets::Slot(EEventScreen screen) {
  switch (screen) {
    case EEventScreen::ItemStore: return GUI_STAGE_ITEMSTORE;
    case EEventScreen::Lottery: return GUI_STAGE_LOTTERY;
    case EEventScreen::ActionCoach: return GUI_STAGE_ACTIONCOACH;
    case EEventScreen::CommonShop: return GUI_STAGE_COMMON_SHOP;
    case EEventScreen::Cloth: return GUI_STAGE_CLOTH;
    case EEventScreen::Backpack: return GUI_STAGE_BACKPACK;
    case EEventScreen::Emblem: return GUI_STAGE_EMBLEM;
    case EEventScreen::Mailbox: return GUI_STAGE_MAILBOX;
    case EEventScreen::Skill: return GUI_STAGE_SKILL;
    case EEventScreen::RoomCloth: return GUI_STAGE_ROOM_CLOTH;
    case EEventScreen::RoomSkill: return GUI_STAGE_ROOM_SKILL;
    case EEventScreen::RoomItem: return GUI_STAGE_ROOM_ITEM;
    case EEventScreen::LevelUp: return GUI_STAGE_TC;
    default: return -1;
  }
}

bool CClientEventTargets::IsOpen(EEventScreen screen) const {
  const int slot = Slot(screen);
  return slot >= 0 && g_pGUISystem && g_pGUISystem->IsStageVisible(slot);
}

int CClientEventTargets::ShopKind() const { return g_pGUISystem ? g_pGUISystem->m_nShopKind : 0; }

void CClientEventTargets::ClearWaitBits(int bits) { ClearGuiWaitBits(bits); }

// Finds the stage that takes a screen's item events. The stage in the slot counts only if it
// implements IItemEventScreen; otherwise the screen's name is logged once and the result is null.
IItemEventScreen* CClientEventTargets::Screen(EEventScreen screen) {
  // Indexed by the enumerator's number, so the order has to follow EEventScreen: a new enumerator
  // needs its name at the same position.
  static const char* const kNames[] = {"The item store", "The lottery",  "The action coach", "The item shop",
                                       "The wardrobe",   "The backpack", "The emblem screen", "The mailbox",
                                       "The skill screen", "The room's costume panel", "The room's skill panel",
                                       "The room's item panel", "The level-up screen"};
  const int i = static_cast<int>(screen);
  // Keeps the index inside kNames, which therefore needs at least Count entries. Count itself
  // returns null here without a log line.
  if (i < 0 || i >= static_cast<int>(EEventScreen::Count)) return nullptr;
  // A built screen of the slot takes its events.
  const int slot = Slot(screen);
  if (g_pGUISystem && slot >= 0)
    if (auto* built = dynamic_cast<IItemEventScreen*>(g_pGUISystem->GetStage(slot))) return built;
  // Also reached when there is no GUI system, whereas SlotScreen returns null in that case without
  // logging.
  return m_log.Report(kNames[i]);
}

namespace {

// The running match's side of the item replies: a drop the match asked for
// takes the item out of the current character's inventory; a refused drop
// changes nothing.
class CRunningModeItemEvents : public IItemEventScreen {
 public:
  void OnDropItemOK(int32_t character, uint32_t serial) override {
    SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    // The reply may arrive after the player has changed characters: a drop for character 7 while 9
    // is current leaves the inventory of 9 alone.
    if (r == nullptr || r->GetCharacterId() != character) return;
    CInventoryHandlers::RemoveItem(*r, serial);
    BREL_Print("match: item %u dropped from character %d\n", serial, character);
  }
};

}  // namespace

IItemEventScreen* CClientEventTargets::RunningMode() {
  // One object can serve all matches because it has no state and looks up the current character on
  // each reply. Being static, it stays valid even if a caller keeps the pointer past the end of
  // the match.
  static CRunningModeItemEvents events;
  return GameModeRunning(ModeKind()) ? &events : nullptr;
}

IItemEventScreen* CClientEventTargets::RunningModeBar() {
  // Having no bar outside a running match is normal, so this returns before the report at the end.
  if (!GameModeRunning(ModeKind())) return nullptr;
  // The running match's in-match panel 0 takes the item replies.
  if (g_pMatchPresentation && g_pMatchPresentation->Panels())
    if (auto* bar = dynamic_cast<IItemEventScreen*>(g_pMatchPresentation->Panels()->Get(CInMatchPanels::kSpecialBar)))
      return bar;
  // Reached during a match when the presentation or its panels do not exist, or when the panel
  // does not take item events.
  return m_log.Report("The special-action bar");
}

// ---- Lobby, room list, room, single-player room and loading screens ----

bool CClientRoomScreens::IsGuiActive() const { return GuiActive(); }

int CClientRoomScreens::CurrentModeKind() const { return ModeKind(); }

bool CClientRoomScreens::SingleRoomBusy() const { return g_pSingleRoom && g_pSingleRoom->m_bRequestInProgress; }

IRoomModeView* CClientRoomScreens::RunningMode(int kind) {
  return RunningRoomMode(kind);
}

IStageRoomView* CClientRoomScreens::Room() { return RoomStage(); }

// The room is returned whether or not a request is in progress; SingleRoomBusy answers that
// question.
ISingleRoomView* CClientRoomScreens::SingleRoom() {
  return g_pSingleRoom;
}

ILoadingStateView* CClientRoomScreens::Loading() {
  return g_pLoadingState;
}

void CClientRoomScreens::AddInvite(uint32_t a, uint32_t b, const char16_t* name, uint32_t c, uint32_t d,
                                   CNetBytes data, uint16_t e) {
  // Without a GUI system the invite is dropped and not kept for later.
  if (g_pGUISystem) g_pGUISystem->AddInvite(a, b, name, c, d, data, e);
}

// The character screen of the GUI state's slot 1 (none before the GUI state).
static CStageCharacter* CharacterStage() {
  return g_pGUISystem ? dynamic_cast<CStageCharacter*>(g_pGUISystem->GetStage(GUI_STAGE_CHARACTER)) : nullptr;
}

// This events interface and the view interface below lead to the same stage, so what one changes
// the other sees.
IStageCharacterEvents* CClientGuiView::Character() { return CharacterStage(); }

IStageCharacterView* CClientCharacterScreens::Character() { return CharacterStage(); }

// A built screen of a slot that takes the replies of an interface; the
// placeholder of a slot not built yet is reported once.
template <class T>
static T* SlotScreen(CNotBuiltScreens& log, int slot, const char* name) {
  // Returns before the report on purpose: a reply that comes before the GUI system exists would
  // otherwise use up the single log line for this name.
  if (!g_pGUISystem) return nullptr;
  // T is an interface and not a stage class, so any stage that implements it will do, and the
  // stage's own header is not needed here.
  if (auto* built = dynamic_cast<T*>(g_pGUISystem->GetStage(slot))) return built;
  return log.Report(name);
}

IStageCommonShopEvents* CClientGuiView::CommonShop() {
  return SlotScreen<IStageCommonShopEvents>(m_log, GUI_STAGE_COMMON_SHOP, "The item shop");
}
IStageItemStoreEvents* CClientGuiView::ItemStore() {
  return SlotScreen<IStageItemStoreEvents>(m_log, GUI_STAGE_ITEMSTORE, "The item store");
}
IStageActionCoachEvents* CClientGuiView::ActionCoach() {
  return SlotScreen<IStageActionCoachEvents>(m_log, GUI_STAGE_ACTIONCOACH, "The action coach");
}
IStageBackpackEvents* CClientGuiView::Backpack() {
  return SlotScreen<IStageBackpackEvents>(m_log, GUI_STAGE_BACKPACK, "The backpack");
}
IStageClothEvents* CClientGuiView::Cloth() {
  return SlotScreen<IStageClothEvents>(m_log, GUI_STAGE_CLOTH, "The wardrobe");
}
IStageMenuEvents* CClientGuiView::Menu() { return SlotScreen<IStageMenuEvents>(m_log, GUI_STAGE_MENU, "The main menu bar"); }

// The leading :: selects the free function. Without it the name would resolve to this member,
// which would call itself without end; the same holds for ReportLoginProgress.
void CClientLoginDialogReports::ReportLoginStatus(int status, int code, int extra) {
  ::ReportLoginStatus(status, code, extra);
}

void CClientLoginDialogReports::ReportLoginProgress(int position) { ::ReportLoginProgress(position); }

namespace {

// Creates the views as members of one object and gives the client plain pointers to them. The
// returned unique_ptr is their only owner, so it has to live for as long as the client uses them.
// Returning it moves the pointer and not the object, which keeps the registered addresses valid.
std::unique_ptr<IGameClientViews> BuildGameClientScreens(CGameClient& client) {
  auto views = std::make_unique<SGameClientScreens>();
  client.SetLoginDialog(&views->loginDialog);
  // One object is registered twice, as GUI state view and as chat panel, so both roles share its
  // state.
  client.SetGuiStateView(&views->gui);
  client.SetChatPanel(&views->gui);
  client.SetGameWorld(&views->world);
  client.SetCharacterScreens(&views->characters);
  client.SetEventTargets(&views->events);
  client.SetRoomScreens(&views->rooms);
  return views;
}

}  // namespace

// Hands over the builder without calling it; the views come into being when it is called with a
// client.
void InstallGameClientScreens() { SetGameClientViewsBuilder(&BuildGameClientScreens); }
