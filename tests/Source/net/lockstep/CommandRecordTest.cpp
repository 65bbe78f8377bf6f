/*
 * Checks the lockstep command records, the state that decides which commands are accepted, and the
 * tap timers. A record goes through Set and Pack into nine bytes and back through Unpack, either
 * alone or inside the engine's serializer stream. The state tests share a fixture that sets 60
 * frames per second, because the lock length is computed from that setting. CCommandState also
 * publishes itself through a global pointer, which is null again once the object is destroyed.
 */
#include "net/lockstep/CommandRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Engine/app/BrelSerialize.h"
#include "Platform/ByteOrder.h"
#include "data/GameSetting.h"
#include "net/lockstep/CommandDelay.h"
#include "net/lockstep/CommandState.h"

namespace {

TEST(CommandRecordTest, PacksAndReadsBack) {
  CCommandRecord r;
  const float pos[3] = {100.0f, -100.0f, 0.5f};
  r.Set(5, 7, 3, pos, 1);
  uint8_t b[9];
  r.Pack(b);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 2), 32767);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 4), -32767);
  // A unit is about 327.67 steps and the fraction is cut off, not rounded: 0.5 gives 163.8, is
  // stored as 163 and reads back as 0.49745.
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 6), 163);
  EXPECT_EQ(b[8], 1);
  CCommandRecord back;
  back.Unpack(b);
  EXPECT_NEAR(back.m_vPosition[0], 99.99999f, 1e-4f);
  EXPECT_NEAR(back.m_vPosition[1], -99.99999f, 1e-4f);
  EXPECT_NEAR(back.m_vPosition[2], 0.49745f, 1e-5f);
  EXPECT_EQ(back.m_nKind, 7);
  EXPECT_EQ(back.m_nSequence, 0);  // not sent
}

TEST(CommandRecordTest, UnsetKindAndIdTravelAs255) {
  CCommandRecord r;
  uint8_t b[9];
  r.Pack(b);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[1], 255);
  CCommandRecord back;
  back.Unpack(b);
  EXPECT_EQ(back.m_nKind, 255);
  EXPECT_EQ(back.m_nId, 255);
}

TEST(CommandRecordTest, CoordinatesOutsideThePackedRangeAreClamped) {
  struct Case {
    float v;
    int16_t packed;
  } cases[] = {{150.0f, 32767},  {-150.0f, -32768}, {1e30f, 32767}, {-1e30f, -32768},
               {std::numeric_limits<float>::infinity(), 32767},     {std::numeric_limits<float>::quiet_NaN(), 0},
               {-0.001f, 0},     {-1.0f, -327}};
  // Cutting goes towards zero, so -1 becomes -327 and -0.001 becomes 0. The clamp uses the whole
  // int16 range: -150 gives -32768, while -100 gives -32767.
  for (const Case& c : cases) EXPECT_EQ(CCommandRecord::PackCoordinate(c.v), c.packed) << c.v;
}

TEST(CommandRecordTest, TravelsInTheEngineSerializerStream) {
  BREL_CSerializeX s;
  std::vector<CCommandRecord> sent(3);
  for (int i = 0; i < 3; ++i) {
    const float p[3] = {static_cast<float>(i), 2.0f, -3.5f};
    sent[i].Set(i, i + 1, 40 + i, p, static_cast<uint8_t>(i & 1));
    ASSERT_TRUE(s.AddSerialObject(&sent[i]));
  }
  std::vector<uint8_t> stream(s.GetSize());
  ASSERT_EQ(s.Write(stream.data(), stream.size()), stream.size());
  ASSERT_EQ(BREL_CSerializeX::CountObjects(stream.data(), stream.size()), 3);
  for (int i = 0; i < 3; ++i) {
    CCommandRecord r;
    ASSERT_TRUE(BREL_CSerializeX::ReadObject(stream.data(), stream.size(), i, &r));
    EXPECT_EQ(r.m_nKind, i + 1);
    EXPECT_EQ(r.m_nId, 40 + i);
    EXPECT_EQ(r.m_byFlag, i & 1);
    // One packed step is about 0.003 units and packing loses less than one step, so a tolerance of
    // 0.005 is enough.
    EXPECT_NEAR(r.m_vPosition[2], -3.5f, 0.005f);
  }
}

