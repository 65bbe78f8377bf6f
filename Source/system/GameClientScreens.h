#pragma once
// What the game client's handlers reach in the running program: the GUI
// state (its open screens, wait bits, messages and invitations), the chat
// panel of the global panels, the game modes, the single-player room and
// the loading state, each looked up through its global pointer when a
// reply arrives (a piece that does not exist yet is skipped).
//
// The chat panel, the friend list, the mailbox and the club screen take
// their replies; the other screens whose replies these handlers deliver are
// not built yet (their slots hold empty screens): asking for one logs once
// that it is not built and hands out no screen, so the reply changes the
// client's own state (the account, the flags) and nothing on screen. Texts the server sends for the
// player (string-table messages, system messages, chat lines) are shown
// through the GUI state's message services and the chat panel. Main thread
// only.
#include <set>
#include <string>

#include "net/client/GameClient.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/RoomScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

// The screens reported as not built yet, each once.
class CNotBuiltScreens {
 public:
  // Logs once per name; null, for the getters to hand out.
  std::nullptr_t Report(const char* name);
  const std::set<std::string>& Reported() const { return m_reported; }

 private:
  std::set<std::string> m_reported;
};

// The GUI state and the chat panel, for the item, shop and community replies.
class CClientGuiView : public IGuiStateView, public IChatPanelView {
 public:
  explicit CClientGuiView(CNotBuiltScreens& log) : m_log(log) {}
  bool IsActive() const override;
  bool IsStageOpen(int slot) const override;
  int CurrentStage() const override;
  void ClearWaitBits(int bits) override;
  void ShowMessageW(int stringId) override;
  void ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) override;
  IStageCharacterEvents* Character() override;
  IStageCommonShopEvents* CommonShop() override;
  IStageItemStoreEvents* ItemStore() override;
  IStageActionCoachEvents* ActionCoach() override;
  IStageBackpackEvents* Backpack() override;
  IStageRoomEvents* Room() override;
  IStageClothEvents* Cloth() override;
  IStageMenuEvents* Menu() override;
  IStageMailboxEvents* Mailbox() override;
  IStageFriendListEvents* FriendList() override;
  IStagePlayerListEvents* PlayerList() override;
  // The club list is kept by the club screen; its other results are logged.
  IStageClubEvents* Club() override;

  // Each line goes to the chat panel, which formats and routes it.
  void AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue, int lineKind,
                  int extra) override;
  void OnMSG_MsgNameError(const char16_t* name) override;

 private:
  CNotBuiltScreens& m_log;
};

// The modes, the single-player room, the loading state and the system
// messages of the login, connection-loss and character handlers.
class CClientWorldView : public IGameClientWorld {
 public:
  bool IsGuiActive() const override;
  int CurrentModeKind() const override;
  IGameModeView* RunningMode(int kind) override;
  IMissionModeView* RunningMissionMode() override;
  IQuestModeView* QuestMode() override;
  bool SingleRoomBusy() const override;
  void AbortSingleRoom() override;
  bool IsLoadingOpen() const override;
  void ShowSystemMessageW(int stringId) override;
  void ShowSystemMessageFormatted(int stringId, int value) override;
  void ShowSystemMessage(const char* text) override;
  // The client reports to its own login dialog.
  ILoginDialogReport* LoginDialog() override { return nullptr; }
};

class CClientCharacterScreens : public ICharacterScreens {
 public:
  explicit CClientCharacterScreens(CNotBuiltScreens& log) : m_log(log) {}
  IStageCharacterView* Character() override;
  IStagePlayerListView* PlayerList() override;
  IStageQuestView* Quest() override;
  IStageRoomlistView* Roomlist() override;

 private:
  CNotBuiltScreens& m_log;
};

// The deferred item results' screens.
class CClientEventTargets : public IEventTaskTargets {
 public:
  explicit CClientEventTargets(CNotBuiltScreens& log) : m_log(log) {}
  bool IsGuiActive() const override;
  bool IsOpen(EEventScreen screen) const override;
  int ShopKind() const override;
  void ClearWaitBits(int bits) override;
  IItemEventScreen* Screen(EEventScreen screen) override;
  IItemEventScreen* RunningMode() override;
  IItemEventScreen* RunningModeBar() override;
  // The GUI slot of an event screen, -1 for one without a slot.
  static int Slot(EEventScreen screen);

 private:
  CNotBuiltScreens& m_log;
};

// The lobby, room list, room, single-player room and loading screens, and
// the GUI state's invitations.
class CClientRoomScreens : public IRoomScreens, public IGuiInviteView {
 public:
  explicit CClientRoomScreens(CNotBuiltScreens& log) : m_log(log) {}
  bool IsGuiActive() const override;
  int CurrentModeKind() const override;
  bool SingleRoomBusy() const override;
  IRoomModeView* RunningMode(int kind) override;
  IStageLogonRoomView* Logon() override { return m_log.Report("The login screen"); }
  IStageLobbyView* Lobby() override { return m_log.Report("The lobby screen"); }
  IStageRoomlistRooms* Roomlist() override { return m_log.Report("The room list"); }
  IStageRoomView* Room() override;
  IGuiInviteView* Invites() override { return this; }
  ISingleRoomView* SingleRoom() override;
  ILoadingStateView* Loading() override;
  void AddInvite(uint32_t a, uint32_t b, const char16_t* name, uint32_t c, uint32_t d, CNetBytes data,
                 uint16_t e) override;

 private:
  CNotBuiltScreens& m_log;
};

// The login dialog's two report functions, for the client's login handlers.
class CClientLoginDialogReports : public ILoginDialogReport {
 public:
  void ReportLoginStatus(int status, int code, int extra) override;
  void ReportLoginProgress(int position) override;
};

// All of them, as each game client holds them.
struct SGameClientScreens : IGameClientViews {
  CNotBuiltScreens log;
  CClientGuiView gui{log};
  CClientWorldView world;
  CClientCharacterScreens characters{log};
  CClientEventTargets events{log};
  CClientRoomScreens rooms{log};
  CClientLoginDialogReports loginDialog;
};

// Builds the views above for every game client made after it; the program's
// start-up calls it before its first client.
void InstallGameClientScreens();
