#include "GuiTestFixture.h"

#include <map>

#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiWalk.h"

using BRELGUI::SImageLook;
using BRELGUI::SWalkFinding;
using BRELGUIX::CWidget;

namespace {
struct SNoop {
  bool On(const BRELGUI::CEventArgs&) { return true; }
};

// Pictures by name: "sign" shows a symbol, "face" is a plain face, "glass"
// lets most of what lies behind show, "board" is opaque.
SImageLook Look(const std::string& ref) {
  static const std::map<std::string, SImageLook> looks = {{"set:t image:sign", {true, 1.0f, 0.2f}},
                                                          {"set:t image:face", {true, 1.0f, 0.0f}},
                                                          {"set:t image:glass", {true, 0.3f, 0.0f}},
                                                          {"set:t image:board", {true, 1.0f, 0.0f}}};
  auto it = looks.find(ref);
  return it == looks.end() ? SImageLook{} : it->second;
}

std::vector<std::string> Findings() {
  std::vector<std::string> out;
  for (const SWalkFinding& f : BRELGUI::WalkScreen(Look).findings) {
    std::string line = BRELGUI::DescribeFinding(f);
    out.push_back(line.substr(0, line.find(" at (")));
  }
  return out;
}
}  // namespace

TEST_F(GuiTest, WalkFindsButtonsThatSayNothing) {
  // Each button alone on the screen, and whether a person can tell what it does.
  struct SCase {
    const char* what;
    const char* text;
    const char* face;
    const char* childText;
    bool unlabelled;
  };
  const SCase cases[] = {
      {"no text, no picture", "", nullptr, nullptr, true},
      {"a plain face", "", "set:t image:face", nullptr, true},
      {"its own text", "Join", "set:t image:face", nullptr, false},
      {"blanks only", "  ", nullptr, nullptr, true},
      {"a picture with a sign", "", "set:t image:sign", nullptr, false},
      {"a text drawn on it", "", "set:t image:face", "Create", false},
      {"a picture that is missing", "", "set:t image:none", nullptr, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    BRELGUI::CGuiSystem::Get().Reset();
    root = CWidget("DefaultWindow", "test_root");
    root.SetRoot();
    CWidget b = Make("Brel/FacButton", "b", root, 0.1f, 0.1f, 0.2f, 0.1f);
    b.SetText(c.text);
    if (c.face) b.SetProperty("NormalImage", c.face);
    if (c.childText) {
      CWidget t = Make("Brel/FacStaticText", "b_text", b, 0.1f, 0.1f, 0.8f, 0.8f);
      t.SetText(c.childText);
      t.SetProperty("MousePassThroughEnabled", "True");
    }
    const std::vector<std::string> f = Findings();
    EXPECT_EQ(f, c.unlabelled ? std::vector<std::string>{"unlabelled b"} : std::vector<std::string>{});
  }
}

TEST_F(GuiTest, WalkFindsOverlapsAndButtonsPastTheWindow) {
  SNoop noop;
  CMemberEventFunctor<SNoop> on(&noop, &SNoop::On);
  CWidget a = Make("Brel/FacButton", "a", root, 0.1f, 0.1f, 0.2f, 0.1f);
  a.SetText("A");
  CWidget b = Make("Brel/FacButton", "b", root, 0.25f, 0.15f, 0.2f, 0.1f);
  b.SetText("B");
  // A row's hot spot with an icon on it: one control, no overlap.
  CWidget row = Make("Brel/FacButton", "row", root, 0.1f, 0.5f, 0.6f, 0.1f);
  row.SetText("Room 1");
  CWidget icon = Make("Brel/FacButton", "icon", row, 0.9f, 0.1f, 0.05f, 0.8f);
  icon.SetProperty("NormalImage", "set:t image:sign");
  // Half of it below the window's bottom edge.
  CWidget low = Make("Brel/FacButton", "low", root, 0.8f, 0.95f, 0.1f, 0.1f);
  low.SetText("Low");
  // A disabled button takes no click: nothing about it counts.
  CWidget off = Make("Brel/FacButton", "off", root, 0.3f, 0.3f, 0.1f, 0.1f);
  CWidget off2 = Make("Brel/FacButton", "off2", root, 0.35f, 0.35f, 0.1f, 0.1f);
  off2.SetEnabled(false);
  off.SetEnabled(false);
  // A picture with a tip over a button's middle takes its clicks.
  CWidget go = Make("Brel/FacButton", "go", root, 0.5f, 0.8f, 0.1f, 0.05f);
  go.SetText("Go");
  CWidget star = Make("Brel/FacStaticImage", "star", root, 0.52f, 0.79f, 0.06f, 0.08f);
  star.SubscribeEvent("MouseEnter", on);
  // A bar's ground that draws nothing but takes the pointer over a button
  // outside the bar's own ones.
  CWidget send = Make("Brel/FacButton", "send", root, 0.05f, 0.9f, 0.05f, 0.04f);
  send.SetText("Send");
  Make("Brel/FacStaticImage", "bar", root, 0.0f, 0.88f, 0.9f, 0.1f);
  const std::vector<std::string> f = Findings();
  const std::vector<std::string> want = {"overlap a and b", "past the window low", "overlap go and star",
                                         "overlap send and bar"};
  for (const std::string& w : want) EXPECT_NE(std::find(f.begin(), f.end(), w), f.end()) << w;
  EXPECT_EQ(f.size(), want.size()) << testing::PrintToString(f);
}

TEST_F(GuiTest, WalkTakesAGridsEmptyCellsForEmpty) {
  // Five cells of a bag, the first holding an item (its icon a sign): the
  // empty ones hold nothing to name. A grid of empty cells only says nothing.
  for (bool holds : {true, false}) {
    SCOPED_TRACE(holds ? "one cell holds an item" : "every cell empty");
    BRELGUI::CGuiSystem::Get().Reset();
    root = CWidget("DefaultWindow", "test_root");
    root.SetRoot();
    CWidget bag = Make("Brel/FacStaticImage", "bag", root, 0, 0, 1, 1);
    bag.SetProperty("Image", "set:t image:board");
    for (int i = 0; i < 5; ++i) {
      CWidget cell = Make("Brel/FacButton", ("cell" + std::to_string(i)).c_str(), bag, 0.1f * i, 0.1f, 0.08f, 0.08f);
      if (holds && i == 0) cell.SetProperty("NormalImage", "set:t image:sign");
    }
    EXPECT_EQ(Findings().size(), holds ? 0u : 5u);
  }
}

TEST_F(GuiTest, WalkLeavesButtonsUnderAModalLayerOut) {
  SNoop noop;
  CMemberEventFunctor<SNoop> on(&noop, &SNoop::On);
  CWidget under = Make("Brel/FacButton", "under", root, 0.1f, 0.1f, 0.2f, 0.1f);  // blank, but out of reach
  CWidget layer = Make("Brel/FacStaticImage", "layer", root, 0, 0, 1, 1);
  layer.SubscribeEvent("MouseButtonUp", on);
  layer.SetProperty("MousePassThroughEnabled", "True");
  CWidget dialog = Make("DefaultWindow", "dialog", root, 0, 0, 1, 1);
  CWidget block = Make("Brel/FacStaticImage", "block", dialog, 0, 0, 1, 1);
  block.SubscribeEvent("MouseEnter", on);
  CWidget ok = Make("Brel/FacButton", "ok", dialog, 0.4f, 0.4f, 0.2f, 0.1f);
  ok.SetText("OK");
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

// A dialog's frame over part of a screen's button: the button still takes
// clicks beside the frame, an overlap; a layer across the display under
// the frame takes those clicks too, and the button is out of reach.
TEST_F(GuiTest, WalkLeavesButtonsPartlyUnderAModalDialogOut) {
  CWidget under = Make("Brel/FacButton", "under", root, 0.05f, 0.1f, 0.3f, 0.1f);
  under.SetText("Tab");
  CWidget dialog = Make("DefaultWindow", "dialog", root, 0, 0, 1, 1);
  CWidget frame = Make("Brel/FacStaticImage", "frame", dialog, 0.1f, 0.05f, 0.5f, 0.8f);
  frame.SetProperty("Image", "set:t image:board");
  CWidget close = Make("Brel/FacButton", "close", frame, 0.0f, 0.1f, 0.3f, 0.1f);
  close.SetText("Close");
  // Close takes its middle's clicks and stands over it.
  EXPECT_EQ(Findings(), (std::vector<std::string>{"overlap under and close", "overlap under and close"}));
  CWidget layer = Make("Brel/FacStaticImage", "layer", dialog, 0, 0, 1, 1);
  layer.SetProperty("Image", "set:Default image:image");
  frame.Rise();
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(GuiTest, WalkFindsSeeThroughPanels) {
  struct SCase {
    const char* what;
    const char* ground;  // null: no picture at all
    const char* board;   // an opaque ground drawn before the panel, under it
    bool seeThrough;
    float pieces = 0;    // the height of an opaque piece of its own at its top, drawn first
    int boards = 0;      // opaque boards drawn before it: 2 under the field and the buttons, 1 the field's only
  };
  const SCase cases[] = {
      {"an opaque ground", "set:t image:board", nullptr, false},
      {"a ground that lets the scene show", "set:t image:glass", nullptr, true},
      {"no ground under its buttons", nullptr, nullptr, true},
      {"the empty image under its buttons", "set:Default image:image", nullptr, true},
      {"a see-through ground on an opaque board", "set:t image:glass", "set:t image:board", false},
      {"its own opaque piece under all it holds", nullptr, nullptr, false, 0.7f},
      {"its own opaque piece under the field, not the buttons", nullptr, nullptr, true, 0.35f},
      {"boards drawn before it under the field and under the buttons", nullptr, nullptr, false, 0, 2},
      {"a board drawn before it under the field alone", nullptr, nullptr, true, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    BRELGUI::CGuiSystem::Get().Reset();
    root = CWidget("DefaultWindow", "test_root");
    root.SetRoot();
    if (c.board) Make("Brel/FacStaticImage", "board", root, 0.1f, 0.1f, 0.8f, 0.8f).SetProperty("Image", c.board);
    if (c.boards >= 1) Make("Brel/FacStaticImage", "top", root, 0.2f, 0.2f, 0.5f, 0.17f).SetProperty("Image", "set:t image:board");
    if (c.boards >= 2) Make("Brel/FacStaticImage", "low", root, 0.2f, 0.38f, 0.5f, 0.15f).SetProperty("Image", "set:t image:board");
    CWidget panel = Make(c.ground && std::string(c.ground) != "set:Default image:image" ? "Brel/FacStaticImage"
                                                                                          : "DefaultWindow",
                         "panel", root, 0.2f, 0.2f, 0.5f, 0.5f);
    if (c.ground) panel.SetProperty("Image", c.ground);
    if (c.pieces > 0) Make("Brel/FacStaticImage", "piece", panel, 0, 0, 1, c.pieces).SetProperty("Image", "set:t image:board");
    for (int i = 0; i < 3; ++i) {
      CWidget b = Make("Brel/FacButton", ("b" + std::to_string(i)).c_str(), panel, 0.1f + 0.3f * i, 0.4f, 0.25f, 0.2f);
      b.SetText("OK");
    }
    Make("Brel/FacEditbox", "field", panel, 0.1f, 0.1f, 0.8f, 0.2f);
    const std::vector<std::string> f = Findings();
    EXPECT_EQ(f, c.seeThrough ? std::vector<std::string>{"see-through panel"} : std::vector<std::string>{});
  }
  // A bar of buttons alone needs no ground of its own.
  BRELGUI::CGuiSystem::Get().Reset();
  root = CWidget("DefaultWindow", "test_root");
  root.SetRoot();
  CWidget bar = Make("DefaultWindow", "bar", root, 0, 0, 0.9f, 0.2f);
  for (int i = 0; i < 4; ++i) Make("Brel/FacButton", ("m" + std::to_string(i)).c_str(), bar, 0.2f * i, 0, 0.15f, 1).SetText("M");
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}
