// The practice and normal modes build their own worlds: the practice pitch
// holds the local player and two partners; the normal match's world holds
// the computer-player manager, the players and the ball. Every mode's start
// carries the match items of its records; the R key's random items are
// drawn alike on every client.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "Ai/AIManager.h"
#include "Engine/app/BrelInput.h"
#include "game/GameCamera.h"
#include "present/GameModePresentation.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchRecord.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "mode/MatchKeys.h"
#include "mode/PracticeMode.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

// The self player 1 alone in a practice of the records' game type.
SMatchSetup PracticeSetup(const CMatchSetup& records, uint32_t seed, int32_t frames) {
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.seed = seed;
  s.matchFrames = frames;
  s.items = ModeMatchItems(2, records, {});
  return s;
}

}  // namespace

TEST(PracticeModeTest, ThreePlayersOnThePracticePitch) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CPracticeMode mode;
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.seed = 5;
  s.matchFrames = 600;
  mode.EnterMatch();
  ASSERT_NE(mode.WorldBuilder(), nullptr);
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  const CMatchWorld& w = mode.World();
  ASSERT_EQ(w.SlotCount(), 3);
  EXPECT_EQ(w.Slot(0).playerId, 1);
  EXPECT_EQ(w.Slot(1).playerId, 2);
  EXPECT_EQ(w.Slot(1).team, 1);  // partner 1 plays for team 1,
  EXPECT_EQ(w.Slot(2).team, 0);  // partner 2 for team 0
  for (int i = 0; i < 3; ++i) EXPECT_NE(w.FindPlayer(w.Slot(i).playerId), nullptr) << i;
  EXPECT_NE(w.Ball(), nullptr);
  EXPECT_GE(mode.PartnerPosition(0), 0);
  EXPECT_LT(mode.PartnerPosition(1), 3);
  // Each partner starts in the row of his position on the default pitch
  // (rows at 3, 9 and 15 from the centre line, team 0 in x < 0); partner 1,
  // alone in team 1, in its middle cell.
  for (int i = 1; i <= 2; ++i) {
    const IMatchActor* p = w.FindPlayer(w.Slot(i).playerId);
    ASSERT_NE(p, nullptr);
    const auto* player = dynamic_cast<const CPlayer*>(p);
    ASSERT_NE(player, nullptr);
    const float depth = 3.0f + 6.0f * static_cast<float>(mode.PartnerPosition(i - 1));
    EXPECT_NEAR(player->StartPosition().x, w.Slot(i).team == 0 ? -depth : depth, 1e-4f) << i;
    if (i == 1) { EXPECT_NEAR(player->StartPosition().z, 0.0f, 1e-4f); }
  }
  // The partners' positions are synchronised draws: at least two were made.
  CMatchRandom r;
  r.SetSeed(5);
  int draws = 0;
  while (r.GetSeed() != w.Random().GetSeed() && draws < 100000) r.Rand(), ++draws;
  EXPECT_GE(draws, 2);
  mode.LinkScene();
  for (int i = 0; i < 120; ++i) StepFrame(mode, nullptr, true);
}

// Practice plays at once: no fly-over and no kick-off wait, even when the
// loading asked for the intro.
TEST(PracticeModeTest, PlayStartsAtOnce) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CPracticeMode mode;
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.seed = 5;
  s.fps = 30;
  s.matchFrames = 600;
  s.intro = true;
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  mode.LinkScene();
  StepFrame(mode, nullptr, true);
  EXPECT_EQ(mode.World().Flow().playInput, 1);
  EXPECT_EQ(mode.World().Plan().playFrames, SPeriodPlan::Compute(30, 600, false, s.halfTime, s.countdown,
                                                                 s.singlePeriod, s.fadeTime, s.halfTimeSeconds,
                                                                 s.redZoneRatio).playFrames);
}

