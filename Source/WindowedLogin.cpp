/*
 * Shows the login dialogs and the login step's message boxes in the game window. Source polls the
 * window and the optional script, lays out and draws the current dialog, and turns clicks and keys
 * into control presses, which the scripted login front end in m_inner reads as it would a
 * script's. NextCommand and WaitTick therefore point Source at their dialog before they hand over
 * to m_inner. Message boxes run a loop of their own through the capture set for the lifetime of
 * CWindowLoginFrontEnd. CWindowAndScriptSource then merges window and script input for the game,
 * carrying the script on from a frame offset.
 */
#include "WindowedLogin.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Platform/TextConvert.h"
#include "Engine/gui/BrelGuiX.h"
#include "system/GameWindowHooks.h"

namespace {

using yb::render::DialogItem;

// An id without a case gets an empty label, not null, so callers can use the result unchecked.
const char16_t* LabelOf(int id) {
  switch (id) {
    case kIdLogin: return u"Log in";
    case kIdClose: return u"Close";
    case kIdAccount: return u"Account";
    case kIdPassword: return u"Password";
    case kIdRemember: return u"Remember account";
    case kIdWindowed: return u"Windowed";
    case kIdOpeningMovie: return u"Opening movie";
    case kIdForgotten: return u"Password help";
    case kIdRegister: return u"Register";
    case kIdMinimise: return u"Minimise";
    case kIdCancelAlt: return u"Cancel";
    default: return u"";
  }
}

constexpr uint8_t kKeyTab = 15, kKeyEnter = 28, kKeyPadEnter = 156, kKeyEscape = 1;

}  // namespace

// Takes a snapshot of the controls: hidden ones and web controls yield no item, so they are
// neither drawn nor pressed. Kinds without a case of their own become static text.
std::vector<DialogItem> DialogItemsOf(const CDialogControls& controls) {
  std::vector<DialogItem> out;
  for (const auto& [id, c] : controls.All()) {
    if (!c.visible || c.kind == ControlKind::Web) continue;
    DialogItem it;
    it.id = id;
    switch (c.kind) {
      case ControlKind::Edit: it.kind = DialogItem::Kind::Edit; break;
      case ControlKind::PasswordEdit: it.kind = DialogItem::Kind::Password; break;
      case ControlKind::Button: it.kind = DialogItem::Kind::Button; break;
      case ControlKind::CheckBox: it.kind = DialogItem::Kind::Check; break;
      case ControlKind::Radio: it.kind = DialogItem::Kind::Radio; break;
      case ControlKind::List: it.kind = DialogItem::Kind::List; break;
      default: it.kind = DialogItem::Kind::Static; break;
    }
    it.label = LabelOf(id);
    it.text = c.text;
    it.checked = c.checked;
    it.enabled = c.enabled;
    it.focused = controls.GetFocus() == id;
    it.items = c.items;
    it.selection = c.selection;
    out.push_back(std::move(it));
  }
  return out;
}

// Draws the dialog shown now at each tick and turns the window's input into
// the dialog's events.
class CWindowLoginFrontEnd::Source : public BrelInputSource {
 public:
  Source(yb::render::WindowFrontEnd& w, BrelInputSource* script) : m_window(w), m_script(script) {}
  int64_t Ticks() const { return m_ticks; }
  void Show(CDialogControls* controls) { m_controls = controls; }

  // One call is one tick of the dialog: read input, lay out, translate, draw, swap. The window's
  // events go to a separate list because they still need translating, while the script's go
  // straight to out.
  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override {
    std::vector<BrelInputEvent> raw;
    m_window.Input().Poll(frame, raw);
    // Script events are already the dialogs' own (presses, characters).
    if (m_script) m_script->Poll(frame, out);
    // Counts the frames used, not the last index: after frames 0 to 41 it is 42, the first script
    // frame nobody has read yet.
    m_ticks = frame + 1;
    if (m_controls) {
      const auto items = DialogItemsOf(*m_controls);
      // Has to come before the translation, which tests presses against this layout.
      m_view.Layout(items, m_window.Window().GetWidth(), m_window.Window().GetHeight());
      for (const BrelInputEvent& e : raw) {
        if (IsPointer(e.kind)) m_pointer = {static_cast<float>(e.x), static_cast<float>(e.y)};
        Translate(e, out);
      }
      m_view.SetPointer(m_pointer[0], m_pointer[1], m_held);
      yb::render::GlRenderer& r = m_window.Renderer();
      r.BeginFrame(m_window.Window().GetWidth(), m_window.Window().GetHeight(), {0.05f, 0.08f, 0.12f, 1});
      m_view.Draw(r, m_controls->caption, DialogItemsOf(*m_controls));
      r.EndFrame();
      m_window.Window().Swap();
    }
  }
  // Either source can end the login: the window's quit request or the script's own.
  bool WantsQuit(int64_t frame) const override {
    return m_window.Input().QuitRequested() || (m_script && m_script->WantsQuit(frame));
  }

