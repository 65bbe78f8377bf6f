/*
 * Answers an input script's control presses by splitting each text into a verb and an argument. A
 * click goes through GuiQuery to a widget of the running GUI, while a walk measures the current
 * screen with WalkScreen, using looks supplied by the window's GUI renderer, prints the findings
 * and takes a screenshot. OnControlPress returns 1 for texts it does not handle and 0 for those it
 * does, even when the click failed.
 */
#include "ScreenWalk.h"

#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWalk.h"
#include "system/Screenshot.h"

CScreenWalkCommands::CScreenWalkCommands(yb::render::WindowFrontEnd& window)
    : BREL_COnBasicEvent(0, "screen walk"), m_window(window) {}

int CScreenWalkCommands::OnControlPress(const BREL_UEvent& e) {
  const std::string text = e.text ? e.text : "";
  // "walk main menu" gives verb "walk" and argument "main menu". Without a space the whole text is
  // the verb and the argument stays empty, so the press is declined.
  const size_t space = text.find(' ');
  const std::string verb = text.substr(0, space);
  const std::string arg = space == std::string::npos ? std::string() : text.substr(space + 1);
  if (arg.empty() || (verb != "walk" && verb != "click" && verb != "rightclick")) return 1;
  if (verb == "click" || verb == "rightclick") {
    const bool right = verb == "rightclick";
    // Looked up before the click, so the message below names what lay at the centre at that
    // moment.
    const std::string hit = GuiQuery::HitAtCentre(arg);
    if (!GuiQuery::IsVisible(arg))
      BREL_Print(1, "screen walk: %s is not shown; not clicked\n", arg.c_str());
    else if (GuiQuery::Click(arg, right ? 1 : 0))
      BREL_Print("screen walk: %s %s\n", right ? "right-clicked" : "clicked", arg.c_str());
    else
      BREL_Print(1, "screen walk: a click on %s lands on %s\n", arg.c_str(), hit.empty() ? "nothing" : hit.c_str());
    return 0;
  }
  yb::render::GlGuiRenderer& gui = m_window.GuiRenderer();
  const BRELGUI::SWalkResult r = BRELGUI::WalkScreen([&gui](const std::string& ref) { return gui.LookOf(ref); });
  // One print for the screen: its findings are never cut as a flood.
  std::string lines;
  for (const BRELGUI::SWalkFinding& f : r.findings)
    lines += "screen walk " + arg + ": " + BRELGUI::DescribeFinding(f) + "\n";
  BREL_Print("%sscreen walk %s: %d clickable widgets, %d panels, %zu findings\n", lines.c_str(), arg.c_str(),
             r.clickable, r.panels, r.findings.size());
  TakeScreenshot();
  return 0;
}
