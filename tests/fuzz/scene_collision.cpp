// The engine's collision map reader: the bytes are a map file; a map that
// parses is prepared and hit with a sphere, a box and a segment at places
// of its own bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/scene/BrelPhyGeomCreator.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  BrelPhyMap map;
  BrelString error;
  if (!map.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.col", error)) return 0;
  map.Prepare();
  map.SetCollideLayer(-1);
  const BrelAABB& b = map.GetBounds();
  const BrelVec3 places[] = {b.min, b.max, (b.min + b.max) * 0.5f, BrelVec3(0.0f, 0.0f, 0.0f)};
  BrelTriColResBuf out(16);
  auto sphere = BrelPhyGeomCreator::CreateSphere(1.0f);
  auto box = BrelPhyGeomCreator::CreateBox(1.0f, 2.0f, 1.0f);
  auto round = BrelPhyGeomCreator::CreateHorizRound(0.5f);
  for (const BrelVec3& p : places) {
    sphere->SetPosition(p);
    box->SetPosition(p);
    round->SetPosition(p);
    map.Collide(*sphere, out);
    map.Collide(*box, out, 4);
    map.Collide(*round, out);
  }
  auto segment = BrelPhyGeomCreator::CreateSegment(b.min, b.max);
  map.Collide(*segment, out);
  return 0;
}
