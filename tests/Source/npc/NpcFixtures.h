#pragma once
// What the map NPC tests share: a fixture that runs in the source tree and
// reads a sample map, a fake ball, a small pitch of generator, world, ball
// and item group, and record and state helpers.
#include <gtest/gtest.h>

#include "InSourceDir.h"
#include <unistd.h>

#include <memory>
#include <string>

#include <functional>
#include <vector>

#include "actor/ActorGroup.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"

namespace npctest {

class InSource : public InSourceDir {
 protected:
  static std::unique_ptr<CMapInfo> SampleMap(const char* folder = "./Resource/map/npc_sample/") {
    SMapLoadSetup load;
    load.levelKind = 2;
    load.fixedLevel = 2;
    load.gameModeKind = 1;
    load.mapFolder = folder;
    load.settingsPath = "./Resource/map/default/xml/setting.xml";
    return std::make_unique<CMapInfo>(load);
  }
};

inline MapNpcRecord PasserRecord(const char* file, float x, float z) {
  MapNpcRecord r;
  r.name = "Passers";
  r.model = "m";
  r.group = "Passers";
  r.position[0] = x;
  r.position[2] = z;
  r.external = file;
  return r;
}

inline MapNpcRecord TypeRecord(const char* type) {
  MapNpcRecord r = PasserRecord("", 0.0f, 0.0f);
  r.name = type;
  return r;
}

inline std::string StateOf(const CCharacter& c) {
  const CAction* a = c.GetAction(0);
  return a != nullptr ? a->GetName() : "";
}

class CFakeBall : public IActorBall {
 public:
  BrelVec3 SimPosition() const override { return pos; }
  void SetSimPosition(const BrelVec3& p) override { pos = p; }
  CCharacter* Holder() const override { return holder; }
  bool Disabled() const override { return false; }
  float GetSpeed() const override { return speed; }
  void OnPlayerTouch(CPlayer&) override {}
  void AddContactPlayer(CCharacter&) override { ++contacts; }
  void DetachFrom(CCharacter&) override {}
  void ResetSuperEffect() override {}
  void PrepareKeeperChances() override {}
  void ClearAssistPasser() override {}
  void SetSuperDrift(float power, float, int32_t kind, CCharacter*) override {
    lastPower = power;
    lastKind = kind;
  }
  void KickTowards(const BrelVec3& p) override {
    ++kicks;
    kickedAt = p;
  }
  int32_t KickerId() const override { return kicker; }
  BrelVec3 pos;
  CCharacter* holder = nullptr;
  float speed = 0.0f;
  int contacts = 0, kicks = 0, lastKind = -1;
  int32_t kicker = -1;
  float lastPower = 0.0f;
  BrelVec3 kickedAt;
};

// Draws taken between two generator states (up to `limit`; -1 beyond).
inline int DrawsBetween(uint32_t before, uint32_t after, int limit = 64) {
  CMatchRandom r;
  r.SetSeed(before);
  for (int n = 0; n <= limit; ++n) {
    if (r.GetSeed() == after) return n;
    r.Rand();
  }
  return -1;
}

// A world with its generator, a fake ball and the item group: what an NPC
// reaches of the match in these tests.
struct SNpcPitch {
  explicit SNpcPitch(uint32_t seed) : world(&random) {
    random.SetSeed(seed);
    world.Flow().worldRun = 1;
    ctx.world = &world;
    ctx.ball = &ball;
    items.SetGroup(&boxes);
    ctx.items = &items;
  }
  CMatchRandom random;
  CMatchWorld world;
  SActorContext ctx;
  CFakeBall ball;
  CMatchItems items;
  CItemGroup boxes;
};

// A player standing at `at`, in the context's player map.
inline std::unique_ptr<CPlayer> PlayerAt(SActorContext& ctx, uint32_t id, const BrelVec3& at) {
  SPlayerSetup s;
  s.id = id;
  s.name = "p" + std::to_string(id);
  auto p = std::make_unique<CPlayer>(ctx, s);
  p->Identity();
  p->WTranslate(at);
  p->UpdateWorldMatrix();
  ctx.players[id] = p.get();
  return p;
}

// Saves the group, runs `steps`, restores: the same bytes as saved.
inline void ExpectRestoreGivesSameBytes(CMapNpcGroup& group, const std::function<void()>& steps) {
  CStateWriter saved;
  group.SaveState(saved);
  steps();
  CStateReader in(saved.Data(), saved.Size());
  ASSERT_TRUE(group.RestoreState(in));
  CStateWriter again;
  group.SaveState(again);
  EXPECT_EQ(std::vector<uint8_t>(saved.Data(), saved.Data() + saved.Size()),
            std::vector<uint8_t>(again.Data(), again.Data() + again.Size()));
}

// A client's match: the actor world of the set-up's map (or of `map`),
// created and linked.
struct SNpcClient {
  explicit SNpcClient(const SMatchSetup& s, const CMapInfo* map = nullptr) {
    builder.Context().mapInfo = map;
    mode.EnterMatch();
    ok = mode.CreateWorld(s, builder);
    mode.LinkScene();
  }
  CMapNpcGroup* Npcs() { return dynamic_cast<CMapNpcGroup*>(mode.World().FindActor(EMatchActorKind::MapNpcs, 0)); }
  CActorWorldBuilder builder;
  CGameModeBase mode{1};
  bool ok = false;
};

inline SMatchSetup FourPlayerSetup(int32_t mapId, uint32_t seed) {
  SMatchSetup setup;
  setup.ownId = 1;
  setup.mapId = mapId;
  setup.fps = 60;
  setup.matchFrames = 40 * 60;
  setup.seed = seed;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 2 ? 0 : 1});
  return setup;
}

// Frame f on both clients: `b` saves, predicts four frames and restores
// every fifth frame first. The two hashes must agree.
template <class Client>
void StepBoth(Client& a, Client& b, CActorInputGenerator& gen, uint32_t f, SMatchFrameInput& input) {
  gen.Generate(a.mode.World(), f, input);
  StepFrame(a.mode, &input, true);
  if (f % 5 == 0) {
    b.mode.SaveMatchState();
    for (int k = 0; k < 4; ++k) StepFrame(b.mode, nullptr, false);
    b.mode.RestoreMatchState();
  }
  StepFrame(b.mode, &input, true);
  ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
}

}  // namespace npctest
