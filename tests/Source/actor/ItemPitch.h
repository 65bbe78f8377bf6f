#pragma once
// The default map with the real ball, players of the real player model,
// the item group and match-item tables written here, for the item,
// special and ultimate tests.
#include <memory>
#include <string>

#include "BallPitch.h"
#include "actor/ActorGroup.h"
#include "actor/ItemActors.h"
#include "actor/ItemSystem.h"

class ItemPitch : public BallPitch {
 protected:
  void SetUp() override {
    BallPitch::SetUp();
    BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
    if (!g.IsExistsResourceGroup("Player")) {
      g.CreateResourceGroup("Player");
      g.AddResourceLocation(std::string(YB_RESOURCE_DIR) + "/character/player", "FileSystem", "Player", true);
    }
    ctx.settings.fps = 60;
    SMatchItemSetup s;
    s.enabled = true;
    items.MutableSetup() = s;
    ctx.items = &items;
    auto g2 = std::make_unique<CItemGroup>();
    SActorContext* c = &ctx;
    g2->SetCreator([c](int32_t kind, int32_t id) { return CreateItemActorForRestore(*c, kind, id); });
    group = g2.get();
    items.SetGroup(group);
    world.AddActor(std::move(g2));
  }
  // An item setting: one target group.
  void Setting(int32_t id, int32_t target, int32_t amount, int32_t frames, float fury, SActionItemAttribute a = {-1, 0}) {
    SActionItemSetting s;
    s.Index = id;
    s.Effects[0].UserTargetType = target;
    s.Effects[0].EffectedAmount = amount;
    s.Effects[0].Time = frames;
    s.Effects[0].Fury = fury;
    if (a.AttributeId >= 0) s.Effects[0].Attributes.Append(a);
    items.SetSetting(s);
  }
  CPlayer* Player(uint32_t id, int team, float x, float z, float yaw = 0.0f) {
    return AddPlayer(id, team, x, z, yaw, "player");
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.StepActors();
  }
  // The byte snapshot of the whole world, and a restore from it.
  CStateWriter Save() const {
    CStateWriter w;
    world.Save(w);
    return w;
  }
  bool Restore(const CStateWriter& w) { return world.Restore(w.Bytes().data(), w.Size()); }

  CMatchItems items;
  CItemGroup* group = nullptr;
};
