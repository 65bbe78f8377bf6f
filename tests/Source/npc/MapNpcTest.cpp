// Map NPCs: the registries, the group built from a map's NPC records, the
// ball-path test, the passers' state machine, and two clients' worlds with
// passers hash-identical across rollback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>

#include "actor/ActorWorldBuilder.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"
#include "npc/Passers.h"

namespace {

class InSource : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    m_oldDir = buf;
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(m_oldDir.c_str()), 0); }
  static std::unique_ptr<CMapInfo> SampleMap() {
    SMapLoadSetup load;
    load.levelKind = 2;
    load.fixedLevel = 2;
    load.gameModeKind = 1;
    load.mapFolder = "./Resource/map/npc_sample/";
    load.settingsPath = "./Resource/map/default/xml/setting.xml";
    return std::make_unique<CMapInfo>(load);
  }
  std::string m_oldDir;
};

MapNpcRecord PasserRecord(const char* file, float x, float z) {
  MapNpcRecord r;
  r.name = "Passers";
  r.model = "m";
  r.group = "Passers";
  r.position[0] = x;
  r.position[2] = z;
  r.external = file;
  return r;
}

std::string StateOf(const CCharacter& c) {
  const CAction* a = c.GetAction(0);
  return a != nullptr ? a->GetName() : "";
}

TEST(NpcRegistries, LookUpByExactName) {
  CNpcSpawnInfo spawn;
  EXPECT_TRUE(MapNpcRegistry().Has("Passers"));
  for (const char* name : {"passers", "CarTask_HR", "", "Passers "}) EXPECT_FALSE(MapNpcRegistry().Has(name)) << name;
  EXPECT_EQ(MapNpcRegistry().Create("CarTask_HR", spawn), nullptr);
  EXPECT_EQ(CarTaskRegistry().Create("Passers", SCarTaskParams{}), nullptr);
  // The first registration of a name stays.
  EXPECT_FALSE(MapNpcRegistry().Register("Passers", nullptr));
  EXPECT_TRUE(MapNpcRegistry().Has("Passers"));

  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({PasserRecord("", 0.0f, 0.0f)});
  ASSERT_EQ(group.Size(), 1);
  CActionList& list = *group.GetAt(0);
  for (const char* name : {"PassersStand", "PassersWalk", "PassersWait"}) {
    CAction* a = MapNpcActionRegistry().Create(name, &list);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(std::string(a->GetName()), name);
    delete a;
  }
  // A player action means nothing here.
  for (const char* name : {"FallOver", "passersstand"}) EXPECT_EQ(MapNpcActionRegistry().Create(name, &list), nullptr);
}

TEST(NpcStringMap, GetOrCreateKeepsOneEntryPerKey) {
  CStringMap m;
  EXPECT_EQ(m.Find("grass"), -1);
  EXPECT_EQ(m.GetOrCreate("grass"), "");
  m.GetOrCreate("grass") = "SleepMonkKongfu";
  EXPECT_EQ(m.GetOrCreate("grass"), "SleepMonkKongfu");
  EXPECT_EQ(m.Size(), 1);
  EXPECT_EQ(m.Find("grass"), 0);
  EXPECT_EQ(CStringMap::Hash("ab"), 119u * 'a' + 120u * 'b');
}

TEST_F(InSource, GroupFromMapRecordsAndPlacements) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  ASSERT_EQ(map->m_mapNpcs.size(), 3u);
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs(map->m_mapNpcs);
  group.CreateCarTasks(map->m_mapTaskNames);
  EXPECT_EQ(group.Size(), 2);         // the unknown type is skipped
  EXPECT_EQ(group.CarTaskCount(), 0);  // so is the unknown task
  group.StartCarTasks();
  auto* lead = dynamic_cast<CPassers*>(group.GetAt(0));
  auto* second = dynamic_cast<CPassers*>(group.GetAt(1));
  ASSERT_TRUE(lead && second);
  EXPECT_EQ(lead->GroupName(), "Passers");
  EXPECT_EQ(lead->Path().size(), 2u);
  EXPECT_EQ(lead->DropPool(), (std::vector<int32_t>{1000, 1000, 3000}));  // Ratio 0 left out
  EXPECT_EQ(lead->DropDelayFrames(), 30);
  EXPECT_EQ(lead->DropDivisor(), 2);
  EXPECT_TRUE(lead->Leading());
  EXPECT_EQ(second->PasserBit(), 8u);
  EXPECT_EQ(second->DropDivisor(), 0);
  EXPECT_EQ(group.PassersAll(), 9u);
  EXPECT_EQ(group.PassersWaiting(), 9u);
  EXPECT_EQ(StateOf(*lead), "PassersStand");

  // The first member of the type is placed; an absent type changes nothing.
  EXPECT_TRUE(group.SummonNpc("Passers", BrelVec3(3.0f, 0.0f, 4.0f), 0.0f, 7, 7000));
  EXPECT_EQ(lead->PlaceId(), 7000);
  EXPECT_EQ(lead->PlaceTargetId(), 7);
  EXPECT_EQ(second->PlaceId(), 0);
  EXPECT_FALSE(group.SummonNpc("BigMama", BrelVec3(), 0.0f, -1, 7000));
  lead->Hide(false);
  EXPECT_EQ(lead->PlaceId(), 0);
  EXPECT_EQ(lead->PlaceTargetId(), -1);
  group.NotifyNpcs(-1);
  CMapNpcGroup empty(ctx);
  empty.NotifyNpcs(1);

  // A record for the second half that the file lacks reads as zeros.
  CNpcInfo info;
  info.GetPlacement(BrelString("First")).angle = 1.0f;
  EXPECT_EQ(info.GetPlacement(BrelString("Second")).angle, 0.0f);
  EXPECT_NE(info.FindPlacement(BrelString("Second")), nullptr);
}

