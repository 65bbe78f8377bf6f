// The embedded default map loaded into a world: collision map, scene,
// formations, trigger and ground contacts, root motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "InSourceDir.h"
#include <unistd.h>

#include <memory>
#include <string>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "Engine/scene/BrelPhyResource.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "data/MapTable.h"
#include "game/GameMap.h"
#include "game/MapInfo.h"
#include "MapInfoAccess.h"
#include "game/MapObjects.h"
#include "game/MatchResourceGroups.h"
#include "game/GameCamera.h"
#include "game/MatchWorld.h"
#include "game/MaterialTable.h"
#include "game/ThrottledEffectNode.h"
#include "game/ScriptActor.h"
#include "Source/game/StandInFigure.h"
#include "Source/game/TestRandom.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The client runs in its installation folder; here that is the repository.
class EmbeddedMap : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    // The map table of the embedded data set.
    MapLists lists;
    ASSERT_TRUE(LoadMaps("./Resource/1033/maps.xml", m_maps, lists));
    Load(1);
    ASSERT_EQ(m_map->m_mapFolder, "./Resource/map/default/");
  }
  void TearDown() override {
    Unload();
    InSourceDir::TearDown();
  }
  // A map of the table into a world, as a match builds it.
  void Load(int32_t mapId) {
    SMapLoadSetup s;
    s.mapId = mapId;
    s.levelKind = 3;
    s.UseMapTable(m_maps);
    s.random = &m_random;
    m_map = std::make_unique<CMapInfo>(s);
    CMatchResourceGroups::LoadResourceGroups(*m_map, "./Resource/1033");
    m_world = std::make_unique<BrelNode>("world");
    m_gameMap = new CGameMap(m_map->m_templateName.c_str(), m_map->m_collisionName.c_str(), m_map->m_sceneInfo);
    m_world->AddChild(m_gameMap);
  }
  // Each goal of every map of the table, loaded in turn: its gate, the way
  // out of its mouth onto the pitch and the way across it.
  template <class Each>
  void ForEachGoalOfEveryMap(Each each) {
    for (const auto& [mapId, entry] : m_maps) {
      Unload();
      Load(mapId);
      SCOPED_TRACE("map " + std::to_string(mapId) + " " + std::string(entry.Location));
      m_world->Update(0.0f, true, true);
      ASSERT_EQ(m_map->m_goalGates.size(), 2u);
      for (const GoalGateRecord& gate : m_map->m_goalGates) {
        const BrelVec3 in = BrelVec3(gate.direction.x, 0.0f, gate.direction.z).Normalized();
        each(gate, in, BrelVec3(-in.z, 0.0f, in.x));
      }
    }
  }
  void Unload() {
    m_world.reset();
    m_gameMap = nullptr;
    CMatchResourceGroups::UnloadResourceGroups();
    BrelResourceGroupManager::GetSingleton().DestroyResourceGroup("GoalKeeper");
    BrelPhyResourceManager::GetSingleton().RemoveAll();
    BrelModelManager::GetSingleton().RemoveAll();
  }

  // The contact names of a shape against the map at a layer.
  std::vector<std::string> Names(int32_t layer, const BrelPhyBaseGeom& shape, BrelTriColResBuf& out) {
    const BrelSharedPtr<BrelPhyMap>& phy = m_gameMap->GetPhyMap(layer);
    std::vector<std::string> names;
    if (!phy) return names;
    phy->Collide(shape, out);
    for (int i = 0; i < out.GetCount(); ++i) names.push_back(out.GetData(i)->name);
    return names;
  }

  SeededRandom m_random{7};
  std::map<int32_t, SMapEntry> m_maps;
  std::unique_ptr<CMapInfo> m_map;
  std::unique_ptr<BrelNode> m_world;
  CGameMap* m_gameMap = nullptr;
};

}  // namespace

