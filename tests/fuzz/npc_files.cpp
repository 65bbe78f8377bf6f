// A map NPC's data file: the first byte picks the NPC type, the rest is
// the file's text. The NPC is made from it in a group and steps a while,
// and the group's snapshot is taken and restored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/MatchWorld.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/MapNpcGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  static const std::string path = fuzz::ScratchDir() + "/npc/data.xml";
  static const char* const kTypes[] = {"BackAunt", "BicycleRider", "Couple", "SlipBoy", "TourShip", "Passers"};
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  CMatchRandom random;
  random.SetSeed(static_cast<uint32_t>(size));
  CMatchWorld world(&random);
  SActorContext ctx;
  ctx.world = &world;
  CMapNpcGroup group(ctx);
  MapNpcRecord r;
  r.name = kTypes[data[0] % 6];
  r.model = "npc";
  r.group = "River";
  r.external = path;
  group.CreateNpcs({r});
  for (int i = 0; i < 40; ++i) group.Step(world);
  CStateWriter out;
  group.SaveState(out);
  CStateReader in(out.Data(), out.Size());
  group.RestoreState(in);
  fuzz::RemoveFile(path);
  return 0;
}
