/*
 * Runs two tables of cases, one for the window size that a dialog choice gives and one for the
 * window mode that a command line and the windowed setting give together. A failing row is named
 * by its choice or its command line.
 */
#include "system/WindowMode.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowModeTest, WindowSizeFromDialogChoice) {
  // Choices outside 0 to 3 fall back to the size of choice 0, as the rows for -1 and 4 show.
  const struct {
    int choice, w, h;
  } cases[] = {{0, 800, 600}, {1, 1024, 768}, {2, 1280, 960}, {3, 1600, 1200}, {-1, 800, 600}, {4, 800, 600}};
  for (const auto& c : cases) {
    const WindowSize s = WindowSizeFromChoice(c.choice);
    EXPECT_EQ(s.width, c.w) << c.choice;
    EXPECT_EQ(s.height, c.h) << c.choice;
  }
}

TEST(WindowModeTest, SwitchTable) {
  // A switch counts only when it is the whole line, in lower case, and it then overrides
  // `windowed`. For any other line, null included, `windowed` decides.
  const struct {
    const char* line;
    bool windowed;
    bool captioned;
    bool registerFullscreen;
    bool debug;
  } cases[] = {
      {"-debug", false, true, false, true},
      {"-window", false, true, false, false},  // captioned even with the box clear
      {"-fullscreen", true, false, true, false},
      {"", true, true, false, false},
      {"", false, false, true, false},
      {"-window ", false, false, true, false},  // a trailing blank matches no switch
      {"-window x", true, true, false, false},
      {"-Window", false, false, true, false},
      {nullptr, true, true, false, false},
  };
  for (const auto& c : cases) {
    const WindowModeChoice m = ChooseWindowMode(c.line, c.windowed);
    const char* label = c.line ? c.line : "(null)";
    EXPECT_EQ(m.window.style, c.captioned ? 0xCA0000u : 0u) << label;
    EXPECT_EQ(m.window.icon, c.captioned ? 217 : 0) << label;
    EXPECT_EQ(m.window.exStyle, 0u) << label;
    EXPECT_FALSE(m.registerA) << label;
    EXPECT_EQ(m.registerFullscreen, c.registerFullscreen) << label;
    EXPECT_EQ(m.init.debugA, c.debug) << label;
    EXPECT_EQ(m.init.debugB, c.debug) << label;
    // Mode and size are the same for each row, whatever the switch.
    EXPECT_EQ(m.init.mode, 2);
    EXPECT_FALSE(m.init.flag);
    EXPECT_EQ(m.init.width, 800);
    EXPECT_EQ(m.init.height, 600);
  }
}

}  // namespace
