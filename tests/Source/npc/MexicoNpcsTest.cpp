// The Mexico and temple map NPCs: the chief, the sand man, the dancers, the
// guitar player and play boy, the diver and the Shaolin gang, on their
// sample maps, and two clients on each sample map hash-identical across
// rollback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/Dancers.h"
#include "npc/MapNpcGroup.h"
#include "npc/MexicoChief.h"
#include "npc/NpcReactions.h"
#include "npc/SandMan.h"
#include "npc/ScubaBoy.h"
#include "npc/ShaolinGang.h"
#include "NpcTestKit.h"
#include "NpcAccess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using npctest::CRecordingBall;
using npctest::DrawsBetween;
using npctest::StateOf;

// A sample map's NPCs on a pitch of their own: generator, recording ball,
// item group, players.
class MapPitch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_inSource.ok);
    random.SetSeed(21);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ctx.ball = &ball;
    items.SetGroup(&boxes);
    ctx.items = &items;
  }
  void TearDown() override {
    group.reset();
    ctx.players.clear();
  }
  static std::unique_ptr<CMapInfo> Map(const char* folder) { return npctest::SampleMap(folder); }
  // The map's NPCs of one type, in record order.
  void Load(const char* folder, const char* type) {
    map = Map(folder);
    ctx.mapInfo = map.get();
    std::vector<MapNpcRecord> records;
    for (const MapNpcRecord& r : map->m_mapNpcs)
      if (r.name == type) records.push_back(r);
    group = std::make_unique<CMapNpcGroup>(ctx);
    group->CreateNpcs(records);
    ASSERT_GT(group->Size(), 0) << type;
  }
  template <typename T>
  T& Npc(int i = 0) {
    return *dynamic_cast<T*>(group->GetAt(i));
  }
  CPlayer* AddPlayer(uint32_t id, const BrelVec3& at) {
    SPlayerSetup s;
    s.id = id;
    s.team = 0;
    s.model = "fixture";
    s.name = "p" + std::to_string(id);
    s.start[0] = at.x;
    s.start[1] = at.y;
    s.start[2] = at.z;
    m_players.push_back(std::make_unique<CPlayer>(ctx, s));
    CPlayer* p = m_players.back().get();
    p->UpdateWorldMatrix();
    ctx.players[id] = p;
    return p;
  }
  void Steps(CMapNpc& npc, int n) {
    for (int i = 0; i < n; ++i) npc.UpdateNpc(kDt);
  }

  CMatchRandom random;
  CMatchWorld world{&random};
  SActorContext ctx;
  CRecordingBall ball;
  CMatchItems items;
  CItemGroup boxes;
  std::unique_ptr<CMapInfo> map;
  std::unique_ptr<CMapNpcGroup> group;
  std::vector<std::unique_ptr<CPlayer>> m_players;
  npctest::CInSourceTree m_inSource;
};

constexpr const char* kMexico = "./Resource/map/beach/";
constexpr const char* kTemple = "./Resource/map/temple/";

TEST(NpcReactionTable, PairsPerTypeAndMaterial) {
  const std::string file = "/tmp/yb_npc_reactions_" + std::to_string(::getpid()) + ".xml";
  {
    std::ofstream out(file);
    out << "<Materials>\n"
           "  <Material Name=\"sand\" MapNPC=\"ScubaBoy:ScubaBoyDiving|SleepMonk:x:SleepMonkKongfu|:NoType|Gang:\"/>\n"
           "  <Material Name=\"water\" MapNPC=\"ScubaBoy:ScubaBoyDiving\"/>\n"
           "</Materials>\n";
  }
  CNpcReactions t;
  ASSERT_TRUE(t.Load(file));
  std::remove(file.c_str());
  struct SCase {
    const char* type;
    const char* surface;
    const char* state;  // null: none
  };
  const SCase cases[] = {
      {"ScubaBoy", "sand", "ScubaBoyDiving"},
      {"ScubaBoy", "./map/col/water", "ScubaBoyDiving"},  // by the part after the last '/'
      {"SleepMonk", "sand", "SleepMonkKongfu"},            // the text after the last ':'
      {"SleepMonk", "water", nullptr},
      {"Gang", "sand", nullptr},  // an empty state names none
      {"scubaboy", "sand", nullptr},
      {"ScubaBoy", "grass", nullptr},
  };
  for (const SCase& c : cases) {
    const std::string* state = t.StateFor(c.type, c.surface);
    if (c.state == nullptr) {
      EXPECT_EQ(state, nullptr) << c.type << " on " << c.surface;
    } else {
      ASSERT_NE(state, nullptr) << c.type << " on " << c.surface;
      EXPECT_EQ(*state, c.state);
    }
  }
}

