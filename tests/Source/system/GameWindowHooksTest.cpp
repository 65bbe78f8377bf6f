/*
 * Feeds window messages and low-level keyboard events straight into the hook functions, with no
 * real window behind them. The window operations are swapped for lambdas that append strings to
 * one action log and keep a simulated rectangle, so a test checks both the hook's return value and
 * what it did. Caption state and the operations table outlive a single test, so both are reset
 * before and after each one.
 */
#include "system/GameWindowHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

namespace {

struct GameWindowHooksTest : ::testing::Test {
  std::vector<std::string> actions;
  // Left, top, right, bottom: 900 - 100 by 650 - 50 gives the 800x600 that the drag test expects
  // to stay unchanged.
  WindowRect rect{100, 50, 900, 650};
  void SetUp() override {
    ResetCaptionState();
    ResetGameWindowOps();
    GameWindowOps& ops = GetGameWindowOps();
    ops.getWindowRect = [this](void*) { return rect; };
    ops.setWindowPos = [this](int l, int t, int w, int h) {
      actions.push_back("pos " + std::to_string(l) + "," + std::to_string(t) + " " + std::to_string(w) + "x" +
                        std::to_string(h));
      // Keeps the simulated window where the last move put it, so a later getWindowRect reports
      // the new place.
      rect = {l, t, l + w, t + h};
    };
    ops.showMinimized = [this](void*) { actions.push_back("minimize"); };
    ops.postClose = [this](void*) { actions.push_back("close"); };
    ops.takeScreenshot = [this] { actions.push_back("screenshot"); };
  }
  void TearDown() override {
    // The installed lambdas capture this fixture, so they must not stay in the table after it is
    // gone.
    ResetGameWindowOps();
    ResetCaptionState();
  }
  int Send(unsigned msg, std::uintptr_t w, int x = 0, int y = 0) {
    GameWndMessage m;
    m.message = msg;
    m.wParam = w;
    m.lParam = MakePointParam(x, y);
    return GameWndProcHook(m);
  }
};

TEST_F(GameWindowHooksTest, MessageTable) {
  const struct {
    unsigned msg;
    std::uintptr_t w;
    int result;
  } cases[] = {
      {WM_NCLBUTTONDOWN_, HTSYSMENU_, 0}, {WM_NCLBUTTONDOWN_, HTMAXBUTTON_, 0}, {WM_NCLBUTTONDOWN_, 5, 1},
      {WM_NCRBUTTONDOWN_, HTCAPTION_, 0}, {WM_NCRBUTTONDOWN_, HTSYSMENU_, 0},   {WM_NCRBUTTONDOWN_, HTCLOSE_, 1},
      {WM_SYSKEYDOWN_, VK_MENU_, 0},      {WM_SYSKEYDOWN_, VK_F10_, 0},         {WM_SYSKEYDOWN_, 65, 1},
      {WM_SYSCHAR_, 32, 0},               {WM_SYSCHAR_, 33, 1},                 {WM_KEYUP_, 45, 1},
      {WM_NCMOUSEMOVE_, 5, 1},            {WM_NCLBUTTONUP_, 5, 1},              {0x0200, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Send(c.msg, c.w), c.result) << std::hex << c.msg << " " << c.w;
  // Rows that return 0 count too: a press on the system menu or maximize button is handled without
  // any window operation.
  EXPECT_TRUE(actions.empty());
}

TEST_F(GameWindowHooksTest, CaptionDragMovesByCursorDelta) {
  EXPECT_EQ(Send(WM_NCMOUSEMOVE_, HTCAPTION_, 10, 10), 0);  // not dragging: nothing moves
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(Send(WM_NCLBUTTONDOWN_, HTCAPTION_, 300, 60), 0);
  EXPECT_TRUE(IsCaptionDragging());
  EXPECT_EQ(Send(WM_NCMOUSEMOVE_, HTCAPTION_, 310, 55), 0);
  EXPECT_EQ(Send(WM_NCMOUSEMOVE_, HTCAPTION_, -20, -5), 0);  // negative screen points survive the packing
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0], "pos 110,45 800x600");
  // The cursor went from 310,55 to -20,-5, a delta of -330,-60, which takes the window from 110,45
  // to -220,-15.
  EXPECT_EQ(actions[1], "pos -220,-15 800x600");
  SetCaptionDragging(false);
  EXPECT_FALSE(IsCaptionDragging());
}

TEST_F(GameWindowHooksTest, CaptionButtonsActOnReleaseAfterPress) {
  EXPECT_EQ(Send(WM_NCLBUTTONUP_, HTMINBUTTON_), 0);  // release without press
  EXPECT_EQ(Send(WM_NCLBUTTONUP_, HTCLOSE_), 0);
  EXPECT_TRUE(actions.empty());
  Send(WM_NCLBUTTONDOWN_, HTMINBUTTON_);
  Send(WM_NCLBUTTONUP_, HTMINBUTTON_);
  Send(WM_NCLBUTTONUP_, HTMINBUTTON_);  // the press was used up
  Send(WM_NCLBUTTONDOWN_, HTCLOSE_);
  Send(WM_NCLBUTTONUP_, HTCLOSE_);
  EXPECT_EQ(actions, (std::vector<std::string>{"minimize", "close"}));
}

TEST_F(GameWindowHooksTest, SnapshotKeyTakesScreenshotAndLogs) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(Send(WM_KEYUP_, VK_SNAPSHOT_), 0);
  // Cleared before the assertions, since ASSERT_EQ can leave the test early while the capture
  // still refers to the local vector.
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(actions, (std::vector<std::string>{"screenshot"}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "WM_KEYUP..............0x2C<SNAPSHOT>\n");
}

TEST_F(GameWindowHooksTest, LowLevelKeyboardTable) {
  bool control = false;
  // Captures the local by reference, so one lambda serves every row once the loop has set control.
  GetGameWindowOps().isControlDown = [&] { return control; };
  // A result of 1 keeps the key from the system: the Windows keys, Alt+Tab, Alt+Esc and Ctrl+Esc.
  // The last row shows that modifiers alone do not block an ordinary key.
  const struct {
    int code;
    unsigned msg;
    std::uint32_t vk, flags;
    bool ctrl;
    long result;
  } cases[] = {
      {0, WM_KEYDOWN_, VK_LWIN_, 0, false, 1},
      {0, WM_KEYUP_, VK_RWIN_, 0, false, 1},
      {0, WM_SYSKEYDOWN_, VK_TAB_, kLlkhfAltDown, false, 1},
      {0, WM_KEYDOWN_, VK_TAB_, 0, false, 0},
      {0, WM_SYSKEYUP_, VK_ESCAPE_, kLlkhfAltDown, false, 1},
      {0, WM_KEYDOWN_, VK_ESCAPE_, 0, true, 1},
      {0, WM_KEYDOWN_, VK_ESCAPE_, 0, false, 0},
      {1, WM_KEYDOWN_, VK_LWIN_, 0, false, 0},       // not HC_ACTION
      {0, 0x0200, VK_LWIN_, 0, false, 0},            // not a key message
      {0, WM_KEYDOWN_, 65, kLlkhfAltDown, true, 0},
  };
  for (const auto& c : cases) {
    control = c.ctrl;
    EXPECT_EQ(LowLevelKeyboardProc(c.code, c.msg, {c.vk, c.flags}), c.result) << c.vk << " " << c.msg;
  }
}

}  // namespace
