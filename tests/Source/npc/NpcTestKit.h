#pragma once
// What the NPC tests share: a ball that records what the NPCs do to it,
// the count of synced draws between two generator states, the running
// state's name, and the source tree as the working folder (the sample
// maps name their files from there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "actor/ActorContext.h"
#include "actor/Character.h"
#include "game/MapInfo.h"
#include "net/lockstep/MatchRandom.h"

namespace npctest {

class CRecordingBall : public IActorBall {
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
  BrelVec3 pos{100.0f, 0.0f, 100.0f};
  CCharacter* holder = nullptr;
  float speed = 0.0f;
  int contacts = 0, kicks = 0, lastKind = -1;
  float lastPower = 0.0f;
  BrelVec3 kickedAt;
};

inline int DrawsBetween(uint32_t before, uint32_t after, int limit = 200) {
  CMatchRandom r;
  r.SetSeed(before);
  for (int n = 0; n <= limit; ++n) {
    if (r.GetSeed() == after) return n;
    r.Rand();
  }
  return -1;
}

inline std::string StateOf(const CCharacter& c) {
  const CAction* a = c.GetAction(0);
  return a != nullptr ? a->GetName() : "";
}

// The working folder is the source tree while it lives.
class CInSourceTree {
 public:
  CInSourceTree() {
    char buf[4096];
    if (getcwd(buf, sizeof buf) != nullptr) m_old = buf;
    ok = chdir(YB_SOURCE_DIR) == 0;
  }
  ~CInSourceTree() {
    if (!m_old.empty()) (void)chdir(m_old.c_str());
  }
  bool ok = false;

 private:
  std::string m_old;
};

// A sample map's description for a normal match at level 2.
inline std::unique_ptr<CMapInfo> SampleMap(const char* folder) {
  SMapLoadSetup load;
  load.levelKind = 2;
  load.fixedLevel = 2;
  load.gameModeKind = 1;
  load.mapFolder = folder;
  load.settingsPath = "./Resource/map/default/xml/setting.xml";
  return std::make_unique<CMapInfo>(load);
}

}  // namespace npctest