TEST_F(MapPitch, ChiefGetsAngryWithinReachAndShowsTheOutcome) {
  Load(kMexico, "MexicoChief");
  auto& chief = Npc<CMexicoChief>();
  EXPECT_EQ(StateOf(chief), "MexicoChiefStay");
  const BrelVec3 at = chief.Position();
  struct Case {
    float dx;
    bool held, angry;
  } cases[] = {{1.0f, false, true}, {1.01f, false, false}, {0.3f, true, true}};
  for (const Case& c : cases) {
    Load(kMexico, "MexicoChief");
    auto& fresh = Npc<CMexicoChief>();
    ball.contacts = 0;
    ball.pos = BrelVec3(at.x + c.dx, at.y, at.z);
    ball.holder = c.held ? &fresh : nullptr;
    Steps(fresh, 2);
    EXPECT_EQ(StateOf(fresh) == "MexicoChiefAngry", c.angry) << c.dx;
    EXPECT_EQ(ball.contacts, c.angry ? 1 : 0) << c.dx;
  }
  ball.holder = nullptr;

  // The idle time is 300 to 399 steps, drawn anew by each Stay.
  ball.pos = BrelVec3(100.0f, 0.0f, 100.0f);
  Load(kMexico, "MexicoChief");
  auto& idle = Npc<CMexicoChief>();
  int steps = 0;
  while (StateOf(idle) == "MexicoChiefStay" && steps < 500) {
    idle.UpdateNpc(kDt);
    ++steps;
  }
  EXPECT_EQ(StateOf(idle), "MexicoChiefEyeCatch");
  EXPECT_GE(steps, 301);
  EXPECT_LE(steps, 401);

  // A goal shows "goal1.jpg" for a little more than three seconds; the
  // picture stays until a miss replaces it.
  Load(kMexico, "MexicoChief");
  auto& board = Npc<CMexicoChief>();
  group->NotifyNpcs(-1);
  Steps(board, 3);
  EXPECT_EQ(StateOf(board), "MexicoChiefStay");
  group->NotifyNpcs(1);
  Steps(board, 2);
  EXPECT_EQ(StateOf(board), "MexicoChiefGoal");
  EXPECT_EQ(board.BoardPicture(), "goal1.jpg");
  Steps(board, 182);
  EXPECT_EQ(StateOf(board), "MexicoChiefStay");
  EXPECT_EQ(board.BoardPicture(), "goal1.jpg");
  group->NotifyNpcs(0);
  Steps(board, 2);
  EXPECT_EQ(StateOf(board), "MexicoChiefNoGoal");
  EXPECT_EQ(board.BoardPicture(), "goal0.jpg");
}