TEST(PracticeModeTest, NormalModeWorldHasComputerPlayers) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameMode mode;
  SMatchSetup s;
  for (int i = 1; i <= 4; ++i) s.slots.push_back({i, i <= 2 ? 0 : 1});
  s.seed = 9;
  s.matchFrames = 600;
  mode.SetComputerSeats({{3, 1, 1001}, {4, 1, 1001}});
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  ASSERT_NE(mode.Builder().Manager(), nullptr);
  EXPECT_EQ(mode.Builder().Manager()->ControllerCount(), 2u);
  EXPECT_EQ(mode.World().FindPlayer(4) != nullptr, true);
}

TEST(PracticeModeTest, EveryModesStartCarriesItsMatchItems) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchSetup records;
  records.gameType = 1;  // random drops, the map's item dropper
  records.Player(0).playerId = 1;
  records.Player(0).character.SetInt(SMatchCharacterBlock::kUltimateOffset, 5001);
  // The same tables, rule and ultimates in every mode; the dropper only in
  // the normal match; no items where no match runs.
  for (int kind = 0; kind <= 5; ++kind) {
    const SMatchItemSetup items = ModeMatchItems(kind, records, {});
    const bool match = kind >= 1 && kind <= 4;
    EXPECT_EQ(items.enabled, match) << kind;
    EXPECT_EQ(!items.dropperRule.empty(), kind == 1) << kind;
    if (match) {
      ASSERT_NE(items.Find(1), nullptr) << kind;
      EXPECT_EQ(items.Find(1)->ultimateId, 5001);
      EXPECT_EQ(items.roomRule & 0xF, 1);
    }
  }
  // Practice (game type 5: items, no drops): three drawn items each, and
  // they can be used.
  records.gameType = 5;
  CPracticeMode mode;
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(PracticeSetup(records, 5, 600), *mode.WorldBuilder()));
  CMatchWorld& w = mode.World();
  for (size_t i = 0; i < w.ActorCount(); ++i) EXPECT_NE(w.Actor(i).Kind(), EMatchActorKind::ItemDropper);
  auto* self = dynamic_cast<CPlayer*>(w.FindPlayer(1));
  ASSERT_NE(self, nullptr);
  ASSERT_EQ(self->GetItemCount(), 3);
  EXPECT_EQ(self->GetUltimateActionId(), 5001);
  const int32_t first = self->GetItemAt(0)->id;
  EXPECT_GE(first, 6000);
  EXPECT_LE(first, 6012);
  EXPECT_EQ(self->ApplyItemEffect(first), 0);
  EXPECT_EQ(self->GetItemCount(), 2);
  mode.LinkScene();
  for (int i = 0; i < 60; ++i) StepFrame(mode, nullptr, true);
}

namespace {

// A practice of game type 5 (items, no drops) for the self player 1.
std::unique_ptr<CPracticeMode> StartPractice() {
  CMatchSetup records;
  records.gameType = 5;
  records.Player(0).playerId = 1;
  auto mode = std::make_unique<CPracticeMode>();
  mode->EnterMatch();
  EXPECT_TRUE(mode->CreateWorld(PracticeSetup(records, 11, 1200), *mode->WorldBuilder()));
  mode->LinkScene();
  return mode;
}

std::vector<int32_t> Carried(const CGameModeBase& mode) {
  std::vector<int32_t> ids;
  if (const auto* p = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(1)))
    for (int i = 0; i < p->GetItemCount(); ++i) ids.push_back(p->GetItemAt(i)->id);
  return ids;
}

}  // namespace

