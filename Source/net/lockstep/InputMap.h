#pragma once
// CInputMap: the local player's input bindings in a match. Game commands are
// bound to inputs of the mouse (device 1), the keyboard (2, DirectInput key
// codes) and the joystick (3); per frame the map answers whether a command
// was pressed or released, or is held. It also keeps the two movement axes
// along which direction commands move the controlled player, turned to the
// attacking direction of that player's team.
//
// The input buffers are the game system's six (a state and a trigger buffer
// per device: state non-zero while down, trigger 2 on the frame an input goes
// down and 1 on the frame it goes up). Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct SKeyBinding {
  uint32_t inputCode = 0;
  uint32_t device = 0;  // 1 mouse, 2 keyboard, 3 joystick
};

// One device's two buffers.
struct SInputDevice {
  const uint8_t* state = nullptr;
  const uint8_t* trigger = nullptr;
  uint32_t size = 0;
};
struct SInputBuffers {
  SInputDevice mouse, keyboard, joystick;
  // The game system's buffers (empty when there is none).
  static SInputBuffers FromGameSystem();
};

class CInputMap {
 public:
  enum : uint32_t { kDeviceMouse = 1, kDeviceKeyboard = 2, kDeviceJoystick = 3 };
  enum : uint32_t { kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205 };

  explicit CInputMap(int32_t axisMode);

  // False when the command had no list yet (it is created), true otherwise.
  bool AddBinding(uint32_t command, uint32_t inputCode, uint32_t device);
  void BindKeyboard();
  void BindJoystick();

  bool IsCommandPressed(uint32_t command) const;
  bool IsCommandReleased(uint32_t command) const;
  uint8_t GetCommandBits(uint32_t command) const;

  // Recomputes the axes and the view yaw for the controlled player's team
  // (0 or 1); a negative team (no controlled player) changes nothing.
  void UpdateAxes(int team);
  // The view yaw of axis modes 0 and 11 for a team in a half (0 first, 1
  // second): +pi/2 for team 0 in the first half, half a turn round for
  // team 1 and for the second half. A camera at this yaw shows the up axis
  // towards the picture's top and the right axis to its right.
  static float AttackYaw(int team, int half);

  // The buffers read (the game system's by default).
  void SetBuffers(const SInputBuffers& buffers) { m_buffers = buffers; m_bOwnBuffers = true; }
  const std::map<uint32_t, std::vector<SKeyBinding>>& Bindings() const { return m_bindings; }
  // The buffers read now (an override, else set ones, else the game
  // system's).
  SInputBuffers Buffers() const;
  // Buffers read in place of those while set (null: none).
  void SetOverride(const SInputBuffers* buffers) { m_pOverride = buffers; }

  float m_rightAxis[3] = {0.0f, 0.0f, 16.0f};
  float m_upAxis[3] = {-16.0f, 0.0f, 0.0f};
  int32_t m_nAxisMode = 0;
  int32_t m_nHalf = 0;
  float m_fViewYaw = 0.0f;

 private:
  void BindKeyboardSet();
  void BindJoystickSet();
  const SInputDevice* Device(uint32_t device, const SInputBuffers& b) const;
  template <typename Test>
  bool AnyBinding(uint32_t command, Test test) const;

  std::map<uint32_t, std::vector<SKeyBinding>> m_bindings;
  SInputBuffers m_buffers;
  bool m_bOwnBuffers = false;
  const SInputBuffers* m_pOverride = nullptr;
};
