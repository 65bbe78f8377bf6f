#include "Engine/gui/GuiWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "Engine/gui/GuiSystem.h"

namespace BRELGUI {
namespace {

// The empty image draws nothing (a layout box, an unused slot).
constexpr const char* kEmptyImage = "set:Default image:image";

bool Invisible(const CWindow& w) {
  for (const CWindow* p = &w; p; p = p->GetParent())
    if (p->HasProperty("Alpha") && std::strtof(p->GetProperty("Alpha").c_str(), nullptr) <= 0.0f) return true;
  const SRect r = w.GetAbsRect();
  return r.w <= 0.5f || r.h <= 0.5f;
}

bool Clickable(const CWindow& w) {
  if (!w.IsEnabled()) return false;  // shown, but it takes no click
  switch (w.GetKind()) {
    case EWindowKind::Button:
    case EWindowKind::Checkbox:
      return true;
    case EWindowKind::Editbox:
    case EWindowKind::MultiLineEditbox:
    case EWindowKind::Listbox:
    case EWindowKind::Combobox:
    case EWindowKind::Scrollbar:
      return false;  // fields show what they hold
    default:
      break;
  }
  if (w.IsMousePassThrough() || (w.HasProperty("MousePassThroughEnabled") &&
                                 ParseBool(w.GetProperty("MousePassThroughEnabled"))))
    return false;
  for (const char* e : {"MouseButtonUp", "MouseButtonDown", "MouseClick", "Clicked", "MouseDoubleClick"})
    if (w.IsSubscribed(e)) return true;
  return false;
}

float Area(const SRect& r) { return r.w * r.h; }
SRect Intersect(const SRect& a, const SRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? SRect{x0, y0, x1 - x0, y1 - y0} : SRect{};
}
bool Contains(const SRect& outer, const SRect& inner) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}
bool HasText(const CWindow& w) { return w.GetText().find_first_not_of(u" \t\n") != std::u16string::npos; }

// The pictures a window draws as its face or ground, the first it has.
std::string Ground(const CWindow& w) {
  for (const char* p : {"Image", "BGImage", "NormalImage"})
    if (w.HasProperty(p) && !w.GetProperty(p).empty()) return w.GetProperty(p);
  return std::string();
}

}  // namespace