// One client presses R after using an item: the record travels like any
// item record, both clients draw at the same confirmed frame (the second
// one also predicts ahead and rolls back) and stay hash-equal.
TEST(PracticeModeTest, TheRKeyDrawsTheSameItemsOnEveryClient) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  auto a = StartPractice();
  auto b = StartPractice();
  bool pressed = false;
  a->SetKeyTrigger([&](int code) -> uint8_t { return code == CPracticeMode::kScanR && pressed ? kKeyTrigPressed : 0; });
  ASSERT_EQ(Carried(*a).size(), 3u);
  std::vector<std::pair<int, std::vector<uint8_t>>> sent;
  auto send = [&](const uint8_t* d, uint32_t n, int channel) { sent.push_back({channel, {d, d + n}}); };
  for (int frame = 1; frame <= 320; ++frame) {
    SMatchFrameInput in;
    in.Clear();
    if (frame == 200) {  // after the kick-off wait the self player uses his first item
      in.slots[0].item[0] = SActionRecord{1, 0, Carried(*a)[0]};
      in.slots[0].itemCount = 1;
    }
    pressed = frame == 260;
    a->Update();
    sent.clear();
    a->SendOwnRecords(send);
    b->SaveMatchState();
    for (int i = 0; i < 4; ++i) StepFrame(*b, nullptr, false);
    for (auto& [channel, bytes] : sent) {
      ASSERT_TRUE(a->OnChannelData(0, channel, bytes.data(), bytes.size()));
      ASSERT_TRUE(b->OnChannelData(0, channel, bytes.data(), bytes.size()));
    }
    b->RestoreMatchState();
    StepFrame(*a, frame == 200 ? &in : nullptr, true);
    StepFrame(*b, frame == 200 ? &in : nullptr, true);
    ASSERT_EQ(a->World().Hash(), b->World().Hash()) << "frame " << frame;
    if (frame == 240) { ASSERT_EQ(Carried(*a).size(), 2u); }
    if (frame == 260) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].first, matchinput::kItem);
    }
  }
  // The free slot is filled again, with the same item on both clients.
  const std::vector<int32_t> drawn = Carried(*a);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(Carried(*b), drawn);
  EXPECT_GE(drawn[2], 6000);
  EXPECT_LE(drawn[2], 6012);
}

// The practice's cameras answer the normal match's camera key: F1 turns
// through the side, tracking and follow cameras, a press once (its
// release moves nothing), and R still draws beside it.
TEST(PracticeModeTest, TheCameraKeyTurnsThePracticeCameras) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  auto mode = StartPractice();
  CModePresentation* scene = mode->BuildPresentation();
  ASSERT_NE(scene, nullptr);
  uint8_t f1 = 0;
  mode->Keys().Services().trigger = [&](int code) -> uint8_t { return code == kScanF1 ? f1 : 0; };
  ASSERT_EQ(scene->Cameras()->CurrentKind(), kCamTeamSide);
  for (const int32_t want : {kCamTracking, kCamFollow, kCamTeamSide}) {
    f1 = kKeyTrigPressed;
    mode->Update();
    f1 = kKeyTrigReleased;
    mode->Update();
    EXPECT_EQ(scene->Cameras()->CurrentKind(), want);
  }
  mode->ReleasePresentation();
}

// Outside practice the record draws nothing and costs no draw: every client
// refuses it alike.
TEST(PracticeModeTest, RandomItemsAreRefusedOutsidePractice) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameMode mode;
  SMatchSetup s;
  s.slots = {{1, 0}, {2, 1}};
  s.seed = 4;
  s.matchFrames = 600;
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  auto* p = dynamic_cast<CPlayer*>(mode.World().FindPlayer(1));
  ASSERT_NE(p, nullptr);
  p->ClearItems();
  const uint32_t seed = mode.World().Random().GetSeed();
  EXPECT_EQ(p->ApplyItemEffect(kItemRecordRandomItems), 3);
  EXPECT_EQ(p->GetItemCount(), 0);
  EXPECT_EQ(mode.World().Random().GetSeed(), seed);
}

