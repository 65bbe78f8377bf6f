#pragma once
// COwnControl: turns the local person's mouse, keyboard or joystick into the
// own player's control records, once a game frame. Every record goes through
// the command gate (CanAccept, then Apply) and gets the next number of a
// running counter; the mode queues it with its other own records, so every
// client applies it on the same confirmed frame.
//
// What the handlers need from the running match (the cursor's ground point,
// the chat box, the option panel, markers and sounds) comes through
// IOwnControlHost; the input buffers and the bindings through the mode's
// input map. Nothing here is match state.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/scene/BrelVec3.h"
#include "game/MatchInput.h"
#include "net/lockstep/CommandDelay.h"
#include "net/lockstep/CommandState.h"
#include "net/lockstep/InputMap.h"

// Keyboard codes of the own control.
enum : uint32_t {
  kScanSpace = 57,
  kScanLeftAlt = 56,
  kScanRightAlt = 184,
  kScanDigit1 = 2,  // 1..9 are codes 2..10
  kScanArrowUp = 200,
  kScanArrowLeft = 203,
  kScanArrowRight = 205,
  kScanArrowDown = 208,
};
// Joystick commands of the input map.
enum : uint32_t {
  kJoyAim = 0x2003,
  kJoyLeft = 0x200D,
  kJoyRight = 0x200E,
  kJoyUp = 0x2010,
  kJoyDown = 0x2011,
  kJoyUpLeft = 0x2012,
  kJoyDownLeft = 0x2013,
  kJoyUpRight = 0x2014,
  kJoyDownRight = 0x2015,
};

// One frame's view of the match for the handlers.
struct SOwnControlFrame {
  int32_t controlType = 0;  // 0 mouse, 1 keyboard, 2 joystick
  bool playControl = false;  // play input handed out and no option panel
  bool chatActive = false;
  bool optionShown = false;  // the option panel or the in-match message box
  bool optionActive = false;
  bool passKeyDisabled = false;
  int32_t cursorX = 0, cursorY = 0;  // GUI pixels
  bool cursorOverHud = false;  // over a HUD piece or screen that takes the click (the minimap's plate, the open book)
  // The own player (no records without one).
  bool hasOwn = false;
  int32_t ownId = -1;
  BrelVec3 ownPos;
  float ownYaw = 0.0f;
  bool ownHoldsBall = false;
  int32_t ballHolderId = -1;
  // The holder's match index (matchindex, MatchInput.h): what the call for
  // the ball names; -1 with no holder.
  int32_t ballHolderIndex = -1;
  // Where the ball is (for the answer to a call while nobody holds it).
  bool ballKnown = false;
  BrelVec3 ballPos;
  struct SMate {
    int32_t id;
    BrelVec3 pos;
    int32_t index = -1;  // match index, what a pass to him names
  };
  std::vector<SMate> teammates;  // the own team without the own player
};

class IOwnControlHost {
 public:
  virtual ~IOwnControlHost() = default;
  // The frame's control type, cursor, chat box and panel flags.
  virtual void ReadFrame(SOwnControlFrame& /*frame*/) {}
  virtual bool PickGroundAtCursor(int32_t x, int32_t y, BrelVec3& out) = 0;
  // Where a shot or a pass aimed at the cursor goes: the ground point by
  // default; a host that knows the goals gives the point of a goal's mouth
  // under the cursor instead (the ground or net a ray through the mouth
  // meets lies beside or behind it).
  virtual bool PickAimAtCursor(int32_t x, int32_t y, BrelVec3& out) { return PickGroundAtCursor(x, y, out); }
  // The kind of the view the cursor picks through (the current camera's);
  // -1 when the host does not tell.
  virtual int32_t ViewKind() { return -1; }
  // The view follows the own player `ownId` (its pivot goes with him), so
  // a resting pointer keeps him running the way it showed.
  virtual bool ViewFollows(int32_t /*ownId*/) { return false; }
  virtual void MoveTargetMarker(const BrelVec3& /*at*/) {}
  virtual void ShowTargetMarker(bool /*show*/, const BrelVec3& /*at*/) {}
  virtual void MoveAimMarker(const BrelVec3& /*at*/) {}
  // name: "ACA_ClickGround" (move, aim), "ACA_ShortMessage" (quick chat)
  virtual void PlaySound(const char* /*name*/, const BrelVec3& /*at*/) {}
  // Both stick axes; -8 is centred. False without a joystick.
  virtual bool JoystickAxes(int32_t& /*x*/, int32_t& /*y*/) { return false; }
  // Quick chat text n (1..9) to the match's players.
  virtual void SendQuickChat(int /*n*/) {}
  // An arrow key pressed under mouse control, where the arrows do nothing:
  // the person is told how to run with the keys (the host keeps one such
  // hint on show at a time).
  virtual void TellArrowsNeedKeyboard() {}
  // The person's call for the ball went out (the pass key without the
  // ball): he is shown his call; `mateHolds` false when no team mate has
  // the ball, so no pass can answer it; `mateAtLooseBall` the id of a team
  // mate standing at the ball nobody holds (-1: none).
  virtual void TellBallCalled(int32_t /*ownId*/, bool /*mateHolds*/, int32_t /*mateAtLooseBall*/) {}
  // Play control first comes on in a match under mouse control: the
  // person is told once, before he reaches for the arrows, how he runs.
  virtual void TellMouseControl() {}
  // The same moment under keyboard control (or the first play under it
  // after a switch in the options): the keys he runs, kicks, passes and
  // calls with, as his bindings have them.
  virtual void TellKeyboardControl(const CInputMap& /*map*/) {}
};