TEST_F(EmbeddedMap, LoadsDescriptionSceneAndCollision) {
  EXPECT_EQ(m_map->m_mapName, "default");
  ASSERT_EQ(m_map->m_goalGates.size(), 2u);
  EXPECT_EQ(m_map->m_goalKeeperLocations.size(), 2u);
  EXPECT_EQ(m_map->m_goalKeeperInfos[0].m_model, "gk_default");
  EXPECT_EQ(m_map->m_teamLocations[0].GetCount(), 9);
  EXPECT_EQ(m_map->m_teamLocations[1].GetCount(), 9);
  EXPECT_EQ(m_map->m_spectatorLocations.size(), 6u);
  EXPECT_EQ(m_map->m_itemDropList, (std::vector<uint32_t>{6001, 6001, 6001, 6002, 6002, 6003, 6004}));
  EXPECT_EQ(m_map->m_bgmFile, "bgm_stadium");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(m_map->m_sceneCameras[i].defined) << i;
  EXPECT_FLOAT_EQ(m_map->m_settingValues[0], 9.8f * 0.00027777778f);  // the global default gravity
  EXPECT_EQ(m_map->m_settingValues[10], 5000.0f);

  // The map node: collision map, stadium, prototypes and objects.
  const BrelSharedPtr<BrelPhyMap>& phy = m_gameMap->GetPhyMap(-1);
  ASSERT_TRUE(phy);
  EXPECT_GT(phy->GetTriangleCount(), 20);
  BrelNode* stadium = m_gameMap->GetSubNode("stadium");
  ASSERT_NE(stadium, nullptr);
  ASSERT_NE(stadium->GetSubNode("ground"), nullptr);
  EXPECT_EQ(stadium->GetSubNode("ground")->GetRenderState(4), 1u);
  // The stands are objects of their own, Transparent with their boxes:
  // the cameras fade them (and the board) when they hide the view.
  EXPECT_EQ(stadium->GetSubNode("stands"), nullptr);
  ASSERT_EQ(m_gameMap->GetTransparentActors().size(), 5u);
  for (const char* name : {"stand0", "stand1", "stand2", "stand3", "board0"}) {
    auto* stand = dynamic_cast<CScriptActor*>(m_gameMap->FindObject(name));
    ASSERT_NE(stand, nullptr) << name;
    BrelVec3 lo, hi;
    EXPECT_TRUE(stand->GetLocalBounds(true, lo, hi)) << name;
    EXPECT_NE(std::find(m_gameMap->GetTransparentActors().begin(), m_gameMap->GetTransparentActors().end(), stand),
              m_gameMap->GetTransparentActors().end())
        << name;
  }
  auto* near = dynamic_cast<CScriptActor*>(m_gameMap->FindObject("stand0"));
  EXPECT_NEAR(near->GetPosition().z, 14.6f, 1e-5f);
  EXPECT_FALSE(m_gameMap->GetResourceNode()->IsRender());
  ASSERT_NE(m_gameMap->FindNodeByName("corner_flag"), nullptr);
  EXPECT_EQ(m_gameMap->FindNodeByName(""), nullptr);

  // Every model a placed object shows has triangles to draw (the flags
  // the missions' gates are must be seen).
  BrelNode* prototypes = m_gameMap->GetResourceNode();
  for (int i = 0; i < prototypes->GetChildCount(); ++i) {
    const auto* model = dynamic_cast<const CMapModelObject*>(prototypes->GetChild(i));
    if (model == nullptr) continue;
    SCOPED_TRACE(model->GetName());
    ASSERT_TRUE(model->GetModel());
    size_t indices = 0;
    for (const auto& mesh : model->GetModel()->GetMeshes())
      if (mesh.geometry) indices += mesh.geometry->indices.size();
    EXPECT_GT(indices, 0u);
  }

  auto* flag = dynamic_cast<CScriptActor*>(m_gameMap->FindObject("flag3"));
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetID(), 4);
  EXPECT_EQ(flag->GetPrototype(), m_gameMap->FindNodeByName("corner_flag"));
  EXPECT_EQ(flag->GetParent()->GetName(), "flags");
  EXPECT_NEAR(flag->GetPosition().x, 21.8f, 1e-5f);
  EXPECT_NEAR(flag->GetPosition().z, -12.8f, 1e-5f);
  auto* area = dynamic_cast<CMapAreaObject*>(m_gameMap->FindObject("goal_area1"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetParent(), m_gameMap);
  EXPECT_NE(area->GetPrototype(), nullptr);
  EXPECT_EQ(m_gameMap->GetTransparentActors().size(), 5u);  // the four stands and the board

  // The flag prototype's animation loops; an update moves the world caches.
  m_world->Update(kStep, false, true);
  EXPECT_NEAR(area->GetWorldMatrix().GetTranslation().x, 19.0f, 1e-5f);
  BrelAnimationController* wave = m_gameMap->FindNodeByName("corner_flag")->GetAnimation("flag_wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(wave->IsLoop());
  EXPECT_FLOAT_EQ(wave->GetTime(), 0.5f);

  // The layer mask stays as last set.
  m_gameMap->GetPhyMap(8);
  m_gameMap->GetPhyMap(1);
  EXPECT_EQ(phy->GetCollideLayer(), 1);
}

TEST_F(EmbeddedMap, PlayersArePlacedByFormationForEachHalf) {
  // 3 against 3: team 0 in slots 0, 2, 4 (rows 0, 1, 2), team 1 in 1, 3, 5
  // (two in row 0, one in row 2).
  m_map->BuildMatchPlayerList({{0, {0, 0, 0}}, {1, {1, 1, 0}}, {2, {0, 2, 1}},
                               {3, {1, 3, 0}}, {4, {0, 4, 2}}, {5, {1, 5, 2}}});
  m_map->ApplyHalf("First");
  const auto& list = m_map->m_playerList;
  // Code 111 for team 0: cells 1, 3 and 8; code 201 for team 1: cells 0, 2, 7.
  EXPECT_EQ(list[0].m_position, BrelVec3(-3, 0, 0));
  EXPECT_EQ(list[2].m_position, BrelVec3(-9, 0, 6));
  EXPECT_EQ(list[4].m_position, BrelVec3(-15, 0, -6));
  EXPECT_EQ(list[1].m_position, BrelVec3(3, 0, -6));
  EXPECT_EQ(list[3].m_position, BrelVec3(3, 0, 6));
  EXPECT_EQ(list[5].m_position, BrelVec3(15, 0, 0));
  EXPECT_FLOAT_EQ(list[0].m_angle, BrelMath::PI * 0.5f);
  EXPECT_FLOAT_EQ(list[1].m_angle, BrelMath::PI * 1.5f);
  // Every team-0 player starts in its own half, every team-1 player in the other.
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(list[slot].m_position.x < 0.0f, slot % 2 == 0) << slot;

  EXPECT_EQ(CMapInfoTestAccess::GoalPosition(*m_map, 0), BrelVec3(-20, 0, 0));
  EXPECT_EQ(m_map->m_goalGates[0].postA, BrelVec3(-20, 0, 2));
  EXPECT_EQ(m_map->m_goalGates[0].postB, BrelVec3(-20, 0, -2));
  EXPECT_EQ(m_map->m_goalKeeperLocations[0].m_position.x, -19.2f);

  m_map->ApplyHalf("Half");
  EXPECT_EQ(list[0].m_position.z, 12.0f);
  EXPECT_EQ(list[1].m_position.z, -12.0f);

  m_map->ApplyHalf("Second");
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(list[slot].m_position.x > 0.0f, slot % 2 == 0) << slot;
  EXPECT_EQ(CMapInfoTestAccess::GoalPosition(*m_map, 0), BrelVec3(20, 0, 0));
  EXPECT_EQ(m_map->m_goalKeeperLocations[0].m_position.x, 19.2f);
}

TEST_F(EmbeddedMap, GroundTriggersAndMaterials) {
  CMaterialTable materials;
  ASSERT_TRUE(materials.LoadMaterials(m_map->m_materialFile.c_str()));
  EXPECT_TRUE(materials.HasMaterial("Default"));

  // A ball resting on the pitch touches the ground, material grass.
  auto sphere = BrelPhyGeomCreator::CreateSphere(0.2f);
  sphere->SetPosition(BrelVec3(2, 0.19f, -1));
  BrelTriColResBuf out(8);
  EXPECT_EQ(Names(1, *sphere, out), (std::vector<std::string>{"pitch"}));
  const BrelTriColData* ground = out.GetData(0);
  EXPECT_EQ(ground->material, "grass");
  EXPECT_NEAR(ground->normal.y, -1.0f, 1e-6f);
  EXPECT_NEAR(ground->depth, 0.01f, 1e-5f);
  EXPECT_FLOAT_EQ(materials.GetMaterial(ground->material).frictionCoeff, 0.6f);
  // Walls and triggers are not ground.
  sphere->SetPosition(BrelVec3(-20, 1, 0));
  EXPECT_TRUE(Names(1, *sphere, out).empty());

  // A shot through the goal mouth crosses the "hit" trigger and that gate's
  // mission target "hit_1", one past the post a "miss" trigger, one over the
  // crossbar a "miss".
  auto shot = BrelPhyGeomCreator::CreateSegment(BrelVec3(-19.5f, 1, -0.5f), BrelVec3(-20.5f, 1, -0.5f));
  EXPECT_EQ(Names(4, *shot, out), (std::vector<std::string>{"hit", "hit_1"}));
  auto wide = BrelPhyGeomCreator::CreateSegment(BrelVec3(19.6f, 1, -2.6f), BrelVec3(20.4f, 1, -2.6f));
  EXPECT_EQ(Names(4, *wide, out), (std::vector<std::string>{"miss"}));
  auto high = BrelPhyGeomCreator::CreateSegment(BrelVec3(-19.5f, 3, 0), BrelVec3(-20.5f, 3, 0));
  EXPECT_EQ(Names(4, *high, out), (std::vector<std::string>{"miss"}));
  // The ball's own mask (-5) sees the net behind the mouth, never the triggers.
  auto deep = BrelPhyGeomCreator::CreateSegment(BrelVec3(-19.5f, 1, -0.5f), BrelVec3(-21.8f, 1, -0.5f));
  EXPECT_EQ(Names(-5, *deep, out), (std::vector<std::string>{"goalnet"}));
}

TEST_F(EmbeddedMap, CharacterModelsAndRootMotion) {
  BrelModelNode ball("ball");
  EXPECT_NE(ball.GetSubHierarchy("Origin"), nullptr);
  EXPECT_NE(ball.GetSubHierarchy("ball"), nullptr);
  BrelModelNode keeper(m_map->m_goalKeeperInfos[0].m_model);
  ASSERT_NE(keeper.GetSubHierarchy("Origin"), nullptr);
  BrelAnimationController* idle = keeper.CreateAnimation("GK_noaction");
  EXPECT_FLOAT_EQ(idle->GetTimeMax(), 60.0f);

  // Running: the origin goes 2 along z in 20 animation frames; 60 steps
  // of 1/60 s at speed 1 are 30 frames: one and a half cycles, z = 3.
  BrelModelNode player("player");
  ASSERT_TRUE(player.LinkOrigin("PlayerOrigin", "XZ"));
  BrelAnimationController* run = player.CreateAnimation("Running");
  ASSERT_FLOAT_EQ(run->GetTimeMax(), 20.0f);
  run->Loop(true)->Play(0.0f);
  for (int i = 1; i <= 60; ++i) {
    player.Update(kStep, false, true);
    const float frames = 0.5f * static_cast<float>(i);
    const float expected = frames <= 20.0f ? frames * 0.1f : 2.0f + (frames - 20.0f) * 0.1f;
    ASSERT_NEAR(player.GetPosition().z, expected, 1e-4f) << "step " << i;
    ASSERT_EQ(player.GetPosition().x, 0.0f);
    ASSERT_EQ(player.GetPosition().y, 0.0f);
  }

  // A kick plays once and stops at its end.
  BrelModelNode kicker("player");
  kicker.LinkOrigin("PlayerOrigin", "XZ");
  BrelAnimationController* kick = kicker.CreateAnimation("KickBall");
  kick->Loop(false)->Play(0.0f);
  for (int i = 0; i < 60; ++i) kicker.Update(kStep, false, true);
  EXPECT_TRUE(kick->IsStop());
  EXPECT_NEAR(kicker.GetPosition().z, 0.4f, 1e-5f);
}

namespace {

// Where the own player stands by the end stand on the camera's side: as far
// from its inner face (x = 22.2) as the pitch's own length allows.
constexpr float kByTheEnd = 19.0f;

// The team-side camera over the embedded map's stands, with the own player
// and the ball at the centre spot.
struct SStandsCamera {
  explicit SStandsCamera(CGameMap& map, BrelNode& root) : map(map) {
    own = static_cast<StandInFigure*>(world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, 7, 0, BrelVec3{})));
    ball = static_cast<StandInFigure*>(world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Ball, 0, -1, BrelVec3{})));
    host.world = &world;
    host.ownId = 7;
    camera.SetActive(true);
    camera.SetTarget(own, false);
    map.AddOccludersTo(camera);
    root.Update(0.0f, true, true);
    Settle();
    // Where the camera stands, seen from the centre spot: behind one goal,
    // looking along the pitch (x), the end stand there between them.
    side = camera.GetWorldPosition().x > 0.0f ? 1.0f : -1.0f;
    nearStand = side > 0.0f ? "stand3" : "stand2";
    farStand = side > 0.0f ? "stand2" : "stand3";
  }
  void Settle() {
    for (int i = 0; i < 200; ++i) camera.Update(0.0f, false, true);
  }
  float Alpha(const char* name) const { return dynamic_cast<CScriptActor*>(map.FindObject(name))->GetColor().a; }
  // The stands other than `faded` solid, `faded` (when given) faded.
  void ExpectFaded(const char* faded) const {
    for (const char* name : {"stand0", "stand1", "stand2", "stand3"})
      EXPECT_FLOAT_EQ(Alpha(name), faded && std::string(name) == faded ? 0.2f : 1.0f) << name;
  }
  CGameMap& map;
  CMatchWorld world;
  CWorldCameraHost host;
  CTeamSideCamera camera{&host};
  StandInFigure* own = nullptr;
  StandInFigure* ball = nullptr;
  float side = 1.0f;
  const char* nearStand = nullptr;
  const char* farStand = nullptr;
};