TEST_F(MapPitch, SandManTripsTheFirstPlayerInReachAndMovesOn) {
  Load(kMexico, "SandMan");
  auto& sand = Npc<CSandMan>();
  EXPECT_NEAR(sand.Position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(sand.Position().z, -4.0f, 1e-4f);
  EXPECT_NEAR(NpcWrapAngle(sand.Yaw() - 1.5f * BrelMath::PI), 0.0f, 1e-3f);
  const BrelVec3 at = sand.Position();
  CPlayer* far = AddPlayer(3, BrelVec3(at.x + 1.0f, at.y, at.z));
  EXPECT_EQ(sand.TrampledPlayer(), nullptr);  // 1.0 is out of reach
  CPlayer* near = AddPlayer(5, BrelVec3(at.x + 0.99f, at.y, at.z));
  CPlayer* nearer = AddPlayer(4, BrelVec3(at.x + 0.5f, at.y, at.z));
  (void)far;
  (void)near;
  EXPECT_EQ(sand.TrampledPlayer(), nearer);  // the lower id of those in reach
  Steps(sand, 2);
  EXPECT_EQ(StateOf(sand), "SandManTrample");
  EXPECT_FALSE(sand.SandPileShown());
  const std::string body = nearer->BodyActionName();
  nearer->CActionList::Update(kDt);
  nearer->UpdateActionMask();
  EXPECT_EQ(std::string(nearer->BodyActionName()), "FallOver") << body;
  EXPECT_NE(nearer->ActionMask() & 0x80u, 0u);

  // Through the rage to the new place, at least 2 away in x or z, and
  // buried there with the pile shown again.
  const BrelVec3 before = sand.RestPosition();
  std::set<std::string> seen;
  for (int i = 0; i < 3000 && !(seen.count("SandManLayDown") && StateOf(sand) == "SandManLay"); ++i) {
    sand.UpdateNpc(kDt);
    seen.insert(StateOf(sand));
  }
  for (const char* s : {"SandManJumpUp", "SandManAngry", "SandManMove", "SandManLayDown", "SandManLay"})
    EXPECT_TRUE(seen.count(s)) << s;
  EXPECT_TRUE(sand.SandPileShown());
  const BrelVec3 now = sand.RestPosition();
  EXPECT_TRUE(std::abs(now.x - before.x) >= 2.0f || std::abs(now.z - before.z) >= 2.0f);
  EXPECT_LT(NpcFlatDistance(sand.Position(), now), 1.0f);
}

TEST_F(MapPitch, SandManSpotDraws) {
  Load(kMexico, "SandMan");
  auto& sand = Npc<CSandMan>();
  struct Case {
    BrelVec3 mn, mx, rest;
    int draws;  // at most, per accepted spot
    bool moves;
  } cases[] = {
      {{-8, 0, -12}, {8, 0, 12}, {0, 0, 0}, 64 * 2, true},  // y fixed: two draws a try
      {{3, 0, 3}, {3, 0, 3}, {3, 0, 3}, 0, false},          // one point: nothing drawn, he stays
      {{-1.5f, 0, -1.5f}, {1.9f, 0, 1.9f}, {0, 0, 0}, 64 * 2, false},  // never 2 away
  };
  for (const Case& c : cases) {
    CSandManTestAccess::SetRange(sand, c.mn, c.mx, c.rest);
    const uint32_t before = random.GetSeed();
    const BrelVec3 v = sand.PickNewSpot();
    const int draws = DrawsBetween(before, random.GetSeed(), 200);
    EXPECT_GE(draws, 0);
    EXPECT_LE(draws, c.draws);
    const bool moved = v.x != c.rest.x || v.z != c.rest.z;
    EXPECT_EQ(moved, c.moves) << c.mx.x;
    if (c.moves) {
      EXPECT_GE(v.x, c.mn.x);
      EXPECT_LT(v.x, c.mx.x);
      EXPECT_EQ(draws % 2, 0);
    }
  }
}

TEST_F(MapPitch, DancerWalksToAFarFreeSeatAndDropsOncePerApproach) {
  Load(kMexico, "DanceGuy");
  ASSERT_EQ(group->Size(), 2);
  auto& boy = Npc<CDanceGuy>(0);
  auto& girl = Npc<CDanceGuy>(1);
  EXPECT_EQ(boy.DropPool(), (std::vector<int32_t>{6001, 6001, 6003}));
  EXPECT_EQ(boy.HeldSeat(), -1);
  EXPECT_EQ(StateOf(boy), "DanceGuyEyeCatch");
  std::vector<std::string> said;
  BREL_SetPrintCapture([&said](int, const std::string& l) {
    if (l.rfind("map NPC DanceGuy: ", 0) == 0) said.push_back(l.substr(0, l.find(" (frame ")));
  });
  // A slow ball (0.005) past the waiting dancer does not send him off.
  ball.pos = boy.Position() + BrelVec3(0.5f, 0.0f, 0.0f);
  ball.speed = 0.005f;
  Steps(boy, 2);
  EXPECT_EQ(StateOf(boy), "DanceGuyEyeCatch");
  ball.speed = 0.01f;
  Steps(boy, 2);
  EXPECT_NE(StateOf(boy), "DanceGuyEyeCatch");
  ASSERT_GE(boy.HeldSeat(), 0);
  CNpcSeats seats(boy);
  EXPECT_TRUE(seats.IsTaken(boy.HeldSeat()));
  EXPECT_GE((seats.At(boy.HeldSeat()).position - BrelVec3(4.0f, 0.0f, 13.5f)).Length(), 5.0f);
  // The ball still within 0.7 as he sets off throws nothing; away and back
  // (at exactly 0.005) it throws one box.
  for (int i = 0; i < 40 && StateOf(boy) != "DanceGuyMove"; ++i) boy.UpdateNpc(kDt);
  ASSERT_EQ(StateOf(boy), "DanceGuyMove");
  ball.pos = boy.Position();
  ball.speed = 0.005f;
  Steps(boy, 3);
  EXPECT_EQ(boxes.Size(), 0);
  ball.pos = boy.Position() + BrelVec3(3.0f, 0.0f, 0.0f);
  Steps(boy, 1);
  ball.pos = boy.Position();
  Steps(boy, 3);
  EXPECT_EQ(boxes.Size(), 1);
  // He arrives, turns to the seat's facing and waits again.
  ball.pos = BrelVec3(100.0f, 0.0f, 100.0f);
  for (int i = 0; i < 1500 && StateOf(boy) != "DanceGuyEyeCatch"; ++i) boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "DanceGuyEyeCatch");
  EXPECT_TRUE(boy.HasReachedSeat());
  boy.UpdateWorldMatrix();
  EXPECT_NEAR(NpcWrapAngle(boy.Yaw() - boy.Seat().yaw), 0.0f, 1e-3f);
  BREL_SetPrintCapture(nullptr);
  // The console tells each step of his walk once.
  EXPECT_EQ(said, (std::vector<std::string>{
                      "map NPC DanceGuy: the dancer walks off, reached by the ball while he waits (group Boy)",
                      "map NPC DanceGuy: the dancer throws an item box, hit by the ball on his way",
                      "map NPC DanceGuy: the dancer is seated",
                  }));
  // The girl never takes the boy's seat.
  for (int k = 0; k < 5; ++k) {
    girl.PickFreeSeat();
    EXPECT_NE(girl.HeldSeat(), boy.HeldSeat());
  }
}

