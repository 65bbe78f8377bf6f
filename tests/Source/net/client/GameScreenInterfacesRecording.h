/*
 * Turns calls on the game's screen, mode and world interfaces into lines of text, so that a test
 * can compare what was called, with which arguments and in what order. The recorders hold a
 * reference to one CGameCallLog, which must outlive them, and pass it their own name, the
 * operation and the arguments. Operations only write a line, apart from the wait bits, which are
 * gathered in a field. Queries write nothing and answer from public fields that the test sets
 * beforehand, so no recorded call changes a later answer.
 */
#pragma once
// Recording stand-ins for the screens, the GUI state, the game modes and the
// login dialog of GameScreenInterfaces.h, until the real ones exist (and for
// tests). Every call is written to one shared log as "Who.Operation(args)".
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/TextConvert.h"
#include "net/client/GameScreenInterfaces.h"

class CGameCallLog {
 public:
  std::vector<std::string> lines;
  void Clear() { lines.clear(); }

  // The fold runs over the arguments from left to right, and the first flag keeps the comma off
  // the front. Add("Gui", "Show", 3, -1) gives Gui.Show(3,-1), and a call without arguments gives
  // empty parentheses. An argument type needs a matching Text overload below.
  template <typename... A>
  void Add(const std::string& who, const char* op, const A&... args) {
    std::string s = who + "." + op + "(";
    bool first = true;
    ((s += (first ? "" : ","), s += Text(args), first = false), ...);
    lines.push_back(s + ")");
  }

  static std::string Text(int32_t v) { return std::to_string(v); }
  static std::string Text(uint32_t v) { return std::to_string(v); }
  static std::string Text(int16_t v) { return std::to_string(v); }
  static std::string Text(uint16_t v) { return std::to_string(v); }
  // The 8-bit values are printed as numbers, not as characters: -3 gives "-3".
  static std::string Text(int8_t v) { return std::to_string(v); }
  static std::string Text(uint8_t v) { return std::to_string(v); }
  static std::string Text(size_t v) { return std::to_string(v); }
  // std::to_string prints six decimals, so 1.5 is logged as 1.500000 and expected lines must be
  // written that way.
  static std::string Text(double v) { return std::to_string(v); }
  // The quotes keep an empty text, "", apart from a null pointer, which is logged as null without
  // quotes.
  static std::string Text(const char16_t* v) { return v ? "\"" + yb::Utf16ToUtf8(std::u16string(v)) + "\"" : "null"; }
  static std::string Text(const char* v) { return v ? "\"" + std::string(v) + "\"" : "null"; }
  // Only the length is logged, as in bytes+40, so two blocks of the same size with different
  // contents give the same line.
  static std::string Text(const CNetBytes& v) { return v.Empty() ? "null" : "bytes+" + std::to_string(v.size); }
  // A record is known by its first four bytes, read little-endian: one that starts with 0xCAFE is
  // logged as record#51966. The rest of the block does not show.
  static std::string Text(const ItemBlockBytes* v) { return v ? "record#" + std::to_string(yb::LoadLE<uint32_t>(v->data())) : "null"; }
  // Attribute values as "[a b c]".
  struct Values {
    // Borrowed from the caller and read while the line is built. With n at 0 the pointer is never
    // read, so it may be null, and the result is [].
    const int32_t* v;
    size_t n;
  };
  // Blanks part the values, so that they stay apart from the commas between arguments: 5 and -2
  // give [5 -2].
  static std::string Text(const Values& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.n; ++i) s += (i ? " " : "") + std::to_string(v.v[i]);
    return s + "]";
  }
};

