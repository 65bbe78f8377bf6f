#include "mode/OwnControl.h"

#include "Engine/scene/BrelMath.h"

namespace {

// Trigger values of the engine's buffers.
constexpr uint8_t kTrigDown = 2;
constexpr uint8_t kTrigUp = 1;
constexpr uint32_t kMouseLeft = 0;
constexpr uint32_t kMouseRight = 1;

// The chat box's cursor areas: where the handlers ignore the cursor, and
// where the frame's cursor-over-chat test looks.
bool OverChatBox(int32_t x, int32_t y) { return x > 6 && x < 330 && y > 254 && y < 504; }

BrelVec3 Facing(float yaw) { return {BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw)}; }

}  // namespace

void COwnControl::Begin() {
  m_gate = std::make_unique<CCommandState>();
  m_delayA = CCommandDelay(10);
  m_delayB = CCommandDelayB(2);
  m_keys = SMoveState{};
  m_pad = SMoveState{};
  m_stick = BrelVec3(0.0f, 0.0f, 1.0f);
  m_aim = BrelVec3();
  m_bToldMouseControl = false;
  m_bToldKeyboardControl = false;
}

void COwnControl::End() { m_gate.reset(); }

void COwnControl::ResetGate() {
  if (m_gate) m_gate->Reset();
}

uint8_t COwnControl::Trig(const SInputDevice& d, uint32_t code) const {
  return d.trigger && code < d.size ? d.trigger[code] : 0;
}

bool COwnControl::KickPressed() const {
  for (uint32_t code : kKickKeys)
    if (Trig(m_input->keyboard, code) == kTrigDown) return true;
  return false;
}

uint8_t COwnControl::Held(const SInputDevice& d, uint32_t code) const {
  return d.state && code < d.size ? d.state[code] : 0;
}

int COwnControl::QuickChatNumber(const SInputDevice& keyboard) {
  int n = 0;
  for (int k = 1; k <= 9; ++k) {
    const uint32_t code = kScanDigit1 + static_cast<uint32_t>(k - 1);
    if (keyboard.trigger && code < keyboard.size && keyboard.trigger[code] == kTrigUp) n = k;
  }
  return n;
}

bool COwnControl::Record(int32_t kind, const BrelVec3* point, uint8_t flag, bool askGate) {
  if (!m_gate || !m_frame->hasOwn) return false;
  if (askGate && !m_gate->CanAccept(kind)) return false;
  SMatchCommand c;
  c.kind = static_cast<uint8_t>(kind);
  c.playerId = static_cast<uint8_t>(m_frame->ownId & 0xFF);
  c.flag = point ? flag : 0;
  if (point) {
    const float p[3] = {point->x, point->y, point->z};
    c.SetPoint(p);
  }
  if (!(*m_queue)(c)) return false;
  ++m_sequence;
  if (askGate) m_gate->Apply(kind);
  return true;
}

void COwnControl::Update(const SOwnControlFrame& frame, const CInputMap& map, const SInputBuffers& input,
                         IOwnControlHost& host, const std::function<bool(const SMatchCommand&)>& queue, bool tick) {
  if (!m_gate) return;
  m_frame = &frame;
  m_map = &map;
  m_input = &input;
  m_host = &host;
  m_queue = &queue;
  if (tick) {
    m_gate->Tick();
    m_delayA.Step();
    m_delayB.Step();
  }
  m_bCursorOverChat = frame.chatActive && frame.cursorX > 2 && frame.cursorX < 331 && frame.cursorY > 297 &&
                      frame.cursorY < 497;
  HandlePassKey();
  switch (frame.controlType) {
    case 0: HandleMouse(); break;
    case 1: HandleKeyboard(); break;
    case 2: HandleJoystick(); break;
    default: break;
  }
  m_frame = nullptr;
  m_map = nullptr;
  m_input = nullptr;
  m_host = nullptr;
  m_queue = nullptr;
}

namespace {

// A team mate this near a ball nobody holds stands at it (ground distance).
constexpr float kAtBallReach = 1.5f;

int32_t MateAtLooseBall(const SOwnControlFrame& f) {
  if (f.ballHolderId >= 0 || !f.ballKnown) return -1;
  int32_t nearest = -1;
  float best = kAtBallReach * kAtBallReach;
  for (const SOwnControlFrame::SMate& m : f.teammates) {
    const float dx = m.pos.x - f.ballPos.x, dz = m.pos.z - f.ballPos.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 <= best) {
      best = d2;
      nearest = m.id;
    }
  }
  return nearest;
}

}  // namespace

