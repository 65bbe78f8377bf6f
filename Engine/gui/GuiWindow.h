#pragma once
// One widget of the GUI tree. Windows are owned by the GUI system (by
// unique name); a window holds plain pointers to its parent and children.
// Nothing here draws: the renderer reads the tree through the getters.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/gui/GuiEvents.h"

namespace BRELGUI {

class CFont;

struct SRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// scale of the parent's extent plus a pixel offset
struct SUDim {
  float scale = 0.0f;
  float offset = 0.0f;
};

enum class EWindowKind {
  Default,
  Button,
  Checkbox,
  Editbox,
  MultiLineEditbox,
  Listbox,
  Combobox,
  Scrollbar,
  StaticText,
  StaticImage,
  ProgressBar,
  TabControl,
};

class CWindow {
 public:
  CWindow(std::string type, std::string name, EWindowKind kind);
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  const std::string& GetType() const { return m_type; }
  const std::string& GetName() const { return m_name; }
  EWindowKind GetKind() const { return m_kind; }

  // Tree
  CWindow* GetParent() const { return m_parent; }
  // Back to front: the last child is drawn last and hit first.
  const std::vector<CWindow*>& GetChildren() const { return m_children; }
  size_t GetChildCount() const { return m_children.size(); }
  CWindow* GetChildAt(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  // Moves `child` under this window; refused for null, this window or one
  // of its ancestors.
  bool AddChild(CWindow* child);
  void RemoveChild(CWindow* child);
  bool IsAncestorOf(const CWindow* w) const;

  // Geometry: position and size relative to the parent (scale) plus pixels.
  void SetPosition(float x, float y);
  void SetSize(float w, float h);
  void SetXPosition(float x);
  void SetYPosition(float y);
  void SetAbsPosition(float x, float y);
  void SetAbsSize(float w, float h);
  void SetArea(SUDim x, SUDim y, SUDim w, SUDim h);
  SUDim GetX() const { return m_x; }
  SUDim GetY() const { return m_y; }
  SUDim GetW() const { return m_w; }
  SUDim GetH() const { return m_h; }
  // In pixels of the display area.
  SRect GetAbsRect() const;
  // Area for text (the rect less the widget's frame).
  virtual SRect GetTextArea() const;

  // Visibility and enabled state: own flag and effective (with ancestors).
  void SetVisible(bool v);
  bool IsVisibleSelf() const { return m_visible; }
  bool IsVisible() const;
  void SetEnabled(bool e) { m_enabled = e; }
  bool IsEnabledSelf() const { return m_enabled; }
  bool IsEnabled() const;

  // Text
  void SetText(const std::u16string& text);
  const std::u16string& GetText() const { return m_text; }
  void SetFont(const std::string& fontName);
  const std::string& GetFontName() const { return m_font; }
  // Own font, else the nearest ancestor's, else the default font.
  CFont* GetFont() const;
  float GetTextExtent() const;

  // Properties by name. Known names change state; every value is kept and
  // GetProperty reads it back (state properties read their current value).
  void SetProperty(const std::string& name, const std::string& value);
  std::string GetProperty(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  const std::map<std::string, std::string>& GetProperties() const { return m_props; }

  void SetUserData(uint32_t d) { m_userData = d; }
  uint32_t GetUserData() const { return m_userData; }
  // -1 inherits the parent's group (0 at the top).
  void SetRenderGroup(int g) { m_renderGroup = g; }
  int GetRenderGroupSelf() const { return m_renderGroup; }
  int GetRenderGroup() const;

  // Z-order among siblings
  void SetZOrderingEnabled(bool on) { m_zOrdering = on; }
  bool IsZOrderingEnabled() const { return m_zOrdering; }
  void SetRiseOnClick(bool on) { m_riseOnClick = on; }
  bool IsRiseOnClick() const { return m_riseOnClick; }
  void SetAlwaysOnTop(bool on);
  bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
  // Raises the ancestors, then this window when its z-ordering is enabled.
  void MoveToFront();
  // Keeps this window directly in front of (or behind) the sibling of that
  // name through every reorder of its siblings, as long as both share one
  // always-on-top setting; an empty name, or no such sibling, lets it be.
  void KeepBeside(const std::string& sibling, bool inFront);
  const std::string& GetKeptBeside() const { return m_beside; }
  void SetMousePassThrough(bool on) { m_passThrough = on ? 1 : 0; }
  // Containers let the mouse through unless told otherwise or listened to.
  bool IsMousePassThrough() const;
  // Children of a drop list stay hittable outside their parent's area.
  void SetClippedByParent(bool on) { m_clipped = on; }
  bool IsClippedByParent() const { return m_clipped; }

  // Events. The functor is not owned; the same functor may be subscribed
  // to several events and windows.
  void SubscribeEvent(const std::string& event, BRELGUI::CEventFunctor* functor);
  void UnsubscribeAll(const BRELGUI::CEventFunctor* functor);
  bool IsSubscribed(const std::string& event) const;
  size_t GetSubscriptionCount() const { return m_subs.size(); }
  // Calls every subscriber of the event in subscription order; true when
  // one of them returned true.
  bool FireEvent(const std::string& event, BRELGUIX::CWidgetEventArgs& args);

  // Behaviour of the widget kind on input; true when the widget used it.
  virtual bool OnMouseDown(BRELGUIX::CWidgetEventArgs& args);
  virtual bool OnMouseUp(BRELGUIX::CWidgetEventArgs& args);
  virtual bool OnClicked(BRELGUIX::CWidgetEventArgs& args);
  virtual bool OnKeyDown(BRELGUIX::CWidgetEventArgs& args);
  virtual bool OnCharacter(BRELGUIX::CWidgetEventArgs& args);
  virtual bool OnWheel(BRELGUIX::CWidgetEventArgs& args);
  // The pointer moved while the left button is held since a press on this
  // widget (wherever the pointer is now).
  virtual bool OnMouseDrag(BRELGUIX::CWidgetEventArgs& args);
  // Whether the widget takes key focus when clicked.
  virtual bool TakesKeyFocus() const { return false; }

 protected:
  virtual void OnTextSet() {}
  // A kind's own properties; false when the name is not one of them.
  virtual bool SetKindProperty(const std::string& name, const std::string& value);
  virtual bool GetKindProperty(const std::string& name, std::string& value) const;
  void SortSiblingsForTop();

 private:
  std::string m_type;
  std::string m_name;
  EWindowKind m_kind;
  CWindow* m_parent = nullptr;
  std::vector<CWindow*> m_children;
  SUDim m_x, m_y, m_w{1.0f, 0.0f}, m_h{1.0f, 0.0f};
  bool m_visible = true;
  bool m_enabled = true;
  bool m_zOrdering = true;
  bool m_riseOnClick = true;
  bool m_alwaysOnTop = false;
  bool m_clipped = true;
  bool m_besideInFront = true;
  std::string m_beside;
  int m_passThrough = -1;  // -1 by kind
  std::u16string m_text;
  std::string m_font;
  std::map<std::string, std::string> m_props;
  uint32_t m_userData = 0;
  int m_renderGroup = -1;
  std::vector<std::pair<std::string, BRELGUI::CEventFunctor*>> m_subs;
};

bool ParseBool(const std::string& v);

}  // namespace BRELGUI