// The team-side camera on the embedded map: a stand between it and the own
// player fades (it would hide him), the stands out of the way stay solid,
// and once the map is taken off the list the camera fades nothing of it.
TEST_F(EmbeddedMap, TheStandInFrontOfTheOwnPlayerFades) {
  SStandsCamera v(*m_gameMap, *m_world);
  ASSERT_EQ(v.camera.Occluders().size(), 5u);
  // At the centre spot nothing is in the way.
  v.ExpectFaded(nullptr);
  // Near the camera's end the stand there hides him: it fades.
  v.own->at = BrelVec3(kByTheEnd * v.side, 0.0f, 4.0f);
  v.Settle();
  v.ExpectFaded(v.nearStand);
  // Off the list the stands are solid again and stay so.
  m_gameMap->RemoveOccludersFrom(v.camera);
  EXPECT_TRUE(v.camera.Occluders().empty());
  EXPECT_FLOAT_EQ(v.Alpha(v.nearStand), 1.0f);
  v.Settle();
  EXPECT_FLOAT_EQ(v.Alpha(v.nearStand), 1.0f);
}

// What the camera shows besides its pivot: with the camera on the ball (the
// focus key's "Ball") the stand in front of the own player fades as he
// walks under it, and with the camera on him the stand in front of the
// ball; at the far end, the far stand behind either stays solid.
TEST_F(EmbeddedMap, TheStandInFrontOfTheBallOrTheOwnPlayerFadesWhateverTheCameraFollows) {
  SStandsCamera v(*m_gameMap, *m_world);
  struct Case {
    StandInFigure* followed;  // the camera's target, at the centre spot
    StandInFigure* away;      // the other, near an end or away from it
  };
  for (const Case& c : {Case{v.ball, v.own}, Case{v.own, v.ball}}) {
    SCOPED_TRACE(c.followed == v.ball ? "camera on the ball" : "camera on the own player");
    v.camera.SetTarget(c.followed, false);
    c.followed->at = c.away->at = BrelVec3{};
    v.Settle();
    v.ExpectFaded(nullptr);
    // The camera on a target eight from the middle toward its end, so
    // that it stands behind the end stand: the stand fades for the other
    // by the end wall beside the goal, and for nobody when he is at the far
    // end.
    c.followed->at = BrelVec3(8.0f * v.side, 0.0f, 0.0f);
    c.away->at = BrelVec3(-kByTheEnd * v.side, 0.0f, 4.0f);
    v.Settle();
    v.ExpectFaded(nullptr);
    c.away->at = BrelVec3(21.0f * v.side, 0.0f, 4.0f);
    v.Settle();
    v.ExpectFaded(v.nearStand);
    c.away->at = BrelVec3(-kByTheEnd * v.side, 0.0f, 4.0f);
    v.Settle();
    v.ExpectFaded(nullptr);
  }
}

