// Basic-event listeners, the click group, frame routines, the input pump
// and the mailboxes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <mutex>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelEngineInternal.h"
#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelFrameRoutine.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelMailbox.h"
#include "Engine/app/BrelScratch.h"

namespace {

// One entry of the listener list. An unregistration only sets leaving, because the list may be in
// the middle of a dispatch; SweepListeners removes the entry afterwards.
struct ListenerSlot {
  BREL_COnBasicEvent* listener;
  bool leaving;
};
// Never destroyed: listeners and routines with static storage leave these
// lists from their destructors at exit.
std::vector<ListenerSlot>& Listeners() {
  static auto* v = new std::vector<ListenerSlot>;
  return *v;
}

// One entry of the routine list. A leaving entry stays until the next RunFrameRoutines, which
// removes it and calls Final.
struct RoutineSlot {
  BREL_CFrameRoutine* routine;
  bool leaving;
};
std::vector<RoutineSlot>& Routines() {
  static auto* v = new std::vector<RoutineSlot>;
  return *v;
}

// Not owned. The input pump only asks whether it is null: clicks and drags are made while a group
// is set.
BREL_CClickGrp* g_clickGroup = nullptr;

// The passes' working lists (BrelScratch.h); never destroyed, like the lists above.
template <typename T>
BrelScratchPool<T>& Scratch() {
  static auto* pool = new BrelScratchPool<T>;
  return *pool;
}

// A view of memory the caller owns. Writes without a buffer or past its size are dropped and such
// reads give 0, so the pump can use any code without checking first.
struct Buffer {
  uint8_t* data = nullptr;
  size_t size = 0;
  void Set(size_t index, uint8_t v) const {
    if (data && index < size) data[index] = v;
  }
  void Clear() const {
    if (data) std::memset(data, 0, size);
  }
  uint8_t Get(size_t index) const { return data && index < size ? data[index] : 0; }
};
// State bytes hold 0x80 while down and 0 otherwise. Trigger bytes hold 2 for a down edge, 1 for an
// up edge and 0 for no change, and are cleared at the start of each pump.
Buffer g_keyState, g_keyTrigger, g_mouseState, g_mouseTrigger, g_joyState, g_joyTrigger;
// A key or button that went down and up within one pump keeps its down
// edge in the buffers for that frame and shows its release the next one
// (a quick tap between two frames would otherwise leave only the release).
struct PendingReleases {
  // Nonzero where a release is being held back for the next pump.
  uint8_t code[256] = {};
  // The release of this frame, or marks it for the next frame when the
  // code went down in this one.
  void Release(const Buffer& state, const Buffer& trigger, size_t c) {
    if (c >= sizeof code) return;
    // A trigger of 2 means the press came in this same pump. For a quick tap, this frame shows
    // state 0x80 and trigger 2, and the next Apply writes state 0 and trigger 1. With no trigger
    // buffer, Get gives 0 and the release is written at once.
    if (trigger.Get(c) == 2) {
      code[c] = 1;
      return;
    }
    state.Set(c, 0);
    trigger.Set(c, 1);
  }
  // A new press cancels a held-back release, so down, up, down within one pump leaves the key held
  // in the next frame.
  void Down(size_t c) {
    if (c < sizeof code) code[c] = 0;
  }
  // At the start of a pump: the releases held back from the last one.
  void Apply(const Buffer& state, const Buffer& trigger) {
    for (size_t c = 0; c < sizeof code; ++c)
      if (code[c]) {
        code[c] = 0;
        state.Set(c, 0);
        trigger.Set(c, 1);
      }
  }
};
PendingReleases g_keyRelease, g_mouseRelease, g_joyRelease;
BrelInputSource* g_source = nullptr;
BREL_Point g_cursor;
// Keys held, kept apart from the callers' buffers so that repeat detection and modifiers work even
// when no buffer is set.
uint8_t g_keysDown[256] = {};
int32_t g_joyAxis[2] = {};
// Tells a stick resting at the centre from one that has not reported yet.
bool g_joyAxisSeen = false;
uint8_t g_joyDirection = 0;  // the direction button held, 0 none
bool g_buttonsDown[8] = {};
// Press tracking of the click group.
struct Press {
  bool active = false;
  // Stays set until the release, so a pointer brought back to the press point still ends a drag,
  // not a click.
  bool dragging = false;
  int32_t x = 0, y = 0;
  int32_t lastX = 0, lastY = 0;  // the pointer at the previous drag event
};
Press g_press[8];

// Pixels allowed on each axis separately. From a press at (100, 100), a move to (104, 104) can
// still be a click, while (105, 100) starts a drag.
constexpr int kClickSlop = 4;
// A press of the same button within this many frames of a click of it, on
// the same spot, is also a double click (the list rows open on one).
constexpr int64_t kDoubleClickFrames = 20;
// The last click that a new press may pair with: the frame of its release and the point of its
// press.
struct LastPress {
  int64_t frame = -1;  // -1: none that a press may pair with
  int32_t x = 0, y = 0;
};
LastPress g_lastPress[8];
bool g_pairedPress[8] = {};  // the held press made a double click

void SweepListeners() {
  Listeners().erase(std::remove_if(Listeners().begin(), Listeners().end(),
                                   [](const ListenerSlot& s) { return s.leaving; }),
                    Listeners().end());
}

// Builds the modifier bits from the held keys. Each modifier has a left and a right scan code and
// either one sets the bit; shift with alt gives 1 | 4 = 5.
uint8_t Modifiers() {
  uint8_t m = 0;
  if (g_keysDown[0x2A] || g_keysDown[0x36]) m |= BREL_MOD_SHIFT;
  if (g_keysDown[0x1D] || g_keysDown[0x9D]) m |= BREL_MOD_CONTROL;
  if (g_keysDown[0x38] || g_keysDown[0xB8]) m |= BREL_MOD_ALT;
  return m;
}

// Mailboxes.
constexpr int kMaxMailboxes = 1024;
// Limit for each mailbox, 1048576 events; a post beyond it is refused, so a mailbox nobody reads
// cannot grow without end.
constexpr size_t kMaxMailboxEvents = 1u << 20;

// A mailbox's events: first in, first out, in fixed segments that never
// move (the peeked event stays where it is while others post), and a
// segment emptied at the front is kept for the back, so a steady flow of
// events allocates nothing once warm.
class EventQueue {
 public:
  EventQueue() = default;
  // The segment pointers are owned, so a copied queue would delete the same segments twice.
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue() {
    for (Segment* g : m_used) delete g;
    for (Segment* g : m_spare) delete g;
  }
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  // The queue must not be empty: with nothing queued there may be no front segment at all. Callers
  // test empty() first.
  BREL_UEvent& front() { return m_used.front()->events[m_head]; }
  void push_back(const BREL_UEvent& e) {
    // The new event's place, counted from the start of the front segment. With a head of 250 and
    // 10 events it is 260, which is segment 1, place 4.
    const size_t at = m_head + m_count;
    // The place is at most one past the last segment, so adding a single segment is enough.
    if (at / kSegment == m_used.size()) {
      Segment* g = nullptr;
      if (!m_spare.empty()) {
        g = m_spare.back();
        m_spare.pop_back();
      } else {
        g = new Segment;
      }
      m_used.push_back(g);
    }
    m_used[at / kSegment]->events[at % kSegment] = e;
    ++m_count;
  }
  void pop_front() {
    ++m_head;
    --m_count;
    // The front segment is spent once all its 256 places have been popped. Erasing it shifts only
    // pointers, so the events in the other segments keep their addresses. The spare segment will
    // be overwritten, which ends the life of any pointer to a popped event.
    if (m_head == kSegment) {
      m_spare.push_back(m_used.front());
      m_used.erase(m_used.begin());
      m_head = 0;
    }
  }

