#pragma once
// CGameModeBase: the state that owns one match. It builds the match world
// from the set-up (period plan, random map, actors through a builder),
// links it (the clock starts), runs it frame by frame from everybody's
// confirmed input, predicts ahead of confirmed input and rolls back, plays
// kick-off, goals, half time, the second half and the end, and hands back
// to the menus for every end reason.
//
// Everything a frame can change lives in the match world, so the rollback
// snapshot is complete: predicting N frames, restoring and running the
// confirmed frames gives the bytes of never having predicted.
//
// State steps: 0 enter, 1 open, 2 match, 3 after-match, 4 exit.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/MatchItemSetup.h"
#include "game/MatchWorld.h"
#include "net/lockstep/FrameConfirmSwitch.h"
#include "mode/OwnControl.h"

class BrelNode;
#include "mode/OwnControlInput.h"
#include "mode/ResultEffects.h"
#include "mode/PresentationView.h"
#include "net/lockstep/InputMap.h"

class CMapInfo;
class CModePresentation;
class CReplay;
class CSceneUpdater;

// What the world takes of a player's match record: his start-list entry
// and formation row (where the map starts him) and how he is dressed.
struct SMatchPlayerLook {
  int32_t playerId = -1;  // the world's id
  int32_t slot = -1;      // start-list entry 0 to 5
  int32_t row = 1;        // formation row 0, 1 or 2 (others: any free cell)
  int32_t sex = 0;
  int32_t parts[12] = {};  // the worn appearance ids
  std::u16string name;
  // His twelve attributes when his record gives them (else the game
  // settings' defaults): a person's block carries 1, 3, 5 and 7 as
  // percentages, the computer-player table and the settings as rates.
  bool attributesGiven = false;
  bool attributePercentages = true;
  float attributes[12] = {};
  uint8_t attributeFlags[12] = {};
  uint8_t attributeBytes[12] = {};
};

// The match set-up the mode is scheduled with.
struct SMatchSetup {
  int32_t ownId = 0;
  int32_t mapId = 0;  // -1: a random map from mapList
  bool mapDrawn = false;  // the world drew mapId from mapList
  std::vector<int32_t> mapList;
  std::vector<SMatchSlot> slots;
  int32_t fps = 60;
  int32_t matchFrames = 0;  // 0: untimed
  bool intro = false;
  bool halfTime = false;
  bool countdown = false;
  bool singlePeriod = false;
  uint32_t seed = 0;
  // Settings.
  int32_t fadeTime = 3;
  int32_t halfTimeSeconds = 20;
  float redZoneRatio = 0.1f;
  // Match items and special actions (off unless the room asks for them).
  SMatchItemSetup items;
  // For a random map: the items as the drawn map gives them (its drop list,
  // dropper and filter), read once the world has drawn the map and before
  // it is built; called once, then dropped.
  std::function<SMatchItemSetup(int32_t mapId)> itemsOfDrawnMap;
  // The players' match records (none: the builder's own order and kit).
  std::vector<SMatchPlayerLook> looks;
  // The room's name and mode (1 normal, 2 item, 3 extreme, 6 friendly,
  // 16 to 20 co-op, ...; a replay of the match keeps both).
  std::u16string roomName;
  int32_t roomType = 1;

  const SMatchPlayerLook* FindLook(int32_t playerId) const {
    for (const SMatchPlayerLook& l : looks)
      if (l.playerId == playerId) return &l;
    return nullptr;
  }
  // A player's label: his look's name (UTF-8), "player<id>" for a player
  // without a look or whose look has no name.
  std::string LabelName(int32_t playerId) const;
  // The room's game type index (a replay keeps it as the room's rule value).
  int32_t ruleIndex = 0;
};

struct SMatchPlayerInfo;
struct SReplaySetup;
// Slot i's match record as a replay keeps it: the slot's player, his
// start entry, row, sex, worn parts and name as the world was dressed, and
// his ultimate action and carried items.
std::vector<SMatchPlayerInfo> MatchRecordsOfSlots(const SMatchSetup& setup);
// The other way for a playback: each player's look, name and match items
// from the replay's records, whatever the records of this run hold.
void ApplyReplayRecords(const SReplaySetup& replay, SMatchSetup& setup);