struct CommandStateTest : ::testing::Test {
  std::unique_ptr<CGameSetting> setting;
  void SetUp() override {
    setting = std::make_unique<CGameSetting>();
    SETTINGS.fps = 60;
  }
  void TearDown() override {
    setting.reset();
    g_pGameSetting = nullptr;
  }
};

TEST_F(CommandStateTest, ActionsLockForFpsSquaredOverSixtyTicks) {
  CCommandState s;
  EXPECT_EQ(g_pCommandState, &s);
  s.Apply(4);
  EXPECT_EQ(s.m_byState, CCommandState::kLocked);
  for (int k : {0, 2, 3, 4, 7, 10, 11, 12, 14}) EXPECT_FALSE(s.CanAccept(k)) << k;
  for (int i = 0; i < 60; ++i) {
    s.Tick();
    ASSERT_EQ(s.m_byState, CCommandState::kLocked) << i;
  }
  // At 60 fps the lock is 60 * 60 / 60 = 60 ticks. It still holds after the 60th tick, and the
  // 61st frees it.
  s.Tick();
  EXPECT_EQ(s.m_byState, CCommandState::kFree);
  SETTINGS.fps = 30;
  // 30 * 30 / 60 = 15, so half the frame rate gives a quarter of the frames.
  EXPECT_EQ(CCommandState::LockFrames(), 15);
}

TEST_F(CommandStateTest, MovesEngageAndReleaseTheGate) {
  auto s = std::make_unique<CCommandState>();
  // Kind 2 is refused while the state is free. Kind 0 has to engage the gate first, and applying
  // kind 2 then frees it again.
  EXPECT_FALSE(s->CanAccept(2));
  EXPECT_TRUE(s->CanAccept(0));
  s->Apply(0);
  EXPECT_EQ(s->m_byState, CCommandState::kEngaged);
  EXPECT_TRUE(s->CanAccept(2));
  s->Apply(2);
  EXPECT_EQ(s->m_byState, CCommandState::kFree);
  for (int k : {1, 5, 6, 8, 9, 13, 15, 16, -1}) EXPECT_FALSE(s->CanAccept(k)) << k;
  s->Apply(8);
  EXPECT_EQ(s->m_byState, CCommandState::kFree);
  s.reset();
  EXPECT_EQ(g_pCommandState, nullptr);
}

TEST(CommandDelayTest, TapWindowAndChannelOrder) {
  CCommandDelay d(10);
  d.Restart(0);
  for (int i = 0; i < 10; ++i) {
    d.Step();
    ASSERT_TRUE(d.IsActive(0)) << i;
  }
  d.Step();
  EXPECT_FALSE(d.IsActive(0));
  // Both restarted together: channel 1 waits for channel 0.
  d.Restart(0);
  d.Restart(1);
  // Channel 0 takes eleven steps, ten active and one that expires it, so channel 1 counts its
  // first step on the twelfth.
  for (int i = 0; i < 11; ++i) d.Step();
  EXPECT_FALSE(d.IsActive(0));
  EXPECT_EQ(d.Counter(1), 0);
  d.Step();
  EXPECT_EQ(d.Counter(1), 1);
  d.Expire(1);
  EXPECT_FALSE(d.IsActive(1));
  d.Restart(2);  // other channels: nothing
  EXPECT_FALSE(d.IsActive(2));
  CCommandDelayB b(2);
  b.Restart(0);
  b.Step();
  b.Step();
  EXPECT_TRUE(b.IsActive(0));
  b.Step();
  EXPECT_FALSE(b.IsActive(0));
}

}  // namespace
