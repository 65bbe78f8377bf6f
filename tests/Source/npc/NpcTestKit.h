#pragma once
// What the NPC tests of the sample maps add to the fixtures: the ball
// standing apart from the NPCs and the source tree as the working folder
// (the sample maps name their files from there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "NpcFixtures.h"
#include "actor/ActorContext.h"
#include "actor/Character.h"
#include "game/MapInfo.h"
#include "net/lockstep/MatchRandom.h"

namespace npctest {

// The shared fake ball, standing away from the sample maps' NPCs.
struct CRecordingBall : CFakeBall {
  CRecordingBall() { pos = BrelVec3(100.0f, 0.0f, 100.0f); }
};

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