TEST_F(MapPitch, DanceByGroupNameAndBystandersBounceTheBall) {
  Load(kMexico, "DanceGuy");
  EXPECT_EQ(Npc<CDanceGuy>(0).GroupName(), "Boy");
  auto& girl = Npc<CDanceGuy>(1);
  Steps(girl, 602);
  EXPECT_EQ(StateOf(girl), "DanceGuyDance");
  EXPECT_EQ(girl.AnimationName(), "s_02_dancegirl_dance");

  for (const char* type : {"GuitarMan", "PlayBoy"}) {
    Load(kMexico, type);
    auto& npc = Npc<CMapNpc>();
    ball.contacts = 0;
    ball.pos = npc.Position() + BrelVec3(0.65f, 0.0f, 0.0f);
    ball.holder = &npc;  // held or not, moving or not
    Steps(npc, 5);
    EXPECT_EQ(ball.contacts, 5) << type;
    ball.pos = npc.Position() + BrelVec3(0.75f, 0.0f, 0.0f);
    Steps(npc, 1);
    EXPECT_EQ(ball.contacts, 5) << type;
    ball.holder = nullptr;
  }
  Load(kMexico, "GuitarMan");
  EXPECT_EQ(StateOf(Npc<CMapNpc>()), "GuitarManPlay");
}

