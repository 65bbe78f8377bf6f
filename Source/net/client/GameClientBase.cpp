#include "net/client/GameClientBase.h"

#include <algorithm>

#include "Engine/app/BrelTask.h"
#include "data/GameDataManager.h"
#include "net/client/GameClientBaseHosts.h"
#include "net/client/NetEventTask.h"

// The rest of the game as the login, connection-loss and character handlers
// see it: the installed world when there is one, and the login dialog only
// while the game is not ready (afterwards the dialog is gone and the world
// takes the reports).
class CGameClientBase::CWorldGate : public IGameClientWorld {
 public:
  explicit CWorldGate(CGameClientBase& client) : m_client(client) {}
  IGameClientWorld* m_pWorld = nullptr;
  ILoginDialogReport* m_pDialog = nullptr;

  bool IsGuiActive() const override {
    if (m_pWorld) return m_pWorld->IsGuiActive();
    return m_client.m_pGuiView && m_client.m_pGuiView->IsActive();
  }
  int CurrentModeKind() const override { return m_pWorld ? m_pWorld->CurrentModeKind() : 0; }
  IGameModeView* RunningMode(int kind) override { return m_pWorld ? m_pWorld->RunningMode(kind) : nullptr; }
  IMissionModeView* RunningMissionMode() override { return m_pWorld ? m_pWorld->RunningMissionMode() : nullptr; }
  IQuestModeView* QuestMode() override { return m_pWorld ? m_pWorld->QuestMode() : nullptr; }
  bool SingleRoomBusy() const override { return m_pWorld && m_pWorld->SingleRoomBusy(); }
  void AbortSingleRoom() override {
    if (m_pWorld) m_pWorld->AbortSingleRoom();
  }
  bool IsLoadingOpen() const override { return m_pWorld && m_pWorld->IsLoadingOpen(); }
  void ShowSystemMessageW(int id) override {
    if (m_pWorld) m_pWorld->ShowSystemMessageW(id);
  }
  void ShowSystemMessageFormatted(int id, int value) override {
    if (m_pWorld) m_pWorld->ShowSystemMessageFormatted(id, value);
  }
  void ShowSystemMessage(const char* text) override {
    if (m_pWorld) m_pWorld->ShowSystemMessage(text);
  }
  ILoginDialogReport* LoginDialog() override {
    if (m_client.m_bGameReady) return nullptr;
    if (m_pDialog) return m_pDialog;
    return m_pWorld ? m_pWorld->LoginDialog() : nullptr;
  }

 private:
  CGameClientBase& m_client;
};

// The character, player-list and room-list screens, reachable only while
// the GUI state is the running engine state. The quest screen keeps the
// wins the quest mode asks for anew at a quest's end and its result screen
// reads, so the quest record reaches it while the match runs too (it
// redraws its list only while the GUI runs).
class CGameClientBase::CCharacterScreensGate : public ICharacterScreens {
 public:
  explicit CCharacterScreensGate(CWorldGate& world) : m_world(world) {}
  ICharacterScreens* m_pScreens = nullptr;

  IStageCharacterView* Character() override { return Open() ? m_pScreens->Character() : nullptr; }
  IStageCharacterView* CharacterRecords() override { return m_pScreens ? m_pScreens->CharacterRecords() : nullptr; }
  IStagePlayerListView* PlayerList() override { return Open() ? m_pScreens->PlayerList() : nullptr; }
  IStageQuestView* Quest() override { return m_pScreens ? m_pScreens->Quest() : nullptr; }
  IStageRoomlistView* Roomlist() override { return Open() ? m_pScreens->Roomlist() : nullptr; }

 private:
  bool Open() const { return m_pScreens && m_world.IsGuiActive(); }
  CWorldGate& m_world;
};

// The requests the item handlers send themselves.
class CGameClientBase::CItemRequests : public IItemRequestSender {
 public:
  explicit CItemRequests(CGameClientBase& client) : m_client(client) {}
  void SendStackUpItem(uint32_t serial, uint32_t target) override { m_client.SendStackUpItem(serial, target); }
  void SendGetShopInfo(uint16_t shop) override { m_client.SendGetShopInfo(shop); }