 private:
  static constexpr size_t kSegment = 256;
  struct Segment {
    BREL_UEvent events[kSegment];
  };
  std::vector<Segment*> m_used;   // front segment first
  std::vector<Segment*> m_spare;
  size_t m_head = 0;              // the front event's place in the front segment
  size_t m_count = 0;
};

// Guards the mailbox list and the queues in it, since events may be posted from other threads.
std::mutex g_mailLock;
// The index is the mailbox id. A freed mailbox leaves a null slot, so the other ids do not shift.
std::vector<std::unique_ptr<EventQueue>> g_mailboxes;

// Null for an id out of range or a freed slot. Call it with g_mailLock held, and keep holding the
// lock while using the queue.
EventQueue* Mailbox(int id) {
  if (id < 0 || static_cast<size_t>(id) >= g_mailboxes.size()) return nullptr;
  return g_mailboxes[static_cast<size_t>(id)].get();
}

}  // namespace

// Listeners.

BREL_COnBasicEvent::BREL_COnBasicEvent(int id, const char* name) : m_id(id), m_name(name ? name : "Unknown") {}

// Erases the entry at once instead of marking it, because the object is about to go. A dispatch in
// progress notices this when it looks the listener up again.
BREL_COnBasicEvent::~BREL_COnBasicEvent() {
  Listeners().erase(std::remove_if(Listeners().begin(), Listeners().end(),
                                   [this](const ListenerSlot& s) { return s.listener == this; }),
                    Listeners().end());
}

