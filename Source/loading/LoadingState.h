#pragma once
// The loading state: stands between the menus and every match, both ways.
// The loading type, set by whoever schedules it, selects the work:
//   1 normal match, 4 practice, 6 mission, 10 quest: the mode's staged scene
//     load under an eleven-step gauge, then the loading-done report (room
//     command 9) and the wait until the server says everyone has loaded;
//   8 replay: the normal mode's scene load, no server exchange, ends itself;
//   2, 5, 7, 9, 11: the GUI's staged build behind the loading screen;
//   3: the result screen's script paces the GUI build, code 29 ends it.
// The exit starts the next state: the mode of the type, or the GUI state.
//
// Everything outside (the mode's scene step, the GUI build, the room
// command, the client's room flags, the clock, the next state) goes through
// ILoadingHost, so the step model is the same in the program and in tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelState.h"
#include "common/Singleton.h"
#include "net/client/RoomScreenInterfaces.h"

class CLoadingState;
extern CLoadingState* g_pLoadingState;

class ILoadingHost {
 public:
  virtual ~ILoadingHost() = default;
  // One step of the scene load of the mode of a kind (1 normal, 2 practice,
  // 3 mission, 4 quest): the number of the step done, negative when done.
  virtual int ModeSceneStep(int modeKind) = 0;
  // One step of the GUI's staged build: the step done, -1 when finished.
  virtual int GuiBuildStep() = 0;
  // The current game-mode kind.
  virtual int ModeKind() = 0;
  // The client's online-time counter in game frames and the game's fps.
  virtual uint32_t OnlineTimeCounter() = 0;
  virtual int32_t Fps() = 0;
  // The room screen's peer-latency readiness (normal match).
  virtual bool PeerLatencyReady() = 0;
  // Room command 9: loading done, with the online time.
  virtual void SendLoadingProgress(int32_t onlineSeconds, uint8_t ready) = 0;
  // How many of the client's room flags are set (kicked from the room,
  // room left, a player left, connection lost).
  virtual int RoomFlagsSet() = 0;
  virtual void ResetFrameIndex() = 0;
  // The exit: start the mode of a kind (false: it could not start), or the
  // GUI state with its cover on at full opacity (after the result screen)
  // or off.
  virtual bool StartMode(int modeKind) = 0;
  virtual void StartGui(bool coverOn) = 0;
  // The performance counter and its frequency (the result script's waits).
  virtual int64_t Counter() = 0;
  virtual int64_t Frequency() = 0;
  // The display name of a slot's player of the normal match ("" none).
  virtual std::u16string PlayerName(int slot) = 0;
  // The player id of a slot's player of the normal match (false: none).
  virtual bool PlayerIdOfSlot(int slot, int32_t& playerId) = 0;
  // A string-table text.
  virtual std::u16string Text(int id) = 0;
  // The loading screen's scene: made current on entry, released on exit
  // (no longer current afterwards).
  virtual void EnterScene() {}
  virtual void LeaveScene() {}
  // The result screen's own codes of the result script (the podium, the
  // rows, the sounds): true when the code is done and the script goes on.
  // Without a result screen nothing runs them (false: the script waits).
  virtual bool RunResultCode(int /*code*/) { return false; }
};

// The result screen of loading type 3: opened when the state enters, run
// every frame while the script is at a code the state does not run itself,
// closed when the state exits.
class ILoadingResultScreen {
 public:
  virtual ~ILoadingResultScreen() = default;
  virtual void Open(CLoadingState& state) = 0;
  virtual void Run(CLoadingState& state) = 0;
  virtual void Close() = 0;
  // Every frame of the result script, whichever code runs (what the screen
  // shows of the script's own pace).
  virtual void Frame(CLoadingState& state) { (void)state; }
};

// The loading screen as this state drives it: the player list, the
// captions, the gauge, the cover, and the two result clouds.
struct SLoadingScreenModel {
  bool exists = false;
  bool listShown = false;
  bool loadingCaption = false;
  bool waitingCaption = false;
  std::u16string names[6];
  std::u16string states[6];
  float gauge = 0.0f;  // filled fraction 0 to 1
  bool coverShown = false;
  float coverAlpha = 0.0f;
  float cloudU[2] = {};
};

// The loading screen as drawn: the scene, its pictures, the screen's widgets,
// the gauge, the cover and the result's clouds and model. The GUI side
// installs it; without one the state keeps only its model and an empty
// scene.
class ILoadingScene {
 public:
  virtual ~ILoadingScene() = default;
  // BuildScene(true): everything for the loading type (an earlier build
  // is released first).
  virtual void Build(int loadingType) = 0;
  // Entry: the scene current, its root the GUI root.
  virtual void Show(int loadingType) = 0;
  // Every frame after the state's own work: the model drawn.
  virtual void Draw(const SLoadingScreenModel& screen) = 0;
  // Exit: everything built goes.
  virtual void Release() = 0;
};

