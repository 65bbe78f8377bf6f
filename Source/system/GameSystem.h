#pragma once
// The game system decides, once per rendered frame, how many game frames
// the engine runs. Game frames are paced by the network: each network frame
// posts one event into the game system's mailbox, and FrameUpdate counts
// the waiting events after polling the network. It also owns the engine's
// input buffers, the rendered scene, the record pool of the in-match
// session and the adaptation of the game and render frame rates.
#include <cstdint>
#include <memory>

#include "Engine/app/BrelFrameRoutine.h"
#include "Engine/app/BrelSerialize.h"
#include "common/ListnPool.h"
#include "common/Singleton.h"
#include "common/SystemHooks.h"

class BrelScene;
class CNetSession;
class CGameSystem;
class CRenderRateState;

extern CGameSystem* g_pGameSystem;

class CGameSystem : public BREL_CFrameRoutine, public CSingleton<CGameSystem>, public ISystemHooks {
 public:
  static constexpr int kRecordCount = 102400;
  // Game frames one update may count; one more waiting event means the
  // simulation is hopelessly behind the network.
  static constexpr int kMaxPendingFrames = 3000;
  static constexpr float kMinGameRate = 10.0f;
  static constexpr float kGameRateStep = 2.0f;

  CGameSystem();
  ~CGameSystem() override;
  CGameSystem(const CGameSystem&) = delete;
  CGameSystem& operator=(const CGameSystem&) = delete;

  void Start(CNetSession* session);
  void Stop();
  // The number of game frames to run now.
  int FrameUpdate();
  void ProcessMailbox();
  // One game frame per call (count is the client's frame-confirmed flag).
  void PostGameFrames(int count) override;

  void RaiseFrameRate() override;
  void LowerFrameRate() override;
  void ResetFrameRate() override;
  void UpdateFPS();
  void SetFrameRateControl(bool on) override;
  void SetRenderRateTarget(float rate) override;
  void SetScene(BrelScene* scene) override;
  // Called before `scene` is deleted: it stops being the current scene.
  void ForgetScene(BrelScene* scene) override;
  BrelScene* CurrentScene() const override { return m_pCurrentScene; }

  void OpenDebugWindows() override;
  void CloseDebugWindows() override;
  void SetupImeWindows() override;
  void CloseImeWindows() override;

  SRawInput RawInput(InputDevice device) const override;
  void RegisterMatchChannels(CMatchComm* comm) override;

  // The serializer of match code and the in-match session.
  BREL_CSerializeX m_serializer;

  // Fields read directly by other code.
  ListnPool m_recordPool;
  std::unique_ptr<ListnNode[]> m_records;
  std::uint8_t m_keyboardState[256] = {};
  std::uint8_t m_keyboardTrigger[256] = {};
  std::uint8_t m_mouseState[8] = {};
  std::uint8_t m_mouseTrigger[8] = {};
  std::uint8_t m_joystickState[176] = {};
  std::uint8_t m_joystickTrigger[176] = {};
  BrelScene* m_pOwnScene = nullptr;
  BrelScene* m_pCurrentScene = nullptr;
  int m_nPendingFrames = 0;
  CNetSession* m_pSession = nullptr;
  int m_nMailbox = -1;
  std::uint8_t m_bRenderRateControl = 0;
  float m_fRenderRate = 0.0f;
  std::uint8_t m_bDebugWindowsOpen = 0;
  float m_fGameRateMax = 0.0f;
  float m_fGameRateMin = 0.0f;
  float m_fGameRate = 0.0f;
  float m_fGameRateApplied = 0.0f;
  float m_fGameRateStep = 0.0f;

  // The engine's per-frame callback: the work is driven by the
  // application's frame routine instead.
  void OnFrame() override {}

 private:
  class Listener;
  class Printer;
  class GuiUpdate;
  class GuiRenderer;
  std::unique_ptr<Printer> m_pPrinter;
  std::unique_ptr<GuiUpdate> m_pGuiUpdate;
  std::unique_ptr<GuiRenderer> m_pGuiRenderer;
  std::unique_ptr<Listener> m_pListener;
  int m_nRenderRateTask = -1;
};