bool BREL_COnBasicEvent::Register() {
  for (ListenerSlot& s : Listeners()) {
    if (s.listener == this) {
      if (!s.leaving) return false;
      // The entry keeps its old place in the calling order.
      s.leaving = false;  // a pending unregistration is withdrawn
      return true;
    }
  }
  Listeners().push_back({this, false});
  return true;
}

// A marked listener is passed over from now on, even later in the event being dispatched. Its
// entry remains until the sweep.
void BREL_COnBasicEvent::RequestUnregister() {
  for (ListenerSlot& s : Listeners())
    if (s.listener == this) s.leaving = true;
}

bool BREL_COnBasicEvent::IsRegistered() const {
  for (const ListenerSlot& s : Listeners())
    if (s.listener == this && !s.leaving) return true;
  return false;
}

int BREL_COnBasicEvent::OnEvent(const BREL_UEvent& e) {
  switch (e.kind) {
    case BREL_EVT_KEY_DOWN: return OnKeyboardKeyDown(e);
    case BREL_EVT_KEY_UP: return OnKeyboardKeyUp(e);
    case BREL_EVT_CHAR: return OnChar(e);
    case BREL_EVT_JOY_KEY_DOWN: return OnJoystickKeyDown(e);
    case BREL_EVT_JOY_KEY_UP: return OnJoystickKeyUp(e);
    case BREL_EVT_MOUSE_MOVE: return OnMouseMove(e);
    case BREL_EVT_MOUSE_BTN_DOWN: return OnMouseBtnDown(e);
    case BREL_EVT_MOUSE_BTN_UP: return OnMouseBtnUp(e);
    case BREL_EVT_MOUSE_WHEEL: return OnMouseWheelRoll(e);
    case BREL_EVT_MOUSE_DRAG_START: return OnMouseDragStart(e);
    case BREL_EVT_MOUSE_DRAG_MOVE: return OnMouseDragMove(e);
    case BREL_EVT_MOUSE_DRAG_END: return OnMouseDragEnd(e);
    case BREL_EVT_MOUSE_DBLCLICK: return OnMouseDblClick(e);
    case BREL_EVT_MOUSE_CLICK: return OnMouseClick(e);
    case BREL_EVT_CONTROL_PRESS: return OnControlPress(e);
    // Kinds without an operation, such as user events, count as not consumed.
    default: return 1;
  }
}

int BREL_DispatchBasicEvent(const BREL_UEvent& event) {
  // The application gets a pointer it may write through. The listeners see its changes, while the
  // caller's event stays as it was.
  BREL_UEvent copy = event;
  if (BREL_CApp* app = BREL_GetApp()) {
    if (app->OnBasicEvent(&copy) == 0) return 0;
  }
  // Handlers may register or destroy listeners, which changes the list, so the pass walks a copy
  // of the pointers. A listener registered during the event is not in the copy and first hears the
  // next one.
  BrelScratchPool<BREL_COnBasicEvent*>::Lease snapshot(Scratch<BREL_COnBasicEvent*>());
  for (const ListenerSlot& s : Listeners())
    if (!s.leaving) snapshot->push_back(s.listener);
  int result = 1;
  for (BREL_COnBasicEvent* l : *snapshot) {
    // Only the pointer value is compared here. The listener may already be destroyed, so it must
    // not be called before it is found in the live list.
    bool present = false;
    for (const ListenerSlot& s : Listeners())
      if (s.listener == l && !s.leaving) present = true;
    if (!present) continue;  // left or was destroyed during this event
    if (l->OnEvent(copy) == 0) {
      result = 0;
      break;
    }
  }
  SweepListeners();
  return result;
}