class COwnControl {
 public:
  // The keys the kick and the pass (or the call) answer to, under every
  // control type; what the texts that teach them name.
  static constexpr uint32_t kKickKeys[] = {kScanSpace};
  static constexpr uint32_t kPassKeys[] = {kScanLeftAlt, kScanRightAlt};

  COwnControl() = default;

  // A match is entered: a new gate, fresh input state.
  void Begin();
  // The mode is released: the gate goes away.
  void End();
  // The world is unfrozen or a mission starts.
  void ResetGate();
  CCommandState* Gate() const { return m_gate.get(); }
  const CCommandDelay& DelayA() const { return m_delayA; }
  int32_t LastSequence() const { return m_sequence; }
  // The cursor is over the chat box while its input is active (clicks
  // there are not the pitch's).
  bool CursorOverChat() const { return m_bCursorOverChat; }

  // The frame's own-control steps: the gate's tick, both delays' step, the
  // pass key and the control type's handler. Records go to `queue`.
  // `tick` false: a second pass over the same game frame's later input
  // (the gate and the delays have stepped already).
  void Update(const SOwnControlFrame& frame, const CInputMap& map, const SInputBuffers& input,
              IOwnControlHost& host, const std::function<bool(const SMatchCommand&)>& queue, bool tick = true);

  // The number key 1..9 released this frame (the highest wins), 0 none.
  static int QuickChatNumber(const SInputDevice& keyboard);

 private:
  struct SMoveState {
    bool moving = false;
    int32_t count = 0;
    int32_t counter = 0;
    bool changed = false;
    // The axes the run started on: a camera or view that changes while a
    // direction is held (a goal box's view, a camera key) turns the next
    // run, never the one under the held key.
    BrelVec3 right, up;
  };
  struct SDir {
    uint32_t command;
    float right, up;  // multiples of the two axes
  };

  // Through the gate; false when refused.
  bool Record(int32_t kind, const BrelVec3* point, uint8_t flag, bool askGate = true);
  void HandlePassKey();
  void HandleMouse();
  // The mouse buttons' runs at the ground point, shots and passes at the
  // aim point.
  void MouseButtons(const BrelVec3& target, const BrelVec3& aim);
  void HandleKeyboard();
  void HandleJoystick();
  void MoveSteps(const SDir* dirs, int n, SMoveState& s);
  void Kick();
  void QuickChat();
  void TellArrowsUnderMouse();
  void TellKeysAtStart();

  uint8_t Trig(const SInputDevice& d, uint32_t code) const;
  uint8_t Held(const SInputDevice& d, uint32_t code) const;
  bool KickPressed() const;

  std::unique_ptr<CCommandState> m_gate;
  CCommandDelay m_delayA{10};
  CCommandDelayB m_delayB{2};
  int32_t m_sequence = 0;
  bool m_bCursorOverChat = false;
  bool m_bToldMouseControl = false;  // this match's start hint given
  bool m_bToldKeyboardControl = false;
  SMoveState m_keys, m_pad;
  // A held mouse button's points and the pointer, view and own place they
  // were picked at (see HandleMouse).
  struct SHeldAim {
    bool valid = false;
    bool kept = false;     // the view changed: the points stay
    bool follows = false;  // picked under a view that follows the own player
    int32_t x = 0, y = 0;
    int32_t view = -1;
    BrelVec3 target, aim, own;
  } m_held;
  bool m_hudPress[2] = {false, false};  // a mouse button went down on the minimap's plate
  BrelVec3 m_stick{0.0f, 0.0f, 1.0f};
  BrelVec3 m_aim;

  // The frame being handled.
  const SOwnControlFrame* m_frame = nullptr;
  const CInputMap* m_map = nullptr;
  const SInputBuffers* m_input = nullptr;
  IOwnControlHost* m_host = nullptr;
  const std::function<bool(const SMatchCommand&)>* m_queue = nullptr;
};