// With the own player by the camera's end, at the wheel's distance and
// rolled back to its furthest, the team-side camera keeps the settings'
// view on him: it backs off over the stand there (standing in none, the
// stands being lower than it), he stays in the picture's middle, and the
// stand between them fades, as does whatever stands over the ground its
// lower band shows. Walking to and fro by the stand changes nothing of
// the view but its pivot (the camera stepping in and out, or up and down,
// with him was the view swinging at each run), and a notch of the wheel
// still moves it.
TEST_F(EmbeddedMap, TheTeamSideCameraKeepsItsViewByTheEndStand) {
  SStandsCamera v(*m_gameMap, *m_world);
  for (float zoom : {-20.0f, -30.0f})
    for (float along : {-4.0f, 4.0f}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", along " << along);
      v.camera.SetZoomDistance(zoom);
      v.own->at = BrelVec3(kByTheEnd * v.side, 0.0f, along);
      v.Settle();
      EXPECT_NEAR(v.camera.m_fDistance, zoom, 1e-3f);
      EXPECT_NEAR(v.camera.m_fPitch, 25.0f * BrelMath::M_DEG2RAD, 1e-4f);
      const BrelVec3 eye = v.camera.GetWorldPosition();
      for (const SCameraOccluder& o : v.camera.Occluders())
        EXPECT_FALSE(BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix()).Contains(eye)) << o.node->GetName();
      const BrelVec4 feet = v.camera.GetViewProjection().Transform(BrelVec4(v.own->at, 1.0f));
      EXPECT_NEAR(feet.x / feet.w, 0.0f, 0.02f);
      EXPECT_NEAR(feet.y / feet.w, 0.0f, 0.02f);
      for (const BrelNode* over : {v.camera.OccluderBefore(v.own->at), v.camera.OccluderOverGround()})
        if (over) EXPECT_LT(over->GetColor().a, 1.0f) << over->GetName();
    }
  v.camera.SetZoomDistance(-30.0f);
  const float spots[2] = {11.5f, kByTheEnd};
  v.own->at = BrelVec3(spots[0] * v.side, 0.0f, 0.0f);
  v.Settle();
  const float height = v.camera.GetWorldPosition().y;
  for (int step = 0; step < 240; ++step) {
    v.own->at = BrelVec3(spots[(step / 8) % 2] * v.side, 0.0f, 0.0f);
    v.camera.Update(0.0f, false, true);
    ASSERT_NEAR(v.camera.m_fDistance, -30.0f, 1e-3f) << step;
    ASSERT_NEAR(v.camera.GetWorldPosition().y, height, 1e-3f) << step;
  }
  v.camera.StepZoom(1);
  v.Settle();
  EXPECT_NEAR(v.camera.m_fDistance, -28.0f, 1e-3f);
}