// Click group.

BREL_CClickGrp::~BREL_CClickGrp() { UnregisterFromMouse(); }
void BREL_CClickGrp::Setup(int groupCount, int unitCount) {
  m_groups = groupCount;
  m_units = unitCount;
}
void BREL_CClickGrp::SetKeyUnit(int unit, int key) {
  if (unit >= 0 && unit < 2) m_keyUnit[unit] = key;
}
void BREL_CClickGrp::SetClickUnit(int unit, int click) {
  if (unit >= 0 && unit < 2) m_clickUnit[unit] = click;
}
bool BREL_CClickGrp::RegisterToMouse() {
  // One group at a time: the earlier one is marked unregistered so that its IsRegistered agrees
  // with the pointer.
  if (g_clickGroup && g_clickGroup != this) g_clickGroup->m_registered = false;
  g_clickGroup = this;
  m_registered = true;
  return true;
}
void BREL_CClickGrp::UnregisterFromMouse() {
  // Destroying a group that was replaced must not switch off the one now in use.
  if (g_clickGroup == this) g_clickGroup = nullptr;
  m_registered = false;
}

// Frame routines.

BREL_CFrameRoutine::BREL_CFrameRoutine(int id, const char* name) : m_id(id), m_name(name ? name : "Unknown") {}

// Takes the routine off the list without calling Final.
BREL_CFrameRoutine::~BREL_CFrameRoutine() {
  Routines().erase(std::remove_if(Routines().begin(), Routines().end(),
                                  [this](const RoutineSlot& s) { return s.routine == this; }),
                   Routines().end());
}

bool BREL_CFrameRoutine::Register() {
  for (RoutineSlot& s : Routines()) {
    if (s.routine == this) {
      if (!s.leaving) return false;
      // Final has not run for a pending unregistration, so withdrawing it does not call Initial a
      // second time.
      s.leaving = false;
      return true;
    }
  }
  Routines().push_back({this, false});
  // Runs inside Register, with the routine already listed, so IsRegistered is true within it.
  Initial();
  return true;
}

void BREL_CFrameRoutine::RequestUnregister() {
  for (RoutineSlot& s : Routines())
    if (s.routine == this) s.leaving = true;
}

bool BREL_CFrameRoutine::IsRegistered() const {
  for (const RoutineSlot& s : Routines())
    if (s.routine == this && !s.leaving) return true;
  return false;
}

namespace brel_internal {

void RunFrameRoutines() {
  // Unregistrations requested since the last frame take effect first.
  using Pool = BrelScratchPool<BREL_CFrameRoutine*>;
  {
    // The leaving routines are collected and taken off the list before any Final runs, so a Final
    // may change the list, for instance by registering again. The inner scope ends this lease
    // before the next one is taken.
    Pool::Lease leaving(Scratch<BREL_CFrameRoutine*>());
    for (const RoutineSlot& s : Routines())
      if (s.leaving) leaving->push_back(s.routine);
    Routines().erase(
        std::remove_if(Routines().begin(), Routines().end(), [](const RoutineSlot& s) { return s.leaving; }),
        Routines().end());
    for (BREL_CFrameRoutine* r : *leaving) r->Final();
  }
  Pool::Lease snapshot(Scratch<BREL_CFrameRoutine*>());
  // Includes routines registered by a Final just above. Those registered from an OnFrame are not
  // in the copy and start with the next frame.
  for (const RoutineSlot& s : Routines()) snapshot->push_back(s.routine);
  for (BREL_CFrameRoutine* r : *snapshot) {
    // An earlier OnFrame may have destroyed this routine or asked for its removal, so it is looked
    // up again before the call.
    bool present = false;
    for (const RoutineSlot& s : Routines())
      if (s.routine == r && !s.leaving) present = true;
    if (present) r->OnFrame();
  }
}

void ResetFrameRoutines() {
  // Works on a copy with the live list already empty, so a Final that changes the list does not
  // disturb this loop.
  auto list = Routines();
  Routines().clear();
  for (const RoutineSlot& s : list) s.routine->Final();
}

// Returns input, clicks and mailboxes to their starting state. Listeners are dropped without a
// call. The callers' buffers are detached, not cleared, so they keep their last bytes and must be
// set again for a new application.
void ResetEvents() {
  Listeners().clear();
  if (g_clickGroup) g_clickGroup->UnregisterFromMouse();
  g_clickGroup = nullptr;
  g_keyState = g_keyTrigger = g_mouseState = g_mouseTrigger = g_joyState = g_joyTrigger = Buffer{};
  g_source = nullptr;
  g_cursor = BREL_Point{};
  std::memset(g_keysDown, 0, sizeof g_keysDown);
  g_joyAxis[0] = g_joyAxis[1] = 0;
  g_joyAxisSeen = false;
  g_joyDirection = 0;
  std::memset(g_buttonsDown, 0, sizeof g_buttonsDown);
  g_keyRelease = g_mouseRelease = g_joyRelease = PendingReleases{};
  for (Press& p : g_press) p = Press{};
  for (LastPress& p : g_lastPress) p = LastPress{};
  std::memset(g_pairedPress, 0, sizeof g_pairedPress);
  std::lock_guard<std::mutex> lk(g_mailLock);
  g_mailboxes.clear();
}

}  // namespace brel_internal