class CRecordingItemEventScreen : public IItemEventScreen {
 public:
  using V = CGameCallLog::Values;
  // The same class plays all the screens and the running mode; only the name tells their lines
  // apart.
  CRecordingItemEventScreen(std::string name, CGameCallLog& log) : m_name(std::move(name)), m_log(log) {}
// __func__ is the name of the override it stands in, so the logged operation follows the method's
// name. It needs at least one argument. The comma inside V{v, n} splits the macro's arguments, but
// __VA_ARGS__ puts them together again unchanged.
#define YB_REC(...) m_log.Add(m_name, __func__, __VA_ARGS__)
  // The pointer and count of the attribute values become one bracketed argument, so eight
  // parameters give seven in the log.
  void OnBuyItemOK(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                   const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnBuyResult(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                   const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnLotteryResult(int32_t ch, uint32_t a, uint32_t b, int32_t c, uint32_t d, const ItemBlockBytes* r,
                       const int32_t* v, size_t n) override { YB_REC(ch, a, b, c, d, r, V{v, n}); }
  void OnBuyItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnBuyError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnLotteryError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  // The double comes last and has six decimals in the log: 45000.5 reads 45000.500000.
  void OnGameFixItemOK(int32_t ch, uint32_t s, uint32_t c, uint32_t v, int32_t p, uint32_t v2, double e) override {
    YB_REC(ch, s, c, v, p, v2, e);
  }
  void OnGameDropItemOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameDropItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnDropItemOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnDropItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnGameEquipOK(int32_t ch, int32_t slot, uint32_t s) override { YB_REC(ch, slot, s); }
  void OnGameEquipError(int32_t ch, int32_t slot, uint32_t s) override { YB_REC(ch, slot, s); }
  void OnGameItemError(int32_t ch, int32_t p, uint32_t s) override { YB_REC(ch, p, s); }
  void OnGameUnloadOK(int32_t ch, int32_t np, int32_t op, uint32_t s) override { YB_REC(ch, np, op, s); }
  void OnGameUnloadError(int32_t ch, int32_t p) override { YB_REC(ch, p); }
  void OnGameOpenPackageOK(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameOpenPackageError(int32_t ch, uint32_t s) override { YB_REC(ch, s); }
  void OnGameMoveItemUpdate(int32_t ch, int32_t pa, uint32_t sa, int32_t pb, uint32_t sb) override {
    YB_REC(ch, pa, sa, pb, sb);
  }
  void OnGameMoveItemOK(int32_t ch, int32_t pa, uint32_t sa, int32_t pb, uint32_t sb) override {
    YB_REC(ch, pa, sa, pb, sb);
  }
  void OnGameMoveItemError(int32_t ch, int32_t p, uint32_t s) override { YB_REC(ch, p, s); }
  void OnGameSeparateItemOK(int32_t ch, uint32_t src, int32_t n, const ItemBlockBytes* r, const int32_t* v,
                            size_t vn) override { YB_REC(ch, src, n, r, V{v, vn}); }
  // Unlike its neighbours it has no ch, so the line starts with src.
  void OnGameSeparateItemError(uint32_t src, int32_t n, int32_t v) override { YB_REC(src, n, v); }
  void OnGameStackUpItemOK(int32_t ch, uint32_t s, int32_t sn, uint32_t t, int32_t tn) override {
    YB_REC(ch, s, sn, t, tn);
  }
  void OnGameStackUpItemError(int32_t ch, uint32_t a, uint32_t b) override { YB_REC(ch, a, b); }
  void OnGameLevelUpOK(int32_t a, int32_t b, int32_t c) override { YB_REC(a, b, c); }
  void OnGameLevelUpError(int32_t a, int32_t b) override { YB_REC(a, b); }
  void OnGameItemTimeout(int32_t ch, uint32_t s, uint32_t v) override { YB_REC(ch, s, v); }
#undef YB_REC

 private:
  std::string m_name;
  CGameCallLog& m_log;
};

// The GUI state and the running mode as the event task sees them.
class CRecordingEventTargets : public IEventTaskTargets {
 public:
  // Indexed by the value of EEventScreen, so the names must stand in the order of the enumerators
  // and there must be one for each value below Count. The constructor reads them without a check.
  static constexpr const char* kNames[] = {"ItemStore", "Lottery",  "ActionCoach", "CommonShop", "Cloth",
                                           "Backpack",  "Emblem",   "Mailbox",     "Skill",      "RoomCloth",
                                           "RoomSkill", "RoomItem", "LevelUp"};
  // Makes a recorder for each screen up front, so Screen hands out the same pointer for the whole
  // life of this object.
  explicit CRecordingEventTargets(CGameCallLog& log) : log(log), m_mode("Mode", log), m_modeBar("ModeSA", log) {
    for (int i = 0; i < static_cast<int>(EEventScreen::Count); ++i)
      m_screens[i] = std::make_unique<CRecordingItemEventScreen>(kNames[i], log);
  }

  CGameCallLog& log;
  bool guiActive = true;
  int shopKind = 0;
  bool modeRunning = false;
  // Empty at first, so all screens count as closed. It only steers IsOpen: Screen returns a
  // recorder for a closed screen too, and a call made on it still shows in the log.
  std::set<EEventScreen> open;
  int waitBitsCleared = 0;  // every bit ever cleared

  bool IsGuiActive() const override { return guiActive; }
  bool IsOpen(EEventScreen s) const override { return open.count(s) != 0; }
  int ShopKind() const override { return shopKind; }
  // The bits add up: clearing 1 and later 4 leaves 5. How often or in what order they were cleared
  // cannot be seen here, and the log gets no line.
  void ClearWaitBits(int bits) override { waitBitsCleared |= bits; }
  IItemEventScreen* Screen(EEventScreen s) override {
    const int i = static_cast<int>(s);
    // Count itself and anything outside the range give null instead of an index past the array.
    return i >= 0 && i < static_cast<int>(EEventScreen::Count) ? m_screens[i].get() : nullptr;
  }
  // The mode and its bar come and go together with the one flag.
  IItemEventScreen* RunningMode() override { return modeRunning ? &m_mode : nullptr; }
  IItemEventScreen* RunningModeBar() override { return modeRunning ? &m_modeBar : nullptr; }

 private:
  // Held by pointer because a recorder needs its name and log when it is made and so cannot be
  // default-constructed in the array.
  std::array<std::unique_ptr<CRecordingItemEventScreen>, static_cast<size_t>(EEventScreen::Count)> m_screens;
  CRecordingItemEventScreen m_mode;
  CRecordingItemEventScreen m_modeBar;
};

// A game mode of any kind (the mission and quest operations included).
class CRecordingGameMode : public IMissionModeView, public IQuestModeView {
 public:
  CRecordingGameMode(std::string name, CGameCallLog& log) : m_name(std::move(name)), m_log(log) {}
  // What CurrentQuestId answers; a test sets it directly, and reading it leaves no line.
  int32_t questId = -1;
  void OnDisconnected(int kind) override { m_log.Add(m_name, "OnDisconnected", static_cast<int32_t>(kind)); }
  void OnExpUpdate(uint32_t a, uint32_t b, uint32_t c) override { m_log.Add(m_name, "OnExpUpdate", a, b, c); }
  void RequestSelfCharacterData() override { m_log.Add(m_name, "RequestSelfCharacterData"); }
  void ApplyMissionResults(uint32_t v, uint16_t n, CNetBytes e) override {
    m_log.Add(m_name, "ApplyMissionResults", v, n, e);
  }
  void ApplyMissionRecords(uint32_t v, uint16_t n, CNetBytes r) override {
    m_log.Add(m_name, "ApplyMissionRecords", v, n, r);
  }
  int32_t CurrentQuestId() const override { return questId; }

 private:
  std::string m_name;
  CGameCallLog& m_log;
};

// The rest of the game as the login, connection-loss and character
// handlers see it, the login dialog included.
class CRecordingGameWorld : public IGameClientWorld, public ILoginDialogReport {
 public:
  explicit CRecordingGameWorld(CGameCallLog& log) : log(log) {
    // Kinds run from 1 to 4 and index both the names and m_modes: kind 3 logs as Mission. Slot 0
    // stays null.
    for (int k = 1; k <= 4; ++k) {
      static const char* const names[] = {"", "Match", "Practice", "Mission", "Quest"};
      m_modes[k] = std::make_unique<CRecordingGameMode>(names[k], log);
    }
  }
  CGameCallLog& log;
  bool guiActive = false;
  int modeKind = 0;
  std::set<int> running;  // kinds whose mode runs
  bool singleRoomBusy = false;
  bool loadingOpen = false;
  bool hasDialog = true;

  // For the test's own use and without a range check: kind must be 1 to 4, since slot 0 holds no
  // mode to refer to.
  CRecordingGameMode& Mode(int kind) { return *m_modes[kind]; }

  bool IsGuiActive() const override { return guiActive; }
  int CurrentModeKind() const override { return modeKind; }
  // Null unless the kind is in range and the test has put it in running. modeKind plays no part,
  // so a test has to set both to agree.
  IGameModeView* RunningMode(int kind) override {
    return kind >= 1 && kind <= 4 && running.count(kind) ? m_modes[kind].get() : nullptr;
  }
  // Looks up kModeMission but returns slot 3, so the constant and the slot of the mode named
  // Mission have to stay the same number.
  IMissionModeView* RunningMissionMode() override { return running.count(kModeMission) ? m_modes[3].get() : nullptr; }
  // Given out whether or not kind 4 is in running, unlike the mission mode, which is null when it
  // does not run.
  IQuestModeView* QuestMode() override { return m_modes[4].get(); }
  bool SingleRoomBusy() const override { return singleRoomBusy; }
  // Only logs. singleRoomBusy keeps its value until the test changes it, so a second query still
  // finds the room busy.
  void AbortSingleRoom() override { log.Add("SingleRoom", "Abort"); }
  bool IsLoadingOpen() const override { return loadingOpen; }
  void ShowSystemMessageW(int id) override { log.Add("Gui", "ShowSystemMessageW", static_cast<int32_t>(id)); }
  void ShowSystemMessageFormatted(int id, int v) override {
    log.Add("Gui", "ShowSystemMessageFormatted", static_cast<int32_t>(id), static_cast<int32_t>(v));
  }
  void ShowSystemMessage(const char* text) override { log.Add("Gui", "ShowSystemMessage", text); }
  // The world plays the dialog itself. Its reports go to the same log under "Login", in order with
  // the "Gui" messages. With hasDialog off the caller gets null.
  ILoginDialogReport* LoginDialog() override { return hasDialog ? this : nullptr; }
  void ReportLoginStatus(int s, int c, int e) override {
    log.Add("Login", "ReportLoginStatus", static_cast<int32_t>(s), static_cast<int32_t>(c), static_cast<int32_t>(e));
  }
  void ReportLoginProgress(int p) override { log.Add("Login", "ReportLoginProgress", static_cast<int32_t>(p)); }

 private:
  // Five slots, so that the kind can be the index without subtracting one.
  std::unique_ptr<CRecordingGameMode> m_modes[5];
};

// The character, player-list, quest and room-list screens.
class CRecordingCharacterScreens : public ICharacterScreens,
                                   public IStageCharacterView,
                                   public IStagePlayerListView,
                                   public IStageQuestView,
                                   public IStageRoomlistView {
 public:
  explicit CRecordingCharacterScreens(CGameCallLog& log) : m_log(log) {}
  // All four views are this one object and none is ever null. The name in the log is therefore
  // written out in each method and does not depend on which accessor the caller used.
  IStageCharacterView* Character() override { return this; }
  IStagePlayerListView* PlayerList() override { return this; }
  IStageQuestView* Quest() override { return this; }
  IStageRoomlistView* Roomlist() override { return this; }

  void SetCreateResult(uint32_t v) override { m_log.Add("Character", "SetCreateResult", v); }
  void OnMSG_DeleteCharacterOK(uint32_t v) override { m_log.Add("Character", "OnMSG_DeleteCharacterOK", v); }
  void OnMSG_SelectCharacterOK(uint32_t v) override { m_log.Add("Character", "OnMSG_SelectCharacterOK", v); }
  void OnMSG_CreateCharacterError(int8_t c) override { m_log.Add("Character", "OnMSG_CreateCharacterError", c); }
  void OnMSG_DeleteCharacterError(uint32_t a, int8_t b) override {
    m_log.Add("Character", "OnMSG_DeleteCharacterError", a, b);
  }
  void OnMSG_SelectCharacterError(uint32_t a, int8_t b) override {
    m_log.Add("Character", "OnMSG_SelectCharacterError", a, b);
  }
  // An empty block is logged as null, so a line such as Character.OnMSG_AccountData(null,5) means
  // no bytes came along.
  void OnMSG_AccountData(CNetBytes r, uint32_t v) override { m_log.Add("Character", "OnMSG_AccountData", r, v); }
  void OnMSG_CharacterData(uint32_t a, uint16_t b, CNetBytes d, uint32_t c) override {
    m_log.Add("Character", "OnMSG_CharacterData", a, b, d, c);
  }
  void OnMSG_CheckNewNameResult(const char16_t* n, uint8_t r) override {
    m_log.Add("Character", "OnMSG_CheckNewNameResult", n, r);
  }
  void OnMSG_PlayerPage(uint16_t a, uint8_t b, uint8_t c, uint8_t d, CNetBytes e) override {
    m_log.Add("PlayerList", "OnMSG_PlayerPage", a, b, c, d, e);
  }
  void OnMSG_PlayerData(uint8_t a, uint32_t b, CNetBytes d) override {
    m_log.Add("PlayerList", "OnMSG_PlayerData", a, b, d);
  }
  void OnMSG_QuestWins(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t n, CNetBytes r) override {
    m_log.Add("Quest", "OnMSG_QuestWins", a, b, c, d, n, r);
  }
  void OnMSG_GetMissionResult(uint32_t v, uint16_t n, CNetBytes e) override {
    m_log.Add("Roomlist", "OnMSG_GetMissionResult", v, n, e);
  }

 private:
  CGameCallLog& m_log;
};