// A run round the embedded pitch at a sprint, smoothing on: by the end
// stand behind the camera, past his own goal line beside the goal, along
// both touchlines and back through the middle. The picture neither swings
// nor zooms: distance, pitch and yaw stay the settings' and the eye at its
// one height, it moves no further in a step than he runs (a jump of the
// picture moved the ground under a held pointer), and he stays inside it,
// over the HUD's bottom bars; every stand between the camera and him fades.
// (The ball lies far off: near him the view would frame it too.)
TEST_F(EmbeddedMap, ARunRoundThePitchKeepsTheOwnPlayerInOneSteadyView) {
  SStandsCamera v(*m_gameMap, *m_world);
  v.ball->at = BrelVec3(0.0f, 0.0f, 300.0f);
  const float s = v.side;
  const BrelVec3 corners[] = {{0, 0, 0},          {19.0f * s, 0, 0},   {21.5f * s, 0, 6.0f}, {19.0f * s, 0, 12.0f},
                              {-19.0f * s, 0, 12.0f}, {-19.0f * s, 0, -12.0f}, {19.0f * s, 0, -12.0f}, {0, 0, 0}};
  constexpr float kSprint = 0.2f;  // a unit a step faster than any run
  const float height = v.camera.GetWorldPosition().y;
  const float yaw = v.camera.m_fYaw;
  BrelVec3 was = v.camera.GetWorldPosition();
  for (size_t leg = 1; leg < std::size(corners); ++leg) {
    const BrelVec3 from = corners[leg - 1], to = corners[leg];
    const int n = static_cast<int>(std::ceil((to - from).Length() / kSprint));
    for (int i = 1; i <= n; ++i) {
      v.own->at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
      v.camera.Update(0.0f, false, true);
      SCOPED_TRACE(::testing::Message() << "leg " << leg << ", step " << i << ", at " << v.own->at.x << " "
                                        << v.own->at.z);
      ASSERT_NEAR(v.camera.m_fDistance, -20.0f, 1e-4f);
      ASSERT_NEAR(v.camera.m_fPitch, 25.0f * BrelMath::M_DEG2RAD, 1e-5f);
      ASSERT_NEAR(v.camera.m_fYaw, yaw, 1e-5f);
      const BrelVec3 eye = v.camera.GetWorldPosition();
      ASSERT_NEAR(eye.y, height, 1e-3f);
      ASSERT_LE((eye - was).Length(), kSprint + 1e-3f);
      was = eye;
      // Rows and columns from the picture's top left.
      for (float up : {0.0f, 1.8f}) {
        const BrelVec4 c = v.camera.GetViewProjection().Transform(BrelVec4(v.own->at + BrelVec3(0, up, 0), 1.0f));
        ASSERT_GT(c.w, 0.0f);
        const float column = (c.x / c.w + 1.0f) * 0.5f, row = (1.0f - c.y / c.w) * 0.5f;
        ASSERT_GT(column, 0.05f);
        ASSERT_LT(column, 0.95f);
        ASSERT_GT(row, 0.05f);
        ASSERT_LT(row, 1.0f - CGameCamera::kLowestRow + 1e-3f);
      }
      if (const BrelNode* over = v.camera.OccluderBefore(v.own->at)) ASSERT_LT(over->GetColor().a, 1.0f) << over->GetName();
    }
  }
}

}  // namespace

