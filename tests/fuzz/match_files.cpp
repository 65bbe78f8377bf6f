// The match's own data files, each through the reader the match uses: the
// computer players' configuration (a player by id and a pitch's zones), the
// item dropper's rule, the character screen's default characters, the coop
// guide's seven tables, the achievements and their bonuses, the NPC
// reactions of a map's material file, the sand man's file and the two
// spectator files. The first byte picks the file (and, for the coop guide,
// which of its tables), the rest is its text. A file that does not parse,
// or holds what it should not, is logged and skipped: nothing may crash,
// read out of bounds or hang.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ai/AIConfig.h"
#include "FuzzSupport.h"
#include "actor/ItemActors.h"
#include "game/MatchWorld.h"
#include "gui/front/StageCharacter.h"
#include "gui/hud/CoopGuideTables.h"
#include "gui/hud/StageGameBroadcast.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"
#include "npc/NpcReactions.h"
#include "npc/Spectators.h"

namespace {

struct SFile {
  std::string name;  // under the scratch folder
  std::function<void(const std::string& path, const std::string& dir, uint8_t pick)> read;
};

// A world of the match for the actors that read their files.
template <typename Run>
void InWorld(uint8_t pick, Run run) {
  CMatchRandom random;
  random.SetSeed(pick);
  CMatchWorld world(&random);
  SActorContext ctx;
  ctx.world = &world;
  run(ctx, world);
}

// A crowd from its file, stepped a while.
template <typename Group>
void LoadCrowd(const std::string& path, const std::string&, uint8_t pick) {
  InWorld(pick, [&](SActorContext& ctx, CMatchWorld& world) {
    Group group(ctx);
    group.Load(path);
    for (int i = 0; i < 20; ++i) group.Step(world);
  });
}

const char* const kCoopTables[] = {"ButtonAnim.xml", "Co-Gui.xml",     "Co-Guide.xml",   "Co-Label.xml",
                                   "Co-MidGui.xml",  "Half-Guide.xml", "MissionGuide.xml"};

std::vector<SFile> Files() {
  return {
      {"Resource/xml/AIConfig.xml",
       [](const std::string&, const std::string& dir, uint8_t pick) {
         SAIConfig cfg;
         LoadAIConfigXml(cfg, "AIConfig.xml", pick % 4, dir);
         cfg.TrimForGameType(pick % 20);
         SAIMapInfo map;
         map.Load("AIConfig.xml", pick % 12, dir);
         for (const SAIRegion& r : map.regions) (void)r.Contains(r.cx, r.cz);
       }},
      {"transport.xml",
       [](const std::string& path, const std::string&, uint8_t pick) {
         InWorld(pick, [&](SActorContext& ctx, CMatchWorld& world) {
           CTransport dropper(ctx, "0 0 0", path);
           for (int i = 0; i < 8; ++i) dropper.Step(world);
         });
       }},
      {"DefaultCharacter.xml",
       [](const std::string& path, const std::string&, uint8_t) {
         std::array<SCreateRequest, 12> out{};
         if (ReadDefaultCharacters(path.c_str(), out))
           for (const SCreateRequest& r : out) (void)r.Name();
       }},
      {"coop",  // one of the guide's tables, the others missing
       [](const std::string&, const std::string& dir, uint8_t pick) {
         SCoopGuideTables tables;
         tables.Load(dir + "/coop/", [pick](int k) { return static_cast<uint32_t>(k * pick); });
       }},
      {"Export/AchieveBasic.xml",
       [](const std::string&, const std::string& dir, uint8_t pick) {
         SAchievementTables tables;
         tables.Load(dir, true, pick % 12, pick % 20, pick % 7);
       }},
      {"Export/AchieveBonus.xml",
       [](const std::string&, const std::string& dir, uint8_t pick) {
         SAchievementTables tables;
         tables.Load(dir, pick & 1, 0, 1, 2);
       }},
      {"material.xml",
       [](const std::string& path, const std::string&, uint8_t) {
         CNpcReactions reactions;
         if (reactions.Load(path))
           for (const char* type : {"BackAunt", "SandMan", "Passers", "Spectator"}) (void)reactions.StateFor(type, "sand");
       }},
      {"sand_man.xml",
       [](const std::string& path, const std::string&, uint8_t pick) {
         InWorld(pick, [&](SActorContext& ctx, CMatchWorld& world) {
           CMapNpcGroup group(ctx);
           MapNpcRecord r;
           r.name = "SandMan";
           r.model = "npc_sand_man";
           r.group = "Beach";
           r.external = path;
           group.CreateNpcs({r});
           for (int i = 0; i < 40; ++i) group.Step(world);
         });
       }},
      {"spectators.xml", &LoadCrowd<CSpectatorGroup>},
      {"CommonSpectators.xml", &LoadCrowd<CCommonSpectatorGroup>},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::vector<SFile> files = Files();
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const SFile& f = files[pick % files.size()];
  const std::string& dir = fuzz::ScratchDir();
  std::string path = dir + "/" + f.name;
  if (f.name == "coop") path = dir + "/coop/" + kCoopTables[(pick / files.size()) % std::size(kCoopTables)];
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  f.read(path, dir, pick);
  fuzz::RemoveFile(path);
  return 0;
}