// Where an actor stands and faces (false for one without a place): the
// match's characters and ball, stand-ins through their view.
bool PlaceOf(const IMatchActor* actor, BrelVec3& pos, float& yaw);
// The ball's holder's player id, -1 while it is free.
int32_t HolderOf(const IMatchActor* ball);

// Fills a new world with its actors (players for the slots, ball,
// keepers, groups); the modes and matchsim give their own.
class IMatchWorldBuilder {
 public:
  virtual ~IMatchWorldBuilder() = default;
  virtual void Build(CMatchWorld& world, const SMatchSetup& setup) = 0;
  // The description of the map the last build read (null: none).
  virtual const CMapInfo* Map() const { return nullptr; }
};

class CGameModeBase : public IMatchFlow, public IMatchSnapshot {
 public:
  // kind: 1 normal match, 2 practice, 3 mission, 4 quest.
  explicit CGameModeBase(int kind, CMatchRandom* random = nullptr);
  ~CGameModeBase() override;

  // ---- Lifecycle ----
  void EnterMatch();
  // Builds the world: timing, random map, actors. False when the set-up
  // has no players.
  bool CreateWorld(const SMatchSetup& setup, IMatchWorldBuilder& builder);
  // The mode's own world (real players, ball, computer players); null: the
  // program's callers use a builder of their own.
  virtual IMatchWorldBuilder* WorldBuilder() { return nullptr; }
  // The match begins to run: the clock and the intro or kick-off wait.
  void LinkScene();
  void ExitMatch();
  void ReleaseWorld();
  // Called with the result when the mode leaves for the menus.
  std::function<void(int32_t result)> onReturn;
  // Called once when a live match ends (not in playback), with the end
  // reason: the program tells the server (room command 10).
  std::function<void(int32_t result)> onGameEnd;
  // A replay's playback reached its end (shown by the presentation: the
  // frame stepper stops there, so no step follows to show it).
  std::function<void()> onPlaybackEnd;
  // The program's presentation of the running match (scene, cameras,
  // markers, actor queries, course lines): built after CreateWorld,
  // released when the mode exits. Null when none was built.
  CModePresentation* BuildPresentation();
  void ReleasePresentation();
  CModePresentation* Presentation() const { return m_presentation ? m_presentation->Shown() : nullptr; }
  // What the modes themselves reach of it (cameras, the world node).
  IModePresentation* PresentationView() const { return m_presentation.get(); }
  // The computer players the mode adds after the room's people (world
  // slots after the lockstep's players, so no channel names them).
  virtual void AddComputerSlots(SMatchSetup& /*setup*/) const {}

  // ---- Frames ----
  // One game step in the two halves the client's game step calls: the
  // world (the input gathered since the last step, then the actors), and
  // the tasks with the after-match step.
  void StepScene();
  void UpdateTasks(bool confirmed);
  // Once a game step while the match runs (StepKeys): the mode's local keys.
  virtual void Update() {}
  // The records of a confirmed frame as the in-match session's channels
  // hand them over (slot, channel 0..2); applied by the next confirmed
  // StepScene while play input is handed out.
  // False, with the batch dropped and logged, when the bytes are bad.
  bool OnChannelData(int slot, int channel, const uint8_t* data, size_t size);
  // Own records of this frame, sent at the next network poll.
  bool QueueOwnCommand(const SMatchCommand& record);
  bool QueueOwnAction(int channel, const SActionRecord& record);
  // Hands the own records to `send` (data, size, channel) and clears them;
  // in playback only clears them.
  void SendOwnRecords(const std::function<void(const uint8_t*, uint32_t, int)>& send);
  // Playback: the step's records come from the source (a loaded replay
  // sets itself at the scene link).
  void SetPlayback(IMatchPlaybackSource* source) { m_playback = source; }
  bool IsPlayback() const { return m_playback != nullptr; }
  void SyncFrame();
  // The generator every client draws from (the client's match random).
  void SetRandom(CMatchRandom* random) { m_world.SetRandom(random); }
  // The pacing's confirm switch: saves before the first predicted step,
  // restores before the first confirmed one (IMatchSnapshot).
  void SaveMatchState() override;
  void RestoreMatchState() override;
  bool HasSnapshot() const { return m_snapshotValid; }
  // This client's steps run ahead of their frames and the rollbacks to the
  // saved state since the world was created (not match state).
  struct SPacingCounts {
    uint32_t predictedSteps = 0;
    uint32_t rollbacks = 0;
  };
  const SPacingCounts& PacingCounts() const { return m_pacing; }