namespace {

// Every map of the table, loaded as a match loads it: whatever stands
// between a match camera and the own player fades, behind either goal
// (team 0's camera and team 1's) and for the follow camera's view 2,
// and nothing else does.
TEST_F(EmbeddedMap, EveryMapFadesWhatStandsBetweenTheCameraAndTheOwnPlayer) {
  ASSERT_FALSE(m_maps.empty());
  for (const auto& [mapId, entry] : m_maps) {
    Unload();
    Load(mapId);
    SCOPED_TRACE("map " + std::to_string(mapId) + " " + std::string(entry.Location));
    const auto& faders = m_gameMap->GetTransparentActors();
    // The stands and the board stand round the pitch of every map, on the
    // list with their boxes.
    for (const char* name : {"stand0", "stand1", "stand2", "stand3", "board0"}) {
      auto* object = dynamic_cast<CScriptActor*>(m_gameMap->FindObject(name));
      ASSERT_NE(object, nullptr) << name << " is missing";
      BrelVec3 lo, hi;
      EXPECT_TRUE(object->GetLocalBounds(true, lo, hi)) << name;
      EXPECT_NE(std::find(faders.begin(), faders.end(), object), faders.end()) << name << " does not fade";
    }
    m_world->Update(0.0f, true, true);
    // So does every other model object standing off the walled pitch
    // (|x| <= 22, |z| <= 13) and a metre or more high: between a camera
    // and the pitch, it would hide what the camera looks at.
    for (const SceneNodeRecord& node : m_map->m_sceneInfo.nodes) {
      auto* object = node.resType == RES_MODEL ? dynamic_cast<CScriptActor*>(m_gameMap->FindObject(node.name.c_str())) : nullptr;
      BrelAABB box;
      if (object == nullptr || !object->GetLocalBounds(true, box.min, box.max)) continue;
      box = BrelAABB::FromTransformedAABB(box, object->GetWorldMatrix());
      const bool off = box.min.x > 22.0f || box.max.x < -22.0f || box.min.z > 13.0f || box.max.z < -13.0f;
      if (off && box.max.y - box.min.y >= 1.0f) {
        EXPECT_NE(std::find(faders.begin(), faders.end(), object), faders.end()) << node.name << " does not fade";
      }
    }
    const auto alpha = [&](const CScriptActor* a) { return a->GetColor().a; };

    struct Case {
      const char* what;
      int32_t team;
      int32_t view;  // -1: the team-side camera; else the follow camera's view
    };
    for (const Case& c : {Case{"team 0's side", 0, -1}, Case{"team 1's side", 1, -1}, Case{"the follow camera's view 2", 0, 2}}) {
      SCOPED_TRACE(c.what);
      CMatchWorld world;
      auto* own = static_cast<StandInFigure*>(
          world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, 7, c.team, BrelVec3{})));
      CWorldCameraHost host;
      host.world = &world;
      host.ownId = 7;
      std::unique_ptr<CGameCamera> camera;
      if (c.view < 0) {
        camera = std::make_unique<CTeamSideCamera>(&host);
      } else {
        camera = std::make_unique<CFollowCamera>(&host);
        camera->SetView(c.view);
      }
      camera->SetActive(true);
      camera->SetTarget(own, false);
      m_gameMap->AddOccludersTo(*camera);
      const auto settle = [&] {
        for (int i = 0; i < 200; ++i) camera->Update(0.0f, false, true);
      };
      settle();
      for (const CScriptActor* a : faders) EXPECT_FLOAT_EQ(alpha(a), 1.0f) << a->GetName() << " at the centre spot";
      // The own player by the stand on the camera's side, where it would
      // hide him (the camera may look further onto the pitch, past it):
      // behind a goal (x) or by a touchline (z), whichever the camera
      // stands off.
      const BrelVec3 from = camera->GetWorldPosition();
      const bool end = std::fabs(from.x) >= std::fabs(from.z);
      const float sign = (end ? from.x : from.z) > 0.0f ? 1.0f : -1.0f;
      own->at = end ? BrelVec3(18.0f * sign, 0.0f, 4.0f) : BrelVec3(4.0f, 0.0f, 10.0f * sign);
      settle();
      // Nothing solid between the camera and him or the ground its
      // picture's lower band shows; only what stands on the camera's side
      // of him may fade for it (the stand there, a board in front of it).
      for (const BrelNode* over : {camera->OccluderBefore(own->at), camera->OccluderOverGround()}) {
        if (over != nullptr) {
          EXPECT_LT(over->GetColor().a, 1.0f) << over->GetName() << " stays solid";
        }
      }
      const BrelVec3 eye = camera->GetWorldPosition();
      const BrelVec3 toCamera(eye.x - own->at.x, 0.0f, eye.z - own->at.z);
      for (const CScriptActor* a : faders) {
        BrelAABB box;
        if (alpha(a) >= 1.0f || !a->GetLocalBounds(true, box.min, box.max)) continue;
        box = BrelAABB::FromTransformedAABB(box, a->GetWorldMatrix());
        const BrelVec3 middle = (box.min + box.max) * 0.5f;
        EXPECT_GT((middle - own->at).Dot(toCamera), 0.0f) << a->GetName() << " fades on the far side";
      }
      const BrelVec4 seen = camera->GetViewProjection().Transform(BrelVec4(own->at, 1.0f));
      EXPECT_TRUE(seen.w > 0.0f && std::fabs(seen.x / seen.w) <= 1.0f && std::fabs(seen.y / seen.w) <= 1.0f)
          << "the own player is out of the picture";
      m_gameMap->RemoveOccludersFrom(*camera);
      for (const CScriptActor* a : faders) EXPECT_FLOAT_EQ(alpha(a), 1.0f) << a->GetName() << " off the list";
    }
  }
}

}  // namespace

namespace {

// The own player and the ball on a map of the table, a match camera on him
// with the map's stands and boards in its occluder list: `kind` a camera
// kind, or kCamFollow + 10 v for the follow camera's view v.
struct SCameraOnHim {
  SCameraOnHim(CGameMap& map, const CMapInfo* info, int32_t team, int32_t half, int kind, const BrelVec3& at,
               const BrelVec3& ball)
      : gameMap(map) {
    own = static_cast<StandInFigure*>(world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, 7, team, at)));
    world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Ball, 0, -1, ball));
    host.world = &world;
    host.ownId = 7;
    host.map = info;
    host.half = [half] { return half; };
    if (kind == kCamTeamSide) camera = std::make_unique<CTeamSideCamera>(&host);
    else if (kind == kCamTracking) camera = std::make_unique<CTrackingCamera>(&host);
    else if (kind == kCamHolder) camera = std::make_unique<CHolderCamera>(&host);
    else {
      camera = std::make_unique<CFollowCamera>(&host);
      camera->SetView((kind - kCamFollow) / 10);
    }
    camera->SetActive(true);
    camera->SetTarget(own, false);
    gameMap.AddOccludersTo(*camera);
  }
  ~SCameraOnHim() { gameMap.RemoveOccludersFrom(*camera); }
  SCameraOnHim(const SCameraOnHim&) = delete;
  SCameraOnHim& operator=(const SCameraOnHim&) = delete;
  CGameMap& gameMap;
  CMatchWorld world;
  StandInFigure* own = nullptr;
  CWorldCameraHost host;
  std::unique_ptr<CGameCamera> camera;
};