TEST_F(InSource, SpawnTextsAreBounded) {
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  MapNpcRecord r = PasserRecord("", 0.0f, 0.0f);
  r.model = std::string(1000, 'm');
  CNpcSpawnInfo spawn;
  spawn.Set(ctx, &group, r);
  EXPECT_EQ(spawn.model.size(), 255u);
  EXPECT_EQ(spawn.typeName, "Passers");
}

TEST(NpcBallPath, CylinderHits) {
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({PasserRecord("", 0.0f, 0.0f)});
  const auto& npc = *static_cast<CNpcBase*>(group.GetAt(0));
  struct Case {
    BrelVec3 from, to;
    bool hit;
    float t;
  } cases[] = {
      {{-2.0f, 0.5f, 0.0f}, {2.0f, 0.6f, 0.0f}, true, 0.325f},   // through the body
      {{-2.0f, 0.5f, 1.0f}, {2.0f, 0.6f, 1.0f}, false, 0.0f},    // passes beside (radius 0.7)
      {{-2.0f, 2.0f, 0.0f}, {2.0f, 2.1f, 0.0f}, false, 0.0f},    // above the band
      {{-2.0f, 0.5f, 0.0f}, {-1.0f, 0.6f, 0.0f}, false, 0.0f},   // stops short
      {{0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, false, 0.0f},    // straight down: no horizontal travel
      {{-2.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 0.0f}, false, 0.0f},    // level, not at height 0
      {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, true, 0.325f},   // level at height 0
  };
  for (const Case& c : cases) {
    float t = -1.0f;
    EXPECT_EQ(npc.IntersectBallPath(c.from, c.to, t), c.hit) << c.from.x << " " << c.from.y << " " << c.from.z;
    if (c.hit) EXPECT_NEAR(t, c.t, 1e-3f);
  }
}

// A passer steps through Stand, Walk and Wait; the leader waits at its end
// until the slower passer arrives, then both stand together.
TEST_F(InSource, PassersKeepStep) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs(map->m_mapNpcs);
  CCharacter& lead = *group.GetAt(0);
  CCharacter& second = *group.GetAt(1);
  struct Row {
    int step;
    const char* lead;
    const char* second;
  };
  // Stand for 150 steps, then walk: 5 units at 0.05 (less the 0.5 arrival
  // radius) for the leader, 16 for the second passer.
  const Row rows[] = {{1, "PassersStand", "PassersStand"}, {150, "PassersStand", "PassersStand"},
                      {153, "PassersWalk", "PassersWalk"},  {260, "PassersWait", "PassersWalk"},
                      {400, "PassersWait", "PassersWalk"},  {480, "PassersStand", "PassersStand"}};
  int step = 0;
  for (const Row& r : rows) {
    for (; step < r.step; ++step)
      for (int i = 0; i < group.Size(); ++i) static_cast<CMapNpc*>(group.GetAt(i))->UpdateNpc(1.0f / 60.0f);
    EXPECT_EQ(StateOf(lead), r.lead) << "step " << r.step;
    EXPECT_EQ(StateOf(second), r.second) << "step " << r.step;
  }
  // The second leg of the second passer starts at its second point.
  EXPECT_EQ(static_cast<CPassers&>(second).StartPoint(), 1);
  EXPECT_NEAR(static_cast<CPassers&>(lead).Position().x, -11.0f, 1e-3f);
}

TEST_F(InSource, TwoClientsWithPassersAgreeAcrossRollback) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  SMatchSetup setup;
  setup.ownId = 1;
  setup.mapId = 1;
  setup.fps = 60;
  setup.matchFrames = 40 * 60;
  setup.seed = 7;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 2 ? 0 : 1});
  struct Client {
    explicit Client(const SMatchSetup& s, const CMapInfo* m) {
      builder.Context().mapInfo = m;
      mode.EnterMatch();
      ok = mode.CreateWorld(s, builder);
      mode.LinkScene();
    }
    CActorWorldBuilder builder;
    CGameModeBase mode{1};
    bool ok = false;
  };
  Client a(setup, map.get()), b(setup, map.get());
  ASSERT_TRUE(a.ok && b.ok);
  CMapNpcGroup* npcs = nullptr;
  if (auto* g = dynamic_cast<CMapNpcGroup*>(a.mode.World().FindActor(EMatchActorKind::MapNpcs, 0))) npcs = g;
  ASSERT_NE(npcs, nullptr);
  ASSERT_EQ(npcs->Size(), 2);
  CActorInputGenerator gen(11);
  SMatchFrameInput input;
  std::set<std::string> states;
  for (uint32_t f = 1; f <= 700; ++f) {
    gen.Generate(a.mode.World(), f, input);
    a.mode.StepFrame(&input, true);
    if (f % 5 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 4; ++k) b.mode.StepFrame(nullptr, false);
      b.mode.RestoreMatchState();
    }
    b.mode.StepFrame(&input, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
    states.insert(StateOf(*npcs->GetAt(0)));
  }
  for (const char* s : {"PassersStand", "PassersWalk", "PassersWait"}) EXPECT_TRUE(states.count(s)) << s;
}

}  // namespace