 private:
  // Speaks the script's language: a control press whose text is the control's id, or whatever the
  // view returned for the place pressed.
  void Press(std::vector<BrelInputEvent>& out, const std::string& what) {
    BrelInputEvent e;
    e.kind = BREL_EVT_CONTROL_PRESS;
    e.text = what;
    out.push_back(e);
  }
  void Translate(const BrelInputEvent& e, std::vector<BrelInputEvent>& out) {
    switch (e.kind) {
      case BREL_EVT_MOUSE_BTN_DOWN:
        if (e.code == 0) {
          const std::string p = m_view.Press(static_cast<float>(e.x), static_cast<float>(e.y));
          // An edit or a list takes the press; a button or a box acts on
          // the release over the control it was pressed on, so a press
          // dragged off it does nothing.
          if (ActsOnRelease(p))
            m_held = p;
          else if (!p.empty())
            Press(out, p);
        }
        break;
      case BREL_EVT_MOUSE_BTN_UP:
        // Pressing Log in and releasing over Close sends nothing, as the two texts differ. The
        // held text is cleared either way, so a later release cannot fire it.
        if (e.code == 0 && !m_held.empty()) {
          if (m_view.Press(static_cast<float>(e.x), static_cast<float>(e.y)) == m_held) Press(out, m_held);
          m_held.clear();
        }
        break;
      case BREL_EVT_CHAR:
        if (e.ch >= 0x20) out.push_back(e);  // control characters come as keys
        break;
      case BREL_EVT_KEY_DOWN:
        if (e.code == kKeyTab) {
          // Tab switches between two fields: from the account to the password, and from anywhere
          // else to the account.
          Press(out, std::to_string(m_controls->GetFocus() == kIdAccount ? kIdPassword : kIdAccount));
        } else if ((e.code == kKeyEnter || e.code == kKeyPadEnter) && m_controls->Find(kIdLogin)) {
          // Applies only where the dialog has a login button; elsewhere Enter falls through to the
          // last branch and is passed on as a plain key.
          Press(out, std::to_string(kIdLogin));
        } else if (e.code == kKeyEscape) {
          Press(out, std::to_string(kIdClose));
        } else {
          out.push_back(e);
        }
        break;
      default:
        break;
    }
  }
  bool ActsOnRelease(const std::string& press) const {
    // A text with a space is more than a bare id. It has to be turned away here, since atoi would
    // read "7 2" as 7 and find that control.
    if (press.empty() || press.find(' ') != std::string::npos) return false;
    const SDialogControl* c = m_controls->Find(std::atoi(press.c_str()));
    return c && (c->kind == ControlKind::Button || c->kind == ControlKind::CheckBox || c->kind == ControlKind::Radio);
  }
  yb::render::WindowFrontEnd& m_window;
  BrelInputSource* m_script;
  static bool IsPointer(BREL_EventKind k) {
    return k == BREL_EVT_MOUSE_MOVE || k == BREL_EVT_MOUSE_BTN_DOWN || k == BREL_EVT_MOUSE_BTN_UP;
  }
  std::string m_held;  // the button pressed, until its release
  // Outside the window until the first pointer event, so nothing shows lit at the start.
  std::array<float, 2> m_pointer{-1, -1};
  int64_t m_ticks = 0;
  yb::render::DialogView m_view;
  // Not owned, and null until the first Show; Poll then still reads input but neither translates
  // nor draws.
  CDialogControls* m_controls = nullptr;
};