std::vector<SRect> ReachableControls() {
  CGuiSystem& gui = CGuiSystem::Get();
  std::vector<SRect> out;
  for (const CWindow* w : gui.CollectDrawList()) {
    if (Invisible(*w)) continue;
    const bool field = w->IsEnabled() && (w->GetKind() == EWindowKind::Editbox || w->GetKind() == EWindowKind::Combobox);
    if (!field && !Clickable(*w)) continue;
    const SRect r = w->GetAbsRect();
    const CWindow* hit = gui.GetWindowAt(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    if (hit && (hit == w || w->IsAncestorOf(hit))) out.push_back(r);
  }
  return out;
}

namespace {
// The drawn windows a test picks that are in sight: what a click at the
// middle meets is the window itself or one drawn before it (a text lets
// the pointer through to what it lies on), not a dialog over it. Windows
// under `skip` are left out.
template <class Pick>
std::vector<SRect> ShownInSight(const std::vector<const CWindow*>& skip, Pick pick) {
  CGuiSystem& gui = CGuiSystem::Get();
  std::vector<SRect> out;
  const std::vector<const CWindow*> drawn = gui.CollectDrawList();
  std::unordered_map<const CWindow*, size_t> order;
  for (size_t i = 0; i < drawn.size(); ++i) order[drawn[i]] = i;
  for (const CWindow* w : drawn) {
    if (Invisible(*w) || !pick(*w)) continue;
    if (std::any_of(skip.begin(), skip.end(), [&](const CWindow* s) { return s && (s == w || s->IsAncestorOf(w)); }))
      continue;
    const SRect r = w->GetAbsRect();
    const CWindow* hit = gui.GetWindowAt(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const auto at = hit ? order.find(hit) : order.end();
    if (!hit || hit == w || w->IsAncestorOf(hit) || hit->IsAncestorOf(w) || (at != order.end() && at->second < order[w]))
      out.push_back(r);
  }
  return out;
}
}  // namespace

std::vector<SRect> ShownWordsAndLockedRows(const std::vector<const CWindow*>& skip) {
  return ShownInSight(skip, [](const CWindow& w) {
    const bool words = w.GetKind() == EWindowKind::StaticText && HasText(w);
    const bool shownOff = !w.IsEnabled() && (w.GetKind() == EWindowKind::Button || w.GetKind() == EWindowKind::Checkbox);
    return words || shownOff;
  });
}

std::vector<SRect> ShownReadMarks(const std::vector<const CWindow*>& skip) {
  return ShownInSight(skip, [](const CWindow& w) { return w.HasProperty(kReadMark) && ParseBool(w.GetProperty(kReadMark)); });
}

SWalkResult WalkScreen(const ImageLookFn& look) {
  CGuiSystem& gui = CGuiSystem::Get();
  std::vector<const CWindow*> shown;
  for (const CWindow* w : gui.CollectDrawList())
    if (!Invisible(*w)) shown.push_back(w);
  const float dw = gui.GetDisplayWidth(), dh = gui.GetDisplayHeight();
  std::unordered_map<std::string, SImageLook> looks;
  auto lookOf = [&](const std::string& ref) -> const SImageLook& {
    auto it = looks.find(ref);
    if (it == looks.end()) it = looks.emplace(ref, ref == kEmptyImage ? SImageLook{true, 0, 0} : look(ref)).first;
    return it->second;
  };
  auto opaque = [&](const CWindow& w) {
    const std::string g = Ground(w);
    if (g.empty()) return false;
    const SImageLook& l = lookOf(g);
    return l.known && l.opaqueShare >= kOpaqueShare;
  };
  auto sign = [&](const CWindow& w) {
    const std::string g = Ground(w);
    if (g.empty()) return false;
    const SImageLook& l = lookOf(g);
    return l.known && l.signShare >= kSignShare;
  };
  SWalkResult result;
  auto HitAtMiddle = [&gui](const CWindow& w) {
    const SRect r = w.GetAbsRect();
    return gui.GetWindowAt(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  };
  // Clickable widgets a later opaque ground hides wholly are not seen, and
  // those under a modal layer (a window across the whole display's width
  // or height over them that takes the pointer) are out of reach by design:
  // the one a click at their middle meets, or one drawn later over them
  // (under a dialog's frame that covers part of a widget, the layer takes
  // the part beside the frame).
  const auto layerOver = [&](const CWindow& layer, const CWindow& w) {
    if (&layer == &w || w.IsAncestorOf(&layer) || layer.IsAncestorOf(&w)) return false;
    const SRect lr = layer.GetAbsRect();
    return (lr.w >= dw - 0.5f || lr.h >= dh - 0.5f) && Contains(lr, w.GetAbsRect());
  };
  const auto takesPointer = [](const CWindow& w) {
    return !w.IsMousePassThrough() &&
           !(w.HasProperty("MousePassThroughEnabled") && ParseBool(w.GetProperty("MousePassThroughEnabled")));
  };
  std::vector<size_t> clicks;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!Clickable(*shown[i])) continue;
    if (const CWindow* hit = HitAtMiddle(*shown[i]); hit && layerOver(*hit, *shown[i])) continue;
    bool underLayer = false;
    for (size_t k = i + 1; k < shown.size() && !underLayer; ++k)
      underLayer = takesPointer(*shown[k]) && layerOver(*shown[k], *shown[i]);
    if (underLayer) continue;
    const SRect r = shown[i]->GetAbsRect();
    bool hidden = false;
    for (size_t k = i + 1; k < shown.size() && !hidden; ++k)
      hidden = !shown[i]->IsAncestorOf(shown[k]) && opaque(*shown[k]) && Contains(shown[k]->GetAbsRect(), r) &&
               !shown[k]->IsAncestorOf(shown[i]);
    if (!hidden) clicks.push_back(i);
  }
  result.clickable = static_cast<int>(clicks.size());
  // Its label: its own text or sign, or a text or a sign drawn mostly
  // inside it (a child's, a row's under a hot spot).
  auto labelledAt = [&](const CWindow& w) {
    const SRect r = w.GetAbsRect();
    bool labelled = HasText(w) || sign(w);
    for (size_t k = 0; k < shown.size() && !labelled; ++k) {
      const CWindow& d = *shown[k];
      if (&d == &w || (Clickable(d) && !w.IsAncestorOf(&d))) continue;
      const SRect dr = d.GetAbsRect();
      if (Area(dr) <= 0 || Area(Intersect(dr, r)) < 0.5f * Area(dr)) continue;
      labelled = HasText(d) || sign(d);
    }
    return labelled;
  };
  std::vector<char> labels(clicks.size());
  for (size_t ci = 0; ci < clicks.size(); ++ci) labels[ci] = labelledAt(*shown[clicks[ci]]);
  // An empty cell of a grid (four or more clickable siblings of one size,
  // named alike but for their number) says what it holds by holding
  // nothing, once another cell of it shows its content.
  auto stem = [](const std::string& n) { return n.substr(0, n.find_last_not_of("0123456789") + 1); };
  auto emptyCell = [&](size_t ci) {
    const CWindow& w = *shown[clicks[ci]];
    const SRect r = w.GetAbsRect();
    int cells = 0;
    bool shows = false;
    for (size_t cj = 0; cj < clicks.size(); ++cj) {
      const CWindow& o = *shown[clicks[cj]];
      const SRect orr = o.GetAbsRect();
      if (o.GetParent() != w.GetParent() || stem(o.GetName()) != stem(w.GetName()) ||
          std::abs(orr.w - r.w) > 0.5f || std::abs(orr.h - r.h) > 0.5f)
        continue;
      ++cells;
      shows = shows || labels[cj];
    }
    return cells >= 4 && shows && stem(w.GetName()) != w.GetName();
  };
  for (size_t ci = 0; ci < clicks.size(); ++ci) {
    const CWindow& w = *shown[clicks[ci]];
    const SRect r = w.GetAbsRect();
    if (!labels[ci] && !emptyCell(ci))
      result.findings.push_back({SWalkFinding::EKind::Unlabelled, w.GetName(), {}, r, {}});
    // A click at its middle must reach it: a widget that takes the pointer
    // there (a picture with a tip, say) covers it.
    const CWindow* hit = HitAtMiddle(w);
    if (hit && hit != &w && !w.IsAncestorOf(hit) && !hit->IsAncestorOf(&w))
      result.findings.push_back({SWalkFinding::EKind::Overlap, w.GetName(), hit->GetName(), r, {}});
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > dw + 0.5f || r.y + r.h > dh + 0.5f)
      result.findings.push_back({SWalkFinding::EKind::PastWindow, w.GetName(), {}, r, {}});
    for (size_t cj = ci + 1; cj < clicks.size(); ++cj) {
      const CWindow& o = *shown[clicks[cj]];
      if (w.IsAncestorOf(&o) || o.IsAncestorOf(&w)) continue;
      const SRect orect = o.GetAbsRect();
      const SRect in = Intersect(r, orect);
      // A hot spot over a much larger one is part of it (an icon on its
      // row, the widgets on a clickable ground).
      const bool nested = (Contains(r, orect) && Area(r) >= 4.0f * Area(orect)) ||
                          (Contains(orect, r) && Area(orect) >= 4.0f * Area(r));
      if (!nested && in.w >= 2.0f && in.h >= 2.0f)
        result.findings.push_back({SWalkFinding::EKind::Overlap, w.GetName(), o.GetName(), in, {}});
    }
  }
  // Panels: a ground of some size under clickable widgets or texts. It is
  // see-through when its own ground is not opaque and no opaque ground
  // drawn before it lies under it.
  const float minPanel = 0.02f * dw * dh;
  for (size_t i = 0; i < shown.size(); ++i) {
    const CWindow& p = *shown[i];
    const std::string g = Ground(p);
    const SRect r = p.GetAbsRect();
    if (Clickable(p) || Area(r) < minPanel) continue;
    int clickables = 0, texts = 0, reads = 0;
    for (size_t k = i + 1; k < shown.size(); ++k) {
      if (!p.IsAncestorOf(shown[k])) continue;
      const CWindow& c = *shown[k];
      clickables += Clickable(c);
      texts += HasText(c);
      // What a person reads or types in: a text beside the buttons, a field.
      reads += (!Clickable(c) && HasText(c)) || c.GetKind() == EWindowKind::Editbox ||
               c.GetKind() == EWindowKind::MultiLineEditbox || c.GetKind() == EWindowKind::Listbox;
    }
    // The empty image is a layout box, which draws nothing by design; a
    // box without any picture that holds buttons and something to read or
    // type in, and is not the whole display, is a panel without a ground
    // (a bar of buttons alone needs none).
    const bool groundless = (g.empty() || g == kEmptyImage) &&
                            (p.GetKind() == EWindowKind::Default || p.GetKind() == EWindowKind::StaticImage) &&
                            clickables >= 2 && reads >= 1 && Area(r) < 0.9f * dw * dh;
    if ((g.empty() || g == kEmptyImage) && !groundless) continue;
    if (clickables + texts == 0) continue;
    ++result.panels;
    if (opaque(p)) continue;
    // A box may have its ground in opaque pieces round a window left open
    // on purpose (a 3D preview) or round another panel (the chat): pieces
    // of its own, or drawn before it. It has one when every widget a person
    // uses or reads in it stands on such a piece.
    if (groundless) {
      bool grounded = true;
      for (size_t k = i + 1; k < shown.size() && grounded; ++k) {
        const CWindow& c = *shown[k];
        if (!p.IsAncestorOf(&c) || !(Clickable(c) || HasText(c) || c.GetKind() == EWindowKind::Editbox)) continue;
        bool on = false;
        for (size_t j = 0; j < k && !on; ++j)
          on = j != i && (j > i ? p.IsAncestorOf(shown[j]) : !shown[j]->IsAncestorOf(&p)) && opaque(*shown[j]) &&
               Contains(shown[j]->GetAbsRect(), c.GetAbsRect());
        grounded = on;
      }
      if (grounded) continue;
    }
    bool under = false;
    for (size_t k = 0; k < i && !under; ++k) under = opaque(*shown[k]) && Contains(shown[k]->GetAbsRect(), r);
    if (under) continue;
    const SImageLook& l = lookOf(g);
    char detail[96];
    if (groundless)
      std::snprintf(detail, sizeof detail, "no ground under %d clickable widgets", clickables);
    else if (l.known)
      std::snprintf(detail, sizeof detail, "%d%% opaque", static_cast<int>(l.opaqueShare * 100.0f + 0.5f));
    else
      std::snprintf(detail, sizeof detail, "its picture is missing");
    result.findings.push_back(
        {SWalkFinding::EKind::SeeThrough, p.GetName(), {}, r, groundless ? std::string(detail) : g + ", " + detail});
  }
  return result;
}

std::string DescribeFinding(const SWalkFinding& f) {
  char where[96];
  std::snprintf(where, sizeof where, "(%d, %d) %d x %d", static_cast<int>(f.rect.x), static_cast<int>(f.rect.y),
                static_cast<int>(f.rect.w + 0.5f), static_cast<int>(f.rect.h + 0.5f));
  switch (f.kind) {
    case SWalkFinding::EKind::Unlabelled: return "unlabelled " + f.widget + " at " + where;
    case SWalkFinding::EKind::Overlap: return "overlap " + f.widget + " and " + f.other + " at " + where;
    case SWalkFinding::EKind::PastWindow: return "past the window " + f.widget + " at " + where;
    case SWalkFinding::EKind::SeeThrough: return "see-through " + f.widget + " at " + where + " (" + f.detail + ")";
  }
  return std::string();
}

}  // namespace BRELGUI