void COwnControl::HandlePassKey() {
  const SOwnControlFrame& f = *m_frame;
  if (f.chatActive || f.passKeyDisabled || (f.optionShown && f.optionActive) || !f.hasOwn) return;
  const SInputDevice& kb = m_input->keyboard;
  bool released = false;
  for (uint32_t code : kPassKeys) released = released || Trig(kb, code) == kTrigUp;
  if (!released) return;
  if (f.ownHoldsBall && m_gate->CanAccept(kCmdPassToPlayer)) {
    const BrelVec3 facing = Facing(f.ownYaw);
    float best = -2.0f;
    int32_t bestIndex = -1;
    for (const SOwnControlFrame::SMate& m : f.teammates) {
      if (m.index < 0) continue;
      const BrelVec3 d = m.pos - f.ownPos;
      const float len2 = d.Dot(d);
      const float dot = len2 > 0.0f ? facing.Dot(d) * BrelMath::FastInvSqrt(len2) : 0.0f;
      if (dot > best) {
        best = dot;
        bestIndex = m.index;
      }
    }
    if (bestIndex >= 0) {
      const auto index = static_cast<float>(bestIndex);
      const BrelVec3 p(index, index, index);
      Record(kCmdPassToPlayer, &p, 1);
    } else {
      const BrelVec3 p = f.ownPos + facing * 5.0f;
      Record(kCmdPassToPlayer, &p, 0);
    }
  } else if (!f.ownHoldsBall && m_gate->CanAccept(kCmdCallBall)) {
    const auto index = static_cast<float>(f.ballHolderIndex);
    const BrelVec3 p(index, index, index);
    if (Record(kCmdCallBall, &p, 1)) {
      bool mateHolds = false;
      for (const SOwnControlFrame::SMate& m : f.teammates)
        mateHolds = mateHolds || (f.ballHolderId >= 0 && m.id == f.ballHolderId);
      m_host->TellBallCalled(f.ownId, mateHolds, mateHolds ? -1 : MateAtLooseBall(f));
    }
  }
}

void COwnControl::Kick() {
  // The kick is never refused by the gate; it locks it.
  const BrelVec3 zero;
  if (Record(kCmdKick, &zero, 0, false)) m_gate->Apply(kCmdKick);
}

void COwnControl::QuickChat() {
  const SOwnControlFrame& f = *m_frame;
  if (f.optionActive) return;
  if (const int n = QuickChatNumber(m_input->keyboard)) {
    m_host->SendQuickChat(n);
    m_host->PlaySound("ACA_ShortMessage", f.ownPos);
  }
}

void COwnControl::TellArrowsUnderMouse() {
  const SOwnControlFrame& f = *m_frame;
  // Typing in the chat moves its caret with them; the option panel owns
  // the keys while it shows.
  if (f.chatActive || f.optionShown || !f.hasOwn) return;
  if (f.playControl && !m_bToldMouseControl) {
    m_bToldMouseControl = true;
    m_host->TellMouseControl();
  }
  const SInputDevice& kb = m_input->keyboard;
  for (uint32_t code : {kScanArrowUp, kScanArrowLeft, kScanArrowRight, kScanArrowDown})
    if (Trig(kb, code) == kTrigDown) {
      m_host->TellArrowsNeedKeyboard();
      return;
    }
}

void COwnControl::HandleMouse() {
  const SOwnControlFrame& f = *m_frame;
  TellArrowsUnderMouse();
  BrelVec3 target, aim;
  bool picked = m_host->PickGroundAtCursor(f.cursorX, f.cursorY, target) && !(f.chatActive && OverChatBox(f.cursorX, f.cursorY));
  if (picked && !m_host->PickAimAtCursor(f.cursorX, f.cursorY, aim)) aim = target;
  const SInputDevice& mouse = m_input->mouse;
  const bool held = Held(mouse, kMouseLeft) || Held(mouse, kMouseRight);
  const bool up = Trig(mouse, kMouseLeft) == kTrigUp || Trig(mouse, kMouseRight) == kTrigUp;
  const bool down = Trig(mouse, kMouseLeft) == kTrigDown || Trig(mouse, kMouseRight) == kTrigDown;
  // What a held button aims at is the pitch point under the pointer, picked
  // afresh each frame once the pointer moves. Under a resting pointer:
  // - a view of another kind would put another point under it (the top
  //   view's end sent the player to a new spot): the points stay where they
  //   were until the pointer moves, and the release ends the run there;
  // - a view that follows the own player slides the pitch under it as he
  //   runs, and the run's point goes on with him the way the pointer showed
  //   from him (through the ball he pointed at), not with the view's own
  //   glide, lead or tilt, which bent the run off to a touchline.
  const int32_t view = m_host->ViewKind();
  const bool rests = (held || up) && !down && m_held.valid && f.cursorX == m_held.x && f.cursorY == m_held.y;
  if (rests && (m_held.kept || (view != m_held.view && view >= 0 && m_held.view >= 0))) {
    m_held.kept = true;
    target = m_held.target;
    aim = m_held.aim;
    picked = true;
  } else if (rests && m_held.follows && f.hasOwn && m_host->ViewFollows(f.ownId)) {
    target = m_held.target + BrelVec3(f.ownPos.x - m_held.own.x, 0.0f, f.ownPos.z - m_held.own.z);
    if (!picked) aim = m_held.aim;
    picked = true;
  } else if (picked && (held || down)) {
    m_held = SHeldAim{true, false, f.hasOwn && m_host->ViewFollows(f.ownId), f.cursorX, f.cursorY, view, target, aim,
                      f.ownPos};
  }
  if (!held) m_held.valid = false;
  if (picked) MouseButtons(target, aim);
  // Space and the quick-chat keys are the keyboard's, wherever the pointer
  // rests (over the sky or the stands there is no ground point to aim at,
  // and a press must not be lost for it).
  if (!f.chatActive) {
    if (f.playControl && KickPressed() && !f.optionShown) Kick();
    QuickChat();
  }
}

