// Six field players (two teams) on the embedded map from generated
// commands: two clients' worlds stay hash-identical frame by frame while one
// of them predicts ahead and rolls back; the players run, turn, take the
// ball from each other and stay inside the walls. Actor groups too.
#include <gtest/gtest.h>

#include "ActorMatchClient.h"
#include "InSourceDir.h"
#include <unistd.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "actor/ActorGroup.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

using SClient = SActorMatchClient;

class SixPlayers : public InSourceDir {};

TEST_F(SixPlayers, TwoClientsAndRollbackAgreeByHash) {
  SMatchSetup setup;
  setup.ownId = 1;
  setup.mapId = 1;
  setup.fps = 60;
  setup.matchFrames = 40 * 60;
  setup.seed = 99;
  for (int i = 0; i < 6; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
  SClient a(setup), b(setup);
  ASSERT_TRUE(a.ok && b.ok);
  ASSERT_TRUE(a.builder.CollisionLoaded()) << a.builder.Error();
  CActorInputGenerator gen(4243);
  SMatchFrameInput input;
  std::set<int32_t> holders;
  std::set<std::string> bodies;
  float travelled = 0.0f;
  BrelVec3 last[6];
  for (int i = 0; i < 6; ++i) last[i] = a.builder.Context().players.at(static_cast<uint32_t>(i + 1))->Position();
  for (uint32_t f = 1; f <= 1500; ++f) {
    gen.Generate(a.mode.World(), f, input);
    StepFrame(a.mode, &input, true);
    if (f % 7 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 5; ++k) StepFrame(b.mode, nullptr, false);
      b.mode.RestoreMatchState();
    }
    StepFrame(b.mode, &input, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
    holders.insert(a.builder.Ball()->HolderId());
    for (const auto& [id, p] : a.builder.Context().players) bodies.insert(p->BodyActionName());
    for (int i = 0; i < 6; ++i) {
      const CPlayer* p = a.builder.Context().players.at(static_cast<uint32_t>(i + 1));
      const BrelVec3 d = p->Position() - last[i];
      travelled += d.Dot(d) > 0.0f ? std::sqrt(d.Dot(d)) : 0.0f;
      last[i] = p->Position();
      // Inside the walls (x within 22, z within 13, less the body radius).
      ASSERT_LE(std::abs(p->Position().x), 21.6f) << f;
      ASSERT_LE(std::abs(p->Position().z), 12.6f) << f;
      ASSERT_NEAR(p->Position().y, 0.0f, 1e-4f) << f;
    }
  }
  EXPECT_GT(travelled, 100.0f);
  EXPECT_GE(holders.size(), 3u);  // free, and at least two different holders
  std::string seen;
  for (const auto& b : bodies) seen += b + " ";
  // Tackles turn into charges that push players or knock the ball loose.
  for (const char* name : {"Breathing", "Running", "Attack", "Push", "Pushed", "LostBall"})
    EXPECT_TRUE(bodies.count(name)) << name << " not among: " << seen;
}

// A small actor for the groups.
class CToken : public CCharacter {
 public:
  CToken(SActorContext& ctx, int32_t id) : CCharacter(ctx, SCharacterSetup{"", "Origin", -1, 3, false, 0}), m_id(id) {
    SetName("token" + std::to_string(id));
  }
  int32_t Id() const override { return m_id; }
  int32_t GetActorKind() const override { return 1000; }
  void SnapToGround() override {}
  void Step(CMatchWorld&) override { ++m_steps; }
  int m_steps = 0;

 private:
  int32_t m_id;
};

TEST(ActorGroups, RemoveNumberAndRestore) {
  SActorContext ctx;
  CItemGroup group;
  group.Attach(nullptr);
  for (int i = 0; i < 4; ++i) group.Attach(std::make_unique<CToken>(ctx, 10 + i));
  EXPECT_EQ(group.Size(), 4);
  EXPECT_EQ(group.GetAt(-1), nullptr);
  EXPECT_EQ(group.GetAt(4), nullptr);
  EXPECT_EQ(group.FindByName("token12"), group.GetAt(2));
  EXPECT_EQ(group.GetAt(3)->GroupId(), 3);
  group.SetCreator([&](int32_t kind, int32_t id) -> std::unique_ptr<CCharacter> {
    if (kind != 1000) return nullptr;
    return std::make_unique<CToken>(ctx, id);
  });
  CStateWriter saved;
  group.SaveState(saved);
  // Two leave in the same frame; the others keep their order.
  group.GetAt(1)->SetKeep(false);
  group.GetAt(2)->SetKeep(false);
  group.RemoveActors();
  ASSERT_EQ(group.Size(), 2);
  EXPECT_EQ(group.GetAt(0)->Id(), 10);
  EXPECT_EQ(group.GetAt(1)->Id(), 13);
  group.Attach(std::make_unique<CToken>(ctx, 20));
  EXPECT_EQ(group.GetAt(2)->GroupId(), 4);  // ids are never reused
  // The restore brings back the two that left and drops the newcomer.
  CStateReader in(saved.Bytes());
  ASSERT_TRUE(group.RestoreState(in));
  ASSERT_EQ(group.Size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(group.GetAt(i)->Id(), 10 + i);
    EXPECT_EQ(group.GetAt(i)->GroupId(), i);
    EXPECT_TRUE(group.GetAt(i)->Keep());
  }
  EXPECT_EQ(group.NextGroupId(), 4);
  CStateWriter again;
  group.SaveState(again);
  EXPECT_EQ(again.Bytes(), saved.Bytes());
}

}  // namespace
