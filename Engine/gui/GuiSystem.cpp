#include "Engine/gui/GuiSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_set>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiPrinter.h"
#include "Engine/gui/GuiWidgets.h"

namespace BRELGUI {

namespace {
BRELGUIX::CPrinter* g_printer = nullptr;

// Windows destroyed while input is being dispatched are freed once the
// dispatch is over, so no handler is left holding a freed window.
struct SDispatch {
  int depth = 0;
  std::vector<std::unique_ptr<CWindow>> graveyard;
  std::unordered_set<const CWindow*> alive;
};
SDispatch& Dispatch() {
  static SDispatch d;
  return d;
}

class CDispatchScope {
 public:
  CDispatchScope() { ++Dispatch().depth; }
  ~CDispatchScope() {
    if (--Dispatch().depth == 0) Dispatch().graveyard.clear();
  }
};

template <class T>
CGuiSystem::Creator Make(EWindowKind kind = EWindowKind::Default) {
  (void)kind;
  return [](const std::string& type, const std::string& name) -> std::unique_ptr<CWindow> {
    return std::make_unique<T>(type, name);
  };
}

CGuiSystem::Creator MakePlain(EWindowKind kind) {
  return [kind](const std::string& type, const std::string& name) -> std::unique_ptr<CWindow> {
    return std::make_unique<CWindow>(type, name, kind);
  };
}

CGuiSystem::Creator MakeScrollbar(bool vertical) {
  return [vertical](const std::string& type, const std::string& name) -> std::unique_ptr<CWindow> {
    return std::make_unique<CScrollbarWindow>(type, name, vertical);
  };
}
}  // namespace

void GuiLog(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (g_printer) {
    g_printer->BeginBatch();
    g_printer->Print(buf);
    g_printer->EndBatch();
  } else {
    BREL_Print(1, "%s\n", buf);
  }
}

void SetGuiPrinter(BRELGUIX::CPrinter* printer) { g_printer = printer; }

CGuiSystem& CGuiSystem::Get() {
  static CGuiSystem s;
  return s;
}

CGuiSystem::CGuiSystem() { RegisterStandardTypes(); }

void CGuiSystem::RegisterStandardTypes() {
  RegisterType("DefaultWindow", MakePlain(EWindowKind::Default));
  RegisterType("Brel/FacFrameWindow", MakePlain(EWindowKind::Default));
  RegisterType("Brel/FacStaticText", MakePlain(EWindowKind::StaticText));
  RegisterType("Brel/FacStaticImage", MakePlain(EWindowKind::StaticImage));
  RegisterType("Brel/FacProgressBar", MakePlain(EWindowKind::ProgressBar));
  RegisterType("Brel/FacTabControl", MakePlain(EWindowKind::TabControl));
  for (const char* t : {"Brel/FacButton", "Brel/FacButton2Img", "Brel/FacTabButton"}) {
    RegisterType(t, Make<CButtonWindow>());
  }
  for (const char* t : {"Brel/FacCheckbox", "Brel/FacCheckButton", "Brel/FacRadioButton"}) {
    RegisterType(t, Make<CCheckboxWindow>());
  }
  for (const char* t : {"Brel/FacVScrollbarBigBlue", "Brel/FacVScrollbarSmallBlue", "Brel/FacVScrollbar"}) {
    RegisterType(t, MakeScrollbar(true));
  }
  for (const char* t : {"Brel/FacHScrollbarSmallBlue", "Brel/FacHScrollbar"}) {
    RegisterType(t, MakeScrollbar(false));
  }
  RegisterType("Brel/FacEditbox", [](const std::string& type, const std::string& name) -> std::unique_ptr<CWindow> {
    return std::make_unique<CEditboxWindow>(type, name);
  });
  for (const char* t : {"Brel/FacMultiLineEditbox", "Brel/FacMultiLineEditboxH", "Brel/FacMultiLineEditbox2"}) {
    RegisterType(t, Make<CMultiLineEditboxWindow>());
  }
  RegisterType("Brel/FacListbox", [](const std::string& type, const std::string& name) -> std::unique_ptr<CWindow> {
    return std::make_unique<CListboxWindow>(type, name);
  });
  RegisterType("Brel/FacCombobox", Make<CComboboxWindow>());
  RegisterType("Brel/FacThumb", Make<CThumbWindow>());
}

void CGuiSystem::RegisterType(const std::string& type, Creator creator) { m_types[type] = std::move(creator); }

void CGuiSystem::AddTypeAlias(const std::string& alias, const std::string& target) {
  if (alias != target) m_aliases[alias] = target;
}

std::string CGuiSystem::ResolveType(const std::string& type) const {
  std::string t = type;
  for (int guard = 0; guard < 8; ++guard) {
    auto it = m_aliases.find(t);
    if (it == m_aliases.end()) break;
    t = it->second;
  }
  return t;
}

bool CGuiSystem::IsTypeRegistered(const std::string& type) const { return m_types.count(ResolveType(type)) != 0; }

CWindow* CGuiSystem::CreateWindow(const std::string& type, const std::string& name) {
  auto it = m_types.find(ResolveType(type));
  if (it == m_types.end()) {
    GuiLog("GUI: unknown widget type \"%s\" for \"%s\"", type.c_str(), name.c_str());
    return nullptr;
  }
  std::string n = name;
  if (n.empty()) {
    do {
      n = "__auto_window_" + std::to_string(++m_autoName) + "__";
    } while (m_windows.count(n));
  }
  if (m_windows.count(n)) {
    GuiLog("GUI: a widget named \"%s\" already exists", n.c_str());
    return nullptr;
  }
  std::unique_ptr<CWindow> w = it->second(type, n);
  CWindow* raw = w.get();
  m_windows.emplace(n, std::move(w));
  Dispatch().alive.insert(raw);

  // Parts that the composite kinds are made of.
  switch (raw->GetKind()) {
    case EWindowKind::MultiLineEditbox:
    case EWindowKind::Listbox: {
      CWindow* v = CreateWindow("Brel/FacVScrollbarSmallBlue", n + "__auto_vscrollbar__");
      CWindow* h = CreateWindow("Brel/FacHScrollbarSmallBlue", n + "__auto_hscrollbar__");
      for (CWindow* bar : {v, h}) {
        if (!bar) continue;
        raw->AddChild(bar);
        bar->SetVisible(false);
      }
      if (v) v->SetArea({1.0f, -16.0f}, {0.0f, 0.0f}, {0.0f, 16.0f}, {1.0f, 0.0f});
      if (h) h->SetArea({0.0f, 0.0f}, {1.0f, -16.0f}, {1.0f, 0.0f}, {0.0f, 16.0f});
      break;
    }
    case EWindowKind::Scrollbar:
      if (CWindow* thumb = CreateWindow("Brel/FacThumb", n + "__auto_thumb__")) {
        raw->AddChild(thumb);
        static_cast<CScrollbarWindow*>(raw)->PlaceThumb();
      }
      break;
    case EWindowKind::Combobox: {
      CWindow* list = CreateWindow("Brel/FacListbox", n + "__auto_droplist__");
      if (list) static_cast<CComboboxWindow*>(raw)->AttachDropList(static_cast<CListboxWindow*>(list));
      break;
    }
    default:
      break;
  }
  return raw;
}

void CGuiSystem::Forget(CWindow* w) {
  if (m_root == w) m_root = nullptr;
  if (m_hover == w) m_hover = nullptr;
  if (m_focus == w) m_focus = nullptr;
  if (m_popup == w) m_popup = nullptr;
  for (CWindow*& p : m_pressed) {
    if (p == w) p = nullptr;
  }
}

void CGuiSystem::DestroyWindow(CWindow* window) {
  if (!IsAlive(window)) return;
  if (window->GetParent()) window->GetParent()->RemoveChild(window);
  // Children first, deepest first.
  std::vector<CWindow*> order;
  std::vector<CWindow*> stack{window};
  while (!stack.empty()) {
    CWindow* w = stack.back();
    stack.pop_back();
    order.push_back(w);
    for (CWindow* c : w->GetChildren()) stack.push_back(c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CWindow* w = *it;
    Forget(w);
    Dispatch().alive.erase(w);
    auto found = m_windows.find(w->GetName());
    if (found == m_windows.end()) continue;
    if (Dispatch().depth > 0) {
      Dispatch().graveyard.push_back(std::move(found->second));
    }
    m_windows.erase(found);
  }
}

void CGuiSystem::DestroyAllWindows() {
  std::vector<CWindow*> tops;
  for (auto& [name, w] : m_windows) {
    if (!w->GetParent()) tops.push_back(w.get());
  }
  for (CWindow* w : tops) DestroyWindow(w);
}

CWindow* CGuiSystem::GetWindow(const std::string& name) const {
  auto it = m_windows.find(name);
  return it == m_windows.end() ? nullptr : it->second.get();
}

bool CGuiSystem::IsAlive(const CWindow* window) const { return window && Dispatch().alive.count(window) != 0; }

void CGuiSystem::SetDisplaySize(float w, float h) {
  if (w > 0.0f) m_displayW = w;
  if (h > 0.0f) m_displayH = h;
}

void CGuiSystem::SetFocusWindow(CWindow* w) { m_focus = IsAlive(w) ? w : nullptr; }

void CGuiSystem::HitTest(CWindow* w, float x, float y, bool parentHit, int group, SHit& best) const {
  if (!w->IsVisibleSelf()) return;
  if (w->GetRenderGroupSelf() >= 0) group = w->GetRenderGroupSelf();
  const int layer = GetLayerForRenderGroup(group);
  const bool inside = w->GetAbsRect().Contains(x, y) && (parentHit || !w->IsClippedByParent());
  const auto& children = w->GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) HitTest(*it, x, y, inside, group, best);
  // The first found on a layer is the topmost drawn there; a higher layer
  // is drawn over it wherever it lies in the tree (a window raised by a
  // click stays below a pop-up of a higher group).
  if (inside && !w->IsMousePassThrough() && (!best.window || layer > best.layer)) best = {w, layer};
}

CWindow* CGuiSystem::GetWindowAt(float x, float y) const {
  if (m_popup && m_popup->IsVisible()) {
    SHit hit;
    HitTest(m_popup, x, y, true, m_popup->GetRenderGroup(), hit);
    if (hit.window) return hit.window;
  }
  SHit hit;
  if (m_root) HitTest(m_root, x, y, true, 0, hit);
  return hit.window;
}

BRELGUIX::CWidgetEventArgs CGuiSystem::MouseArgs(CWindow* w, int button) const {
  BRELGUIX::CWidgetEventArgs a(w);
  a.button = button;
  a.position = m_mouse;
  return a;
}

bool CGuiSystem::FireMouseEvent(CWindow* target, const std::string& event, BRELGUIX::CWidgetEventArgs& args) {
  for (CWindow* w = target; w && IsAlive(w); w = w->GetParent()) {
    if (!w->IsEnabled()) continue;
    BRELGUIX::CWidgetEventArgs a = args;
    if (w->FireEvent(event, a)) return true;
    if (!IsAlive(w)) return false;
  }
  return false;
}

void CGuiSystem::UpdateHover() {
  CWindow* now = GetWindowAt(m_mouse.x, m_mouse.y);
  if (now == m_hover) return;
  CWindow* old = m_hover;
  m_hover = now;
  if (IsAlive(old)) {
    BRELGUIX::CWidgetEventArgs a = MouseArgs(old, -1);
    old->FireEvent("MouseLeave", a);
  }
  if (IsAlive(now) && now->IsEnabled()) {
    BRELGUIX::CWidgetEventArgs a = MouseArgs(now, -1);
    now->FireEvent("MouseEnter", a);
  }
}

void CGuiSystem::Update(float seconds) {
  m_time += seconds;
  if (!m_mouseKnown) return;
  CDispatchScope scope;
  UpdateHover();
}

bool CGuiSystem::InjectMousePosition(float x, float y) {
  CDispatchScope scope;
  m_mouse = {x, y};
  m_mouseKnown = true;
  // A widget pressed with the left button follows the pointer (a thumb).
  if (CWindow* held = m_pressed[0]; IsAlive(held)) {
    BRELGUIX::CWidgetEventArgs d = MouseArgs(held, 0);
    held->OnMouseDrag(d);
  }
  UpdateHover();
  CWindow* target = m_hover;
  if (!IsAlive(target)) return false;
  BRELGUIX::CWidgetEventArgs a = MouseArgs(target, -1);
  FireMouseEvent(target, "MouseMove", a);
  return true;
}

bool CGuiSystem::InjectMouseButtonDown(int button) {
  CDispatchScope scope;
  if (button < 0 || button > 2) return false;
  CWindow* target = GetWindowAt(m_mouse.x, m_mouse.y);
  m_pressed[button] = target;
  if (!target) {
    if (button == 0) m_focus = nullptr;
    return false;
  }
  if (!target->IsEnabled()) return true;
  if (target->IsRiseOnClick()) target->MoveToFront();
  if (button == 0) m_focus = target->TakesKeyFocus() ? target : nullptr;
  BRELGUIX::CWidgetEventArgs a = MouseArgs(target, button);
  target->OnMouseDown(a);
  if (IsAlive(target)) FireMouseEvent(target, "MouseButtonDown", a);
  return true;
}

bool CGuiSystem::InjectMouseButtonUp(int button) {
  CDispatchScope scope;
  if (button < 0 || button > 2) return false;
  CWindow* target = GetWindowAt(m_mouse.x, m_mouse.y);
  CWindow* pressed = m_pressed[button];
  m_pressed[button] = nullptr;
  if (IsAlive(pressed) && pressed != target) {
    BRELGUIX::CWidgetEventArgs a = MouseArgs(pressed, button);
    pressed->OnMouseUp(a);
  }
  if (!target) return false;
  if (!target->IsEnabled()) return true;
  BRELGUIX::CWidgetEventArgs a = MouseArgs(target, button);
  target->OnMouseUp(a);
  const bool clicked = target == pressed;
  // A check box turns over before its release reaches the handlers: a
  // screen that selects its cell on the release keeps the cell selected.
  const bool turnsFirst = clicked && target->GetKind() == EWindowKind::Checkbox;
  BRELGUIX::CWidgetEventArgs c = MouseArgs(target, button);
  if (turnsFirst) target->OnClicked(c);
  if (IsAlive(target)) FireMouseEvent(target, "MouseButtonUp", a);
  if (IsAlive(target) && clicked) {
    if (!turnsFirst) target->OnClicked(c);
    if (IsAlive(target)) FireMouseEvent(target, "MouseClick", c);
  }
  return true;
}

bool CGuiSystem::InjectMouseDoubleClick(int button) {
  CDispatchScope scope;
  CWindow* target = GetWindowAt(m_mouse.x, m_mouse.y);
  if (!target) return false;
  if (!target->IsEnabled()) return true;
  BRELGUIX::CWidgetEventArgs a = MouseArgs(target, button);
  FireMouseEvent(target, "MouseDoubleClick", a);
  return true;
}

bool CGuiSystem::InjectMouseWheelChange(float delta) {
  CDispatchScope scope;
  CWindow* target = GetWindowAt(m_mouse.x, m_mouse.y);
  if (!target) return false;
  BRELGUIX::CWidgetEventArgs a = MouseArgs(target, -1);
  a.wheelChange = delta;
  for (CWindow* w = target; w && IsAlive(w); w = w->GetParent()) {
    if (w->IsEnabled() && w->OnWheel(a)) break;
  }
  if (IsAlive(target)) FireMouseEvent(target, "MouseWheel", a);
  return true;
}

bool CGuiSystem::InjectKeyDown(int scanCode) {
  CDispatchScope scope;
  CWindow* w = m_focus;
  if (!IsAlive(w) || !w->IsVisible() || !w->IsEnabled()) return false;
  BRELGUIX::CWidgetEventArgs a(w);
  a.scanCode = scanCode;
  const bool used = w->OnKeyDown(a);
  const bool handled = IsAlive(w) && FireMouseEvent(w, "KeyDown", a);
  return used || handled;
}

bool CGuiSystem::InjectKeyUp(int scanCode) {
  CDispatchScope scope;
  CWindow* w = m_focus;
  if (!IsAlive(w) || !w->IsVisible() || !w->IsEnabled()) return false;
  BRELGUIX::CWidgetEventArgs a(w);
  a.scanCode = scanCode;
  return FireMouseEvent(w, "KeyUp", a);
}

bool CGuiSystem::InjectChar(char16_t c) {
  CDispatchScope scope;
  CWindow* w = m_focus;
  if (!IsAlive(w) || !w->IsVisible() || !w->IsEnabled()) return false;
  BRELGUIX::CWidgetEventArgs a(w);
  a.character = c;
  const bool used = w->OnCharacter(a);
  const bool handled = IsAlive(w) && FireMouseEvent(w, "CharacterKey", a);
  return used || handled;
}

int CGuiSystem::GetLayerForRenderGroup(int group) const {
  auto it = m_groupLayers.find(group);
  return it == m_groupLayers.end() ? group : it->second;
}

const std::vector<const CWindow*>& CGuiSystem::CollectDrawList() const {
  // The lists are kept from frame to frame: a frame allocates nothing once
  // they have grown to the tree's size.
  m_drawList.clear();
  m_drawOrder.clear();
  m_drawStack.clear();
  if (!m_root) return m_drawList;
  m_drawStack.push_back(m_root);
  while (!m_drawStack.empty()) {
    const CWindow* w = m_drawStack.back();
    m_drawStack.pop_back();
    if (!w->IsVisibleSelf() || w == m_popup) continue;
    m_drawOrder.push_back({GetLayerForRenderGroup(w->GetRenderGroup()), m_drawOrder.size(), w});
    const auto& ch = w->GetChildren();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) m_drawStack.push_back(*it);
  }
  // By layer, tree order within a layer: the position breaks ties, so the
  // in-place sort is as stable as a stable sort, without its buffer.
  std::sort(m_drawOrder.begin(), m_drawOrder.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.position < b.position;
  });
  // The open pop-up last, on the top layer.
  if (m_popup && m_popup->IsVisible()) {
    const int top = m_drawOrder.empty() ? GetLayerForRenderGroup(m_popup->GetRenderGroup()) : m_drawOrder.back().layer;
    m_drawStack.push_back(m_popup);
    while (!m_drawStack.empty()) {
      const CWindow* w = m_drawStack.back();
      m_drawStack.pop_back();
      if (!w->IsVisibleSelf()) continue;
      m_drawOrder.push_back({top, m_drawOrder.size(), w});
      const auto& ch = w->GetChildren();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) m_drawStack.push_back(*it);
    }
  }
  for (const DrawItem& d : m_drawOrder) m_drawList.push_back(d.window);
  return m_drawList;
}

void CGuiSystem::Render() {
  const auto& list = CollectDrawList();
  m_renderedCount = list.size();
  if (!m_renderer) return;
  m_renderer->BeginFrame();
  for (const DrawItem& d : m_drawOrder) m_renderer->DrawWindow(*d.window, d.window->GetAbsRect(), d.layer);
  m_renderer->EndFrame();
}

void CGuiSystem::Reset() {
  DestroyAllWindows();
  m_drawList.clear();
  m_drawStack.clear();
  m_drawOrder.clear();
  m_root = m_hover = m_focus = nullptr;
  for (CWindow*& p : m_pressed) p = nullptr;
  m_mouse = {};
  m_mouseKnown = false;
  m_aliases.clear();
  m_groupLayers.clear();
  m_renderer = nullptr;
  m_dynamicZ = false;
  m_displayW = 800.0f;
  m_displayH = 600.0f;
  m_pixelFactor = 1.0f;
}

}  // namespace BRELGUI