  // ---- Flow (IMatchFlow) ----
  int ModeKind() const override { return m_kind; }
  // Whether the ball is in sight (a mission process may play without it).
  virtual bool BallShown() const { return true; }
  // The map scene the mode builds and keeps itself (a mission's), which the
  // presentation shows under its scene without owning it; null: the
  // presentation shows the match map's own.
  virtual BrelNode* OwnMapScene() const { return nullptr; }
  void FreezeWorld() override;
  void UnfreezeWorld() override;
  void SetActionPermissions(bool on) override;
  void ResetMatchState() override;
  void StartHalfTime() override;
  void StartSecondHalf() override;
  void ResetForKickOff() override;
  void ShowPeriodCountdown(int32_t frames) override;
  void CreateHalfTimeFade(int32_t frames, const char* name, int32_t endFlag) override;
  int32_t EndGame(int32_t result) override;
  // The viewer's quit from a replay's control bar: a normal end without
  // the after-match wait, so the menus come at once (the last seconds of a
  // match are worth watching when the replay runs out, not when the viewer
  // asked to leave).
  void QuitPlayback();
  void OnKickOffWaitEnd() override;
  void StartKickOff() override;
  void OnGoal(int32_t gateTeam) override;
  // The goal's statistics: the scorer's goal (or own goal), the passer's
  // assist, the scoring team's pass combo; the conceding team's fury.
  void CreditGoal(int32_t scoringTeam);
  // Every keeper's score correction off (-1) or on (+1).
  void CorrectKeepersForScore(float sign);
  static constexpr float kGoalFury = 180.0f;
  bool IsTimedMatch() const override { return m_setup.matchFrames > 0; }

  void EnablePlayInput();
  void DisablePlayInput();

  // ---- The local person's control ----
  // Where the frame's cursor, chat box, option panel and markers come from
  // (the program's match screens); without one there is no own control.
  void SetControlHost(IOwnControlHost* host) { m_pControlHost = host; }
  // Once a game frame while the match runs (never in playback): the
  // mouse, keyboard or joystick of the control type turned into own
  // control records through the command gate. The records wait for the
  // next network poll like every other own record.
  void UpdateOwnControl();
  // After a confirmed step: the own player's taking or loss of the ball.
  void LogOwnBall();
  // Once a rendered frame while the match runs: the input buffers as they
  // are now, held for the next UpdateOwnControl (which then reads them in
  // place of the live ones, so nothing that happened between two of its
  // calls is missed).
  void SampleInput();
  // Once a game step while the match runs (never in playback): the mode's
  // keys (Update) on the presses latched since the step before, each edge
  // in a pass of its own. A press the window saw thus reaches exactly one
  // step however many steps a rendered frame runs; a step without a
  // rendered frame since the last one sees none.
  void StepKeys();
  // Inside StepKeys the pass being read (0, or 1 for a key's second edge);
  // -1 outside.
  int KeyPass() const { return m_nKeyPass; }
  // A key's trigger as the mode's keys read it: the latched pass's inside
  // StepKeys, else what `live` answers (nothing when empty).
  uint8_t KeyTrigger(int code, const std::function<uint8_t(int)>& live) const;
  COwnControl& OwnControl() { return m_control; }
  // The frame's view for the handlers, from the world and the host.
  SOwnControlFrame OwnControlFrame() const;
  // A player's label on the console: the set-up's name, else the name the
  // mode gave a player of its own (a mission's team mate), else
  // "player<id>".
  std::string PlayerLabel(int32_t playerId) const;
  void ClearPendingInput() override { m_own.Clear(); }

