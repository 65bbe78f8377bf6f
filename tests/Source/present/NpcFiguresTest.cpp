// The window's NPC bodies: every map of the embedded data shows each of its
// NPCs and spectators with a figure that has the bones its props and
// effects go on (no line about a missing model or bone), the props hang at
// their bones, and a mission NPC wears the items of its look and its team
// ring as its state says, also after a restore.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/npc/NpcFixtures.h"
#include "Source/npc/NpcTestKit.h"
#include "Engine/scene/BrelMath.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Appearance.h"
#include "actor/ActorGroup.h"
#include "data/ItemRecord.h"
#include "data/MapTable.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "mode/GameModeBase.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"
#include "npc/MexicoChief.h"
#include "npc/MissionNpc.h"
#include "npc/NpcBase.h"
#include "present/NpcFigures.h"
#include "present/NpcPresentation.h"
#include "npc/SandMan.h"
#include "npc/SlipBoy.h"
#include "npc/Spectators.h"
#include "NpcFiguresAccess.h"
#include "Source/npc/NpcAccess.h"

using namespace npctest;

namespace {

// Every NPC of the world's groups with its group's kind.
template <typename F>
void EachNpc(const CMatchWorld& world, F f) {
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const auto* g = dynamic_cast<const CActorGroup*>(&world.Actor(i));
    if (g == nullptr) continue;
    const auto kind = static_cast<int32_t>(g->Kind());
    if (kind != 5 && kind != 6 && kind != 8) continue;
    for (int k = 0; k < g->Size(); ++k) f(kind, *g->GetAt(k));
  }
}

void CheckBodies(const CMatchWorld& world, const CNpcPresentation& shown, int& count) {
  const CNpcFigures& figures = shown.Figures();
  EXPECT_EQ(figures.Problems(), std::vector<std::string>());
  EachNpc(world, [&](int32_t kind, const CCharacter& npc) {
    SCOPED_TRACE(npc.CharacterName() + " (" + npc.GetModelName().c_str() + ")");
    ++count;
    const BrelNode* body = figures.Body(kind, npc.GroupId());
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, &npc);  // the match's node stays without a model
    EXPECT_NEAR((body->GetPosition() - npc.Position()).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(body->IsRender(), npc.IsRender());
    std::vector<const char*> bones;
    CNpcFigures::AddBonesOf(npc, bones);
    for (const char* bone : bones) EXPECT_NE(figures.Bone(kind, npc.GroupId(), bone), nullptr) << bone;
    // It plays its NPC's animation when it has a motion for it.
    const auto* figure = dynamic_cast<const BrelModelNode*>(body);
    ASSERT_NE(figure, nullptr);
    if (!npc.AnimationName().empty() && figure->GetModel()->FindAnimation(npc.AnimationName())) {
      EXPECT_NE(figure->GetAnimation(BrelString(npc.AnimationName())), nullptr) << npc.AnimationName();
    }
    // The props at their bones.
    const auto propAt = [&](const char* model, const char* bone) {
      const BrelNode* prop = CNpcFiguresTestAccess::Prop(figures, kind, npc.GroupId(), model);
      ASSERT_NE(prop, nullptr) << model;
      EXPECT_EQ(prop->GetParent(), figures.Bone(kind, npc.GroupId(), bone)) << model;
      ASSERT_NE(dynamic_cast<const BrelModelNode*>(prop), nullptr);
      EXPECT_GT(prop->GetChildCount(), 0) << model;
    };
    // A spectator's waist turns with his waist angle.
    if (const auto* s = dynamic_cast<const CSpectatorBase*>(&npc); s != nullptr && !s->IsDog()) {
      const auto* waist = dynamic_cast<const BrelNode*>(figures.Bone(kind, npc.GroupId(), "shengti"));
      ASSERT_NE(waist, nullptr);
      EXPECT_NEAR(waist->GetMatrix().m[0][0], BrelMath::Cos(s->WaistAngle()), 1e-4f);
    }
    if (dynamic_cast<const CMexicoChief*>(&npc) != nullptr) propAt("Nme_goal", "biaopai");
    if (const auto* boy = dynamic_cast<const CSlipBoy*>(&npc)) propAt("Nhj06_slipboard", boy->BoardAt().c_str());
    if (const auto* sand = dynamic_cast<const CSandMan*>(&npc)) {
      const BrelNode* pile = CNpcFiguresTestAccess::Prop(figures, kind, npc.GroupId(), "bg02_moxige_shadui");
      ASSERT_NE(pile, nullptr);
      EXPECT_EQ(pile->IsRender(), sand->SandPileShown());
      EXPECT_GT(pile->GetChildCount(), 0);
    }
  });
}

