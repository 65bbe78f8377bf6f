/*
 * Checks the input map, which turns raw key, mouse and joystick buffers into command states, and
 * the forwarder that hands input events to the current match mode. The map tests write into the
 * fake buffers and then query the map, which reads them at the time of the query. The axis test
 * calls UpdateAxes repeatedly on one map, so its cases build on each other and their order
 * matters.
 */
#include "net/lockstep/InputMap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/app/BrelEvent.h"
#include "Engine/scene/BrelMath.h"
#include "net/lockstep/InputForwarder.h"
#include "FakeInput.h"
#include "InputMapAccess.h"

namespace {

TEST(InputMapTest, AFreshMapAnswersForKeyboardAndJoystick) {
  SFakeInput d;
  CInputMap map(0);
  map.SetBuffers(d.Buffers());
  // 8 keyboard and 14 joystick bindings. BindKeyboard and BindJoystick below each replace the
  // whole set with their own.
  EXPECT_EQ(BindingCount(map), 22u);
  d.kbTrig[17] = 2;  // W
  EXPECT_TRUE(map.IsCommandPressed(CInputMap::kKeyUp));
  d.kbTrig[17] = 0;
  d.kbTrig[200] = 1;  // up arrow released
  EXPECT_TRUE(map.IsCommandReleased(CInputMap::kKeyUp));
  EXPECT_FALSE(map.IsCommandPressed(CInputMap::kKeyUp));
  d.jState[128] = 0x80;
  EXPECT_EQ(map.GetCommandBits(0x2010), 0x80);
  d.jState[145] = 1;
  d.jState[144] = 2;
  EXPECT_EQ(map.GetCommandBits(0x200C), 3);  // OR of both inputs
  EXPECT_EQ(map.GetCommandBits(0x9999), 0);  // unbound

  map.BindKeyboard();
  EXPECT_EQ(BindingCount(map), 8u);
  EXPECT_EQ(map.GetCommandBits(0x2010), 0);
  map.BindJoystick();
  EXPECT_EQ(BindingCount(map), 14u);
  // The up arrow's release trigger is still set in the buffer, but its keyboard binding is gone,
  // so it no longer counts.
  EXPECT_FALSE(map.IsCommandReleased(CInputMap::kKeyUp));
  EXPECT_EQ(map.GetCommandBits(0x2010), 0x80);
}

TEST(InputMapTest, AddBindingAndOddBindings) {
  SFakeInput d;
  CInputMap map(0);
  map.SetBuffers(d.Buffers());
  // The result tells whether the command already had a binding, not whether the call worked: the
  // first call returns false and still stores its binding.
  EXPECT_FALSE(map.AddBinding(77, 1, CInputMap::kDeviceMouse));
  EXPECT_TRUE(map.AddBinding(77, 1, CInputMap::kDeviceMouse));  // twice: stored twice
  EXPECT_EQ(map.Bindings().at(77).size(), 2u);
  EXPECT_TRUE(map.AddBinding(77, 5, 9));       // unknown device: skipped when read
  EXPECT_TRUE(map.AddBinding(77, 4000, CInputMap::kDeviceKeyboard));  // past the buffer: skipped
  d.mTrig[1] = 2;
  EXPECT_TRUE(map.IsCommandPressed(77));
  d.mTrig[1] = 0;
  EXPECT_FALSE(map.IsCommandPressed(77));
  // Without the game system's buffers nothing reads as pressed.
  CInputMap bare(0);
  EXPECT_FALSE(bare.IsCommandPressed(CInputMap::kKeyUp));
}

void ExpectAxes(const CInputMap& m, float rx, float rz, float ux, float uz, float yaw) {
  EXPECT_NEAR(m.m_rightAxis[0], rx, 1e-4f);
  EXPECT_EQ(m.m_rightAxis[1], 0.0f);
  EXPECT_NEAR(m.m_rightAxis[2], rz, 1e-4f);
  EXPECT_NEAR(m.m_upAxis[0], ux, 1e-4f);
  EXPECT_NEAR(m.m_upAxis[2], uz, 1e-4f);
  EXPECT_FLOAT_EQ(m.m_fViewYaw, yaw);
}

TEST(InputMapTest, AxesFollowTheTeamAndTheHalf) {
  CInputMap m(0);
  ExpectAxes(m, 0, 16, -16, 0, 0);  // construction
  m.UpdateAxes(0);
  ExpectAxes(m, 0, -16, 16, 0, BrelMath::HALF_PI);
  m.UpdateAxes(1);
  ExpectAxes(m, 0, 16, -16, 0, -BrelMath::HALF_PI);
  m.m_nHalf = 1;
  m.UpdateAxes(1);
  // Team and half cancel out: team 1 in half 1 gets the same axes as team 0 in half 0.
  ExpectAxes(m, 0, -16, 16, 0, BrelMath::HALF_PI);
  m.UpdateAxes(0);
  ExpectAxes(m, 0, 16, -16, 0, -BrelMath::HALF_PI);
  m.m_nAxisMode = 1;
  m.UpdateAxes(0);
  ExpectAxes(m, 16, 0, 0, 16, 0);
  m.m_nAxisMode = 5;  // other modes change nothing
  m.UpdateAxes(1);
  ExpectAxes(m, 16, 0, 0, 16, 0);
  m.m_nAxisMode = 11;
  m.UpdateAxes(-1);  // no controlled player
  ExpectAxes(m, 16, 0, 0, 16, 0);
}

struct Target : IMatchInputTarget {
  int keys = 0, scrolls = 0;
  int OnKeyboardKeyDown(const BREL_UEvent&) override {
    ++keys;
    // Returns 0 so that the forwarder's own 1 can be told apart from it.
    return 0;
  }
  int ScrollCameraByMouse(const BREL_UEvent&) override {
    ++scrolls;
    return 0;
  }
};
Target* g_target = nullptr;

TEST(InputForwarderTest, HandsEventsToTheCurrentModeAndLetsThemGoOn) {
  Target t;
  // The getter is asked again for each event, so changing g_target between calls changes who
  // receives them.
  CInputForwarder f([]() -> IMatchInputTarget* { return g_target; });
  BREL_UEvent e;
  EXPECT_EQ(f.OnKeyboardKeyDown(e), 1);  // no mode: ignored
  g_target = &t;
  EXPECT_EQ(f.OnKeyboardKeyDown(e), 1);  // the mode's result is not passed on
  EXPECT_EQ(f.OnMouseMove(e), 1);
  EXPECT_EQ(t.keys, 1);
  EXPECT_EQ(t.scrolls, 1);
  f.SetActive(false);
  f.OnKeyboardKeyDown(e);
  EXPECT_EQ(t.keys, 1);
  // The target is a local of this test, so the global must not keep pointing at it.
  g_target = nullptr;
}

}  // namespace