class CLoadingState : public BREL_CState, public CSingleton<CLoadingState>, public ILoadingStateView {
 public:
  static constexpr int kLoadingText = 3800;  // "Loading. . ."
  static constexpr int kWaitingText = 3801;  // "Waiting. . ."
  static constexpr int kProgressDone = -1;
  static constexpr int kProgressWaiting = -2;

  CLoadingState();
  ~CLoadingState() override;

  // The program's host (null: the state's own default, which only brings
  // the menus back). Not owned.
  void SetHost(ILoadingHost* host) { m_pHost = host; }
  ILoadingHost* Host() const { return m_pHost; }
  // The result screen (null: the codes it would run just wait). Not owned.
  void SetResultScreen(ILoadingResultScreen* screen) { m_pResultScreen = screen; }
  // The drawn loading screen (null: none). Not owned.
  void SetScene(ILoadingScene* scene) { m_pScene = scene; }

  // What the GUI state names as next: 8 (a replay) sets loading type 8;
  // -1 leaves the type that the room screen set.
  void SetNextState(int code) {
    if (code != -1) m_nNextState = code;
    if (code == 8) m_nLoadingType = 8;
  }
  int NextState() const { return m_nNextState; }
  void SetLoadingType(int type) { m_nLoadingType = type; }
  int LoadingType() const { return m_nLoadingType; }
  // true: build the loading screen for the current type; false (on entry):
  // show what was built.
  void BuildScene(bool prepare);
  bool HasScene() const { return m_bSceneBuilt; }
  // Resets and schedules the state as an engine state (type 2).
  int Schedule();

  // Room command 8: a player finished loading (normal match only); the
  // match's player ids of people are their signed slot bytes.
  void SetPlayerLoaded(int32_t playerId);
  void SetPlayerLoaded(int8_t playerId) override { SetPlayerLoaded(static_cast<int32_t>(playerId)); }
  // Room command 4: everyone loaded; ends the state (the room handlers).
  void AdvanceTwoSteps() override;
  // The result screen finished a code.
  void NextScriptStep();
  // The person goes on from the result screen: the menus behind it are
  // built to the end, one step a frame, then the closing fade and the end
  // follow at once; the panels and waits still to come are passed over.
  void ContinueResult();
  bool ContinuingResult() const { return m_bContinue; }

  // The result variant the normal mode chose (2: the short script B).
  void SetResultVariant(int variant) { m_nResultVariant = variant; }
  int ScriptCode() const;
  int ScriptPosition() const { return m_nScriptPos; }
  // The result script's codes from the current position to its end.
  std::vector<int> ScriptAhead() const;
  // Seconds the wait of the current code has still to run (0: the code
  // is no wait, or its time is up).
  float WaitSecondsLeft() const;
  int OnlineTimeLevel() const { return m_nOnlineTimeLevel; }
  int32_t OnlineTime() const { return m_nOnlineTime; }
  int LoadProgress() const { return m_nLoadProgress; }
  const SLoadingScreenModel& Screen() const { return m_screen; }
  bool IsEntered() const { return m_bOpen != 0; }

  // The online time in seconds of a counter (all bits set: -1) and its
  // level (0 up to 10800 s, 1 up to 18000 s, 2 above).
  static int32_t OnlineSeconds(uint32_t counter, int32_t fps);
  static int OnlineLevel(int32_t seconds);

  std::uint8_t m_bOpen = 0;  // set while the loading state is up

 protected:
  void EntryCB() override;
  void MainCB() override;
  void ExitCB() override;

 private:
  void Advance(int n);
  void UpdateModeLoad();
  void UpdateGuiBuild();
  void UpdateResult();
  void FinishLoad(int type);
  void SetScreenState(int state);
  void RestartTimerAt(int position);
  bool Waited(int seconds);
  bool GuiBuildWhile(bool inRange);
  int GuiBuildBurst();

  ILoadingHost* m_pHost = nullptr;
  ILoadingResultScreen* m_pResultScreen = nullptr;
  ILoadingScene* m_pScene = nullptr;
  std::unique_ptr<ILoadingHost> m_upDefaultHost;
  int m_nNextState = 0;
  int m_nLoadingType = 0;
  bool m_bSceneBuilt = false;
  int32_t m_nScroll = 0;
  int32_t m_nLoadProgress = 0;
  int32_t m_nGuiProgress = 0;
  int m_nResultVariant = 1;
  const int32_t* m_pScript = nullptr;
  int m_nScriptLength = 0;
  int m_nScriptPos = 0;
  bool m_bContinue = false;
  int64_t m_llTimerStart = 0;
  int64_t m_llEntered = 0;  // the clock at the entry: how long the menus' build took
  int32_t m_nOnlineTime = 0;
  int m_nOnlineTimeLevel = 0;
  SLoadingScreenModel m_screen;
};