  // ---- Own actions (the special-action and item bars) ----
  // Only on a confirmed step with the special-action hook set: queues the
  // own special-action record {own id, value, action id}; false otherwise.
  // A press on a step run ahead of its frame is held (true) and judged by
  // the next confirmed step (QueueHeldPresses): a late frame never loses it.
  bool TriggerSpecialAction(int32_t actionId, uint8_t value);
  // The same rule; queues control kind 16 with a zero point, and no second
  // one (queued or held) until that record comes back in a confirmed frame.
  bool TriggerUltimateAction();
  // Only on a confirmed step with items allowed: queues the own item record
  // and takes item use away until that record comes back in a confirmed
  // frame (at most one item use is queued or held). The wait is this
  // client's own, never match state.
  bool TriggerUseItem(int32_t itemId, uint8_t itemField);
  // Items allowed and no own use waiting (what the item bar shows; the
  // trigger also wants a confirmed step).
  bool ItemUseAllowed() const;
  // On a confirmed step: the presses held through the steps run ahead are
  // queued, or refused by the confirmed state's rules. UpdateOwnControl
  // calls it once a game frame.
  void QueueHeldPresses();

  // ---- End of match ----
  void OnKickedOut() { EndGame(kResultKicked); }
  void OnRoomLeft() { EndGame(kResultRoomLeft); }
  void OnPeerLeft() { EndGame(kResultPeerLeft); }
  void OnDisconnected(int reason);
  // The player confirmed the disconnection notice: back to the menus.
  void OnNoticeConfirmed();
  bool AdvanceToExit();
  // One frame of the replay question: asked on the first, counted down while
  // it stands, closed when it is answered or the time is up.
  void RunReplayPrompt(int32_t fps);
  // The result phase, one confirmed frame (a mode adds its own steps).
  virtual void UpdateAfterMatch();
  void SetExitBlocked(bool on) { m_exitBlocked = on; }
  // The way back to the menus waits until `received` reports the character
  // record asked for after the result, at most ten seconds of frames (a
  // lost answer only delays the return).
  void WaitForCharacterData(std::function<bool()> received);
  // The after-match wait of a normal end, in seconds (the modes set it).
  void SetNormalEndWait(int32_t seconds) { m_normalEndWait = seconds; }
  // The last notice the after-match phase showed (string id, 0 none).
  int32_t NoticeId() const { return m_noticeId; }
  // What the result shows over the match (the result-effect node's
  // children): the effects, the sound of the "misc" group that goes with
  // them, and a count that rises each time a result is shown anew, so the
  // screen places them once. Presentation only: nothing of the match reads it.
  const std::vector<SResultEffect>& ResultEffects() const { return m_resultEffects; }
  const char* ResultSound() const { return m_resultSound; }
  uint32_t ResultShows() const { return m_resultShows; }

  // ---- The offer to save the replay (a normal end with the replay ticket) ----
  // Where the question goes: the match's message box. Local to this client,
  // never part of the match state.
  class IReplayPrompt {
   public:
    virtual ~IReplayPrompt() = default;
    // Shows the question (string id) with yes and no.
    virtual void Ask(int32_t stringId) = 0;
    // Whether the box still stands (the player has not answered).
    virtual bool Asking() const = 0;
    // Every frame of the countdown (the box shows the seconds left).
    virtual void Refresh() = 0;
    virtual void Close() = 0;
  };
  void SetReplayPrompt(IReplayPrompt* prompt) { m_pReplayPrompt = prompt; }
  void SetReplayOffer(bool on) { m_replayOffer = on; }
  bool ReplayOffer() const { return m_replayOffer; }
  // Frames left of the question's countdown (5 seconds).
  int32_t ReplayCountdown() const { return m_replayCountdown; }

  // ---- Reading ----
  CMatchWorld& World() { return m_world; }
  const CMatchWorld& World() const { return m_world; }
  const SMatchSetup& Setup() const { return m_setup; }
  int32_t StateStep() const { return m_world.Flow().stateStep; }
  bool MatchActive() const { return m_active; }
  // A world was built (the loading state builds it before the match is
  // entered) and not released yet.
  bool WorldBuilt() const { return m_worldBuilt; }
  int32_t Phase() const { return m_world.Flow().phase; }
  int32_t Result() const { return m_world.Flow().result; }
  // The snapshot's bytes (tests and the benchmark).
  const CStateWriter& Snapshot() const { return m_snapshot; }
  // The local player's input bindings, built with the match world (null
  // between matches). Never part of the match state.
  CInputMap* InputMap() const { return m_inputMap.get(); }
  // The shown camera turns the movement axes: its kind (the follow camera:
  // its view), 1 the side view, 0 and 11 by team and half; other kinds keep
  // the axes as they are. Local to this client.
  void SetInputAxisMode(int32_t mode);