// Each map of the table, and the test map: at the start and after a run
// in which the NPCs moved, changed states and came and went, shown on a
// client that predicts and rolls back (a restore may rebuild NPCs).
TEST_F(InSource, EveryMapShowsItsNpcsWithTheirBonesAndProps) {
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", maps, lists));
  std::unique_ptr<CMapInfo> sample = SampleMap();
  std::vector<std::pair<int32_t, const CMapInfo*>> runs;
  for (const auto& [id, entry] : maps) runs.emplace_back(id, nullptr);
  runs.emplace_back(1, sample.get());
  int shownNpcs = 0;
  for (const auto& [id, map] : runs) {
    SCOPED_TRACE("map " + std::to_string(id) + (map != nullptr ? " (test map)" : ""));
    const SMatchSetup setup = FourPlayerSetup(id, 5 + static_cast<uint32_t>(id));
    SNpcClient a(setup, map), b(setup, map);
    ASSERT_TRUE(a.ok && b.ok);
    BrelNode view("view");
    CNpcPresentation shown(&view, 60);
    shown.AfterStep(b.mode.World());
    CheckBodies(b.mode.World(), shown, shownNpcs);
    CActorInputGenerator gen(3);
    SMatchFrameInput input;
    for (uint32_t f = 1; f <= 600; ++f) {
      ASSERT_NO_FATAL_FAILURE(StepBoth(a, b, gen, f, input));
      shown.AfterStep(b.mode.World());
    }
    CheckBodies(b.mode.World(), shown, shownNpcs);
  }
  EXPECT_GT(shownNpcs, 0);
}

// Prepared before play, each NPC's figure and props are the ones its first
// step shows (read once, not made again then), and the sand pile stays
// hidden until a step places it.
TEST_F(InSource, PreparedFiguresAreTheOnesTheFirstStepShows) {
  std::map<int32_t, SMapEntry> maps;
  MapLists lists;
  ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", maps, lists));
  constexpr const char* kProps[] = {"Nme_goal", "Nhj06_slipboard", "bg02_moxige_shadui"};
  int prepared = 0;
  for (const auto& [id, entry] : maps) {
    SCOPED_TRACE("map " + std::to_string(id));
    SNpcClient c(FourPlayerSetup(id, 5 + static_cast<uint32_t>(id)));
    ASSERT_TRUE(c.ok);
    const CMatchWorld& world = c.mode.World();
    BrelNode view("view");
    CNpcPresentation shown(&view, 60);
    shown.Prepare(world);
    const CNpcFigures& figures = shown.Figures();
    std::map<std::pair<int32_t, int32_t>, std::vector<const BrelNode*>> made;
    EachNpc(world, [&](int32_t kind, const CCharacter& npc) {
      SCOPED_TRACE(npc.CharacterName());
      std::vector<const BrelNode*>& nodes = made[{kind, npc.GroupId()}];
      nodes.push_back(figures.Body(kind, npc.GroupId()));
      EXPECT_NE(nodes.back(), nullptr);
      for (const char* model : kProps) {
        nodes.push_back(CNpcFiguresTestAccess::Prop(figures, kind, npc.GroupId(), model));
        if (nodes.back() != nullptr && dynamic_cast<const CSandMan*>(&npc) != nullptr) EXPECT_FALSE(nodes.back()->IsRender());
      }
      ++prepared;
    });
    EXPECT_EQ(figures.Problems(), std::vector<std::string>());
    shown.AfterStep(world);
    EachNpc(world, [&](int32_t kind, const CCharacter& npc) {
      SCOPED_TRACE(npc.CharacterName());
      std::vector<const BrelNode*> now = {figures.Body(kind, npc.GroupId())};
      for (const char* model : kProps) now.push_back(CNpcFiguresTestAccess::Prop(figures, kind, npc.GroupId(), model));
      EXPECT_EQ(now, (made[{kind, npc.GroupId()}]));
    });
  }
  EXPECT_GT(prepared, 0);
}

// A figure that is missing, or lacks a bone, is named on the console once.
TEST_F(InSource, MissingFigureOrBoneIsReported) {
  SNpcClient c(FourPlayerSetup(2, 3));  // the beach map
  ASSERT_TRUE(c.ok);
  CCharacter* chief = c.Npcs()->FindByName("MexicoChief");
  ASSERT_NE(chief, nullptr);
  BrelNode parent("parent");
  CNpcFigures figures(parent);
  figures.Follow(6, *chief, 1);
  figures.Follow(6, *chief, 2);
  EXPECT_TRUE(figures.Problems().empty());
  // A mission NPC on a figure without the dressing bones.
  SActorContext& ctx = c.builder.Context();
  CNpcSpawnInfo spawn;
  spawn.ctx = &ctx;
  spawn.owner = c.Npcs();
  spawn.model = "npc_coach";
  spawn.typeName = "Coach";
  CMissionNPC bare(spawn);
  spawn.model = "no_such_figure";
  CMissionNPC none(spawn);
  for (uint32_t step = 3; step < 5; ++step) {
    figures.Follow(6, bare, step);
    figures.Follow(5, none, step);
  }
  const std::vector<std::string> want = {
      "NPC MissionNPC: model \"npc_coach\" has no bone \"top\"",
      "NPC MissionNPC: model \"npc_coach\" has no bone \"item\"",
      "NPC MissionNPC: model \"npc_coach\" has no bone \"shouzhiR7\"",
      "NPC MissionNPC: model \"npc_coach\" has no bone \"shangbiL\"",
      "NPC MissionNPC: model \"npc_coach\" has no bone \"shoesL\"",
      "NPC MissionNPC: model \"npc_coach\" has no bone \"shoesR\"",
      "NPC MissionNPC: no model \"no_such_figure\"",
  };
  EXPECT_EQ(figures.Problems(), want);
}

