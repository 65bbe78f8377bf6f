#pragma once
// Widget events: the argument records handed to subscribers and the functor
// type that subscriptions take. Functors are owned by whoever subscribes
// them (screens keep them as members); widgets only point at them.
#include <cstdint>
#include <string>

namespace BRELGUI {

class CWindow;

class CEventArgs {
 public:
  virtual ~CEventArgs() = default;
  // Set by the system once a subscriber returned true.
  mutable bool handled = false;
};

}  // namespace BRELGUI

namespace BRELGUIX {

struct SGuiPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Arguments of every widget event: the widget it fired on, and for mouse and
// key events the button, position, scan code or character.
class CWidgetEventArgs : public BRELGUI::CEventArgs {
 public:
  CWidgetEventArgs() = default;
  explicit CWidgetEventArgs(BRELGUI::CWindow* w) : window(w) {}

  BRELGUI::CWindow* GetWindow() const { return window; }
  // The widget's name ("" when none).
  const std::string& GetWidgetName() const;
  uint32_t GetUserData() const;
  // 0 left, 1 right, 2 middle; -1 for events without a button.
  int GetMouseButton() const { return button; }
  SGuiPoint GetMousePosition() const { return position; }
  int GetScanCode() const { return scanCode; }
  char16_t GetCharacter() const { return character; }
  float GetWheelChange() const { return wheelChange; }

  BRELGUI::CWindow* window = nullptr;
  int button = -1;
  SGuiPoint position;
  int scanCode = 0;
  char16_t character = 0;
  float wheelChange = 0.0f;
};

}  // namespace BRELGUIX

namespace BRELGUI {

// A subscriber. The base answers false (not handled).
class CEventFunctor {
 public:
  virtual ~CEventFunctor() = default;
  virtual bool operator()(const CEventArgs& args) const {
    (void)args;
    return false;
  }
};

}  // namespace BRELGUI

using BRELGUI::CEventFunctor;

// Calls a member function of an object (a screen or a panel); false when
// either is unset.
template <class T>
class CMemberEventFunctor : public BRELGUI::CEventFunctor {
 public:
  using Handler = bool (T::*)(const BRELGUI::CEventArgs&);
  CMemberEventFunctor() = default;
  CMemberEventFunctor(T* object, Handler handler) : m_object(object), m_handler(handler) {}
  void Set(T* object, Handler handler) {
    m_object = object;
    m_handler = handler;
  }
  bool operator()(const BRELGUI::CEventArgs& args) const override {
    if (!m_object || !m_handler) return false;
    return (m_object->*m_handler)(args);
  }

 private:
  T* m_object = nullptr;
  Handler m_handler = nullptr;
};
