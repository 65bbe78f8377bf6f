// The map node against a scene built in the test: prototype tables,
// duplicate names, skipped records and visibility switches.
#include "game/GameMap.h"

#include <gtest/gtest.h>

#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelManager.h"
#include "game/MapObjects.h"
#include "game/ScriptActor.h"

namespace {

SceneNodeRecord Node(const char* hierarchy, const char* name, const char* model, int32_t type, const char* parent = "",
                     int32_t id = 0) {
  SceneNodeRecord r;
  r.hierarchy = hierarchy;
  r.name = name;
  r.model = model;
  r.resType = type;
  r.parent = parent;
  r.id = id;
  r.boxMin = "-1 0 -1";
  r.boxMax = "1 2 1";
  return r;
}

class GameMapScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto templ = std::make_shared<BrelModel>("t_template", "");
    templ->AddBone("a", -1, BrelMat4::Translation(BrelVec3(1, 0, 0)));
    templ->AddBone("b", 0, BrelMat4::Translation(BrelVec3(0, 0, 5)));  // child of a: world (1, 0, 5)
    templ->BuildRoot();
    BrelModelManager::GetSingleton().Add(templ);
  }
  void TearDown() override { BrelModelManager::GetSingleton().RemoveAll(); }
};

}  // namespace

TEST_F(GameMapScene, EmptySceneKeepsTheEmptyNameEntries) {
  SceneInfo scene;
  CGameMap map("t_template", "no_such_collision", scene);
  EXPECT_EQ(map.GetName(), "map");
  EXPECT_TRUE(map.HasModelPrototypeEntry(""));
  EXPECT_TRUE(map.HasEffectPrototypeEntry(""));
  EXPECT_EQ(map.FindNodeByName(""), nullptr);
  EXPECT_EQ(map.FindObject("x"), nullptr);
  EXPECT_EQ(map.GetRenderState(2), 0u);
  ASSERT_NE(map.GetResourceNode(), nullptr);
  // A missing collision file gives an empty map, never a null one.
  const BrelSharedPtr<BrelPhyMap>& phy = map.GetPhyMap(1);
  ASSERT_TRUE(phy);
  EXPECT_EQ(phy->GetTriangleCount(), 0);
}

TEST_F(GameMapScene, ObjectsPrototypesAndDuplicates) {
  SceneInfo scene;
  scene.collisionLevel = 3;
  scene.objects.push_back(SceneObjectRecord{"obj", "no_model", false, ""});
  scene.effects.push_back(SceneEffectRecord{"fx", "eff_fx"});
  scene.nodes.push_back(Node("b", "twin", "obj", RES_MODEL, "grp", 1));
  scene.nodes.push_back(Node("a", "twin", "obj", RES_MODEL, "", 2));
  scene.nodes.push_back(Node("a", "area", "fx", RES_EFFECT, "grp"));
  scene.nodes.push_back(Node("a", "lost", "obj", RES_MODEL));  // ok
  scene.nodes.push_back(Node("nowhere", "skipped", "obj", RES_MODEL));
  scene.nodes.push_back(Node("a", "sound", "obj", RES_OTHER));
  scene.nodes.push_back(Node("a", "unknown_model", "nothing", RES_MODEL));
  scene.nodes.back().transparent = true;
  scene.nodes.back().boxMax = "";

  CGameMap map("t_template", "", scene);
  EXPECT_EQ(map.GetCollisionLevel(), 3);
  // Both twins are built; the table answers the one first in the file.
  auto* twin = dynamic_cast<CScriptActor*>(map.FindObject("twin"));
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->GetID(), 1);
  EXPECT_EQ(twin->GetParent()->GetName(), "grp");
  EXPECT_EQ(twin->GetPosition(), BrelVec3(1, 0, 5));
  EXPECT_EQ(twin->GetInitialMatrix().GetTranslation(), BrelVec3(1, 0, 5));
  BrelVec3 mn, mx;
  EXPECT_TRUE(twin->GetLocalBounds(true, mn, mx));
  EXPECT_EQ(mx, BrelVec3(1, 2, 1));
  EXPECT_FALSE(twin->GetLocalBounds(false, mn, mx));
  int twins = 0;
  for (int i = 0; i < map.GetChildCount(); ++i) twins += map.GetChild(i)->GetName() == "twin";
  EXPECT_EQ(twins, 1);  // the other is under "grp"
  EXPECT_EQ(map.GetSubNode("grp")->GetChild("twin"), twin);

  auto* area = dynamic_cast<CMapAreaObject*>(map.FindObject("area"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetPrototype()->GetName(), "fx");
  EXPECT_EQ(area->GetParent(), map.GetSubNode("grp"));  // the group made once, reused
  area->GetLocalBounds(false, mn, mx);
  EXPECT_EQ(mn, BrelVec3(-1, 0, -1));

  EXPECT_EQ(map.FindObject("skipped"), nullptr);
  EXPECT_EQ(map.FindObject("sound"), nullptr);
  auto* unknown = dynamic_cast<CScriptActor*>(map.FindObject("unknown_model"));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->GetPrototype(), nullptr);
  EXPECT_TRUE(map.HasModelPrototypeEntry("nothing"));  // added with a null pointer
  EXPECT_FALSE(unknown->GetLocalBounds(true, mn, mx));  // no BoxMax: no box
  ASSERT_EQ(map.GetTransparentActors().size(), 1u);
  EXPECT_EQ(map.GetTransparentActors()[0], unknown);
  ASSERT_NE(map.FindNodeByName("obj"), nullptr);
  EXPECT_EQ(map.FindNodeByName("obj")->GetParent(), map.GetResourceNode());

  // Drawing an area or an actor without a prototype does nothing of its own.
  unknown->RenderBegin();
  unknown->Render();
  unknown->RenderEnd();

  twin->SetMatrix(BrelMat4::Translation(BrelVec3(9, 9, 9)));
  twin->SetRunning(true);
  twin->Reset();
  EXPECT_EQ(twin->GetPosition(), BrelVec3(1, 0, 5));
  EXPECT_FALSE(twin->IsRunning());

  // Hide a group and its members, then show the group node alone.
  map.SetSubHierarchyVisible("grp", false, false);
  EXPECT_FALSE(map.GetSubNode("grp")->IsRender());
  EXPECT_FALSE(twin->IsRender());
  EXPECT_FALSE(twin->IsUpdate());
  map.SetSubHierarchyVisible("grp", true, false);
  EXPECT_TRUE(map.GetSubNode("grp")->IsUpdate());
  EXPECT_FALSE(twin->IsRender());
  map.SetSubHierarchyVisible("no_such_group", false, false);  // nothing happens
}