  // The frame stepper that LinkScene starts and EndGame stops.
  void SetSceneUpdater(CSceneUpdater* updater) { m_pSceneUpdater = updater; }
  // The replay store that records the match or plays it back (default:
  // the process's store, when there is one).
  void SetReplay(CReplay* replay) { m_pReplay = replay; }
  CReplay* Replay() const;

 protected:
  // The tests, tools and benchmarks step a whole frame on input of their
  // own, without the channels.
  friend struct CGameModeBaseTestAccess;
  // The mode's changes to the set-up once the generator is seeded (the
  // practice partners); draws made here are part of every client's run.
  virtual void AdjustSetup(SMatchSetup& /*setup*/) {}
  // The mode became the running state (entered) or left it.
  virtual void OnActiveChanged(bool /*active*/) {}
  void NextStep(int n = 1);
  CGameTask* StartTask(std::unique_ptr<CGameTask> task, int32_t frames);
  void FinishTask(const char* name);
  void FinishTask(ETaskKind kind);
  // The map's own music opened (not yet playing) as the world is made, and
  // one console line naming it, its file and length, or what is wrong.
  void OpenMapMusic(const CMapInfo* map) const;
  static void StopMusic();

  // The input map's axes for the own player's team and the current half.
  void UpdateInputAxes();
  // A result's effects and one of the three success or failure sounds
  // (the C library's generator picks it, as it is this client's alone).
  void ShowResultEffects(std::vector<SResultEffect> effects, bool success);
  // The effects go (the sound has played).
  void ClearResultEffects() { m_resultEffects.clear(); }

  int m_kind;
  CMatchWorld m_world;
  std::unique_ptr<CInputMap> m_inputMap;
  SMatchSetup m_setup;
  CStateWriter m_snapshot;
  bool m_snapshotValid = false;
  bool m_active = false;
  bool m_worldBuilt = false;
  bool m_exitBlocked = false;
  std::function<bool()> m_characterReceived;
  int32_t m_characterWaitLeft = 0;
  int32_t m_normalEndWait = 5;
  int32_t m_noticeId = 0;
  IReplayPrompt* m_pReplayPrompt = nullptr;
  bool m_replayOffer = false;
  int32_t m_replayCountdown = -1;  // -1: not started
  CSceneUpdater* m_pSceneUpdater = nullptr;
  SMatchFrameInput m_pending;
  bool m_hasPending = false;
  SSlotInput m_own;
  // An own item record sent and not yet back in a confirmed frame.
  bool m_ownItemPending = false;
  // An own ultimate record sent and not yet back in a confirmed frame.
  bool m_ownUltimatePending = false;
  // The presses made while the steps ran ahead of their frames (this
  // client's own, never match state).
  struct SHeldPresses {
    bool special = false, ultimate = false, item = false;
    int32_t specialId = 0, itemId = 0;
    uint8_t specialValue = 0, itemField = 0;
  };
  SHeldPresses m_held;
  bool QueueSpecialAction(int32_t actionId, uint8_t value);
  bool QueueUltimateAction();
  bool QueueItemUse(int32_t itemId, uint8_t itemField);
  bool HasOwnItemRecord(const SMatchFrameInput& input) const;
  bool HasOwnUltimateRecord(const SMatchFrameInput& input) const;
  void PrintActionRecords(const SMatchFrameInput& input) const;
  COwnControl m_control;
  // Whether the own player held the ball after the last confirmed step (for
  // the console only, not match state).
  bool m_ownHeldBall = false;
  bool m_ownFuryFull = false;
  SPacingCounts m_pacing;
  int32_t m_mateHolderId = -1;  // the own team mate holding the ball (-1: none)
  CInputLatch m_latch;
  CInputLatch m_keyLatch;  // the mode's keys, read by the game steps
  const SInputBuffers* m_pKeyPass = nullptr;
  int m_nKeyPass = -1;
  IOwnControlHost* m_pControlHost = nullptr;
  IMatchPlaybackSource* m_playback = nullptr;
  uint8_t m_sendBuffer[1024] = {};
  CReplay* m_pReplay = nullptr;
  std::unique_ptr<IModePresentation> m_presentation;
  std::vector<SResultEffect> m_resultEffects;
  const char* m_resultSound = nullptr;
  uint32_t m_resultShows = 0;
};