// Input.

void BREL_SetKeyboardStateBuffer(uint8_t* b, size_t n) { g_keyState = {b, b ? std::min(n, BREL_KEYBOARD_BUFFER_SIZE) : 0}; }
// The size is capped at the standard buffer size and is 0 for null. A shorter buffer is accepted:
// with 100 bytes, codes 100 and up are simply not recorded.
void BREL_SetKeyboardTriggerBuffer(uint8_t* b, size_t n) { g_keyTrigger = {b, b ? std::min(n, BREL_KEYBOARD_BUFFER_SIZE) : 0}; }
void BREL_SetMouseStateBuffer(uint8_t* b, size_t n) { g_mouseState = {b, b ? std::min(n, BREL_MOUSE_BUFFER_SIZE) : 0}; }
void BREL_SetMouseTriggerBuffer(uint8_t* b, size_t n) { g_mouseTrigger = {b, b ? std::min(n, BREL_MOUSE_BUFFER_SIZE) : 0}; }
void BREL_SetJoystickStateBuffer(uint8_t* b, size_t n) { g_joyState = {b, b ? std::min(n, BREL_JOYSTICK_BUFFER_SIZE) : 0}; }
void BREL_SetJoystickTriggerBuffer(uint8_t* b, size_t n) { g_joyTrigger = {b, b ? std::min(n, BREL_JOYSTICK_BUFFER_SIZE) : 0}; }

bool BREL_GetCursorPos(BREL_Point* out) {
  if (!out) return false;
  *out = g_cursor;
  return true;
}

namespace {
// A plain counter that orders no other memory, so relaxed access is enough. ResetEvents leaves it
// running.
std::atomic<int64_t> g_matchSteps{0};
}  // namespace

void BREL_CountMatchStep() { g_matchSteps.fetch_add(1, std::memory_order_relaxed); }
int64_t BREL_MatchSteps() { return g_matchSteps.load(std::memory_order_relaxed); }

void BREL_SetInputSource(BrelInputSource* source) { g_source = source; }
BrelInputSource* BREL_GetInputSource() { return g_source; }

