#pragma once
// The quest mode (game-mode kind 4): a single-player match against computer
// players built from the quest's record (map, time, preset score, the
// computer players by team), with 25 counters of what both sides did. The
// counters live in the match world (a quest actor saves them with the
// match state); the players report their statistics to them. The quest
// ends when its objectives are met (or, for timed quests, when the time is
// up) or when the player gives up, and tells the server each time.
#include <cstdint>
#include <functional>
#include <string>

#include "mode/AIWorldBuilder.h"
#include "actor/Player.h"
#include "common/Singleton.h"
#include "data/QuestList.h"
#include "data/QuestTables.h"
#include "mode/GameModeBase.h"
#include "mode/MatchKeys.h"
#include "mode/QuestLoadout.h"
#include "net/client/GameScreenInterfaces.h"

class CQuestMode;
extern CQuestMode* g_pQuestMode;

constexpr int kQuestCounterCount = 25;

// The counters and the rule of AddQuestCounter: types 1..18 add to their
// counter, 1 and 13 move the goal difference (19) and the lead (0), 2..6
// and 14..18 the other differences (20..24); type 0 sets the lead.
struct SQuestCounters {
  int32_t value[kQuestCounterCount] = {};
  int32_t Add(int32_t type, int32_t amount);
};

// What the quest mode sends and asks.
class IQuestClient {
 public:
  virtual ~IQuestClient() = default;
  virtual int32_t CurrentCharacterId() = 0;
  virtual int32_t OnlineFrames() = 0;  // -1 when unknown
  // 0x807e start, 0x807c objectives met (value), 0x8080 failed, 0x8081 given up.
  virtual void SendQuestStart(int32_t characterId, int32_t questId) = 0;
  virtual void SendQuestUpdate(int32_t characterId, int32_t questId, int32_t value) = 0;
  virtual void SendQuestFailed(int32_t characterId, int32_t questId) = 0;
  virtual void SendQuestGiveUp(int32_t characterId, int32_t questId) = 0;
  virtual void SendGameEnd() {}
  // A notice for the player (string-table id).
  virtual void ShowNotice(int32_t stringId) { (void)stringId; }
  // The refresh after a quest: the game client's flags of the character
  // record and the quest records having arrived (true: nothing outstanding).
  virtual bool CharacterDataReceived() { return true; }
  virtual bool QuestRecordsReceived() { return true; }
  virtual void ClearQuestRecordsReceived() {}
  // Asks for the current character's record again and clears its flag.
  virtual void RequestCharacterData() {}
};
IQuestClient& DefaultQuestClient();

// Where the quest records come from (default: the game data manager).
struct SQuestSource {
  std::function<const CQuestData*(int32_t)> quest;
  std::function<const SQuestObjectives*(int32_t)> objectives;
  // The avatar, attribute, skill, item and emblem records the quest's
  // "Player" and "AI" entries name.
  SQuestLoadoutTables tables;
  // The local player's look, sex and emblems (the current character).
  std::function<void(SQuestLocal&)> local;
  // The quest's rules: whether function `code` is allowed to the person
  // (a refusal shows its notice when `notify`), and whether `counters` meet
  // its objectives (`results`, optional: one byte per objective).
  std::function<bool(int32_t questId, int code, bool notify)> actionAllowed;
  std::function<bool(int32_t questId, const int32_t* counters, uint8_t* results)> objectivesMet;
};