// Every map of the table with the match's cameras on the own player at
// each corner flag and at the middle of each touchline, for either team
// and half, at the wheel's nearest, the settings' and its furthest zoom:
// the eye stands in the stadium's open space, out of every stand and
// board (one in a stand's wall showed it see-through, a team mate filling
// the picture), and he shows in the picture.
TEST_F(EmbeddedMap, EveryMatchCameraStaysOutOfTheStandsRoundThePitch) {
  for (const auto& [mapId, entry] : m_maps) {
    Unload();
    Load(mapId);
    SCOPED_TRACE("map " + std::to_string(mapId) + " " + std::string(entry.Location));
    m_world->Update(0.0f, true, true);
    std::vector<BrelVec3> places;
    for (const char* flag : {"flag0", "flag1", "flag2", "flag3"}) {
      const BrelNode* node = m_gameMap->FindObject(flag);
      ASSERT_NE(node, nullptr) << flag;
      const BrelVec3 at = node->GetWorldPosition();
      places.push_back(BrelVec3(at.x, 0.0f, at.z));
      places.push_back(BrelVec3(0.0f, 0.0f, at.z));
      // Past the flag, up to the walls there, and the touchline's wall.
      const float sx = at.x > 0.0f ? 1.0f : -1.0f, sz = at.z > 0.0f ? 1.0f : -1.0f;
      places.push_back(BrelVec3(21.9f * sx, 0.0f, 12.9f * sz));
      places.push_back(BrelVec3(0.0f, 0.0f, 12.9f * sz));
    }
    for (const BrelVec3& at : places)
      for (int32_t team : {0, 1})
        for (int32_t half : {0, 1})
          for (int kind : {int{kCamTeamSide}, int{kCamTracking}, int{kCamHolder}, kCamFollow + 0, kCamFollow + 10, kCamFollow + 20})
            for (float zoom : {-10.0f, -20.0f, -30.0f}) {
              SCameraOnHim view(*m_gameMap, m_map.get(), team, half, kind, at, at);
              view.host.ballHolder = [own = view.own] { return own; };
              CGameCamera* camera = view.camera.get();
              camera->SetZoomDistance(zoom);
              camera->SetSmooth(false);
              for (int i = 0; i < 3; ++i) camera->Update(0.0f, false, true);
              const std::string what = "at " + std::to_string(at.x) + " " + std::to_string(at.z) + ", team " +
                                       std::to_string(team) + ", half " + std::to_string(half) + ", camera " +
                                       std::to_string(kind) + ", zoom " + std::to_string(zoom);
              const BrelVec3 eye = camera->GetWorldPosition();
              for (const SCameraOccluder& o : camera->Occluders())
                EXPECT_FALSE(BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix()).Contains(eye))
                    << what << ": in " << o.node->GetName();
              const BrelVec4 seen = camera->GetViewProjection().Transform(BrelVec4(at + BrelVec3(0, 1, 0), 1.0f));
              EXPECT_TRUE(seen.w > 0.0f && std::fabs(seen.x / seen.w) <= 1.0f && std::fabs(seen.y / seen.w) <= 1.0f)
                  << what << ": the own player is out of the picture";
            }
  }
}

// A view that glides in from one whose eye stood low in the end stand's
// wall by a corner (the celebration's last shot there, the person's
// camera taken back): every frame the eye stands out of every stand and
// board, looking at the same point as the glide would, so the own player
// stays in the picture; it moves on from frame to frame without a jump.
TEST_F(EmbeddedMap, AViewGlidingOutOfAStandsWallKeepsItsEyeOutOfIt) {
  m_world->Update(0.0f, true, true);
  CMatchWorld world;
  const BrelVec3 at(19.0f, 0.0f, 11.0f);
  auto* own = static_cast<StandInFigure*>(world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, 7, 0, at)));
  CWorldCameraHost host;
  host.world = &world;
  host.ownId = 7;
  host.map = m_map.get();
  CTeamSideCamera camera(&host);
  camera.SetActive(true);
  camera.SetTarget(own, false);
  m_gameMap->AddOccludersTo(camera);
  // Looking back from the end stand at him, a few strides off and low.
  camera.m_vPivot = at;
  camera.m_fYaw = -90.0f * BrelMath::M_DEG2RAD;
  camera.m_fPitch = 5.0f * BrelMath::M_DEG2RAD;
  camera.m_fDistance = -5.0f;
  const auto inAStand = [&](const BrelVec3& eye) -> const BrelNode* {
    for (const SCameraOccluder& o : camera.Occluders())
      if (BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix()).Contains(eye)) return o.node;
    return nullptr;
  };
  const auto orbitEye = [&] {
    BrelNode place("orbit");
    place.Translate(camera.m_vPivot);
    place.RotateY(camera.m_fYaw);
    place.RotateX(camera.m_fPitch);
    place.WTranslate(0.0f, camera.m_fHeight, 0.0f);
    place.TranslateZ(camera.m_fDistance);
    return place.GetMatrix().GetTranslation();
  };
  ASSERT_NE(inAStand(orbitEye()), nullptr) << "the glide starts in no stand";
  BrelVec3 was, wasOrbit;
  int inside = 0;
  for (int frame = 0; frame < 90; ++frame) {
    camera.Update(0.0f, false, true);
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    const BrelVec3 eye = camera.GetWorldPosition(), orbit = orbitEye();
    if (inAStand(orbit)) ++inside;
    const BrelNode* in = inAStand(eye);
    EXPECT_EQ(in, nullptr) << "in " << in->GetName();
    const BrelVec4 seen = camera.GetViewProjection().Transform(BrelVec4(at + BrelVec3(0, 1, 0), 1.0f));
    EXPECT_TRUE(seen.w > 0.0f && std::fabs(seen.x / seen.w) <= 1.0f && std::fabs(seen.y / seen.w) <= 1.0f);
    // The way out adds no more than a quarter to the glide's own step.
    if (frame > 0) EXPECT_LE((eye - was).Length(), (orbit - wasOrbit).Length() * 1.25f + 0.1f);
    was = eye;
    wasOrbit = orbit;
  }
  EXPECT_GT(inside, 0);  // the glide itself went through the wall
  m_gameMap->RemoveOccludersFrom(camera);
}

}  // namespace