namespace {

bool InDeadZone(int32_t v) { return v > -BREL_JOY_AXIS_DEAD_ZONE && v < BREL_JOY_AXIS_DEAD_ZONE; }

// The direction button of the stick's position, 0 when centred.
uint8_t StickDirection(int32_t x, int32_t y) {
  // Both axes must be inside the dead zone. If one is outside, the angle is taken from both raw
  // values.
  if (InDeadZone(x) && InDeadZone(y)) return 0;
  // Eight sectors of 45 degrees around right, counter-clockwise (up is
  // negative y).
  static constexpr uint8_t kSectors[8] = {BREL_JOY_RIGHT, BREL_JOY_UP_RIGHT,  BREL_JOY_UP,   BREL_JOY_UP_LEFT,
                                          BREL_JOY_LEFT,  BREL_JOY_DOWN_LEFT, BREL_JOY_DOWN, BREL_JOY_DOWN_RIGHT};
  // Negating y makes up a positive angle. Straight up gives pi/2, divided by pi/4 is 2, the up
  // entry. Straight down gives -2.
  const double a = std::atan2(-static_cast<double>(y), static_cast<double>(x));
  int sector = static_cast<int>(std::lround(a / (3.14159265358979323846 / 4.0)));
  // The remainder of a negative number is negative in C++, so 8 is added before the second one: -2
  // becomes 6, the down entry.
  sector = ((sector % 8) + 8) % 8;
  return kSectors[sector];
}

void MoveStick(uint8_t axis, int32_t value) {
  if (axis > 1) return;
  g_joyAxis[axis] = value;
  g_joyAxisSeen = true;
}

// After a frame's events: both axes of the frame decide the direction.
void UpdateStickDirection() {
  // Runs once after all the frame's events. Deciding after each axis event would make a move to a
  // diagonal press a straight direction first.
  const uint8_t now = StickDirection(g_joyAxis[0], g_joyAxis[1]);
  if (now == g_joyDirection) return;
  // The old direction is released before the new one is pressed. They are different codes, so both
  // edges show in the same frame.
  if (g_joyDirection) {
    g_joyState.Set(g_joyDirection, 0);
    g_joyTrigger.Set(g_joyDirection, 1);
  }
  if (now) {
    g_joyState.Set(now, 0x80);
    g_joyTrigger.Set(now, 2);
  }
  g_joyDirection = now;
}

}  // namespace

// Gives each axis as a step from -7 to 7, or -8 when it is centred. Before the first axis event it
// returns false and leaves the outputs untouched.
bool BREL_GetJoystickAxisPos(int32_t* x, int32_t* y) {
  if (!g_joyAxisSeen) return false;
  auto step = [](int32_t v) {
    if (InDeadZone(v)) return -8;
    // Whole steps of 4096: 20000 gives 4 and -10000 gives -2. A value of -32768 would give -8, the
    // centred mark, so it is held at -7.
    const int32_t s = v / 4096;
    return s < -7 ? -7 : s > 7 ? 7 : s;
  };
  if (x) *x = step(g_joyAxis[0]);
  if (y) *y = step(g_joyAxis[1]);
  return true;
}

