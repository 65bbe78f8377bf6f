#pragma once
// The screen walk of the game window: two commands an input script gives
// as control presses ("press walk <screen>", "press click <widget>").
// "walk" lists on the console what a person cannot use on the screen shown
// now (clickable widgets without a label or a sign, overlapping or past the
// window, see-through panels) and saves its picture; "click" clicks a
// widget by name at its centre, as the pointer would.
#include "Engine/app/BrelEvent.h"
#include "Engine/render/WindowFrontEnd.h"

class CScreenWalkCommands : public BREL_COnBasicEvent {
 public:
  explicit CScreenWalkCommands(yb::render::WindowFrontEnd& window);
  int OnControlPress(const BREL_UEvent& e) override;

 private:
  yb::render::WindowFrontEnd& m_window;
};