// The partners' sex and costume come from the match seed on a generator of
// their own: the same seed dresses them alike in every run, the costume
// follows the sex, and the match's synchronised draws do not move.
TEST(PracticeModeTest, PartnersDressedFromTheMatchSeed) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  struct Dressed {
    int32_t sex[2];
    int32_t top[2];
    uint32_t random;
  };
  auto build = [](uint32_t seed) {
    CPracticeMode mode;
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.seed = seed;
    s.matchFrames = 600;
    mode.EnterMatch();
    EXPECT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
    Dressed d{};
    for (int i = 0; i < 2; ++i) {
      const SMatchPlayerLook* look = mode.Setup().FindLook(mode.World().Slot(i + 1).playerId);
      EXPECT_NE(look, nullptr);
      if (look == nullptr) continue;
      d.sex[i] = look->sex;
      d.top[i] = look->parts[1];
      const bool male = look->sex == 1;
      EXPECT_EQ(look->parts[0], male ? 10000 : 15000);
      EXPECT_EQ(look->parts[1] / 1000, male ? 50 : 51);
      EXPECT_LT(look->parts[1] % 1000, 6);
      EXPECT_EQ(look->parts[5], 60000);
      EXPECT_EQ(look->parts[6], 0);
      const auto* p = dynamic_cast<const CPlayer*>(mode.World().FindPlayer(mode.World().Slot(i + 1).playerId));
      EXPECT_TRUE(p != nullptr && p->sex == look->sex);
    }
    d.random = mode.World().Random().GetSeed();
    return d;
  };
  std::set<int32_t> sexes;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const Dressed a = build(seed), b = build(seed);
    EXPECT_EQ(a.sex[0], b.sex[0]);
    EXPECT_EQ(a.sex[1], b.sex[1]);
    EXPECT_EQ(a.top[0], b.top[0]);
    EXPECT_EQ(a.top[1], b.top[1]);
    EXPECT_EQ(a.random, b.random);
    sexes.insert(a.sex[0]);
    sexes.insert(a.sex[1]);
  }
  EXPECT_EQ(sexes, (std::set<int32_t>{1, 2}));
}

// The practice's ball is free to play from the first step: the self player
// runs onto it on the shipped practice map, takes it and shoots it off the
// centre spot.
TEST(PracticeModeTest, TheBallIsFreeToPlayFromTheStart) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CPracticeMode mode;
  SMatchSetup s = PracticeSetup(CMatchSetup{}, 5, 60 * 120);
  s.mapId = 5;  // the practice list's first map
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  mode.LinkScene();
  const auto* ball = dynamic_cast<const CBall*>(mode.World().Ball());
  ASSERT_NE(ball, nullptr);
  const BrelVec3 spot = ball->SimPosition();
  auto command = [&](uint32_t frame, int32_t kind, const BrelVec3& at) {
    SMatchFrameInput in;
    in.Clear();
    in.frame = frame;
    SMatchCommand& c = in.slots[0].control[in.slots[0].controlCount++];
    c.kind = kind;
    c.playerId = 1;
    c.flag = 1;
    const float p[3] = {at.x, 0.0f, at.z};
    c.SetPoint(p);
    return in;
  };
  int taken = -1;
  for (uint32_t f = 1; f <= 600 && taken < 0; ++f) {
    const SMatchFrameInput in = command(f, kCmdRunTo, ball->SimPosition());
    StepFrame(mode, f % 20 == 1 ? &in : nullptr, true);
    if (ball->HolderId() == 1) taken = static_cast<int>(f);
  }
  ASSERT_GE(taken, 0) << "the self player never took the ball at (" << spot.x << ", " << spot.z << ")";
  const SMatchFrameInput shot = command(taken + 1, kCmdShoot, BrelVec3(0.0f, 0.0f, 20.0f));
  StepFrame(mode, &shot, true);
  for (int i = 0; i < 60; ++i) StepFrame(mode, nullptr, true);
  const BrelVec3 now = ball->SimPosition();
  const float dx = now.x - spot.x, dz = now.z - spot.z;
  EXPECT_GT(dx * dx + dz * dz, 4.0f) << "the ball stayed at (" << now.x << ", " << now.z << ")";
}
