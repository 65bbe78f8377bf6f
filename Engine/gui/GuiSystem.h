#pragma once
// The GUI system: owner of every window (by unique name), the widget
// factory, the GUI root, the display area and the input state. Input is
// injected (mouse position and buttons hit-test the tree under the root;
// keys and characters go to the focused window) and turned into the
// widgets' named events. Drawing is the renderer's: Render hands it the
// visible windows back to front.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/gui/GuiWindow.h"

namespace BRELGUI {

class IGuiRenderer {
 public:
  virtual ~IGuiRenderer() = default;
  virtual void BeginFrame() {}
  // `layer` is the engine render layer of the window's render group.
  virtual void DrawWindow(const CWindow& window, const SRect& rect, int layer) = 0;
  virtual void EndFrame() {}
};

class CGuiSystem {
 public:
  using Creator = std::function<std::unique_ptr<CWindow>(const std::string& type, const std::string& name)>;

  static CGuiSystem& Get();

  // Factory types ("DefaultWindow", "Brel/FacButton", ...), and aliases
  // that schemes declare.
  void RegisterType(const std::string& type, Creator creator);
  void AddTypeAlias(const std::string& alias, const std::string& target);
  bool IsTypeRegistered(const std::string& type) const;

  // Null, with a log line, for an unknown type or a name already taken. An
  // empty name gets a generated one.
  CWindow* CreateWindow(const std::string& type, const std::string& name);
  // Destroys the window and everything below it.
  void DestroyWindow(CWindow* window);
  void DestroyAllWindows();
  CWindow* GetWindow(const std::string& name) const;
  bool IsWindowPresent(const std::string& name) const { return GetWindow(name) != nullptr; }
  bool IsAlive(const CWindow* window) const;
  size_t GetWindowCount() const { return m_windows.size(); }

  void SetRoot(CWindow* root) { m_root = root; }
  CWindow* GetRoot() const { return m_root; }

  // Display area in GUI pixels (800 x 600 until told otherwise).
  void SetDisplaySize(float w, float h);
  float GetDisplayWidth() const { return m_displayW; }
  float GetDisplayHeight() const { return m_displayH; }
  // GUI pixels per window pixel.
  void SetPixelFactor(float f) { m_pixelFactor = f > 0.0f ? f : 1.0f; }
  float GetPixelFactor() const { return m_pixelFactor; }

  // Input. Each returns true when a widget took the input.
  bool InjectMousePosition(float x, float y);
  bool InjectMouseButtonDown(int button);
  bool InjectMouseButtonUp(int button);
  bool InjectMouseDoubleClick(int button);
  bool InjectMouseWheelChange(float delta);
  bool InjectKeyDown(int scanCode);
  bool InjectKeyUp(int scanCode);
  bool InjectChar(char16_t c);
  BRELGUIX::SGuiPoint GetMousePosition() const { return m_mouse; }
  // The front-most hittable window under a point, or null.
  CWindow* GetWindowAt(float x, float y) const;
  CWindow* GetHoverWindow() const { return m_hover; }
  CWindow* GetFocusWindow() const { return m_focus; }
  void SetFocusWindow(CWindow* w);
  // The open pop-up (a combo box's drop list): hit and drawn above every
  // other window, whatever the z-order of the windows around its owner
  // (stage widgets do not change their order). Null closes it.
  void SetPopup(CWindow* popup) { m_popup = popup; }
  CWindow* GetPopup() const { return m_popup; }

  // Time for the widgets (caret blink, auto repeat), and the hover under a
  // pointer that stays: a widget shown, hidden or moved beneath it gets its
  // enter or leave then, not at the next move.
  void Update(float seconds);
  float GetTime() const { return m_time; }

  void SetRenderer(IGuiRenderer* r) { m_renderer = r; }
  void SetLayerForRenderGroup(int group, int layer) { m_groupLayers[group] = layer; }
  int GetLayerForRenderGroup(int group) const;
  void SetDynamicRenderZ(bool on) { m_dynamicZ = on; }
  bool IsDynamicRenderZ() const { return m_dynamicZ; }
  // Visible windows under the root, back to front, ordered by layer. The
  // list lives in the system until the next call.
  const std::vector<const CWindow*>& CollectDrawList() const;
  void Render();
  size_t GetRenderedCount() const { return m_renderedCount; }

  // Forgets every window and the input state (shut-down, tests).
  void Reset();

 private:
  CGuiSystem();
  void RegisterStandardTypes();
  std::string ResolveType(const std::string& type) const;
  void Forget(CWindow* w);
  void UpdateHover();
  bool FireMouseEvent(CWindow* target, const std::string& event, BRELGUIX::CWidgetEventArgs& args);
  BRELGUIX::CWidgetEventArgs MouseArgs(CWindow* w, int button) const;
  struct SHit {
    CWindow* window = nullptr;
    int layer = 0;
  };
  // The topmost window under (x, y) as drawn: by layer, then tree order.
  void HitTest(CWindow* w, float x, float y, bool parentHit, int group, SHit& best) const;

  std::map<std::string, Creator> m_types;
  std::map<std::string, std::string> m_aliases;
  std::unordered_map<std::string, std::unique_ptr<CWindow>> m_windows;
  CWindow* m_root = nullptr;
  CWindow* m_hover = nullptr;
  CWindow* m_focus = nullptr;
  CWindow* m_popup = nullptr;
  CWindow* m_pressed[3] = {nullptr, nullptr, nullptr};
  BRELGUIX::SGuiPoint m_mouse;
  bool m_mouseKnown = false;  // a position came; before it the pointer is nowhere
  float m_displayW = 800.0f;
  float m_displayH = 600.0f;
  float m_pixelFactor = 1.0f;
  float m_time = 0.0f;
  unsigned m_autoName = 0;
  IGuiRenderer* m_renderer = nullptr;
  std::map<int, int> m_groupLayers;
  bool m_dynamicZ = false;
  size_t m_renderedCount = 0;
  // The draw list's working lists, kept for the next frame.
  struct DrawItem {
    int layer;
    size_t position;
    const CWindow* window;
  };
  mutable std::vector<const CWindow*> m_drawList;
  mutable std::vector<const CWindow*> m_drawStack;
  mutable std::vector<DrawItem> m_drawOrder;
};

}  // namespace BRELGUI