// Runs one frame of input: polls the source, updates the buffers and builds the list of events,
// then dispatches that list. Because dispatch comes last, the first listener already sees the
// buffers as they stand after the whole frame's input.
void BREL_PumpInput(int64_t frame) {
  // Clearing comes before Apply, which writes this frame's up edges for the releases held back.
  // Both come before the poll, so a fresh press of the same key overwrites the up edge.
  g_keyTrigger.Clear();
  g_mouseTrigger.Clear();
  g_joyTrigger.Clear();
  g_keyRelease.Apply(g_keyState, g_keyTrigger);
  g_mouseRelease.Apply(g_mouseState, g_mouseTrigger);
  g_joyRelease.Apply(g_joyState, g_joyTrigger);
  BrelScratchPool<BrelInputEvent>::Lease inLease(Scratch<BrelInputEvent>());
  std::vector<BrelInputEvent>& in = *inLease;
  if (g_source) g_source->Poll(frame, in);

  BrelScratchPool<BREL_UEvent>::Lease outLease(Scratch<BREL_UEvent>());
  std::vector<BREL_UEvent>& out = *outLease;
  // Control ids, alive through the dispatch.
  BrelScratchPool<std::string>::Lease textLease(Scratch<std::string>());
  std::vector<std::string>& texts = *textLease;
  for (const BrelInputEvent& ie : in) {
    BREL_UEvent e;
    e.kind = ie.kind;
    e.code = ie.code;
    switch (ie.kind) {
      case BREL_EVT_KEY_DOWN:
        e.device = 0;
        // A held key's repeats are further down events (an edit box
        // repeats its character) but no new press in the buffers: one
        // press, one down edge, however long the key is held.
        if (g_keysDown[ie.code]) break;
        g_keysDown[ie.code] = 1;
        g_keyRelease.Down(ie.code);
        g_keyState.Set(ie.code, 0x80);
        g_keyTrigger.Set(ie.code, 2);
        break;
      case BREL_EVT_KEY_UP:
        e.device = 0;
        g_keysDown[ie.code] = 0;
        g_keyRelease.Release(g_keyState, g_keyTrigger, ie.code);
        break;
      case BREL_EVT_CHAR:
        e.device = 0;
        e.ch = ie.ch;
        break;
      case BREL_EVT_JOY_KEY_DOWN:
      case BREL_EVT_JOY_KEY_UP: {
        e.device = 2;
        bool down = ie.kind == BREL_EVT_JOY_KEY_DOWN;
        // A button beyond the buffer is still sent as an event but is not recorded.
        if (ie.code < BREL_JOYSTICK_BUFFER_SIZE) {
          if (down) {
            g_joyRelease.Down(ie.code);
            g_joyState.Set(ie.code, 0x80);
            g_joyTrigger.Set(ie.code, 2);
          } else {
            g_joyRelease.Release(g_joyState, g_joyTrigger, ie.code);
          }
        }
        break;
      }
      case BREL_EVT_MOUSE_MOVE:
      case BREL_EVT_MOUSE_BTN_DOWN:
      case BREL_EVT_MOUSE_BTN_UP:
      case BREL_EVT_MOUSE_WHEEL:
        e.device = 1;
        e.x = ie.x;
        e.y = ie.y;
        e.wheel = ie.wheel;
        // Wheel and button events move the cursor too, so it follows the latest mouse event of
        // whatever kind.
        g_cursor = {ie.x, ie.y};
        break;
      case BREL_EVT_JOY_AXIS:
        MoveStick(ie.code, ie.x);
        continue;  // the buffers only
      case BREL_EVT_CONTROL_PRESS:
        e.device = 3;
        texts.push_back(ie.text);
        break;
      default:
        continue;  // not an input kind
    }
    // Taken after the key itself was recorded: a shift key's down event carries the shift bit, and
    // its up event does not unless the other shift is held.
    e.modifiers = Modifiers();
    bool clicks = g_clickGroup != nullptr;
    // Only codes 0 to 7 are tracked. Higher mouse buttons fall through to the last branch and are
    // sent without buffers, clicks or drags.
    if (ie.kind == BREL_EVT_MOUSE_BTN_DOWN && ie.code < 8) {
      g_buttonsDown[ie.code] = true;
      g_mouseRelease.Down(ie.code);
      g_mouseState.Set(ie.code, 0x80);
      g_mouseTrigger.Set(ie.code, 2);
      g_press[ie.code] = Press{true, false, ie.x, ie.y, ie.x, ie.y};
      out.push_back(e);
      LastPress& last = g_lastPress[ie.code];
      // For a click released in frame 100 after a press at (50, 50), a press in frame 120 at (54,
      // 50) pairs with it. Frame 121 or x = 55 would not. The button down is queued before the
      // double click.
      if (clicks && last.frame >= 0 && frame - last.frame <= kDoubleClickFrames &&
          std::abs(ie.x - last.x) <= kClickSlop && std::abs(ie.y - last.y) <= kClickSlop) {
        BREL_UEvent d = e;
        d.kind = BREL_EVT_MOUSE_DBLCLICK;
        out.push_back(d);
        last = LastPress{};  // the pair is used up: a third press starts anew
        g_pairedPress[ie.code] = true;
      }
    } else if (ie.kind == BREL_EVT_MOUSE_BTN_UP && ie.code < 8) {
      g_buttonsDown[ie.code] = false;
      g_mouseRelease.Release(g_mouseState, g_mouseTrigger, ie.code);
      // Copied and cleared first. A release with no recorded press then finds active false and
      // gives only the button up.
      Press p = g_press[ie.code];
      g_press[ie.code] = Press{};
      out.push_back(e);
      if (clicks && p.active) {
        BREL_UEvent c = e;
        c.kind = p.dragging ? BREL_EVT_MOUSE_DRAG_END : BREL_EVT_MOUSE_CLICK;
        out.push_back(c);
        // A click (not a drag, nor the second of a double click) may pair
        // with the next press.
        if (!p.dragging && !g_pairedPress[ie.code]) g_lastPress[ie.code] = LastPress{frame, p.x, p.y};
      }
      // Cleared only after the test above, which needs to know that this release belongs to a
      // double click.
      g_pairedPress[ie.code] = false;
    } else if (ie.kind == BREL_EVT_MOUSE_MOVE) {
      out.push_back(e);
      if (clicks) {
        // Each held button drags on its own, so one move can give several drag events, with the
        // button put in code because the move carries none.
        for (uint8_t b = 0; b < 8; ++b) {
          Press& p = g_press[b];
          if (!p.active) continue;
          BREL_UEvent d = e;
          d.code = b;
          d.prevX = p.lastX;
          d.prevY = p.lastY;
          // After a press at (10, 10), a move to (12, 10) gives no drag event, (20, 10) gives a
          // start with previous point (10, 10), and (25, 10) gives a move with previous point (20,
          // 10).
          if (!p.dragging && (std::abs(ie.x - p.x) > kClickSlop || std::abs(ie.y - p.y) > kClickSlop)) {
            p.dragging = true;
            d.kind = BREL_EVT_MOUSE_DRAG_START;
            out.push_back(d);
          } else if (p.dragging) {
            d.kind = BREL_EVT_MOUSE_DRAG_MOVE;
            out.push_back(d);
          }
          if (p.dragging) {
            p.lastX = ie.x;
            p.lastY = ie.y;
          }
        }
      }
    } else {
      out.push_back(e);
    }
  }
  // The stick changes only the joystick buffers and sends no event. It is settled before the
  // dispatch so that listeners see the new direction.
  UpdateStickDirection();
  // Control presses stand in the same order in both lists, so a running index matches them. The
  // pointers are taken only now because a growing vector may move its strings.
  size_t textIndex = 0;
  for (BREL_UEvent& e : out)
    if (e.kind == BREL_EVT_CONTROL_PRESS) e.text = texts[textIndex++].c_str();
  for (const BREL_UEvent& e : out) BREL_DispatchBasicEvent(e);
  // The source is read again because a handler may have replaced or removed it. The quit request
  // comes after this frame's events have been delivered.
  if (g_source && g_source->WantsQuit(frame)) BREL_QuitApp();
}

