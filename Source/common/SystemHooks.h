#pragma once
// What the layers below the application ask of its game system: the game
// frames and the render rate, the scene the renderer draws, the debug and
// input-method windows, the raw input buffers and the session's match
// channels. The game system installs itself here while it exists; without
// it (tests, tools without a window) SystemHooks() is nullptr and callers
// do nothing.
#include <cstdint>

class BrelScene;
class CMatchComm;

struct SRawInput {
  const std::uint8_t* state = nullptr;
  const std::uint8_t* trigger = nullptr;
  std::uint32_t size = 0;
};

class ISystemHooks {
 public:
  enum InputDevice { kMouse, kKeyboard, kJoystick };

  virtual ~ISystemHooks() = default;
  virtual void PostGameFrames(int count) = 0;
  virtual void RaiseFrameRate() = 0;
  virtual void LowerFrameRate() = 0;
  virtual void ResetFrameRate() = 0;
  virtual void SetFrameRateControl(bool on) = 0;
  // The game rate the render-rate control aims at.
  virtual void SetRenderRateTarget(float rate) = 0;
  virtual void SetScene(BrelScene* scene) = 0;
  virtual void ForgetScene(BrelScene* scene) = 0;
  virtual BrelScene* CurrentScene() const = 0;
  virtual void OpenDebugWindows() = 0;
  virtual void CloseDebugWindows() = 0;
  virtual void SetupImeWindows() = 0;
  virtual void CloseImeWindows() = 0;
  virtual SRawInput RawInput(InputDevice device) const = 0;
  // The in-match session's channels on the match link (none without one).
  virtual void RegisterMatchChannels(CMatchComm* comm) = 0;
};

ISystemHooks* SystemHooks();
void SetSystemHooks(ISystemHooks* hooks);
