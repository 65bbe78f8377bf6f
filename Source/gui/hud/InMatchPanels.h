#pragma once
// The eighteen in-match panel slots of a running match: the screens are
// built per mode under one root widget, shown and updated while visible and
// active, and take keyboard, joystick and drag input from slot 17 down to 0
// (the first that consumes it ends the walk); wheel and clicks go to slot 0.
// The notice box (slot 17) is driven through ShowNotice / CloseNotice.
#include <array>
#include <memory>
#include <string>

#include "Engine/app/BrelEvent.h"
#include "gui/Stage.h"
#include "gui/hud/InMatchHost.h"

class CInMatchPanels {
 public:
  static constexpr int kSlots = 18;
  enum ESlot {
    kSpecialBar = 0,
    kItemBar = 1,
    kBroadcast = 2,
    kPanel3 = 3,  // practice screen, or the camcorder in a replay
    kTutorial = 4,
    kOptions = 16,
    kMessage = 17,
  };

  explicit CInMatchPanels(IInMatchHost& host);
  ~CInMatchPanels();
  CInMatchPanels(const CInMatchPanels&) = delete;
  CInMatchPanels& operator=(const CInMatchPanels&) = delete;

  // Builds the screens of the host's mode kind and replay flag under a root
  // widget of its own, and shows those a match starts with.
  void Build();
  // Puts a screen in a slot (replacing and deleting what was there); its
  // layout is loaded and Init runs.
  void Install(int slot, CStage* stage);
  CStage* Get(int slot) const { return slot >= 0 && slot < kSlots ? m_slots[slot].stage.get() : nullptr; }
  void Show(int slot, bool visible);
  bool IsShown(int slot) const { return slot >= 0 && slot < kSlots && m_slots[slot].visible; }
  // Closes the shown options from their main menu (a page keeps them
  // open), match input back on; false when nothing closed.
  bool CloseOptions();
  // Every visible and active panel's Update.
  void Update();
  void Close();

  // ---- Input ----
  int OnKeyboardKeyUp(const BREL_UEvent& e);
  int OnKeyboardKeyDown(const BREL_UEvent& e);
  int OnJoystickKeyUp(const BREL_UEvent& e);
  int OnJoystickKeyDown(const BREL_UEvent& e);
  int OnMouseDragStart(const BREL_UEvent& e);
  int OnMouseDragMove(const BREL_UEvent& e);
  int OnMouseDragEnd(const BREL_UEvent& e);
  int OnMouseWheelRoll(const BREL_UEvent& e);
  int OnMouseClick(const BREL_UEvent& e);

  // ---- Notices ----
  // Shown only while the box is free or shows a purpose-0 notice.
  void ShowNotice(const std::u16string& text, int purpose, const std::string& font, int kind);
  void CloseNotice(int purpose);
  bool NoticeUp() const { return m_noticeUp; }

  IInMatchHost& Host() { return m_host; }
  const std::string& RootName() const { return m_rootName; }

 private:
  struct SSlot {
    std::unique_ptr<CStage> stage;
    bool visible = false;
    bool active = false;
  };
  template <class F>
  int Walk(F call);
  IInMatchHost& m_host;
  std::array<SSlot, kSlots> m_slots;
  std::string m_rootName = "gui_hud_root";
  bool m_globalAttached = false;  // the global GUI root hangs under the root
  bool m_ownRoot = false;
  std::string m_schemeName;  // the mode's in-match scheme while it is loaded
  bool m_noticeUp = false;
};

// The tooltip panel's tip of an in-match widget: its user data's high half
// is the tip id (none when the user data is 0xFFFF or less).
namespace inmatch_tips {
void Enter(const BRELGUI::CEventArgs& a);
// The same with a string-table text of the id (not a tip id).
void EnterText(const BRELGUI::CEventArgs& a);
void Leave();
void Move(const BRELGUI::CEventArgs& a);
}  // namespace inmatch_tips