// Mailboxes.

int BREL_ApplyEventMailbox(int) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  // Freed ids are given out again first: with 0, 1 and 2 in use, freeing 1 makes the next call
  // return 1. Anyone still holding a freed id must therefore drop it.
  for (size_t i = 0; i < g_mailboxes.size(); ++i) {
    if (!g_mailboxes[i]) {
      g_mailboxes[i] = std::make_unique<EventQueue>();
      return static_cast<int>(i);
    }
  }
  if (g_mailboxes.size() >= kMaxMailboxes) return -1;
  g_mailboxes.push_back(std::make_unique<EventQueue>());
  return static_cast<int>(g_mailboxes.size() - 1);
}

// Appends a user event and returns false for an unknown or full mailbox. The two pointers are
// stored as given, so what they point to must live until the reader is done.
bool BREL_PostUserEventToMailboxS(int mailbox, int userType, int userId, int intValue, void* ptr1, void* ptr2) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  auto* q = Mailbox(mailbox);
  if (!q || q->size() >= kMaxMailboxEvents) return false;
  BREL_UEvent e;
  e.kind = BREL_EVT_USER;
  e.userType = userType;
  e.userId = userId;
  e.intValue = intValue;
  e.ptr1 = ptr1;
  e.ptr2 = ptr2;
  q->push_back(e);
  return true;
}

// The pointer is used after the lock is released. It stays valid while others post, but only until
// this event is deleted or the mailbox is freed, so finish with the event before
// BREL_DelMailboxEvent.
BREL_UEvent* BREL_PeekMailboxEvent(int mailbox) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  auto* q = Mailbox(mailbox);
  if (!q || q->empty()) return nullptr;
  return &q->front();
}

// Removes whatever event is at the front now, which is the peeked one only if no other reader has
// deleted in between.
bool BREL_DelMailboxEvent(int mailbox) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  auto* q = Mailbox(mailbox);
  if (!q || q->empty()) return false;
  q->pop_front();
  return true;
}

bool BREL_FreeEventMailbox(int mailbox) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  if (!Mailbox(mailbox)) return false;
  // Drops the events still queued but does not free what their pointers refer to. The empty slot
  // stays in the list for reuse.
  g_mailboxes[static_cast<size_t>(mailbox)].reset();
  return true;
}

// Gives 0 for an unknown mailbox as well as an empty one. The event limit keeps the count within
// an int.
int BREL_GetMailboxEventCount(int mailbox) {
  std::lock_guard<std::mutex> lk(g_mailLock);
  auto* q = Mailbox(mailbox);
  return q ? static_cast<int>(q->size()) : 0;
}