class CQuestMode : public CGameModeBase,
                   public CSingleton<CQuestMode>,
                   public IQuestModeView,
                   public IPlayerEventSink {
 public:
  // The notice shown when a quest cannot be set up ("Quest data error.").
  static constexpr int32_t kQuestRefusedNotice = 45030;

  CQuestMode();
  ~CQuestMode() override;

  IMatchWorldBuilder* WorldBuilder() override { return &m_builder; }
  void SetClient(IQuestClient* client) { m_client = client; }
  void SetSource(SQuestSource source) { m_source = std::move(source); }

  // Takes the quest for the next match. False, with a notice, when the
  // quest or its objectives record is missing: no quest is set up.
  bool InitQuestGame(int32_t questId);
  // The player gives up (the in-match message box).
  void EndQuest();
  // The objectives panel's abort button: not during the intro or a period
  // countdown.
  bool CanAbort() const;
  // Whether the quest's player-function rules allow function `code` (0 move,
  // 1 kick, 2 aimed kick, 3 pass, 4 take the ball, 5 push, 6 item, 7
  // special, 8 ultimate) to the person; a refusal shows the quest's notice
  // when `notify`. A quest without its record allows nothing.
  bool ActionAllowed(int code, bool notify) const;
  int32_t AddQuestCounter(int32_t type, int32_t amount);
  // Whether the counters meet the quest's objectives (`results`, optional:
  // one byte per objective).
  bool ObjectivesMet(uint8_t* results = nullptr) const;

  const SQuestCounters& Counters() const { return m_counters; }
  const SQuestObjectives* ObjectivesRecord() const {
    return m_source.objectives ? m_source.objectives(m_nQuestId) : nullptr;
  }
  // This play costs nothing / a double reward applies (set at the start).
  bool FreeQuest() const { return m_freeQuest; }
  bool DoubleReward() const { return m_doubleReward; }
  void SetRewardFlags(bool freeQuest, bool doubleReward) {
    m_freeQuest = freeQuest;
    m_doubleReward = doubleReward;
  }
  // After every confirmed quest frame (the objectives panel), at a normal
  // end (the result screen), and the give-up question (string id) for the
  // in-match message box.
  std::function<void()> onFrame;
  std::function<void()> onEnd;     // the match ended (the objectives panel goes)
  std::function<void()> onResult;  // the result screen's time
  std::function<bool()> resultOpen;  // the result screen is up (not closed)
  std::function<void(int32_t stringId)> onGiveUpQuestion;
  bool Ended() const { return m_ended; }
  const CQuestData* Quest() const;
  // The seats the quest's computer players took (slot order).
  const std::vector<SMatchSlot>& QuestSlots() const { return m_slots; }
  // What the last build gave the single player (nothing set when the quest
  // has no "Player" entry or the match more than one player) and each
  // computer player (slot order).
  const SQuestLoadout& PlayerLoadout() const { return m_playerLoadout; }
  const std::vector<SQuestLoadout>& SeatLoadouts() const { return m_seatLoadouts; }

  // ---- IMatchFlow ----
  int32_t EndGame(int32_t result) override;
  // The result effects first; the result screen 3 s before the phase ends.
  // While the character record or the quest records asked for after the
  // end have not come, the phase stands still, at most kRefreshWaitSeconds.
  void UpdateAfterMatch() override;
  static constexpr int32_t kRefreshWaitSeconds = 10;
  // Before the fade the result screen stands this long unless its Close
  // was pressed: with the phase's own length it stood only two seconds.
  static constexpr int32_t kResultReadSeconds = 8;
  // Frames the result phase has stood for the person to read the screen.
  int32_t ResultReadFrames() const { return m_resultRead; }
  // Frames the result phase has stood waiting for the refresh.
  int32_t RefreshWaitFrames() const { return m_refreshWaited; }
  // The result phase's frame at which the result screen shows.
  int32_t ResultScreenFrame() const { return 3 * (m_setup.fps > 0 ? m_setup.fps : 60) - 2; }
  bool ResultScreenShown() const { return m_resultShown; }
  void StartKickOff() override;

  // ---- IPlayerEventSink: the players' statistics ----
  void SendStatistic(int, const SStatRecord&) override {}
  void MatchEvent(int32_t code, bool valid) override;

  // ---- IQuestModeView ----
  int32_t CurrentQuestId() const override { return m_nQuestId; }
  void OnDisconnected(int kind) override { CGameModeBase::OnDisconnected(kind); }
  void OnExpUpdate(uint32_t, uint32_t, uint32_t) override {}
  // The paid end's refresh (the server's answer to the quest's end): once
  // per match, asks for the current character's record again.
  void RequestSelfCharacterData() override;

  // The normal match's keys (the cameras, their focus, the top view, the
  // switches); Esc and the chat's Enter belong to the quest's panels.
  CMatchKeys& Keys() { return m_keys; }
  void Update() override;

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;
  int m_nQuestId = -1;  // -1: no quest set up

 protected:
  void AdjustSetup(SMatchSetup& setup) override;
  void OnActiveChanged(bool active) override;

 private:
  friend class CQuestActor;
  class CBuilder : public IMatchWorldBuilder {
   public:
    explicit CBuilder(CQuestMode& mode) : m_mode(mode) {}
    void Build(CMatchWorld& world, const SMatchSetup& setup) override;
    const CMapInfo* Map() const override { return m_actors.Map(); }

   private:
    void ApplyLoadouts(CMatchWorld& world, const SMatchSetup& setup);
    CQuestMode& m_mode;
    CAIWorldBuilder m_actors{1};
  };
  // Once a confirmed frame: an untimed quest ends as soon as its objectives
  // are met.
  void StepQuest();
  void ShowResult();

  CBuilder m_builder{*this};
  IQuestClient* m_client;
  SQuestSource m_source;
  SQuestCounters m_counters;
  std::vector<SMatchSlot> m_slots;
  std::vector<SAISeat> m_seats;
  std::vector<size_t> m_seatEntries;  // the "AI" entry of each seat
  SQuestLoadout m_playerLoadout;
  std::vector<SQuestLoadout> m_seatLoadouts;
  bool m_ended = false;
  bool m_reported = false;
  bool m_freeQuest = false;
  bool m_doubleReward = false;
  bool m_resultShown = false;
  bool m_refreshCharacter = false;  // the next refresh may ask for the record
  int32_t m_refreshWaited = 0;
  int32_t m_resultRead = 0;
  bool m_refreshCame = false;  // once in, a later request does not hold the phase again
  CMatchKeys m_keys;
};
