/*
 * Implements the base window that the widget kinds build on: a tree in which each window keeps its
 * parent and an ordered child list, back to front. Position, visibility, enabling, font and render
 * group are not cached but worked out on request by walking up the parents, so a change to a
 * parent shows at once in its descendants. Text properties set by name are stored raw and then
 * passed to the matching setter. Events go to subscribers by name through FireEvent, which SetText
 * also uses to announce a new text.
 */
#include "Engine/gui/GuiWindow.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"
#include "Platform/TextConvert.h"

namespace BRELGUI {

// Only these five spellings count as true. Anything else, including "YES" or an empty string,
// reads as false.
bool ParseBool(const std::string& v) {
  return v == "True" || v == "true" || v == "TRUE" || v == "1" || v == "yes";
}

namespace {
std::string BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

CWindow::CWindow(std::string type, std::string name, EWindowKind kind)
    : m_type(std::move(type)), m_name(std::move(name)), m_kind(kind) {}

CWindow::~CWindow() = default;

// Strict: a window is not its own ancestor, and null has none.
bool CWindow::IsAncestorOf(const CWindow* w) const {
  for (const CWindow* p = w ? w->m_parent : nullptr; p; p = p->m_parent) {
    if (p == this) return true;
  }
  return false;
}

bool CWindow::AddChild(CWindow* child) {
  // Refusing the window itself and its own ancestors keeps the tree free of cycles; with one, the
  // walks up the parents would never end.
  if (!child || child == this || child->IsAncestorOf(this)) return false;
  // A child has one parent at a time. Adding it again to the same parent moves it to the end of
  // the list, which is the front.
  if (child->m_parent) child->m_parent->RemoveChild(child);
  child->m_parent = this;
  m_children.push_back(child);
  SortSiblingsForTop();
  return true;
}

// Only unlinks the child, which is not deleted. A window that is not a child here is left
// untouched.
void CWindow::RemoveChild(CWindow* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  m_children.erase(it);
  child->m_parent = nullptr;
}

void CWindow::SortSiblingsForTop() {
  // Always-on-top windows stay above the others; order within each kept.
  std::stable_partition(m_children.begin(), m_children.end(), [](CWindow* c) { return !c->m_alwaysOnTop; });
  // Then each window kept beside a sibling goes back beside it; bounded,
  // so that two windows wanting one place cannot loop.
  for (size_t pass = 0; pass < m_children.size(); ++pass) {
    bool moved = false;
    // Each pass moves at most one window and then starts over, since the move shifts the indices.
    // With [F, A, L] and F kept in front of L, i is 0 and at is 2; F is taken out, L is found
    // again at 1, and the result is [A, L, F].
    for (size_t i = 0; i < m_children.size() && !moved; ++i) {
      CWindow* f = m_children[i];
      if (f->m_beside.empty()) continue;
      auto lead = std::find_if(m_children.begin(), m_children.end(),
                               [&](const CWindow* c) { return c != f && c->m_name == f->m_beside; });
      // A leader on the other side of the always-on-top split is ignored, as following it would
      // break the partition made above.
      if (lead == m_children.end() || (*lead)->m_alwaysOnTop != f->m_alwaysOnTop) continue;
      const size_t at = static_cast<size_t>(lead - m_children.begin());
      // Already in place: counting this as a move would use up the passes for nothing.
      if (f->m_besideInFront ? at + 1 == i : i + 1 == at) continue;
      CWindow* leader = *lead;
      m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
      // The erase invalidated the earlier iterator and may have shifted the leader, so it is
      // looked up again.
      auto l = std::find(m_children.begin(), m_children.end(), leader);
      m_children.insert(f->m_besideInFront ? l + 1 : l, f);
      moved = true;
    }
    if (!moved) break;
  }
}

// The sibling is remembered by name and need not exist yet; AddChild sorts again, so the wish
// takes effect once it arrives.
void CWindow::KeepBeside(const std::string& sibling, bool inFront) {
  if (m_beside == sibling && m_besideInFront == inFront) return;
  m_beside = sibling;
  m_besideInFront = inFront;
  if (m_parent) m_parent->SortSiblingsForTop();
}

// Sets shares of the parent's size and clears the pixel offsets; the Abs variants below do the
// reverse.
void CWindow::SetPosition(float x, float y) {
  m_x = {x, 0.0f};
  m_y = {y, 0.0f};
}
void CWindow::SetSize(float w, float h) {
  m_w = {w, 0.0f};
  m_h = {h, 0.0f};
}
void CWindow::SetXPosition(float x) { m_x = {x, 0.0f}; }
void CWindow::SetYPosition(float y) { m_y = {y, 0.0f}; }
void CWindow::SetAbsPosition(float x, float y) {
  m_x = {0.0f, x};
  m_y = {0.0f, y};
}
void CWindow::SetAbsSize(float w, float h) {
  m_w = {0.0f, w};
  m_h = {0.0f, h};
}
void CWindow::SetArea(SUDim x, SUDim y, SUDim w, SUDim h) {
  m_x = x;
  m_y = y;
  m_w = w;
  m_h = h;
}

SRect CWindow::GetAbsRect() const {
  SRect base;
  if (m_parent) {
    base = m_parent->GetAbsRect();
  } else {
    const CGuiSystem& sys = CGuiSystem::Get();
    base = {0.0f, 0.0f, sys.GetDisplayWidth(), sys.GetDisplayHeight()};
  }
  SRect r;
  r.x = base.x + m_x.scale * base.w + m_x.offset;
  r.y = base.y + m_y.scale * base.h + m_y.offset;
  r.w = m_w.scale * base.w + m_w.offset;
  r.h = m_h.scale * base.h + m_h.offset;
  return r;
}

SRect CWindow::GetTextArea() const {
  SRect r = GetAbsRect();
  float border = 0.0f;
  auto it = m_props.find("BorderWidth");
  if (it != m_props.end()) border = std::strtof(it->second.c_str(), nullptr);
  r.x += border;
  r.y += border;
  // A border wider than half the window gives a zero size, not a negative one: width 10 with
  // border 6 yields 0.
  r.w = std::max(0.0f, r.w - 2.0f * border);
  r.h = std::max(0.0f, r.h - 2.0f * border);
  return r;
}

void CWindow::SetVisible(bool v) { m_visible = v; }

// True only if the window and all its ancestors are shown; the "Visible" property reports the
// window's own flag alone.
bool CWindow::IsVisible() const {
  for (const CWindow* w = this; w; w = w->m_parent) {
    if (!w->m_visible) return false;
  }
  return true;
}

bool CWindow::IsEnabled() const {
  for (const CWindow* w = this; w; w = w->m_parent) {
    if (!w->m_enabled) return false;
  }
  return true;
}

void CWindow::SetText(const std::u16string& text) {
  // Setting the same text again neither calls OnTextSet nor fires the event.
  if (text == m_text) return;
  m_text = text;
  // Runs before the event, so that subscribers find the widget's own state already matched to the
  // new text.
  OnTextSet();
  BRELGUIX::CWidgetEventArgs args(this);
  FireEvent("TextChanged", args);
}

void CWindow::SetFont(const std::string& fontName) { m_font = fontName; }

CFont* CWindow::GetFont() const {
  for (const CWindow* w = this; w; w = w->m_parent) {
    if (!w->m_font.empty()) return CFontManager::Get().GetFont(w->m_font);
  }
  return CFontManager::Get().GetDefaultFont();
}

float CWindow::GetTextExtent() const {
  const CFont* f = GetFont();
  if (!f) return 0.0f;
  float widest = 0.0f;
  size_t start = 0;
  while (true) {
    const size_t nl = m_text.find(u'\n', start);
    // The widest line counts. For "ab\ncd" the pieces are "ab" from 0 and "cd" from 3; the last
    // piece runs to the end, and after a trailing break it is empty.
    widest = std::max(widest, f->GetTextExtent(m_text.substr(start, nl == std::u16string::npos ? nl : nl - start)));
    if (nl == std::u16string::npos) break;
    start = nl + 1;
  }
  return widest;
}

void CWindow::SetProperty(const std::string& name, const std::string& value) {
  // Stored before any dispatch, so HasProperty also finds names that no setter knows or that the
  // widget kind handles itself.
  m_props[name] = value;
  if (SetKindProperty(name, value)) return;
  if (name == "Text") {
    SetText(yb::Utf8ToUtf16(value));
  } else if (name == "Visible") {
    SetVisible(ParseBool(value));
  } else if (name == "Disabled") {
    SetEnabled(!ParseBool(value));
  } else if (name == "Font") {
    SetFont(value);
  } else if (name == "AlwaysOnTop") {
    SetAlwaysOnTop(ParseBool(value));
  } else if (name == "MousePassThroughEnabled") {
    SetMousePassThrough(ParseBool(value));
  } else if (name == "ZOrderChangeEnabled") {
    SetZOrderingEnabled(ParseBool(value));
  } else if (name == "RiseOnClick") {
    SetRiseOnClick(ParseBool(value));
  } else if (name == "ClippedByParent") {
    SetClippedByParent(ParseBool(value));
  } else if (name == "ID") {
    SetUserData(static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
  }
}

std::string CWindow::GetProperty(const std::string& name) const {
  std::string v;
  // Live state comes first, since setters may have changed it after the string was stored; the
  // stored string answers for the remaining names.
  if (GetKindProperty(name, v)) return v;
  if (name == "Text") return yb::Utf16ToUtf8(m_text);
  if (name == "Visible") return BoolText(m_visible);
  if (name == "Disabled") return BoolText(!m_enabled);
  if (name == "Font") return m_font;
  if (name == "AlwaysOnTop") return BoolText(m_alwaysOnTop);
  if (name == "ClippedByParent") return BoolText(m_clipped);
  auto it = m_props.find(name);
  return it == m_props.end() ? std::string() : it->second;
}

bool CWindow::HasProperty(const std::string& name) const { return m_props.count(name) != 0; }

bool CWindow::SetKindProperty(const std::string&, const std::string&) { return false; }
bool CWindow::GetKindProperty(const std::string&, std::string&) const { return false; }

// The nearest window up the chain with a group of 0 or more decides; a negative group means
// inherit.
int CWindow::GetRenderGroup() const {
  for (const CWindow* w = this; w; w = w->m_parent) {
    if (w->m_renderGroup >= 0) return w->m_renderGroup;
  }
  return 0;
}

void CWindow::SetAlwaysOnTop(bool on) {
  m_alwaysOnTop = on;
  if (m_parent) m_parent->SortSiblingsForTop();
}

void CWindow::MoveToFront() {
  if (!m_parent) return;
  // Ancestors are raised first, even when this window's own ordering is switched off.
  m_parent->MoveToFront();
  if (!m_zOrdering) return;
  auto& sib = m_parent->m_children;
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  sib.push_back(this);
  // Puts the window back below always-on-top siblings and restores the beside pairs.
  m_parent->SortSiblingsForTop();
}

bool CWindow::IsMousePassThrough() const {
  // An explicit setting wins; a negative value means none was made, and the kind and subscriptions
  // decide.
  if (m_passThrough >= 0) return m_passThrough != 0;
  if (m_kind != EWindowKind::Default && m_kind != EWindowKind::StaticText) return false;
  // A container that listens to the mouse is a target.
  for (const auto& s : m_subs) {
    if (s.first.compare(0, 5, "Mouse") == 0 || s.first == "Clicked") return false;
  }
  return true;
}

void CWindow::SubscribeEvent(const std::string& event, BRELGUI::CEventFunctor* functor) {
  if (!functor) return;
  m_subs.emplace_back(event, functor);
}

void CWindow::UnsubscribeAll(const BRELGUI::CEventFunctor* functor) {
  // Drops the functor from every event it was subscribed to, not just one.
  m_subs.erase(std::remove_if(m_subs.begin(), m_subs.end(), [&](const auto& s) { return s.second == functor; }),
               m_subs.end());
}

bool CWindow::IsSubscribed(const std::string& event) const {
  for (const auto& s : m_subs) {
    if (s.first == event) return true;
  }
  return false;
}

// Every subscriber of the event runs, even after one has handled it. args.handled is only ever
// raised here, so an earlier true survives.
bool CWindow::FireEvent(const std::string& event, BRELGUIX::CWidgetEventArgs& args) {
  args.window = this;
  bool handled = false;
  // A subscriber may destroy this window; copy the list and check liveness.
  const auto subs = m_subs;
  CGuiSystem& sys = CGuiSystem::Get();
  for (const auto& s : subs) {
    if (s.first != event) continue;
    if ((*s.second)(args)) handled = true;
    // Once the window is gone, the rest are skipped and only locals and args are touched.
    if (!sys.IsAlive(this)) break;
  }
  if (handled) args.handled = true;
  return handled;
}

bool CWindow::OnMouseDown(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnMouseUp(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnClicked(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnKeyDown(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnCharacter(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnWheel(BRELGUIX::CWidgetEventArgs&) { return false; }
bool CWindow::OnMouseDrag(BRELGUIX::CWidgetEventArgs&) { return false; }

}  // namespace BRELGUI

namespace BRELGUIX {
const std::string& CWidgetEventArgs::GetWidgetName() const {
  // The name is returned by reference, so the empty case needs a string that outlives the call.
  static const std::string kEmpty;
  return window ? window->GetName() : kEmpty;
}
uint32_t CWidgetEventArgs::GetUserData() const { return window ? window->GetUserData() : 0; }
}  // namespace BRELGUIX