constexpr float kDt = 1.0f / 60.0f;

std::string Line(const char* command, const char* parameter) {
  return std::string("<script command=\"") + command + "\" parameter=\"" + parameter + "\" speed=\"0\"/>";
}

// Item records whose models are the embedded item files, and the loads
// given and given back.
class CTestItems : public IAppearanceItems {
 public:
  CTestItems() {
    Add(101, "./Resource/model/1_hair_01/1_hair_01.model");
    Add(102, "./Resource/model/1_top_01/1_top_01.model");
    Add(103, "./Resource/model/1_gloves_01/1_gloves_01.model");
  }
  const SItemRecord* Find(uint32_t id) const override {
    const auto it = m_records.find(id);
    return it != m_records.end() ? &it->second : nullptr;
  }
  static bool Load(const SItemRecord&) { return ++loads, true; }
  static bool Unload(const SItemRecord&) { return ++unloads, true; }
  static inline int loads = 0, unloads = 0;

 private:
  void Add(uint32_t id, const char* model) { m_records[id].Model = model; }
  std::map<uint32_t, SItemRecord> m_records;
};

// A mission's NPC in its mission NPC group: the coach's figure (the
// mission loads its own model), a side and a script.
class MissionNpcLook : public InSource {
 protected:
  void SetUp() override {
    InSource::SetUp();
    random.SetSeed(3);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ctx.ball = &ball;
    ctx.modeKind = 3;
    group = std::make_unique<CMapNpcGroup>(ctx);
    for (const int32_t team : {0, 1, -1}) {
      SMissionNpcSetup setup;
      setup.id = setup.actorId = 1000 + team;
      setup.team = team;
      group->Attach(Make("Ntr01", setup));
    }
    npc = dynamic_cast<CMissionNPC*>(group->GetAt(0));
    ASSERT_NE(npc, nullptr);
    CNpcFiguresTestAccess::SetItems(figures, items, &CTestItems::Load, &CTestItems::Unload);
  }
  // A mission NPC on a mission figure.
  std::unique_ptr<CMissionNPC> Make(const char* figure, const SMissionNpcSetup& setup) {
    CNpcSpawnInfo spawn;
    spawn.ctx = &ctx;
    spawn.owner = group.get();
    spawn.model = std::string("./Resource/character/npc/") + figure + ".model";
    spawn.typeName = figure;
    return std::make_unique<CMissionNPC>(spawn, setup);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < group->Size(); ++k) static_cast<CMapNpc*>(group->GetAt(k))->UpdateNpc(kDt);
      ++step;
      for (int k = 0; k < group->Size(); ++k) figures.Follow(6, *group->GetAt(k), step);
      figures.Sweep(step);
    }
  }
  // The bones the hung items are under, in hanging order.
  std::vector<std::string> HungAt() const {
    std::vector<std::string> at;
    if (const auto* hung = CNpcFiguresTestAccess::Hung(figures, 6, npc->GroupId()))
      for (const BrelHierarchy* h : *hung) at.push_back(h->GetParent() != nullptr ? h->GetParent()->GetName().c_str() : "");
    return at;
  }

  CMatchRandom random;
  CMatchWorld world{&random};
  SActorContext ctx;
  CRecordingBall ball;
  std::unique_ptr<CMapNpcGroup> group;
  CMissionNPC* npc = nullptr;
  BrelNode parent{"parent"};
  CNpcFigures figures{parent};
  CTestItems items;
  uint32_t step = 0;
};