void COwnControl::MouseButtons(const BrelVec3& target, const BrelVec3& aim) {
  const SOwnControlFrame& f = *m_frame;
  const SInputDevice& mouse = m_input->mouse;
  // A click on the minimap's plate is the plate's: neither its press nor
  // its release runs, shoots or passes on the pitch under it (a run that
  // began on the pitch still ends where its button comes up).
  const auto pressed = [&](uint32_t button) {
    const uint8_t t = Trig(mouse, button);
    bool& onHud = m_hudPress[button];
    if (t == kTrigDown) onHud = f.cursorOverHud;
    const bool swallowed = onHud && (t == kTrigDown || t == kTrigUp);
    if (t == kTrigUp) onHud = false;
    return swallowed ? uint8_t{0} : t;
  };
  const uint8_t left = pressed(kMouseLeft);
  if (f.playControl && left != kTrigUp) {
    if (left == kTrigDown) {
      m_delayB.Restart(0);
      m_host->PlaySound("ACA_ClickGround", target);
      Record(kCmdRunTo, &target, 0);
      m_delayA.Restart(0);
    } else if (Held(mouse, kMouseLeft) && !m_hudPress[kMouseLeft]) {
      if (!m_delayB.IsActive(0)) {
        if (!Record(kCmdKeepRunning, nullptr, 0)) Record(kCmdMoveTo, &target, 0);
        m_delayB.Restart(0);
      }
      m_host->MoveTargetMarker(target);
    }
  }
  if (left == kTrigUp) {
    // Also without play control: a run the option panel interrupted ends.
    m_delayB.Expire(0);
    if (m_delayA.IsActive(0)) {
      Record(kCmdMoveTo, &target, 1);
      m_delayA.Expire(0);
    } else {
      Record(kCmdStop, nullptr, 0);
    }
    m_host->MoveTargetMarker(target);
  }
  const uint8_t right = pressed(kMouseRight);
  if (f.playControl) {
    if (right == kTrigDown) {
      m_host->PlaySound("ACA_ClickGround", aim);
      m_delayA.Restart(1);
      Record(kCmdHoldBall, &aim, 1);
    } else if (right == kTrigUp) {
      if (!(m_delayA.IsActive(1) && Record(kCmdShoot, &aim, 1))) Record(kCmdPassDirection, &aim, 1);
      m_delayA.Expire(1);
    } else if (Held(mouse, kMouseRight) && !m_hudPress[kMouseRight]) {
      m_host->MoveAimMarker(aim);
    }
  }
}

void COwnControl::MoveSteps(const SDir* dirs, int n, SMoveState& s) {
  const SOwnControlFrame& f = *m_frame;
  if (!s.moving) {
    s.right = BrelVec3(m_map->m_rightAxis[0], m_map->m_rightAxis[1], m_map->m_rightAxis[2]);
    s.up = BrelVec3(m_map->m_upAxis[0], m_map->m_upAxis[1], m_map->m_upAxis[2]);
  }
  auto offset = [&](const SDir& d) { return s.right * d.right + s.up * d.up; };
  BrelVec3 target = f.ownPos;
  // A direction that went down while these steps were not run (the option
  // panel or the chat had the keys, play input was not handed out yet) is
  // still down when they come back: standing, it starts the run as a press
  // would, and its release then ends it.
  const bool standing = !s.moving;
  const auto starts = [&](uint32_t command) {
    return m_map->IsCommandPressed(command) || (standing && m_map->GetCommandBits(command) != 0);
  };
  for (int i = 0; i < n; ++i) {
    if (!starts(dirs[i].command)) continue;
    s.changed = true;
    if (s.moving) {
      ++s.count;
      continue;
    }
    target += offset(dirs[i]);
    s.moving = true;
    ++s.count;
    Record(kCmdRunTo, &target, 0);
  }
  if (s.moving) {
    const bool periodic = !s.changed && ++s.counter > 5;
    if (s.changed || periodic) {
      for (int i = 0; i < n; ++i)
        if (m_map->GetCommandBits(dirs[i].command)) target += offset(dirs[i]);
      if (periodic) {
        s.counter = 0;
        s.changed = true;
      }
      if (s.changed) Record(kCmdMoveTo, &target, 1);
      s.changed = false;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!m_map->IsCommandReleased(dirs[i].command)) continue;
    const int32_t was = s.count--;
    s.changed = true;
    if (was == 1) {
      target += offset(dirs[i]);
      Record(kCmdStop, &target, 0);
      s.moving = false;
    }
  }
  if (s.count < 0) s.count = 0;
  bool held = false;
  for (int i = 0; i < n; ++i) held = held || m_map->GetCommandBits(dirs[i].command) != 0;
  if (s.moving && !held) {
    // Nothing held any more (a release the handler never saw): stop.
    Record(kCmdStop, &target, 0);
    s.count = 0;
    s.moving = false;
  }
}