TEST_F(MapPitch, DiverTakesABallLyingOnHisGroundAndThrowsItOnce) {
  struct Case {
    const char* what;
    int pickUpAt;          // step of the dive at which a player takes the ball (-1 never)
    int surfaceChangeAt;   // step of the dive at which the ball touches other ground (-1 never)
    bool resetDuringThrow;
    int kicks;
  } cases[] = {
      {"thrown back", -1, -1, false, 1},
      {"picked up", 300, -1, false, 0},
      {"bounced off", -1, 200, false, 0},
      {"phase reset", -1, -1, true, 0},
  };
  for (const Case& c : cases) {
    Load(kMexico, "ScubaBoy");
    auto& diver = Npc<CScubaBoy>();
    ball = CRecordingBall();
    ball.pos = BrelVec3(17.0f, 0.2f, 13.0f);
    group->SetSurfaceName("grass");
    Steps(diver, 3);
    EXPECT_EQ(StateOf(diver), "ScubaBoySleep") << c.what;
    group->SetSurfaceName("pitch/wall");
    Steps(diver, 2);  // the surface reaches him, then the dive starts
    Steps(diver, 1);
    ASSERT_EQ(StateOf(diver), "ScubaBoyDiving") << c.what;
    bool sawThrow = false;
    for (int i = 0; i < 800; ++i) {
      if (i == c.pickUpAt) ball.holder = m_players.empty() ? AddPlayer(1, BrelVec3()) : m_players[0].get();
      if (i == c.surfaceChangeAt) group->SetSurfaceName("grass");
      diver.UpdateNpc(kDt);
      if (StateOf(diver) == "ScubaBoyThrowBall") {
        if (!sawThrow) {
          EXPECT_TRUE(diver.HoldsBall()) << c.what;
          EXPECT_NEAR(diver.Position().y, ball.pos.y - 1.2f, 1e-4f) << c.what;
          EXPECT_GE(i, 595) << c.what;  // ten seconds of dive
        }
        sawThrow = true;
        if (c.resetDuringThrow) diver.Reset();
      }
    }
    EXPECT_EQ(ball.kicks, c.kicks) << c.what;
    EXPECT_FALSE(diver.HoldsBall()) << c.what;
    if (c.kicks > 0) {
      EXPECT_EQ(ball.lastPower, 100.0f);
      EXPECT_EQ(ball.kickedAt.x, 0.0f);
    }
    ball.holder = nullptr;
  }
}

