#include "Engine/gui/GuiQuery.h"

#include "Engine/gui/GuiSystem.h"
#include "Platform/TextConvert.h"

namespace GuiQuery {

using BRELGUI::CGuiSystem;
using BRELGUI::CWindow;

CWindow* FindWidget(const std::string& name) { return CGuiSystem::Get().GetWindow(name); }
bool Exists(const std::string& name) { return FindWidget(name) != nullptr; }

std::string GetText(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w ? yb::Utf16ToUtf8(w->GetText()) : std::string();
}

std::u16string GetTextW(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w ? w->GetText() : std::u16string();
}

bool IsVisible(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w && w->IsVisible();
}

bool IsEnabled(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w && w->IsEnabled();
}

std::string GetProperty(const std::string& name, const std::string& property) {
  CWindow* w = FindWidget(name);
  return w ? w->GetProperty(property) : std::string();
}

std::string GetType(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w ? w->GetType() : std::string();
}

std::string GetParentName(const std::string& name) {
  CWindow* w = FindWidget(name);
  return w && w->GetParent() ? w->GetParent()->GetName() : std::string();
}

bool GetCentre(const std::string& name, float& x, float& y) {
  CWindow* w = FindWidget(name);
  if (!w) return false;
  const BRELGUI::SRect r = w->GetAbsRect();
  x = r.x + r.w * 0.5f;
  y = r.y + r.h * 0.5f;
  return true;
}

std::string HitAtCentre(const std::string& name) {
  float x = 0.0f, y = 0.0f;
  if (!GetCentre(name, x, y)) return std::string();
  CWindow* hit = CGuiSystem::Get().GetWindowAt(x, y);
  return hit ? hit->GetName() : std::string();
}

bool Click(const std::string& name, int button) {
  CWindow* w = FindWidget(name);
  float x = 0.0f, y = 0.0f;
  if (!w || !GetCentre(name, x, y)) return false;
  CGuiSystem& sys = CGuiSystem::Get();
  sys.InjectMousePosition(x, y);
  CWindow* hit = sys.GetWindowAt(x, y);
  const bool onTarget = hit && (hit == w || w->IsAncestorOf(hit));
  sys.InjectMouseButtonDown(button);
  sys.InjectMouseButtonUp(button);
  return onTarget;
}

bool Type(const std::string& name, const std::u16string& text) {
  if (!Click(name)) return false;
  for (char16_t c : text) CGuiSystem::Get().InjectChar(c);
  return true;
}

namespace {
void DumpInto(const CWindow* w, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += w->GetName() + " [" + w->GetType() + "]" + (w->IsVisibleSelf() ? "" : " hidden") + "\n";
  for (const CWindow* c : w->GetChildren()) DumpInto(c, depth + 1, out);
}
}  // namespace

std::string Dump(const std::string& name) {
  std::string out;
  if (const CWindow* w = FindWidget(name)) DumpInto(w, 0, out);
  return out;
}

}  // namespace GuiQuery