void COwnControl::HandleKeyboard() {
  static const SDir kDirs[] = {
      {CInputMap::kKeyLeft, -1.0f, 0.0f},
      {CInputMap::kKeyRight, 1.0f, 0.0f},
      {CInputMap::kKeyUp, 0.0f, 1.0f},
      {CInputMap::kKeyDown, 0.0f, -1.0f},
  };
  const SOwnControlFrame& f = *m_frame;
  TellKeysAtStart();
  if (f.playControl && !f.chatActive) MoveSteps(kDirs, 4, m_keys);
  if (!f.chatActive) QuickChat();
  // Space whatever the pointer is over: this control plays by the keys.
  BrelVec3 target;
  if (m_host->PickGroundAtCursor(f.cursorX, f.cursorY, target) && !(f.chatActive && OverChatBox(f.cursorX, f.cursorY)))
    m_host->MoveTargetMarker(target);
  if (!f.chatActive && f.playControl && KickPressed()) Kick();
}

void COwnControl::TellKeysAtStart() {
  const SOwnControlFrame& f = *m_frame;
  // As under the mouse: not while the chat or the option panel has the keys.
  if (m_bToldKeyboardControl || !f.playControl || f.chatActive || f.optionShown || !f.hasOwn) return;
  m_bToldKeyboardControl = true;
  m_host->TellKeyboardControl(*m_map);
}

void COwnControl::HandleJoystick() {
  static const SDir kDirs[] = {
      {kJoyLeft, -1.0f, 0.0f},     {kJoyRight, 1.0f, 0.0f},      {kJoyUp, 0.0f, 1.0f},
      {kJoyDown, 0.0f, -1.0f},     {kJoyUpLeft, -1.0f, 1.0f},    {kJoyDownLeft, -1.0f, -1.0f},
      {kJoyUpRight, 1.0f, 1.0f},   {kJoyDownRight, 1.0f, -1.0f},
  };
  const SOwnControlFrame& f = *m_frame;
  if (f.chatActive) return;
  if (f.playControl) MoveSteps(kDirs, 8, m_pad);
  if (!f.playControl) return;
  if (m_map->IsCommandPressed(kJoyAim)) {
    const BrelVec3 facing = Facing(f.ownYaw);
    const BrelVec3 start = f.ownPos + facing * 16.0f;
    m_host->PlaySound("ACA_ClickGround", start);
    m_host->ShowTargetMarker(true, f.ownPos);
    m_delayA.Restart(0);
    m_aim = start;
    if (m_gate->CanAccept(kCmdHoldBall)) {
      m_stick = facing;
      Record(kCmdHoldBall, &start, 0);
    }
  } else if (m_map->IsCommandReleased(kJoyAim)) {
    if (!(m_delayA.IsActive(0) && f.ownHoldsBall && Record(kCmdShoot, &m_aim, 1))) Record(kCmdPassDirection, &m_aim, 1);
    m_host->ShowTargetMarker(false, f.ownPos);
    m_delayA.Expire(0);
  } else if (m_map->GetCommandBits(kJoyAim)) {
    // The stick's direction while it is pushed, on one axis or both (a
    // centred axis counts 0); a centred stick keeps the last direction.
    int32_t x = -8, y = -8;
    if (m_host->JoystickAxes(x, y) && (x != -8 || y != -8)) {
      const float fx = x == -8 ? 0.0f : static_cast<float>(x);
      const float fy = y == -8 ? 0.0f : static_cast<float>(y);
      const float a = BrelMath::Atan2(fy, fx) + m_map->m_fViewYaw + BrelMath::HALF_PI;
      m_stick = Facing(a);
    }
    m_aim = f.ownPos + m_stick * 16.0f;
    m_host->MoveAimMarker(m_aim);
  }
}