namespace {

// By either goal line of every map of the table, for either team and
// half, the team-side and follow views on the own player keep him and a
// ball a few strides off in the picture's open part (over the bars, under
// the plates): by his own line the view comes in and looks down a little
// more, never nearer or steeper than a view that still shows the play
// round him (one that closed in to 8 and looked down at 60 degrees showed
// the names stacked on a heap of heads and the ball under the plates).
TEST_F(EmbeddedMap, ByEitherGoalLineTheViewShowsTheOwnPlayerAndTheBall) {
  ForEachGoalOfEveryMap([&](const GoalGateRecord& gate, const BrelVec3& in, const BrelVec3& side) {
    for (float fromLine : {0.0f, 1.0f, 3.0f})
      for (float across : {0.0f, 5.0f})
        for (const BrelVec3& ball : {in * 3.0f + side * 2.0f, side * -4.0f, in * 6.0f})
          for (int32_t team : {0, 1})
            for (int32_t half : {0, 1})
              for (int kind : {int{kCamTeamSide}, int{kCamFollow}}) {
                const BrelVec3 at = gate.position + in * fromLine + side * across;
                SCameraOnHim view(*m_gameMap, m_map.get(), team, half, kind, at, at + ball);
                CGameCamera* camera = view.camera.get();
                for (int i = 0; i < 120; ++i) camera->Update(0.0f, false, true);
                const std::string what = "goal at " + std::to_string(gate.position.x) + ", " +
                                         std::to_string(fromLine) + " from its line, " + std::to_string(across) +
                                         " across, ball " + std::to_string(ball.x) + " " + std::to_string(ball.z) +
                                         ", team " + std::to_string(team) + ", half " + std::to_string(half) +
                                         ", camera " + std::to_string(kind);
                const auto open = [&](const BrelVec3& p) {
                  const BrelVec4 s = camera->GetViewProjection().Transform(BrelVec4(p, 1.0f));
                  if (!(s.w > 0.0f)) return false;
                  const float column = (s.x / s.w + 1.0f) * 0.5f, row = (s.y / s.w + 1.0f) * 0.5f;
                  return column >= 0.05f && column <= 0.95f && row >= CGameCamera::kBarsRow && row <= CGameCamera::kOpenTop;
                };
                EXPECT_TRUE(open(at)) << what << ": his feet";
                EXPECT_TRUE(open(at + BrelVec3(0.0f, CGameCamera::kBodyHeight, 0.0f))) << what << ": his head";
                EXPECT_TRUE(open(at + ball)) << what << ": the ball";
                EXPECT_GE(-camera->m_fDistance, CGameCamera::kNearestOverLine - 1e-3f) << what;
                EXPECT_LE(camera->m_fPitch, CGameCamera::kSteepest + 1e-4f) << what;
                EXPECT_GE((camera->GetWorldPosition() - camera->m_vPivot).Length(), CGameCamera::kNearestOverLine - 1e-3f)
                    << what;
              }
  });
}

}  // namespace

namespace {

// The goal's three shots on every map of the table at both goals, the
// scorer and his team mates round him where the shots' lines back into a
// stand (wide by a touchline, by the end line) or onto the open pitch: each
// shot keeps a readable share of its distance (a stand cutting its line
// short turns it round its point rather than closing in on the crowd), its
// eye out of every stand, board and body, the scorer in the picture.
TEST_F(EmbeddedMap, EveryGoalShotKeepsItsDistanceByTheStands) {
  ForEachGoalOfEveryMap([&](const GoalGateRecord& gate, const BrelVec3& in, const BrelVec3& side) {
    for (const BrelVec3& off : {in * 4.0f + side * 9.0f, in * 3.0f - side * 10.0f, in * 1.0f + side * 5.0f, in * 10.0f})
      for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const BrelVec3 at = gate.position + off;
        const float yaw = heading * BrelMath::M_DEG2RAD;
        CMatchWorld world;
        auto* scorer = static_cast<StandInFigure*>(
            world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, 7, 0, at)));
        scorer->yaw = yaw;
        world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Ball, 0, -1, gate.position - in * 0.5f));
        int id = 8;
        for (const BrelVec3& mate : {side * 1.5f, side * -1.5f, in * 1.5f})
          world.AddActor(std::make_unique<StandInFigure>(EMatchActorKind::Player, id++, 0, at + mate));
        CWorldCameraHost host;
        host.world = &world;
        host.ownId = 7;
        host.map = m_map.get();
        CGoalCamera camera(&host);
        camera.SetActive(true);
        camera.SetTarget(scorer, false);
        camera.SetScorer(scorer);
        m_gameMap->AddOccludersTo(camera);
        camera.AimAtGoal(gate.position, gate.direction, at, yaw);
        const float distance[3] = {camera.m_aDistance[0], camera.m_aDistance[1], camera.m_aDistance[2]};
        camera.ResetShot();
        for (int shot = 0; shot < 3; ++shot) {
          if (shot > 0) camera.NextShot();
          camera.SetSmooth(false);
          camera.Update(0.0f, false, true);
          const std::string what = "goal at " + std::to_string(gate.position.x) + ", scorer " + std::to_string(off.x) +
                                   " " + std::to_string(off.z) + " facing " + std::to_string(heading) + ", shot " +
                                   std::to_string(shot);
          EXPECT_GE(-camera.m_fDistance, 0.6f * -distance[shot] - 1e-3f) << what;  // three fifths
          const BrelVec3 eye = camera.GetWorldPosition();
          for (const SCameraOccluder& o : camera.Occluders())
            EXPECT_FALSE(BrelAABB::FromTransformedAABB(o.box, o.node->GetWorldMatrix()).Contains(eye))
                << what << ": in " << o.node->GetName();
          EXPECT_EQ(camera.FigureAt(eye), nullptr) << what;
          if (shot > 0) {
            const BrelVec4 seen = camera.GetViewProjection().Transform(BrelVec4(at + BrelVec3(0, 1, 0), 1.0f));
            EXPECT_TRUE(seen.w > 0.0f && std::fabs(seen.x / seen.w) <= 1.0f && std::fabs(seen.y / seen.w) <= 1.0f)
                << what << ": the scorer is out of the picture";
          }
        }
        m_gameMap->RemoveOccludersFrom(camera);
      }
  });
}

}  // namespace