 private:
  CGameClientBase& m_client;
};

CGameClientBase::CGameClientBase()
    : m_upNetEventTask(std::make_unique<CNetEventTask>()),
      m_upWorldGate(std::make_unique<CWorldGate>(*this)),
      m_upScreensGate(std::make_unique<CCharacterScreensGate>(*m_upWorldGate)),
      m_upItemRequests(std::make_unique<CItemRequests>(*this)),
      m_upCharacterRequests(std::make_unique<CSampleCharacterRequests>(*this)) {
  for (int slot = 0; slot < 3; ++slot) m_noAccount.m_Record.SetCharacterId(slot, -1);
  m_upLogin = std::make_unique<CLoginHandlers>(*this, m_upWorldGate.get());
  // Every login builds a fresh client: it starts with a clear latch.
  m_upLogin->BeginLogin();
  RebuildHandlers();
  BuildMatchPieces();
}

CGameClientBase::~CGameClientBase() {
  if (m_bEventTaskScheduled) m_upNetEventTask->Terminate(true);
}

void CGameClientBase::StartEventTask() {
  m_bEventTaskScheduled = 1;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, m_upNetEventTask.get(), 0, 0, 1, nullptr);
}

// ---- Services ----

void CGameClientBase::RebuildHandlers() {
  SInventoryServices inv;
  inv.account = m_pAccount ? m_pAccount : &m_noAccount;
  inv.data = m_pDataForHandlers;
  inv.pendingRequests = &m_nPendingRequests;
  inv.events = m_pEventSink ? m_pEventSink : m_upNetEventTask.get();
  inv.gui = m_pGuiView;
  inv.chat = m_pChatPanel;
  inv.sender = m_upItemRequests.get();
  inv.now = m_itemClock;
  m_upInventory = std::make_unique<CInventoryHandlers>(inv);

  SCommunityServices com;
  com.account = m_pAccount;
  com.guild = m_pGuild;
  com.gui = m_pGuiView;
  com.chat = m_pChatPanel;
  com.notice = m_pNoticeBar;
  com.initialDataCount = &m_nInitialDataCount;
  m_upCommunity = std::make_unique<CCommunityHandlers>(com);

  CCharacterHandlers::Services ch;
  ch.flags = this;
  ch.account = m_pAccount;
  ch.screens = m_upScreensGate.get();
  ch.world = m_upWorldGate.get();
  ch.requests = m_upCharacterRequests.get();
  m_upCharacters = std::make_unique<CCharacterHandlers>(ch);
}

void CGameClientBase::AttachDataManager(CGameDataManager* data) {
  if (!data) {
    SetAccountData(nullptr, nullptr, nullptr);
    return;
  }
  SetAccountData(&data->m_Account, data, &data->m_Guild);
}

void CGameClientBase::SetAccountData(SAccountData* account, const CGameDataManager* data, const CGuildTables* guild) {
  m_bAccountInstalled = true;
  m_pAccount = account;
  m_pDataForHandlers = data;
  m_pGuild = guild;
  RebuildHandlers();
}

void CGameClientBase::PickUpDataManager() {
  if (m_bAccountInstalled || !g_pGameDataManager) return;
  AttachDataManager(g_pGameDataManager);
}

CInventoryHandlers& CGameClientBase::Inv() {
  PickUpDataManager();
  return *m_upInventory;
}

CCommunityHandlers& CGameClientBase::Com() {
  PickUpDataManager();
  return *m_upCommunity;
}

CCharacterHandlers& CGameClientBase::Chars() {
  PickUpDataManager();
  return *m_upCharacters;
}

void CGameClientBase::SetGuiStateView(IGuiStateView* gui) {
  m_pGuiView = gui;
  RebuildHandlers();
}

void CGameClientBase::SetChatPanel(IChatPanelView* chat) {
  m_pChatPanel = chat;
  RebuildHandlers();
}

void CGameClientBase::SetNoticeBar(INoticeBarView* notice) {
  m_pNoticeBar = notice;
  RebuildHandlers();
}

