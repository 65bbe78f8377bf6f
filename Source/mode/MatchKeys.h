#pragma once
// The normal match's local keys, read once a game step from the presses
// the mode latched for it (the keyboard trigger buffer as the window saw
// it since the step before): camera cycling, the camera's focus, the top view
// for a while, occluder fading, music, the control type, render switches
// and quitting. Only the presentation and the program's own options change:
// nothing here reaches the match world, so a client pressing keys runs the
// same hash trace as one that does not.
#include <cstdint>
#include <functional>

#include "game/MatchSound.h"

class BrelHierarchy;
class CGameModeBase;

// Trigger values of the keyboard buffer as the mode's keys test them.
enum : uint8_t { kKeyTrigPressed = 1, kKeyTrigReleased = 2 };

// Keyboard scan codes the match keys use.
enum : int {
  kScanEsc = 1,
  kScanEnter = 28,
  kScanLeftCtrl = 29,
  kScanLeftShift = 42,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanPadEnter = 156,
  kScanRightCtrl = 157,
  kScanPrintScreen = 183,
  kScanHome = 199,
};

// Where the keys come from and what they reach outside the presentation;
// an empty hook does nothing (reads nothing).
struct SMatchKeyServices {
  std::function<uint8_t(int code)> trigger;  // keyboard trigger buffer
  std::function<bool(int code)> held;        // keyboard state buffer
  std::function<bool(uint32_t command)> commandReleased;  // empty: the mode's input map
  MatchSoundSink sound;
  std::function<void()> quit;        // silence, stop the match link, quit
  std::function<void()> toggleBgm;
  std::function<void()> toggleSe3D;  // 3D positioning of the effects
  std::function<void()> toggleOptions;  // the in-match options panel
  std::function<void()> activateChat;   // only when the chat can take it
  // The control-type option (0, 1 keyboard; 2 joystick); the keys bind the
  // mode's input map to match.
  std::function<int32_t()> controlType;
  std::function<void(int32_t type)> setControlType;
  // Saves the model under a node as the next numbered model file.
  std::function<void(const BrelHierarchy* node)> dumpModel;
  // Stores an option of the option block (1 shadows, 4 toon shading).
  std::function<void(int kind, int32_t value)> setOption;
  // The top view's time in milliseconds ("cameraTopDuration").
  std::function<uint32_t()> topDuration;
};

class CMatchKeys {
 public:
  static constexpr uint32_t kCommandNextCamera = 0x200C;
  static constexpr uint32_t kCommandFocus = 0x200B;

  SMatchKeyServices& Services() { return m_svc; }
  // One game step of a live match (the caller skips replays), called once
  // for each pass of the mode's latched presses; after the match only the
  // model-dump keys.
  void Update(CGameModeBase& mode);
  // A new match: no top view pending, the first F9 remembers afresh.
  void Reset();

  int32_t TopFramesLeft() const { return m_topLeft; }

 private:
  // The mode's latched pass inside its StepKeys, else the trigger hook.
  uint8_t Trig(int code) const;
  // A hook's answer when there is one, else the mode's input map.
  bool Command(const CGameModeBase& mode, uint32_t c) const;
  // Print Screen released with both Ctrl keys held: the world's model.
  void CheckModelDumpKeys(CGameModeBase& mode);
  void CameraSwitchSound(CGameModeBase& mode);
  void NextCamera(CGameModeBase& mode);
  void Focus(CGameModeBase& mode);
  void TopView(CGameModeBase& mode);
  void SwapControl(CGameModeBase& mode);
  void Bind(CGameModeBase& mode, int32_t type);
  // F8 and F5 switch the presentation's shadows and toon shading, and the
  // options keep what the keys chose, so their boxes say what is drawn.
  void RenderSwitch(CGameModeBase& mode, bool shadows);

  SMatchKeyServices m_svc;
  const CGameModeBase* m_pMode = nullptr;  // the mode being updated
  int32_t m_topLeft = 0;  // frames until the top view gives way
  bool m_controlRemembered = false;
  int32_t m_controlKept = 0;
};
