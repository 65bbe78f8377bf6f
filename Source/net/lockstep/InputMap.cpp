/*
 * Maps game commands to device inputs and derives the movement axes from team and half. Each
 * command owns a list of bindings, and a query walks that list over the buffers in force, so
 * several inputs can serve one command. UpdateAxes reads m_nHalf and m_nAxisMode, which have to be
 * current before it is called.
 */
#include "net/lockstep/InputMap.h"

#include "Engine/scene/BrelMath.h"
#include "common/SystemHooks.h"

SInputBuffers SInputBuffers::FromGameSystem() {
  SInputBuffers b;
  // Without system hooks the devices keep null state pointers, and AnyBinding then skips their
  // bindings.
  if (const ISystemHooks* s = SystemHooks()) {
    const auto device = [s](ISystemHooks::InputDevice d) {
      const SRawInput in = s->RawInput(d);
      return SInputDevice{in.state, in.trigger, in.size};
    };
    b.mouse = device(ISystemHooks::kMouse);
    b.keyboard = device(ISystemHooks::kKeyboard);
    b.joystick = device(ISystemHooks::kJoystick);
  }
  return b;
}

CInputMap::CInputMap(int32_t axisMode) : m_nAxisMode(axisMode) {
  BindKeyboardSet();
  BindJoystickSet();
}

bool CInputMap::AddBinding(uint32_t command, uint32_t inputCode, uint32_t device) {
  // Duplicates are not filtered: adding the same input twice stores it twice.
  auto it = m_bindings.find(command);
  if (it == m_bindings.end()) {
    m_bindings[command].push_back({inputCode, device});
    return false;
  }
  it->second.push_back({inputCode, device});
  return true;
}

void CInputMap::BindKeyboardSet() {
  const uint32_t k = kDeviceKeyboard;
  AddBinding(kKeyUp, 200, k);
  AddBinding(kKeyUp, 17, k);  // W
  AddBinding(kKeyDown, 208, k);
  AddBinding(kKeyDown, 31, k);  // S
  AddBinding(kKeyLeft, 203, k);
  AddBinding(kKeyLeft, 30, k);  // A
  AddBinding(kKeyRight, 205, k);
  AddBinding(kKeyRight, 32, k);  // D
}

void CInputMap::BindJoystickSet() {
  const uint32_t j = kDeviceJoystick;
  AddBinding(0x2010, 128, j);
  AddBinding(0x200D, 130, j);
  AddBinding(0x200E, 131, j);
  AddBinding(0x2011, 129, j);
  AddBinding(0x2014, 133, j);
  AddBinding(0x2012, 132, j);
  AddBinding(0x2015, 135, j);
  AddBinding(0x2013, 134, j);
  AddBinding(0x2003, 7, j);
  AddBinding(0x200C, 144, j);
  AddBinding(0x200C, 145, j);
  AddBinding(0x200B, 146, j);
  AddBinding(0x200B, 147, j);
  AddBinding(0x2001, 6, j);
}

void CInputMap::BindKeyboard() {
  // This drops the joystick bindings as well; only the constructor installs both sets together.
  m_bindings.clear();
  BindKeyboardSet();
}

void CInputMap::BindJoystick() {
  m_bindings.clear();
  BindJoystickSet();
}

SInputBuffers CInputMap::Buffers() const {
  if (m_pOverride) return *m_pOverride;
  return m_bOwnBuffers ? m_buffers : SInputBuffers::FromGameSystem();
}

const SInputDevice* CInputMap::Device(uint32_t device, const SInputBuffers& b) const {
  switch (device) {
    case kDeviceMouse: return &b.mouse;
    case kDeviceKeyboard: return &b.keyboard;
    case kDeviceJoystick: return &b.joystick;
    default: return nullptr;
  }
}

template <typename Test>
bool CInputMap::AnyBinding(uint32_t command, Test test) const {
  auto it = m_bindings.find(command);
  if (it == m_bindings.end()) return false;
  // The buffers are fetched once per query, so the whole list is tested against the same set of
  // pointers.
  const SInputBuffers b = Buffers();
  for (const SKeyBinding& k : it->second) {
    const SInputDevice* d = Device(k.device, b);
    // Bindings of another device, or past the device's buffer, are skipped.
    if (d == nullptr || d->state == nullptr || k.inputCode >= d->size) continue;
    if (test(*d, k.inputCode)) return true;
  }
  return false;
}

bool CInputMap::IsCommandPressed(uint32_t command) const {
  return AnyBinding(command, [](const SInputDevice& d, uint32_t i) { return d.trigger[i] == 2; });
}

bool CInputMap::IsCommandReleased(uint32_t command) const {
  return AnyBinding(command, [](const SInputDevice& d, uint32_t i) { return d.trigger[i] == 1; });
}

uint8_t CInputMap::GetCommandBits(uint32_t command) const {
  uint8_t bits = 0;
  AnyBinding(command, [&bits](const SInputDevice& d, uint32_t i) {
    // State bytes 0x01 and 0x80 on two bindings of one command combine to 0x81.
    bits = static_cast<uint8_t>(bits | d.state[i]);
    return false;  // every binding contributes
  });
  return bits;
}

float CInputMap::AttackYaw(int team, int half) {
  // Team 0 in the first half and team 1 in the second both get +pi/2; the other two pairings get
  // -pi/2.
  const bool flipped = (half != 0) != (team != 0);  // team 1, or the second half, but not both
  return flipped ? -BrelMath::HALF_PI : BrelMath::HALF_PI;
}

void CInputMap::UpdateAxes(int team) {
  if (team < 0) return;
  float theta = 0.0f;
  if (m_nAxisMode == 0 || m_nAxisMode == 11) {
    m_fViewYaw = AttackYaw(team, m_nHalf);
    // A yaw of -pi/2 gives theta 0, hence right (0, 0, 16) and up (-16, 0, 0); +pi/2 turns both
    // axes round.
    theta = m_fViewYaw < 0.0f ? 0.0f : BrelMath::PI;
  } else if (m_nAxisMode == 1) {
    // Here the sine is 1 and the cosine about 0, so right is (16, 0, 0) and up is (0, 0, 16),
    // whatever the team or half.
    theta = BrelMath::HALF_PI;
    m_fViewYaw = 0.0f;
  } else {
    // Any other mode keeps the axes and yaw it had.
    return;
  }
  const float s = BrelMath::Sin(theta), c = BrelMath::Cos(theta);
  m_rightAxis[0] = 16.0f * s;
  m_rightAxis[1] = 0.0f;
  m_rightAxis[2] = 16.0f * c;
  m_upAxis[0] = -16.0f * c;
  m_upAxis[1] = 0.0f;
  m_upAxis[2] = 16.0f * s;
}