void CGameClientBase::SetGameWorld(IGameClientWorld* world) { m_upWorldGate->m_pWorld = world; }

void CGameClientBase::SetLoginDialog(ILoginDialogReport* dialog) { m_upWorldGate->m_pDialog = dialog; }

void CGameClientBase::SetCharacterScreens(ICharacterScreens* screens) { m_upScreensGate->m_pScreens = screens; }

void CGameClientBase::SetEventTargets(IEventTaskTargets* targets) { m_upNetEventTask->SetTargets(targets); }

void CGameClientBase::SetEventSink(IDeferredEventSink* sink) {
  m_pEventSink = sink;
  RebuildHandlers();
}

void CGameClientBase::BeginLoginAttempt() { m_upLogin->BeginLogin(); }

// ---- Login and connection loss ----

void CGameClientBase::OnMSG_BREL_F2C_LOGINONLINETIME(int32_t seconds) {
  m_upLogin->OnLoginOnlineTime(seconds, ReadCounter());
}
void CGameClientBase::OnMSG_BREL_F2C_LOGINOK() { m_upLogin->OnLoginOK(); }
void CGameClientBase::OnLoginError(int code) { m_upLogin->OnLoginError(code); }
void CGameClientBase::OnMSG_BREL_F2C_WAITSTART(int16_t position) { m_upLogin->OnWaitStart(position); }
void CGameClientBase::OnMSG_BREL_F2C_WAITCOUNTUPDATE(int16_t position) { m_upLogin->OnWaitCountUpdate(position); }
// Before the game runs, every lost connection ends the login attempt it
// interrupts: the latch only keeps the game from reporting a loss twice. A
// retry on the same client (the login dialog's next request) would
// otherwise find the latch set by the previous attempt and leave the wait
// dialog waiting for ever.
void CGameClientBase::OnConnectionClosed() {
  m_bInRoom = 0;
  if (!m_bGameReady) m_upLogin->BeginLogin();
  m_upLogin->OnConnectionClosed();
}
void CGameClientBase::OnConnectionMsgError() {
  m_bInRoom = 0;
  if (!m_bGameReady) m_upLogin->BeginLogin();
  m_upLogin->OnConnectionMsgError();
}
void CGameClientBase::OnConnectionError() { m_upLogin->OnConnectionError(); }
void CGameClientBase::OnConnectFailed(int errorCode) { m_upLogin->OnConnectFailed(errorCode); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_ERROR_EXIT() { CGameClientBase::OnConnectionClosed(); }
void CGameClientBase::OnMSG_BREL_F2C_LOBBY_ERROR_EXIT() { CGameClientBase::OnConnectionClosed(); }
void CGameClientBase::OnMSG_BREL_S2C_MSG_GM_KICK() { m_upLogin->OnGmKick(); }

// ---- Character selection ----

void CGameClientBase::OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(uint32_t f04) { Chars().OnCreateCharacterOK(f04); }
void CGameClientBase::OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(uint32_t f04) { Chars().OnDeleteCharacterOK(f04); }
void CGameClientBase::OnMSG_BREL_DB2F2C_SELECTCHARACTER_OK(uint32_t f04) { Chars().OnSelectCharacterOK(f04); }
void CGameClientBase::OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(int8_t f04) {
  Chars().OnCreateCharacterError(f04);
}
void CGameClientBase::OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(uint32_t f04, int8_t f08) {
  Chars().OnDeleteCharacterError(f04, f08);
}
void CGameClientBase::OnMSG_BREL_DB2F2C_SELECTCHARACTER_ERROR(uint32_t f04, int8_t f08) {
  Chars().OnSelectCharacterError(f04, f08);
}
void CGameClientBase::OnMSG_BREL_DB2X_ACCOUNTDATA(CNetBytes f08, uint32_t f04) {
  Chars().OnAccountData(f08, f04);
}
void CGameClientBase::OnMSG_BREL_DB2X_CHARACTERDATA(uint32_t f04, uint16_t f08, CNetBytes f10, uint32_t f0c) {
  Chars().OnCharacterData(f04, f08, f10, f0c);
}