// A ball a mission NPC holds is drawn at the "ball" bone of its own node
// (bind place 0, 1.1, 0.35), where the NPC stands and as it faces; an NPC
// that is not followed gives no place.
TEST_F(MissionNpcLook, HeldBallIsAtTheBallBoneWhereTheNpcStands) {
  BrelVec3 at(-7.0f, -7.0f, -7.0f);
  EXPECT_FALSE(figures.HeldBallAt(*npc, at));
  EXPECT_EQ(at.x, -7.0f);
  npc->Identity();
  npc->WTranslate(BrelVec3(3.0f, 0.0f, -2.0f));
  npc->RotateY(BrelMath::HALF_PI);
  npc->UpdateWorldMatrix();
  figures.Follow(6, *npc, ++step);
  ASSERT_EQ(figures.Body(6, npc->GroupId()), npc);
  ASSERT_TRUE(figures.HeldBallAt(*npc, at));
  EXPECT_NEAR(std::fabs(npc->Yaw()), BrelMath::HALF_PI, 1e-4f);
  const BrelVec3 want(3.0f + 0.35f * BrelMath::Sin(npc->Yaw()), 1.1f, -2.0f + 0.35f * BrelMath::Cos(npc->Yaw()));
  EXPECT_NEAR((at - want).Length(), 0.0f, 1e-4f);
}

TEST_F(MissionNpcLook, RingShowsTheSideUnderTheFeet) {
  Steps(1);
  const struct {
    int index;
    const char* ring;
  } cases[] = {{0, "play_teammate_blue"}, {1, "play_teammate_red"}, {2, nullptr}};
  for (const auto& c : cases) {
    const CCharacter& n = *group->GetAt(c.index);
    const CThrottledEffectNode* ring = figures.Ring(6, n.GroupId());
    if (c.ring == nullptr) {
      EXPECT_EQ(ring, nullptr);
      continue;
    }
    ASSERT_NE(ring, nullptr) << c.ring;
    EXPECT_EQ(std::string(ring->GetName().c_str()), c.ring);
    EXPECT_NEAR((ring->GetPosition() - (n.Position() + BrelVec3(0.0f, 0.01f, 0.0f))).Length(), 0.0f, 1e-5f);
    // Its own node carries the model: the ring is not on a bone.
    EXPECT_EQ(figures.Body(6, n.GroupId()), &n);
    EXPECT_EQ(ring->GetParent(), &parent);
  }
  // A hidden NPC hides its ring.
  npc->Hide(false);
  Steps(1);
  EXPECT_FALSE(figures.Ring(6, npc->GroupId())->IsRender());
}

TEST_F(MissionNpcLook, SetupHangsItsItemsAndARestoreShowsTheSavedLook) {
  Steps(1);
  EXPECT_EQ(CNpcFiguresTestAccess::Hung(figures, 6, npc->GroupId()), nullptr);
  EXPECT_TRUE(figures.Problems().empty());
  // Hair on the head, the top (the trousers are the same item), gloves in
  // the hand; no shoes.
  ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*npc, "<scripts>" + Line("SETUP", "101 0 102 102 0 0 0 0 103 0 0 0") + "</scripts>"));
  Steps(2);
  EXPECT_TRUE(npc->PlayerBody());
  EXPECT_EQ(HungAt(), (std::vector<std::string>{"top", "head", "shouzhiR7"}));
  CStateWriter saved;
  group->SaveState(saved);
  // A second look takes the first off.
  ASSERT_TRUE(CMissionNPCTestAccess::LoadScriptBuffer(*npc, "<scripts>" + Line("SETUP", "0 0 102 102 0 0 0 0 0 0 0 0") + "</scripts>"));
  Steps(2);
  EXPECT_EQ(HungAt(), (std::vector<std::string>{"top"}));
  CStateReader in(saved.Data(), saved.Size());
  ASSERT_TRUE(group->RestoreState(in));
  Steps(1);
  EXPECT_EQ(npc->LookIds()[kSlotAccHand], 103u);
  EXPECT_EQ(HungAt(), (std::vector<std::string>{"top", "head", "shouzhiR7"}));
  // The NPC gone: its items and ring go, every load given back.
  group.reset();
  figures.Sweep(++step);
  EXPECT_EQ(CNpcFiguresTestAccess::Hung(figures, 6, 1000), nullptr);
  EXPECT_EQ(CTestItems::loads, CTestItems::unloads);
  EXPECT_GT(CTestItems::loads, 0);
}

// The mission's set-up text dresses it from the start.
TEST_F(MissionNpcLook, SetupTextDressesFromTheStart) {
  SMissionNpcSetup setup;
  setup.look = u"0 0 102 102 0 0 0 0 103 0 0 0";
  const std::unique_ptr<CMissionNPC> pupil = Make("Nmb01", setup);
  EXPECT_TRUE(pupil->PlayerBody());
  figures.Follow(6, *pupil, ++step);
  const auto* hung = CNpcFiguresTestAccess::Hung(figures, 6, pupil->GroupId());
  ASSERT_NE(hung, nullptr);
  EXPECT_EQ(hung->size(), 2u);
  figures.Sweep(++step);
}

}  // namespace
