#pragma once
// What the game client's own handlers call on the screens, the GUI state,
// the game modes and the login dialog: the deferred item results of the
// event task, the login and connection-loss reports and the character,
// player-list, mission and quest replies. The screens and modes implement
// these; until they are built the program's views (system/GameClientScreens.h)
// hand out none and say so once. A pointer handed out is null
// when the object does not exist.
#include <cstddef>
#include <cstdint>

#include "net/transport/NetBodyReader.h"
#include "net/client/ScreenInterfaces.h"  // ItemBlockBytes, kGuiWaitBuy, kGuiWaitItem

// ---- Deferred item results ----

// One screen (or the running mode, or its special-action bar) as the event
// task calls it. Each screen handles some of these; the rest do nothing.
// Records and attribute arrays live until the call returns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class IItemEventScreen {
 public:
  virtual ~IItemEventScreen() = default;
  // Buy results, by the screen the shop kind selects.
  virtual void OnBuyItemOK(int32_t character, uint32_t a, uint32_t b, int32_t c, uint32_t d,
                           const ItemBlockBytes* record, const int32_t* values, size_t count) {}
  virtual void OnBuyResult(int32_t character, uint32_t a, uint32_t b, int32_t c, uint32_t d,
                           const ItemBlockBytes* record, const int32_t* values, size_t count) {}
  virtual void OnLotteryResult(int32_t character, uint32_t a, uint32_t b, int32_t c, uint32_t d,
                               const ItemBlockBytes* record, const int32_t* values, size_t count) {}
  virtual void OnBuyItemError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnBuyError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnLotteryError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnGameFixItemOK(int32_t character, uint32_t serial, uint32_t currency, uint32_t value, int32_t price,
                               uint32_t value2, double expiry) {}
  virtual void OnGameDropItemOK(int32_t character, uint32_t serial) {}
  virtual void OnGameDropItemError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnDropItemOK(int32_t character, uint32_t serial) {}  // the running mode
  virtual void OnDropItemError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) {}
  virtual void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) {}
  virtual void OnGameItemError(int32_t character, int32_t position, uint32_t serial) {}
  virtual void OnGameUnloadOK(int32_t character, int32_t newPosition, int32_t oldPosition, uint32_t serial) {}
  virtual void OnGameUnloadError(int32_t character, int32_t position) {}
  virtual void OnGameOpenPackageOK(int32_t character, uint32_t serial) {}
  virtual void OnGameOpenPackageError(int32_t character, uint32_t serial) {}
  virtual void OnGameMoveItemUpdate(int32_t character, int32_t positionA, uint32_t serialA, int32_t positionB,
                                    uint32_t serialB) {}
  virtual void OnGameMoveItemOK(int32_t character, int32_t positionA, uint32_t serialA, int32_t positionB,
                                uint32_t serialB) {}
  virtual void OnGameMoveItemError(int32_t character, int32_t position, uint32_t serial) {}
  virtual void OnGameSeparateItemOK(int32_t character, uint32_t source, int32_t count, const ItemBlockBytes* record,
                                    const int32_t* values, size_t valueCount) {}
  virtual void OnGameSeparateItemError(uint32_t source, int32_t count, int32_t value) {}
  virtual void OnGameStackUpItemOK(int32_t character, uint32_t source, int32_t sourceCount, uint32_t target,
                                   int32_t targetCount) {}
  virtual void OnGameStackUpItemError(int32_t character, uint32_t a, uint32_t b) {}
  virtual void OnGameLevelUpOK(int32_t a, int32_t b, int32_t c) {}
  virtual void OnGameLevelUpError(int32_t a, int32_t b) {}
  virtual void OnGameItemTimeout(int32_t character, uint32_t serial, uint32_t value) {}
};
#pragma GCC diagnostic pop

// The screens the event task addresses.
enum class EEventScreen : int {
  ItemStore,
  Lottery,
  ActionCoach,
  CommonShop,
  Cloth,
  Backpack,
  Emblem,
  Mailbox,
  Skill,
  RoomCloth,
  RoomSkill,
  RoomItem,
  LevelUp,
  Count
};

// The GUI state's shop kinds that route buy results elsewhere than the
// item shop.
constexpr int kShopKindItemStore = 3;
constexpr int kShopKindLottery = 4;
constexpr int kShopKindActionCoach = 6;

// What the event task needs of the GUI state and the game modes.
class IEventTaskTargets {
 public:
  virtual ~IEventTaskTargets() = default;
  // Set while the GUI state is the running engine state.
  virtual bool IsGuiActive() const = 0;
  virtual bool IsOpen(EEventScreen screen) const = 0;
  virtual int ShopKind() const = 0;
  virtual void ClearWaitBits(int bits) = 0;
  // The screen object, whether or not it is open (null when none exists).
  virtual IItemEventScreen* Screen(EEventScreen screen) = 0;
  // The mode the current game-mode kind selects when it is running, and
  // its special-action bar; null when no mode runs.
  virtual IItemEventScreen* RunningMode() = 0;
  virtual IItemEventScreen* RunningModeBar() = 0;
};