TEST_F(MapPitch, GangStrikesOncePerVisitToItsGround) {
  Load(kTemple, "ShaolinGang");
  auto& gang = Npc<CShaolinGang>();
  EXPECT_FALSE(gang.IsRender());
  EXPECT_NEAR(gang.Position().x, 23.0f, 1e-4f);
  EXPECT_EQ(gang.DropPool(), (std::vector<int32_t>{6001, 6001, 6002}));
  for (uint32_t id = 1; id <= 6; ++id) AddPlayer(id, BrelVec3(static_cast<float>(id), 0.0f, 0.0f));
  group->SetSurfaceName("goalnet");
  Steps(gang, 1);  // the surface reaches him
  const uint32_t before = random.GetSeed();
  Steps(gang, 1);
  EXPECT_EQ(gang.Strike(), CShaolinGang::kStriking);
  EXPECT_EQ(ball.kicks, 1);
  EXPECT_EQ(ball.lastKind, 2);
  Steps(gang, 12);
  EXPECT_EQ(boxes.Size(), 12);
  EXPECT_EQ(DrawsBetween(before, random.GetSeed(), 64), 48);
  Steps(gang, 1);
  EXPECT_EQ(gang.Strike(), CShaolinGang::kStruck);
  // Still on the net: no second strike.
  Steps(gang, 30);
  EXPECT_EQ(ball.kicks, 1);
  // A held ball neither strikes nor readies him.
  group->SetSurfaceName("grass");
  ball.holder = m_players[0].get();
  Steps(gang, 3);
  EXPECT_EQ(gang.Strike(), CShaolinGang::kStruck);
  ball.holder = nullptr;
  Steps(gang, 2);
  EXPECT_EQ(gang.Strike(), CShaolinGang::kReady);
  group->SetSurfaceName("goalnet");
  Steps(gang, 3);
  EXPECT_EQ(ball.kicks, 2);

  // Items forbidden: the strike still shoots the ball, throws nothing.
  ctx.itemsForbidden = true;
  Load(kTemple, "ShaolinGang");
  auto& bare = Npc<CShaolinGang>();
  group->SetSurfaceName("goalnet");
  const int kicks = ball.kicks, had = boxes.Size();
  const uint32_t seed = random.GetSeed();
  Steps(bare, 20);
  EXPECT_EQ(ball.kicks, kicks + 1);
  EXPECT_EQ(boxes.Size(), had);
  EXPECT_EQ(random.GetSeed(), seed);
}

// Two clients of each sample map, one rolling back every fifth frame: the
// same hash on every frame.
class SampleMaps : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleMaps, TwoClientsAgreeAcrossRollback) {
  const npctest::CInSourceTree inSource;
  ASSERT_TRUE(inSource.ok);
  const std::unique_ptr<CMapInfo> mapPtr = npctest::SampleMap(GetParam());
  const CMapInfo& map = *mapPtr;
  SMatchSetup setup;
  setup.ownId = 1;
  setup.mapId = 1;
  setup.fps = 60;
  setup.matchFrames = 40 * 60;
  setup.seed = 9;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 2 ? 0 : 1});
  struct Client {
    Client(const SMatchSetup& s, const CMapInfo* m) {
      builder.Context().mapInfo = m;
      mode.EnterMatch();
      ok = mode.CreateWorld(s, builder);
      mode.LinkScene();
    }
    CActorWorldBuilder builder;
    CGameModeBase mode{1};
    bool ok = false;
  };
  Client a(setup, &map), b(setup, &map);
  ASSERT_TRUE(a.ok && b.ok);
  auto* npcs = dynamic_cast<CMapNpcGroup*>(a.mode.World().FindActor(EMatchActorKind::MapNpcs, 0));
  ASSERT_NE(npcs, nullptr);
  EXPECT_EQ(static_cast<size_t>(npcs->Size()), map.m_mapNpcs.size());
  // Both maps' crowds sit with them (the temple's is the default pitch's).
  EXPECT_NE(a.mode.World().FindActor(static_cast<EMatchActorKind>(5), 0), nullptr);
  CActorInputGenerator gen(13);
  SMatchFrameInput input;
  for (uint32_t f = 1; f <= 900; ++f) {
    gen.Generate(a.mode.World(), f, input);
    StepFrame(a.mode, &input, true);
    if (f % 5 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 4; ++k) StepFrame(b.mode, nullptr, false);
      b.mode.RestoreMatchState();
    }
    StepFrame(b.mode, &input, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << GetParam() << " frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Npc, SampleMaps,
                         ::testing::Values("./Resource/map/beach/", "./Resource/map/temple/"));

}  // namespace