namespace {

// A message box of the login step in the window: its text (wrapped) over
// an OK button, until OK, Enter, Escape or the window's close ends it; the
// box's default button is the answer.
constexpr int kMessageBoxOk = 1, kMessageBoxFirstLine = 100;

std::vector<DialogItem> MessageBoxItems(yb::render::GlRenderer& r, const std::string& text) {
  std::vector<DialogItem> items;
  // The form's texts are single lines: a long message (a socket error's)
  // goes as several.
  const auto lines = yb::render::DialogView::WrapText(r, yb::render::DialogView::FontFile(),
                                                      yb::render::DialogView::kFontSize, yb::Utf8ToUtf16(text), 340);
  // Lines are numbered from 100 up, so three lines take 100, 101 and 102 and none meets the OK
  // button's id 1.
  int id = kMessageBoxFirstLine;
  for (const std::u16string& line : lines) items.push_back(DialogItem::Make(id++, DialogItem::Kind::Static, u"", line));
  items.push_back(DialogItem::Make(kMessageBoxOk, DialogItem::Kind::Button, u"OK"));
  return items;
}

// Blocks the caller with its own poll and draw loop until the box ends. The items are built once,
// as the text cannot change; the layout is redone each pass to follow the window's size.
int RunMessageBoxInWindow(yb::render::WindowFrontEnd& window, const BrelMessageBoxRecord& box) {
  // The line the headless box prints, so logs read the same either way.
  std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
  BREL_Print("[message box] %s: %s\n", box.caption.c_str(), box.text.c_str());
  yb::render::DialogView view;
  yb::render::GlRenderer& r = window.Renderer();
  const auto items = MessageBoxItems(r, box.text);
  const std::u16string caption = yb::Utf8ToUtf16(box.caption.empty() ? std::string("Message") : box.caption);
  bool held = false;  // OK pressed, until its release
  float px = -1, py = -1;
  for (int64_t tick = 0; !window.Input().QuitRequested(); ++tick) {
    view.Layout(items, window.Window().GetWidth(), window.Window().GetHeight());
    std::vector<BrelInputEvent> events;
    window.Input().Poll(tick, events);
    bool done = false;
    for (const BrelInputEvent& e : events) {
      if (e.kind == BREL_EVT_MOUSE_MOVE || e.kind == BREL_EVT_MOUSE_BTN_DOWN || e.kind == BREL_EVT_MOUSE_BTN_UP) {
        px = static_cast<float>(e.x);
        py = static_cast<float>(e.y);
      }
      const bool onOk = view.Press(static_cast<float>(e.x), static_cast<float>(e.y)) == std::to_string(kMessageBoxOk);
      if (e.kind == BREL_EVT_MOUSE_BTN_DOWN && e.code == 0) held = onOk;
      if (e.kind == BREL_EVT_MOUSE_BTN_UP && e.code == 0) {
        // Both halves of the click must fall on OK: a press elsewhere that is dragged onto it
        // leaves held false and the box open.
        done = done || (held && onOk);
        held = false;
      }
      if (e.kind == BREL_EVT_KEY_DOWN)
        done = done || e.code == kKeyEnter || e.code == kKeyPadEnter || e.code == kKeyEscape;
    }
    if (done) break;
    view.SetPointer(px, py, held ? std::to_string(kMessageBoxOk) : std::string());
    r.BeginFrame(window.Window().GetWidth(), window.Window().GetHeight(), {0.05f, 0.08f, 0.12f, 1});
    view.Draw(r, caption, items);
    r.EndFrame();
    window.Window().Swap();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  std::fprintf(stderr, "message box closed: %s\n", box.text.c_str());
  // However the box ended, the answer is the same, so Escape does not mean "cancel" here.
  return BREL_DefaultMessageBoxButton(box.flags);
}

}  // namespace

// m_inner is built from m_source.get(), so the class must declare m_source first: members are
// initialised in declaration order, not in the order written here. The capture keeps a reference
// to the window, which must outlive this object.
CWindowLoginFrontEnd::CWindowLoginFrontEnd(yb::render::WindowFrontEnd& window, BrelInputSource* script)
    : m_source(std::make_unique<Source>(window, script)), m_inner(MakeScriptedLoginFrontEnd(m_source.get())) {
  // The login's messages (a wrong password, a full server, a lost
  // connection) are boxes the player must see and close in the window.
  BREL_SetMessageBoxCapture([&window](const BrelMessageBoxRecord& box) { return RunMessageBoxInWindow(window, box); });
}

int64_t CWindowLoginFrontEnd::TicksUsed() const { return m_source->Ticks(); }

// Takes the capture off, so later message boxes no longer run in the login's loop.
CWindowLoginFrontEnd::~CWindowLoginFrontEnd() { BREL_SetMessageBoxCapture(nullptr); }

int CWindowLoginFrontEnd::NextCommand(CLoginDlg& dialog) {
  // Set on each call, because the login form and the wait dialog have different controls and share
  // one Source.
  m_source->Show(&dialog.Controls());
  return m_inner->NextCommand(dialog);
}

bool CWindowLoginFrontEnd::WaitTick(CLoginWaitDlg& dialog) {
  m_source->Show(&dialog.Controls());
  return m_inner->WaitTick(dialog);
}

namespace {
// A range test: it relies on the pointer kinds standing together in the enumeration, from the move
// to the click.
bool IsPointerEvent(BREL_EventKind k) { return k >= BREL_EVT_MOUSE_MOVE && k <= BREL_EVT_MOUSE_CLICK; }
}  // namespace

void CWindowAndScriptSource::Poll(int64_t frame, std::vector<BrelInputEvent>& out) {
  m_window.Poll(frame, out);
  if (!m_script) return;
  // Marks where the script's events begin; the window's, before it, are left as they came.
  const size_t first = out.size();
  // With an offset of 42 the game's frame 0 reads the script's frame 42, so events the login has
  // used are not played twice.
  m_script->Poll(frame + m_offset, out);
  const float factor = BRELGUIX::GetCurrentPixelFactor();
  for (size_t i = first; i < out.size(); ++i) {
    if (IsPointerEvent(out[i].kind) && factor > 0.0f) {
      // Divides script positions by the GUI's pixel factor: at a factor of 2, x 400 becomes 200. A
      // factor of zero or less leaves them alone, which also avoids a division by zero.
      out[i].x = static_cast<int32_t>(static_cast<float>(out[i].x) / factor);
      out[i].y = static_cast<int32_t>(static_cast<float>(out[i].y) / factor);
    }
    // A scripted Print Screen produces no window message by itself, so its release is also sent as
    // one; the event stays in out as well.
    if (out[i].kind != BREL_EVT_KEY_UP || out[i].code != kScanPrintScreen) continue;
    BREL_WndMsg m;
    m.hWnd = BREL_GetGameWindow();
    m.message = WM_KEYUP_;
    m.wParam = VK_SNAPSHOT_;
    BREL_SendGameWndMessage(m);
  }
}