// ---- Login and connection loss ----

// The login dialog's two status functions.
class ILoginDialogReport {
 public:
  virtual ~ILoginDialogReport() = default;
  virtual void ReportLoginStatus(int status, int code, int extra) = 0;
  virtual void ReportLoginProgress(int position) = 0;
};

// The game modes by kind (1 normal match, 2 practice, 3 mission, 4 quest).
class IGameModeView {
 public:
  virtual ~IGameModeView() = default;
  virtual void OnDisconnected(int kind) = 0;
  virtual void OnExpUpdate(uint32_t a, uint32_t b, uint32_t c) = 0;
  // Asks the server for the local player's character record when the
  // mode's refresh flag is set.
  virtual void RequestSelfCharacterData() = 0;
};

class IMissionModeView : public virtual IGameModeView {
 public:
  virtual void ApplyMissionResults(uint32_t value, uint16_t count, CNetBytes entries) = 0;
  virtual void ApplyMissionRecords(uint32_t value, uint16_t count, CNetBytes records) = 0;
};

class IQuestModeView : public virtual IGameModeView {
 public:
  virtual int32_t CurrentQuestId() const = 0;  // -1 when none
};

constexpr int kModeNormal = 1;
constexpr int kModePractice = 2;
constexpr int kModeMission = 3;
constexpr int kModeQuest = 4;

// What the login, connection-loss and character handlers need of the rest
// of the game.
class IGameClientWorld {
 public:
  virtual ~IGameClientWorld() = default;
  virtual bool IsGuiActive() const = 0;
  // The current game-mode kind of the data manager (0 when none).
  virtual int CurrentModeKind() const = 0;
  // The mode of a kind when it exists and is running, else null.
  virtual IGameModeView* RunningMode(int kind) = 0;
  virtual IMissionModeView* RunningMissionMode() = 0;
  virtual IQuestModeView* QuestMode() = 0;  // whether or not it runs
  // The single-player room: true when it exists and its request is in
  // progress; Abort ends that request.
  virtual bool SingleRoomBusy() const = 0;
  virtual void AbortSingleRoom() = 0;
  virtual bool IsLoadingOpen() const = 0;
  // A system message in the message font: a string-table text, the same
  // with its one "%d" replaced by a number, or a literal narrow text.
  virtual void ShowSystemMessageW(int stringId) = 0;
  virtual void ShowSystemMessageFormatted(int stringId, int value) = 0;
  virtual void ShowSystemMessage(const char* text) = 0;
  virtual ILoginDialogReport* LoginDialog() = 0;
};

// ---- Character, player list, mission and quest replies ----

class IStageCharacterView {
 public:
  virtual ~IStageCharacterView() = default;
  virtual void SetCreateResult(uint32_t value) = 0;
  virtual void OnMSG_DeleteCharacterOK(uint32_t value) = 0;
  virtual void OnMSG_SelectCharacterOK(uint32_t value) = 0;
  virtual void OnMSG_CreateCharacterError(int8_t code) = 0;
  virtual void OnMSG_DeleteCharacterError(uint32_t a, int8_t b) = 0;
  virtual void OnMSG_SelectCharacterError(uint32_t a, int8_t b) = 0;
  virtual void OnMSG_AccountData(CNetBytes record, uint32_t value) = 0;
  virtual void OnMSG_CharacterData(uint32_t a, uint16_t b, CNetBytes data, uint32_t c) = 0;
  virtual void OnMSG_CheckNewNameResult(const char16_t* name, uint8_t result) = 0;
};

class IStagePlayerListView {
 public:
  virtual ~IStagePlayerListView() = default;
  virtual void OnMSG_PlayerPage(uint16_t a, uint8_t b, uint8_t c, uint8_t d, CNetBytes entries) = 0;
  virtual void OnMSG_PlayerData(uint8_t a, uint32_t b, CNetBytes data) = 0;
};

class IStageQuestView {
 public:
  virtual ~IStageQuestView() = default;
  virtual void OnMSG_QuestWins(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t count, CNetBytes records) = 0;
};

class IStageRoomlistView {
 public:
  virtual ~IStageRoomlistView() = default;
  virtual void OnMSG_GetMissionResult(uint32_t value, uint16_t count, CNetBytes entries) = 0;
};

// The screens of these replies; null when the GUI system does not exist.
class ICharacterScreens {
 public:
  virtual ~ICharacterScreens() = default;
  virtual IStageCharacterView* Character() = 0;
  // The character screen as the keeper of the account's character records:
  // a record refreshed while a match runs (the game modes wait for it on
  // their way back) must reach them, though the screen shows nothing then.
  virtual IStageCharacterView* CharacterRecords() { return Character(); }
  virtual IStagePlayerListView* PlayerList() = 0;
  virtual IStageQuestView* Quest() = 0;
  virtual IStageRoomlistView* Roomlist() = 0;
};
