// The map's own script actors (scene nodes of resource type RES_MODEL) as
// the bodies of event scripts: the sample gate script hides the node the
// ball passes, and the node's placement and switches are saved and read
// back with the set.
#include <gtest/gtest.h>

#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelManager.h"
#include "game/GameMap.h"
#include "game/MatchState.h"
#include "game/MatchWorld.h"
#include "game/ScriptActor.h"
#include "game/ScriptActorSet.h"
#include "Source/game/ScriptTestWorld.h"

namespace {

class ScriptMapObject : public ::testing::Test {
 protected:
  void SetUp() override {
    auto templ = std::make_shared<BrelModel>("s_template", "");
    templ->AddBone("p0", -1, BrelMat4::Translation(BrelVec3(0, 0, 0)));
    templ->AddBone("p1", -1, BrelMat4::Translation(BrelVec3(4, 0, 0)));
    templ->BuildRoot();
    BrelModelManager::GetSingleton().Add(templ);
    SceneInfo scene;
    scene.objects.push_back(SceneObjectRecord{"flag", "no_model", false, ""});
    for (int i = 0; i < 2; ++i) {
      SceneNodeRecord r;
      r.hierarchy = i ? "p1" : "p0";
      r.name = i ? "flag1" : "flag0";
      r.model = "flag";
      r.resType = RES_MODEL;
      r.id = i + 1;
      r.boxMin = "-0.5 0 -0.5";
      r.boxMax = "0.5 1.5 0.5";
      scene.nodes.push_back(r);
    }
    map = std::make_unique<CGameMap>("s_template", "", scene);
  }
  void TearDown() override {
    map.reset();
    BrelModelManager::GetSingleton().RemoveAll();
  }
  std::unique_ptr<CGameMap> map;
};

TEST_F(ScriptMapObject, GateScriptOnSceneNodes) {
  CScriptTestWorld world;
  CScriptActorSet set(&world);
  std::vector<CScriptActor*> flags;
  for (const char* name : {"flag0", "flag1"}) {
    auto* a = dynamic_cast<CScriptActor*>(map->FindObject(name));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->LoadScript(std::string(YB_TEST_DATA_DIR) + "/gate.xml", &world));
    a->SetRunning(true);
    set.AddExternal(a);
    flags.push_back(a);
  }
  EXPECT_TRUE(flags[0]->isVisible());
  CMatchWorld match;
  for (int f = 0; f < 40; ++f) {
    world.ball = {-1.0f + 0.2f * static_cast<float>(f), 0.5f, 0};
    set.Step(match);
  }
  // The ball passed both: hidden, and the renderer's draw test skips them.
  for (const CScriptActor* f : flags) {
    EXPECT_FALSE(f->IsRender());
    EXPECT_FALSE(f->isVisible());
  }
  EXPECT_EQ(world.Count("hit 1 2 ball"), 1);
  EXPECT_EQ(world.Count("hit 2 2 ball"), 1);

  CStateWriter saved;
  set.SaveState(saved);
  flags[0]->SetShown(true);
  flags[0]->Translate({3, 0, 0});
  flags[0]->ClearScript(&world);
  CStateReader in(saved.Bytes());
  ASSERT_TRUE(set.RestoreState(in));
  EXPECT_FALSE(flags[0]->IsRender());
  EXPECT_EQ(flags[0]->GetPosition(), BrelVec3(0, 0, 0));
  EXPECT_EQ(flags[0]->Script().Commands().size(), 9u);
  CStateWriter again;
  set.SaveState(again);
  EXPECT_EQ(saved.Bytes(), again.Bytes());

  // Reset: back to the placement, not running, labels gone.
  flags[1]->Translate({1, 0, 1});
  flags[1]->Reset();
  EXPECT_EQ(flags[1]->GetPosition(), BrelVec3(4, 0, 0));
  EXPECT_FALSE(flags[1]->IsRunning());
  EXPECT_EQ(flags[1]->Script().FindLabel(u"idle"), -1);
}

}  // namespace
